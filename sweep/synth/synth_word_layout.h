#pragma once
// A synthesizer word's bit layout as data: a table of rows, one a field, each naming the
// member, the bits it takes and how its value is stored there. The one table drives both the
// pack (a zero-filled word with every row's value placed) and the reader (every read row's
// value taken back). Multi-byte fields are little-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace orbel {

using TSynthWord = std::array<std::uint8_t, 16>;

// How a row stores its field's value.
enum class TFieldCode : std::uint8_t {
  Plain,     // as given: the pack ORs it in within the row's bytes (the caller keeps it in range)
  Masked,    // as given, cut to the row's width
  Flag,      // 1 for any non-zero value
  NotFlag,   // 1 for zero, and zero reads back as 1
  Log2,      // the exponent of a power of two (other values give the floor); reads the power
  LessOne,   // the value less one, cut to the width; reads back as stored + 1, cut to the width
  Skip32To47,  // 0..31 as they are, 32 and above stored 16 higher; reads back the other way
};

// The member a row reads and writes: a 32-bit or a 64-bit field of F.
template <class F>
struct TFieldMember {
  constexpr TFieldMember() = default;
  constexpr TFieldMember(std::uint32_t F::*narrow) : Narrow(narrow) {}
  constexpr TFieldMember(std::uint64_t F::*wide) : Wide(wide) {}
  constexpr std::uint64_t Get(const F& f) const { return Narrow != nullptr ? f.*Narrow : f.*Wide; }
  constexpr void Set(F& f, std::uint64_t v) const {
    if (Narrow != nullptr)
      f.*Narrow = static_cast<std::uint32_t>(v);
    else
      f.*Wide = v;
  }
  std::uint32_t F::*Narrow = nullptr;
  std::uint64_t F::*Wide = nullptr;
};

template <class F>
struct TWordField {
  using Fields = F;
  TFieldMember<F> Member;
  std::uint8_t Byte;   // the byte the field starts in
  std::uint8_t Bit;    // its first bit in that byte, 0..7
  std::uint8_t Width;  // the bits it takes, counted on from there across the following bytes
  TFieldCode Code = TFieldCode::Plain;
  // A second place of a field that another row reads, or a field the reader leaves alone.
  bool PackOnly = false;
};
inline constexpr bool kPackOnly = true;

namespace synth_word_layout {

constexpr std::uint64_t Mask(int width) { return width >= 64 ? ~0ull : (1ull << width) - 1; }

constexpr std::uint64_t Log2(std::uint64_t v) {
  std::uint64_t n = 0;
  for (; v > 1; v >>= 1) ++n;
  return n;
}

// The bytes a row touches: from its byte to the one holding its last bit.
template <class F>
constexpr int ByteCount(const TWordField<F>& row) {
  return (row.Bit + row.Width + 7) / 8;
}

constexpr std::uint64_t Stored(TFieldCode code, std::uint64_t v, int width) {
  switch (code) {
    case TFieldCode::Plain: return v;
    case TFieldCode::Masked: return v & Mask(width);
    case TFieldCode::Flag: return v != 0 ? 1 : 0;
    case TFieldCode::NotFlag: return v == 0 ? 1 : 0;
    case TFieldCode::Log2: return Log2(v);
    case TFieldCode::LessOne: return (v - 1) & Mask(width);
    case TFieldCode::Skip32To47: return v < 32 ? v : v + 16;
  }
  return v;
}

constexpr std::uint64_t Loaded(TFieldCode code, std::uint64_t raw, int width) {
  switch (code) {
    case TFieldCode::NotFlag: return raw == 0 ? 1 : 0;
    case TFieldCode::Log2: return 1ull << raw;
    case TFieldCode::LessOne: return (raw + 1) & Mask(width);
    case TFieldCode::Skip32To47: return raw < 32 ? raw : raw - 16;
    default: return raw;
  }
}

}  // namespace synth_word_layout

// The value a row holds in w (the reader's view of one field).
template <class F>
[[gnu::always_inline]] constexpr std::uint64_t ReadWordField(const TWordField<F>& row, const TSynthWord& w) {
  using namespace synth_word_layout;
  std::uint64_t raw = 0;
  for (int i = 0; i < ByteCount(row); ++i) raw |= std::uint64_t(w[row.Byte + i]) << (8 * i);
  return Loaded(row.Code, (raw >> row.Bit) & Mask(row.Width), row.Width);
}

namespace synth_word_layout {

// One row's step of the pack and of the reader; the row a constant, so that each step
// compiles to the shifts and masks of that field alone.
template <const auto& Layout, std::size_t I, class F>
[[gnu::always_inline]] constexpr void PlaceRow(const F& f, TSynthWord& w) {
  constexpr auto row = Layout[I];
  const std::uint64_t placed = Stored(row.Code, row.Member.Get(f), row.Width) << row.Bit;
  for (int i = 0; i < ByteCount(row); ++i) w[row.Byte + i] |= static_cast<std::uint8_t>(placed >> (8 * i));
}

template <const auto& Layout, std::size_t I, class F>
[[gnu::always_inline]] constexpr void TakeRow(const TSynthWord& w, F& f) {
  constexpr auto row = Layout[I];
  if constexpr (!row.PackOnly) row.Member.Set(f, ReadWordField(row, w));
}

template <const auto& Layout>
inline constexpr std::size_t kRowCount = std::tuple_size_v<std::remove_cvref_t<decltype(Layout)>>;

}  // namespace synth_word_layout

// The pack and the reader of a layout, one step per row.
template <const auto& Layout, class F>
constexpr TSynthWord PackWord(const F& f) {
  TSynthWord w{};
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (synth_word_layout::PlaceRow<Layout, I>(f, w), ...);
  }(std::make_index_sequence<synth_word_layout::kRowCount<Layout>>{});
  return w;
}

// The fields of w; what no read row names keeps its default.
template <const auto& Layout>
constexpr auto ReadWord(const TSynthWord& w) {
  typename std::remove_cvref_t<decltype(Layout[0])>::Fields into{};
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (synth_word_layout::TakeRow<Layout, I>(w, into), ...);
  }(std::make_index_sequence<synth_word_layout::kRowCount<Layout>>{});
  return into;
}

// One table of the rows of a and then those of b (layouts that share rows name them once).
template <class F, std::size_t N, std::size_t M>
constexpr std::array<TWordField<F>, N + M> JoinRows(const std::array<TWordField<F>, N>& a,
                                                    const std::array<TWordField<F>, M>& b) {
  std::array<TWordField<F>, N + M> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = a[i];
  for (std::size_t i = 0; i < M; ++i) rows[N + i] = b[i];
  return rows;
}

}  // namespace orbel
