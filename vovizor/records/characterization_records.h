#pragma once
// A module's characterizations in its memory, read and written through the collection's
// checked blocks: characterization n (0 factory, 1..3 user) at `CharacterizationAddress`, its
// header (302 bytes with the CRC), then data block k at 302 + k (6N + 8). Nothing is kept: every
// reader reads memory anew. A header whose plan does not fit its area (CheckedHeaderPoints)
// reads as missing, and no block is read or written outside its characterization's area or a
// table outside the thermal area, whatever the memory holds.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/numerics/complex.h"
#include "vovizor/records/characterization_header.h"

namespace orbel {

class TECalModuleCollection;

// The module the records are on. Readers test the cancel flag (and the shut-down's) before
// each block; they run no events, since the data queries call them under remote commands.
// Writers step the progress before each block.
struct ModuleRecords {
  TECalModuleCollection& modules;
  int slot = -1;
  std::function<bool()> cancelled;  // null: never
  std::function<void()> progress;   // null: nothing shown
};

// The results of the block readers.
inline constexpr int kReadCompensated = 0;
inline constexpr int kReadUncompensated = 1;
inline constexpr int kReadFailed = 2;

// The address of data block k of characterization n with N points when the block lies inside
// the characterization's area; 0 otherwise.
std::uint32_t CharacterizationBlockAddress(int type, int n, std::size_t points, int block);

// False (the header cleared) when it does not read, its CRC fails or its plan is unreadable.
bool LoadCharacterizationHeader(const ModuleRecords& at, int n, CharacterizationHeader& header);
bool WriteCharacterizationHeader(const ModuleRecords& at, int n, const CharacterizationHeader& header);

// N = the number of frequencies. 2 when cancelled, outside the area or unreadable (values keep
// what they held); else 0 when compensated, 1 when not asked or the compensation failed. A
// characterization temperature of 0 (not recorded) is read uncompensated.
int ReadCharacterizationBlock(const ModuleRecords& at, int n, int block, bool compensate, double tNow, double tChar,
                              std::vector<Complex>& values, const std::vector<double>& frequencies);
// The address moves past the block and its CRC.
bool WriteCharacterizationBlock(const ModuleRecords& at, std::uint32_t& address, const std::vector<Complex>& values);

// True at once when the type lacks the kind.
bool WriteOnePortBlock(const ModuleRecords& at, int n, int portMask, const std::vector<Complex>& values, int kind);
// The thru of a port pair (i before j): S_ii, S_ji, S_ij, S_jj into its four blocks.
bool WriteThruBlocks(const ModuleRecords& at, int n, int pairMask, const std::vector<Complex>& sii,
                     const std::vector<Complex>& sji, const std::vector<Complex>& sij, const std::vector<Complex>& sjj);
// The check state's elements of module ports i and j (block CheckBlock + c n + r holds S_rc);
// the diagonal ones only when asked.
bool WriteCheckBlocks(const ModuleRecords& at, int n, int i, int j, const std::vector<Complex>& sii,
                      const std::vector<Complex>& sji, const std::vector<Complex>& sij,
                      const std::vector<Complex>& sjj, bool diagonal);

// The thermal record's coefficients of data block k applied for tNow - tChar.
bool ApplyThermalCompensation(const ModuleRecords& at, int block, const std::vector<double>& frequencies,
                              double tNow, double tChar, std::vector<Complex>& values);
// A scaled table of `count` values as a checked block; the address moves past its CRC.
bool ReadScaledTable(const ModuleRecords& at, std::uint32_t& address, int count, std::vector<double>& values);

}  // namespace orbel
