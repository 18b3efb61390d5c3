#pragma once
// The status record that every operation of the board driver logic receives (the kit's form):
// a code (0 success, negative failure, positive warning) and where it was set. A new non-zero
// code replaces a 0, a failure replaces a warning, an existing failure is never replaced, and
// only a replacing code writes component, file and line. Operations do nothing when the record
// they are given already holds a failure, so a sequence of steps needs no tests between them.
#include <cstdint>
#include <string>

namespace orbel::rio {

// Codes of the kit that the board's own code uses.
inline constexpr std::int32_t kStatusSuccess = 0;
inline constexpr std::int32_t kStatusMemoryFull = -52000;
inline constexpr std::int32_t kStatusNotSupported = -52002;
inline constexpr std::int32_t kStatusSoftwareFault = -52003;
inline constexpr std::int32_t kStatusInvalidParameter = -52005;
inline constexpr std::int32_t kStatusResourceNotFound = -52006;
inline constexpr std::int32_t kStatusInternalError = -52008;
inline constexpr std::int32_t kStatusDeviceNotReady = -52022;
inline constexpr std::int32_t kStatusFeatureNotSupported = -63193;

// The component the driver's own statuses name.
inline constexpr const char* kDriverComponent = "Korvex";

// Whether code `next` replaces `kept` under the rule above.
constexpr bool Replaces(std::int32_t kept, std::int32_t next) {
  return next != 0 && (kept == 0 || (kept > 0 && next < 0));
}

struct tStatus {
  static constexpr std::uint32_t kDefaultCapacity = 164;

  explicit tStatus(std::int32_t initialCode = 0, std::uint32_t capacityBytes = kDefaultCapacity)
      : capacity(capacityBytes), code(initialCode) {}

  bool isFatal() const { return code < 0; }
  bool isNotFatal() const { return code >= 0; }

  // Records code under the rule; true when it replaced the one held.
  bool setCode(std::int32_t next, const char* componentName, const char* fileName, int lineNumber);
  // Takes another record's code and place under the same rule.
  void merge(const tStatus& other);

  std::uint32_t capacity;
  std::int32_t code;
  std::string component;
  std::string file;
  int line = 0;
};

}  // namespace orbel::rio
