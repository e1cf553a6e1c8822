"""Writes the PNG files of the hostile set: clashing names, a bomb, an
animation, colour-tagged files, names with control characters, set-user-ID
sources, folders whose names are prefixes of each other, and a large noise
picture that is changed while it is converted (kept in SPECIAL_DIR, outside
the checksummed inputs).
Usage: make-pictures.py INPUTS_DIR SPECIAL_DIR"""
import os
import struct
import sys
import zlib

SIG = b'\x89PNG\r\n\x1a\n'


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def ihdr(width, height, depth=8, colour=2):
    return chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 0))


def rgb_rows(width, height, seed):
    rows = bytearray()
    state = seed * 2654435761 & 0xffffffff
    for y in range(height):
        rows.append(0)
        for x in range(width):
            state = (state * 1103515245 + 12345) & 0xffffffff
            rows += bytes(((x * 4 + seed * 37) & 255, (y * 4 + (state >> 16)) & 255, (x * y + seed) & 255))
    return bytes(rows)


def picture(seed, extra=b'', width=64, height=64):
    return SIG + ihdr(width, height) + extra + chunk(b'IDAT', zlib.compress(rgb_rows(width, height, seed))) \
        + chunk(b'IEND', b'')


def bomb():
    # 30000 x 30000, one bit per pixel: about 110 KB on disk.
    width = height = 30000
    packer = zlib.compressobj(9)
    row = b'\x00' * (1 + width // 8)
    data = bytearray()
    for _ in range(height):
        data += packer.compress(row)
    data += packer.flush()
    return SIG + ihdr(width, height, 1, 0) + chunk(b'IDAT', bytes(data)) + chunk(b'IEND', b'')


def ico(png):
    # One directory entry saying 16 x 16, 32 bits, whatever the PNG inside holds.
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 16, 16, 0, 0, 1, 32, len(png), 22) + png


def animated():
    width = height = 32
    frame = zlib.compress(rgb_rows(width, height, 7))
    second = zlib.compress(rgb_rows(width, height, 8))
    fctl = lambda n: chunk(b'fcTL', struct.pack('>IIIIIHHBB', n, width, height, 0, 0, 1, 10, 0, 0))
    return SIG + ihdr(width, height) + chunk(b'acTL', struct.pack('>II', 2, 0)) + fctl(0) \
        + chunk(b'IDAT', frame) + fctl(1) + chunk(b'fdAT', struct.pack('>I', 2) + second) + chunk(b'IEND', b'')


def icc_profile():
    # A small RGB display profile: white point, primaries and gamma 1.8 curves.
    def xyz(x, y, z):
        return b'XYZ ' + b'\0' * 4 + struct.pack('>iii', int(x * 65536), int(y * 65536), int(z * 65536))
    curve = b'curv' + b'\0' * 4 + struct.pack('>IH', 1, int(1.8 * 256)) + b'\0\0'
    desc_text = b'Hostile LCD\0'
    desc = b'desc' + b'\0' * 4 + struct.pack('>I', len(desc_text)) + desc_text + b'\0' * 12 + b'\0' * 67
    tags = [(b'wtpt', xyz(0.9642, 1.0, 0.8249)), (b'rXYZ', xyz(0.4361, 0.2225, 0.0139)),
            (b'gXYZ', xyz(0.3851, 0.7169, 0.0971)), (b'bXYZ', xyz(0.1431, 0.0606, 0.7141)),
            (b'rTRC', curve), (b'gTRC', curve), (b'bTRC', curve), (b'desc', desc)]
    offset = 128 + 4 + 12 * len(tags)
    table, body = b'', b''
    for sig, data in tags:
        while len(data) % 4:
            data += b'\0'
        table += sig + struct.pack('>II', offset + len(body), len(data))
        body += data
    size = offset + len(body)
    header = struct.pack('>I', size) + b'lcms' + struct.pack('>I', 0x02100000) + b'mntrRGB XYZ ' \
        + struct.pack('>HHHHHH', 2026, 1, 1, 0, 0, 0) + b'acsp' + b'APPL' + b'\0' * 4 + b'\0' * 8 \
        + b'\0' * 8 + struct.pack('>I', 0) + struct.pack('>iii', 63190, 65536, 54061) + b'lcms' + b'\0' * 44
    return header + struct.pack('>I', len(tags)) + table + body


