#!/usr/bin/env bash
# Upload speed of vxexpress-cli put --sftp against curl (sftp://, libssh2)
# and OpenSSH's own sftp (-b), against one local sshd, in the same run:
#   - one 512 MiB file,
#   - 300 files of 16 KiB in two folders, each tool in one connection.
# Every tool logs in with the same ed25519 key. Prints MB/s (10^6 bytes a
# second) and files/s for each tool, and ours against the better of the two
# others (the goal is at least 0.9).
#
# Usage: bench/sftp-upload.sh [BUILD_DIR]   (default: $VX_BUILD_DIR or build)
# Needs openssh-server, openssh-client and curl; runs as root (sshd then has
# a mount namespace of its own) or as any user.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${VX_BUILD_DIR:-build}}
CLI=$(cd "$BUILD" 2>/dev/null && pwd)/bin/vxexpress-cli
[ -x "$CLI" ] || { echo "sftp-upload: $CLI not found; build the vxexpress-cli target first" >&2; exit 1; }
SSHD=/usr/sbin/sshd
[ -x "$SSHD" ] || { echo "sftp-upload: sshd is not installed (openssh-server)" >&2; exit 1; }
for p in sftp ssh-keygen curl; do
  command -v $p >/dev/null || { echo "sftp-upload: $p is not installed" >&2; exit 1; }
done

# The server's tree goes to memory when there is room, so the disk's
# writeback does not decide the figures: the clients are what is compared.
BASE=/tmp
if [ -d /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR==2 {print $4}')" -gt $((3 << 20)) ]; then BASE=/dev/shm; fi
WORK=$(mktemp -d "$BASE/vx-sftp-bench-XXXXXX")
chmod 755 "$WORK"
PID=
cleanup() {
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
TOOLS=(ours curl sftp)
for t in "${TOOLS[@]}"; do mkdir -p "$ROOT/$t/a" "$ROOT/$t/b"; done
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


OURS=("$CLI" put --sftp --host 127.0.0.1 --port "$PORT" --user "$USER_NAME" --trust "$FINGERPRINT")
CURL=(curl -sS --key "$HOME/.ssh/id_ed25519" --pubkey "$HOME/.ssh/id_ed25519.pub" -u "$USER_NAME:"
  --hostpubsha256 "${FINGERPRINT#SHA256:}")
SFTP=(sftp -q -P "$PORT" -i "$HOME/.ssh/id_ed25519" -o StrictHostKeyChecking=accept-new
  -o "UserKnownHostsFile=$WORK/sftp_known_hosts" -o BatchMode=yes)

# run TOOL big|small
run() {
  local tool=$1 what=$2
  case "$tool-$what" in
    ours-big) "${OURS[@]}" --dir "$ROOT/ours" "$WORK/data/big.bin" >/dev/null ;;
    ours-small) "${OURS[@]}" --dir "$ROOT/ours" "${SMALL_OURS[@]}" >/dev/null ;;
    curl-big) "${CURL[@]}" -T "$WORK/data/big.bin" "sftp://127.0.0.1:$PORT$ROOT/curl/" ;;
    curl-small)
      "${CURL[@]}" -T "{$(join "${SMALL_A[@]}")}" "sftp://127.0.0.1:$PORT$ROOT/curl/a/" \
        -T "{$(join "${SMALL_B[@]}")}" "sftp://127.0.0.1:$PORT$ROOT/curl/b/" ;;
    sftp-big) "${SFTP[@]}" -b "$WORK/big.batch" "$USER_NAME@127.0.0.1" >/dev/null ;;
    sftp-small) "${SFTP[@]}" -b "$WORK/small.batch" "$USER_NAME@127.0.0.1" >/dev/null ;;
  esac
}

# Where each tool puts its copies.
target() { echo "$ROOT/$1"; }
measure_rounds
verify "$WORK/data"

BYTES=$((512 << 20))
mbs() { echo "$BYTES / ${BEST[$1-big]} / 1000000" | bc -l; }
fps() { echo "300 / ${BEST[$1-small]}" | bc -l; }
better() { if (($(echo "${BEST[curl-$1]} < ${BEST[sftp-$1]}" | bc -l))); then echo curl; else echo sftp; fi; }
ratio() { echo "${BEST[$(better "$1")-$1]} / ${BEST[ours-$1]}" | bc -l; }  # our speed / the better one's
printf '%-8s %16s %16s\n' "" "512 MiB file" "300 x 16 KiB"
for t in "${TOOLS[@]}"; do
  printf '%-8s %11.1f MB/s %10.1f files/s\n' "$t" "$(mbs "$t")" "$(fps "$t")"
done
echo
printf 'ours / the better of curl and sftp: %.2f for the big file (against %s), %.2f for the small files (against %s)\n' \
  "$(ratio big)" "$(better big)" "$(ratio small)" "$(better small)"
echo "(server tree in $BASE; best of $ROUNDS rounds; the goal is at least 0.9)"
