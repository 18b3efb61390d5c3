#!/usr/bin/python3
"""Calibration module images from a physical model of each standard, written and read with code
of their own (Python and numpy only), so that tests hold the analyzer's record readers and
writers against an independent form of the same layouts.

build: a module image of a type (identity, the factory characterization, the thermal record),
    the emulated module's standards file of the same standards (each value off its
    characterization by the stated deviation; 0: exact) and a values file of what was written.
read: the identity, the characterizations, their blocks and the thermal record of an image, in
    the same values file form.

Values file, one record a line (numbers as Python's repr):
    identity <serial> <device id>
    header <n> <points> <sweep kind> <temperature> <segment count>
    frequencies <n> <f...>
    block <n> <k> <re im ...>
    thermal <M> <start> <stop>
    table <k> magnitude|phase <v...>

Memory layout (little-endian; every record is followed by its CRC-32, zlib's):
    0: identity, 124 bytes (serial, 8 ASCII letters or digits, at 64; device id u16 at 72)
    characterization n (0 factory at 128; user n at the type's user base + (n-1) x user size):
        header of 298 bytes, then data block k at 302 + k (6N + 8)
    the thermal record at the type's capacity: header of 76 bytes, then per data block k at
        80 + k (4M + 16) the magnitude and the phase table (2M + 4 bytes each)
A data block: i16 minimum and maximum (floor and ceiling of 100 x the least and greatest dB),
then per point a signed 24-bit magnitude code over that range and a signed 24-bit phase code
(pi = 8388607). A table: i16 minimum and maximum in hundredths, then M signed 16-bit codes.
"""
import argparse
import math
import struct
import sys
import zlib

import numpy as np

# Per type 0..19: ports, LOAD2, OPEN2, capacity, user base, user size, image size.
TYPES = [
    (2, False, False, 400000, 0x100000, 174762, 0x180000),
    (2, True, True, 400000, 0x100000, 174762, 0x180000),
    (2, False, False, 400000, 0x100000, 174762, 0x180000),
    (2, False, True, 400000, 0x1F0000, 174762, 0x3F0000),
    (4, False, False, 1500000, 0x200000, 611660, 0x3C0000),
    (4, False, True, 1500000, 0x200000, 611660, 0x3C0000),
    (2, True, True, 400000, 0x100000, 174762, 0x180000),
    (2, False, False, 400000, 0x100000, 174762, 0x180000),
    (4, False, True, 1500000, 0x200000, 611660, 0x3C0000),
    (4, False, False, 1500000, 0x200000, 611660, 0x3C0000),
    (2, False, False, 400000, 0x100000, 174762, 0x180000),
    (2, True, True, 400000, 0x100000, 174762, 0x180000),
    (2, False, False, 400000, 0x100000, 174762, 0x180000),
    (2, True, True, 400000, 0x100000, 174762, 0x180000),
    (2, False, False, 400000, 0x100000, 174762, 0x180000),
    (2, False, False, 400000, 0x1F0000, 174762, 0x3F0000),
    (2, False, False, 800000, 0xE0000, 174762, 0x1E0000),
    (2, False, True, 800000, 0xE0000, 349524, 0x1E0000),
    (2, True, True, 800000, 0xE0000, 349524, 0x1E0000),
    (2, False, False, 400000, 0x100000, 174762, 0x180000),
]
IN_LINE_TYPE = 16
HEADER_SIZE = 298
THERMAL_HEADER_SIZE = 76
MAGNITUDE_SPAN = 16777215.0
PHASE_CODE_OF_PI = 8388607.0
TABLE_SPAN = 65535.0


def crc(data):
    return zlib.crc32(bytes(data)) & 0xFFFFFFFF


def checked(data):
    return bytes(data) + struct.pack('<I', crc(data))


def round_half_away(x):
    return np.sign(x) * np.floor(np.abs(x) + 0.5)


def block_count(t):
    ports, load2, open2 = TYPES[t][:3]
    if t == IN_LINE_TYPE:
        return 10
    return 60 if ports == 4 else 18 if open2 else 14


def characterization_address(t, n):
    return 128 if n == 0 else TYPES[t][4] + TYPES[t][5] * (n - 1)


