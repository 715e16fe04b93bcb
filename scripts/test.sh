#!/usr/bin/env bash
# Installs what is missing, builds Quorvel and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
bash scripts/build.sh
cd build
ctest --output-on-failure
