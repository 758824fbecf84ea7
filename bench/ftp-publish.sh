#!/usr/bin/env bash
# Publishing a page of pictures to a local vsftpd, against the best FTP
# clients, in one run:
#   - a first publish of a page with 300 and with 600 pictures of 32 KiB:
#     vxexpress-cli publish (every file under a temporary name, then renamed
#     into place), lftp's mirror -R with temporary names (xfer:use-temp-file,
#     the like-for-like peer) and without, and curl sending every file in one
#     session;
#   - the repeat with nothing changed: publish again against lftp's
#     mirror -R --only-newer.
# Each measurement of a first publish starts from an empty target (and no
# journal); VX_BENCH_ROUNDS rounds (default 5), the tools in another order in
# each, the best time of each kept. VX_BASELINE_CLI names another build's
# vxexpress-cli to run beside ours as "base". Prints files/s, the ratios the
# goals are about, and the machine's load.
#
# Usage: bench/ftp-publish.sh [BUILD_DIR]   (default: $VX_BUILD_DIR or build)
# Needs vsftpd, lftp, curl, python3 and bc.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$PWD
BUILD=${1:-${VX_BUILD_DIR:-build}}
CLI=$PWD/$BUILD/bin/vxexpress-cli
[ -x "$CLI" ] || CLI=$BUILD/bin/vxexpress-cli
[ -x "$CLI" ] || { echo "ftp-publish: $CLI not found; build the vxexpress-cli target first" >&2; exit 1; }
BASE_CLI=${VX_BASELINE_CLI:-}
VSFTPD=$(command -v vsftpd || echo /usr/sbin/vsftpd)
for tool in "$VSFTPD" lftp curl bc python3; do
  command -v "$tool" >/dev/null || { echo "ftp-publish: $tool is not installed" >&2; exit 1; }
done

# shellcheck source=bench/upload-common.sh
source "$PWD/bench/upload-common.sh"
make_work publish-bench 1
mkdir -p "$ROOT/pub" "$WORK/empty" "$WORK/config" "$WORK/data"
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
PASSWORD="bench-$$-$RANDOM"
echo "$PASSWORD" >"$WORK/passwords"
if [ "$(id -u)" -eq 0 ]; then
  IDENTITY=ftp_username=ftp
else
  IDENTITY=run_as_launching_user=YES
fi
start_server plain "ssl_enable=NO"
PORT=$PORT_plain

SIZES=(300 600)
TOOLS=(ours lftp-temp lftp curl)
[ -n "$BASE_CLI" ] && TOOLS+=(base)

# The page of N pictures: its HTML folder (what lftp mirrors) in the program
# folder the publish runs with, its document, and a server entry
# "bench-N-TOOL" for each of ours, whose journal is its own.
echo "ftp-publish: making the pages..."
for n in "${SIZES[@]}"; do
  app=$WORK/app$n
  mkdir -p "$app/HTMLFiles/graphics" "$app/Save"
  cp tests/document/fixtures/fuzz/page/empty.vxe "$app/Save/Album.vxe"
  {
    printf '<HTML>\r\n<HEAD><TITLE>Album</TITLE></HEAD>\r\n<BODY>\r\n'
    for i in $(seq -w 1 "$n"); do
      head -c 32768 /dev/urandom >"$app/HTMLFiles/graphics/photo$i.jpg"
      printf '<IMG SRC="graphics/photo%s.jpg">\r\n' "$i"
    done
    printf '</BODY>\r\n</HTML>\r\n'
  } >"$app/HTMLFiles/Album.html"
  for t in ours base; do
    [ "$t" = base ] && [ -z "$BASE_CLI" ] && continue
    VX_PW=$PASSWORD "$CLI" set-server "bench-$n-$t" --address "127.0.0.1:$PORT" --user anonymous \
      --password-env VX_PW --directory "pub/$t-$n" >/dev/null
  done
done
if [ "$(id -u)" -eq 0 ]; then chown -R ftp "$ROOT/pub"; fi

target() { echo "$ROOT/pub/$1"; }
journal() { echo "$XDG_DATA_HOME/Vantrel/Vornix Express/Journals/bench-$1.json"; }
lftp_run() {
  lftp -p "$PORT" -u "anonymous,$PASSWORD" -e "set cmd:fail-exit yes; $1; quit" 127.0.0.1 >/dev/null
}

# publish TOOL N [repeat]: one publish of the page of N pictures.
publish() {
  local tool=$1 n=$2 cli=$CLI
  case $tool in
    ours | base)
      [ "$tool" = base ] && cli=$BASE_CLI
      VX_APP_FOLDER=$WORK/app$n "$cli" publish "$WORK/app$n/Save/Album.vxe" --server "bench-$n-$tool" \
        --no-verify >/dev/null
      ;;
    lftp-temp) lftp_run "set xfer:use-temp-file yes; mirror -R $WORK/app$n/HTMLFiles pub/$tool-$n" ;;
    lftp) lftp_run "set xfer:use-temp-file no; mirror -R ${3:+--only-newer} $WORK/app$n/HTMLFiles pub/$tool-$n" ;;
    curl)
      local pictures
      pictures=$(cd "$WORK/app$n/HTMLFiles/graphics" && printf "$WORK/app$n/HTMLFiles/graphics/%s," *.jpg)
      curl -sS -u "anonymous:$PASSWORD" --ftp-create-dirs -T "$WORK/app$n/HTMLFiles/Album.html" \
        "ftp://127.0.0.1:$PORT/pub/$tool-$n/" -T "{${pictures%,}}" "ftp://127.0.0.1:$PORT/pub/$tool-$n/graphics/"
      ;;
  esac
}

