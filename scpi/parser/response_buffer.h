#pragma once
// The response of one program message and its writers: answers joined by ";", list elements
// by ",", reals as "%+.10E", and definite-length blocks of IEEE values selected by the data
// format and byte order. Answers that do not fit are cut and report 404, empty ones 403.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/numerics/complex.h"
#include "scpi/parser/response_bytes.h"

namespace orbel {

class KeptResponseMemory;

enum class DataFormat : std::uint8_t { Ascii = 0, Real = 1, Real32 = 2 };
enum class ByteOrder : std::uint8_t { Normal = 0, Swapped = 1 };

inline constexpr int kErrQueryNoData = 403;
inline constexpr int kErrQueryTruncated = 404;

// "%+.10E"; a non-finite value as SCPI's convention has it (NaN 9.91E+37, +Inf 9.9E+37,
// -Inf -9.9E+37), which scripts written for bench instruments expect.
std::string FormatScpiReal(double x);
// A quoted string as IEEE 488.2 writes it: double quotes around, inner ones doubled.
std::string QuoteScpiString(std::string_view text);

class ScpiResponseBuffer {
public:
  static constexpr std::size_t kCapacity = 20'000'000;

  // errorSink queues 403 and 404; capacity is the whole buffer, one byte of it kept for the
  // final line feed. The buffer grows as used; a failed allocation counts as full.
  ScpiResponseBuffer(std::function<void(int)> errorSink, std::size_t capacity = kCapacity);
  // A large response's memory goes back to `kept`, if one was given.
  ~ScpiResponseBuffer();
  ScpiResponseBuffer(const ScpiResponseBuffer&) = delete;
  ScpiResponseBuffer& operator=(const ScpiResponseBuffer&) = delete;

  // A large response takes its memory from `kept` when that holds enough, and leaves its own
  // there at the end; `kept` outlives this buffer.
  void KeepMemoryIn(KeptResponseMemory* kept) { kept_ = kept; }

  void Begin();  // empties the response at the start of a message
  std::string_view Text() const { return bytes_.View(); }
  bool Empty() const { return bytes_.Size() == 0; }
  std::size_t MemoryBytes() const { return bytes_.Capacity(); }  // its bytes and room to grow
  bool EndsWithBlock() const { return blockFlag_; }
  void AppendLineFeed();  // the final terminator: always fits
  std::size_t Remaining() const;

  void WriteSeparator();
  void WriteText(std::string_view text);
  void WriteString(std::string_view text);
  void WriteQuotedString(std::string_view text);
  void WriteUInt8(std::uint8_t value);
  void WriteUInt16(std::uint16_t value);
  void WriteBool(bool value);
  void WriteInt(std::int32_t value);
  void WriteReal(double value);
  void WriteRealList(const std::vector<double>& values);
  void WriteComplexList(const std::vector<Complex>& values) { ComplexList(values); }
  void WriteIntList(const std::vector<std::int32_t>& values);
  void WriteRealBlock(const std::vector<double>& values);
  void WriteComplexBlock(const std::vector<Complex>& values) { WriteComplexValues(values); }
  // The values as the data format has them: a block of REAL or REAL32, or the ASCII list.
  void WriteComplexValues(std::span<const Complex> values);
  // A file's bytes as a definite-length block ("#8" and eight digits), read from the open
  // descriptor straight into the response: at most the room less the header. 404 when the
  // header does not fit or the file (of `size` bytes) is larger than the room, the part that
  // fits still answered; 403 when nothing was read.
  void WriteFileBlock(int fd, std::uint64_t size);
  void WriteDataFormat();
  void WriteByteOrder();

  DataFormat Format() const { return format_; }
  ByteOrder Order() const { return order_; }
  void SetFormat(DataFormat f) { format_ = f; }
  void SetOrder(ByteOrder o) { order_ = o; }
  // FORMat:PUSH keeps one level; FORMat:POP without a push restores ASCii and NORMal.
  void PushFormat(DataFormat f, ByteOrder o);
  void PopFormat();

private:
  // Room for `total` bytes in all and the closing line feed; false when no memory is left
  // (nothing changed then).
  bool Reserve(std::size_t total);
  // n more bytes at the end, the caller's to write; nothing when no memory is left.
  char* Extend(std::size_t n);
  bool Append(std::string_view bytes);
  void Scalar(std::string_view text, std::size_t needMoreThan);
  // Writes count elements, element i as text(i), separated by ",".
  void List(std::size_t count, std::size_t needBefore, const std::function<std::string(std::size_t)>& text);
  // The real lists, element i value(i): as "%+.10E" texts separated by ",", or as a block of
  // count / valuesPerItem whole items. Each value is written in place, without a text or a
  // copy of its own, so that the largest sweep's lists cost little more than their bytes.
  template <class Value>
  void Reals(std::size_t count, const Value& value);
  void ComplexList(std::span<const Complex> values);
  // A block of the count values of `values` (doubles, or complex values counted as two),
  // count / valuesPerItem whole items.
  template <class Values>
  void Block(std::size_t count, std::size_t valuesPerItem, const Values& values);

  std::function<void(int)> errorSink_;
  std::size_t capacity_;
  ResponseBytes bytes_;
  KeptResponseMemory* kept_ = nullptr;
  bool full_ = false;
  bool blockFlag_ = false;
  DataFormat format_ = DataFormat::Ascii;
  ByteOrder order_ = ByteOrder::Normal;
  DataFormat savedFormat_ = DataFormat::Ascii;
  ByteOrder savedOrder_ = ByteOrder::Normal;
};

}  // namespace orbel
