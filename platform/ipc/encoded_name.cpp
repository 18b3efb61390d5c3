/*
 * Turns arbitrary bytes into text for file and shared-memory names, escaping byte by byte and
 * replacing the tail of an overlong result with a hash.
 */
#include "platform/ipc/encoded_name.h"

#include <cstdint>

namespace orbel::platform {
namespace {

constexpr std::size_t kMaxEncoded = 200;  // well below NAME_MAX with a suffix
constexpr char kHex[] = "0123456789ABCDEF";

std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

std::string NameHash(const std::string& text) {
  const std::uint64_t h = fnv1a(text);
  std::string out;
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xF];
  return out;
}

std::string EncodedName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The unsigned char keeps both indexes within 0 to 15: "/" is 0x2F and becomes %2F.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  if (out.size() > kMaxEncoded) {
    // 183 bytes, "~" and 16 digits make exactly 200; the hash covers the unescaped name.
    out.resize(kMaxEncoded - 17);
    out += '~';
    out += NameHash(name);
  }
  return out;
}

}  // namespace orbel::platform
