#!/usr/bin/env bash
# check-deb.sh DEB VERSION
#
# Checks a built vxexpress package the way an installing machine meets it:
# its control fields (name, version, architecture, section, a maintainer, a
# description that names what it sends by, the libraries the binaries need,
# each a package Debian has), its file list (the commands in /usr/bin, the
# data in /usr/share/vxexpress, the sound module in
# /usr/lib/vxexpress/modules, the desktop files, manual pages, copyright and
# changelog, nothing else, all owned by root), and its contents unpacked: the menu entry and metainfo
# pass the desktop's validators and name the program where it will be, the
# binaries are stripped and hardened, and the packaged commands run. When
# lintian is there (scripts/setup installs it), it must report no error and
# no warning.
# A text is searched as a here-string, never piped into grep -q: grep leaves
# at its first match, and a writer still writing then fails the pipe (bash's
# echo writes in pieces of 4 KiB), which pipefail takes for "not found".
set -euo pipefail
deb=$1 version=$2
fail() { echo "FAIL: $deb: $*" >&2; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = vxexpress ] || fail "Package is $(field Package)"
case $(field Version) in "$version"-[0-9]*) ;; *) fail "Version is $(field Version), not $version-N" ;; esac
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = web ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
description=$(field Description)
[ -n "$(sed -n 2p <<<"$description")" ] || fail "no long description"
for words in "FTP over TLS" SFTP; do
  grep -qF "$words" <<<"$(tr '\n' ' ' <<<"$description" | tr -s ' ')" || fail "the description does not name $words"
done

# The binaries' libraries, found by dpkg-shlibdeps with their versions, and
# what the program loads by name.
depends=$(field Depends)
for need in "libqt6core6 (>=" "libqt6gui6 (>=" "libqt6widgets6 (>=" "libqt6network6 (>=" "libqt6multimedia6 (>=" \
            "libqt6dbus6 (>=" libxcb1 "libssl3 (>=" "libssh-4 (>=" "libc6 (>=" "libqt6keychain1 (>=" libsecret-1-0 \
            qt6-image-formats-plugins fonts-liberation2 fonts-dejavu-core; do
  case ", $depends," in *", $need"*) ;; *) fail "Depends lacks $need: $depends" ;; esac
done
case ", $(field Recommends)," in *", python3-pyftpdlib,"*) ;; *) fail "the demo server's library is not recommended" ;; esac
# Each one names a package this Debian has (every one is installed here, as
# the build needs them).
IFS=',' read -ra alternatives <<<"$depends"
for dep in "${alternatives[@]}"; do
  name=$(echo "$dep" | sed -E 's/^ *([^ (|]+).*/\1/')
  [ "$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null)" = "install ok installed" ] \
    || fail "the dependency $name is not a package installed on this Debian"
done

