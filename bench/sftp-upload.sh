#!/usr/bin/env bash
# Upload speed of vxexpress-cli put --sftp against OpenSSH's own sftp (-b),
# curl (sftp://, libssh2) and lftp (sftp://, over ssh), against one local
# sshd, in the same run:
#   - one 512 MiB file,
#   - 300 files of 16 KiB in two folders, each tool in one connection.
# Every tool logs in with the same ed25519 key. Prints MB/s (10^6 bytes a
# second), files/s and the CPU seconds each tool used (a figure the
# machine's other load changes less; sftp's includes its ssh, lftp's leaves
# its ssh out, as lftp does not wait for it), and the two ratios that are the goals: ours against sftp -b
# for the big file (at least 0.95), ours against the best of the others for
# the small files (at least 1.0). Then a stalled server: the server's session
# is stopped in the middle of the big file, and what our client spends
# meanwhile is measured (the goal: no CPU) until its idle time-out ends it.
# Last, what each end agreed with the server, and the machine's load.
#
# Usage: bench/sftp-upload.sh [BUILD_DIR]   (default: $VX_BUILD_DIR or build)
# Needs openssh-server, openssh-client, curl and lftp; runs as root (sshd
# then has a mount namespace of its own) or as any user.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${VX_BUILD_DIR:-build}}
CLI=$(cd "$BUILD" 2>/dev/null && pwd)/bin/vxexpress-cli
[ -x "$CLI" ] || { echo "sftp-upload: $CLI not found; build the vxexpress-cli target first" >&2; exit 1; }
SSHD=/usr/sbin/sshd
[ -x "$SSHD" ] || { echo "sftp-upload: sshd is not installed (openssh-server)" >&2; exit 1; }
for p in sftp ssh ssh-keygen curl lftp /usr/bin/time; do
  command -v $p >/dev/null || { echo "sftp-upload: $p is not installed" >&2; exit 1; }
done
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)