# timed TOOL N [repeat]: seconds of one publish; a first one starts from an
# empty target, no journal and a flushed disk.
timed() {
  local start
  if [ -z "${3:-}" ]; then
    rm -rf "$(target "$1-$2")"
    rm -f "$(journal "$2-$1")"
    mkdir -p "$(target "$1-$2")"
    if [ "$(id -u)" -eq 0 ]; then chown ftp "$(target "$1-$2")"; fi
  fi
  sync
  start=$(now)
  publish "$@"
  since "$start"
}

declare -A TIMES
ROUNDS=${VX_BENCH_ROUNDS:-5}
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
echo "ftp-publish: $ROUNDS rounds (load average $LOAD_BEFORE on $(nproc) cores)..."
for round in $(seq "$ROUNDS"); do
  k=$((round % ${#TOOLS[@]}))
  order=("${TOOLS[@]:k}" "${TOOLS[@]:0:k}")
  for n in "${SIZES[@]}"; do
    for t in "${order[@]}"; do TIMES[$t-$n]+="$(timed "$t" "$n") "; done
  done
  # The repeats, against what the last first publish left.
  for n in "${SIZES[@]}"; do
    for t in "${order[@]}"; do
      case $t in ours | base | lftp) TIMES[$t-$n-repeat]+="$(timed "$t" "$n" repeat) " ;; esac
    done
  done
done
LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)

# What arrived is the page's pictures, byte for byte, and its page.
for n in "${SIZES[@]}"; do
  for t in "${TOOLS[@]}"; do
    diff -r "$WORK/app$n/HTMLFiles/graphics" "$(target "$t-$n")/graphics" >/dev/null ||
      { echo "ftp-publish: $t did not send the pictures of $n whole" >&2; exit 1; }
    [ -s "$(target "$t-$n")/Album.html" ] || { echo "ftp-publish: $t sent no page for $n" >&2; exit 1; }
  done
done

declare -A B
# shellcheck disable=SC2086
for k in "${!TIMES[@]}"; do B[$k]=$(best ${TIMES[$k]}); done
fps() { echo "($2 + 1) / ${B[$1-$2${3:+-$3}]}" | bc -l; }
ratio() { echo "${B[$2]} / ${B[$1]}" | bc -l; }  # speed of $1 / speed of $2

printf '%-22s %14s %14s\n' "first publish" "300 pictures" "600 pictures"
for t in "${TOOLS[@]}"; do
  printf '%-22s %8.0f files/s %6.0f files/s\n' "$t" "$(fps "$t" 300)" "$(fps "$t" 600)"
done
echo
printf '%-22s %14s %14s\n' "repeat, nothing new" "300 pictures" "600 pictures"
for t in ours base lftp; do
  [ -n "${B[$t-300-repeat]:-}" ] || continue
  label=$t
  [ "$t" = lftp ] && label="lftp --only-newer"
  printf '%-22s %11.0f ms %11.0f ms\n' "$label" "$(echo "${B[$t-300-repeat]} * 1000" | bc -l)" \
    "$(echo "${B[$t-600-repeat]} * 1000" | bc -l)"
done
echo
printf '%-44s %8s %8s %6s\n' "ratio" "300" "600" "goal"
printf '%-44s %8.2f %8.2f %6s\n' "ours / lftp mirror -R with temporary names" "$(ratio ours-300 lftp-temp-300)" \
  "$(ratio ours-600 lftp-temp-600)" ">= 1.0"
printf '%-44s %8.2f %8.2f %6s\n' "ours / curl" "$(ratio ours-300 curl-300)" "$(ratio ours-600 curl-600)" ">= 0.8"
printf '%-44s %8.2f %8.2f\n' "ours / lftp mirror -R" "$(ratio ours-300 lftp-300)" "$(ratio ours-600 lftp-600)"
printf '%-44s %8.2f %8.2f %6s\n' "repeat: ours / lftp mirror -R --only-newer" \
  "$(ratio ours-300-repeat lftp-300-repeat)" "$(ratio ours-600-repeat lftp-600-repeat)" ">= 1.0"
if [ -n "$BASE_CLI" ]; then
  printf '%-44s %8.2f %8.2f\n' "ours / base" "$(ratio ours-300 base-300)" "$(ratio ours-600 base-600)"
  printf '%-44s %8.2f %8.2f\n' "repeat: ours / base" "$(ratio ours-300-repeat base-300-repeat)" \
    "$(ratio ours-600-repeat base-600-repeat)"
fi
printf '%-44s %17.2f %6s\n' "ours: time of 600 / time of 300" "$(echo "${B[ours-600]} / ${B[ours-300]}" | bc -l)" "<= 2.1"
for t in lftp-temp lftp curl; do
  printf '%-44s %17.2f\n' "$t: time of 600 / time of 300" "$(echo "${B[$t-600]} / ${B[$t-300]}" | bc -l)"
done
echo "(server tree in $BASE; best of $ROUNDS rounds; load average $LOAD_BEFORE before, $LOAD_AFTER after, $(nproc) cores)"
