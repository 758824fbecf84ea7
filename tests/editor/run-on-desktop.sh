#!/usr/bin/env bash
# run-on-desktop.sh [--window-manager] PROGRAM [ARGS...]
#
# Runs a test program on a desktop of its own: a private X server, with a
# window manager that keeps the EWMH client list when asked (openbox), and
# a private D-Bus session bus.
set -euo pipefail
wm=""
if [ "${1:-}" = --window-manager ]; then wm=openbox; shift; fi
work=$(mktemp -d)
xvfb_pid="" wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# An X server of our own; -noreset keeps it from starting afresh (and
# refusing connections meanwhile) each time its last client leaves.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display <"$work/displayfd" && DISPLAY=":$display" xprop -root >/dev/null 2>&1 \
  || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
if [ -n "$wm" ]; then
  HOME="$work" openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  # The window manager is in charge once it has put up its client list.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { cat "$work/wm.log" >&2; echo "openbox did not start" >&2; exit 1; }
fi
# The test programs keep a bus they are given so (they leave any other alone).
VX_TEST_OWN_BUS=1 dbus-run-session -- "$@"
