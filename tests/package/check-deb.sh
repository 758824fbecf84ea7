#!/usr/bin/env bash
# check-deb.sh DEB VERSION
#
# Checks a built vxexpress package the way an installing machine meets it:
# its control fields (name, version, architecture, section, a maintainer,
# the libraries the binaries need, each a package Debian has), its file
# list (the program's folder, the command, the desktop files, nothing
# else, all owned by root), and its contents unpacked: the menu entry and
# metainfo pass the desktop's validators and name the program where it will
# be, and the stripped programs run.
set -euo pipefail
deb=$1 version=$2
fail() { echo "FAIL: $deb: $*" >&2; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = vxexpress ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version is $(field Version), not $version-1"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = web ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | sed -n 2p | grep -q . || fail "no long description"

# The binaries' libraries, found by dpkg-shlibdeps with their versions, and
# what the program loads by name.
depends=$(field Depends)
for need in "libqt6core6 (>=" "libqt6gui6 (>=" "libqt6widgets6 (>=" "libqt6network6 (>=" "libqt6multimedia6 (>=" \
            "libqt6dbus6 (>=" libxcb1 "libssl3 (>=" "libc6 (>=" qt6-image-formats-plugins fonts-liberation2; do
  case ", $depends," in *", $need"*) ;; *) fail "Depends lacks $need: $depends" ;; esac
done
# Each one names a package this Debian has (every one is installed here, as
# the build needs them).
IFS=',' read -ra alternatives <<<"$depends"
for dep in "${alternatives[@]}"; do
  name=$(echo "$dep" | sed -E 's/^ *([^ (|]+).*/\1/')
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" \
    || fail "the dependency $name is not a package installed on this Debian"
done

# The file list.
list=$(dpkg-deb -c "$deb")
owners=$(echo "$list" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"
paths=$(dpkg-deb --fsys-tarfile "$deb" | tar -t)
strays=$(echo "$paths" | grep -vE '^\./(opt/|opt/vxexpress/.*|usr/|usr/bin/|usr/bin/vxexpress|usr/share/|usr/share/(applications|icons|icons/hicolor|icons/hicolor/[0-9]+x[0-9]+|icons/hicolor/[0-9]+x[0-9]+/apps|metainfo|mime|mime/packages)/|usr/share/applications/org\.vantrel\.VornixExpress\.desktop|usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/org\.vantrel\.VornixExpress\.png|usr/share/metainfo/org\.vantrel\.VornixExpress\.metainfo\.xml|usr/share/mime/packages/org\.vantrel\.VornixExpress\.xml)$' || true)
[ -z "$strays" ] || fail "files outside the program's places: $strays"
echo "$paths" | grep -q '^\./opt/vxexpress/share' && fail "desktop files left in the program's folder"
for f in opt/vxexpress/vxexpress opt/vxexpress/vxexpress-cli opt/vxexpress/libvx_sound.so opt/vxexpress/Styles.data \
         opt/vxexpress/HTMLFiles/graphics/button.gif usr/share/applications/org.vantrel.VornixExpress.desktop \
         usr/share/metainfo/org.vantrel.VornixExpress.metainfo.xml usr/share/mime/packages/org.vantrel.VornixExpress.xml \
         usr/share/icons/hicolor/48x48/apps/org.vantrel.VornixExpress.png usr/share/icons/hicolor/256x256/apps/org.vantrel.VornixExpress.png; do
  echo "$paths" | grep -qxF "./$f" || fail "missing $f"
done
echo "$paths" | grep -q '^\./opt/vxexpress/Template/.*\.vxt$' || fail "no templates"
echo "$paths" | grep -q '^\./opt/vxexpress/Help/' || fail "no help topics"
echo "$list" | grep -qE '^-rwxr-xr-x .* \./opt/vxexpress/vxexpress$' || fail "the program is not executable by all"
echo "$list" | grep -qF './usr/bin/vxexpress -> /opt/vxexpress/vxexpress' || fail "no /usr/bin/vxexpress link"

# The contents.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
desktop="$tree/usr/share/applications/org.vantrel.VornixExpress.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec="/opt/vxexpress/vxexpress" %f' "$desktop" || fail "the menu entry runs $(grep ^Exec "$desktop")"
grep -qx 'TryExec=/opt/vxexpress/vxexpress' "$desktop" || fail "TryExec is $(grep ^TryExec "$desktop")"
appstreamcli validate --no-net "$tree/usr/share/metainfo/org.vantrel.VornixExpress.metainfo.xml" >/dev/null \
  || fail "appstreamcli validate"
! readelf -S --wide "$tree/opt/vxexpress/vxexpress" | grep -qE '\.(symtab|debug_info)' || fail "the program is not stripped"
set +e
"$tree/opt/vxexpress/vxexpress-cli" >/dev/null 2>"$tree/usage.txt"
rc=$?
set -e
[ $rc -eq 2 ] && grep -q '^usage: vxexpress-cli' "$tree/usage.txt" || fail "the packaged vxexpress-cli does not run"
echo "package checked: $deb"
