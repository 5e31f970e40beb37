#!/usr/bin/env bash
# tools/install-deps.sh run by a user with neither root nor sudo: it names
# the exact packages to install and exits non-zero, touching nothing.
#   install_deps_test.sh INSTALL_DEPS_SH
set -uo pipefail
script=$1
stub=$(mktemp -d)
trap 'rm -rf "$stub"' EXIT
# Only these commands on the PATH: no sudo, nothing installed.
printf '#!/bin/sh\necho 1000\n' > "$stub/id"
printf '#!/bin/sh\nexit 1\n' > "$stub/dpkg-query"
printf '#!/bin/sh\ntouch "%s/apt-get-ran"\n' "$stub" > "$stub/apt-get"
chmod +x "$stub"/*
ln -s "$(command -v grep)" "$stub/grep"
fails=0
for mode in run test; do
  PATH=$stub "$(command -v bash)" "$script" "$mode" > "$stub/out" 2>&1
  code=$?
  [ $code -ne 0 ] || { echo "FAIL ($mode): exit code 0"; fails=$((fails + 1)); }
  [ -e "$stub/apt-get-ran" ] && { echo "FAIL ($mode): apt-get ran"; fails=$((fails + 1)); }
  grep -q "apt-get install -y --no-install-recommends .*libsdl2-dev" "$stub/out" ||
    { echo "FAIL ($mode): no install line: $(cat "$stub/out")"; fails=$((fails + 1)); }
  if [ $mode = run ]; then
    grep -q "libgtest-dev\|openjdk\|xvfb" "$stub/out" && { echo "FAIL (run): names a test package"; fails=$((fails + 1)); }
  else
    grep -q "libgtest-dev" "$stub/out" && grep -q "openjdk-17-jdk-headless" "$stub/out" && grep -q "xvfb" "$stub/out" ||
      { echo "FAIL (test): the test packages are not named"; fails=$((fails + 1)); }
  fi
done
[ $fails -eq 0 ] && echo "install-deps: names the packages and stops without root or sudo" || exit 1
