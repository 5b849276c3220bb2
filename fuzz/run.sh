#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan + UBSan) in build-fuzz/ and runs each
# for the given number of seconds, starting from its seed corpus in fuzz/corpus/NAME.
#
#   fuzz/run.sh SECONDS [NAME...]     e.g. fuzz/run.sh 20, fuzz/run.sh 600 frames
#
# New inputs that add coverage are kept in build-fuzz/corpus/NAME; a crash, leak, hang
# or broken property leaves its input in build-fuzz/findings/NAME and makes the script
# fail. Replay one with: build-fuzz/bin/fuzz_NAME build-fuzz/findings/NAME/crash-...
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

die() { echo "fuzz/run.sh: $*" >&2; exit 1; }

all=(table_load password_file master_password frames table_readers config_import)
[ $# -ge 1 ] || die "usage: fuzz/run.sh SECONDS [NAME...] (names: ${all[*]})"
seconds=$1
shift
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || die "SECONDS must be a positive whole number, not '$seconds'"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${all[@]}")
for n in "${names[@]}"; do
  [[ " ${all[*]} " == *" $n "* ]] || die "unknown harness '$n' (names: ${all[*]})"
done

command -v clang++ >/dev/null 2>&1 || die "clang++ not found (scripts/setup-deps.sh installs clang and libclang-rt-14-dev)"

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRT593_FUZZ=ON \
    -DRT593_BUILD_GUI=OFF -DRT593_BUILD_TESTS=OFF -DRT593_BUILD_BENCH=OFF >/dev/null \
  || die "configuring the fuzz build failed (see the messages above)"
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$build" --target "${targets[@]}" || die "building the harnesses failed (see the compiler messages above)"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
failed=()
for n in "${names[@]}"; do
  corpus="$build/corpus/$n"
  findings="$build/findings/$n"
  mkdir -p "$corpus" "$findings" || die "cannot create $corpus or $findings"
  echo "== fuzz_$n for ${seconds}s"
  # The seeds are read but never written; new inputs go to the working corpus.
  if ! "$build/bin/fuzz_$n" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$n" >"$build/fuzz_$n.log" 2>&1; then
    failed+=("$n")
    tail -n 60 "$build/fuzz_$n.log" >&2
    echo "fuzz_$n FAILED; the input is in $findings/, the whole log in $build/fuzz_$n.log" >&2
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/fuzz_$n.log" | tail -n 2
  fi
done
[ ${#failed[@]} -eq 0 ] || die "findings in: ${failed[*]}"
echo "fuzz/run.sh: no findings in ${names[*]} (${seconds}s each)"
