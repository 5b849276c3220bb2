#!/usr/bin/env bash
# Builds the Debian package as a release is built (Release, with the hardening flags; no
# tests or benchmarks) in build-package/, then checks it (scripts/package-check.sh).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

die() { echo "package.sh: $*" >&2; exit 1; }

scripts/setup-deps.sh || exit 1
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DRT593_WERROR=ON \
      -DRT593_BUILD_TESTS=OFF -DRT593_BUILD_BENCH=OFF >/dev/null \
  || die "configuring the package build failed (see the messages above)"
cmake --build build-package --target deb || die "the package build failed (see the messages above)"
scripts/package-check.sh build-package
