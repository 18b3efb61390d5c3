#pragma once
// A 128-bit interface, class or library identifier and its braced text
// "{6DF23ADF-467C-416A-9E3C-BD8CBF412423}" (upper-case hex digits).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbel::com {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  friend bool operator==(const Guid&, const Guid&) = default;
};

inline constexpr Guid kNullGuid{};

std::string GuidToBracedText(const Guid& guid);
// Reads the braced form (either case); braces are required, nothing else is accepted.
std::optional<Guid> GuidFromBracedText(std::string_view text);
// The 16 bytes in the order the text shows them (the name-based derivation hashes these).
std::array<std::uint8_t, 16> GuidBytes(const Guid& guid);
Guid GuidFromBytes(const std::array<std::uint8_t, 16>& bytes);

// The identifiers every object answers.
inline constexpr Guid kIidUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

}  // namespace orbel::com
