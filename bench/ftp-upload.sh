#!/usr/bin/env bash
# Upload speed of vxexpress-cli put against curl, in passive mode (EPSV, the
# default of both) and in active mode (PORT), against one local vsftpd, and
# over TLS (explicit, passive, data encrypted, sessions resumed) against a
# second vsftpd that requires it, in the same run:
#   - one 512 MiB file,
#   - 300 files of 16 KiB in two folders, each tool in one connection.
# Prints MB/s (10^6 bytes a second) and files/s for each tool and mode, and
# the ratios that matter: ours against curl in the same mode, and our passive
# mode against our active mode.
#
# A third server speaks TLS and prefers X25519 (pyftpdlib with OpenSSL's
# server preference; vsftpd takes P-256 only): the key-exchange group data
# connections lead with must follow the one each control connection
# settled on (curl's data connections to it fail, so ours runs alone
# there). After the rounds, one upload of the small files to each TLS server
# tells how many of our data connections needed a second hello.
# VX_BASELINE_CLI names another build's vxexpress-cli to time beside ours as
# "base" (passive, and TLS 1.3 on both TLS servers).
#
# Over TLS, curl runs with --ssl-reqd --tls-max 1.2: with TLS 1.3 its uploads
# to this server lose their end now and then (it closes the data connection
# with the server's session ticket unread, and the reset that follows drops
# what the server has not read yet) and its second file in a session is
# refused (it offers a single-use ticket again). Ours runs with TLS 1.3, and
# with TLS 1.2 for the like-for-like figure (OPENSSL_CONF caps the version).
#
# Usage: bench/ftp-upload.sh [BUILD_DIR]   (default: $VX_BUILD_DIR or build)
# Needs vsftpd, curl, openssl, bc, python3 with pyftpdlib and pyOpenSSL (Debian's);
# runs as root or as any user.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$PWD
BUILD=${1:-${VX_BUILD_DIR:-build}}
CLI=$BUILD/bin/vxexpress-cli
[ -x "$CLI" ] || { echo "ftp-upload: $CLI not found; build the vxexpress-cli target first" >&2; exit 1; }
VSFTPD=$(command -v vsftpd || echo /usr/sbin/vsftpd)
[ -x "$VSFTPD" ] || { echo "ftp-upload: vsftpd is not installed" >&2; exit 1; }
command -v curl >/dev/null || { echo "ftp-upload: curl is not installed" >&2; exit 1; }

# shellcheck source=bench/upload-common.sh
source "$PWD/bench/upload-common.sh"
# The server's tree goes to memory when there is room: the clients are what
# is compared.
make_work ftp-bench 3
TOOLS=(ours-passive ours-active curl-passive curl-active ours-tls13 ours-tls12 curl-tls12 ours-tlsx13)
BASE_CLI=${VX_BASELINE_CLI:-}
if [ -n "$BASE_CLI" ]; then TOOLS+=(base-passive base-tls13 base-tlsx13); fi
for t in "${TOOLS[@]}"; do mkdir -p "$ROOT/pub/$t/a" "$ROOT/pub/$t/b"; done
mkdir -p "$WORK/empty" "$WORK/data/a" "$WORK/data/b"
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

# The TLS server's certificate, for 127.0.0.1, with an RSA key (vsftpd offers RSA
# ciphers only for TLS 1.2); ours trusts its fingerprint,
# curl the certificate itself.
command -v openssl >/dev/null || { echo "ftp-upload: openssl is not installed" >&2; exit 1; }
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$WORK/tls.key" \
  -out "$WORK/tls.pem" -days 2 -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" 2>/dev/null
FINGERPRINT=$(openssl x509 -noout -fingerprint -sha256 -in "$WORK/tls.pem" | cut -d= -f2)
TLS_SETTINGS="ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES"
TLS_SETTINGS+="\nrequire_ssl_reuse=YES\nrsa_cert_file=$WORK/tls.pem\nrsa_private_key_file=$WORK/tls.key"
# OpenSSL's configuration that caps TLS at 1.2, for the clients' like-for-like runs.
printf '%s\n' "openssl_conf = init" "[init]" "ssl_conf = ssl" "[ssl]" "system_default = caps" "[caps]" \
  "MaxProtocol = TLSv1.2" >"$WORK/tls12.cnf"

# The server that prefers X25519 (to P-256, and takes nothing else).
printf '%s\n' "openssl_conf = init" "[init]" "ssl_conf = ssl" "[ssl]" "system_default = x25519" "[x25519]" \
  "Groups = X25519:P-256" "Options = ServerPreference" >"$WORK/x25519.cnf"

start_server plain "ssl_enable=NO"
start_server tls "$TLS_SETTINGS"
OPENSSL_CONF=$WORK/x25519.cnf /usr/bin/python3 tests/ftp/fixtures/pyftpd_server.py "$ROOT" bench "$PASSWORD" \
  "tls=$WORK/tls.pem,$WORK/tls.key" >"$WORK/pyftpd.out" 2>"$WORK/pyftpd.err" &
PIDS+=($!)
for _ in $(seq 100); do
  PORT_tlsx=$(head -1 "$WORK/pyftpd.out")
  [ -n "$PORT_tlsx" ] && break
  sleep 0.05
done
[ -n "$PORT_tlsx" ] || { echo "ftp-upload: pyftpdlib did not start: $(cat "$WORK/pyftpd.err")" >&2; exit 1; }

echo "ftp-upload: making the test data..."
make_data "$WORK/data"

