/*
 * Finds named data in a sorted table and reads it like a file, by line or by byte count. Opening
 * sets the data and its size, then Reset puts the cursor at the start; ReadLine and Read share
 * that cursor, so mixed calls continue where the last one stopped. Lines come out as UTF-8
 * whichever of two encodings they were stored in. Saving writes the whole resource, wherever the
 * cursor stands.
 */
#include "foundation/resource_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orbel {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length. A stray continuation byte or an impossible lead gives 0 and
    // fails the text.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    // The mask drops the length marker: 0x1F, 0x0F and 0x07 for two, three and four bytes.
    unsigned cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += len;
  }
  return true;
}

// Windows-1252 to UTF-8; the five unassigned bytes map to themselves as C1 controls.
std::string Cp1252ToUtf8(std::string_view s) {
  static constexpr char16_t k80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    // Only 0x80 to 0x9F need the table; the other bytes equal their code points. Byte 0x80 becomes
    // U+20AC, written E2 82 AC. No value exceeds 0xFFFF, so three bytes suffice.
    unsigned cp = (c >= 0x80 && c < 0xA0) ? k80[c - 0x80] : c;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Writes a temporary file beside path, flushes it to disk and renames it over path, so a
// failed write leaves the old file whole.
bool WriteFileAtomically(const std::string& path, const unsigned char* data, std::size_t size) {
  static std::atomic<unsigned> serial{0};
  // The process id separates processes and the serial separates calls within one. The name stays
  // in path's directory because rename cannot cross file systems.
  std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  // write may take only part of the data, so the loop goes on from where it stopped. An
  // interrupted call is repeated; a zero count ends it as a failure.
  while (ok && size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  // The flush precedes the rename, so the new name never points at data not yet flushed. Having ok
  // on the right makes fsync and close run even after a failed write, so the descriptor is
  // released.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

const resources::ResourceEntry* FindResource(std::string_view name,
                                             std::span<const resources::ResourceEntry> table) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
  // The binary search needs the table sorted by lowerName in byte order, with ASCII letters in
  // lower case. It stops at the first name not below the key, so equality is still to be tested.
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const resources::ResourceEntry& e, const std::string& k) {
                               return std::string_view(e.lowerName) < k;
                             });
  return (it != table.end() && std::string_view(it->lowerName) == key) ? &*it : nullptr;
}

TResourceFile::TResourceFile(std::string_view name) { Open(name, resources::ResourceTable()); }

TResourceFile::TResourceFile(std::string_view name, std::span<const resources::ResourceEntry> table) {
  Open(name, table);
}

void TResourceFile::Open(std::string_view name, std::span<const resources::ResourceEntry> table) {
  if (const auto* entry = FindResource(name, table)) {
    exists_ = true;
    size_ = entry->size();
    // An empty resource exists but has no data pointer, which the read methods take as nothing to
    // read.
    data_ = size_ != 0 ? entry->begin : nullptr;
  }
  Reset();
}

void TResourceFile::Reset() {
  position_ = data_;
  remaining_ = size_;
}

// A run of CR and LF ends one line, so blank lines between texts vanish: "a\r\n\r\nb" reads as
// "a", then "b". At the end, text is left untouched.
std::size_t TResourceFile::ReadLine(std::string& text) {
  if (data_ == nullptr || remaining_ == 0) return 0;
  const auto* begin = reinterpret_cast<const char*>(position_);
  std::size_t count = 0;
  while (count < remaining_ && begin[count] != '\r' && begin[count] != '\n') ++count;
  std::size_t next = count;
  while (next < remaining_ && (begin[next] == '\r' || begin[next] == '\n')) ++next;
  position_ += next;
  remaining_ -= next;
  std::string_view line(begin, count);
  text = IsValidUtf8(line) ? std::string(line) : Cp1252ToUtf8(line);
  // The count is of stored bytes, before conversion: a lone 0x80 counts 1 though text holds 3
  // bytes.
  return count;
}

std::size_t TResourceFile::Read(void* buffer, std::size_t n) {
  if (data_ == nullptr || remaining_ == 0 || n == 0) return 0;
  std::size_t count = std::min(n, remaining_);
  std::memcpy(buffer, position_, count);
  position_ += count;
  remaining_ -= count;
  return count;
}

bool TResourceFile::SaveToFile(const std::string& path) const {
  // With nothing to save, a file already at path is removed and the result is false. The error
  // code keeps a failed removal from throwing.
  if (size_ == 0) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return false;
  }
  return WriteFileAtomically(path, data_, size_);
}

}  // namespace orbel
