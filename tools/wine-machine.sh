# shellcheck shell=bash
# Which Windows programs this machine can run under Wine. Some kernels have no IA32 emulation:
# every 32-bit x86 program, Wine's 32-bit loader among them, fails with "Exec format error",
# and once that loader is installed Debian's wine script picks it for every program. Source
# this file, then:
#   wine_machine_decide
#       finds out once, by running a 32-bit program, and exports the answer for every program
#       started from here: LAUNCHER_RUNS_32BIT (yes or no) and WINELOADER, the loader that
#       tools/wine starts (Wine's 32-bit one, which hands 64-bit programs to the 64-bit one,
#       or the 64-bit one alone). LAUNCHER_NO_32BIT=1 answers no without trying, so that a
#       machine of either kind can take the path of the other.
#   wine_machine_runs_32bit
#       succeeds where 32-bit programs run; decides first when nobody has.
#   wine_machine_is_32bit_program <file>
#       succeeds when the file is a Windows program for 32-bit x86.

wine_machine_decide() {
    if [[ -z ${LAUNCHER_RUNS_32BIT:-} ]]; then
        LAUNCHER_RUNS_32BIT=no
        if [[ ${LAUNCHER_NO_32BIT:-} != 1 ]] && _wine_machine_try_32bit; then
            LAUNCHER_RUNS_32BIT=yes
        fi
    fi
    if [[ $LAUNCHER_RUNS_32BIT == yes ]]; then
        WINELOADER=/usr/lib/wine/wine
    else
        WINELOADER=/usr/lib/wine/wine64
    fi
    export LAUNCHER_RUNS_32BIT WINELOADER
}

wine_machine_runs_32bit() {
    wine_machine_decide
    [[ $LAUNCHER_RUNS_32BIT == yes ]]
}

wine_machine_is_32bit_program() {
    local file=$1 offset
    [[ -f $file && $(head -c 2 "$file") == MZ ]] || return 1
    # The PE header's place is at 0x3c; the machine follows its signature.
    offset=$(od -An -tu4 -j 60 -N 4 "$file")
    [[ $(od -An -tx1 -j $((offset)) -N 6 "$file") == " 50 45 00 00 4c 01" ]]
}

# Runs a 32-bit x86 program of 96 bytes whose only instructions are exit(42): the ELF header,
# one loadable segment over the whole file, then mov eax, 1; mov ebx, 42; int 0x80. Any
# other outcome, "Exec format error" included, means no. It needs no package, so that the
# install script can ask before Wine or a 32-bit library is there.
_wine_machine_try_32bit() {
    local probe status=0
    probe=$(mktemp) || return 1
    {
        printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
        printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
        printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'
        printf '\x00\x00\x00\x00'
        printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
        printf '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
        printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'
    } >"$probe"
    chmod +x "$probe"
    "$probe" 2>/dev/null || status=$?
    rm -f "$probe"
    ((status == 42))
}
