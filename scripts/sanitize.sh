#!/usr/bin/env bash
# Sanitizer runs: AddressSanitizer + UndefinedBehaviorSanitizer over the unit and GL tests
# (build-asan/), then ThreadSanitizer over the parallel texture generation (build-tsan/).
# Usage: scripts/sanitize.sh [asan|tsan]   (both when no argument is given)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

JOBS=${JOBS:-2}
what=${1:-all}

# Left out of the ASan run, to keep it within the CI budget: the end-to-end tests that start the
# whole program or the capture and inspect tools as child processes (the signal tests among them), the two full-demo frame runs of the
# allocation count (hundreds of real frames on a software rasteriser; they run in ./test.sh), the
# capture on softpipe (a minute of its single thread, several under the sanitizers; it compares
# drivers' pictures and runs in ./test.sh), and the asset baker's tests (a build-time tool, not the demo). The unit and GL tests of every area run.
ASAN_EXCLUDE='^(platform\.ProgramTest\.|platform\.ProgramWithoutDisplay\.|demo\.CaptureTool\.WritesFrames|demo\.EscapeDuringLoading\.|capture\.VideoCapture\.Interrupted|capture\.Phases/StopSignal\.|capture\.StopSignals\.|capture\.VideoCapture\.TwoChunks|capture\.AssetFolder\.|capture\.InspectFrame\.SeveralTimes|capture\.CaptureGlErrors\.|capture\.PortableRendering\.Softpipe|reliability\.SteadyFrames\.|bake\.|test_bake_NOT_BUILT|test_e2e_NOT_BUILT)'

run_asan() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_SANITIZE=ON >/dev/null
  # Every test executable but the baker's and the whole-demo run's (and the programs the demo tests start).
  mapfile -t targets < <(ninja -C build-asan -t targets all | sed -n 's/^\(test_[a-z0-9_]*\): .*/\1/p' |
                         grep -v -e '^test_bake$' -e '^test_e2e$' | sort -u)
  cmake --build build-asan -j"$JOBS" --target "${targets[@]}"
  # Leak checking is off: the demo keeps its process-lifetime records (settings, device tables,
  # scene renderer) until exit on purpose, and the GL driver and SDL keep their own.
  export ASAN_OPTIONS=detect_leaks=0:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build-asan --output-on-failure -j2 -LE e2e -E "$ASAN_EXCLUDE"
}

run_tsan() {
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_TSAN=ON >/dev/null
  cmake --build build-tsan -j"$JOBS" --target tsan_texture_generation
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  # Repeated: a race shows only when the workers actually overlap.
  build-tsan/tests/tsan_texture_generation --gtest_repeat=5
}

case "$what" in
  asan) run_asan ;;
  tsan) run_tsan ;;
  all) run_asan; run_tsan ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
