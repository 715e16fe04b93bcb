#!/usr/bin/env bash
# Configures and builds Quorvel, its tests and benchmarks in ./build. QUORVEL_WERROR=ON (or OFF) in
# the environment decides whether warnings fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QUORVEL_WERROR:+-DQUORVEL_WERROR=$QUORVEL_WERROR} >/dev/null
cmake --build build -j"$(nproc)"
