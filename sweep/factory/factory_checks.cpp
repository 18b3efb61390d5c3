/*
 * Reads the factory tables out of the analyzer's memory, decides whether each is valid and hands
 * valid ones to the synthesizer model that keeps them. The Read functions only parse: they check
 * the version and entry count in a short header, then fetch the entries. The Load functions call
 * them and fill the model, and the Check functions choose by the device's flags and hardware
 * family which loads to run. A calibration the device does not have counts as passed, so false
 * means an expected table could not be read or was not valid.
 */
#include "sweep/factory/factory_checks.h"

#include "link/device.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/table_bytes.h"
#include "sweep/synth/synt_2694.h"
#include "sweep/synth/synt_7614_table_store.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orbel {

namespace {

constexpr int kMaxSlopeEntries = 1000;
constexpr int kMaxLevelEntries = 201;
constexpr int kMaxPowerEntries = 168;
// The largest slope table takes 8 + 2 * 1000 = 2008 bytes from address 0 of a block, so in block 0
// it ends before this address.
constexpr std::uint16_t kLevelAddress = 2048;

using namespace table_bytes;

TSynt2694* Model2694(const TFactoryCheckTarget& t) { return dynamic_cast<TSynt2694*>(t.Model); }

// Family 23's model keeps the main memory's tables; for the others they are only checked.
bool LoadSynthPowerTable(const TFactoryCheckTarget& t, TSynthPowerTable which) {
  // A negative size would turn into a huge unsigned one; as 0 it falls below every distance and
  // the read is refused.
  const auto table =
      ReadSynthPowerTable(t.Memory, static_cast<std::uint32_t>(std::max(t.Device.MemorySize, 0)), which);
  if (!table) return false;
  if (auto* m = dynamic_cast<TSynt7614*>(t.Model)) FillSynt7614Table(*m, Synt7614TableOfBlock(which), *table);
  return true;
}

}  // namespace

// Bytes back from the end of device memory: with 65536 bytes the LoPower table starts at 57344.
std::uint32_t SynthPowerTableDistance(TSynthPowerTable t) {
  switch (t) {
    case TSynthPowerTable::LoPower: return 8192;
    case TSynthPowerTable::RfAlc: return 9216;
    case TSynthPowerTable::LoLmxPower: return 10240;
    case TSynthPowerTable::RfLmxPower: return 11264;
  }
  return 0;
}

std::uint16_t SynthPowerTableVersion(TSynthPowerTable t) { return t == TSynthPowerTable::RfAlc ? 1 : 3; }

std::optional<TFrequencyTableEx> ReadSlopeTable(TFactoryMemory& memory, int block) {
  if (block != 0 && block != 1) return std::nullopt;
  std::uint16_t address = 0;
  std::array<std::uint8_t, 8> header{};
  if (!memory.ReadModuleMemory(block, address, header)) return std::nullopt;
  const double f1 = U16(&header[2]), f2 = U16(&header[4]);
  const int n = U16(&header[6]);
  if (U16(&header[0]) != 1 || n < 1 || n > kMaxSlopeEntries) return std::nullopt;
  std::vector<std::uint8_t> bytes(2 * static_cast<std::size_t>(n));
  // Reuses address, so it relies on the header read having moved it on to the first entry.
  if (!memory.ReadModuleMemory(block, address, bytes)) return std::nullopt;
  TFrequencyTableEx table(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < table.size(); ++i) {
    // One entry has no spacing: it stands at f1.
    const double mhz = n == 1 ? f1 : f1 + (f2 - f1) * static_cast<double>(i) / (n - 1);
    // The ends are in MHz and the values in tenths: from 100 to 300 with 5 entries, entry 1 stands
    // at 150 MHz, and a raw 25 becomes 2.5.
    table[i] = {mhz * 1e6, U16(&bytes[2 * i]) * 0.1, 0};
  }
  return table;
}

