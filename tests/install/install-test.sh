#!/usr/bin/env bash
# install-test.sh BUILD_DIR
#
# Installs the program from BUILD_DIR into a scratch prefix and checks what a
# desktop user meets: the layout below the prefix (commands in bin/, the
# data in share/vxexpress, the sound module in lib/vxexpress/modules), a
# menu entry, icons, file types and metainfo that the desktop's own
# validators accept, manual pages; then, on a private X server, a double
# click on a page (gio open, as a file manager does) starts the installed
# program, which finds its data from where it runs, shows that page and
# works in the user's own seeded copy of the data, never in the install
# folder; a later start from the menu uses that copy as it was left.
set -euo pipefail

build=$(cd "$1" && pwd)
app_id=org.vantrel.VornixExpress
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

prefix="$work/opt/Vornix Express"   # a blank in the path, as users' folders have
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }

# ---- layout: commands, module, data, desktop files, manual pages
data="$prefix/share/vxexpress"
for f in bin/vxexpress bin/vxexpress-cli bin/vxexpress-demo-server lib/vxexpress/modules/libvx_sound.so \
         share/vxexpress/Styles.data share/vxexpress/Template share/vxexpress/Servers share/vxexpress/Help \
         share/vxexpress/HTMLFiles/backgrnd share/vxexpress/HTMLFiles/graphics/button.gif \
         share/man/man1/vxexpress.1.gz share/man/man1/vxexpress-cli.1.gz share/man/man1/vxexpress-demo-server.1.gz \
         share/doc/vxexpress/copyright share/vxexpress/translations/vxexpress_de.qm \
         share/vxexpress/translations/vxexpress_fr.qm; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
for f in vxexpress vxexpress-cli vxexpress-demo-server; do
  [ -x "$prefix/bin/$f" ] || fail "$f is not executable"
