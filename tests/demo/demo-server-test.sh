#!/usr/bin/env bash
# demo-server-test.sh SOURCE_DIR BUILD_DIR
#
# What a newcomer does with scripts/demo-server: start it on a folder, find
# the "Local test server" entry in the server list with a sealed password,
# publish a page with pictures to it through the upload code, and find the
# page and its pictures in the folder. A second start makes a new password
# and updates the same entry; a start while one runs fails and changes
# nothing; Ctrl+C stops the server.
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
cli="$build/bin/vxexpress-cli"
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"
# The program's folder: a scratch copy of the installed data.
export VX_APP_FOLDER="$work/app"
mkdir -p "$VX_APP_FOLDER/Save"
cp -r "$build/bin/HTMLFiles" "$build/bin/Template" "$build/bin/Styles.data" "$VX_APP_FOLDER/"
cp "$VX_APP_FOLDER/Template/Photo Album.vxt" "$VX_APP_FOLDER/Save/album.vxe"
site="$work/my site"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Starts the server and waits for its last "ready" line.
start_server() {
  rm -f "$work/out"
  mkfifo "$work/out"
  VX_DEMO_PORT=$port VX_CLI="$cli" "$src/scripts/demo-server" "$site" >"$work/out" 2>"$work/err" &
  server_pid=$!
  exec 3<"$work/out"
  printed=""
  while IFS= read -r -t 30 line <&3; do
    printed+="$line"$'\n'
    case $line in *"Ctrl+C stops"*) return 0 ;; esac
  done
  fail "the demo server did not start: $printed $(cat "$work/err")"
}
stop_server() {
  kill -INT "$server_pid"
  wait "$server_pid" || fail "the demo server did not end cleanly on Ctrl+C: $(cat "$work/err")"
  server_pid=""
  exec 3<&-
}
stored_password() { grep -A8 -F '\WWWServers\Local test server]' "$XDG_CONFIG_HOME/Vantrel/Vornix Express.reg" | grep '^"Password"'; }

start_server
grep -qF "published files land in $site" <<<"$printed" || fail "it does not say where the files land: $printed"
[ "$("$cli" servers)" = "Local test server	127.0.0.1:$port		demo	folders	sealed" ] || fail "the entry is $("$cli" servers)"
first=$(stored_password)
case $first in '"Password"="vxp1:'*) ;; *) fail "the password is not stored sealed: $first" ;; esac
grep -qF "\"URL\"=\"file://$(python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri()[7:])' "$site")/\"" \
  "$XDG_CONFIG_HOME/Vantrel/Vornix Express.reg" || fail "the entry's web address is not the folder"

"$cli" publish "$VX_APP_FOLDER/Save/album.vxe" --server "Local test server" >"$work/publish.log" 2>&1 \
  || fail "publishing failed: $(cat "$work/publish.log")"
[ -f "$site/album.html" ] || fail "the page did not land: $(ls -R "$site")"
# The folder's copy is what its file:// address shows: the page is live.
grep -qx "summary: [1-9][0-9]* sent, 0 unchanged" "$work/publish.log" || fail "no summary: $(cat "$work/publish.log")"
grep -qx "live check: Your page is live at file://.*/album.html" "$work/publish.log" \
  || fail "the page was not checked at its file:// address: $(cat "$work/publish.log")"
pictures=$(grep -o 'graphics/[^"]*' "$site/album.html" | sort -u)
[ -n "$pictures" ] || fail "the published page names no picture"
for p in $pictures; do
  cmp -s "$site/$p" "$VX_APP_FOLDER/HTMLFiles/$p" || fail "$p did not land whole"
done
stop_server

# A second start: a new password, the same one entry.
start_server
second=$(stored_password)
[ "$second" != "$first" ] || fail "the second start kept the old password"
[ "$("$cli" servers | wc -l)" -eq 1 ] || fail "a second entry was added: $("$cli" servers)"
"$cli" publish "$VX_APP_FOLDER/Save/album.vxe" --server "Local test server" >"$work/publish.log" 2>&1 \
  || fail "publishing with the new password failed: $(cat "$work/publish.log")"
# Started again while it runs: it says why it cannot, and the entry keeps
# the running server's password, which still takes a page.
if VX_DEMO_PORT=$port VX_CLI="$cli" "$src/scripts/demo-server" "$site" >"$work/again" 2>&1; then
  fail "a second server started on the same port"
fi
grep -q "cannot listen on 127.0.0.1:$port (.*[a-z].*); is another demo server running" "$work/again" \
  && ! grep -qF -e "(None)" -e "[Errno" "$work/again" || fail "the second start says: $(cat "$work/again")"
[ "$(stored_password)" = "$second" ] || fail "the failed start changed the stored password"
"$cli" publish "$VX_APP_FOLDER/Save/album.vxe" --server "Local test server" >"$work/publish.log" 2>&1 \
  || fail "publishing after the failed start failed: $(cat "$work/publish.log")"
stop_server
echo "demo server test passed"
