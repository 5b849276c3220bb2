#!/usr/bin/env bash
# Builds the programmer and starts it. For now this shows the command-line tool:
# it writes the factory table to build/demo/factory.tbl and prints its settings.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

die() { echo "start.sh: $*" >&2; exit 1; }

scripts/setup-deps.sh || exit 1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null \
  || die "configuring the build failed (see the messages above)"
cmake --build build --target rt593-cli || die "the build failed (see the compiler messages above)"

mkdir -p build/demo || die "cannot create build/demo"
build/bin/rt593-cli factory build/demo/factory.tbl || die "writing the factory table failed"
echo "Factory table written to build/demo/factory.tbl:"
build/bin/rt593-cli show build/demo/factory.tbl
