# Sourced by the upload benchmarks.
#
# make_data DIR: the two workloads, DIR/big.bin (512 MiB) and 300 files of
# 16 KiB in DIR/a and DIR/b, listed in SMALL_A, SMALL_B and, as put's
# LOCAL=REMOTE pairs, SMALL_OURS.
#
# The caller defines TOOLS (an array), run TOOL big|small and target TOOL
# (the folder that tool uploads into), then calls measure_rounds: each measurement starts from a clean target and a flushed
# disk, so one tool's writeback does not slow the next; VX_BENCH_ROUNDS
# rounds (default 5), each in another order of the tools, so no tool always
# runs first or last; the best time of each lands in BEST[TOOL-big|small].
# verify DIR then uploads once more with each tool and compares what arrived
# with the data made in DIR.

# make_work NAME GIB: a fresh folder WORK (in memory when /dev/shm has GIB
# GiB free, so the disk's writeback does not decide the figures), removed
# at exit with every process in PIDS; ROOT inside it is the servers' tree.
make_work() {
  BASE=/tmp
  if [ -d /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR==2 {print $4}')" -gt $(($2 << 20)) ]; then BASE=/dev/shm; fi
  WORK=$(mktemp -d "$BASE/vx-$1-XXXXXX")
  chmod 755 "$WORK"
  PIDS=()
  trap cleanup EXIT
  ROOT=$WORK/root
  mkdir -m 700 "$WORK/runtime"
  export XDG_RUNTIME_DIR=$WORK/runtime
}
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}

# start_server NAME TLS-SETTINGS: vsftpd on a free port, serving $ROOT (its
# config made from the tests' template with $SRC, $WORK and $IDENTITY), its
# process id added to PIDS and its port in PORT_<NAME>.
start_server() {
  local name=$1 tls=$2 port pid=
  for attempt in 1 2 3 4 5; do
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    sed -e "s|@PORT@|$port|" -e "s|@ROOT@|$ROOT|" -e "s|@WORK@|$WORK|g" -e "s|@IDENTITY@|$IDENTITY|" \
      -e "s|@LISTEN@|listen=YES\nlisten_address=127.0.0.1|" -e "s|@DATA@|pasv_enable=YES\nport_enable=YES|" \
      -e "s|@BANNER@|vx-bench-$$-$name|" -e "s|@TLS@|$tls|" \
      "$SRC/tests/ftp/fixtures/vsftpd.conf.in" >"$WORK/vsftpd-$name.conf"
    "$VSFTPD" "$WORK/vsftpd-$name.conf" >"$WORK/vsftpd-$name.out" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        PIDS+=("$pid")
        printf -v "PORT_$name" %s "$port"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.02
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "$(basename "$0"): vsftpd ($name) did not start: $(cat "$WORK/vsftpd-$name.out")" >&2
  exit 1
}

now() { date +%s.%N; }
# seconds since $1
since() { echo "$(now) - $1" | bc -l; }
best() { printf '%s\n' "$@" | sort -g | head -1; }
clean() {
  local t
  for t in "${TOOLS[@]}"; do rm -f "$(target "$t")/big.bin" "$(target "$t")"/?/*.bin; done
}
timed() {
  local start
  clean
  sync
  start=$(now)
  run "$@"
  since "$start"
}
declare -A BEST
measure_rounds() {
  local -A times
  local n=${#TOOLS[@]} round what t k
  ROUNDS=${VX_BENCH_ROUNDS:-5}
  for round in $(seq "$ROUNDS"); do
    local order=("${TOOLS[@]:$((round % n))}" "${TOOLS[@]:0:$((round % n))}")
    for what in big small; do
      for t in "${order[@]}"; do times[$t-$what]+="$(timed "$t" "$what") "; done
    done
  done
  # shellcheck disable=SC2086
  for k in "${!times[@]}"; do BEST[$k]=$(best ${times[$k]}); done
}

make_data() {
  local dir=$1 i sub
  mkdir -p "$dir/a" "$dir/b"
  head -c $((512 << 20)) /dev/urandom >"$dir/big.bin"
  SMALL_OURS=()
  SMALL_A=()
  SMALL_B=()
  for i in $(seq -w 1 300); do
    if [ "$i" -le 150 ]; then sub=a; else sub=b; fi
    head -c 16384 /dev/urandom >"$dir/$sub/f$i.bin"
    SMALL_OURS+=("$dir/$sub/f$i.bin=$sub/f$i.bin")
    if [ "$sub" = a ]; then SMALL_A+=("$dir/a/f$i.bin"); else SMALL_B+=("$dir/b/f$i.bin"); fi
  done
}
join() { local IFS=,; echo "$*"; }
verify() {
  local data=$1 t i sub
  for t in "${TOOLS[@]}"; do run "$t" big; run "$t" small; done
  for t in "${TOOLS[@]}"; do
    cmp "$data/big.bin" "$(target "$t")/big.bin"
    for i in 001 150 151 300; do
      if [ "$i" -le 150 ]; then sub=a; else sub=b; fi
      cmp "$data/$sub/f$i.bin" "$(target "$t")/$sub/f$i.bin"
    done
  done
}
