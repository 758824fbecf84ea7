#!/usr/bin/env bash
# tests/package/fresh-install.sh --in-a-throwaway-root
#
# The Debian package as a Debian user meets it, on a machine that is thrown
# away afterwards, such as a fresh root of ../shared/tools/fresh-debian.sh:
#
#   ../shared/tools/fresh-debian.sh run . 'bash tests/package/fresh-install.sh --in-a-throwaway-root'
#
# (after `bash scripts/test` in the same root it reuses that build). It
#  1. builds and checks the package (scripts/package: control fields, files,
#     lintian with no error and no warning) and prints lintian's full report;
#  2. takes away every package apt installed on this machine (what setup
#     brought for building and testing), so only the base system is left, and
#     installs the package there with apt-get install ./vxexpress_*.deb: it
#     must bring every library the programs load; without its recommended FTP
#     library the demo server says what to install; then removes it again, and
#     nothing of it stays in /usr;
#  3. installs the package as release 1 had it (the program in
#     /opt/vxexpress), and a user saves a page with it; installs the package
#     over it, and that user's page publishes with the new one;
#  4. a new user starts the program on a private X server, opens a template
#     with a double click, saves it (Ctrl+S, the notice, the file name),
#     starts vxexpress-demo-server, goes to the send step and clicks the
#     flashing page: the page and its pictures land in the server's folder;
#  5. removes the package: /usr holds nothing of it, the users' home folders
#     keep their pages and settings.
# It changes the machine's packages for good, hence the flag. Every wait is
# bounded and says what it waited for. VX_PRINT_SHOTS=1 prints the
# screenshots it takes as base64 at the end, to look at them from a log.
set -euo pipefail
if [ "${1:-}" != --in-a-throwaway-root ]; then
  sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//' >&2
  exit 2
fi
[ "$(id -u)" -eq 0 ] || { echo "fresh-install: run me as root, in a throwaway root" >&2; exit 2; }
cd "$(dirname "$0")/../.."
src=$PWD
start=$(date +%s)
say() { echo "fresh-install: [$(( $(date +%s) - start )) s] $*"; }
fail() { echo "FAIL: fresh-install: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=300 -y -q)

work=/var/tmp/vx-fresh-install
rm -rf "$work"
mkdir -p "$work/shots"
chmod 755 "$work"
xvfb_pid="" pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ -n "${VX_PRINT_SHOTS:-}" ]; then
    for p in "$work"/shots/*.png; do
      [ -f "$p" ] || continue
      echo "fresh-install: screenshot $(basename "$p") (base64 PNG):"
      base64 -w 0 "$p"; echo
    done
  fi
}
trap cleanup EXIT

# ---- 1. the package, built and checked
say "building and checking the package"
scripts/package
new_deb=$work/$(basename "$(ls build/package/vxexpress_*.deb)")
cp build/package/vxexpress_*.deb "$new_deb"
chmod 644 "$new_deb"
say "lintian's full report (errors and warnings fail scripts/package; information and pedantic notes follow):"
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work" \
  lintian -I --pedantic --tag-display-limit 0 "$new_deb" | sed 's/^/  lintian: /' || true

# The package as release 1 had it, from the same build: the program and its
# data in one folder, /opt/vxexpress, /usr/bin/vxexpress pointing there, the
# desktop files in /usr/share.
make_old_package() {
  local x=$work/old-x old=$work/old-tree
  rm -rf "$x" "$old"
  dpkg-deb -x "$new_deb" "$x"
  mkdir -p "$old/opt/vxexpress" "$old/usr/bin" "$old/usr/share" "$old/DEBIAN"
  cp -a "$x/usr/share/vxexpress/." "$old/opt/vxexpress/"
  cp -a "$x/usr/bin/vxexpress" "$x/usr/bin/vxexpress-cli" "$x/usr/lib/vxexpress/modules/libvx_sound.so" "$old/opt/vxexpress/"
  ln -s /opt/vxexpress/vxexpress "$old/usr/bin/vxexpress"
  cp -a "$x/usr/share/applications" "$x/usr/share/icons" "$x/usr/share/metainfo" "$x/usr/share/mime" "$old/usr/share/"
  sed -i -e 's|^Exec=.*|Exec="/opt/vxexpress/vxexpress" %f|' -e 's|^TryExec=.*|TryExec=/opt/vxexpress/vxexpress|' \
    "$old/usr/share/applications/org.vantrel.VornixExpress.desktop"
  dpkg-deb -I "$new_deb" control | sed -e 's/^Version: .*/Version: 1.5-1/' -e '/^Recommends:/d' \
    -e '/^Installed-Size:/d' >"$old/DEBIAN/control"
  dpkg-deb --root-owner-group --build "$old" "$work/vxexpress_1.5-1_old.deb" >/dev/null
  chmod 644 "$work/vxexpress_1.5-1_old.deb"
}
make_old_package

