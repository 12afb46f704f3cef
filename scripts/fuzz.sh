#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for a bounded time, starting
# from its seed corpus in fuzz/corpus/. Crashing inputs land in build-fuzz/artifacts/.
# FUZZ_SECONDS sets the time per target (default 60); FUZZ_SEED fixes the mutation sequence (CI uses
# one, so that a run is repeatable; unset, each run explores differently).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

JOBS=${JOBS:-2}
SECONDS_PER_TARGET=${FUZZ_SECONDS:-60}
seed_option=()
[ -n "${FUZZ_SEED:-}" ] && seed_option=(-seed="$FUZZ_SEED")
BUILD=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_FUZZ=ON >/dev/null
targets=(fuzz_image_channels:image fuzz_overlay_image:overlay fuzz_capture_options:capture_options)
names=()
for t in "${targets[@]}"; do names+=("${t%%:*}"); done
cmake --build "$BUILD" -j"$JOBS" --target "${names[@]}"

mkdir -p "$BUILD/artifacts"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  target=${t%%:*}
  seeds=fuzz/corpus/${t#*:}
  # The corpus grows in a scratch copy; the seeds in the repository stay as they are.
  work=$(mktemp -d)
  cp "$seeds"/* "$work"/
  echo "fuzz.sh: $target for ${SECONDS_PER_TARGET}s"
  # rss_limit: a picture that slipped past the size check would be decoded into gigabytes.
  if ! "$BUILD/fuzz/$target" "${seed_option[@]}" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=1024 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$target-" "$work" \
      > "$BUILD/artifacts/$target.log" 2>&1; then
    echo "fuzz.sh: $target FAILED; log:" >&2
    tail -n 60 "$BUILD/artifacts/$target.log" >&2
    status=1
  else
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$BUILD/artifacts/$target.log" || true
  fi
  rm -rf "$work"
done
exit $status
