#include "foundation/numerics/fft.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace orbel {
namespace {

// W[k] = exp(-i*pi / 2^k): every twiddle is a product of these, no trigonometric call per entry.
const std::array<Complex, 32>& RootTable() {
  static const std::array<Complex, 32> roots = [] {
    std::array<Complex, 32> w{};
    w[0] = {-1.0, 0.0};
    w[1] = {0.0, -1.0};
    for (int k = 2; k < 32; ++k) {
      const double a = std::numbers::pi / std::ldexp(1.0, k);
      w[k] = {std::cos(a), -std::sin(a)};
    }
    return w;
  }();
  return roots;
}

// w[m] = exp(-2*pi*i * m / n) for m < n/2, by repeated multiplication with the root table.
std::vector<Complex> TwiddleTable(std::size_t n) {
  const std::size_t half = n / 2;
  std::vector<Complex> w(half);
  if (half == 0) return w;
  w[0] = {1.0, 0.0};
  const auto& roots = RootTable();
  int k = 1;
  for (std::size_t step = half; step > 1; step /= 2, ++k)
    for (std::size_t b = 0; b < half; b += step) w[b + step / 2] = w[b] * roots[k];
  return w;
}

// The power-of-two transform runs as self-sorting (Stockham) radix-4 passes from the full
// length down, with one radix-2 pass at the end for odd log2. Each pass reads four and writes
// four contiguous streams, so large transforms stream through memory instead of jumping as a
// bit-reversal does. The passes ping-pong between the data and a work buffer; the last pass
// has no twiddles and runs in place when that ends in the data.
struct PowerOfTwoPlan {
  std::size_t n = 0;
  // Per radix-4 pass with sub-length len: for p < len/4 the three twiddles W_len^p, ^2p, ^3p.
  std::vector<Complex> twiddles;
  std::vector<std::size_t> passOffsets;
  std::vector<Complex> work;

