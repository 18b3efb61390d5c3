#pragma once
// An ordered list of text lines with hashed lookups of whole lines and of "name=" parts.
// Both hashes are built on the first lookup after a change (an added line joins them) and find
// the last equal entry.
#include "foundation/settings/string_hash.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class CHashedStringList {
public:
  CHashedStringList() = default;
  CHashedStringList(CHashedStringList&&) noexcept = default;
  CHashedStringList& operator=(CHashedStringList&&) noexcept = default;

  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const { return lines_[static_cast<std::size_t>(index)]; }
  const std::vector<std::string>& Lines() const { return lines_; }

  void Add(std::string line);
  void Delete(int index);
  void Clear();

  // Index of the last line equal to text, or -1.
  int IndexOf(std::string_view text) const;
  // Index of the last line whose text before its first "=" equals name, or -1; lines without
  // "=" have no name.
  int IndexOfName(std::string_view name) const;

private:
  void Changed();

  std::vector<std::string> lines_;
  mutable std::unique_ptr<CStringHash> lineHash_;
  mutable std::unique_ptr<CStringHash> nameHash_;
  mutable bool lineHashValid_ = false;
  mutable bool nameHashValid_ = false;
};

}  // namespace orbel
