#pragma once
// Read-only, sequential access to one resource embedded in the program (resources/), found by
// name. The bytes are read in place. A missing resource is not an error: the stream is empty,
// Exists() is false and every read returns 0.
#include "resources/resource_table.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class TResourceFile {
public:
  // Looks the name up in the program's resources, ignoring ASCII case.
  explicit TResourceFile(std::string_view name);
  // The same in another table (tests use their own).
  TResourceFile(std::string_view name, std::span<const resources::ResourceEntry> table);

  bool Exists() const { return exists_; }
  std::size_t Size() const { return size_; }
  // The resource's first byte, or null when it is missing or empty.
  const unsigned char* Data() const { return data_; }
  std::size_t Remaining() const { return remaining_; }

  // Starts reading from the first byte again.
  void Reset();

  // Reads the next line and returns the number of bytes it had in the resource; 0 at the end,
  // with text left unchanged. Any run of CR and LF ends a line, so blank lines in the middle are
  // skipped. Text that is not valid UTF-8 is taken as Windows-1252.
  std::size_t ReadLine(std::string& text);

  // Reads the remaining lines as ReadLine does; a UTF-8 byte-order mark before the first line
  // is dropped. Texts kept as resources (settings forms) are read this way.
  std::vector<std::string> ReadLines();

  // Copies up to n bytes from the read position and returns how many were copied.
  std::size_t Read(void* buffer, std::size_t n);

  // Writes the whole resource to path (atomically, whatever the read position) and returns true.
  // A missing or empty resource deletes the file instead, so no stale copy remains; that, and a
  // file that can't be written, return false.
  bool SaveToFile(const std::string& path) const;

private:
  void Open(std::string_view name, std::span<const resources::ResourceEntry> table);

  bool exists_ = false;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  const unsigned char* position_ = nullptr;
  std::size_t remaining_ = 0;
};

// The entry of the named resource in table (ASCII case ignored), or null.
const resources::ResourceEntry* FindResource(std::string_view name,
                                             std::span<const resources::ResourceEntry> table);

}  // namespace orbel
