/*
 * Answers per-type questions about a module from constant tables and switches on the type code,
 * with no state kept between calls. Figures come from the table row at that code, reached through
 * one range-checked accessor, so an unknown code meets the same empty row everywhere. Beside it
 * stand three mappings: standard and port to switch state, standard and port to data block index,
 * and area or backup block to byte address. A new type needs its row and also its place in the
 * switches on type codes, which don't read the table.
 */
#include "vovizor/modules/module_types.h"

#include <algorithm>
#include <array>

namespace orbel {
namespace {

struct TypeRow {
  const char* name;
  int ports;
  std::uint32_t capacity, userBase, userSize;
  int factoryMaxPoints, userMaxPoints, settleMs;
  bool load2, open2;
  std::uint32_t imageSize;
};

// Rows are found by position, so their order is the type code. The three user areas follow one
// another from userBase and have to end within imageSize: for row 0, 0x100000 + 3 * 174762 =
// 1572862, two bytes below 0x180000.
constexpr std::array<TypeRow, kModuleTypeCount> kTypes{{
    {"ACM9100T", 2, 400000, 0x100000, 174762, 4755, 2075, 500, false, false, 0x180000},
    {"ACM9200T", 2, 400000, 0x100000, 174762, 3698, 1614, 2000, true, true, 0x180000},
    {"ACM9050T", 2, 400000, 0x100000, 174762, 4755, 2075, 500, false, false, 0x180000},
    {"ACM3336.1", 2, 400000, 0x1F0000, 174762, 3698, 1614, 500, false, true, 0x3F0000},
    {"ACM6417.2", 4, 1500000, 0x200000, 611660, 4164, 1696, 2000, false, false, 0x3C0000},
    {"ACM9240T", 4, 1500000, 0x200000, 611660, 4164, 1696, 2000, false, true, 0x3C0000},
    {"ACM3322.1", 2, 400000, 0x100000, 174762, 3698, 1614, 2000, true, true, 0x180000},
    {"ACM3322.2", 2, 400000, 0x100000, 174762, 3698, 1614, 500, false, false, 0x180000},
    {"ACM6417.1", 4, 1500000, 0x200000, 611660, 4164, 1696, 2000, false, true, 0x3C0000},
    {"ACM6428.1", 4, 1500000, 0x200000, 611660, 4164, 1696, 500, false, false, 0x3C0000},
    {"ACMB3319.1", 2, 400000, 0x100000, 174762, 3698, 1614, 500, false, false, 0x180000},
    {"ACM3319.1", 2, 400000, 0x100000, 174762, 3698, 1614, 2000, true, true, 0x180000},
    {"ACM3319.2", 2, 400000, 0x100000, 174762, 3698, 1614, 500, false, false, 0x180000},
    {"ACM3317.1", 2, 400000, 0x100000, 174762, 3698, 1614, 2000, true, true, 0x180000},
    {"ACM3317.2", 2, 400000, 0x100000, 174762, 3698, 1614, 500, false, false, 0x180000},
    {"ACM3336.2", 2, 400000, 0x1F0000, 174762, 3698, 1614, 500, false, false, 0x3F0000},
    {"ICM2316.1", 2, 800000, 0xE0000, 174762, 7402, 3232, 500, false, false, 0x1E0000},
    {"ACM3358.1", 2, 800000, 0xE0000, 349524, 7402, 3232, 500, false, true, 0x1E0000},
    {"ACM3358.2", 2, 800000, 0xE0000, 349524, 7402, 3232, 500, true, true, 0x1E0000},
    {"ACM3624.1", 2, 400000, 0x100000, 174762, 4755, 2075, 500, false, false, 0x180000},
}};

// A code outside the table: no designator, four ports, no memory.
constexpr TypeRow kNoType{"", 4, 0, 0, 0, 0, 0, DefaultSettleTime(), false, false, 0};

// Both results have static lifetime, so the reference stays valid. The sign is tested before the
// cast, which would turn -1 into a huge index.
const TypeRow& Row(int type) {
  return type >= 0 && type < kModuleTypeCount ? kTypes[static_cast<std::size_t>(type)] : kNoType;
}

constexpr std::array<SwitchWords, kSwitchStateCount> kSwitchWords{{
    {9, 9},         {18, 18},   {36, 36},   {64, 0},     {12, 9},   {33, 9},   {128, 0},
    {2304, 2304},   {4608, 4608}, {9, 12},  {9, 33},     {16384, 0}, {49152, 0}, {0, 16384},
    {0, 49152},     {0, 64},    {520, 9},   {4097, 9},   {27, 0},   {28, 0},   {29, 0},
    {30, 0},        {25, 0},    {26, 0},    {31, 0},     {32, 0},
}};

bool InRange(int code, int low, int high) { return code >= low && code <= high; }

// The types whose backup leaves out 0x80000..0xFFFFF.
bool HasGappedImage(int type) {
  // These are the rows with an image of 0x180000 bytes, listed by code and not derived from the
  // table.
  switch (type) {
    case 0: case 1: case 2: case 6: case 7: case 10: case 11: case 12: case 13: case 14: case 19: return true;
    default: return false;
  }
}

}  // namespace

// Clamping only keeps the index inside the table: -1 gives the words of state 0. Whether a type
// may take the state is for IsSwitchStateValid to say.
SwitchWords SwitchStateWords(int code) {
  return kSwitchWords[static_cast<std::size_t>(std::clamp(code, 0, kSwitchStateCount - 1))];
}

std::string ModuleTypeName(int type) { return Row(type).name; }
int ModulePortCount(int type) { return Row(type).ports; }
std::uint32_t ModuleCapacity(int type) { return Row(type).capacity; }
std::uint32_t ModuleImageSize(int type) { return Row(type).imageSize; }

std::uint32_t CharacterizationArea(int type, int n, std::uint32_t& size) {
  const TypeRow& row = Row(type);
  // Cleared first, so that the early returns leave size 0; the size, not the address 0, tells the
  // caller that there is no such area.
  size = 0;
  // For an unknown type the factory size below would be 0 - 128, which wraps to a huge unsigned
  // number.
  if (row.capacity == 0) return 0;
  if (n == 0) {
    size = row.capacity - 128;
    return 128;
  }
  if (n < 1 || n > 3) return 0;
  size = row.userSize;
  // Type 4 with n = 3 gives 0x200000 + 2 * 611660 = 3320472.
  return row.userBase + row.userSize * static_cast<std::uint32_t>(n - 1);
}

std::uint32_t CharacterizationAddress(int type, int n) {
  std::uint32_t size = 0;
  return CharacterizationArea(type, n, size);
}

std::uint32_t ThermalRecordArea(int type, std::uint32_t& size) {
  const TypeRow& row = Row(type);
  size = row.capacity == 0 ? 0 : row.userBase - row.capacity;
  return row.capacity;
}

int FactoryMaxPoints(int type) { return Row(type).factoryMaxPoints; }
int UserMaxPoints(int type) { return Row(type).userMaxPoints; }
int ModuleSettleTime(int type) { return Row(type).settleMs; }

bool HasStandardKind(int type, int kind) {
  switch (kind) {
    case kKindShort: case kKindOpen: case kKindLoad: return true;
    case kKindLoad2: return Row(type).load2;
    case kKindOpen2: return Row(type).open2;
    default: return false;
  }
}

int OnePortKindCount(int type) { return 3 + (Row(type).load2 ? 1 : 0) + (Row(type).open2 ? 1 : 0); }

// These lists have to agree with the state choices below: a type whose second open is state 8
// admits 8 here, and one that shows its load with 4 and 5 leaves out 2.
bool IsSwitchStateValid(int type, int code) {
  switch (type) {
    case 0: case 2: case 10: case 19: return InRange(code, 0, 6);
    case 1: case 6: case 11: case 13: return InRange(code, 0, 8);
    case 3: return code == 0 || code == 1 || InRange(code, 3, 6) || code == 16 || code == 17;
    case 7: case 12: case 14: case 15: return code == 0 || code == 1 || InRange(code, 3, 6);
    case 4: case 9: return InRange(code, 0, 6) || InRange(code, 9, 15);
    case 5: case 8: return InRange(code, 0, 6) || InRange(code, 8, 15);
    case 16: return InRange(code, 0, 3);
    case 17: return code == 0 || code == 1 || InRange(code, 3, 6) || code == 18 || code == 19;
    case 18: return code == 0 || code == 1 || InRange(code, 3, 6) || code == 8 || InRange(code, 20, 21) ||
                    InRange(code, 24, 25);
    default: return false;
  }
}

int ShortStateForPort(int, int) { return 0; }
int OpenStateForPort(int, int) { return 1; }

int LoadStateForPort(int type, int p) {
  // State 2 serves either port where the type has it. The other types need a state for each port,
  // such as 4 for A and 5 for B on type 7.
  if (IsSwitchStateValid(type, 2)) return 2;
  if (p != 0 && p != 1) return 2;
  switch (type) {
    case 3: case 7: case 12: case 14: case 15: case 17: return p == 0 ? 4 : 5;
    case 18: return p == 0 ? 21 : 20;
    default: return 2;
  }
}

// Answers 8 even for a type without a second open, so HasStandardKind has to be asked first; the
// same holds for the second load and its 7.
int Open2StateForPort(int type, int p) {
  if (type == 3) return p == 0 ? 16 : 17;
  if (type == 17) return p == 0 ? 18 : 19;
  return 8;
}

int Load2StateForPort(int type, int p) {
  if (type == 18) return p == 0 ? 24 : 25;
  return 7;
}

int PortMask(int port) { return port >= 0 && port <= 3 ? 1 << port : 0; }

// Gives 0 for mask 1 and also for a mask that isn't a single port bit, so a caller that must tell
// them apart tests the mask itself, as OnePortBlock does.
int PortOfMask(int mask) {
  switch (mask) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
  }
}