# The server's tree goes to memory when there is room, so the disk's
# writeback does not decide the figures: the clients are what is compared.
BASE=/tmp
if [ -d /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR==2 {print $4}')" -gt $((3 << 20)) ]; then BASE=/dev/shm; fi
WORK=$(mktemp -d "$BASE/vx-sftp-bench-XXXXXX")
chmod 755 "$WORK"
PID=
OURS_PID=
cleanup() {
  if [ -n "$OURS_PID" ]; then kill "$OURS_PID" 2>/dev/null || true; fi
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

ROOT=$WORK/root
HOME=$WORK/home
export HOME
unset SSH_AUTH_SOCK
mkdir -m 700 "$WORK/runtime" "$HOME" "$HOME/.ssh"
export XDG_RUNTIME_DIR=$WORK/runtime
TOOLS=(ours sftp curl lftp)
for t in "${TOOLS[@]}" stall; do mkdir -p "$ROOT/$t/a" "$ROOT/$t/b"; done
mkdir -p "$WORK/data/a" "$WORK/data/b"
ssh-keygen -q -t ed25519 -N "" -f "$WORK/host_ed25519"
ssh-keygen -q -t ed25519 -N "" -f "$HOME/.ssh/id_ed25519"
cp "$HOME/.ssh/id_ed25519.pub" "$WORK/authorized_keys"
USER_NAME=$(id -un)
FINGERPRINT=$(ssh-keygen -l -E sha256 -f "$WORK/host_ed25519.pub" | awk '{print $2}')

start_sshd() {
  cat >"$WORK/sshd_config" <<EOF
ListenAddress 127.0.0.1:$PORT
HostKey $WORK/host_ed25519
PidFile $WORK/sshd.pid
AuthorizedKeysFile $WORK/authorized_keys
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin yes
AllowUsers $USER_NAME
Subsystem sftp internal-sftp
VersionAddendum vx-bench-$$
EOF
  if [ "$(id -u)" -eq 0 ]; then
    # Its privilege-separation folder on a /run of its own.
    unshare --mount --propagation private -- /bin/sh -c \
      'mount -t tmpfs -o mode=0755 vxbench /run && mkdir /run/sshd && exec "$0" -D -e -f "$1"' \
      "$SSHD" "$WORK/sshd_config" >"$WORK/sshd.log" 2>&1 &
  else
    "$SSHD" -D -e -f "$WORK/sshd_config" >"$WORK/sshd.log" 2>&1 &
  fi
  PID=$!
}
for attempt in 1 2 3 4 5; do
  PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  start_sshd
  for _ in $(seq 150); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$PORT"; head -1 <&3 | grep -q "vx-bench-$$") 2>/dev/null; then break 2; fi
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.02
  done
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  PID=
done
[ -n "$PID" ] || { echo "sftp-upload: sshd did not start: $(cat "$WORK/sshd.log")" >&2; exit 1; }

# shellcheck source=bench/upload-common.sh
source "$PWD/bench/upload-common.sh"
echo "sftp-upload: making the test data..."
make_data "$WORK/data"
{ echo "put $WORK/data/big.bin $ROOT/sftp/big.bin"; } >"$WORK/big.batch"
{
  for f in "${SMALL_A[@]}"; do echo "put $f $ROOT/sftp/a/"; done
  for f in "${SMALL_B[@]}"; do echo "put $f $ROOT/sftp/b/"; done
} >"$WORK/small.batch"
SSH_OPTIONS="-i $HOME/.ssh/id_ed25519 -o StrictHostKeyChecking=accept-new -o UserKnownHostsFile=$WORK/ssh_known_hosts -o BatchMode=yes"
lftp_script() {
  echo "set cmd:fail-exit yes"
  echo "set net:max-retries 1"
  echo "set sftp:connect-program \"ssh -a -x $SSH_OPTIONS\""
  echo "open -u $USER_NAME, -p $PORT sftp://127.0.0.1"
}
{ lftp_script; echo "put $WORK/data/big.bin -o $ROOT/lftp/big.bin"; } >"$WORK/big.lftp"
{ lftp_script; echo "mput -O $ROOT/lftp/a/ ${SMALL_A[*]}"; echo "mput -O $ROOT/lftp/b/ ${SMALL_B[*]}"; } >"$WORK/small.lftp"

OURS=("$CLI" put --sftp --host 127.0.0.1 --port "$PORT" --user "$USER_NAME" --trust "$FINGERPRINT")
CURL=(curl -sS --key "$HOME/.ssh/id_ed25519" --pubkey "$HOME/.ssh/id_ed25519.pub" -u "$USER_NAME:"
  --hostpubsha256 "${FINGERPRINT#SHA256:}")
# shellcheck disable=SC2206
SFTP=(sftp -q -P "$PORT" $SSH_OPTIONS)

# run TOOL big|small, with the CPU time it used added to cpu-TOOL-big|small
run() {
  local tool=$1 what=$2
  local cpu=(/usr/bin/time -f '%U %S' -a -o "$WORK/cpu-$tool-$what")
  case "$tool-$what" in
    ours-big) "${cpu[@]}" "${OURS[@]}" --dir "$ROOT/ours" "$WORK/data/big.bin" >/dev/null ;;
    ours-small) "${cpu[@]}" "${OURS[@]}" --dir "$ROOT/ours" "${SMALL_OURS[@]}" >/dev/null ;;
    curl-big) "${cpu[@]}" "${CURL[@]}" -T "$WORK/data/big.bin" "sftp://127.0.0.1:$PORT$ROOT/curl/" ;;
    curl-small)
      "${cpu[@]}" "${CURL[@]}" -T "{$(join "${SMALL_A[@]}")}" "sftp://127.0.0.1:$PORT$ROOT/curl/a/" \
        -T "{$(join "${SMALL_B[@]}")}" "sftp://127.0.0.1:$PORT$ROOT/curl/b/" ;;
    sftp-*) "${cpu[@]}" "${SFTP[@]}" -b "$WORK/$what.batch" "$USER_NAME@127.0.0.1" >/dev/null ;;
    lftp-*) "${cpu[@]}" lftp -f "$WORK/$what.lftp" >/dev/null ;;
  esac
}

# Where each tool puts its copies.
target() { echo "$ROOT/$1"; }
measure_rounds
verify "$WORK/data"

