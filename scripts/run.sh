#!/usr/bin/env bash
# Installs what is missing, builds Quorvel and starts it (arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
bash scripts/build.sh
exec ./build/bin/quorvel "$@"
