#!/usr/bin/env python3
"""Writes the synthetic bitfiles and firmware images of the emulated PXI analyzer module.

Images start with a 16-byte header: b"ORBL", kind (1 DSP boot, 2 DSP, 3 FPGA), hardware
revision, two zero bytes, total length (u32) and the CRC-32 of the bytes behind the header
(u32), little-endian. DSP images are stored as text, one "0xHH" line per byte (CR LF); FPGA
images as they are. The signatures must match platform/fpga/analyzer_module.h.

The power-off tool carries its own build of the main design (the same design and revision under
the same resource name, with another signature) in its own resource table, ../pellow; its
signature must match powertools/power_off.cpp.
"""
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

BITFILES = [
    ("mmPxiVnaBootFirmware", "boot", None, "5A3C61E09B7D4F2E8C1A0D9F37B6E254"),
    ("voRazEvaVuveduvu", "main", 1, "C04E9B1F72A8D3655E0B9C47A1F2D836"),
    ("voRazEvaVuveduvu2", "main", 2, "8E71D2A4C93B05F6A7D4E18B2C60F95D"),
]

# The power-off tool's build: folder, resource name, design, revision, signature.
OWN_BITFILES = [
    ("../pellow", "voRazEvaVuveduvu", "main", 1, "3B9F0E64A1C7D2855F06B8E3C4A91D72"),
]

# name, kind, revision, total length
IMAGES = [
    ("DSPBootFirmwareU7312_LP", 1, 0, 3000),
    ("DSPFirmwareU7312_LP", 2, 1, 40860),  # the module's image size: 39 pieces of 1024 bytes and 924
    ("DSPFirmwareU73122_LP", 2, 2, 5200),
    ("U7312FPGA", 3, 1, 10000),
    ("U73122FPGA", 3, 2, 8192),  # a whole number of 4096-byte pieces
]


def bitfile(design, revision, signature):
    rev = "" if revision is None else "<Revision>%d</Revision>\n" % revision
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Bitfile>\n<BitfileVersion>4.0</BitfileVersion>\n'
            "<Design>%s</Design>\n%s<SignatureRegister>%s</SignatureRegister>\n"
            "<VI><Name>ZIVIVIdez.vi</Name></VI>\n</Bitfile>\n" % (design, rev, signature))


def image(kind, revision, length, seed):
    rng = random.Random(seed)
    body = bytes(rng.randrange(256) for _ in range(length - 16))
    return b"ORBL" + struct.pack("<BBHII", kind, revision, 0, length, zlib.crc32(body)) + body


def main():
    for name, design, revision, signature in BITFILES:
        with open(os.path.join(HERE, name + ".lvbitx"), "w", newline="\n") as f:
            f.write(bitfile(design, revision, signature))
    for folder, name, design, revision, signature in OWN_BITFILES:
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
        with open(os.path.join(HERE, folder, name + ".lvbitx"), "w", newline="\n") as f:
            f.write(bitfile(design, revision, signature))
    for seed, (name, kind, revision, length) in enumerate(IMAGES):
        data = image(kind, revision, length, 7312 + seed)
        if kind == 3:
            with open(os.path.join(HERE, name + ".bin"), "wb") as f:
                f.write(data)
        else:
            with open(os.path.join(HERE, name + ".txt"), "w", newline="") as f:
                f.write("".join("0x%02X\r\n" % b for b in data))


if __name__ == "__main__":
    main()
