#pragma once
// What registering a remote module stores: the remote-mode record in the module's memory (its
// dwell per standard), the cycle's figures, and the registration list "ACMList.dat" of the
// backup folder (one section per module, named by its serial number in decimal, key "ID" the
// type code) with the module's image "<serial>.acm" beside it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/settings/settings_table.h"

namespace orbel {

inline constexpr std::uint8_t kRemoteRecordMarker = 0x55;
inline constexpr std::size_t kRemoteRecordSize = 4;
// The oldest module firmware that runs in remote mode.
inline constexpr std::uint16_t kRemoteModeRelease = 512;

// Marker, dwell in ms (little-endian), ones'-complement check byte of the three.
std::array<std::uint8_t, kRemoteRecordSize> RemoteModeRecord(std::uint16_t dwellMs);
// The address of the record: the last 4 bytes of the type's image (0 for a type without one).
std::uint32_t RemoteRecordAddress(int type);

// The standards a remote module of the type shows per cycle (3, with LOAD2 and OPEN2 up to 5).
int RemoteStateCount(int type);
// The standards' settle time: state count x 0.5 s.
double MinimalRemoteCycle(int type);
// The dwell per standard of a cycle of minimal + extra seconds, in ms, rounded half away from
// zero and kept in 16 bits.
std::uint16_t RemoteDwellMs(double minimalCycle, double extraSeconds, int stateCount);

// The name of a module in the list and of its image: the serial number in decimal without
// leading zeros ("01234567" → "1234567"), as the announcement's serial is written; nothing for
// a text that is not a decimal number of 32 bits.
std::optional<std::string> RemoteModuleName(std::string_view serialText);
std::string RemoteModuleName(std::uint32_t serial);

// One module's section of the list.
struct RemoteModuleEntry {
  std::int32_t ID = -1;  // the type code; -1: not registered
};
const SettingsTable<RemoteModuleEntry>& RemoteModuleListTable();

inline constexpr const char* kRemoteListName = "ACMList";
inline constexpr const char* kRemoteListExtension = ".dat";
inline constexpr const char* kRemoteImageExtension = ".acm";

// Their paths in the backup folder (create: its folders made).
std::string RemoteListPath(bool create);
std::string RemoteImagePath(const std::string& name, bool create);

// The registered type of a module (its section's "ID"), -1 without one.
int RegisteredRemoteType(const TFastIni& list, const std::string& name);
// The module's section replaced by its type.
void WriteRemoteRegistration(TFastIni& list, const std::string& name, int type);

}  // namespace orbel
