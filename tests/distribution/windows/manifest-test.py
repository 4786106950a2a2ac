"""The manifest each program carries names its own architecture, the project's version, the
rights it asks for and every Windows it is to start on, from Vista on. Reads the programs'
resources with objdump, without running them.

Usage: manifest-test.py <objdump> <architecture> <version> <program>=<execution level> ..."""

import re
import subprocess
import sys

# supportedOS identifiers, Microsoft's "Application manifests" documentation.
SUPPORTED_OS = {
    'Vista': '{e2011457-1546-43c5-a5fe-008deee3d3f0}',
    '7': '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}',
    '8': '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}',
    '8.1': '{1f676c76-80e1-4239-95bb-83d0f6d0da78}',
    '10 and 11': '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}',
}


def resources(objdump, program):
    # A program without resources has no such section, which objdump reports as an error.
    dump = subprocess.run([objdump, '-s', '-j', '.rsrc', program], capture_output=True,
                          text=True).stdout
    data = bytearray()
    for row in re.finditer(r'^ [0-9a-f]+ ((?:[0-9a-f]{2,8} ?){1,4})', dump, re.M):
        data.extend(bytes.fromhex(row.group(1).replace(' ', '')))
    return data.decode('utf-8', errors='replace')


def failures_of(objdump, program, architecture, version, level):
    manifest = re.search(r'<assembly .*?</assembly>', resources(objdump, program), re.S)
    if manifest is None:
        return ['carries no manifest']
    manifest = manifest.group(0)
    failures = []
    own = re.search(r'<assemblyIdentity type="win32" name="[^"]+" version="([^"]+)" '
                    r'processorArchitecture="([^"]+)"', manifest)
    if own is None:
        failures.append('no assemblyIdentity of its own')
    else:
        if own.group(2) != architecture:
            failures.append(f'processorArchitecture {own.group(2)}, not {architecture}')
        if own.group(1) != version + '.0':
            failures.append(f'version {own.group(1)}, not {version}.0')
    if f'<requestedExecutionLevel level="{level}"' not in manifest:
        failures.append(f'no requestedExecutionLevel {level}')
    for windows, identifier in SUPPORTED_OS.items():
        if f'<supportedOS Id="{identifier}"/>' not in manifest:
            failures.append(f'no supportedOS for Windows {windows}')
    return failures


def main():
    objdump, architecture, version, *programs = sys.argv[1:]
    count = 0
    for argument in programs:
        program, level = argument.rsplit('=', 1)
        failures = failures_of(objdump, program, architecture, version, level)
        for failure in failures:
            print(f'FAILED: {program}: {failure}')
        count += len(failures)
        if not failures:
            print(f'{program}: {architecture}, {version}, {level}, Vista to 11')
    return 1 if count else 0


if __name__ == '__main__':
    sys.exit(main())
