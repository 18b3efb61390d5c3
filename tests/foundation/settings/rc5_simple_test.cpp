#include "foundation/settings/rc5_simple.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orbel {
namespace {

RC5Key KeyFromHex(const std::string& hex) {
  RC5Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  return key;
}

std::uint32_t WordFromHex(const std::string& hex) {  // bytes in file order, word little-endian
  std::uint32_t w = 0;
  for (int i = 3; i >= 0; --i) w = (w << 8) | static_cast<std::uint32_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  return w;
}

// The RC5-32/12/16 examples of Rivest's paper: key, plaintext, ciphertext as byte strings.
TEST(RC5Simple, ReproducesThePublishedVectors) {
  struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Vector vectors[] = {
      {"00000000000000000000000000000000", "0000000000000000", "21A5DBEE154B8F6D"},
      {"915F4619BE41B2516355A50110A9CE91", "21A5DBEE154B8F6D", "F7C013AC5B2B8952"},
      {"783348E75AEB0F2FD7B169BB8DC16787", "F7C013AC5B2B8952", "2F42B3B70369FC92"},
      {"DC49DB1375A5584F6485B413B5F12BAF", "2F42B3B70369FC92", "65C178B284D197CC"},
      {"5269F149D41BA0152497574D7F153125", "65C178B284D197CC", "EB44E415DA319824"},
  };
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.key);
    const RC5Simple rc5(KeyFromHex(v.key));
    const std::string plain = v.plain, cipher = v.cipher;
    std::uint32_t a = WordFromHex(plain.substr(0, 8)), b = WordFromHex(plain.substr(8));
    rc5.EncryptBlock(a, b);
    EXPECT_EQ(a, WordFromHex(cipher.substr(0, 8)));
    EXPECT_EQ(b, WordFromHex(cipher.substr(8)));
    rc5.DecryptBlock(a, b);
    EXPECT_EQ(a, WordFromHex(plain.substr(0, 8)));
    EXPECT_EQ(b, WordFromHex(plain.substr(8)));
  }
}

TEST(RC5Simple, FramesAndRoundTripsEveryPaddingLength) {
  RC5Simple rc5(KeyFromHex("915F4619BE41B2516355A50110A9CE91"));
  for (std::size_t length = 1; length <= 41; ++length) {
    SCOPED_TRACE(length);
    std::string plain;
    for (std::size_t i = 0; i < length; ++i) plain.push_back(static_cast<char>(i * 37 + 1));
    std::string cipher, back;
    rc5.Encrypt(plain, cipher);
    EXPECT_EQ(cipher.size(), RC5Simple::kHeaderBytes + (length + 7) / 8 * 8);
    rc5.Decrypt(cipher, back);
    EXPECT_EQ(back, plain);
  }
}

TEST(RC5Simple, TwoEncryptionsDifferButBothDecrypt) {
  RC5Simple rc5(RC5Key{});
  const std::string plain = "the same text, twice";
  std::string first, second, back;
  rc5.Encrypt(plain, first);
  rc5.Encrypt(plain, second);
  EXPECT_NE(first, second);
  rc5.Decrypt(second, back);
  EXPECT_EQ(back, plain);
}

TEST(RC5Simple, EmptyPlainDataGiveNoCipherData) {
  RC5Simple rc5(RC5Key{});
  std::string cipher = "old";
  rc5.Encrypt("", cipher);
  EXPECT_TRUE(cipher.empty());
}

