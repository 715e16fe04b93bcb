#!/usr/bin/env bash
# Configures and builds Quorvel, its tests and benchmarks in ./build. QUORVEL_WERROR=ON (or OFF) in
# the environment decides whether warnings fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
# ccache (installed by scripts/packages.sh) makes a rebuild of unchanged sources cheap, also from
# another clone of the tree.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  ${QUORVEL_WERROR:+-DQUORVEL_WERROR=$QUORVEL_WERROR} >/dev/null
cmake --build build -j"$(nproc)"
