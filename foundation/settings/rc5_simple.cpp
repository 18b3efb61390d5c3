/*
 * Encrypts and decrypts settings text with RC5 in chained blocks. The constructor expands the key
 * into the word table s_, which both directions then read. Encrypt lets an RC5FrameEncryptor lay
 * down the header, appends the text, pads it and encrypts the whole buffer in place. A caller
 * feeding pieces follows the same order, with Pad before the final EncryptBlocks. Decrypt walks
 * the blocks once, checks the stored length and cuts the padding off.
 */
#include "foundation/settings/rc5_simple.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace orbel {

namespace {

// Words are stored little-endian whatever the machine.
std::uint32_t LoadWord(const char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  }
  // Through unsigned char, because a negative char would sign-extend and set the bits of the
  // higher bytes.
  const auto b = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
  return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

void StoreWord(char* p, std::uint32_t w) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &w, 4);
    return;
  }
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((w >> (8 * i)) & 0xFF);
}

using Schedule = std::array<std::uint32_t, 2 * RC5Simple::kRounds + 2>;

// The rounds on words held as values, so that a block's chain stays in registers: through
// references each half round would wait for a store and its reload.
inline void EncryptWords(const Schedule& s, std::uint32_t& a, std::uint32_t& b) {
  // The rotation counts come from the data: the low five bits of the other half, as just updated.
  std::uint32_t x = a + s[0], y = b + s[1];
  for (int i = 1; i <= RC5Simple::kRounds; ++i) {
    x = std::rotl(x ^ y, static_cast<int>(y & 31)) + s[2 * i];
    y = std::rotl(y ^ x, static_cast<int>(x & 31)) + s[2 * i + 1];
  }
  a = x;
  b = y;
}

void AppendWord(std::string& out, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
}

}  // namespace

RC5Simple::RC5Simple(const RC5Key& key) : key_(key), random_(std::random_device{}()) {
  constexpr std::size_t kKeyWords = 4;
  std::array<std::uint32_t, kKeyWords> l{};
  // Packs the key bytes low byte first: byte 5 lands in l[1], shifted left by 8.
  for (std::size_t i = 0; i < key_.size(); ++i) l[i / 4] |= static_cast<std::uint32_t>(key_[i]) << (8 * (i % 4));
  s_[0] = p32_;
  for (std::size_t i = 1; i < s_.size(); ++i) s_[i] = s_[i - 1] + q32_;
  std::uint32_t a = 0, b = 0;
  std::size_t i = 0, j = 0;
  // 3 * 26 = 78 steps pass over the 26 table words three times, while j cycles through the four
  // key words.
  for (std::size_t k = 0; k < 3 * s_.size(); ++k) {
    a = s_[i] = std::rotl(s_[i] + a + b, 3);
    b = l[j] = std::rotl(l[j] + a + b, static_cast<int>((a + b) & 31));
    i = (i + 1) % s_.size();
    j = (j + 1) % kKeyWords;
  }
}

void RC5Simple::EncryptBlock(std::uint32_t& a, std::uint32_t& b) const { EncryptWords(s_, a, b); }

void RC5Simple::DecryptBlock(std::uint32_t& a, std::uint32_t& b) const {
  std::uint32_t x = a, y = b;
  // Undoes the rounds last to first, and y before x, since encryption changed y last, using the
  // new x.
  for (int i = kRounds; i >= 1; --i) {
    y = std::rotr(y - s_[2 * i + 1], static_cast<int>(x & 31)) ^ x;
    x = std::rotr(x - s_[2 * i], static_cast<int>(y & 31)) ^ y;
  }
  b = y - s_[1];
  a = x - s_[0];
}

std::uint8_t RC5Simple::RandomByte() {
  // Drawn as int because the standard distribution is not defined for 8-bit types.
  return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random_));
}

// The pair a, b is both cipher state and chain: after each block it holds the cipher words that
// are XORed into the next one. A length that is not a multiple of 8 would run past the end of
// data.
void RC5Simple::EncryptChained(char* data, std::size_t bytes, std::uint32_t& chainA, std::uint32_t& chainB) const {
  std::uint32_t a = chainA, b = chainB;
  for (std::size_t pos = 0; pos < bytes; pos += kBlockBytes) {
    a ^= LoadWord(data + pos);
    b ^= LoadWord(data + pos + 4);
    EncryptWords(s_, a, b);
    StoreWord(data + pos, a);
    StoreWord(data + pos + 4, b);
  }
  chainA = a;
  chainB = b;
}

