"""What a Windows program imports, as objdump reads it without running the program: the
import table's functions by DLL, and the functions of every DLL it delay-loads.

binutils' delay-import libraries leave the image's delay-import directory empty, so the
delay-loaded DLLs are found through the descriptors' symbols (__DELAY_IMPORT_DESCRIPTOR_*):
the program must carry its symbol table (the build's programs do; the stripped copies handed
out do not, and import the same)."""

import re
import struct
import subprocess


def _objdump(objdump, *arguments):
    return subprocess.run([objdump, *arguments], check=True, capture_output=True,
                          text=True).stdout


class _Image:
    """The program's loaded sections, read from objdump's hex dump, addressed by RVA."""

    def __init__(self, objdump, program):
        headers = _objdump(objdump, '-p', program)
        self.base = int(re.search(r'^ImageBase\s+([0-9a-fA-F]+)', headers, re.M).group(1), 16)
        self.wide = 'x86-64' in _objdump(objdump, '-f', program)
        self.sections = {}
        self.section_starts = {}
        for index, (name, vma) in enumerate(re.findall(
                r'^\s*\d+ (\S+)\s+[0-9a-f]+\s+([0-9a-f]+)', _objdump(objdump, '-h', program),
                re.M), start=1):
            self.section_starts[index] = int(vma, 16)
        current = None
        for line in _objdump(objdump, '-s', '-j', '.text', '-j', '.idata', program).splitlines():
            heading = re.match(r'Contents of section (\S+):', line)
            if heading:
                current = None
                continue
            row = re.match(r' ([0-9a-f]+) ((?:[0-9a-f]{2,8} ?){1,4})', line)
            if row:
                address = int(row.group(1), 16)
                data = bytes.fromhex(row.group(2).replace(' ', ''))
                if current is None or current[0] + len(current[1]) != address:
                    current = (address, bytearray())
                    self.sections[address] = current[1]
                current[1].extend(data)

    def read(self, rva, size):
        address = self.base + rva
        for start, data in self.sections.items():
            if start <= address and address + size <= start + len(data):
                return bytes(data[address - start:address - start + size])
        raise ValueError(f'RVA {rva:#x} lies in no dumped section')

    def string(self, rva):
        text = bytearray()
        while not text.endswith(b'\0'):
            text.extend(self.read(rva + len(text), 1))
        return text[:-1].decode('ascii')

    def names(self, table_rva):
        """The functions a lookup table names: 'name', or '#ordinal'."""
        size, ordinal_flag = (8, 1 << 63) if self.wide else (4, 1 << 31)
        found = []
        while True:
            (entry,) = struct.unpack('<Q' if self.wide else '<I',
                                     self.read(table_rva + size * len(found), size))
            if entry == 0:
                return found
            found.append(f'#{entry & 0xffff}' if entry & ordinal_flag
                         else self.string(entry + 2))


def imports(objdump, program):
    """{(dll in lower case, how): [function, ...]}, how being 'imported' or 'delay-loaded'."""
    found = {}
    dll = None
    for line in _objdump(objdump, '-p', program).splitlines():
        named = re.match(r'\tDLL Name: (\S+)', line)
        if named:
            dll = named.group(1).lower()
            found.setdefault((dll, 'imported'), [])
            continue
        if line.startswith('The Export Tables') or line.startswith('The Function Table'):
            dll = None
        function = re.match(r'\t[0-9a-f]+\t +(\d+) +(\S+)', line)
        if function and dll:
            found[(dll, 'imported')].append(function.group(2))
    image = _Image(objdump, program)
    for section, value in re.findall(
            r'\(sec +(\d+)\).*0x([0-9a-f]+) __DELAY_IMPORT_DESCRIPTOR_',
            _objdump(objdump, '-t', program)):
        rva = image.section_starts[int(section)] + int(value, 16) - image.base
        attributes, name, _, _, lookup = struct.unpack('<5I', image.read(rva, 20))
        if attributes != 1:
            raise ValueError(f'a delay-import descriptor at {rva:#x} not in RVAs')
        found.setdefault((image.string(name).lower(), 'delay-loaded'), []).extend(
            image.names(lookup))
    return found
