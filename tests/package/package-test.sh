#!/usr/bin/env bash
# package-test.sh BUILD_DIR VERSION: builds the Debian package from
# BUILD_DIR into a scratch folder, as scripts/package does, and checks it.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
bash "$(dirname "$0")/check-deb.sh" "$(ls "$out"/vxexpress_*.deb)" "$2"
