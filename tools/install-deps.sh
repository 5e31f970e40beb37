#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those:
#   install-deps.sh run    what building and running the game need
#   install-deps.sh test   that, and what the tests need (the JDK, the test
#                          libraries, Xvfb, clang and its fuzzer runtime)
# As root it runs apt-get; otherwise through sudo; with neither it prints the
# packages to install and exits with code 1.
set -euo pipefail
run=(cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
     libcairo2-dev libmp3lame-dev espeak-ng libtinyxml2-dev zlib1g-dev fonts-dejavu-core libgl1-mesa-dri)
test=(libgtest-dev libbenchmark-dev openjdk-17-jdk-headless xvfb xauth clang libclang-rt-14-dev)
case "${1:-run}" in
  run) pkgs=("${run[@]}") ;;
  test) pkgs=("${run[@]}" "${test[@]}") ;;
  *) echo "usage: install-deps.sh [run|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
