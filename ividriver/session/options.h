#pragma once
// The option string of a session: "Name=" and a boolean word, found anywhere in the string
// (case-sensitively); the four characters after "=" compared ignoring case with "true" and
// "fals"; anything else, or a missing option, gives the default.
#include <string>
#include <string_view>

namespace orbel::zelna {

// The part of an option string that counts: its first 255 characters.
inline constexpr std::size_t kOptionStringLimit = 255;

bool GetBoolOption(std::string_view options, std::string_view name, bool fallback);

struct SessionOptions {
  bool queryInstrStatus = false;
  bool simulate = false;
  bool cache = false;
  bool interchangeCheck = false;
  bool rangeCheck = false;
  bool recordCoercions = false;
  bool visible = false;
  bool waitReady = true;
  bool tcpNoDelay = true;
};

SessionOptions ReadSessionOptions(std::string_view options);

}  // namespace orbel::zelna
