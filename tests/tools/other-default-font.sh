#!/usr/bin/env bash
# other-default-font.sh TEST_PROGRAM GTEST_FILTER
#
# Runs the tests of the shipped drawings with fontconfig's default fonts
# pointed elsewhere: sans-serif at DejaVu Serif, serif at DejaVu Sans,
# monospace at Liberation Mono, which no machine has as its defaults. They
# pass only when every drawing names the fonts it is drawn in: a drawing that
# took a default of the machine would come out in another font.
set -euo pipefail
program=$1 filter=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
moves=("sans-serif=DejaVu Serif" "serif=DejaVu Sans" "monospace=Liberation Mono")
{
  echo '<?xml version="1.0"?>'
  echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
  echo '<fontconfig>'
  echo '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
  echo "  <cachedir>$work/cache</cachedir>"
  for m in "${moves[@]}"; do
    echo "  <match target=\"pattern\"><test name=\"family\"><string>${m%%=*}</string></test>"
    echo "    <edit name=\"family\" mode=\"prepend_first\" binding=\"strong\"><string>${m#*=}</string></edit></match>"
  done
  echo '</fontconfig>'
} >"$work/fonts.conf"
export FONTCONFIG_FILE="$work/fonts.conf"
for m in "${moves[@]}"; do
  now=$(fc-match -f '%{family[0]}' "${m%%=*}")
  if [ "$now" != "${m#*=}" ]; then
    echo "FAIL: fontconfig's ${m%%=*} did not move to ${m#*=} (it is $now; are fonts-dejavu-core and fonts-liberation2 installed?)" >&2
    exit 1
  fi
  echo "fontconfig's ${m%%=*} is now $now"
done
exec "$program" --gtest_filter="$filter"
