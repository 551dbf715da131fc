#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; with --play only what
# building and playing the game needs. Only what is missing is installed; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libepoxy-dev libgl1-mesa-dri libegl1 libglm-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libcli11-dev libspdlog-dev libfontconfig-dev libcurl4-openssl-dev
  fonts-dejavu-core fonts-comfortaa python3
)
if [ "${1:-}" != "--play" ]; then
  packages+=(
    git libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev openssl
    desktop-file-utils appstream file dpkg-dev lintian xdg-user-dirs
    clang libclang-rt-14-dev llvm
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
