#!/usr/bin/env bash
# The one list of system packages the project builds, tests and runs with.
# Installs only what is missing; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimdjson-dev rapidjson-dev liblz4-dev libnoise-dev libglm-dev libssl-dev
  libsqlite3-dev libcpp-httplib-dev libcurl4-openssl-dev
  libsdl2-dev libepoxy-dev libpng-dev libfreetype-dev fonts-dejavu-core libopenal-dev
  libbullet-dev librecast-dev libtinygltf-dev
  xvfb xauth libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
