#pragma once
// RC5 with 32-bit words, 12 rounds and a 16-byte key, chained in CBC mode, in the framing of
// the encrypted settings files: two random blocks, a length block, the text, random padding.
#include <array>
#include <cstdint>
#include <random>
#include <string>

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
  std::uint8_t RandomByte();

  const std::uint32_t p32_ = 0xB7E15163;
  const std::uint32_t q32_ = 0x9E3779B9;
  std::array<std::uint32_t, 2 * kRounds + 2> s_{};
  RC5Key key_;
  // The random bytes only have to differ between saves; they are not secret.
  std::mt19937 random_;
};

}  // namespace orbel