def block_standards(t):
    """What each data block holds: ('reflect', kind, port), ('thru', i, j, r, c) or
    ('check', r, c); None for a block the type leaves unused."""
    ports, load2, open2 = TYPES[t][:3]
    out = [None] * block_count(t)
    if ports == 2:
        for p in range(2):
            out[p], out[p + 2], out[p + 4] = ('reflect', 'short', p), ('reflect', 'open', p), ('reflect', 'load', p)
            if load2:
                out[p + 14] = ('reflect', 'load2', p)
            if open2:
                out[p + 16] = ('reflect', 'open2', p)
        out[6:10] = [('thru', 0, 1, 0, 0), ('thru', 0, 1, 1, 0), ('thru', 0, 1, 0, 1), ('thru', 0, 1, 1, 1)]
        if t != IN_LINE_TYPE:
            for c in range(2):
                for r in range(2):
                    out[10 + 2 * c + r] = ('check', r, c)
        return out
    for p in range(4):
        out[5 * p], out[5 * p + 1], out[5 * p + 2] = ('reflect', 'short', p), ('reflect', 'open', p), ('reflect', 'load', p)
        if open2:
            out[5 * p + 3] = ('reflect', 'open2', p)
    pairs = [(0, 1), (0, 2), (0, 3), (1, 2), (1, 3), (2, 3)]
    for q, (i, j) in enumerate(pairs):
        out[20 + 4 * q:24 + 4 * q] = [('thru', i, j, i, i), ('thru', i, j, j, i), ('thru', i, j, i, j), ('thru', i, j, j, j)]
    for c in range(4):
        for r in range(4):
            out[44 + 4 * c + r] = ('check', r, c)
    return out


def standard_values(what, f):
    """The standard's S-parameter at the frequencies: offset lines with skin loss, the open's
    fringing capacitance, the loads' series inductance (against the system's own impedance)."""
    w = 2 * np.pi * f
    ghz = np.sqrt(f / 1e9)

    def line(delay, loss_db):
        return np.exp(-2j * w * delay) * 10 ** (-loss_db * ghz / 20)

    if what[0] == 'reflect':
        kind, p = what[1], what[2]
        skew = 2e-12 * p
        if kind == 'short':
            return -line(30e-12 + skew, 0.05)
        if kind in ('open', 'open2'):
            delay = (25e-12 if kind == 'open' else 60e-12) + skew
            z = 1j * w * 40e-15 * 50
            return (1 - z) / (1 + z) * line(delay, 0.04)
        r = 50.5 + p * 0.1 if kind == 'load' else 100.0
        z = (r + 1j * w * 20e-12) / 50
        return (z - 1) / (z + 1)
    if what[0] == 'thru':
        i, j, r, c = what[1:]
        delay = 150e-12 + 10e-12 * (i + j)
        through = np.exp(-1j * w * delay) * 10 ** (-0.3 * ghz / 20)
        return through if r != c else 0.02 * np.exp(-2j * w * (delay / 3 + 1e-12 * r))
    r, c = what[1], what[2]
    if r == c:
        return 0.1 * np.exp(-2j * w * (40e-12 + 3e-12 * r))
    return 0.5 * np.exp(-1j * w * (200e-12 + 7e-12 * (r + c))) * 10 ** (-0.5 * ghz / 20)


def drift(k, f, stop):
    """Block k's coefficients, linear in frequency: dB and degrees per degree Celsius."""
    x = f / stop
    return -0.001 * (1 + k / 10.0) * x, -0.05 * (1 + k / 20.0) * x


def plan_frequencies(plan):
    """plan: [(points, start, stop), ...]; one point gets its start."""
    out = []
    for points, start, stop in plan:
        out += [start] if points == 1 else list(np.linspace(start, stop, points))
    return np.array(out, dtype=float)


def text_field(text, size):
    return text.encode('latin-1')[:size].ljust(size, b'\0')


def encode_header(plan, segments, temperature):
    points = sum(p for p, _, _ in plan)
    b = bytearray(HEADER_SIZE)
    b[0:10] = text_field('2026/02/03', 10)
    b[12:20] = text_field('04:05:06', 8)
    b[22:42] = text_field('Model bench', 20)
    b[42:62] = text_field('Builder', 20)
    b[62:82] = text_field('Orbel', 20)
    struct.pack_into('<ddid', b, 82, plan[0][1], plan[-1][2], points, temperature)
    struct.pack_into('<4h', b, 110, -1, -1, -1, -1)
    struct.pack_into('<hh', b, 198, 2 if segments else 1, len(plan) if segments else 0)
    if segments:
        for s, (p, start, stop) in enumerate(plan):
            struct.pack_into('<hdd', b, 202 + 18 * s, p, start, stop)
    return bytes(b)


def decode_header(b):
    start, stop, points, temperature = struct.unpack_from('<ddid', b, 82)
    kind, count = struct.unpack_from('<hh', b, 198)
    if kind == 1:
        plan = [(points, start, stop)]
    elif kind == 2 and 1 <= count <= 5:
        plan = [struct.unpack_from('<hdd', b, 202 + 18 * s) for s in range(count)]
    else:
        plan = []
    return points, kind, temperature, count, plan


