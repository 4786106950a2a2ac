#!/usr/bin/env bash
# Each program's import table, as objdump reads it, names only DLLs of the known list:
# Windows takes those from the system folder, never from beside the program.
# Usage: imports-test.sh <objdump> <distribution folder> <known;dll;names> <program ...>
set -euo pipefail
objdump=$1 dist=$2 known=";${3,,};"
shift 3

failures=0
for program in "$@"; do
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
