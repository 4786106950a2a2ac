"""Each program's import table names only DLLs of the known list: Windows takes those from
the system folder, never from beside the program. Each program is of the format the build
makes (pei-i386 for the 32-bit programs handed out). Reads the programs with objdump, without
running them.

Usage: imports-test.py <objdump> <distribution folder> <known;dll;names> <format> <program> ..."""

import re
import subprocess
import sys

import ProgramImports


def main():
    objdump, folder, known, expected_format, *programs = sys.argv[1:]
    known = {name.lower() for name in known.split(';')}
    failures = 0
    for program in programs:
        path = f'{folder}/{program}'
        header = subprocess.run([objdump, '-f', path], check=True, capture_output=True,
                                text=True).stdout
        found_format = re.search(r'file format (\S+)', header).group(1)
        if found_format != expected_format:
            print(f'FAILED: {program} is {found_format}, not {expected_format}')
            failures += 1
        dlls = [dll for dll, how in ProgramImports.imports(objdump, path) if how == 'imported']
        if not dlls:
            print(f'FAILED: {program}: no import table read')
            failures += 1
        for dll in dlls:
            if dll.removesuffix('.dll') not in known:
                print(f'FAILED: {program} imports {dll}, not a known DLL')
                failures += 1
        print(f'{program}: {" ".join(dlls)}')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
