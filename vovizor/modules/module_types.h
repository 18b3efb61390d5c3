#pragma once
// The calibration module types: every per-type figure as a pure function of the type code 0..19
// (the device ID of the identity record). A code outside the table has no designator, four
// ports, no memory and no valid switch state, so an unidentified module is never switched or
// written with another type's layout.
#include <cstdint>
#include <string>

namespace orbel {

inline constexpr int kModuleTypeCount = 20;
inline constexpr int kInLineModuleTypeCode = 16;
inline constexpr int kSwitchStateCount = 26;
// The standard kinds of a module port.
enum ModuleStandardKind : int { kKindShort = 0, kKindOpen = 1, kKindLoad = 2, kKindLoad2 = 3, kKindOpen2 = 4 };

// The two words of vendor request 5 for a state code 0..25 (clamped).
struct SwitchWords {
  std::uint16_t first = 0, second = 0;
};
SwitchWords SwitchStateWords(int code);

std::string ModuleTypeName(int type);
int ModulePortCount(int type);
std::uint32_t ModuleCapacity(int type);
std::uint32_t ModuleImageSize(int type);
// n = 0 factory (from 128 to the capacity), 1..3 user; other n: 0 with size 0.
std::uint32_t CharacterizationArea(int type, int n, std::uint32_t& size);
std::uint32_t CharacterizationAddress(int type, int n);
// The thermal coefficient record: from the capacity up to the first user characterization.
std::uint32_t ThermalRecordArea(int type, std::uint32_t& size);
int FactoryMaxPoints(int type);
int UserMaxPoints(int type);
int ModuleSettleTime(int type);  // ms
constexpr int DefaultSettleTime() { return 500; }
constexpr bool IsInLineModuleType(int type) { return type == kInLineModuleTypeCode; }
constexpr bool IsCalibrationModuleType(int type) { return type != kInLineModuleTypeCode; }
bool HasStandardKind(int type, int kind);
int OnePortKindCount(int type);
bool IsSwitchStateValid(int type, int code);

// The state that shows a standard at module port p (0 A, 1 B).
int ShortStateForPort(int type, int p);
int OpenStateForPort(int type, int p);
int LoadStateForPort(int type, int p);
int Open2StateForPort(int type, int p);
int Load2StateForPort(int type, int p);

// Port bits 1, 2, 4, 8 (A..D) and pair bits 16..512 (AB, AC, AD, BC, BD, CD).
int PortMask(int port);
int PortOfMask(int mask);
int PairMask(int pairIndex);
int PairIndexOfMask(int mask);
int ThruStateOfPairMask(int mask);

// Data block indices of a characterization; -1 where the type has no such block.
int OnePortBlock(int type, int portMask, int kind);
int ThruBlock(int type, int pairMask);
int CheckBlock(int type);
// The check state's block of S_rc (receiving module port r, driving c; 0-based): the blocks
// lie column by column, CheckBlock + c n + r; -1 without a check block or for a port outside.
int CheckStateBlock(int type, int row, int column);
// The number of data blocks a characterization of the type holds: one past the highest block
// of its layout (one-port kinds, thrus, check state); 0 for a code outside the table.
int CharacterizationBlockCount(int type);

// The memory copied by a backup: blocks of 65536 bytes; for the types whose image has a gap,
// blocks 8..15 lie at 0x100000.. (0x80000..0xFFFFF is not copied).
inline constexpr std::uint32_t kBackupBlockSize = 65536;
int BackupBlockCount(int type);
std::uint32_t BackupBlockAddress(int type, int block);

}  // namespace orbel
