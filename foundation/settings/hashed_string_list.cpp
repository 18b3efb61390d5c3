#include "foundation/settings/hashed_string_list.h"

namespace orbel {

void CHashedStringList::Add(std::string line) {
  const std::size_t capacity = lines_.capacity();
  lines_.push_back(std::move(line));
  // The hashes view the lines' text: while the lines stay where they are, the new line joins
  // them; once the list has moved its lines, they are built afresh at the next lookup. Adding
  // a key and looking up the next one, as every save does, so costs no rebuild per line.
  if (lines_.capacity() != capacity) {
    Changed();
    return;
  }
  const std::string_view added = lines_.back();
  const auto index = static_cast<std::int32_t>(lines_.size() - 1);
  if (lineHashValid_) lineHash_->Add(added, index);
  if (nameHashValid_) {
    const std::size_t eq = added.find('=');
    if (eq != std::string_view::npos) nameHash_->Add(added.substr(0, eq), index);
  }
}

void CHashedStringList::Delete(int index) {
  lines_.erase(lines_.begin() + index);
  Changed();
}

void CHashedStringList::Clear() {
  lines_.clear();
  Changed();
}

void CHashedStringList::Changed() {
  lineHashValid_ = false;
  nameHashValid_ = false;
}

int CHashedStringList::IndexOf(std::string_view text) const {
  if (!lineHashValid_) {
    if (!lineHash_) lineHash_ = std::make_unique<CStringHash>();
    lineHash_->Clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) lineHash_->Add(lines_[i], static_cast<std::int32_t>(i));
    lineHashValid_ = true;
  }
  return lineHash_->ValueOf(text);
}

int CHashedStringList::IndexOfName(std::string_view name) const {
  if (!nameHashValid_) {
    if (!nameHash_) nameHash_ = std::make_unique<CStringHash>();
    nameHash_->Clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::string_view line = lines_[i];
      const std::size_t eq = line.find('=');
      if (eq != std::string_view::npos) nameHash_->Add(line.substr(0, eq), static_cast<std::int32_t>(i));
    }
    nameHashValid_ = true;
  }
  return nameHash_->ValueOf(name);
}

}  // namespace orbel
