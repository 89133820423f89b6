#!/usr/bin/env bash
# Installs every Debian package Velmora needs to build, test and run. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang libclang-rt-14-dev clang-format-14 clang-tidy-14
  libsdl2-dev libx11-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libpng-dev zlib1g-dev libjpeg62-turbo-dev
  libfontconfig-dev libfreetype-dev fonts-liberation
  libopenmpt-dev libsndfile1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick xfonts-base valgrind weston openbox x11-xkb-utils
  x11-utils gzip file dpkg-dev desktop-file-utils appstream man-db lintian
  pulseaudio pulseaudio-utils
  apitrace khronos-api
)

# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
velmora_install_packages "${PACKAGES[@]}"
