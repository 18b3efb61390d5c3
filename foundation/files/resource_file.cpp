#include "foundation/files/resource_file.h"

#include "foundation/files/atomic_file.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/text_encoding.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orbel {

const resources::ResourceEntry* FindResource(std::string_view name,
                                             std::span<const resources::ResourceEntry> table) {
  const std::string key = AsciiLowerCopy(name);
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
    data_ = size_ != 0 ? entry->begin : nullptr;
  }
  Reset();
}

void TResourceFile::Reset() {
  position_ = data_;
  remaining_ = size_;
}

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
  text = IsValidUtf8(line) ? std::string(line) : Windows1252ToUtf8(line);
  return count;
}

std::vector<std::string> TResourceFile::ReadLines() {
  std::vector<std::string> lines;
  std::string line;
  while (remaining_ > 0) {
    ReadLine(line);
    lines.push_back(line);
  }
  if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF")) lines.front().erase(0, 3);
  return lines;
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
  if (size_ == 0) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return false;
  }
  return !WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data_), size_));
}

}  // namespace orbel
