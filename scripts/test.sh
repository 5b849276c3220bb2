#!/usr/bin/env bash
# Builds everything in build/ with warnings as errors and runs every test.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

die() { echo "test.sh: $*" >&2; exit 1; }

scripts/setup-deps.sh || exit 1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRT593_WERROR=ON >/dev/null \
  || die "configuring the build failed (see the messages above)"
cmake --build build || die "the build failed (see the compiler messages above)"
ctest --test-dir build --output-on-failure
