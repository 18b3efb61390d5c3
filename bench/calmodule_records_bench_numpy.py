# Decodes and compensates a calibration module characterization's data blocks with numpy,
# vectorised: the file named first holds the blocks' contents one after the other (i16 minimum
# and maximum in 0.01 dB, then per point a signed 24-bit magnitude and phase code); each block
# is compensated for 10 degrees with coefficients interpolated on a two-point grid, as the
# C++ side does. Prints "<points> <nanoseconds per characterization>" for each point count given
# (the median of nine timed loops, each at least 0.2 s long).
import statistics
import sys
import timeit

import numpy

path, blocks = sys.argv[1], int(sys.argv[2])
data = numpy.fromfile(path, dtype=numpy.uint8)

for arg in sys.argv[3:]:
    n = int(arg)
    size = 6 * n + 4
    f = numpy.linspace(1e9, 9e9, n)
    mag_coef = numpy.interp(f, [1e9, 9e9], [0.01, 0.03])
    phase_coef = numpy.interp(f, [1e9, 9e9], [0.5, 0.2])

    def run():
        out = []
        for k in range(blocks):
            b = data[k * size:(k + 1) * size]
            lo, hi = b[0:4].view(numpy.int16).astype(numpy.float64) * 0.01
            p = b[4:].reshape(n, 6).astype(numpy.int32)
            mag = p[:, 0] | (p[:, 1] << 8) | (p[:, 2] << 16)
            ph = p[:, 3] | (p[:, 4] << 8) | (p[:, 5] << 16)
            mag = numpy.where(mag >= 1 << 23, mag - (1 << 24), mag)
            ph = numpy.where(ph >= 1 << 23, ph - (1 << 24), ph)
            db = (lo + hi) / 2 + mag * (hi - lo) / 16777215.0
            phase = ph * (numpy.pi / 8388607.0)
            v = 10.0 ** (db / 20) * numpy.exp(1j * phase)
            # compensation: back to dB and degrees, moved, and to the complex value again
            db = 20 * numpy.log10(numpy.abs(v)) + mag_coef * 10
            deg = numpy.degrees(numpy.angle(v)) + phase_coef * 10
            out.append(10.0 ** (db / 20) * numpy.exp(1j * numpy.radians(deg)))
        return out

    run()
    timer = timeit.Timer(run)
    loops, _ = timer.autorange()
    loops = max(loops, 1)
    median = statistics.median(timer.repeat(repeat=9, number=loops)) / loops
    print(n, median * 1e9, flush=True)