BYTES=$((512 << 20))
mbs() { echo "$BYTES / ${BEST[$1-big]} / 1000000" | bc -l; }
fps() { echo "300 / ${BEST[$1-small]}" | bc -l; }
# The least CPU seconds a tool used for a workload, over the rounds.
cpu() { awk '{print $1 + $2}' "$WORK/cpu-$1-$2" | sort -g | head -1; }
best_other() {
  local t best=
  for t in "${TOOLS[@]:1}"; do
    if [ -z "$best" ] || (($(echo "${BEST[$t-$1]} < ${BEST[$best-$1]}" | bc -l))); then best=$t; fi
  done
  echo "$best"
}
ratio() { echo "${BEST[$2-$1]} / ${BEST[ours-$1]}" | bc -l; }  # our speed / theirs
printf '%-6s %14s %9s %16s %9s\n' "" "512 MiB file" "CPU s" "300 x 16 KiB" "CPU s"
for t in "${TOOLS[@]}"; do
  printf '%-6s %9.1f MB/s %9.2f %10.1f files/s %9.2f\n' "$t" "$(mbs "$t")" "$(cpu "$t" big)" "$(fps "$t")" "$(cpu "$t" small)"
done
echo
SMALL_PEER=$(best_other small)
printf 'ours / sftp -b for the big file: %.2f (goal 0.95); ours / the best of the others for the small files: %.2f (against %s; goal 1.0)\n' \
  "$(ratio big sftp)" "$(ratio small "$SMALL_PEER")" "$SMALL_PEER"
echo "(server tree in $BASE; best of $ROUNDS rounds, each in another order of the tools; lftp's CPU without its ssh)"

# A stalled server: its session processes are stopped once the big file has
# begun to arrive; our client is left to its idle time-out (4 s), and the
# CPU it uses meanwhile is read from /proc.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
descendants() {
  local p c
  for p in "$@"; do
    for c in $(cat "/proc/$p/task/$p/children" 2>/dev/null); do echo "$c"; descendants "$c"; done
  done
}
"${OURS[@]}" --timeout 4 --dir "$ROOT/stall" "$WORK/data/big.bin" >/dev/null 2>"$WORK/stall.err" &
OURS_PID=$!
for _ in $(seq 500); do
  [ "$(stat -c %s "$ROOT/stall/big.bin" 2>/dev/null || echo 0)" -gt $((1 << 20)) ] && break
  sleep 0.01
done
SESSIONS=$(descendants "$PID")
# shellcheck disable=SC2086
kill -STOP $SESSIONS
STOPPED=$(now)
sleep 0.5  # what was in flight settles
BEFORE=$(ticks "$OURS_PID")
sleep 3
AFTER=$(ticks "$OURS_PID")
STATUS=0
wait "$OURS_PID" || STATUS=$?
OURS_PID=
ENDED=$(since "$STOPPED")
# shellcheck disable=SC2086
kill -CONT $SESSIONS 2>/dev/null || true
HZ=$(getconf CLK_TCK)
printf 'stalled server: %.2f s of CPU in 3 s of stall; the upload ended %.1f s after the stall (exit %s: %s)\n' \
  "$(echo "($AFTER - $BEFORE) / $HZ" | bc -l)" "$ENDED" "$STATUS" "$(head -1 "$WORK/stall.err")"

# What each client agreed with the server.
AGREED=$(QT_LOGGING_RULES='vx.ssh.debug=true' "${OURS[@]}" --dir "$ROOT/ours" "${SMALL_OURS[0]}" 2>&1 >/dev/null |
  sed -n 's/.*secured: "\(.*\)"/\1/p')
echo "ours agreed: $AGREED"
# shellcheck disable=SC2086
echo "ssh agreed: $(ssh -v -p "$PORT" $SSH_OPTIONS "$USER_NAME@127.0.0.1" true 2>&1 |
  sed -n 's/.*kex: algorithm: \(.*\)/\1/p; s/.*kex: client->server cipher: \([^ ]*\) MAC: \([^ ]*\).*/\1 \2/p' | paste -sd' ')"
echo "load average: $LOAD_BEFORE before, $(cut -d' ' -f1-3 /proc/loadavg) after, on $(nproc) cores"
