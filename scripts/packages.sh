#!/usr/bin/env bash
# Installs what building, running and testing Quorvel needs on Debian 12 (as root).
set -euo pipefail
packages=(g++ make cmake
  qt6-base-dev qt6-svg-dev libqscintilla2-qt6-dev qt6-tools-dev qt6-l10n-tools
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  fonts-dejavu-core fp-compiler fp-utils fpc-source xvfb xauth xdotool imagemagick python3-xlib
  openbox gdb clang-format ccache
  desktop-file-utils appstream shared-mime-info xdg-utils tzdata dpkg-dev qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