def encode_block(values):
    values = np.asarray(values, dtype=complex)
    m = np.abs(values)
    db = np.where(m == 0, -200.0, 20 * np.log10(np.where(m == 0, 1, m)))
    db = np.clip(db, -327.68, 327.67)
    lo_code = int(np.clip(np.floor(db.min() * 100), -32768, 32767))
    hi_code = int(np.clip(np.ceil(db.max() * 100), -32768, 32767))
    lo, hi = lo_code / 100.0, hi_code / 100.0
    mid = (lo + hi) / 2
    mag = np.zeros(len(values)) if hi == lo else round_half_away((db - mid) / (hi - lo) * MAGNITUDE_SPAN)
    phase = round_half_away(np.angle(values) / np.pi * PHASE_CODE_OF_PI)
    codes = np.empty(2 * len(values), dtype=np.int64)
    codes[0::2] = np.clip(mag, -8388608, 8388607)
    codes[1::2] = np.clip(phase, -8388608, 8388607)
    raw = (codes & 0xFFFFFF).astype('<u4').view(np.uint8).reshape(-1, 4)[:, :3]
    return struct.pack('<hh', lo_code, hi_code) + raw.tobytes()


def decode_block(b, points):
    lo, hi = (x / 100.0 for x in struct.unpack_from('<hh', b, 0))
    raw = np.frombuffer(b, dtype=np.uint8, count=6 * points, offset=4).reshape(-1, 3).astype(np.int64)
    codes = raw[:, 0] | raw[:, 1] << 8 | raw[:, 2] << 16
    codes = np.where(codes >= 1 << 23, codes - (1 << 24), codes)
    db = (lo + hi) / 2 + codes[0::2] * (hi - lo) / MAGNITUDE_SPAN
    return 10 ** (db / 20) * np.exp(1j * codes[1::2] * np.pi / PHASE_CODE_OF_PI)


def encode_table(values):
    x = np.clip(np.asarray(values, dtype=float), -327.68, 327.67)
    lo = int(np.clip(np.floor(x.min() * 100), -32768, 32767))
    hi = int(np.clip(np.ceil(x.max() * 100), -32768, 32767))
    span, mid = (hi - lo) / 100.0, (lo + hi) / 200.0
    codes = np.zeros(len(x)) if span == 0 else np.clip(round_half_away((x - mid) / span * TABLE_SPAN), -32768, 32767)
    return struct.pack('<hh', lo, hi) + codes.astype('<i2').tobytes()


def decode_table(b, points):
    lo, hi = struct.unpack_from('<hh', b, 0)
    codes = np.frombuffer(b, dtype='<i2', count=points, offset=4)
    return (lo + hi) / 200.0 + codes * ((hi - lo) / 100.0) / TABLE_SPAN


def write_values(path, records):
    with open(path, 'w') as out:
        for words in records:
            out.write(' '.join(w if isinstance(w, str) else repr(float(w)) if isinstance(w, float) else str(w)
                               for w in words) + '\n')


def complex_words(values):
    words = []
    for v in values:
        words += [float(v.real), float(v.imag)]
    return words