COMMON=(--host 127.0.0.1 --password-file "$WORK/password")
CURL=(curl -sS)
# curl's passive mode is its default (EPSV, then PASV); -P with --disable-eprt
# gives PORT, as ours sends on IPv4.
curl_mode() { if [ "$1" = active ]; then echo --disable-eprt -P 127.0.0.1; else echo --epsv; fi; }

# run TOOL-MODE big|small; MODE is passive, active, tls13, tls12 (to vsftpd)
# or tlsx13 (to the server that prefers X25519).
run() {
  local tool=${1%-*} mode=${1#*-} what=$2 port=$PORT_plain user=anonymous cli=$CLI ours=() curl=() env=()
  case $mode in
    passive | active)
      ours=(--tls off --connect "$mode")
      read -ra curl <<<"$(curl_mode "$mode")"
      ;;
    tls*)
      port=$PORT_tls
      ours=(--tls require --trust "$FINGERPRINT" --connect passive)
      curl=(--epsv --ssl-reqd --cacert "$WORK/tls.pem" --tls-max 1.2)
      if [ "${mode#tlsx}" != "$mode" ]; then port=$PORT_tlsx user=bench; fi
      if [ "${mode: -2}" = 12 ]; then env=(OPENSSL_CONF="$WORK/tls12.cnf"); fi
      ;;
  esac
  if [ "$tool" = ours ] || [ "$tool" = base ]; then
    local files=("$WORK/data/big.bin")
    if [ "$what" = small ]; then files=("${SMALL_OURS[@]}"); fi
    [ "$tool" = base ] && cli=$BASE_CLI
    env "${env[@]}" "$cli" put "${COMMON[@]}" --user "$user" --port "$port" "${ours[@]}" --dir "pub/$1" \
      "${files[@]}" >/dev/null
  elif [ "$what" = big ]; then
    "${CURL[@]}" -u "$user:$PASSWORD" "${curl[@]}" -T "$WORK/data/big.bin" "ftp://127.0.0.1:$port/pub/$1/"
  else
    "${CURL[@]}" -u "$user:$PASSWORD" "${curl[@]}" -T "{$(join "${SMALL_A[@]}")}" "ftp://127.0.0.1:$port/pub/$1/a/" \
      -T "{$(join "${SMALL_B[@]}")}" "ftp://127.0.0.1:$port/pub/$1/b/"
  fi
}

# Where each tool puts its copies.
target() { echo "$ROOT/pub/$1"; }
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
measure_rounds
LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)
verify "$WORK/data"

# One more upload of the small files over TLS 1.3 to each TLS server, its
# data connections counted from the debug log, and those that needed a
# second hello.
hellos() {
  local log
  log=$(QT_LOGGING_RULES="vx.ftp.debug=true" run "$1" small 2>&1 >/dev/null || true)
  echo "$(grep -c ', after a second hello' <<<"$log" || true) of $(grep -c 'data connection secured' <<<"$log" || true)"
}

BYTES=$((512 << 20))
mbs() { echo "$BYTES / ${BEST[$1-big]} / 1000000" | bc -l; }
fps() { echo "300 / ${BEST[$1-small]}" | bc -l; }
ratio() { echo "${BEST[$2-$3]} / ${BEST[$1-$3]}" | bc -l; }  # speed of $1 / speed of $2
printf '%-14s %16s %16s\n' "" "512 MiB file" "300 x 16 KiB"
for t in "${TOOLS[@]}"; do
  printf '%-14s %11.1f MB/s %10.1f files/s\n' "$t" "$(mbs "$t")" "$(fps "$t")"
done
echo
printf '%-34s %8s %8s\n' "ratio of speeds" "big" "small"
printf '%-34s %8.2f %8.2f\n' "ours passive / curl passive" "$(ratio ours-passive curl-passive big)" \
  "$(ratio ours-passive curl-passive small)"
printf '%-34s %8.2f %8.2f\n' "ours active / curl active" "$(ratio ours-active curl-active big)" \
  "$(ratio ours-active curl-active small)"
printf '%-34s %8.2f %8.2f\n' "ours passive / ours active" "$(ratio ours-passive ours-active big)" \
  "$(ratio ours-passive ours-active small)"
printf '%-34s %8.2f %8.2f\n' "ours TLS 1.2 / curl TLS 1.2" "$(ratio ours-tls12 curl-tls12 big)" \
  "$(ratio ours-tls12 curl-tls12 small)"
printf '%-34s %8.2f %8.2f\n' "ours TLS 1.3 / curl TLS 1.2" "$(ratio ours-tls13 curl-tls12 big)" \
  "$(ratio ours-tls13 curl-tls12 small)"
if [ -n "$BASE_CLI" ]; then
  for m in passive tls13 tlsx13; do
    printf '%-34s %8.2f %8.2f\n' "ours $m / base $m" "$(ratio "ours-$m" "base-$m" big)" "$(ratio "ours-$m" "base-$m" small)"
  done
fi
echo
echo "our data connections that needed a second hello (TLS 1.3): vsftpd (P-256 only) $(hellos ours-tls13)," \
  "the X25519 server $(hellos ours-tlsx13)"
echo "(load average $LOAD_BEFORE before the rounds, $LOAD_AFTER after, $(nproc) cores)"
echo "(server tree in $BASE; best of $ROUNDS rounds; the goals: passive at least as fast as our active mode and as"
echo " curl's passive mode; over TLS at least 0.9 of curl)"