int PairMask(int pairIndex) { return pairIndex >= 0 && pairIndex <= 5 ? 16 << pairIndex : 0; }

int PairIndexOfMask(int mask) {
  // Starts at 1 because index 0 is also the answer for an unknown mask.
  for (int i = 1; i <= 5; ++i)
    if (mask == PairMask(i)) return i;
  return 0;
}

int ThruStateOfPairMask(int mask) {
  static constexpr int kStates[] = {3, 11, 12, 13, 14, 15};
  for (int i = 0; i <= 5; ++i)
    if (mask == PairMask(i)) return kStates[i];
  return 0;
}

// Two ports: short 0-1, open 2-3, load 4-5, then thru 6-9 and check state 10-13, second load
// 14-15, second open 16-17. Four ports: five block numbers for each port from 5 p, so the open of
// C (mask 4) is 5 * 2 + 1 = 11.
int OnePortBlock(int type, int portMask, int kind) {
  const TypeRow& row = Row(type);
  const int p = PortOfMask(portMask);
  if (type < 0 || type >= kModuleTypeCount) return -1;
  if (row.ports == 2) {
    if (portMask != 1 && portMask != 2) return -1;
    switch (kind) {
      case kKindShort: return p;
      case kKindOpen: return p + 2;
      case kKindLoad: return p + 4;
      case kKindLoad2: return row.load2 ? p + 14 : row.open2 ? p + 16 : -1;
      case kKindOpen2: return row.open2 ? p + 16 : -1;
      default: return -1;
    }
  }
  if (portMask != 1 && portMask != 2 && portMask != 4 && portMask != 8) return -1;
  switch (kind) {
    case kKindShort: return 5 * p;
    case kKindOpen: return 5 * p + 1;
    case kKindLoad: return 5 * p + 2;
    case kKindOpen2: return row.open2 ? 5 * p + 3 : -1;
    default: return -1;
  }
}