  void Prepare(std::size_t length) {
    if (n == length) return;
    n = 0;
    twiddles.clear();
    passOffsets.clear();
    const std::vector<Complex> w = TwiddleTable(length);
    const std::size_t half = length / 2;
    auto wAt = [&](std::size_t index) {  // exp(-2*pi*i * index / length) for index < length
      return index < half ? w[index] : -w[index - half];
    };
    std::size_t total = 0;
    for (std::size_t len = length; len > 4; len /= 4) total += 3 * (len / 4);
    twiddles.reserve(total);
    for (std::size_t len = length; len > 4; len /= 4) {
      passOffsets.push_back(twiddles.size());
      const std::size_t stride = length / len;
      for (std::size_t p = 0; p < len / 4; ++p)
        for (std::size_t u = 1; u <= 3; ++u) twiddles.push_back(wAt(p * u * stride));
    }
    work.assign(length, Complex{});
    n = length;
  }
};

// The butterflies work on one complex value per two-lane vector (GCC and Clang vector
// extensions). Every lane does the same operations in the same order as the scalar complex
// product and sums, so the results are those of the plain formulas to the last bit.
typedef double V2 __attribute__((vector_size(16)));

inline V2 Load(const Complex* p) {
  V2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(Complex* p, V2 v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }
inline V2 Swap(V2 v) { return __builtin_shufflevector(v, v, 1, 0); }

// i*z = (-im, re) forward, -i*z = (im, -re) inverse.
template <bool Inverse>
inline V2 RotateQuarter(V2 z) {
  constexpr V2 sign = Inverse ? V2{1.0, -1.0} : V2{-1.0, 1.0};
  return Swap(z) * sign;
}

// A twiddle w (conjugated for the inverse) split for w * z = re(w) * z + im(w) * (-im z, re z).
struct Rotor {
  V2 re, im;
};

template <bool Inverse>
inline Rotor MakeRotor(const Complex& w) {
  const double wi = Inverse ? -w.im : w.im;
  return {V2{w.re, w.re}, V2{-wi, wi}};
}

inline V2 Rotate(const Rotor& w, V2 z) { return w.re * z + w.im * Swap(z); }

// One decimation-in-frequency radix-4 pass: sub-transforms of length len, stride s = n / len.
template <bool Inverse>
void Radix4Pass(const Complex* __restrict x, Complex* __restrict y, std::size_t len,
                std::size_t s, const Complex* tw) {
  const std::size_t m = len / 4;
  const std::size_t sm = s * m;
  for (std::size_t p = 0; p < m; ++p) {
    const Rotor w1 = MakeRotor<Inverse>(tw[3 * p]);
    const Rotor w2 = MakeRotor<Inverse>(tw[3 * p + 1]);
    const Rotor w3 = MakeRotor<Inverse>(tw[3 * p + 2]);
    const Complex* in = x + s * p;
    Complex* out = y + 4 * s * p;
    for (std::size_t q = 0; q < s; ++q) {
      const V2 a = Load(in + q), b = Load(in + q + sm), c = Load(in + q + 2 * sm),
               d = Load(in + q + 3 * sm);
      const V2 apc = a + c, amc = a - c, bpd = b + d;
      const V2 jbmd = RotateQuarter<Inverse>(b - d);
      Store(out + q, apc + bpd);
      Store(out + q + s, Rotate(w1, amc - jbmd));
      Store(out + q + 2 * s, Rotate(w2, apc - bpd));
      Store(out + q + 3 * s, Rotate(w3, amc + jbmd));
    }
  }
}

// The last pass (len 4 or 2): no twiddles, and every output lands where its inputs were, so
// x and y may be the same buffer.
template <bool Inverse>
void LastPass(const Complex* x, Complex* y, std::size_t len, std::size_t s) {
  if (len == 2) {
    for (std::size_t q = 0; q < s; ++q) {
      const V2 a = Load(x + q), b = Load(x + q + s);
      Store(y + q, a + b);
      Store(y + q + s, a - b);
    }
    return;
  }
  for (std::size_t q = 0; q < s; ++q) {
    const V2 a = Load(x + q), b = Load(x + q + s), c = Load(x + q + 2 * s), d = Load(x + q + 3 * s);
    const V2 apc = a + c, amc = a - c, bpd = b + d;
    const V2 jbmd = RotateQuarter<Inverse>(b - d);
    Store(y + q, apc + bpd);
    Store(y + q + s, amc - jbmd);
    Store(y + q + 2 * s, apc - bpd);
    Store(y + q + 3 * s, amc + jbmd);
  }
}

template <bool Inverse>
void RunPlan(PowerOfTwoPlan& plan, Complex* data) {
  const std::size_t n = plan.n;
  if (n < 2) return;
  const Complex* src = data;
  Complex* dst = plan.work.data();
  std::size_t len = n;
  for (std::size_t pass = 0; len > 4; ++pass, len /= 4) {
    Radix4Pass<Inverse>(src, dst, len, n / len, plan.twiddles.data() + plan.passOffsets[pass]);
    src = dst;
    dst = (dst == data) ? plan.work.data() : data;
  }
  LastPass<Inverse>(src, data, len, n / len);
}

void Transform(PowerOfTwoPlan& plan, Complex* data, std::size_t n, bool inverse) {
  plan.Prepare(n);
  if (inverse)
    RunPlan<true>(plan, data);
  else
    RunPlan<false>(plan, data);
}

// Lengths 2^a 3^b 5^c run as self-sorting passes of radix 4 (then one of 2), 3 and 5 in the
// order of the power-of-two transform above: pass j splits sub-transforms of length len into
// radix r of length len / r, its outputs turned by W_len^(p v). Powers of two take the radix-4
// plan as it is, to the last bit.
template <bool Inverse>
inline void Butterfly2(V2* a) {
  const V2 x = a[0], y = a[1];
  a[0] = x + y;
  a[1] = x - y;
}

template <bool Inverse>
inline void Butterfly3(V2* a) {
  constexpr double kSin60 = 0.86602540378443864676;
  const V2 t1 = a[1] + a[2];
  const V2 t2 = a[0] - 0.5 * t1;
  const V2 t3 = kSin60 * RotateQuarter<Inverse>(a[1] - a[2]);
  a[0] = a[0] + t1;
  a[1] = t2 - t3;
  a[2] = t2 + t3;
}

template <bool Inverse>
inline void Butterfly4(V2* a) {
  const V2 apc = a[0] + a[2], amc = a[0] - a[2], bpd = a[1] + a[3];
  const V2 jbmd = RotateQuarter<Inverse>(a[1] - a[3]);
  a[0] = apc + bpd;
  a[1] = amc - jbmd;
  a[2] = apc - bpd;
  a[3] = amc + jbmd;
}

template <bool Inverse>
inline void Butterfly5(V2* a) {
  constexpr double c1 = 0.30901699437494742410, c2 = -0.80901699437494742410;
  constexpr double s1 = 0.95105651629515357212, s2 = 0.58778525229247312917;
  const V2 b1 = a[1] + a[4], b2 = a[2] + a[3], d1 = a[1] - a[4], d2 = a[2] - a[3];
  const V2 r1 = a[0] + c1 * b1 + c2 * b2, r2 = a[0] + c2 * b1 + c1 * b2;
  const V2 i1 = RotateQuarter<Inverse>(s1 * d1 + s2 * d2), i2 = RotateQuarter<Inverse>(s2 * d1 - s1 * d2);
  a[0] = a[0] + b1 + b2;
  a[1] = r1 - i1;
  a[4] = r1 + i1;
  a[2] = r2 - i2;
  a[3] = r2 + i2;
}

template <bool Inverse, int R>
inline void Butterfly(V2* a) {
  if constexpr (R == 2) Butterfly2<Inverse>(a);
  if constexpr (R == 3) Butterfly3<Inverse>(a);
  if constexpr (R == 4) Butterfly4<Inverse>(a);
  if constexpr (R == 5) Butterfly5<Inverse>(a);
}

// One pass of radix R on sub-transforms of length len, stride s = n / len; tw holds R - 1
// twiddles per p. Without twiddles (the last pass, len = R) it may run in place.
template <bool Inverse, int R>
void RadixPass(const Complex* x, Complex* y, std::size_t len, std::size_t s, const Complex* tw) {
  const std::size_t m = len / R;
  const std::size_t sm = s * m;
  for (std::size_t p = 0; p < m; ++p) {
    Rotor w[R - 1];
    if (tw)
      for (int v = 0; v < R - 1; ++v) w[v] = MakeRotor<Inverse>(tw[(R - 1) * p + v]);
    const Complex* in = x + s * p;
    Complex* out = y + R * s * p;
    for (std::size_t q = 0; q < s; ++q) {
      V2 a[R];
      for (int u = 0; u < R; ++u) a[u] = Load(in + q + u * sm);
      Butterfly<Inverse, R>(a);
      Store(out + q, a[0]);
      for (int v = 1; v < R; ++v) Store(out + q + v * s, tw ? Rotate(w[v - 1], a[v]) : a[v]);
    }
  }
}

template <bool Inverse>
void RunRadix(int r, const Complex* x, Complex* y, std::size_t len, std::size_t s, const Complex* tw) {
  switch (r) {
    case 2: return RadixPass<Inverse, 2>(x, y, len, s, tw);
    case 3: return RadixPass<Inverse, 3>(x, y, len, s, tw);
    case 4: return RadixPass<Inverse, 4>(x, y, len, s, tw);
    default: return RadixPass<Inverse, 5>(x, y, len, s, tw);
  }
}

bool IsPowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

struct MixedRadixPlan {
  std::size_t n = 0;
  std::vector<int> radices;
  std::vector<std::size_t> passOffsets;
  std::vector<Complex> twiddles;
  std::vector<Complex> work;
  PowerOfTwoPlan powerOfTwo;

  void Prepare(std::size_t length) {
    if (n == length) return;
    n = 0;
    radices.clear();
    passOffsets.clear();
    twiddles.clear();
    if (!IsPowerOfTwo(length)) {
      std::size_t rest = length;
      for (int r : {4, 2, 3, 5})
        while (rest % static_cast<std::size_t>(r) == 0 && (r != 2 || rest % 4 != 0)) {
          radices.push_back(r);
          rest /= static_cast<std::size_t>(r);
        }
      std::size_t len = length;
      for (std::size_t j = 0; j + 1 < radices.size(); ++j) {
        passOffsets.push_back(twiddles.size());
        const std::size_t r = static_cast<std::size_t>(radices[j]), stride = length / len;
        for (std::size_t p = 0; p < len / r; ++p)
          for (std::size_t v = 1; v < r; ++v) {
            // The angle from the exact index modulo the length keeps long tables accurate.
            const std::size_t e = (p * v * stride) % length;
            const double a = 2.0 * std::numbers::pi * static_cast<double>(e) / static_cast<double>(length);
            twiddles.push_back({std::cos(a), -std::sin(a)});
          }
        len /= r;
      }
      work.assign(length, Complex{});
    }
    n = length;
  }
};

template <bool Inverse>
void RunMixed(MixedRadixPlan& plan, Complex* data) {
  const std::size_t n = plan.n;
  const Complex* src = data;
  Complex* dst = plan.work.data();
  std::size_t len = n;
  const std::size_t passes = plan.radices.size();
  for (std::size_t j = 0; j + 1 < passes; ++j) {
    const int r = plan.radices[j];
    RunRadix<Inverse>(r, src, dst, len, n / len, plan.twiddles.data() + plan.passOffsets[j]);
    len /= static_cast<std::size_t>(r);
    src = dst;
    dst = (dst == data) ? plan.work.data() : data;
  }
  RunRadix<Inverse>(plan.radices[passes - 1], src, data, len, n / len, nullptr);
}

// The transform of the first n elements, n = 2^a 3^b 5^c.
void TransformSmooth(MixedRadixPlan& plan, Complex* data, std::size_t n, bool inverse) {
  if (IsPowerOfTwo(n)) return Transform(plan.powerOfTwo, data, n, inverse);
  plan.Prepare(n);
  if (inverse)
    RunMixed<true>(plan, data);
  else
    RunMixed<false>(plan, data);
}

bool IsSmooth(std::size_t n) {
  if (n == 0) return false;
  for (std::size_t r : {2u, 3u, 5u})
    while (n % r == 0) n /= r;
  return n == 1;
}

// Chirp-z state: c[j] = exp(+i*pi * j^2 / n) for j < 2n, and the transformed kernels of both
// directions, each with the n it was made for.
struct ChirpState {
  std::size_t n = 0;
  std::vector<Complex> chirp;
  std::vector<Complex> kernel[2];  // [0] forward, [1] inverse
  std::size_t kernelN[2] = {0, 0};
  std::vector<Complex> buffer;
  MixedRadixPlan plan;
};

void BuildChirp(ChirpState& st, std::size_t n) {
  if (st.n == n && st.chirp.size() == 2 * n) return;
  st.n = 0;
  st.chirp.resize(2 * n);
  // j^2 taken modulo 2n in integers keeps the angle small and exact for long transforms.
  const std::uint64_t period = 2 * static_cast<std::uint64_t>(n);
  for (std::size_t j = 0; j < 2 * n; ++j) {
    const std::uint64_t k = (static_cast<std::uint64_t>(j) * j) % period;
    const double theta = std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
    st.chirp[j] = {std::cos(theta), std::sin(theta)};
  }
  st.n = n;
}

void RunAnyLength(ChirpState& st, std::vector<Complex>& data, std::size_t n, bool inverse) {
  const std::size_t d = ConvolutionLength(2 * n - 1);
  BuildChirp(st, n);
  const std::vector<Complex>& c = st.chirp;

  std::vector<Complex>& a = st.buffer;
  a.assign(d, Complex{});
  for (std::size_t j = 0; j < n; ++j) a[j] = data[j] * (inverse ? Conj(c[j]) : c[j]);
  TransformSmooth(st.plan, a.data(), d, false);

  // The kernel is stored reversed, so output k of the convolution sits at 2n - 2 - k.
  const int dir = inverse ? 1 : 0;
  std::vector<Complex>& b = st.kernel[dir];
  if (b.size() != d || st.kernelN[dir] != n) {
    b.resize(d);
    const std::ptrdiff_t top = static_cast<std::ptrdiff_t>(2 * n) - 2;
    for (std::size_t m = 0; m < d; ++m) {
      const std::ptrdiff_t diff = top - static_cast<std::ptrdiff_t>(m);
      const Complex cm = c[static_cast<std::size_t>(diff < 0 ? -diff : diff)];
      b[m] = inverse ? cm : Conj(cm);
    }
    TransformSmooth(st.plan, b.data(), d, false);
    st.kernelN[dir] = n;
  }

  for (std::size_t m = 0; m < d; ++m) a[m] *= b[m];
  TransformSmooth(st.plan, a.data(), d, true);

  const double scale = 1.0 / static_cast<double>(d);
  for (std::size_t k = 0; k < n; ++k)
    data[k] = a[2 * n - 2 - k] * (inverse ? Conj(c[k]) : c[k]) * scale;
}

// The process-wide plans behind Fft and FftAnyLength.
struct FftCache {
  std::mutex lock;
  FftPlan direct;
  AnyLengthFftPlan chirp;
};

FftCache& Cache() {
  static FftCache cache;
  return cache;
}

std::size_t CheckedPowerOfTwo(const std::vector<Complex>& data, int log2) {
  if (log2 < 0 || log2 > 31) throw std::invalid_argument("Fft: log2 of the length out of range");
  const std::size_t n = std::size_t{1} << log2;
  if (data.size() < n) throw std::invalid_argument("Fft: data shorter than the transform");
  return n;
}

void CheckAnyLength(const std::vector<Complex>& data, int length) {
  if (length > (1 << 30)) throw std::invalid_argument("FftAnyLength: length out of range");
  if (length >= 1 && data.size() < static_cast<std::size_t>(length))
    throw std::invalid_argument("FftAnyLength: data shorter than the transform");
}

}  // namespace

std::size_t NextSmoothLength(std::size_t n) {
  if (n <= 1) return 1;
  std::uint64_t best = 1;
  while (best < n) best *= 2;
  for (std::uint64_t p5 = 1; p5 < best; p5 *= 5)
    for (std::uint64_t p35 = p5; p35 < best; p35 *= 3) {
      std::uint64_t x = p35;
      while (x < n) x *= 2;
      if (x < best) best = x;
    }
  return static_cast<std::size_t>(best);
}

std::size_t ConvolutionLength(std::size_t n) {
  std::size_t power = 1;
  while (power < n) power *= 2;
  if (power <= kSmallConvolution) return power;
  const std::size_t smooth = NextSmoothLength(n);
  // Radix-3 and radix-5 passes cost more per element than radix-4 ones: a smooth length has
  // to save a tenth of the power of two to pay.
  return smooth * 10 <= power * 9 ? smooth : power;
}

struct SmoothFftPlan::State : MixedRadixPlan {};

SmoothFftPlan::SmoothFftPlan() = default;
SmoothFftPlan::~SmoothFftPlan() = default;
SmoothFftPlan::SmoothFftPlan(SmoothFftPlan&&) noexcept = default;
SmoothFftPlan& SmoothFftPlan::operator=(SmoothFftPlan&&) noexcept = default;

void SmoothFftPlan::Run(std::vector<Complex>& data, std::size_t n, bool inverse) {
  if (!IsSmooth(n) || n > (std::size_t{1} << 31))
    throw std::invalid_argument("SmoothFftPlan: length not of the form 2^a 3^b 5^c");
  if (data.size() < n) throw std::invalid_argument("SmoothFftPlan: data shorter than the transform");
  if (n == 1) return;
  if (!state_) state_ = std::make_unique<State>();
  TransformSmooth(*state_, data.data(), n, inverse);
}

struct FftPlan::State : PowerOfTwoPlan {};
struct AnyLengthFftPlan::State : ChirpState {};

FftPlan::FftPlan() = default;
FftPlan::~FftPlan() = default;
FftPlan::FftPlan(FftPlan&&) noexcept = default;
FftPlan& FftPlan::operator=(FftPlan&&) noexcept = default;

void FftPlan::Run(std::vector<Complex>& data, int log2, bool inverse) {
  const std::size_t n = CheckedPowerOfTwo(data, log2);
  if (n == 1) return;
  if (!state_) state_ = std::make_unique<State>();
  Transform(*state_, data.data(), n, inverse);
}

AnyLengthFftPlan::AnyLengthFftPlan() = default;
AnyLengthFftPlan::~AnyLengthFftPlan() = default;
AnyLengthFftPlan::AnyLengthFftPlan(AnyLengthFftPlan&&) noexcept = default;
AnyLengthFftPlan& AnyLengthFftPlan::operator=(AnyLengthFftPlan&&) noexcept = default;

void AnyLengthFftPlan::Run(std::vector<Complex>& data, int length, bool inverse) {
  CheckAnyLength(data, length);
  if (length <= 1) return;
  if (!state_) state_ = std::make_unique<State>();
  RunAnyLength(*state_, data, static_cast<std::size_t>(length), inverse);
}

void Fft(std::vector<Complex>& data, int log2, bool inverse) {
  if (CheckedPowerOfTwo(data, log2) == 1) return;
  FftCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.direct.Run(data, log2, inverse);
}

void FftAnyLength(std::vector<Complex>& data, int length, bool inverse) {
  CheckAnyLength(data, length);
  if (length <= 1) return;
  FftCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.chirp.Run(data, length, inverse);
}

}  // namespace orbel