def build(type_code, serial, image_path, standards_path, values_path, plan, segments=False, temperature=25.0,
          deviation=0.0, thermal_points=5):
    ports, load2, open2, capacity, user_base, user_size, image_size = TYPES[type_code]
    memory = bytearray(image_size)
    identity = bytearray(124)
    identity[64:72] = serial.encode('ascii')
    struct.pack_into('<H', identity, 72, type_code)
    memory[0:128] = checked(identity)
    f = plan_frequencies(plan)
    n = len(f)
    records = [('identity', serial, type_code),
               ('header', 0, n, 2 if segments else 1, float(temperature), len(plan) if segments else 0),
               ('frequencies', 0, *[float(x) for x in f])]
    base = characterization_address(type_code, 0)
    memory[base:base + HEADER_SIZE + 4] = checked(encode_header(plan, segments, temperature))
    blocks = block_standards(type_code)
    stop = f[-1]
    columns = []
    grid = np.linspace(f[0], stop, thermal_points)
    header = bytearray(THERMAL_HEADER_SIZE)
    header[0:10] = text_field('2026/02/03', 10)
    header[12:20] = text_field('04:05:06', 8)
    struct.pack_into('<ddi', header, 22, f[0], stop, thermal_points)
    memory[capacity:capacity + 80] = checked(header)
    records.append(('thermal', thermal_points, float(f[0]), float(stop)))
    for k, what in enumerate(blocks):
        db_per, deg_per = drift(k, f, stop)
        if what is None:
            columns.append((np.zeros(n, dtype=complex), np.zeros(n), np.zeros(n)))
            continue
        values = standard_values(what, f)
        at = base + 302 + k * (6 * n + 8)
        memory[at:at + 6 * n + 8] = checked(encode_block(values))
        records.append(('block', 0, k, *complex_words(values)))
        # The module's actual standard: off its characterization by the deviation.
        actual = values + deviation * np.exp(1j * (0.7 * k + 2 * np.pi * np.arange(n) / 7))
        columns.append((actual, db_per, deg_per))
        grid_db, grid_deg = drift(k, grid, stop)
        at = capacity + 80 + k * (4 * thermal_points + 16)
        magnitude, phase = checked(encode_table(grid_db)), checked(encode_table(grid_deg))
        memory[at:at + len(magnitude)] = magnitude
        memory[at + len(magnitude):at + 2 * len(magnitude)] = phase
        records.append(('table', k, 'magnitude', *[float(x) for x in grid_db]))
        records.append(('table', k, 'phase', *[float(x) for x in grid_deg]))
    with open(image_path, 'wb') as out:
        out.write(memory)
    with open(standards_path, 'w') as out:
        out.write('# module type %d, deviation %r: reference temperature, then frequency and per block '
                  're im dB/C deg/C\n%r\n' % (type_code, deviation, float(temperature)))
        for i in range(n):
            row = [repr(float(f[i]))]
            for values, db_per, deg_per in columns:
                row += [repr(float(values[i].real)), repr(float(values[i].imag)), repr(float(db_per[i])),
                        repr(float(deg_per[i]))]
            out.write(' '.join(row) + '\n')
    write_values(values_path, records)


def read(type_code, image_path, values_path):
    ports, load2, open2, capacity, user_base, user_size, image_size = TYPES[type_code]
    with open(image_path, 'rb') as src:
        memory = src.read()

    def record(at, size):
        data = memory[at:at + size]
        if len(data) != size or memory[at + size:at + size + 4] != struct.pack('<I', crc(data)):
            return None
        return data

    records = []
    identity = record(0, 124)
    if identity is not None:
        records.append(('identity', identity[64:72].decode('latin-1'), struct.unpack_from('<H', identity, 72)[0]))
    for n in range(4):
        base = characterization_address(type_code, n)
        header = record(base, HEADER_SIZE)
        if header is None:
            continue
        points, kind, temperature, count, plan = decode_header(header)
        records.append(('header', n, points, kind, temperature, count))
        records.append(('frequencies', n, *[float(x) for x in plan_frequencies(plan)]))
        for k in range(block_count(type_code)):
            block = record(base + 302 + k * (6 * points + 8), 6 * points + 4)
            if block is not None:
                records.append(('block', n, k, *complex_words(decode_block(block, points))))
    thermal = record(capacity, THERMAL_HEADER_SIZE)
    if thermal is not None:
        start, stop, m = struct.unpack_from('<ddi', thermal, 22)
        records.append(('thermal', m, start, stop))
        for k in range(block_count(type_code)):
            at = capacity + 80 + k * (4 * m + 16)
            magnitude, phase = record(at, 2 * m + 4), record(at + 2 * m + 8, 2 * m + 4)
            if magnitude is not None and phase is not None:
                records.append(('table', k, 'magnitude', *[float(x) for x in decode_table(magnitude, m)]))
                records.append(('table', k, 'phase', *[float(x) for x in decode_table(phase, m)]))
    write_values(values_path, records)


def parse_plan(text):
    """"points:start:stop[,points:start:stop...]"."""
    plan = []
    for part in text.split(','):
        p, start, stop = part.split(':')
        plan.append((int(p), float(start), float(stop)))
    return plan


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    sub = parser.add_subparsers(dest='command', required=True)
    b = sub.add_parser('build')
    b.add_argument('--type', type=int, required=True)
    b.add_argument('--serial', required=True)
    b.add_argument('--plan', required=True, help='points:start:stop, or several (a segment plan)')
    b.add_argument('--temperature', type=float, default=25.0)
    b.add_argument('--deviation', type=float, default=0.0)
    b.add_argument('--thermal-points', type=int, default=5)
    b.add_argument('image')
    b.add_argument('standards')
    b.add_argument('values')
    r = sub.add_parser('read')
    r.add_argument('--type', type=int, required=True)
    r.add_argument('image')
    r.add_argument('values')
    a = parser.parse_args(argv)
    if a.command == 'build':
        plan = parse_plan(a.plan)
        build(a.type, a.serial, a.image, a.standards, a.values, plan, len(plan) > 1, a.temperature, a.deviation,
              a.thermal_points)
    else:
        read(a.type, a.image, a.values)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
