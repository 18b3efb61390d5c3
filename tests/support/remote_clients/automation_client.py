#!/usr/bin/python3
"""A client of the analyzer's automation bridge, written from docs/automation_bridge.md with
the standard library only: activates a ProgID and prints the application object's NAME.

    automation_client.py ProgID OUT [single]

writes the NAME to the file OUT; with "single" it then takes a root object (the SCPI property),
calls its TRIGger.SEQuence.SINGle and keeps its objects and the connection, waiting for that
reply and after it, until it is killed.
"""
import os
import re
import shlex
import socket
import struct
import subprocess
import sys
import time
import uuid

IID_IDISPATCH = uuid.UUID("00020400-0000-0000-C000-000000000046")


def registry_value(key, name=""):
    config = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
    path = os.path.join(config, "orbel", "classes.reg")
    section = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                section = line[1:-1]
            elif section is not None and section.lower() == key.lower():
                match = re.fullmatch(r'(@|"((?:[^"\\]|\\.)*)")="((?:[^"\\]|\\.)*)"', line)
                if match and (match.group(2) or "").lower() == name.lower():
                    text = match.group(3)
                    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1), m.group(1)), text)
    return None


def lock_folder():
    runtime = os.environ.get("XDG_RUNTIME_DIR", "")
    return os.path.join(runtime, "orbel") if runtime.startswith("/") else "/tmp/orbel-%d" % os.geteuid()


def private(path):
    st = os.lstat(path)
    return st.st_uid == os.geteuid() and st.st_mode & 0o022 == 0


def entry_socket(clsid):
    folder = lock_folder()
    try:
        with open(os.path.join(folder, "class-{%s}.entry" % str(clsid).upper())) as f:
            fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        path = fields["socket"]
        if not (private(folder) and private(path)):
            return None
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(path)
        return s
    except (OSError, KeyError, ValueError):
        return None


def activate(prog_id, timeout=60.0):
    clsid = uuid.UUID(registry_value(prog_id + "\\CLSID").strip("{}"))
    s = entry_socket(clsid)
    if s is None:
        command = registry_value("CLSID\\{%s}\\LocalServer32" % str(clsid).upper())
        subprocess.Popen(shlex.split(command), start_new_session=True, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout
        while s is None and time.monotonic() < deadline:
            time.sleep(0.05)
            s = entry_socket(clsid)
    if s is None:
        raise RuntimeError("no server for " + prog_id)
    return clsid, s


def text(units):
    data = units.encode("utf-16-le")
    return struct.pack("<I", len(data) // 2) + data


def read_exactly(s, n):
    data = b""
    while len(data) < n:
        part = s.recv(n - len(data))
        if not part:
            raise RuntimeError("the server closed the connection")
        data += part
    return data


def call(s, kind, body):
    s.sendall(struct.pack("<IHH", len(body) + 4, 1, kind) + body)
    (length,) = struct.unpack("<I", read_exactly(s, 4))
    reply = read_exactly(s, length)
    version, code, hr = struct.unpack_from("<HHi", reply)
    if version != 1 or code != kind | 0x8000:
        raise RuntimeError("not a reply")
    return hr & 0xFFFFFFFF, reply[8:]


def get(s, handle, name, flags=3):
    hr, body = call(s, 7, struct.pack("<II", handle, 1) + text(name))
    (count, dispid) = struct.unpack_from("<Ii", body)
    return call(s, 8, struct.pack("<IiHII", handle, dispid, flags, 0, 0))


def node(s, handle, name):
    hr, body = get(s, handle, name)
    vt, child = struct.unpack_from("<HQ", body)
    if hr or vt != 9:
        raise RuntimeError("%s: 0x%08X" % (name, hr))
    return child


def main():
    prog_id, out = sys.argv[1], sys.argv[2]
    single = len(sys.argv) > 3 and sys.argv[3] == "single"
    clsid, s = activate(prog_id)
    hr, body = call(s, 1, clsid.bytes + IID_IDISPATCH.bytes)
    if hr:
        raise RuntimeError("CreateInstance: 0x%08X" % hr)
    (handle,) = struct.unpack_from("<I", body)
    hr, body = get(s, handle, "NAME")
    if hr:
        raise RuntimeError("NAME: 0x%08X" % hr)
    vt, present = struct.unpack_from("<HB", body)
    if vt != 8 or not present:  # a null text is its flag alone
        raise RuntimeError("NAME is no text")
    (units,) = struct.unpack_from("<I", body, 3)
    name = body[7:7 + 2 * units].decode("utf-16-le")
    root = node(s, handle, "SCPI") if single else 0
    call(s, 4, struct.pack("<I", handle))
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(name)
    os.rename(out + ".tmp", out)
    if single:
        get(s, node(s, node(s, root, "TRIGger"), "SEQuence"), "SINGle", flags=1)
        while True:
            time.sleep(60)


if __name__ == "__main__":
    main()
