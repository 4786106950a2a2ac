"""Every function a Windows program imports, from its import table or delay-loaded, exists on
the oldest Windows the program is to start on, as the table of first Windows says; a function
missing from the table fails too, until its first Windows is added there. Reads the programs
with objdump, without running them.

Usage: oldest-windows-test.py <objdump> <table> <program>=<oldest Windows> ..."""

import sys

import ProgramImports

# The Windows the table names, oldest first.
WINDOWS = ['NT4', '2000', 'XP', 'XP-SP1', 'XP-SP2', 'XP-SP3', '2003', 'Vista', '7', '7-SP1', '8',
           '8.1', '10']


def read_table(path):
    table = {}
    with open(path, encoding='utf-8') as lines:
        for number, line in enumerate(lines, start=1):
            fields = line.split('#', 1)[0].split()
            if not fields:
                continue
            if len(fields) != 3 or fields[2] not in WINDOWS:
                sys.exit(f'{path}:{number}: not "<dll> <function> <first Windows>": {line.strip()}')
            table[(fields[0].lower(), fields[1])] = fields[2]
    return table


def main():
    objdump, table_path, *programs = sys.argv[1:]
    table = read_table(table_path)
    failures = 0
    for argument in programs:
        program, oldest = argument.rsplit('=', 1)
        name = program.replace('\\', '/').rsplit('/', 1)[-1]
        found = ProgramImports.imports(objdump, program)
        count = 0
        for (dll, how), functions in sorted(found.items()):
            for function in functions:
                count += 1
                first = table.get((dll.removesuffix('.dll'), function))
                if first is None:
                    print(f'FAILED: {name}: {function} of {dll} ({how}) is not in {table_path}')
                    failures += 1
                elif WINDOWS.index(first) > WINDOWS.index(oldest):
                    print(f'FAILED: {name}: {function} of {dll} ({how}) is there from Windows '
                          f'{first} on; {name} is to start on Windows {oldest}')
                    failures += 1
        if count == 0:
            print(f'FAILED: {name}: no import read')
            failures += 1
        print(f'{name}: {count} functions of {len(found)} DLLs checked against Windows {oldest}')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