std::optional<TFrequencyTableEx> ReadLoLevelTable(TFactoryMemory& memory) {
  std::uint16_t address = kLevelAddress;
  std::array<std::uint8_t, 4> header{};
  if (!memory.ReadModuleMemory(0, address, header)) return std::nullopt;
  const int n = U16(&header[2]);
  if (U16(&header[0]) != 1 || n < 1 || n > kMaxLevelEntries) return std::nullopt;
  std::vector<std::uint8_t> bytes(4 * static_cast<std::size_t>(n));
  if (!memory.ReadModuleMemory(0, address, bytes)) return std::nullopt;
  TFrequencyTableEx table(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {U16(&bytes[4 * i]) * 1e6, static_cast<double>(U16(&bytes[4 * i + 2])), 0};
  return table;
}

std::optional<TFrequencyTableEx> ReadSynthPowerTable(TFactoryMemory& memory, std::uint32_t memorySize,
                                                     TSynthPowerTable which) {
  const std::uint32_t fromEnd = SynthPowerTableDistance(which);
  // Keeps the unsigned subtraction below from wrapping round.
  if (memorySize < fromEnd) return std::nullopt;
  std::uint32_t address = memorySize - fromEnd;
  std::array<std::uint8_t, 4> header{};
  if (!memory.ReadDeviceMemory(address, header)) return std::nullopt;
  const int n = U16(&header[2]);
  if (U16(&header[0]) != SynthPowerTableVersion(which) || n < 1 || n > kMaxPowerEntries) return std::nullopt;
  std::vector<std::uint8_t> bytes(8 * static_cast<std::size_t>(n));
  if (!memory.ReadDeviceMemory(address, bytes)) return std::nullopt;
  TFrequencyTableEx table(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::uint8_t* e = &bytes[8 * i];
    const double f = U32(e) * 1e6;
    // Each entry is 8 bytes: the frequency in MHz in the first four, then two single-byte values
    // for RfAlc or one 16-bit value for the others; the last two bytes are not used.
    table[i] = which == TSynthPowerTable::RfAlc ? TFrequencyCodeEx{f, static_cast<double>(e[4]), static_cast<double>(e[5])}
                                                : TFrequencyCodeEx{f, static_cast<double>(U16(e + 4)), 0};
  }
  return table;
}

bool LoadSlopeTable(const TFactoryCheckTarget& t, int block) {
  const auto table = ReadSlopeTable(t.Memory, block);
  if (!table) return false;
  if (TSynt2694* m = Model2694(t)) {
    const auto b = static_cast<std::uint16_t>(block);
    // Cleared only once the new table has been read whole, so a failed read leaves the model's old
    // points and a repeated load does not pile up entries.
    m->ClearTable(b);
    for (const TFrequencyCodeEx& e : *table) m->AddTablePoint(b, e.Value1, e.Frequency);
  }
  return true;
}

bool LoadLOPowerTable(const TFactoryCheckTarget& t) {
  if (!t.Device.AltLoPowerTable) return LoadSynthPowerTable(t, TSynthPowerTable::LoPower);
  const auto table = ReadLoLevelTable(t.Memory);
  if (!table) return false;
  if (TSynt2694* m = Model2694(t)) {
    m->ClearLevelTable();
    for (const TFrequencyCodeEx& e : *table) m->AddLevelPoint(e.Value1, e.Frequency);
  }
  return true;
}

// The pair is LO first, from block 0, then RF, from block 1; CheckLmxPowerTables returns RF first.
std::pair<bool, bool> CheckSlopeTables(const TFactoryCheckTarget& t) {
  if (!t.Device.HasSlopeCal) return {true, true};
  const bool lo = LoadSlopeTable(t, 0);
  const bool rf = LoadSlopeTable(t, 1);
  return {lo, rf};
}

bool CheckLoPowerTables(const TFactoryCheckTarget& t) {
  if (!t.Device.HasLoPowerCal) return true;
  const int family = t.Device.HardwareFamily;
  switch (family) {
    case 9: case 15: return t.Power.ReadLoPowerTable(t.Memory, family);
    case 14: case 17: {
      const bool module = t.Power.ReadLoPowerTable(t.Memory, family);
      // Kept in its own variable so that && cannot skip the load: the model gets its table even
      // when the power module's read fails.
      const bool table = LoadLOPowerTable(t);
      return module && table;
    }
    case 6: case 13: case 23: return LoadLOPowerTable(t);
    default: return true;
  }
}

bool CheckAlcTable(const TFactoryCheckTarget& t) {
  if (!t.Device.HasRfAlcCal) return true;
  return LoadSynthPowerTable(t, TSynthPowerTable::RfAlc);
}

std::pair<bool, bool> CheckLmxPowerTables(const TFactoryCheckTarget& t) {
  if (!t.Device.HasLmxPowerCal) return {true, true};
  const bool rf = LoadSynthPowerTable(t, TSynthPowerTable::RfLmxPower);
  const bool lo = LoadSynthPowerTable(t, TSynthPowerTable::LoLmxPower);
  return {rf, lo};
}

}  // namespace orbel
