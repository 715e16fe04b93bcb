#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format; lists what clang-format would change and exits
# non-zero when anything would. Reformat with:
#   find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -not -path '*/data/*' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -not -path '*/data/*' -print0 |
  xargs -0 "$CLANG_FORMAT" --dry-run --Werror
