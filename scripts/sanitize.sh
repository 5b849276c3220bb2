#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
# and runs them; any memory error, leak or undefined behaviour fails the run.
#
#   scripts/sanitize.sh              the Qt-free and command-line tests (no window code)
#   scripts/sanitize.sh --all        every test, the window's included (offscreen)
#   scripts/sanitize.sh -- ARGS...   ARGS go to ctest, e.g. -- -R TableFile
#
# Leaks inside third-party libraries are suppressed by name in scripts/sanitize.supp.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

die() { echo "sanitize.sh: $*" >&2; exit 1; }

gui=OFF
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --all) gui=ON ;;
    --) shift; ctest_args=("$@"); break ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) die "unknown argument '$1' (try --help)" ;;
  esac
  shift
done

build=build-asan
[ "$gui" = ON ] && build=build-asan-all
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DRT593_BUILD_GUI="$gui" -DRT593_BUILD_BENCH=OFF -DRT593_BUILD_TESTS=ON >/dev/null \
  || die "configuring the sanitizer build failed (see the messages above)"

# Set before the build too: listing the tests runs the test programs.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

cmake --build "$build" -j2 || die "the sanitizer build failed (see the compiler messages above)"
ctest --test-dir "$build" --output-on-failure -j2 "${ctest_args[@]}" \
  || die "tests failed under the sanitizers (the reports are above)"
echo "sanitize.sh: every test passed under ASan and UBSan ($build)"
