#!/usr/bin/env bash
# Configures and builds Quorvel, its tests and benchmarks in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
# ccache (installed by scripts/packages.sh) makes a rebuild of unchanged sources cheap, also from
# another clone of the tree.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)"
