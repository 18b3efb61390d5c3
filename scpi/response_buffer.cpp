/*
 * Assembles the answers of one program message into a single bounded text. Begin empties it, then
 * each write puts a ";" before its answer if something is already there, clears the block flag,
 * checks the room left and appends. Numbers, lists and binary blocks share this path and report
 * missing data or truncation through the error sink instead of throwing. The data format and byte
 * order steer the block writers, which fall back to lists in ASCII format.
 */
#include "scpi/response_buffer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/number_text.h"

namespace orbel {

std::string FormatScpiReal(double x) {
  // SCPI has no text for these values, so NaN goes out as 9.91e37 and the infinities as plus or
  // minus 9.9e37.
  if (std::isnan(x)) x = 9.91e37;
  else if (std::isinf(x)) x = x > 0 ? 9.9e37 : -9.9e37;
  std::string text = FormatExponent(x, 11);
  if (text[0] != '-') text.insert(text.begin(), '+');
  return text;
}

std::string QuoteScpiString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    // A quote inside the text is doubled, so a"b becomes "a""b" and the reader can tell it from
    // the closing one.
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

ScpiResponseBuffer::ScpiResponseBuffer(std::function<void(int)> errorSink, std::size_t capacity)
    : errorSink_(std::move(errorSink)), capacity_(capacity) {}

void ScpiResponseBuffer::Begin() {
  text_.clear();
  full_ = false;
  blockFlag_ = false;
}

std::size_t ScpiResponseBuffer::Remaining() const {
  // One byte of the capacity is kept back for the line feed: with capacity 10 and 4 bytes held, 5
  // remain. The test comes first because the unsigned subtraction below would wrap on a full
  // buffer. After a failed allocation nothing more fits until Begin.
  if (full_ || capacity_ == 0 || text_.size() + 1 >= capacity_) return 0;
  return capacity_ - 1 - text_.size();
}

bool ScpiResponseBuffer::Append(std::string_view bytes) {
  if (bytes.size() > Remaining()) return false;
  try {
    text_.append(bytes);
  } catch (const std::bad_alloc&) {
    full_ = true;
    return false;
  }
  return true;
}

void ScpiResponseBuffer::AppendLineFeed() {
  try {
    text_ += '\n';
  } catch (const std::bad_alloc&) {
    // The terminator's byte is reserved by the bound, not by the allocation: a response
    // that cannot take it is sent without one.
  }
}

void ScpiResponseBuffer::WriteSeparator() {
  if (!text_.empty() && Remaining() >= 1) Append(";");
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
  // The room must exceed a fixed width for the type, whatever the value: a UInt8 needs 3 bytes
  // free, so even "7" is refused with 2 left. A number is written whole or not at all, unlike
  // WriteText, which keeps the part that fits.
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
    // Each element needs room for its comma as well, the last one included, since the comma is
    // removed only after the loop.
    if (room < needBefore || t.size() + 1 > room || !Append(t) || !Append(",")) {
      errorSink_(kErrQueryTruncated);
      return;  // what fitted stays, with its last comma
    }
  }
  text_.pop_back();
}

void ScpiResponseBuffer::WriteRealList(const std::vector<double>& values) {
  List(values.size(), 19, [&](std::size_t i) { return FormatScpiReal(values[i]); });
}

void ScpiResponseBuffer::WriteComplexList(const std::vector<Complex>& values) {
  List(values.size() * 2, 19, [&](std::size_t i) {
    const Complex& v = values[i / 2];
    return FormatScpiReal(i % 2 == 0 ? v.re : v.im);
  });
}

void ScpiResponseBuffer::WriteIntList(const std::vector<std::int32_t>& values) {
  List(values.size(), 11, [&](std::size_t i) { return std::to_string(values[i]); });
}

void ScpiResponseBuffer::Block(const double* values, std::size_t count, std::size_t valuesPerItem) {
  WriteSeparator();
  blockFlag_ = false;
  if (count == 0) {
    errorSink_(kErrQueryNoData);
    return;
  }
  const std::size_t room = Remaining();
  // The block header takes 10 bytes, "#8" and eight digits; with less room the subtraction below
  // would wrap.
  if (room <= 9) {
    errorSink_(kErrQueryTruncated);
    return;
  }
  const std::size_t size = format_ == DataFormat::Real32 ? 4 : 8;
  const std::size_t itemBytes = size * valuesPerItem;
  std::size_t items = count / valuesPerItem;
  // Only whole items are sent, so a complex value is never split. With 50 bytes of room and Real32
  // pairs of 8 bytes, fit is 5: of 7 pairs, 5 go out under the header "#800000040" and the
  // truncation is reported.
  const std::size_t fit = (room - 10) / itemBytes;
  bool cut = false;
  if (items > fit) {
    items = fit;
    cut = true;
  }
  const std::size_t bytes = items * itemBytes;
  char header[16];
  std::snprintf(header, sizeof header, "#8%08zu", bytes);
  std::string block(header);
  block.reserve(10 + bytes);
  const std::size_t n = items * valuesPerItem;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t bits = 0;
    if (size == 8) {
      std::memcpy(&bits, &values[i], 8);
    } else {
      const float f = static_cast<float>(values[i]);
      std::uint32_t b32 = 0;
      std::memcpy(&b32, &f, 4);
      bits = b32;
    }
    // NORMal is most significant byte first, SWAPped least significant first.
    for (std::size_t b = 0; b < size; ++b) {
      // Shifting the integer makes the output independent of the machine's own byte order. The
      // 4-byte value 1.0 (0x3F800000) leaves as 3F 80 00 00 in normal order and as 00 00 80 3F
      // when swapped.
      const std::size_t shift = 8 * (order_ == ByteOrder::Swapped ? b : size - 1 - b);
      block += static_cast<char>((bits >> shift) & 0xFF);
    }
  }
  if (!Append(block)) {
    errorSink_(kErrQueryTruncated);
    return;
  }
  // Set only once the block is in the text; RunMessage asks whether the response ends with a block
  // before it adds a line feed.
  blockFlag_ = true;
  if (cut) errorSink_(kErrQueryTruncated);
}

void ScpiResponseBuffer::WriteRealBlock(const std::vector<double>& values) {
  if (format_ == DataFormat::Ascii) return WriteRealList(values);
  Block(values.data(), values.size(), 1);
}

void ScpiResponseBuffer::WriteComplexBlock(const std::vector<Complex>& values) {
  if (format_ == DataFormat::Ascii) return WriteComplexList(values);
  std::vector<double> flat;
  flat.reserve(values.size() * 2);
  for (const Complex& v : values) {
    flat.push_back(v.re);
    flat.push_back(v.im);
  }
  Block(flat.data(), flat.size(), 2);
}

void ScpiResponseBuffer::WriteDataFormat() {
  WriteText(format_ == DataFormat::Ascii ? "ASC" : format_ == DataFormat::Real ? "REAL" : "REAL32");
}

void ScpiResponseBuffer::WriteByteOrder() { WriteText(order_ == ByteOrder::Normal ? "NORM" : "SWAP"); }

// There is one saved pair, not a stack: a second push before PopFormat overwrites the format to
// return to.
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