done
ls "$data"/Template/*.vxt >/dev/null 2>&1 || fail "no templates installed"
ls "$data"/Servers/*.inf >/dev/null 2>&1 || fail "no ISP presets installed"
share="$prefix/share"
desktop="$share/applications/$app_id.desktop"
for f in "$desktop" "$share/metainfo/$app_id.metainfo.xml" "$share/mime/packages/$app_id.xml"; do
  [ -f "$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon has another size"
done

# ---- the desktop's validators
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -qx "Exec=\"$prefix/bin/vxexpress\" %f" "$desktop" || fail "Exec does not name the installed program: $(grep ^Exec "$desktop")"

# ---- a user of the installed program
page_src=$(ls "$data"/Template/*.vxt | head -1)
mkdir "$work/home" "$work/home/Documents" "$work/run"
cp "$page_src" "$work/home/Documents/My Page.vxe"
# Run by its owner, the install folder stays writable to the program, which
# must leave it alone all the same.
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work/home" "$work/run"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  as_user=()
fi
chmod 700 "$work/run"
touch "$work/before-start"

# A private X server; -displayfd reports the display it took.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -ac -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display <"$work/displayfd" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

user_env=(env -i PATH=/usr/bin:/bin HOME="$work/home" DISPLAY=":$display" XDG_RUNTIME_DIR="$work/run"
          XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
          XDG_DATA_DIRS="$share:/usr/share" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb)

# ---- the installed commands find their catalogues: a German user is
# answered in German, a French one in French
said=$("${user_env[@]}" LANGUAGE=de "$prefix/bin/vxexpress-cli" 2>&1 | head -1 || true)
[ "$said" = "Aufruf: vxexpress-cli BEFEHL [ARGUMENTE]; Befehle:" ] || fail "vxexpress-cli in German said: $said"
said=$("${user_env[@]}" LANG=fr_FR.UTF-8 "$prefix/bin/vxexpress-cli" 2>&1 | head -1 || true)
case "$said" in "utilisation"*) ;; *) fail "vxexpress-cli in French said: $said" ;; esac

# The id of the first top-level window with a class whose title starts with
# $1 (Qt's hidden helper windows have none), within 60 s.
window_titled() {
  local deadline=$((SECONDS + 60)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xwininfo -display ":$display" -root -tree 2>/dev/null | grep -F "\"$1" | grep -F '": ("' \
         | awk '{print $1}' | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
window_pid() { xprop -display ":$display" -id "$1" _NET_WM_PID | awk '{print $3}'; }
# Ends the program the way the desktop does at log-out, and waits for it
# (it is not our child: a process that has ended but is not reaped yet
# counts as ended).
running() { local state; state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) && [ "$state" != Z ]; }
end_program() {
  local pid=$1 deadline=$((SECONDS + 30))
  kill -TERM "$pid"
  while running "$pid"; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end on SIGTERM"
    sleep 0.1
  done
}

# A file manager's double click: the page's type, the program registered
# for it, and that program started with the page.
type=$("${user_env[@]}" gio info -a standard::content-type "$work/home/Documents/My Page.vxe" | awk '/content-type/ {print $2}')
[ "$type" = application/x-vxexpress-page ] || fail "a .vxe file is $type"
cp "$page_src" "$work/home/Documents/mine.vxt"
type=$("${user_env[@]}" gio info -a standard::content-type "$work/home/Documents/mine.vxt" | awk '/content-type/ {print $2}')
[ "$type" = application/x-vxexpress-template ] || fail "a .vxt file is $type"
# The file types, the menu entry and the software centre's entry in German
# and French too.
# (the names of the file types as the MIME database gives them to a file manager)
for case in 'de">Vornix-Express-Webseite<' 'fr">page Web Vornix Express<'; do
  grep -qF "<comment xml:lang=\"$case" "$share/mime/application/x-vxexpress-page.xml" \
    || fail "the MIME database has no comment $case for pages"
done
for lang in de fr; do
  for key in GenericName Comment Keywords; do
    grep -q "^$key\[$lang\]=" "$desktop" || fail "the menu entry has no $key[$lang]"
  done
  grep -q "<summary xml:lang=\"$lang\">" "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo has no $lang summary"
  [ "$(grep -c "<p xml:lang=\"$lang\">" "$share/metainfo/$app_id.metainfo.xml")" = 2 ] \
    || fail "the metainfo's description has not both its paragraphs in $lang"
done
"${user_env[@]}" gio mime application/x-vxexpress-page >"$work/gio-mime.txt" 2>&1 || true
grep -q "Default application.*: $app_id.desktop" "$work/gio-mime.txt" \
  || fail "the program is not the default for pages: $(cat "$work/gio-mime.txt")"

"${as_user[@]}" "${user_env[@]}" gio open "$work/home/Documents/My Page.vxe"
win=$(window_titled "Vornix Express - My Page.vxe") || {
  xwininfo -display ":$display" -root -tree >&2; fail "no window shows the double-clicked page"; }
pid=$(window_pid "$win")
[ -n "$pid" ] || fail "the window names no process"

own="$work/home/.local/share/Vornix Express"
for f in Template Servers Help HTMLFiles Save Styles.data; do
  [ -e "$own/$f" ] || fail "the user's copy lacks $f"
done
[ -z "$(find "$prefix" -newer "$work/before-start" -print -quit)" ] || fail "the program wrote into the install folder"
grep -qF "\"Path\"=\"$prefix/bin/vxexpress\"" "$work/home/.config/Vantrel/Vornix Express.reg" \
  || fail "the settings do not name the installed program"
end_program "$pid"

# A later start, from the menu: the user's copy is used as it was left, not
# seeded again over the user's own changes.
first=$(ls "$own/Template" | grep 'vxt$' | head -1)
rm "$own/Template/$first"
"${as_user[@]}" "${user_env[@]}" gio launch "$desktop"
win=$(window_titled "Vornix Express") || fail "the menu entry did not start the program"
pid=$(window_pid "$win")
[ ! -e "$own/Template/$first" ] || fail "a later start seeded the user's copy again"
end_program "$pid"
echo "install test passed"