int ThruBlock(int type, int pairMask) {
  if (type < 0 || type >= kModuleTypeCount) return -1;
  if (Row(type).ports == 2) return pairMask == 16 ? 6 : -1;
  // Converting the index back exposes an unknown mask: 48 gives index 0, whose mask is 16, and is
  // refused. BD (256) has index 4 and starts at 20 + 4 * 4 = 36.
  if (PairMask(PairIndexOfMask(pairMask)) != pairMask) return -1;
  return 20 + 4 * PairIndexOfMask(pairMask);
}

int CheckBlock(int type) {
  if (type < 0 || type >= kModuleTypeCount || IsInLineModuleType(type)) return -1;
  return Row(type).ports == 2 ? 10 : 44;
}

int CheckStateBlock(int type, int row, int column) {
  const int base = CheckBlock(type);
  // Zero ports without a check block makes the range test below refuse every row and column.
  const int ports = base < 0 ? 0 : Row(type).ports;
  if (row < 0 || column < 0 || row >= ports || column >= ports) return -1;
  return base + column * ports + row;
}

// Takes the highest block from the layout functions themselves, so it follows a change in them. An
// absent block's -1 becomes 0 and doesn't raise the maximum. Type 0 gives 14, type 1 with its
// second open 18, and type 16 without a check state 10.
int CharacterizationBlockCount(int type) {
  if (type < 0 || type >= kModuleTypeCount) return 0;
  const int ports = Row(type).ports;
  int count = 0;
  for (int p = 0; p < ports; ++p)
    for (int kind = kKindShort; kind <= kKindOpen2; ++kind) count = std::max(count, OnePortBlock(type, PortMask(p), kind) + 1);
  for (int pair = 0; pair < 6; ++pair) {
    const int thru = ThruBlock(type, PairMask(pair));
    if (thru >= 0) count = std::max(count, thru + 4);
  }
  return std::max(count, CheckStateBlock(type, ports - 1, ports - 1) + 1);
}

int BackupBlockCount(int type) {
  // The image is 24 blocks long and the gap takes 8 of them.
  if (HasGappedImage(type)) return 16;
  return static_cast<int>(ModuleImageSize(type) / kBackupBlockSize);
}

std::uint32_t BackupBlockAddress(int type, int block) {
  const std::uint32_t address = static_cast<std::uint32_t>(block) * kBackupBlockSize;
  // Block 7 lies at 0x70000; block 8 moves from 0x80000 to 0x100000, and block 15 ends the image
  // at 0x180000.
  return HasGappedImage(type) && block >= 8 ? address + 0x80000 : address;
}

}  // namespace orbel
