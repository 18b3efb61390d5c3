/*
 * Holds the rules for registering a remote module: the record that sets its dwell time, that
 * record's address, the timing arithmetic, and the names and paths of its list entry and image.
 * The list's section and the image file share one name, the serial in decimal, which ties a
 * received announcement to its registration.
 */
#include "vovizor/remote/remote_registration.h"

#include <charconv>
#include <cmath>

#include "foundation/files/data_folders.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/remote/remote_frame.h"

namespace orbel {

// The dwell is stored low byte first: 1000 ms (0x03E8) gives 0xE8, then 0x03. The last byte is the
// sum over the three before it.
std::array<std::uint8_t, kRemoteRecordSize> RemoteModeRecord(std::uint16_t dwellMs) {
  std::array<std::uint8_t, kRemoteRecordSize> r{kRemoteRecordMarker, static_cast<std::uint8_t>(dwellMs & 0xFF),
                                                static_cast<std::uint8_t>(dwellMs >> 8), 0};
  r[3] = OnesComplementSum(std::span(r).first(3));
  return r;
}

// The record takes the last bytes of the module's memory; 0 means the type's image is too small to
// hold one.
std::uint32_t RemoteRecordAddress(int type) {
  const std::uint32_t size = ModuleImageSize(type);
  return size >= kRemoteRecordSize ? size - kRemoteRecordSize : 0;
}

int RemoteStateCount(int type) { return OnePortKindCount(type); }

double MinimalRemoteCycle(int type) { return RemoteStateCount(type) * DefaultSettleTime() * 0.001; }

std::uint16_t RemoteDwellMs(double minimalCycle, double extraSeconds, int stateCount) {
  if (stateCount <= 0) return 0;
  // A minimal cycle of 0.3 s plus 0.6 s extra over 3 states gives 300 ms each.
  const double ms = std::round((minimalCycle + extraSeconds) * 1000 / stateCount);
  // Kept in 16 bits: the extra time's clamp keeps it far inside, a NaN gives 0.
  if (!(ms >= 0)) return 0;
  // The bound comes before the cast, since converting a double beyond the 32-bit range is
  // undefined.
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::fmin(ms, 4294967295.0)) & 0xFFFF);
}

std::optional<std::string> RemoteModuleName(std::string_view serialText) {
  std::uint32_t value = 0;
  const char* end = serialText.data() + serialText.size();
  if (serialText.empty() || serialText.front() < '0' || serialText.front() > '9') return std::nullopt;
  const auto [ptr, ec] = std::from_chars(serialText.data(), end, value);
  // The whole text must be a number of 32 bits: "12a" and "4294967296" are refused. The name is
  // rebuilt from the value, so "00123" becomes "123" and matches the name made from a received
  // serial.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return RemoteModuleName(value);
}

std::string RemoteModuleName(std::uint32_t serial) { return std::to_string(serial); }

const SettingsTable<RemoteModuleEntry>& RemoteModuleListTable() {
  static const auto table = SettingsTable<RemoteModuleEntry>().Add("ID", &RemoteModuleEntry::ID);
  return table;
}

std::string RemoteListPath(bool create) {
  return GetDataFilePath(DataFolder::Backup, kRemoteListName, kRemoteListExtension, create);
}

std::string RemoteImagePath(const std::string& name, bool create) {
  return GetDataFilePath(DataFolder::Backup, name, kRemoteImageExtension, create);
}

int RegisteredRemoteType(const TFastIni& list, const std::string& name) {
  const int type = RemoteModuleListTable().Load(list, name).ID;
  return type < 0 ? -1 : type;
}

void WriteRemoteRegistration(TFastIni& list, const std::string& name, int type) {
  // Erasing first removes repeated sections of the same name, so just the new entry remains.
  list.EraseEverySection(name);
  RemoteModuleListTable().Save(list, name, RemoteModuleEntry{type});
}

}  // namespace orbel
