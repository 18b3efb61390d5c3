# Times scipy.signal.CZT, built once and reused, on complex double data of the lengths given on
# the command line (m = n output points) and prints "<n> <nanoseconds per transform>": the
# median of nine timed loops, each at least 0.2 s long ("--once" first, the smoke run: a single
# transform).
import statistics
import sys
import timeit

import numpy
from scipy.signal import CZT

args = sys.argv[1:]
once = "--once" in args
for arg in (a for a in args if a != "--once"):
    n = int(arg)
    rng = numpy.random.default_rng(1)
    x = rng.uniform(-1, 1, n) + 1j * rng.uniform(-1, 1, n)
    w = numpy.exp(-2j * numpy.pi * 0.5 / n)
    a = numpy.exp(2j * numpy.pi * 0.25)
    transform = CZT(n, m=n, w=w, a=a)
    transform(x)
    timer = timeit.Timer(lambda: transform(x))
    if once:
        print(n, timer.timeit(number=1) * 1e9, flush=True)
        continue
    loops, _ = timer.autorange()
    loops = max(loops, 1)
    median = statistics.median(timer.repeat(repeat=9, number=loops)) / loops
    print(n, median * 1e9, flush=True)
