#!/usr/bin/env bash
# Each program's import table, as objdump reads it, names only DLLs of the known list:
# Windows takes those from the system folder, never from beside the program. Each program is
# of the format the build makes (pei-i386 for the 32-bit programs handed out).
# Usage: imports-test.sh <objdump> <distribution folder> <known;dll;names> <format> <program ...>
set -euo pipefail
objdump=$1 dist=$2 known=";${3,,};" format=$4
shift 4

failures=0
for program in "$@"; do
    found=$("$objdump" -f "$dist/$program" | sed -n 's/.*file format //p')
    if [[ $found != "$format" ]]; then
        echo "FAILED: $program is $found, not $format"
        failures=$((failures + 1))
    fi
    mapfile -t dlls < <("$objdump" -p "$dist/$program" | sed -n 's/^\tDLL Name: //p')
    ((${#dlls[@]})) || { echo "FAILED: $program: no import table read"; failures=$((failures + 1)); }
    for dll in "${dlls[@]}"; do
        name=${dll,,}
        if [[ $known != *";${name%.dll};"* ]]; then
            echo "FAILED: $program imports $dll, not a known DLL"
            failures=$((failures + 1))
        fi
    done
    echo "$program: ${dlls[*]}"
done
exit $((failures > 0))
