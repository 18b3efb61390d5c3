#pragma once
// RC5 with 32-bit words, 12 rounds and a 16-byte key, chained in CBC mode, in the framing of
// the encrypted settings files: two random blocks, a length block, the text, random padding.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace orbel {

using RC5Key = std::array<std::uint8_t, 16>;

class RC5Simple {
public:
  static constexpr int kRounds = 12;
  static constexpr std::size_t kBlockBytes = 8;
  // Random block, random block, length block in front of the text.
  static constexpr std::size_t kHeaderBytes = 3 * kBlockBytes;

  explicit RC5Simple(const RC5Key& key);

  void EncryptBlock(std::uint32_t& a, std::uint32_t& b) const;
  void DecryptBlock(std::uint32_t& a, std::uint32_t& b) const;

  // Replaces cipher with the framed and encrypted plain bytes; empty plain data give nothing.
  void Encrypt(const std::string& plain, std::string& cipher);
  // Fills plain with the text bytes, or leaves it empty when the data fail the length check.
  // Bytes after the last whole block are ignored.
  void Decrypt(const std::string& cipher, std::string& plain) const;

private:
  friend class RC5FrameEncryptor;

  std::uint8_t RandomByte();
  // CBC-encrypts whole blocks in place; chainA and chainB carry the last cipher block on.
  void EncryptChained(char* data, std::size_t bytes, std::uint32_t& chainA, std::uint32_t& chainB) const;

  const std::uint32_t p32_ = 0xB7E15163;
  const std::uint32_t q32_ = 0x9E3779B9;
  std::array<std::uint32_t, 2 * kRounds + 2> s_{};
  RC5Key key_;
  // The random bytes only have to differ between saves; they are not secret.
  std::mt19937 random_;
};

// One framed encryption whose plain bytes arrive in pieces: the same bytes as Encrypt gives
// for them joined, so a text too large to hold twice goes through small buffers. The blocks are
// encrypted in file order, each chained on from the one before; a caller may do that on
// another thread than the one that made the encryptor, one call at a time.
class RC5FrameEncryptor {
public:
  // The frame of `length` plain bytes (at least one). Its first plain blocks (the random ones and
  // the length block) are appended to `start`, to be encrypted in front of the text.
  RC5FrameEncryptor(RC5Simple& cipher, std::size_t length, std::string& start);

  // Encrypts whole blocks in place; bytes is a multiple of the block size.
  void EncryptBlocks(char* data, std::size_t bytes);
  // Fills the last block of the bytes not yet encrypted (`rest`) with random bytes. Throws
  // std::logic_error when the plain bytes do not number `length`: the data would not load.
  void Pad(std::string& rest);

private:
  RC5Simple& cipher_;
  std::size_t length_;
  std::size_t encrypted_ = 0;  // bytes of the frame encrypted so far, the first blocks included
  std::uint32_t chainA_ = 0;
  std::uint32_t chainB_ = 0;
};

}  // namespace orbel
