#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Needs root (apt-get) only when something has to be installed.
set -uo pipefail

packages=(
  cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev
  libssl-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth imagemagick fonts-liberation
  clang libclang-rt-14-dev  # the fuzzers (fuzz/run.sh)
  dpkg-dev file
  lintian help2man  # the package: its checks and the man pages made from --help
  libyaml-cpp-dev  # configurations as text (export, import)
  # The capcode registry: SQLite by default, PostgreSQL for several stations (the server
  # only for the tests, scripts/test-postgresql.sh).
  libsqlite3-dev libpq-dev pkg-config postgresql
  # The melody preview is heard back through a private sound server in the tests.
  pulseaudio pulseaudio-utils
  # The parallel-port bus trace is checked with sigrok's own I2C decoder.
  sigrok-cli
  libpulse-dev  # the preview's sound, a fresh connection to the sound server each time
  # The focus after a box closes is tried under a real window manager with real input.
  openbox xdotool
)

die() { echo "setup-deps: $*" >&2; exit 1; }

command -v dpkg-query >/dev/null 2>&1 || die "dpkg-query not found: this script needs Debian 12 (or a derivative); install these packages by hand: ${packages[*]}"

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

[ "$(id -u)" -eq 0 ] || die "missing packages (${missing[*]}); run as root or install them: apt-get install ${missing[*]}"
command -v apt-get >/dev/null 2>&1 || die "apt-get not found; install these packages by hand: ${missing[*]}"

echo "setup-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null || die "apt-get update failed (no network or no package sources?)"
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
  || die "apt-get install failed for: ${missing[*]}"
