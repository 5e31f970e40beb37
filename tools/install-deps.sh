#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and a window need, only
# when some are missing.
set -euo pipefail
pkgs=(cmake g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
      libcairo2-dev libmp3lame-dev espeak-ng libtinyxml2-dev zlib1g-dev libgtest-dev libbenchmark-dev
      openjdk-17-jdk-headless fonts-dejavu-core xvfb xauth libgl1-mesa-dri)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