# The file list.
list=$(dpkg-deb -c "$deb")
owners=$(echo "$list" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"
paths=$(dpkg-deb --fsys-tarfile "$deb" | tar -t)
share='usr/share/(applications|icons|icons/hicolor|icons/hicolor/[0-9]+x[0-9]+|icons/hicolor/[0-9]+x[0-9]+/apps|metainfo|mime|mime/packages|man|man/man1|doc|doc/vxexpress)/'
strays=$(echo "$paths" | grep -vE "^\./(|usr/|usr/bin/|usr/bin/vxexpress(-cli|-demo-server)?|usr/lib/|usr/lib/vxexpress/|usr/lib/vxexpress/vxexpress-keyring|usr/lib/vxexpress/modules/|usr/lib/vxexpress/modules/libvx_sound\.so|usr/share/|usr/share/vxexpress/.*|$share|usr/share/applications/org\.vantrel\.VornixExpress\.desktop|usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/org\.vantrel\.VornixExpress\.png|usr/share/metainfo/org\.vantrel\.VornixExpress\.metainfo\.xml|usr/share/mime/packages/org\.vantrel\.VornixExpress\.xml|usr/share/man/man1/vxexpress(-cli|-demo-server)?\.1\.gz|usr/share/doc/vxexpress/(copyright|changelog\.Debian\.gz))$" || true)
[ -z "$strays" ] || fail "files outside the program's places: $strays"
for f in usr/bin/vxexpress usr/bin/vxexpress-cli usr/bin/vxexpress-demo-server usr/lib/vxexpress/modules/libvx_sound.so \
         usr/share/vxexpress/Styles.data usr/share/vxexpress/HTMLFiles/graphics/button.gif \
         usr/share/applications/org.vantrel.VornixExpress.desktop \
         usr/share/metainfo/org.vantrel.VornixExpress.metainfo.xml usr/share/mime/packages/org.vantrel.VornixExpress.xml \
         usr/share/icons/hicolor/48x48/apps/org.vantrel.VornixExpress.png \
         usr/share/icons/hicolor/256x256/apps/org.vantrel.VornixExpress.png \
         usr/share/man/man1/vxexpress.1.gz usr/share/man/man1/vxexpress-cli.1.gz \
         usr/share/man/man1/vxexpress-demo-server.1.gz \
         usr/share/doc/vxexpress/copyright usr/share/doc/vxexpress/changelog.Debian.gz \
         usr/share/vxexpress/translations/vxexpress_de.qm usr/share/vxexpress/translations/vxexpress_fr.qm; do
  grep -qxF "./$f" <<<"$paths" || fail "missing $f"
done
grep -q '^\./usr/share/vxexpress/Template/.*\.vxt$' <<<"$paths" || fail "no templates"
grep -q '^\./usr/share/vxexpress/Help/' <<<"$paths" || fail "no help topics"
grep -q '^\./usr/share/vxexpress/Servers/.*\.inf$' <<<"$paths" || fail "no ISP presets"
for cmd in vxexpress vxexpress-cli vxexpress-demo-server; do
  grep -qE "^-rwxr-xr-x .* \./usr/bin/$cmd$" <<<"$list" || fail "$cmd is not a file executable by all"
done
bad_dirs=$(echo "$list" | grep '^d' | grep -v '^drwxr-xr-x' || true)
[ -z "$bad_dirs" ] || fail "folders without the usual permissions: $bad_dirs"

# The contents.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
desktop="$tree/usr/share/applications/org.vantrel.VornixExpress.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/bin/vxexpress %f' "$desktop" || fail "the menu entry runs $(grep ^Exec "$desktop")"
grep -qx 'TryExec=/usr/bin/vxexpress' "$desktop" || fail "TryExec is $(grep ^TryExec "$desktop")"
grep -qx 'Categories=Network;WebDevelopment;' "$desktop" || fail "the menu entry is under $(grep ^Categories "$desktop")"
appstreamcli validate --no-net "$tree/usr/share/metainfo/org.vantrel.VornixExpress.metainfo.xml" >/dev/null \
  || fail "appstreamcli validate"
for bin in usr/bin/vxexpress usr/bin/vxexpress-cli usr/lib/vxexpress/modules/libvx_sound.so; do
  sections=$(readelf -S --wide "$tree/$bin")
  ! grep -qE '\.(symtab|debug_info)' <<<"$sections" || fail "$bin is not stripped"
  grep -q GNU_RELRO <<<"$(readelf -l --wide "$tree/$bin")" || fail "$bin has no read-only relocations"
  grep -qE 'BIND_NOW|FLAGS.*NOW' <<<"$(readelf -d --wide "$tree/$bin")" || fail "$bin is not bound at start"
done
# Debian's compile flags reached the code: the strong stack protector guards
# the functions that keep arrays. (Fortified functions show their checked
# forms only where code copies a length known at run time into a buffer of
# known size, which none of the program's own code does any more.)
grep -q '__stack_chk_fail@' <<<"$(readelf --dyn-syms --wide "$tree/usr/bin/vxexpress-cli")" \
  || fail "vxexpress-cli has no stack protector: built without Debian's hardening flags"
head -1 "$tree/usr/share/doc/vxexpress/copyright" \
  | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not machine-readable"
changelog=$(zcat "$tree/usr/share/doc/vxexpress/changelog.Debian.gz")
[ "$(sed -E 's/^vxexpress \(([^)]*)\).*/\1/' <<<"${changelog%%$'\n'*}")" = "$(field Version)" ] \
  || fail "the changelog does not start with $(field Version)"
set +e
"$tree/usr/bin/vxexpress-cli" >/dev/null 2>"$tree/usage.txt"
rc=$?
set -e
[ $rc -eq 2 ] && grep -q '^usage: vxexpress-cli' "$tree/usage.txt" || fail "the packaged vxexpress-cli does not run"
grep -q "Local test server" <<<"$("$tree/usr/bin/vxexpress-demo-server" --help)" || fail "the packaged demo server does not run"

if command -v lintian >/dev/null 2>&1; then
  # As an unprivileged user where we are root (lintian advises against root).
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$tree"
    cp "$deb" "$tree/check.deb" && chmod 644 "$tree/check.deb"
    deb_for_lintian="$tree/check.deb"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$tree")
  else
    deb_for_lintian=$deb
  fi
  if ! "${as_user[@]}" lintian --fail-on error,warning --tag-display-limit 0 "$deb_for_lintian" >"$tree/lintian.txt" 2>&1; then
    cat "$tree/lintian.txt" >&2
    fail "lintian reports errors or warnings"
  fi
  sed 's/^/lintian: /' "$tree/lintian.txt"
fi
echo "package checked: $deb"
