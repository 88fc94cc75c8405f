#!/usr/bin/env bash
# Installs every Debian package the project builds, tests, benchmarks, fuzzes and packages with
# (man pages, icons, the .deb and the checks of its desktop entry and metainfo).
# Idempotent: does nothing when all are present. Runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libgl-dev libgles-dev libegl-dev libgl1-mesa-dri libstb-dev
  fonts-dejavu-core
  libopenal-dev
  nlohmann-json3-dev libtweeny-dev libcli11-dev libspdlog-dev libfmt-dev libglm-dev
  libssl-dev openssl
  xvfb xauth
  clang libclang-rt-14-dev
  help2man librsvg2-bin gzip dpkg-dev file desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
