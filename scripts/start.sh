#!/usr/bin/env bash
# Builds the programmer and starts its window on the simulated board, after preparing
# what a first start needs: a "pager.dat" in the program folder, made with rt593-cli.
#
#   scripts/start.sh           the window (needs $DISPLAY or $WAYLAND_DISPLAY)
#   scripts/start.sh --xvfb    the window on a virtual X server (xvfb-run)
#
# Without a display it says so and runs the command-line demo instead: the simulated
# board on a pseudo-terminal, a table written into its pager, verified and read back.
#
# RT593_MASTER_PASSWORD  the master password rt593-cli needs to make pager.dat
#                        (default: the built-in default master password)
# RT593_USER_PASSWORD    the restricted password put into a new pager.dat (default 1A2345)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

die() { echo "start.sh: $*" >&2; exit 1; }

use_xvfb=0
for arg in "$@"; do
  case "$arg" in
    --xvfb) use_xvfb=1 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) die "unknown argument '$arg' (try --help)" ;;
  esac
done

scripts/setup-deps.sh || exit 1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null \
  || die "configuring the build failed (see the messages above)"
cmake --build build --target rt593 rt593-cli rt593-boardsim \
  || die "the build failed (see the compiler messages above)"

bin=build/bin
master="${RT593_MASTER_PASSWORD:-Teal_Vix}"
user_password="${RT593_USER_PASSWORD:-1A2345}"

# The program does not start without a password file beside it.
if [ ! -f "$bin/pager.dat" ]; then
  RT593_MASTER_PASSWORD="$master" RT593_USER_PASSWORD="$user_password" \
      "$bin/rt593-cli" passfile -o "$bin/pager.dat" --level 1 --delay 30 \
    || die "making $bin/pager.dat failed (is RT593_MASTER_PASSWORD the master password?)"
  echo "start.sh: made $bin/pager.dat for a level-1 user with the password $user_password"
fi

if [ "$use_xvfb" -eq 1 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "start.sh: starting the window on the simulated board; at the password prompt type the"
  echo "          master password (full use) or the restricted password of pager.dat"
  if [ "$use_xvfb" -eq 1 ]; then
    command -v xvfb-run >/dev/null 2>&1 || die "xvfb-run not found (apt-get install xvfb)"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/rt593" --simulate
  fi
  exec "$bin/rt593" --simulate
fi

echo "start.sh: no display (\$DISPLAY and \$WAYLAND_DISPLAY are empty); running the command-line demo instead (--xvfb starts the window on a virtual display)"

demo=build/demo
mkdir -p "$demo" || die "cannot create $demo"
sim_out="$demo/boardsim.out"
"$bin/rt593-boardsim" --factory >"$sim_out" 2>"$demo/boardsim.err" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -s "$sim_out" ] && break
  kill -0 "$sim_pid" 2>/dev/null || die "the simulated board did not start: $(cat "$demo/boardsim.err")"
  sleep 0.1
done
port=$(head -n 1 "$sim_out")
[ -n "$port" ] || die "the simulated board did not name its port"
echo "Simulated programmer board on $port"

cli() { RT593_PASSWORD="$master" "$bin/rt593-cli" "$@" --port "$port" --passfile "$bin/pager.dat" --yes; }

"$bin/rt593-cli" factory "$demo/edited.tbl" >/dev/null || die "writing the factory table failed"
"$bin/rt593-cli" set "$demo/edited.tbl" capcode.1=1234568 >/dev/null \
  || die "editing the table failed"
echo "== write $demo/edited.tbl (first capcode 1234568) into the pager, with its verify"
cli write "$demo/edited.tbl" || die "the write failed"
echo "== read the pager back into $demo/readback.tbl"
cli read -o "$demo/readback.tbl" || die "the read failed"
echo "== verify the pager against what was read"
cli verify "$demo/readback.tbl" || die "the verify failed"
echo "== what the write added to the table (version record, checksum, write marker):"
"$bin/rt593-cli" diff "$demo/edited.tbl" "$demo/readback.tbl"
echo "== first capcode in the pager:"
"$bin/rt593-cli" show "$demo/readback.tbl" | grep -m1 "Cap #01" || true
exit 0
