#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need.
# Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build lld pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
  qt6-pdf-dev qt6-connectivity-dev
  libzint-dev libquazip1-qt6-dev
  libgl-dev libvulkan-dev
  libssl3 openssl ca-certificates
  fonts-inter fonts-liberation2 fonts-dejavu-core fonts-material-design-icons-iconfont
  fonts-noto-color-emoji qt6-translations-l10n
  libbenchmark-dev libsqlite3-dev
  poppler-utils xvfb xauth
  # The Win32 layer of the host: cross-built with MinGW, its test run under Wine.
  g++-mingw-w64-x86-64 wine64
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

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
# Passed through env: sudo drops the caller's environment.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
