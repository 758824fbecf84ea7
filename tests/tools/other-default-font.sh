#!/usr/bin/env bash
# other-default-font.sh TEST_PROGRAM GTEST_FILTER
#
# Runs the tests of the shipped drawings with fontconfig's default sans font
# pointed at another font (DejaVu Serif, which no machine has as its sans),
# so they pass only when every drawing names the font it is drawn in: a
# drawing that took the machine's default would come out in that font.
set -euo pipefail
program=$1 filter=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
other="DejaVu Serif"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <cachedir>$work/cache</cachedir>
  <match target="pattern">
    <test name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>$other</string></edit>
  </match>
</fontconfig>
CONF
export FONTCONFIG_FILE="$work/fonts.conf"
default=$(fc-match -f '%{family[0]}' sans-serif)
if [ "$default" != "$other" ]; then
  echo "FAIL: fontconfig's default sans did not move to $other (it is $default; is fonts-dejavu-core installed?)" >&2
  exit 1
fi
echo "fontconfig's default sans font is now $default"
exec "$program" --gtest_filter="$filter"
