#!/usr/bin/env bash
# Upload speed of vxexpress-cli put against curl, both in active mode (PORT)
# against one local vsftpd, in the same run:
#   - one 512 MiB file,
#   - 300 files of 16 KiB in two folders, each tool in one connection.
# Prints MB/s (10^6 bytes a second) and files/s for both and the ratio.
#
# Usage: bench/ftp-upload.sh [BUILD_DIR]   (default: $VX_BUILD_DIR or build)
# Needs vsftpd, curl and python3; runs as root or as any user.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$PWD
BUILD=${1:-${VX_BUILD_DIR:-build}}
CLI=$BUILD/bin/vxexpress-cli
[ -x "$CLI" ] || { echo "ftp-upload: $CLI not found; build the vxexpress-cli target first" >&2; exit 1; }
VSFTPD=$(command -v vsftpd || echo /usr/sbin/vsftpd)
[ -x "$VSFTPD" ] || { echo "ftp-upload: vsftpd is not installed" >&2; exit 1; }
command -v curl >/dev/null || { echo "ftp-upload: curl is not installed" >&2; exit 1; }

# The server's tree goes to memory when there is room, so the disk's
# writeback does not decide the figures: the clients are what is compared.
BASE=/tmp
if [ -d /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR==2 {print $4}')" -gt $((3 << 20)) ]; then BASE=/dev/shm; fi
WORK=$(mktemp -d "$BASE/vx-ftp-bench-XXXXXX")
chmod 755 "$WORK"
PID=
cleanup() {
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

ROOT=$WORK/root
mkdir -p "$ROOT/pub/ours/a" "$ROOT/pub/ours/b" "$ROOT/pub/curl/a" "$ROOT/pub/curl/b" "$WORK/empty" \
  "$WORK/data/a" "$WORK/data/b"
PASSWORD="bench-$$-$RANDOM"
echo "$PASSWORD" >"$WORK/passwords"
echo "$PASSWORD" >"$WORK/password"
chmod 600 "$WORK/password"
if [ "$(id -u)" -eq 0 ]; then
  IDENTITY=ftp_username=ftp
  chown -R ftp "$ROOT/pub"
else
  IDENTITY=run_as_launching_user=YES
fi

# A free port (vsftpd binds it a moment later; retried if taken meanwhile).
for attempt in 1 2 3 4 5; do
  PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  sed -e "s|@PORT@|$PORT|" -e "s|@ROOT@|$ROOT|" -e "s|@WORK@|$WORK|g" -e "s|@IDENTITY@|$IDENTITY|" \
    -e "s|@LISTEN@|listen=YES\nlisten_address=127.0.0.1|" -e "s|@DATA@|pasv_enable=YES\nport_enable=YES|" \
    "$SRC/tests/ftp/fixtures/vsftpd.conf.in" >"$WORK/vsftpd.conf"
  "$VSFTPD" "$WORK/vsftpd.conf" >"$WORK/vsftpd.out" 2>&1 &
  PID=$!
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then break 2; fi
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.02
  done
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  PID=
done
[ -n "$PID" ] || { echo "ftp-upload: vsftpd did not start: $(cat "$WORK/vsftpd.out")" >&2; exit 1; }

echo "ftp-upload: making the test data..."
head -c $((512 << 20)) /dev/urandom >"$WORK/data/big.bin"
SMALL_OURS=()
SMALL_A=()
SMALL_B=()
for i in $(seq -w 1 300); do
  if [ "$i" -le 150 ]; then dir=a; else dir=b; fi
  head -c 16384 /dev/urandom >"$WORK/data/$dir/f$i.bin"
  SMALL_OURS+=("$WORK/data/$dir/f$i.bin=$dir/f$i.bin")
  if [ "$dir" = a ]; then SMALL_A+=("$WORK/data/a/f$i.bin"); else SMALL_B+=("$WORK/data/b/f$i.bin"); fi
done
join() { local IFS=,; echo "$*"; }

now() { date +%s.%N; }
# seconds since $1
since() { echo "$(now) - $1" | bc -l; }

COMMON=(--host 127.0.0.1 --port "$PORT" --user anonymous --password-file "$WORK/password")
CURL=(curl -sS --disable-eprt -P 127.0.0.1 -u "anonymous:$PASSWORD")

run_ours_big() { "$CLI" put "${COMMON[@]}" --dir pub/ours "$WORK/data/big.bin" >/dev/null; }
run_curl_big() { "${CURL[@]}" -T "$WORK/data/big.bin" "ftp://127.0.0.1:$PORT/pub/curl/"; }
run_ours_small() { "$CLI" put "${COMMON[@]}" --dir pub/ours "${SMALL_OURS[@]}" >/dev/null; }
run_curl_small() {
  "${CURL[@]}" -T "{$(join "${SMALL_A[@]}")}" "ftp://127.0.0.1:$PORT/pub/curl/a/" \
    -T "{$(join "${SMALL_B[@]}")}" "ftp://127.0.0.1:$PORT/pub/curl/b/"
}

# Each measurement starts from a clean target and a flushed disk, so one
# tool's writeback does not slow the other; five rounds, alternating which
# tool goes first, and the best time of each counts.
clean() {
  rm -f "$ROOT"/pub/ours/big.bin "$ROOT"/pub/curl/big.bin "$ROOT"/pub/ours/?/*.bin "$ROOT"/pub/curl/?/*.bin
  sync
}
timed() {
  local start
  clean
  start=$(now)
  "$@"
  since "$start"
}
best() { printf '%s\n' "$@" | sort -g | head -1; }
OB=(); CB=(); OS=(); CS=()
for round in 1 2 3 4 5; do
  if [ $((round % 2)) -eq 1 ]; then
    OB+=("$(timed run_ours_big)"); CB+=("$(timed run_curl_big)")
    OS+=("$(timed run_ours_small)"); CS+=("$(timed run_curl_small)")
  else
    CB+=("$(timed run_curl_big)"); OB+=("$(timed run_ours_big)")
    CS+=("$(timed run_curl_small)"); OS+=("$(timed run_ours_small)")
  fi
done
# Leave one of each in place for the checks below.
run_ours_big; run_curl_big; run_ours_small; run_curl_small
T_OURS_BIG=$(best "${OB[@]}")
T_CURL_BIG=$(best "${CB[@]}")
T_OURS_SMALL=$(best "${OS[@]}")
T_CURL_SMALL=$(best "${CS[@]}")

cmp "$WORK/data/big.bin" "$ROOT/pub/ours/big.bin"
cmp "$WORK/data/big.bin" "$ROOT/pub/curl/big.bin"
for i in 001 150 151 300; do
  if [ "$i" -le 150 ]; then dir=a; else dir=b; fi
  cmp "$WORK/data/$dir/f$i.bin" "$ROOT/pub/ours/$dir/f$i.bin"
  cmp "$WORK/data/$dir/f$i.bin" "$ROOT/pub/curl/$dir/f$i.bin"
done

BYTES=$((512 << 20))
printf '%-22s %12s %12s %8s\n' "workload" "vxexpress" "curl" "ratio"
printf '%-22s %9.1f MB/s %7.1f MB/s %8.2f\n' "512 MiB file" \
  "$(echo "$BYTES / $T_OURS_BIG / 1000000" | bc -l)" "$(echo "$BYTES / $T_CURL_BIG / 1000000" | bc -l)" \
  "$(echo "$T_CURL_BIG / $T_OURS_BIG" | bc -l)"
printf '%-22s %7.1f files/s %5.1f files/s %8.2f\n' "300 x 16 KiB, 2 dirs" \
  "$(echo "300 / $T_OURS_SMALL" | bc -l)" "$(echo "300 / $T_CURL_SMALL" | bc -l)" \
  "$(echo "$T_CURL_SMALL / $T_OURS_SMALL" | bc -l)"
echo "(server tree in $BASE; ratio: vxexpress speed / curl speed; the goal is at least 0.90)"
