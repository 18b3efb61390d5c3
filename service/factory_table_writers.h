#pragma once
// The writers of the factory tables that the service calibrations measure: a port's source
// power tables into the analyzer memory (or an extender unit's), and the LO power tables into
// the LO memory, in the map of sweep/factory/factory_table_layout.h. A power table write is
// whole or not at all: the capacity is checked first, the stored bytes of the area are kept,
// the tables go first, then the header, the directory last, and on a failure the kept bytes
// are put back, so that no reader ever meets a header claiming half-written tables.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

class TInstrumentMemory;

// A memory the tables are written into: checked blocks (the CRC-32 appended, read back and
// compared; the address moves past block and CRC) and raw bytes (kept and put back).
class FactoryTableMemory {
public:
  virtual ~FactoryTableMemory() = default;
  virtual bool WriteBlock(std::uint32_t& address, std::span<const std::uint8_t> bytes) = 0;
  // Blocks one behind the other with the same checks; one by one unless the memory can send
  // them as one run.
  virtual bool WriteBlocks(std::uint32_t& address, std::span<const std::span<const std::uint8_t>> blocks) {
    for (const auto block : blocks)
      if (!WriteBlock(address, block)) return false;
    return true;
  }
  virtual bool ReadBlock(std::uint32_t& address, std::span<std::uint8_t> bytes) = 0;
  virtual bool ReadRaw(std::uint32_t address, std::span<std::uint8_t> bytes) = 0;
  virtual bool WriteRaw(std::uint32_t address, std::span<const std::uint8_t> bytes) = 0;
  // Where the tables must end (exclusive).
  virtual std::uint64_t Capacity() const = 0;
};

// The analyzer memory of `memorySize` bytes: the tables end below its IF switching block.
std::unique_ptr<FactoryTableMemory> AnalyzerTableMemory(TInstrumentMemory& memory, std::uint32_t memorySize);
// The memory of the extender unit at a port (0, 1): the selected memory of that selector, its
// tables ending below the unit's information block.
std::unique_ptr<FactoryTableMemory> ExtenderTableMemory(TInstrumentMemory& memory, int unit);
// Bank 0 of the LO board memory (the paged memory, selector 0).
std::unique_ptr<FactoryTableMemory> LoTableMemory(TInstrumentMemory& memory);

// What the header says of every table: the format, the sweep, the counts and the DAC reference.
struct PowerTableFormat {
  int Format = 0;          // the power table format of the model (12 for the PXI module)
  int SweepTable = 0;      // the power calibration's factory sweep
  double BaseFrequency = 0;  // Hz
  double MaxPower = 0;       // dBm
  int PowerSteps = 0;        // L
  std::vector<int> AttenSteps;  // the M attenuator settings, dB
  int DacReference = 0;
};

// One port's calibration as measured, each table one value per point of the power sweep.
struct PortPowerTables {
  std::vector<std::vector<double>> StepPower;  // L tables, dBm
  std::vector<std::vector<double>> HalfCode, FullCode, FixedCode;  // M tables each, dB
  std::vector<double> ReceiverCorrection;     // dB
  int StepCodeZeroAtten = 0, StepCode = 0;    // DAC codes over the reference
};

// A port's stamps as the tables carry them.
struct TableStamp {
  std::string Date = "0000/00/00";  // yyyy/mm/dd
  std::string Time = "00:00:00";    // hh:nn:ss
  std::int16_t Temperature = 0;
};
// The installed clock's time (read first) and date, and the temperature rounded half away from
// zero, limited to the 32-bit range and cut to 16 bits (a non-finite one reads 0).
TableStamp StampNow(double temperature);

enum class TableWrite {
  Written,
  NotStored,  // the format keeps no tables (below 3): nothing written, nothing to tell
  Failed,     // nothing of the area changed (or, where the memory refused to restore, as far
              // as it would)
};

// Port p's tables at Base + p B behind the header and step list, the other port's stamps kept
// when the stored header describes the same tables, else set to their defaults. Tables of
// other counts or sizes than the format's, values the 16-bit form can't hold or an area past
// the capacity fail before anything is written.
TableWrite WritePortPowerCalibration(FactoryTableMemory& memory, const PowerTableFormat& format, int port,
                                     const PortPowerTables& tables, const TableStamp& stamp);
// An extender unit's own tables: stamps in port 1's slot, the step list always, the one block
// behind it with all fixed-code tables, the directory naming the address behind the block.
TableWrite WriteExtenderPowerCalibration(FactoryTableMemory& memory, const PowerTableFormat& format,
                                         const PortPowerTables& tables, const TableStamp& stamp);

// The seven LO tables of 2..397 values each at the family's LO address, behind their header
// (start and stop in Hz, the IF already added). A family without an LO memory: NotStored.
TableWrite WriteLoPowerCalibration(FactoryTableMemory& memory, int hardwareFamily, double startHz, double stopHz,
                                   std::span<const std::vector<double>> tables);

// The system calibration's header kinds.
enum class SystemCalKind : std::uint16_t { Erased = 0, TwoPort = 1, OnePort = 2 };

// One point of a port's system terms: reflection tracking, directivity, source match and (two-
// port only) the transmission tracking from this port to the other.
struct SystemCalPoint {
  Complex Tracking, Directivity, Match, Transmission;
};

// What the header says of the tables: the factory sweep they are made on and its base frequency.
struct SystemCalFormat {
  int SweepTable = 0;
  double BaseFrequency = 0;  // Hz
};

// Port p's system terms at D + 62 + p (S + 4), D the directory's address: the table first, the
// header last, so that a header never claims a table that is not there; the other port's flag
// and stamps kept when the stored header is of the same kind, sweep and base frequency. An
// unreadable directory, an area past the capacity, no points or a term a float can't hold fail
// before anything is written; a failed write puts the kept bytes back.
TableWrite WriteSystemCalibration(FactoryTableMemory& memory, SystemCalKind kind, const SystemCalFormat& format,
                                  int port, std::span<const SystemCalPoint> points, const TableStamp& stamp);
// Both ports' two-port terms in one write: port 1's table, port 2's, then the header with both
// ports stamped; a failure anywhere puts every kept byte back, so that no half-written pair is
// left behind. Tables of unequal lengths fail before anything is written.
TableWrite WriteTwoPortSystemCalibration(FactoryTableMemory& memory, const SystemCalFormat& format,
                                         std::span<const SystemCalPoint> port1, std::span<const SystemCalPoint> port2,
                                         const TableStamp& stamp);
// An extender unit's one-port terms: a new header of kind 2, the stamps in port 1's slot, the
// table at D + 62.
TableWrite WriteExtenderSystemCalibration(FactoryTableMemory& memory, const SystemCalFormat& format,
                                          std::span<const SystemCalPoint> points, const TableStamp& stamp);
// A header of kind 0 with both ports invalid at D; the tables stay. NotStored (nothing written)
// when the directory can't be read.
TableWrite EraseSystemCalibration(FactoryTableMemory& memory);

}  // namespace orbel
