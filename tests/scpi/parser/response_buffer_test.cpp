// The response writers: ASCII forms, both block formats in both byte orders (decoded here),
// the 403 and 404 cuts, FORMat:PUSH/POP and quoted strings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "scpi/parser/response_buffer.h"

namespace orbel {
namespace {

// Writes answers into a response buffer and compares the resulting text and the error numbers it
// reported. The fixture joins a buffer to a list that its error callback fills, so each test sees
// both. Successive writes are separated by semicolons and the values of a list by commas. Begin
// empties the text but keeps the format and byte order, which lets one buffer serve several block
// checks in a row.
struct Writer {
  // The callback holds this object's address, so a Writer must stay where it was built and not be
  // copied or moved.
  explicit Writer(std::size_t capacity = ScpiResponseBuffer::kCapacity)
      : buffer([this](int e) { errors.push_back(e); }, capacity) {}
  // Declared before the buffer because members are built in that order, so the list exists before
  // the callback can be used.
  std::vector<int> errors;
  ScpiResponseBuffer buffer;
  std::string Text() const { return std::string(buffer.Text()); }
};

TEST(ResponseBuffer, AsciiForms) {
  Writer w;
  w.buffer.WriteReal(1.5);
  w.buffer.WriteReal(-2.25e-300);
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int
  // literal.
  w.buffer.WriteInt(-2147483647 - 1);
  w.buffer.WriteUInt8(255);
  w.buffer.WriteUInt16(65535);
  w.buffer.WriteBool(true);
  w.buffer.WriteString("text");
  w.buffer.WriteQuotedString("say \"hi\"");
  w.buffer.WriteRealList({1, -0.5});
  w.buffer.WriteComplexList({{1, 2}});
  w.buffer.WriteIntList({3, -4});
  EXPECT_EQ(w.Text(),
            "+1.5000000000E+00;-2.2500000000E-300;-2147483648;255;65535;1;text;\"say \"\"hi\"\"\";"
            "+1.0000000000E+00,-5.0000000000E-01;+1.0000000000E+00,+2.0000000000E+00;3,-4");
  EXPECT_TRUE(w.errors.empty());
  EXPECT_FALSE(w.buffer.EndsWithBlock());
}

TEST(ResponseBuffer, NonFiniteValuesInAsciiFollowTheScpiConvention) {
  Writer w;
  w.buffer.WriteRealList({std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()});
  EXPECT_EQ(w.Text(), "+9.9100000000E+37,+9.9000000000E+37,-9.9000000000E+37");
  EXPECT_EQ(FormatScpiReal(std::nan("")), "+9.9100000000E+37");
}

// The reals of lists are written in place; each is the C library's "%+.10E" of the value.
TEST(ResponseBuffer, RealsAreThePrintfFormOfTheirValue) {
  // The values include both zeros, subnormals, the largest double and exponents of three digits.
  // The two near 1e10 lie close to the point where rounding to eleven digits carries into the next
  // exponent.
  std::vector<double> values = {0.0,     -0.0,          1.0,     -1.0,     9.99999999995e9, 9.99999999994999e9,
                                1e-300,  4.9e-324,      -2.5e-310, 1.7976931348623157e308, 123456.789012345,
                                0.1,     2.0 / 3.0,     -7.77e-7};
  // The formula spreads the binary exponents from -200 to 199 and gives the same series on each
  // run. For i = 11, 407 % 400 is 7, so the exponent is -193.
  for (int i = 0; i < 2000; ++i) values.push_back(std::ldexp(std::sin(i * 1.618) * 1.9, (i * 37) % 400 - 200));
  Writer w;
  w.buffer.WriteRealList(values);
  std::string want;
  for (double v : values) {
    char text[40];
    std::snprintf(text, sizeof text, "%+.10E", v);
    if (!want.empty()) want += ',';
    want += text;
    EXPECT_EQ(FormatScpiReal(v), text);
  }
  EXPECT_EQ(w.Text(), want);
}

// Decodes a definite-length block of doubles or floats.
std::vector<double> DecodeBlock(std::string_view text, std::size_t size, bool swapped) {
  EXPECT_EQ(text.substr(0, 2), "#8");
  // The 8 after the hash sign says that eight digits of byte count follow, so the data starts at
  // offset 10. "#800000016" announces 16 bytes and a total of 26.
  const std::size_t bytes = std::stoul(std::string(text.substr(2, 8)));
  EXPECT_EQ(text.size(), 10 + bytes);
  std::vector<double> out;
  for (std::size_t i = 10; i + size <= text.size(); i += size) {
    std::uint64_t bits = 0;
    for (std::size_t b = 0; b < size; ++b) {
      // Bytes are gathered from the most significant down, so the result does not depend on the
      // byte order of the machine running the test. For a swapped block each element is read from
      // its last byte to its first.
      const auto byte = static_cast<unsigned char>(text[i + (swapped ? size - 1 - b : b)]);
      bits = bits << 8 | byte;
    }
    if (size == 8) {
      double d;
      std::memcpy(&d, &bits, 8);
      out.push_back(d);
    } else {
      // Narrowing first gives the copy a source of exactly four bytes. Copying from the 64-bit
      // value would take the wrong half on a big-endian machine.
      const auto b32 = static_cast<std::uint32_t>(bits);
      float f;
      std::memcpy(&f, &b32, 4);
      out.push_back(f);
    }
  }
  return out;
}

TEST(ResponseBuffer, BlocksInBothFormatsAndByteOrders) {
  // 1.0 and -2.5 are exact in both sizes, while 3e300 exceeds the range of a float and must turn
  // into infinity in the 32-bit format.
  const std::vector<double> values = {1.0, -2.5, std::nan(""), 3e300};
  for (DataFormat format : {DataFormat::Real, DataFormat::Real32}) {
    for (ByteOrder order : {ByteOrder::Normal, ByteOrder::Swapped}) {
      Writer w;
      w.buffer.SetFormat(format);
      w.buffer.SetOrder(order);
      w.buffer.WriteRealBlock(values);
      const std::size_t size = format == DataFormat::Real ? 8 : 4;
      const auto decoded = DecodeBlock(w.buffer.Text(), size, order == ByteOrder::Swapped);
      ASSERT_EQ(decoded.size(), values.size());
      EXPECT_EQ(decoded[0], 1.0);
      EXPECT_EQ(decoded[1], -2.5);
      EXPECT_TRUE(std::isnan(decoded[2]));  // blocks carry the IEEE values
      if (format == DataFormat::Real)
        EXPECT_EQ(decoded[3], 3e300);
      else
        EXPECT_TRUE(std::isinf(decoded[3]));
      EXPECT_TRUE(w.buffer.EndsWithBlock());
    }
  }
  Writer w;
  w.buffer.SetFormat(DataFormat::Real);
  w.buffer.WriteRealBlock({1.0});
  // The length is given because the data contains zero bytes, at which a plain literal would end:
  // 10 header bytes and 8 of data.
  EXPECT_EQ(w.Text(), std::string("#800000008\x3F\xF0\0\0\0\0\0\0", 18));
  w.buffer.Begin();
  w.buffer.SetOrder(ByteOrder::Swapped);
  w.buffer.WriteRealBlock({1.0});
  EXPECT_EQ(w.Text(), std::string("#800000008\0\0\0\0\0\0\xF0\x3F", 18));
  w.buffer.Begin();
  w.buffer.SetFormat(DataFormat::Real32);
  w.buffer.WriteComplexBlock({{1, 2}, {3, 4}});
  EXPECT_EQ(w.Text().substr(0, 10), "#800000016");
  EXPECT_EQ(DecodeBlock(w.Text(), 4, true), (std::vector<double>{1, 2, 3, 4}));
  w.buffer.Begin();
  w.buffer.WriteRealBlock({1, 2, 3});
  EXPECT_EQ(w.Text().substr(0, 10), "#800000012");
  w.buffer.SetFormat(DataFormat::Ascii);
  w.buffer.WriteRealBlock({2});  // ASCII: the list form, after a separator
  // Offset 22 is just past the first block, 10 header bytes and three floats of 4 bytes.
  EXPECT_EQ(w.Text().substr(22), ";+2.0000000000E+00");
  EXPECT_FALSE(w.buffer.EndsWithBlock());
}

TEST(ResponseBuffer, EmptyAnswersQueue403AndKeepTheirSeparator) {
  Writer w;
  w.buffer.WriteRealList({});
  EXPECT_EQ(w.Text(), "");
  w.buffer.WriteInt(1);
  w.buffer.WriteRealBlock({});
  w.buffer.WriteText("");
  // A separator is written only when the buffer already holds text. The first empty list therefore
  // leaves no mark before the 1, while the two empty answers after it leave one semicolon each.
  EXPECT_EQ(w.Text(), "1;;");
  EXPECT_EQ(w.errors, (std::vector<int>{403, 403, 403}));
  w.buffer.SetFormat(DataFormat::Real);
  w.buffer.WriteComplexBlock({});
  EXPECT_EQ(w.errors.back(), 403);
}

TEST(ResponseBuffer, AnswersThatDoNotFitAreCutWith404) {
  {
    Writer w(20);  // 19 bytes for the answers, one for the line feed
    w.buffer.WriteText("0123456789012345678901234");
    EXPECT_EQ(w.Text(), "0123456789012345678");
    EXPECT_EQ(w.errors, std::vector<int>{404});
  }
  {
    Writer w(40);
    // Of 40 bytes 39 are usable. A value with its comma takes 18, so two take 36 and the 3 left
    // cannot hold the third. The comma already written stays.
    w.buffer.WriteRealList({1, 2, 3});  // two values with their commas fit
    EXPECT_EQ(w.Text(), "+1.0000000000E+00,+2.0000000000E+00,");
    EXPECT_EQ(w.errors, std::vector<int>{404});
  }
  {
    Writer w(18);
    w.buffer.WriteReal(1);  // needs more than 17 free bytes
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(w.errors, std::vector<int>{404});
  }
  {
    Writer w(19);
    w.buffer.WriteReal(1);
    EXPECT_EQ(w.Text(), "+1.0000000000E+00");
    EXPECT_TRUE(w.errors.empty());
  }
  {
    Writer w(12);
    // The first value has eleven characters, exactly the bytes left beside the line feed, and that
    // is not enough for it here.
    w.buffer.WriteIntList({-2147483647 - 1, 5});  // a long value is measured, not assumed
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(w.errors, std::vector<int>{404});
  }
  {
    // Room for the header, the line feed, two doubles and five spare bytes. The third double is
    // left out whole, and the header must give the 16 bytes written, not the 24 requested.
    Writer w(10 + 1 + 8 * 2 + 5);
    w.buffer.SetFormat(DataFormat::Real);
    w.buffer.WriteRealBlock({1, 2, 3});
    EXPECT_EQ(w.Text().substr(0, 10), "#800000016");
    EXPECT_EQ(w.Text().size(), 26u);
    EXPECT_EQ(w.errors, std::vector<int>{404});
  }
  {
    // Nine usable bytes cannot hold the ten of a header, so not even part of it appears.
    Writer w(10);
    w.buffer.SetFormat(DataFormat::Real);
    w.buffer.WriteRealBlock({1});
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(w.errors, std::vector<int>{404});
  }
  {
    Writer w(0);  // no buffer at all: nothing is written anywhere
    w.buffer.WriteText("x");
    w.buffer.WriteReal(1);
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(w.errors, (std::vector<int>{404, 404}));
  }
}

TEST(ResponseBuffer, FormatPushAndPop) {
  Writer w;
  w.buffer.PopFormat();  // without a push: ASCii and NORMal
  w.buffer.WriteDataFormat();
  w.buffer.WriteByteOrder();
  w.buffer.SetFormat(DataFormat::Real32);
  // The push saves REAL32 with NORMal before setting the new pair, and the pop below brings both
  // back together.
  w.buffer.PushFormat(DataFormat::Real, ByteOrder::Swapped);
  w.buffer.WriteDataFormat();
  w.buffer.WriteByteOrder();
  w.buffer.PopFormat();
  w.buffer.WriteDataFormat();
  w.buffer.WriteByteOrder();
  EXPECT_EQ(w.Text(), "ASC;NORM;REAL;SWAP;REAL32;NORM");
}

}  // namespace
}  // namespace orbel