// Plain bytes encrypted in pieces of any number of whole blocks give the frame of the joined
// text: the data decrypt to it, in the size of Encrypt's frame. A byte count other than the
// frame's length is refused rather than written as data that would not load.
TEST(RC5Simple, FrameEncryptedInPiecesIsThatOfTheJoinedText) {
  RC5Simple rc5(KeyFromHex("783348E75AEB0F2FD7B169BB8DC16787"));
  std::string plain;
  for (std::size_t i = 0; i < 1003; ++i) plain.push_back(static_cast<char>(i * 131 + 7));
  for (const std::size_t blocks : {std::size_t{1}, std::size_t{3}, std::size_t{16}, std::size_t{200}}) {
    SCOPED_TRACE(blocks);
    std::string cipher, rest;
    RC5FrameEncryptor frame(rc5, plain.size(), rest);
    for (std::size_t at = 0; at < plain.size(); at += 13) {
      rest += plain.substr(at, 13);
      const std::size_t whole = rest.size() / (8 * blocks) * (8 * blocks);
      frame.EncryptBlocks(rest.data(), whole);
      cipher += rest.substr(0, whole);
      rest.erase(0, whole);
    }
    frame.Pad(rest);
    frame.EncryptBlocks(rest.data(), rest.size());
    cipher += rest;
    EXPECT_EQ(cipher.size(), RC5Simple::kHeaderBytes + 1008);
    std::string back;
    rc5.Decrypt(cipher, back);
    EXPECT_EQ(back, plain);
  }
  for (const std::size_t given : {std::size_t{1002}, std::size_t{1004}}) {
    std::string rest;
    RC5FrameEncryptor frame(rc5, plain.size(), rest);
    rest += std::string(given, 'x');
    EXPECT_THROW(frame.Pad(rest), std::logic_error) << given;
  }
}

// Damage that the length check must refuse, including data whose trailing partial block would
// otherwise be counted as text and read past the end of the buffer.
TEST(RC5Simple, DecryptRefusesDataThatFailTheLengthCheck) {
  RC5Simple rc5(RC5Key{});
  std::string good;
  rc5.Encrypt(std::string(20, 'x'), good);  // 3 + 3 blocks, L = 20
  ASSERT_EQ(good.size(), 48u);

  struct Case {
    const char* name;
    std::string data;
    bool decodes;
  };
  const Case cases[] = {
      {"intact", good, true},
      {"trailing partial block is ignored", good + "abcde", true},
      {"last block cut off", good.substr(0, 40), false},
      {"last block cut in part", good.substr(0, 44), false},
      {"header only", good.substr(0, 24), false},
      {"shorter than the header", good.substr(0, 17), false},
      {"nothing", "", false},
      {"an extra whole block", good + std::string(8, '\0'), false},
      {"length block damaged", [&] { std::string d = good; d[17] ^= 0x40; return d; }(), false},
      {"other key", [] {
         RC5Simple other(KeyFromHex("DC49DB1375A5584F6485B413B5F12BAF"));
         std::string d;
         other.Encrypt(std::string(20, 'x'), d);
         return d;
       }(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string plain = "stale";
    rc5.Decrypt(c.data, plain);
    EXPECT_EQ(plain.size(), c.decodes ? 20u : 0u);
  }
}

// CBC-encrypts whole plain blocks from a zero chaining block, as the reader starts.
std::string EncryptBlocks(const RC5Simple& rc5, const std::string& plain) {
  std::string out;
  std::uint32_t chainA = 0, chainB = 0;
  for (std::size_t pos = 0; pos + 8 <= plain.size(); pos += 8) {
    std::uint32_t a = 0, b = 0;
    for (int i = 3; i >= 0; --i) a = (a << 8) | static_cast<unsigned char>(plain[pos + i]);
    for (int i = 7; i >= 4; --i) b = (b << 8) | static_cast<unsigned char>(plain[pos + i]);
    a ^= chainA;
    b ^= chainB;
    rc5.EncryptBlock(a, b);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(a >> (8 * i)));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(b >> (8 * i)));
    chainA = a;
    chainB = b;
  }
  return out;
}

// Four whole blocks hold 8 text bytes. A length of 10 passes a check that counts the three
// trailing bytes too, and the text would then be read beyond the data; whole blocks refuse it.
TEST(RC5Simple, DecryptCountsWholeBlocksOnly) {
  const RC5Simple rc5(RC5Key{});
  std::string plain(16, 'r');
  plain += std::string("\x0a\0\0\0\0\0\0\0", 8);
  plain += "12345678";
  const std::string cipher = EncryptBlocks(rc5, plain) + "xyz";
  std::string text = "stale";
  rc5.Decrypt(cipher, text);
  EXPECT_TRUE(text.empty());

  plain[16] = 8;
  rc5.Decrypt(EncryptBlocks(rc5, plain) + "xyz", text);
  EXPECT_EQ(text, "12345678");
}

}  // namespace
}  // namespace orbel