void RC5Simple::Encrypt(const std::string& plain, std::string& cipher) {
  cipher.clear();
  if (plain.empty()) return;
  // Padding adds at most 7 bytes, so the buffer never regrows: 10 text bytes make 24 + 10 = 34,
  // padded to 40.
  cipher.reserve(kHeaderBytes + plain.size() + kBlockBytes);
  RC5FrameEncryptor frame(*this, plain.size(), cipher);
  cipher += plain;
  frame.Pad(cipher);
  frame.EncryptBlocks(cipher.data(), cipher.size());
}

RC5FrameEncryptor::RC5FrameEncryptor(RC5Simple& cipher, std::size_t length, std::string& start)
    : cipher_(cipher), length_(length) {
  // The chaining starts from a random block that is not stored: the reader starts from zero and
  // loses only the first random block, which carries nothing.
  char first[RC5Simple::kBlockBytes];
  for (char& c : first) c = static_cast<char>(cipher_.RandomByte());
  chainA_ = LoadWord(first);
  chainB_ = LoadWord(first + 4);
  for (std::size_t i = 0; i < 2 * RC5Simple::kBlockBytes; ++i) start.push_back(static_cast<char>(cipher_.RandomByte()));
  // The length fills the first word of its block, the only one Decrypt looks at.
  AppendWord(start, static_cast<std::uint32_t>(length));
  AppendWord(start, 0);
}

void RC5FrameEncryptor::EncryptBlocks(char* data, std::size_t bytes) {
  cipher_.EncryptChained(data, bytes, chainA_, chainB_);
  encrypted_ += bytes;
}

void RC5FrameEncryptor::Pad(std::string& rest) {
  // Holds for one piece or many: with 10 text bytes, 0 encrypted and 34 in rest, or 32 encrypted
  // and 2 in rest, both give 24 + 10.
  if (encrypted_ + rest.size() != RC5Simple::kHeaderBytes + length_)
    throw std::logic_error("RC5FrameEncryptor: the plain bytes differ from the length in the frame");
  while (rest.size() % RC5Simple::kBlockBytes != 0) rest.push_back(static_cast<char>(cipher_.RandomByte()));
}

void RC5Simple::Decrypt(const std::string& cipher, std::string& plain) const {
  plain.clear();
  // Only whole blocks count: trailing bytes are neither decrypted nor part of the length check.
  const std::size_t n = cipher.size() / kBlockBytes * kBlockBytes;
  // Nonempty text takes at least one block after the header, so anything under 32 bytes is no
  // frame.
  if (n < kHeaderBytes + kBlockBytes) return;
  char chain[kBlockBytes] = {};
  std::size_t length = 0;
  plain.reserve(n - kHeaderBytes);
  for (std::size_t pos = 0; pos < n; pos += kBlockBytes) {
    std::uint32_t a = LoadWord(&cipher[pos]);
    std::uint32_t b = LoadWord(&cipher[pos + 4]);
    DecryptBlock(a, b);
    char block[kBlockBytes];
    StoreWord(block, a);
    StoreWord(block + 4, b);
    for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] ^= chain[i];
    // The length block comes before any text, so a wrong length, as another key would normally
    // give, stops the work here. With n = 40, lengths 8 to 16 pass.
    if (pos == 2 * kBlockBytes) {
      length = LoadWord(block);
      // The text fills every block after the header, the last one possibly in part.
      if (length > n - kHeaderBytes || length < n - kHeaderBytes - kBlockBytes) {
        plain.clear();
        return;
      }
    } else if (pos > 2 * kBlockBytes) {
      plain.append(block, kBlockBytes);
    }
    // The next block is unchained with this block's cipher bytes, not its decrypted ones.
    cipher.copy(chain, kBlockBytes, pos);
  }
  // Only ever shortens, as the length was checked against the bytes appended; this drops the
  // random padding.
  plain.resize(length);
}

}  // namespace orbel