def mono(width, height):
    # One bit per pixel: any 8-bit palette result is larger, so the source is kept.
    row = bytes([0]) + bytes((x * 37) & 0xff for x in range((width + 7) // 8))
    return SIG + ihdr(width, height, 1, 0) + chunk(b'IDAT', zlib.compress(row * height)) + chunk(b'IEND', b'')


def noise(width, height):
    # Incompressible colour noise: many megabytes that take a while to convert.
    raw = bytearray()
    for _ in range(height):
        raw += b'\0' + os.urandom(width * 3)
    return SIG + ihdr(width, height) + chunk(b'IDAT', zlib.compress(bytes(raw), 1)) + chunk(b'IEND', b'')


def write(path, data, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as out:
        out.write(data)
    os.chmod(path, mode)


def main():
    root, special = sys.argv[1], sys.argv[2]
    for n in range(20):
        write(f'{root}/same-a/n{n:02}.png', picture(100 + n))
        write(f'{root}/same-b/n{n:02}.png', picture(200 + n))
    for case in ('fifo', 'zeros', 'unreadable', 'toolong', 'animated', 'copyerr', 'names'):
        write(f'{root}/{case}/good.png', picture(sum(map(ord, case)) & 0xff))
    write(f'{root}/unreadable/locked/inner.png', picture(3))
    write(f'{root}/bomb/a-bomb.png', bomb())
    write(f'{root}/bomb/b-after.png', picture(4))
    write(f'{root}/icobomb/a-icon.png', ico(bomb()))
    write(f'{root}/icobomb/b-after.png', picture(4))
    write(f'{root}/animated/anim.png', animated())
    write(f'{root}/colour/icc.png', picture(5, chunk(b'iCCP', b'Hostile LCD\0\0' + zlib.compress(icc_profile()))))
    write(f'{root}/colour/gamma-1.png', picture(6, chunk(b'gAMA', struct.pack('>I', 100000))))
    write(f'{root}/colour/phys-300dpi.png', picture(7, chunk(b'pHYs', struct.pack('>IIB', 11811, 11811, 1))))
    chrm = struct.pack('>8I', 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)
    write(f'{root}/colour/chrm-srgb.png', picture(8, chunk(b'sRGB', b'\0') + chunk(b'gAMA', struct.pack('>I', 45455))
                                                   + chunk(b'cHRM', chrm)))
    write(f'{root}/copyerr/side/readme.txt', b'side file\n')
    write(f'{root}/copyerr/side/secret.bin', b'nobody may read this\n')
    write(f'{root}/destinside/s1.png', picture(9))
    write(f'{root}/destinside/s2.png', picture(10))
    write(f'{root}/names/new\nline.png', picture(11))
    write(f'{root}/names/tab\there.png', picture(12))
    write(f'{root}/names/esc\x1b[31mred.png', picture(13))
    write(f'{root}/setuid/result.png', picture(14), 0o4755)
    write(f'{root}/setuid/kept.png', mono(64, 64), 0o6755)
    write(f'{root}/setuid/tool.sh', b'#!/bin/sh\nid\n', 0o4755)
    write(f'{root}/setuid/private.png', picture(15), 0o600)
    for n in range(2):
        write(f'{root}/runlink/r{n}.png', picture(16 + n))
    write(f'{root}/prefix/ab/f.png', picture(18))
    write(f'{root}/prefix/a/b/f.png', picture(19))
    for n in range(8):
        write(f'{root}/inodes/sub/i{n}.png', picture(30 + n))
    write(f'{root}/readonly/ro.png', picture(24))
    write(f'{root}/namedinside/s1.png', picture(25))
    write(f'{root}/namedinside/s2.png', picture(26))
    write(f'{special}/changing/big.png', noise(3000, 3000))


if __name__ == '__main__':
    main()
