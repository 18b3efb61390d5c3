/*
 * Encrypts text into chained RC5 blocks and reads it back. The constructor expands the key into
 * the round words, which the block functions then only read. Encrypt builds the whole frame first
 * and encrypts it in place; Decrypt walks the blocks in order and must pass the length block
 * before it keeps text. Encrypt also advances the random generator, so it changes the object while
 * Decrypt does not.
 */
#include "foundation/rc5_simple.h"

#include <bit>

namespace orbel {

namespace {

// Little-endian on every machine. The step through unsigned char keeps bytes from 0x80 up from
// sign-extending into the higher bytes.
std::uint32_t LoadWord(const char* p) {
  const auto b = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
  return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

void StoreWord(char* p, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((w >> (8 * i)) & 0xFF);
}

void AppendWord(std::string& out, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
}

}  // namespace

RC5Simple::RC5Simple(const RC5Key& key) : key_(key), random_(std::random_device{}()) {
  constexpr std::size_t kKeyWords = 4;
  std::array<std::uint32_t, kKeyWords> l{};
  for (std::size_t i = 0; i < key_.size(); ++i) l[i / 4] |= static_cast<std::uint32_t>(key_[i]) << (8 * (i % 4));
  s_[0] = p32_;
  for (std::size_t i = 1; i < s_.size(); ++i) s_[i] = s_[i - 1] + q32_;
  std::uint32_t a = 0, b = 0;
  std::size_t i = 0, j = 0;
  // 78 steps pass over the 26 round words three times. a and b carry each result into the next
  // step, so the order is part of the key schedule.
  for (std::size_t k = 0; k < 3 * s_.size(); ++k) {
    a = s_[i] = std::rotl(s_[i] + a + b, 3);
    b = l[j] = std::rotl(l[j] + a + b, static_cast<int>((a + b) & 31));
    i = (i + 1) % s_.size();
    j = (j + 1) % kKeyWords;
  }
}

void RC5Simple::EncryptBlock(std::uint32_t& a, std::uint32_t& b) const {
  a += s_[0];
  b += s_[1];
  for (int i = 1; i <= kRounds; ++i) {
    a = std::rotl(a ^ b, static_cast<int>(b & 31)) + s_[2 * i];
    b = std::rotl(b ^ a, static_cast<int>(a & 31)) + s_[2 * i + 1];
  }
}

// Undoes EncryptBlock from the last round to the first. b is restored before a, because a's
// rotation used the b from before that round's update.
void RC5Simple::DecryptBlock(std::uint32_t& a, std::uint32_t& b) const {
  for (int i = kRounds; i >= 1; --i) {
    b = std::rotr(b - s_[2 * i + 1], static_cast<int>(a & 31)) ^ a;
    a = std::rotr(a - s_[2 * i], static_cast<int>(b & 31)) ^ b;
  }
  b -= s_[1];
  a -= s_[0];
}

std::uint8_t RC5Simple::RandomByte() {
  return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random_));
}

void RC5Simple::Encrypt(const std::string& plain, std::string& cipher) {
  // Clearing comes before plain is read, so the two arguments must be different strings.
  cipher.clear();
  if (plain.empty()) return;
  const std::size_t length = plain.size();
  char chain[kBlockBytes];
  // This start value is not stored. Decrypt starts from zeros instead, which garbles only the
  // first block, and that one is random filler.
  for (char& c : chain) c = static_cast<char>(RandomByte());

  std::string framed;
  framed.reserve(kHeaderBytes + length + kBlockBytes);
  for (std::size_t i = 0; i < 2 * kBlockBytes; ++i) framed.push_back(static_cast<char>(RandomByte()));
  AppendWord(framed, static_cast<std::uint32_t>(length));
  AppendWord(framed, 0);
  framed += plain;
  // A 13-byte text gets 3 bytes of padding and makes 24 + 16 = 40 bytes in all; a 16-byte text
  // gets none.
  if (length % kBlockBytes != 0) {
    for (std::size_t i = length % kBlockBytes; i < kBlockBytes; ++i) framed.push_back(static_cast<char>(RandomByte()));
  }

  // Encrypted in place: each cipher block replaces its plain block and chains the next one.
  for (std::size_t pos = 0; pos < framed.size(); pos += kBlockBytes) {
    for (std::size_t i = 0; i < kBlockBytes; ++i) framed[pos + i] ^= chain[i];
    std::uint32_t a = LoadWord(&framed[pos]);
    std::uint32_t b = LoadWord(&framed[pos + 4]);
    EncryptBlock(a, b);
    StoreWord(&framed[pos], a);
    StoreWord(&framed[pos + 4], b);
    framed.copy(chain, kBlockBytes, pos);
  }
  cipher = std::move(framed);
}

void RC5Simple::Decrypt(const std::string& cipher, std::string& plain) const {
  plain.clear();
  // Only whole blocks count: trailing bytes are neither decrypted nor part of the length check.
  const std::size_t n = cipher.size() / kBlockBytes * kBlockBytes;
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
    if (pos == 2 * kBlockBytes) {
      // Only the first word counts. For 40 bytes of cipher, n - kHeaderBytes is 16, so a length of
      // 13 passes and 17 is refused.
      length = LoadWord(block);
      // The text fills every block after the header, the last one possibly in part.
      if (length > n - kHeaderBytes || length < n - kHeaderBytes - kBlockBytes) {
        plain.clear();
        return;
      }
    } else if (pos > 2 * kBlockBytes) {
      plain.append(block, kBlockBytes);
    }
    // The chain takes the cipher block, not the decrypted one, matching what Encrypt mixed into
    // the next block.
    cipher.copy(chain, kBlockBytes, pos);
  }
  // The length check keeps this from growing the text, so it only cuts the padding off.
  plain.resize(length);
}

}  // namespace orbel
