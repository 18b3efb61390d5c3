#pragma once
// An automation text: counted UTF-16 code units, NULs allowed inside. A null text (what a
// client passes for "no text") reads as empty everywhere.
#include <cstddef>
#include <string>
#include <string_view>

namespace orbel::com {

class Bstr {
public:
  Bstr() = default;  // null
  explicit Bstr(std::u16string units) : units_(std::move(units)), null_(false) {}

  bool IsNull() const { return null_; }
  std::u16string_view Units() const { return units_; }
  std::size_t Length() const { return units_.size(); }

  friend bool operator==(const Bstr& a, const Bstr& b) { return a.Units() == b.Units(); }

private:
  std::u16string units_;
  bool null_ = true;
};

}  // namespace orbel::com
