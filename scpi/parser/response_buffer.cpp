#include "scpi/parser/response_buffer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include <unistd.h>

#include "scpi/servers/kept_response_memory.h"
#include "scpi/servers/server_bounds.h"

namespace orbel {

namespace {

// Room for "%+.10E" of any double: sign, 12 digits and point, "E", sign, 3 digits.
constexpr std::size_t kRealChars = 24;
// The least memory a response grows to: short answers follow one another without a growth each.
constexpr std::size_t kFirstResponseBytes = 256;

// The definite-length block header "#8" and eight digits of the byte count, into out's first
// ten bytes (the bound keeps every count within eight digits).
void WriteBlockHeader(char* out, std::size_t bytes) {
  char header[24];  // "#8" and any size_t
  std::snprintf(header, sizeof header, "#8%08zu", bytes);
  std::memcpy(out, header, 10);
}

// The "%+.10E" text of x into out; its length. A non-finite value stands as SCPI's number.
std::size_t ScpiRealChars(double x, char* out) {
  if (std::isnan(x)) x = 9.91e37;
  else if (std::isinf(x)) x = x > 0 ? 9.9e37 : -9.9e37;
  char* p = out;
  if (!std::signbit(x)) *p++ = '+';
  const auto r = std::to_chars(p, out + kRealChars, x, std::chars_format::scientific, 10);
  for (char* q = p; q < r.ptr; ++q)
    if (*q == 'e') {
      *q = 'E';
      break;
    }
  return static_cast<std::size_t>(r.ptr - out);
}

// A double as the nearest float; beyond the float's range an infinity of its sign (the
// conversion itself would be undefined there).
float ToFloat(double x) {
  if (x > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (x < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(x);
}

// The bits of one value as an IEEE float of `Bits`' size, in the block's byte order.
template <class Bits>
Bits BlockBits(double x, bool reverse) {
  if constexpr (sizeof(Bits) == 8) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return reverse ? __builtin_bswap64(bits) : bits;
  } else {
    const auto bits = std::bit_cast<std::uint32_t>(ToFloat(x));
    return reverse ? __builtin_bswap32(bits) : bits;
  }
}

// The first n values of a run as IEEE floats of `Bits`' size into out, NORMal most
// significant byte first: each value turned round whole where the host's order is the other.
// Complex values count as their two parts, real first. One plain loop over the array: the
// largest sweep's block costs little more than a copy of its bytes.
template <class Bits>
void StoreRun(char* out, std::span<const double> values, std::size_t n, bool reverse) {
  for (std::size_t i = 0; i < n; ++i) {
    const Bits bits = BlockBits<Bits>(values[i], reverse);
    std::memcpy(out + sizeof(Bits) * i, &bits, sizeof(Bits));
  }
}

// A block of complex values holds whole items: n is even.
template <class Bits>
void StoreRun(char* out, std::span<const Complex> values, std::size_t n, bool reverse) {
  for (std::size_t i = 0; i < n / 2; ++i) {
    const Bits bits[2] = {BlockBits<Bits>(values[i].re, reverse), BlockBits<Bits>(values[i].im, reverse)};
    std::memcpy(out + 2 * sizeof(Bits) * i, bits, sizeof bits);
  }
}

template <class Values>
void StoreBlockValues(char* out, std::size_t n, std::size_t size, ByteOrder order, const Values& values) {
  const bool reverse = (std::endian::native == std::endian::little) == (order == ByteOrder::Normal);
  if (size == 8) StoreRun<std::uint64_t>(out, values, n, reverse);
  else StoreRun<std::uint32_t>(out, values, n, reverse);
}

}  // namespace

std::string FormatScpiReal(double x) {
  char text[kRealChars];
  return std::string(text, ScpiRealChars(x, text));
}

std::string QuoteScpiString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  // The runs between quotes whole: a folder's catalog is megabytes of text.
  for (std::size_t from = 0;;) {
    const std::size_t quote = text.find('"', from);
    if (quote == std::string_view::npos) {
      out.append(text.substr(from));
      break;
    }
    out.append(text.substr(from, quote + 1 - from));
    out += '"';
    from = quote + 1;
  }
  out += '"';
  return out;
}

ScpiResponseBuffer::ScpiResponseBuffer(std::function<void(int)> errorSink, std::size_t capacity)
    : errorSink_(std::move(errorSink)), capacity_(capacity) {}

ScpiResponseBuffer::~ScpiResponseBuffer() {
  if (kept_) kept_->Give(std::move(bytes_));
}

void ScpiResponseBuffer::Begin() {
  bytes_.SetSize(0);
  full_ = false;
  blockFlag_ = false;
}

std::size_t ScpiResponseBuffer::Remaining() const {
  if (full_ || capacity_ == 0 || bytes_.Size() + 1 >= capacity_) return 0;
  return capacity_ - 1 - bytes_.Size();
}

bool ScpiResponseBuffer::Reserve(std::size_t total) {
  if (total <= bytes_.Capacity()) return true;
  if (kept_ && total > kKeptBufferBytes) {
    if (std::optional<ResponseBytes> memory = kept_->Take(total + 1)) {
      if (bytes_.Size() > 0) std::memcpy(memory->Data(), bytes_.Data(), bytes_.Size());
      memory->SetSize(bytes_.Size());
      bytes_ = std::move(*memory);
      return true;
    }
  }
  try {
    // Doubling, as a string would, but never past the bound: the largest response holds no
    // more than its bytes. One byte more for the message's closing line feed (the bound keeps
    // it), which would otherwise grow and copy a large answer once more.
    bytes_.Reserve(std::max(total + 1, std::min(std::max(2 * bytes_.Capacity(), kFirstResponseBytes), capacity_)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

char* ScpiResponseBuffer::Extend(std::size_t n) {
  const std::size_t at = bytes_.Size();
  if (!Reserve(at + n)) return nullptr;
  bytes_.SetSize(at + n);
  return bytes_.Data() + at;
}

bool ScpiResponseBuffer::Append(std::string_view bytes) {
  if (bytes.size() > Remaining()) return false;
  if (bytes.empty()) return true;
  char* const out = Extend(bytes.size());
  if (!out) {
    full_ = true;
    return false;
  }
  std::memcpy(out, bytes.data(), bytes.size());
  return true;
}

void ScpiResponseBuffer::AppendLineFeed() {
  // The terminator's byte is reserved by the bound, not by the allocation: a response that
  // cannot take it is sent without one.
  if (char* const out = Extend(1)) *out = '\n';
}

void ScpiResponseBuffer::WriteSeparator() {
  if (!Empty() && Remaining() >= 1) Append(";");
}

void ScpiResponseBuffer::WriteText(std::string_view text) {
  WriteSeparator();
  blockFlag_ = false;
  if (text.empty()) {
    errorSink_(kErrQueryNoData);
    return;
  }
  const std::size_t room = Remaining();
  if (text.size() > room) {
    Append(text.substr(0, room));
    errorSink_(kErrQueryTruncated);
    return;
  }
  if (!Append(text)) errorSink_(kErrQueryTruncated);
}

void ScpiResponseBuffer::WriteString(std::string_view text) { WriteText(text); }

void ScpiResponseBuffer::WriteQuotedString(std::string_view text) { WriteText(QuoteScpiString(text)); }

void ScpiResponseBuffer::Scalar(std::string_view text, std::size_t needMoreThan) {
  WriteSeparator();
  blockFlag_ = false;
  const std::size_t room = Remaining();
  if (room <= needMoreThan || text.size() > room || !Append(text)) errorSink_(kErrQueryTruncated);
}

void ScpiResponseBuffer::WriteUInt8(std::uint8_t value) { Scalar(std::to_string(value), 2); }
void ScpiResponseBuffer::WriteUInt16(std::uint16_t value) { Scalar(std::to_string(value), 4); }
void ScpiResponseBuffer::WriteBool(bool value) { Scalar(value ? "1" : "0", 0); }
void ScpiResponseBuffer::WriteInt(std::int32_t value) { Scalar(std::to_string(value), 10); }
void ScpiResponseBuffer::WriteReal(double value) { Scalar(FormatScpiReal(value), 17); }

void ScpiResponseBuffer::List(std::size_t count, std::size_t needBefore,
                              const std::function<std::string(std::size_t)>& text) {
  WriteSeparator();
  blockFlag_ = false;
  if (count == 0) {
    errorSink_(kErrQueryNoData);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::string t = text(i);
    const std::size_t room = Remaining();
    if (room < needBefore || t.size() + 1 > room || !Append(t) || !Append(",")) {
      errorSink_(kErrQueryTruncated);
      return;  // what fitted stays, with its last comma
    }
  }
  bytes_.SetSize(bytes_.Size() - 1);
}

template <class Value>
void ScpiResponseBuffer::Reals(std::size_t count, const Value& value) {
  WriteSeparator();
  blockFlag_ = false;
  if (count == 0) {
    errorSink_(kErrQueryNoData);
    return;
  }
  // Grows as it goes when this fails; a failed growth below counts as full.
  Reserve(bytes_.Size() + std::min(count * 18, Remaining() + 1));
  char t[kRealChars + 1];
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t room = Remaining();
    // Formatted straight into the response where the longest text fits there; near the bound
    // or the end of the memory through a text of its own, so nothing is written past either.
    const std::size_t at = bytes_.Size();
    if (room > kRealChars && at + kRealChars + 1 <= bytes_.Capacity()) {
      char* const out = bytes_.Data() + at;
      const std::size_t n = ScpiRealChars(value(i), out);
      out[n] = ',';
      bytes_.SetSize(at + n + 1);
      continue;
    }
    const std::size_t n = ScpiRealChars(value(i), t);
    t[n] = ',';
    if (room < 19 || n + 1 > room || !Append(std::string_view(t, n + 1))) {
      errorSink_(kErrQueryTruncated);
      return;  // what fitted stays, with its last comma
    }
  }
  bytes_.SetSize(bytes_.Size() - 1);
}

void ScpiResponseBuffer::WriteRealList(const std::vector<double>& values) {
  Reals(values.size(), [&](std::size_t i) { return values[i]; });
}

void ScpiResponseBuffer::ComplexList(std::span<const Complex> values) {
  Reals(values.size() * 2, [&](std::size_t i) {
    const Complex& v = values[i / 2];
    return i % 2 == 0 ? v.re : v.im;
  });
}

void ScpiResponseBuffer::WriteIntList(const std::vector<std::int32_t>& values) {
  List(values.size(), 11, [&](std::size_t i) { return std::to_string(values[i]); });
}

template <class Values>
void ScpiResponseBuffer::Block(std::size_t count, std::size_t valuesPerItem, const Values& values) {
  WriteSeparator();
  blockFlag_ = false;
  if (count == 0) {
    errorSink_(kErrQueryNoData);
    return;
  }
  const std::size_t room = Remaining();
  if (room <= 9) {
    errorSink_(kErrQueryTruncated);
    return;
  }
  const std::size_t size = format_ == DataFormat::Real32 ? 4 : 8;
  const std::size_t itemBytes = size * valuesPerItem;
  std::size_t items = count / valuesPerItem;
  const std::size_t fit = (room - 10) / itemBytes;
  bool cut = false;
  if (items > fit) {
    items = fit;
    cut = true;
  }
  const std::size_t bytes = items * itemBytes;
  char* const out = Extend(10 + bytes);
  if (!out) {
    full_ = true;
    errorSink_(kErrQueryTruncated);
    return;
  }
  WriteBlockHeader(out, bytes);
  StoreBlockValues(out + 10, items * valuesPerItem, size, order_, values);
  blockFlag_ = true;
  if (cut) errorSink_(kErrQueryTruncated);
}

void ScpiResponseBuffer::WriteRealBlock(const std::vector<double>& values) {
  if (format_ == DataFormat::Ascii) return WriteRealList(values);
  Block(values.size(), 1, std::span<const double>(values));
}

void ScpiResponseBuffer::WriteComplexValues(std::span<const Complex> values) {
  if (format_ == DataFormat::Ascii) return ComplexList(values);
  Block(values.size() * 2, 2, values);
}

void ScpiResponseBuffer::WriteFileBlock(int fd, std::uint64_t size) {
  WriteSeparator();
  blockFlag_ = false;
  const std::size_t room = Remaining();
  if (room <= 9) {
    errorSink_(kErrQueryTruncated);
    return;
  }
  if (size == 0) {
    errorSink_(kErrQueryNoData);
    return;
  }
  const std::size_t offered = room - 10;
  const std::size_t want = size > offered ? offered : static_cast<std::size_t>(size);
  const std::size_t at = bytes_.Size();
  char* const out = Extend(10 + want);
  if (!out) {
    full_ = true;
    errorSink_(kErrQueryTruncated);
    return;
  }
  // A file that shrank meanwhile gives what it still had.
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd, out + 10 + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got == 0) {
    bytes_.SetSize(at);
    errorSink_(kErrQueryNoData);
    return;
  }
  bytes_.SetSize(at + 10 + got);
  WriteBlockHeader(out, got);
  blockFlag_ = true;
  if (size > offered) errorSink_(kErrQueryTruncated);
}

void ScpiResponseBuffer::WriteDataFormat() {
  WriteText(format_ == DataFormat::Ascii ? "ASC" : format_ == DataFormat::Real ? "REAL" : "REAL32");
}

void ScpiResponseBuffer::WriteByteOrder() { WriteText(order_ == ByteOrder::Normal ? "NORM" : "SWAP"); }

void ScpiResponseBuffer::PushFormat(DataFormat f, ByteOrder o) {
  savedFormat_ = format_;
  savedOrder_ = order_;
  format_ = f;
  order_ = o;
}

void ScpiResponseBuffer::PopFormat() {
  format_ = savedFormat_;
  order_ = savedOrder_;
}

}  // namespace orbel
