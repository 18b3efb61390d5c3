#pragma once
// The synthesizer correction tables read from the instrument at start-up: frequency slopes
// of the RF and LO sources, the LO level and power, the RF level control (ALC) codes and the
// LMX synthesizers' power. Each check reads the tables its model uses and hands the entries
// to the synthesizer model when one that keeps them serves the analyzer; its result is true
// when the tables were read or the model uses none.
#include "foundation/frequency_table.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace orbel {

class TDevice;
class TFactoryMemory;
class TPowerModule;
class TSynthModel;

// The tables of main memory, at their distance from its end.
enum class TSynthPowerTable { LoPower, RfAlc, LoLmxPower, RfLmxPower };
// The table's distance below the memory size and its header version.
std::uint32_t SynthPowerTableDistance(TSynthPowerTable table);
std::uint16_t SynthPowerTableVersion(TSynthPowerTable table);

// Entries with their frequency in Hz (Value2: the second ALC code). Empty: refused.
// Slope block 0 (LO) or 1 (RF) of the paged memory; a one-entry table belongs to its first
// frequency.
std::optional<TFrequencyTableEx> ReadSlopeTable(TFactoryMemory& memory, int block);
std::optional<TFrequencyTableEx> ReadLoLevelTable(TFactoryMemory& memory);
std::optional<TFrequencyTableEx> ReadSynthPowerTable(TFactoryMemory& memory, std::uint32_t memorySize,
                                                     TSynthPowerTable table);

// What the checks read and fill; the model may be of any family.
struct TFactoryCheckTarget {
  TFactoryMemory& Memory;
  const TDevice& Device;
  TPowerModule& Power;
  TSynthModel* Model;
};

// The slope block's table read and handed on (a failed read leaves the model's table as it was).
bool LoadSlopeTable(const TFactoryCheckTarget& t, int block);
// The LO level table (models with the alternative table) or the main memory's LO power table.
bool LoadLOPowerTable(const TFactoryCheckTarget& t);

// {LO slope ok, RF slope ok}.
std::pair<bool, bool> CheckSlopeTables(const TFactoryCheckTarget& t);
bool CheckLoPowerTables(const TFactoryCheckTarget& t);
bool CheckAlcTable(const TFactoryCheckTarget& t);
// {RF LMX power ok, LO LMX power ok}.
std::pair<bool, bool> CheckLmxPowerTables(const TFactoryCheckTarget& t);

}  // namespace orbel