# ---- 2. on the base system
# Everything apt installed here came after the root was made (the base
# system is laid down without it): setup's packages and all they pulled in.
mapfile -t installed < <(sed -n 's/^Install: //p' /var/log/apt/history.log | sed -E 's/ \([^)]*\)//g' \
                         | tr ',' '\n' | sed -E 's/^ +//; s/:[a-z0-9]+$//' | grep . | sort -u)
[ ${#installed[@]} -gt 0 ] || fail "apt's history names no installed package; is this the root setup ran in?"
say "taking away the ${#installed[@]} packages apt installed here"
"${apt[@]}" purge --auto-remove "${installed[@]}" >"$work/purge.log" 2>&1 || { tail -20 "$work/purge.log"; fail "purge"; }
installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }
for p in libqt6core6 qt6-qpa-plugins fonts-liberation2 python3-pyftpdlib; do
  ! installed "$p" || fail "$p is still installed"
done

say "installing the package on the base system: apt-get install $new_deb"
"${apt[@]}" install "$new_deb" >"$work/install.log" 2>&1 || { tail -30 "$work/install.log"; fail "apt-get install"; }
grep -E 'newly installed' "$work/install.log" | sed 's/^/  apt: /' || true
for bin in /usr/bin/vxexpress /usr/bin/vxexpress-cli /usr/lib/vxexpress/modules/libvx_sound.so \
           /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so; do
  [ -e "$bin" ] || fail "$bin is not there after the install"
  missing=$(ldd "$bin" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$bin lacks libraries: $missing"
done
[ "$(vxexpress-cli version)" != "" ] || fail "vxexpress-cli version says nothing"
for p in python3-pyftpdlib fonts-liberation2 fonts-dejavu-core qt6-image-formats-plugins; do
  installed "$p" || fail "the install did not bring $p"
done
[ -f /usr/share/man/man1/vxexpress.1.gz ] || fail "no manual page"
# Without its recommended FTP library the demo server says what to install.
"${apt[@]}" purge python3-pyftpdlib >"$work/no-ftplib.log" 2>&1 || { tail -20 "$work/no-ftplib.log"; fail "purge python3-pyftpdlib"; }
if vxexpress-demo-server >"$work/no-ftplib.out" 2>&1; then fail "the demo server started without pyftpdlib"; fi
grep -qF "sudo apt install python3-pyftpdlib" "$work/no-ftplib.out" \
  || fail "without pyftpdlib the demo server says: $(cat "$work/no-ftplib.out")"
say "removing it: apt-get purge vxexpress"
"${apt[@]}" purge --auto-remove vxexpress >"$work/remove.log" 2>&1 || { tail -20 "$work/remove.log"; fail "purge vxexpress"; }
left=$(ls -d /usr/bin/vxexpress* /usr/share/vxexpress /usr/lib/vxexpress /usr/share/doc/vxexpress \
       /usr/share/applications/org.vantrel.VornixExpress.desktop 2>/dev/null || true)
[ -z "$left" ] || fail "left behind by the removal: $left"

# ---- tools of this test: a display, its windows, keys and clicks, pictures
"${apt[@]}" install --no-install-recommends xvfb xauth x11-utils xdotool imagemagick >"$work/tools.log" 2>&1 \
  || { tail -20 "$work/tools.log"; fail "installing the test's tools"; }
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display <"$work/displayfd" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"

make_user() {
  useradd -m -s /bin/bash "$1"
  mkdir -p "/run/user/$(id -u "$1")"
  chown "$1:" "/run/user/$(id -u "$1")"
  chmod 700 "/run/user/$(id -u "$1")"
}
# The command line that runs a command as user $1, with a desktop session's
# environment, in the array user_cmd.
user_command() {
  local user=$1 uid
  shift
  uid=$(id -u "$user")
  user_cmd=(setpriv --reuid="$uid" --regid="$(id -g "$user")" --init-groups
            env -i HOME="/home/$user" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin DISPLAY="$DISPLAY"
            XDG_RUNTIME_DIR="/run/user/$uid" LANG=C.UTF-8 "$@")
}
as_user() { user_command "$@"; "${user_cmd[@]}"; }
# Starts a command as user $2 in the background, its output in file $1; the
# process started (the command itself, as each step execs the next, so that
# signals reach it) is in $started.
start_as_user() {
  local log=$1
  shift
  user_command "$@"
  ( exec "${user_cmd[@]}" ) >"$log" 2>&1 &
  started=$!
  pids+=("$started")
}
# Is process $1 still running (ended and not yet reaped counts as ended)?
running() { local state; state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) && [ "$state" != Z ]; }
# Waits (20 s at most) for the line $2 in the output file $1 of a server.
server_ready() {
  local deadline=$((SECONDS + 20))
  until grep -qF "$2" "$1"; do
    [ $SECONDS -lt $deadline ] || fail "no \"$2\" from the demo server within 20 s: $(cat "$1")"
    sleep 0.2
  done
}
# The id of the shown top-level window whose title is $1 (and whose size is
# $2, when given), within 20 s.
window_titled() {
  local deadline=$((SECONDS + 20)) id
  while [ $SECONDS -lt $deadline ]; do
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (" | grep -F -- "${2:-}" | awk '{print $1}'); do
      grep -q "Map State: IsViewable" <<<"$(xwininfo -id "$id" 2>/dev/null)" && { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  xwininfo -root -tree | grep -F '": ("' >&2 || true
  fail "no window \"$1\"${2:+ of $2} within 20 s"
}
# The program's main window (not its splash, which has the same title).
main_window() { window_titled "Vornix Express" 633x456; }
# Clicks (twice with $4 = 2) at x y inside window $1.
click_in() {
  local x y
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove $((x + $2)) $((y + $3)) click --repeat "${4:-1}" --delay 120 1
}
shot() { import -window root "$work/shots/$1.png"; }
# Waits (20 s at most) for file $1.
file_appears() {
  local deadline=$((SECONDS + 20))
  while [ ! -s "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$1 did not appear within 20 s"
    sleep 0.2
  done
}
# Ends process $1 as the desktop does at log-out, within 20 s.
end_process() {
  local deadline=$((SECONDS + 20))
  kill -TERM "$1" 2>/dev/null || return 0
  while running "$1"; do
    [ $SECONDS -lt $deadline ] || fail "process $1 did not end within 20 s of SIGTERM"
    sleep 0.1
  done
}
# In the program's window $1: a double click on the template "Family News"
# of the choose step, then Ctrl+S, the notice answered with Enter, the file
# name $2 typed into the chooser and Enter; the window then names the file.
open_template_and_save() {
  local win=$1 name=$2
  click_in "$win" 241 335 2   # "Family News" in the tree of templates
  window_titled "Vornix Express - Untitled" >/dev/null
  shot "$3-1-template"
  xdotool key ctrl+s
  window_titled "File Save Information" >/dev/null
  xdotool key Return
  window_titled "Save As" >/dev/null
  xdotool type --delay 20 "$name"
  xdotool key Return
  window_titled "Vornix Express - $name.vxe" >/dev/null
  shot "$3-2-saved"
}

# ---- 3. over the package of release 1
say "installing the package of release 1 (/opt/vxexpress)"
"${apt[@]}" install "$work/vxexpress_1.5-1_old.deb" >"$work/install-old.log" 2>&1 \
  || { tail -20 "$work/install-old.log"; fail "installing release 1"; }
[ "$(readlink /usr/bin/vxexpress)" = /opt/vxexpress/vxexpress ] || fail "release 1 is not laid out as it was"
make_user ada
start_as_user "$work/ada-old.log" ada vxexpress
pid=$started
win=$(main_window)
open_template_and_save "$win" "Ada page" ada-old
end_process "$pid"
ada_page="/home/ada/.local/share/Vornix Express/Save/Ada page.vxe"
[ -f "$ada_page" ] || fail "release 1 did not save the page in the user's own folder"

say "installing the package over it: apt-get install $new_deb"
"${apt[@]}" install "$new_deb" >"$work/upgrade.log" 2>&1 || { tail -30 "$work/upgrade.log"; fail "installing over release 1"; }
[ "$(dpkg-query -W -f='${Version}' vxexpress)" = "$(dpkg-deb -f "$new_deb" Version)" ] || fail "release 1 is still installed"
[ ! -e /opt/vxexpress ] || fail "the upgrade left /opt/vxexpress: $(ls /opt/vxexpress | head)"
[ ! -L /usr/bin/vxexpress ] && [ -x /usr/bin/vxexpress ] || fail "/usr/bin/vxexpress is not the new program"
grep -qx 'Exec=/usr/bin/vxexpress %f' /usr/share/applications/org.vantrel.VornixExpress.desktop \
  || fail "the menu entry still runs $(grep ^Exec /usr/share/applications/org.vantrel.VornixExpress.desktop)"

# A port nothing listens on: the root shares this machine's loopback.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
start_as_user "$work/ada-demo.log" ada env VX_DEMO_PORT="$(free_port)" vxexpress-demo-server /home/ada/site
demo_pid=$started
server_ready "$work/ada-demo.log" "Ctrl+C stops"
as_user ada vxexpress-cli publish "$ada_page" --server "Local test server" >"$work/ada-publish.log" 2>&1 \
  || fail "the page saved with release 1 does not publish: $(cat "$work/ada-publish.log")"
[ -f /home/ada/site/Adapage.html ] || fail "ada's page did not land: $(ls /home/ada/site)"
end_process "$demo_pid"
server_ready "$work/ada-demo.log" "stopped"

# ---- 4. a new user, from the window
say "a new user: start, open a template, save, publish to the demo server"
make_user bo
start_as_user "$work/bo-demo.log" bo env VX_DEMO_PORT="$(free_port)" vxexpress-demo-server
demo_pid=$started
server_ready "$work/bo-demo.log" "Ctrl+C stops"
start_as_user "$work/bo.log" bo vxexpress
pid=$started
win=$(main_window)
shot bo-0-start
open_template_and_save "$win" "My first page" bo
click_in "$win" 453 72        # "send to the net" on the toolbar
sleep 1
shot bo-3-send-step
click_in "$win" 549 344       # the flashing page
window_titled "Upload Successful" >/dev/null
shot bo-4-sent
site=/home/bo/vxexpress-demo-site
file_appears "$site/Myfirstpage.html"
for p in $(grep -o 'graphics/[^"]*' "$site/Myfirstpage.html" | sort -u); do
  cmp -s "$site/$p" "/home/bo/.local/share/Vornix Express/HTMLFiles/$p" || fail "$p did not land whole"
done
xdotool key Return
end_process "$pid"
end_process "$demo_pid"

# ---- 5. removing the package
say "removing the package: apt-get purge vxexpress"
"${apt[@]}" purge vxexpress >"$work/remove2.log" 2>&1 || { tail -20 "$work/remove2.log"; fail "purge vxexpress"; }
left=$(ls -d /usr/bin/vxexpress* /usr/share/vxexpress /usr/lib/vxexpress /opt/vxexpress 2>/dev/null || true)
[ -z "$left" ] || fail "left behind by the removal: $left"
for f in "/home/bo/.local/share/Vornix Express/Save/My first page.vxe" "/home/bo/.config/Vantrel/Vornix Express.reg" \
         /home/bo/.config/Vantrel/key "$ada_page"; do
  [ -f "$f" ] || fail "the removal took $f from the home folder"
done
say "passed"
