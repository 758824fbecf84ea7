#!/bin/bash
# The command line is linked with the core's libraries alone: Qt Core, Gui
# (pictures) and Network, OpenSSL and libssh; never Qt Widgets, Qt D-Bus,
# Qt Multimedia or the X11 libraries. Read from the program's own list of
# the libraries it needs (its NEEDED entries).
set -u
cli=$1
needed=$(readelf -d "$cli" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [ -z "$needed" ]; then
  echo "no NEEDED entries read from $cli"
  exit 1
fi
echo "$(basename "$cli") needs:" $needed
bad=$(echo "$needed" | grep -E '^lib(Qt6(Widgets|DBus|Multimedia|OpenGL|XcbQpa)|xcb|X11|dbus-1|Keychain|qt6keychain)' || true)
if [ -n "$bad" ]; then
  echo "it must not link:" $bad
  exit 1
fi
