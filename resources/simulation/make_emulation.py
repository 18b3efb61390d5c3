#!/usr/bin/python3
"""Writes the simulation transport's response table "Emulation" (Emulation.txt).

1601 lines from 300 kHz to 9 GHz, each eight numbers: the raw ratios test/reference seen with
port 1 driving (reflection at port 1, transmission to port 2) and with port 2 driving
(transmission to port 1, reflection at port 2), each as real and imaginary part. The device is a
third-order band-pass filter (2 GHz, 500 MHz wide) seen through mild raw errors: directivity,
source match, tracking with some cable, and the switch term of the idle port. The emulated PXI
module (platform/fpga/emulator/wave_model.cpp) uses the same device and errors.
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
Z0 = 50.0
POINTS = 1601
F_MIN, F_MAX = 300e3, 9e9


def delay(f, t):
    return np.exp(-2j * np.pi * f * t)


def band_pass(f):
    f0, fbw = 2e9, 0.25
    w0 = 2 * np.pi * f0
    jw = 1j * 2 * np.pi * np.maximum(f, 1.0)

    def series(g):
        l, c = g * Z0 / (fbw * w0), fbw / (w0 * g * Z0)
        z = jw * l + 1 / (jw * c) + 0.4
        return np.array([[np.ones_like(z), z], [np.zeros_like(z), np.ones_like(z)]])

    def shunt(g):
        c, l = g / (fbw * w0 * Z0), fbw * Z0 / (w0 * g)
        y = jw * c + 1 / (jw * l) + 2e-4
        return np.array([[np.ones_like(y), np.zeros_like(y)], [y, np.ones_like(y)]])

    m = np.einsum("ijf,jkf->ikf", np.einsum("ijf,jkf->ikf", series(1.0), shunt(2.0)), series(1.0))
    a, b, c, d = m[0, 0], m[0, 1], m[1, 0], m[1, 1]
    den = a + b / Z0 + c * Z0 + d
    s = np.empty((2, 2) + f.shape, complex)
    s[0, 0] = (a + b / Z0 - c * Z0 - d) / den
    s[0, 1] = 2 * (a * d - b * c) / den
    s[1, 0] = 2 / den
    s[1, 1] = (-a + b / Z0 - c * Z0 + d) / den
    return s


def errors(port, f):
    k = 1.0 if port == 0 else 1.3
    track = 0.944 * delay(f, 0.45e-9 * k)
    return dict(e00=0.02 * k * delay(f, 0.21e-9 * k), e11=0.05 * k * delay(f, 0.37e-9 * k),
                e10=track, e01=track * (0.98 if port == 0 else 1.02))


def switch_term(port, f):
    return 0.03 * (1.0 if port == 0 else 0.8) * delay(f, 0.6e-9)


def waves(s, src, f):
    other = 1 - src
    e = [errors(0, f), errors(1, f)]
    m = np.array([[1 - e[0]["e11"] * s[0, 0], -e[0]["e11"] * s[0, 1]],
                  [-e[1]["e11"] * s[1, 0], 1 - e[1]["e11"] * s[1, 1]]])
    det = m[0, 0] * m[1, 1] - m[0, 1] * m[1, 0]
    g = np.array([[m[1, 1] / det * e[0]["e10"], -m[0, 1] / det * e[1]["e10"]],
                  [-m[1, 0] / det * e[0]["e10"], m[0, 0] / det * e[1]["e10"]]])
    sg = np.einsum("ijf,jkf->ikf", s, g)
    gamma = switch_term(other, f)
    lhs = (1 - gamma * e[other]["e00"]) - gamma * e[other]["e01"] * sg[other, other]
    am = [None, None]
    am[src] = np.ones_like(f, complex)
    am[other] = gamma * e[other]["e01"] * sg[other, src] / lhs
    b = [sg[r, src] * am[src] + sg[r, other] * am[other] for r in range(2)]
    test = [e[p]["e00"] * am[p] + e[p]["e01"] * b[p] for p in range(2)]
    return test, am


def main():
    f = np.linspace(F_MIN, F_MAX, POINTS)
    s = band_pass(f)
    t0, a0 = waves(s, 0, f)
    t1, a1 = waves(s, 1, f)
    columns = [t0[0] / a0[0], t0[1] / a0[0], t1[0] / a1[1], t1[1] / a1[1]]
    with open(os.path.join(HERE, "Emulation.txt"), "w", newline="") as out:
        for k in range(POINTS):
            values = []
            for c in columns:
                values += [c[k].real, c[k].imag]
            out.write(" ".join("%+.11E" % v for v in values) + "\r\n")


if __name__ == "__main__":
    main()
