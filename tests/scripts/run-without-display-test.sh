#!/usr/bin/env bash
# run-without-display-test.sh SOURCE_DIR
#
# scripts/run on a machine without a display says so at once, before it
# installs or builds anything (which takes minutes on a fresh machine): the
# tools setup and build would call are stand-ins here that leave a mark.
set -euo pipefail
src=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in apt-get sudo dpkg-query cmake ninja; do
  printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
start=$(date +%s%N)
set +e
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:/usr/bin:/bin" timeout 10 "$src/scripts/run" >"$work/out" 2>&1
rc=$?
set -e
took_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ $rc -eq 1 ] || fail "scripts/run ended with $rc: $(cat "$work/out")"
grep -q "no display" "$work/out" || fail "it does not say there is no display: $(cat "$work/out")"
grep -q "xvfb-run -a build/bin/vxexpress" "$work/out" || fail "it does not say how to run without one: $(cat "$work/out")"
[ ! -e "$work/called" ] || fail "it ran $(tr '\n' ' ' <"$work/called")before saying so"
[ "$took_ms" -lt 1000 ] || fail "it took $took_ms ms to say so"
echo "scripts/run without a display: said so in $took_ms ms"
