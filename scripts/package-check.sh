#!/usr/bin/env bash
# Checks the Debian package of a build tree as a dealer's machine would meet it:
#   1. lintian: an error fails (the overrides below say why each is there);
#   2. the hardening of the installed programs (readelf: PIE, full RELRO, stack
#      protector, fortified calls);
#   3. the package unpacked into a scratch root (dpkg-deb -x), its programs run by an
#      ordinary user (nobody) who may not write the program folder: first start without
#      pager.dat, an administrator's pager.dat, a table saved, a read and a write on the
#      simulated board, a setup disk made into a chosen folder, the disk's installer run
#      into a root of its own, an older disk refused over a newer install.
#
#     scripts/package-check.sh BUILD_DIR      (BUILD_DIR/package holds the .deb;
#                                              cmake --build BUILD_DIR --target deb)
# Needs root (the user switch), lintian, readelf, dpkg-deb and setpriv.
set -uo pipefail

die() { echo "package-check: $*" >&2; exit 1; }
[ $# -eq 1 ] || die "usage: package-check.sh BUILD_DIR"
deb=$(ls "$1"/package/rt593_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || die "no rt593 package in $1/package (cmake --build $1 --target deb)"
[ "$(id -u)" -eq 0 ] || die "run as root: the programs are run as the user nobody"

failures=0
fail() { echo "package-check: FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { echo "package-check: ok: $*"; }

echo "package-check: $deb"

# 1. lintian. Running as root is what CI does; lintian only warns about it.
if lintian --fail-on error --tag-display-limit 0 "$deb"; then
    pass "lintian reports no error"
else
    fail "lintian reports errors (above)"
fi

work=$(mktemp -d) || die "cannot make a temporary folder"
trap 'kill $sim_pid 2>/dev/null; rm -rf "$work"' EXIT
sim_pid=
chmod 0755 "$work"
root=$work/root
dpkg-deb -x "$deb" "$root" || die "cannot unpack $deb"

# 2. Hardening of every program.
fortified=()
for program in rt593 rt593-lpt rt593-cli rt593-boardsim; do
    file=$root/usr/bin/$program
    header=$(readelf -h "$file") && dynamic=$(readelf -d "$file") && segments=$(readelf -lW "$file") \
        && symbols=$(readelf --dyn-syms -W "$file") || { fail "$program: readelf cannot read it"; continue; }
    grep -q 'Type:[[:space:]]*DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" \
        || fail "$program: not a position-independent executable"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$program: no RELRO segment"
    grep -Eq 'BIND_NOW|FLAGS.*[^_]NOW' <<<"$dynamic" || fail "$program: RELRO only partial (no BIND_NOW)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program: no stack protector"
    # As hardening-check: a program in which the compiler found no call whose buffer size
    # it knows has no fortified call, built with _FORTIFY_SOURCE or not.
    if grep -E '__[a-z0-9_]+_chk' <<<"$symbols" | grep -vq '__stack_chk_fail'; then
        fortified+=("$program")
    else
        echo "package-check: note: $program has no call the compiler could fortify"
    fi
done
[ ${#fortified[@]} -gt 0 ] || fail "no program has fortified libc calls (_FORTIFY_SOURCE missing?)"
[ $failures -eq 0 ] && pass "PIE, full RELRO and stack protector in all four programs; fortified calls in ${fortified[*]}"

# 3. An ordinary user with a program folder it may not write.
home=$work/home
mkdir -p "$home" && chown nobody:nogroup "$home"
# What the package's postinst does on a real system.
mkdir -p "$root/etc/rt593" && chmod 0755 "$root/etc/rt593"
as_user() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"
}
bin=$root/usr/bin
before=$(find "$root" -printf '%p %s %T@\n' | sort)

# First start: no pager.dat; the message names the file and what to do.
out=$(as_user RT593_PASSWORD=1A2345 "$bin/rt593-cli" --simulate firmware 2>&1) && fail "first start without pager.dat succeeded"
grep -q "The password file $root/etc/rt593/pager.dat does not exist" <<<"$out" \
    && pass "first start names $root/etc/rt593/pager.dat" || fail "first start: $out"

# The administrator makes it where the programs read it (no -o).
out=$(RT593_MASTER_PASSWORD=Teal_Vix RT593_USER_PASSWORD=1A2345 "$bin/rt593-cli" passfile --level 1 --delay 30 2>&1) \
    && [ -f "$root/etc/rt593/pager.dat" ] && pass "passfile without -o wrote $root/etc/rt593/pager.dat" \
    || fail "passfile: $out"

# A table saved in the user's own folder.
data=$home/.local/share/rt593
out=$(as_user "$bin/rt593-cli" factory "$home/my.tbl" 2>&1) && [ -s "$home/my.tbl" ] \
    && pass "a table saved by the user" || fail "table save: $out"

# A read and a write on the simulated board served on a pseudo-terminal.
# The serial port's lock file (/run/lock/LCK..pts_N) of a pseudo-terminal that another
# user's program holds would refuse this user; such a terminal is passed over.
start_board() {
    as_user "$bin/rt593-boardsim" > "$work/sim.out" 2> "$work/sim.err" &
    sim_pid=$!
    for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
    pty=$(head -n 1 "$work/sim.out")
}
start_board
spare_pids=()
for _ in 1 2 3; do
    [ -n "$pty" ] && [ ! -e "/run/lock/LCK..$(echo "${pty#/dev/}" | tr / _)" ] && break
    spare_pids+=("$sim_pid")
    start_board
done
for pid in "${spare_pids[@]}"; do kill "$pid" 2>/dev/null; done
if [ -n "$pty" ]; then
    out=$(as_user RT593_PASSWORD=1A2345 "$bin/rt593-cli" --port "$pty" read -o "$home/read.tbl" 2>&1) \
        && [ "$(stat -c %s "$home/read.tbl")" -eq 4096 ] && pass "a read from the simulated board on $pty" \
        || fail "read: $out"
    # The write is recorded in the user's capcode registry, which `log` reads back.
    out=$(as_user RT593_PASSWORD=1A2345 "$bin/rt593-cli" --port "$pty" write "$home/my.tbl" 2>&1) \
        && [ -s "$data/capcode-registry.sqlite" ] \
        && as_user "$bin/rt593-cli" log 2>&1 | grep -q "write.*$pty" \
        && pass "a write, recorded in the registry in $data" || fail "write: $out"
else
    fail "rt593-boardsim printed no port: $(cat "$work/sim.err")"
fi
kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; sim_pid=

# A setup disk into a chosen folder; this machine's pager.dat (root's) stays.
machine=$(sha256sum < "$root/etc/rt593/pager.dat")
out=$(as_user RT593_MASTER_PASSWORD=Teal_Vix RT593_USER_PASSWORD=2B3456 \
      "$bin/rt593-cli" setup-disk --to "$home/disk" --level 2 --yes 2>&1)
if [ $? -eq 0 ] && [ -f "$home/disk/setup.sh" ] && [ -f "$home/disk/pager.dat" ] \
    && [ "$(sha256sum < "$root/etc/rt593/pager.dat")" = "$machine" ]; then
    pass "a setup disk made in $home/disk"
else
    fail "setup disk: $out"
fi

# The disk's installer into a root of its own; the disk's password opens it.
newroot=$home/newroot
out=$(as_user sh "$home/disk/setup.sh" --root "$newroot" 2>&1) \
    && out=$(as_user RT593_PASSWORD=2b3456 "$newroot/usr/bin/rt593-cli" --simulate firmware 2>&1) \
    && pass "the disk's installer installed into $newroot; its password opens it" \
    || fail "disk installer: $out"
# A newer programmer already there is kept unless asked.
printf 'rt593 (99.0) unstable; urgency=medium\n' | gzip -n > "$work/changelog.gz" \
    && chown nobody "$work/changelog.gz" && as_user cp "$work/changelog.gz" "$newroot/usr/share/doc/rt593/changelog.gz"
out=$(as_user sh "$home/disk/setup.sh" --root "$newroot" 2>&1) \
    && fail "the installer replaced a newer programmer" \
    || { grep -q "is newer than this disk's" <<<"$out" && pass "a newer installed programmer is kept" \
         || fail "newer install: $out"; }

# Nothing of the user's run landed in the program's tree.
after=$(find "$root" -printf '%p %s %T@\n' | sort | grep -v "^$root/etc/rt593")
if [ "$(grep -v "^$root/etc/rt593" <<<"$before")" = "$after" ]; then
    pass "the scratch root is unchanged by the user's run"
else
    fail "the user's run changed the scratch root: $(diff <(grep -v "^$root/etc/rt593" <<<"$before") <(echo "$after") | head)"
fi

[ $failures -eq 0 ] || die "$failures check(s) failed"
echo "package-check: all checks passed"
