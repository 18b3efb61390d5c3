# Times numpy.fft.fft (or scipy.fft.fft, which keeps its plans, after "--scipy") on complex
# double data of the lengths given on the command line and prints one line per length:
# "<n> <nanoseconds per transform>". The figure is the median of nine timed loops, each loop at
# least 0.2 s long (the same statistic the C++ side reports). "--once" before the lengths (the
# smoke run) times a single transform instead.
import statistics
import sys
import timeit

import numpy

args = sys.argv[1:]
once = "--once" in args
args = [a for a in args if a != "--once"]
fft = numpy.fft.fft
if args and args[0] == "--scipy":
    import scipy.fft
    fft = scipy.fft.fft
    args = args[1:]

for arg in args:
    n = int(arg)
    rng = numpy.random.default_rng(1)
    x = rng.uniform(-1, 1, n) + 1j * rng.uniform(-1, 1, n)
    fft(x)
    timer = timeit.Timer(lambda: fft(x))
    if once:
        print(n, timer.timeit(number=1) * 1e9, flush=True)
        continue
    loops, _ = timer.autorange()
    loops = max(loops, 1)
    median = statistics.median(timer.repeat(repeat=9, number=loops)) / loops
    print(n, median * 1e9, flush=True)
