#!/usr/bin/env bash
# Runs every fuzz harness in turn for SECONDS each (default 60) with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# The harnesses are built with clang in build-fuzz/ (QUORVEL_FUZZ=ON) when needed. Each starts from
# its seeds in fuzz/corpus/<format>/ and grows a working corpus in build-fuzz/fuzz-work/<format>/.
# An input that breaks a property, crashes, leaks or runs too long is kept as
# fuzz/corpus/<format>/<kind>-<sha1>, so the normal test suite replays it from then on: commit it
# with the mend.
set -uo pipefail
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVEL_FUZZ_BUILD:-$root/build-fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_BENCH=OFF || exit 1
fi
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for source in "$root"/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    harnesses+=("$name")
  done
fi
targets=()
for name in "${harnesses[@]}"; do targets+=("${name}_fuzz"); done
if ! cmake --build "$build" -j2 --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1; then
  tail -n 30 "$build/fuzz-build.log"
  exit 1
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for name in "${harnesses[@]}"; do
  program=$build/fuzz/${name}_fuzz
  if [ ! -x "$program" ]; then
    echo "== $name: not built (its library does not exist yet)"
    continue
  fi
  seeds=$root/fuzz/corpus/$name
  work=$build/fuzz-work/$name
  mkdir -p "$seeds" "$work"
  echo "== $name: $seeds for ${seconds}s"
  # A harness stopped by a finding cannot remove its scratch folder; this run's are removed below.
  scratch_before=$(ls -d /dev/shm/quorvel-fuzz-* "${TMPDIR:-/tmp}"/quorvel-fuzz-* 2>/dev/null)
  "$program" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$seeds/" -print_final_stats=1 >"$build/fuzz-work/$name.log" 2>&1
  rc=$?
  for folder in /dev/shm/quorvel-fuzz-* "${TMPDIR:-/tmp}"/quorvel-fuzz-*; do
    [ -d "$folder" ] || continue
    grep -qxF "$folder" <<<"$scratch_before" || rm -rf "$folder"
  done
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)|^#[0-9]+ +DONE' "$build/fuzz-work/$name.log"
  if [ $rc -ne 0 ]; then
    echo "== $name FOUND A FAULT (exit $rc): see $build/fuzz-work/$name.log"
    grep -E 'property failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|Test unit written' \
      "$build/fuzz-work/$name.log" | head -n 5
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "faults found by: ${failed[*]}"
  exit 1
fi
echo "no faults found"
