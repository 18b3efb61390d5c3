#include "service/factory_table_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "foundation/files/crc32.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/system_clock.h"
#include "service/scaled_int16_table.h"
#include "service/service.h"
#include "service/sweep_pause.h"
#include "sweep/factory/factory_table_layout.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

using namespace factory_table_layout;

namespace {

constexpr std::uint32_t kExtenderInfoAddress = 0xFFFC0;
// Raw transfers go in pieces within the memory's pages: a piece that crossed one would be
// split into two requests.
template <class F>
bool InPieces(std::uint32_t address, std::size_t total, F piece) {
  for (std::size_t done = 0; done < total;) {
    const std::size_t n = MemoryPieceLength(address + static_cast<std::uint32_t>(done),
                                            static_cast<std::uint32_t>(total - done), TInstrumentMemory::kPage);
    if (!piece(done, n)) return false;
    done += n;
  }
  return true;
}

class AnalyzerMemory final : public FactoryTableMemory {
public:
  AnalyzerMemory(TInstrumentMemory& memory, std::uint32_t size) : memory_(memory), size_(size) {}
  bool WriteBlock(std::uint32_t& address, std::span<const std::uint8_t> bytes) override {
    return memory_.WriteDeviceMemory(address, bytes);
  }
  bool WriteBlocks(std::uint32_t& address, std::span<const std::span<const std::uint8_t>> blocks) override {
    return memory_.WriteDeviceMemoryBlocks(address, blocks);
  }
  bool ReadBlock(std::uint32_t& address, std::span<std::uint8_t> bytes) override {
    return memory_.ReadDeviceMemory(address, bytes);
  }
  bool ReadRaw(std::uint32_t address, std::span<std::uint8_t> bytes) override {
    return InPieces(address, bytes.size(), [&](std::size_t at, std::size_t n) {
      return memory_.ReadMemoryBlock(address + static_cast<std::uint32_t>(at), bytes.subspan(at, n)) ==
             static_cast<int>(n);
    });
  }
  bool WriteRaw(std::uint32_t address, std::span<const std::uint8_t> bytes) override {
    InPieces(address, bytes.size(), [&](std::size_t at, std::size_t n) {
      memory_.WriteMemoryBlock(address + static_cast<std::uint32_t>(at), bytes.subspan(at, n));
      return true;
    });
    std::vector<std::uint8_t> back(bytes.size());
    return ReadRaw(address, back) && std::equal(back.begin(), back.end(), bytes.begin());
  }
  std::uint64_t Capacity() const override { return size_ >= kIfSwitchFromEnd ? IfSwitchAddress(size_) : 0; }

private:
  TInstrumentMemory& memory_;
  std::uint32_t size_;
};

class ExtenderMemory final : public FactoryTableMemory {
public:
  ExtenderMemory(TInstrumentMemory& memory, int unit) : memory_(memory), unit_(static_cast<std::uint8_t>(unit)) {}
  bool WriteBlock(std::uint32_t& address, std::span<const std::uint8_t> bytes) override {
    return memory_.WriteSelectedMemory(unit_, address, bytes);
  }
  bool ReadBlock(std::uint32_t& address, std::span<std::uint8_t> bytes) override {
    return memory_.ReadSelectedMemory(unit_, address, bytes);
  }
  bool ReadRaw(std::uint32_t address, std::span<std::uint8_t> bytes) override {
    return memory_.ReadMemoryRaw(unit_, address, bytes);
  }
  bool WriteRaw(std::uint32_t address, std::span<const std::uint8_t> bytes) override {
    memory_.WriteMemoryRaw(unit_, address, bytes);
    std::vector<std::uint8_t> back(bytes.size());
    return ReadRaw(address, back) && std::equal(back.begin(), back.end(), bytes.begin());
  }
  std::uint64_t Capacity() const override { return kExtenderInfoAddress; }

private:
  TInstrumentMemory& memory_;
  std::uint8_t unit_;
};

class LoMemory final : public FactoryTableMemory {
public:
  explicit LoMemory(TInstrumentMemory& memory) : memory_(memory) {}
  bool WriteBlock(std::uint32_t& address, std::span<const std::uint8_t> bytes) override {
    return Paged(address, [&](std::uint16_t& a) { return memory_.WritePagedMemory(0, a, bytes); });
  }
  bool ReadBlock(std::uint32_t& address, std::span<std::uint8_t> bytes) override {
    return Paged(address, [&](std::uint16_t& a) { return memory_.ReadPagedMemory(0, a, bytes); });
  }
  // The LO tables are written without keeping: the paged memory has no raw form.
  bool ReadRaw(std::uint32_t, std::span<std::uint8_t>) override { return false; }
  bool WriteRaw(std::uint32_t, std::span<const std::uint8_t>) override { return false; }
  std::uint64_t Capacity() const override { return TInstrumentMemory::kPagedSpace; }

private:
  template <class F>
  static bool Paged(std::uint32_t& address, F transfer) {
    if (address >= TInstrumentMemory::kPagedSpace) return false;
    auto a = static_cast<std::uint16_t>(address);
    const bool ok = transfer(a);
    address = a;
    return ok;
  }
  TInstrumentMemory& memory_;
};

// Little-endian fields into a block.
struct Bytes {
  std::vector<std::uint8_t> b;
  explicit Bytes(std::size_t n) : b(n, 0) {}
  void U16(std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void U32(std::size_t at, std::uint32_t v) {
    U16(at, v);
    U16(at + 2, v >> 16);
  }
  void F32(std::size_t at, double v) {
    const float f = static_cast<float>(v);
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    U32(at, bits);
  }
  // The text and a zero, within the slot.
  void Text(std::size_t at, const std::string& text, std::size_t slot) {
    const std::size_t n = std::min(text.size(), slot - 1);
    std::memcpy(&b[at], text.data(), n);
    b[at + n] = 0;
  }
};

// R(x) limited to +-2147483647; a non-finite x reads 0.
std::int32_t Rounded(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<std::int32_t>(std::clamp(std::round(x), -2147483647.0, 2147483647.0));
}

std::optional<std::vector<std::uint8_t>> Packed(std::span<const double> values) {
  const auto words = PackScaledInt16Table(values);
  if (!words) return std::nullopt;
  Bytes out(2 * words->size());
  for (std::size_t i = 0; i < words->size(); ++i) out.U16(2 * i, static_cast<std::uint16_t>((*words)[i]));
  return std::move(out.b);
}

// The blocks of one write in their order, every table packed, before anything is written.
struct Plan {
  std::vector<std::uint8_t> stepList, stepCodes;
  std::vector<std::vector<std::uint8_t>> tables;
};

bool SameSize(const std::vector<std::vector<double>>& tables, std::size_t count, std::size_t n) {
  return tables.size() == count &&
         std::all_of(tables.begin(), tables.end(), [n](const auto& t) { return t.size() == n; });
}

// The block's tables in their order; none when a count or size is not the format's or a value
// does not pack.
std::optional<Plan> PlanBlock(const PowerTableFormat& format, const PortPowerTables& t, std::uint64_t fixedTables) {
  const std::size_t m = format.AttenSteps.size();
  if (t.StepPower.empty() || format.PowerSteps < 0) return std::nullopt;
  const std::size_t n = t.StepPower.front().size();
  if (n == 0 || n > 0xFFFF || !SameSize(t.StepPower, static_cast<std::size_t>(format.PowerSteps), n) ||
      !SameSize(t.HalfCode, m, n) || !SameSize(t.FullCode, m, n) || t.ReceiverCorrection.size() != n ||
      (fixedTables > 0 && !SameSize(t.FixedCode, m, n)))
    return std::nullopt;
  Plan plan;
  Bytes list(2 * m);
  for (std::size_t k = 0; k < m; ++k) list.U16(2 * k, static_cast<std::uint32_t>(format.AttenSteps[k]));
  plan.stepList = std::move(list.b);
  Bytes codes(kStepCodesSize);
  // The halves divide with truncation; every code is cut to 16 bits.
  codes.U16(0, static_cast<std::uint32_t>(t.StepCodeZeroAtten / 2));
  codes.U16(2, static_cast<std::uint32_t>(t.StepCodeZeroAtten));
  codes.U16(4, static_cast<std::uint32_t>(t.StepCode / 2));
  codes.U16(6, static_cast<std::uint32_t>(t.StepCode));
  plan.stepCodes = std::move(codes.b);
  const auto add = [&](std::span<const double> values) {
    auto packed = Packed(values);
    if (!packed) return false;
    plan.tables.push_back(std::move(*packed));
    return true;
  };
  for (const auto& v : t.StepPower)
    if (!add(v)) return std::nullopt;
  for (const auto* group : {&t.HalfCode, &t.FullCode})
    for (const auto& v : *group)
      if (!add(v)) return std::nullopt;
  if (!add(t.ReceiverCorrection)) return std::nullopt;
  for (std::uint64_t k = m - fixedTables; k < m; ++k)
    if (!add(t.FixedCode[k])) return std::nullopt;
  return plan;
}

Bytes HeaderFields(const PowerTableFormat& f) {
  Bytes h(kRfHeaderSize);
  h.U16(rf_header::kFormat, static_cast<std::uint32_t>(f.Format));
  h.U16(rf_header::kPlan, static_cast<std::uint32_t>(f.SweepTable));
  h.U32(rf_header::kBaseMHz, static_cast<std::uint32_t>(Rounded(f.BaseFrequency * 1e-6)));
  h.U32(rf_header::kMaxPower, static_cast<std::uint32_t>(Rounded(f.MaxPower * 1000)));
  h.U16(rf_header::kSteps, static_cast<std::uint32_t>(f.PowerSteps));
  h.U16(rf_header::kAttenSteps, static_cast<std::uint32_t>(f.AttenSteps.size()));
  h.U16(rf_header::kDacReference, static_cast<std::uint32_t>(f.DacReference));
  return h;
}

// Where a header keeps the ports' valid flags and stamps (port 2's slots behind port 1's).
struct StampFields {
  std::size_t valid, date, dateSlot, time, timeSlot, temperature;
};
constexpr StampFields kRfStamps{rf_header::kValid, rf_header::kDate, rf_header::kDateSlot,
                                rf_header::kTime,  rf_header::kTimeSlot, rf_header::kTemperature};

void SetStamp(Bytes& h, const StampFields& f, int port, bool valid, const TableStamp& s) {
  const auto p = static_cast<std::size_t>(port);
  h.b[f.valid + p] = valid ? 1 : 0;
  h.Text(f.date + f.dateSlot * p, s.Date, f.dateSlot);
  h.Text(f.time + f.timeSlot * p, s.Time, f.timeSlot);
  h.U16(f.temperature + 2 * p, static_cast<std::uint16_t>(s.Temperature));
}

void CopyStamp(Bytes& h, const StampFields& f, std::span<const std::uint8_t> stored, int port) {
  const auto p = static_cast<std::size_t>(port);
  const auto copy = [&](std::size_t at, std::size_t n) { std::memcpy(&h.b[at], &stored[at], n); };
  copy(f.valid + p, 1);
  copy(f.date + f.dateSlot * p, f.dateSlot);
  copy(f.time + f.timeSlot * p, f.timeSlot);
  copy(f.temperature + 2 * p, 2);
}

void SetPortStamp(Bytes& h, int port, bool valid, const TableStamp& s) { SetStamp(h, kRfStamps, port, valid, s); }

// The stored bytes of the ranges a write touches, put back whole on a failure.
class KeptArea {
public:
  bool Keep(FactoryTableMemory& memory, std::uint32_t address, std::uint64_t size) {
    ranges_.push_back({address, std::vector<std::uint8_t>(static_cast<std::size_t>(size))});
    return memory.ReadRaw(address, ranges_.back().bytes);
  }
  // The kept bytes of n at address, within one kept range; empty when none holds them.
  std::span<const std::uint8_t> Stored(std::uint32_t address, std::size_t n) const {
    for (const auto& r : ranges_)
      if (address >= r.address && address - r.address + n <= r.bytes.size())
        return std::span(r.bytes).subspan(address - r.address, n);
    return {};
  }
  void Restore(FactoryTableMemory& memory) const {
    for (const auto& r : ranges_)
      if (!memory.WriteRaw(r.address, r.bytes))
        std::fprintf(stderr, "orbel: the factory tables at %u could not be restored\n", r.address);
  }

private:
  struct Range {
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Range> ranges_;
};

// The blocks of a plan from `address` on, each behind the previous one's CRC; the step list
// first when it is to be written and lies right before them (port 1's block), all one run.
bool WriteBlocks(FactoryTableMemory& memory, std::uint32_t address, const Plan& plan, bool& stepList) {
  std::vector<std::span<const std::uint8_t>> blocks;
  if (stepList && address == kStepListAddress + plan.stepList.size() + kCrc) {
    blocks.push_back(plan.stepList);
    address = kStepListAddress;
    stepList = false;
  }
  blocks.push_back(plan.stepCodes);
  blocks.insert(blocks.end(), plan.tables.begin(), plan.tables.end());
  return memory.WriteBlocks(address, blocks);
}

bool WriteDirectory(FactoryTableMemory& memory, std::uint64_t systemCal) {
  Bytes d(kDirectorySize);
  d.U16(0, kDirectoryTag);
  d.U32(kDirectorySystemCal, static_cast<std::uint32_t>(systemCal));
  std::uint32_t a = kDirectoryAddress;
  return memory.WriteBlock(a, d.b);
}

// Tables, then step list and header, the directory last; everything kept put back on a failure.
TableWrite Commit(FactoryTableMemory& memory, KeptArea& kept, const Plan& plan, std::uint64_t blockAddress,
                  bool stepList, const Bytes& header, std::uint64_t systemCal) {
  std::uint32_t listAt = kStepListAddress, headerAt = kRfPowerAddress;
  const bool ok = WriteBlocks(memory, static_cast<std::uint32_t>(blockAddress), plan, stepList) &&
                  (!stepList || memory.WriteBlock(listAt, plan.stepList)) &&
                  memory.WriteBlock(headerAt, header.b) && WriteDirectory(memory, systemCal);
  if (ok) return TableWrite::Written;
  kept.Restore(memory);
  return TableWrite::Failed;
}

}  // namespace

std::unique_ptr<FactoryTableMemory> AnalyzerTableMemory(TInstrumentMemory& memory, std::uint32_t memorySize) {
  return std::make_unique<AnalyzerMemory>(memory, memorySize);
}

std::unique_ptr<FactoryTableMemory> ExtenderTableMemory(TInstrumentMemory& memory, int unit) {
  return std::make_unique<ExtenderMemory>(memory, unit);
}

std::unique_ptr<FactoryTableMemory> LoTableMemory(TInstrumentMemory& memory) {
  return std::make_unique<LoMemory>(memory);
}

TableStamp StampNow(double temperature) {
  platform::SystemClock& clock = platform::InstalledSystemClock();
  const platform::LocalDateTime time = clock.Now();
  const platform::LocalDateTime date = clock.Now();
  char text[32];
  TableStamp s;
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  s.Time = text;
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.year, date.month, date.day);
  s.Date = text;
  s.Temperature = static_cast<std::int16_t>(static_cast<std::uint16_t>(Rounded(temperature)));
  return s;
}

TableWrite WritePortPowerCalibration(FactoryTableMemory& memory, const PowerTableFormat& format, int port,
                                     const PortPowerTables& tables, const TableStamp& stamp) {
  if (!PackedFormat(format.Format)) return TableWrite::NotStored;
  if (port != 0 && port != 1) return TableWrite::Failed;
  const std::uint64_t m = format.AttenSteps.size();
  const std::optional<Plan> plan = PlanBlock(format, tables, FixedCodeTables(format.Format, m));
  if (!plan) return TableWrite::Failed;
  const std::uint64_t n = tables.StepPower.front().size(), l = tables.StepPower.size();
  const std::uint64_t base = PowerBlockBase(m), block = PowerBlockSize(format.Format, n, l, m);
  const std::uint64_t systemCal = base + 2 * block;
  if (systemCal > memory.Capacity()) return TableWrite::Failed;

  // Everything in front of the blocks (directory, header, step list) in one read, the port's
  // block in another: kept for a failure, and the stored header read from the same bytes.
  const std::uint64_t blockAddress = base + static_cast<std::uint64_t>(port) * block;
  KeptArea kept;
  if (!kept.Keep(memory, kDirectoryAddress, base) ||
      !kept.Keep(memory, static_cast<std::uint32_t>(blockAddress), block))
    return TableWrite::Failed;

  Bytes header = HeaderFields(format);
  SetPortStamp(header, port, true, stamp);
  const int other = 1 - port;
  const auto stored = kept.Stored(kRfPowerAddress, kRfHeaderSize + kCrc);
  if (CrcTrails(stored) &&
      std::equal(header.b.begin(), header.b.begin() + rf_header::kStampedFields, stored.begin()))
    CopyStamp(header, kRfStamps, stored, other);
  else
    SetPortStamp(header, other, false, TableStamp{});
  return Commit(memory, kept, *plan, blockAddress, m > 0, header, systemCal);
}

TableWrite WriteExtenderPowerCalibration(FactoryTableMemory& memory, const PowerTableFormat& format,
                                         const PortPowerTables& tables, const TableStamp& stamp) {
  if (!PackedFormat(format.Format)) return TableWrite::NotStored;
  const std::uint64_t m = format.AttenSteps.size();
  const std::optional<Plan> plan = PlanBlock(format, tables, m);
  if (!plan) return TableWrite::Failed;
  const std::uint64_t n = tables.StepPower.front().size(), l = tables.StepPower.size();
  const std::uint64_t base = ExtenderBlockBase(m), end = base + ExtenderBlockSize(n, l, m);
  if (end > memory.Capacity()) return TableWrite::Failed;

  Bytes header = HeaderFields(format);
  SetPortStamp(header, 1, false, TableStamp{});
  SetPortStamp(header, 0, true, stamp);
  KeptArea kept;
  if (!kept.Keep(memory, kDirectoryAddress, kDirectorySize + kCrc) ||
      !kept.Keep(memory, kRfPowerAddress, end - kRfPowerAddress))
    return TableWrite::Failed;
  return Commit(memory, kept, *plan, base, true, header, end);
}

TableWrite WriteLoPowerCalibration(FactoryTableMemory& memory, int hardwareFamily, double startHz, double stopHz,
                                   std::span<const std::vector<double>> tables) {
  if (!HasLoMemory(hardwareFamily)) return TableWrite::NotStored;
  const std::size_t n = tables.empty() ? 0 : tables.front().size();
  if (tables.size() != kLoTables || n < kLoMinPoints || n > kLoMaxPoints ||
      std::any_of(tables.begin(), tables.end(), [n](const auto& t) { return t.size() != n; }))
    return TableWrite::Failed;
  std::vector<std::vector<std::uint8_t>> packed;
  for (const auto& t : tables) {
    auto p = Packed(t);
    if (!p) return TableWrite::Failed;
    packed.push_back(std::move(*p));
  }
  Bytes header(kLoHeaderSize);
  header.U16(0, kLoFormat);
  header.U16(2, static_cast<std::uint32_t>(n));
  header.F32(4, startHz);
  header.F32(8, stopHz);
  std::uint32_t a = LoTableAddress(hardwareFamily);
  if (!memory.WriteBlock(a, header.b)) return TableWrite::Failed;
  for (const auto& p : packed)
    if (!memory.WriteBlock(a, p)) return TableWrite::Failed;
  return TableWrite::Written;
}

namespace {

// The system calibration header's fields.
namespace system_header {
constexpr std::size_t kKind = 0, kSweepTable = 2, kBaseMHz = 4, kValid = 8, kDate = 10, kTime = 34,
                      kTemperature = 54;
constexpr std::size_t kDateSlot = 12, kTimeSlot = 10;
}  // namespace system_header

// Where a system calibration's tables start behind its header.
constexpr std::uint64_t kSystemTablesOffset = kSystemHeaderSize + kCrc;

std::uint64_t SystemTableSize(SystemCalKind kind, std::uint64_t n) { return (kind == SystemCalKind::TwoPort ? 32 : 24) * n; }

Bytes SystemHeader(SystemCalKind kind, const SystemCalFormat& f) {
  Bytes h(kSystemHeaderSize);
  h.U16(system_header::kKind, static_cast<std::uint32_t>(kind));
  h.U16(system_header::kSweepTable, static_cast<std::uint32_t>(f.SweepTable));
  h.U32(system_header::kBaseMHz, static_cast<std::uint32_t>(Rounded(f.BaseFrequency * 1e-6)));
  return h;
}

constexpr StampFields kSystemStamps{system_header::kValid, system_header::kDate, system_header::kDateSlot,
                                    system_header::kTime,  system_header::kTimeSlot, system_header::kTemperature};

void SetSystemStamp(Bytes& h, int port, bool valid, const TableStamp& s) { SetStamp(h, kSystemStamps, port, valid, s); }

bool FloatFinite(Complex z) { return std::isfinite(static_cast<float>(z.re)) && std::isfinite(static_cast<float>(z.im)); }

// The records of a port's table; none for no points or a term a float can't hold.
std::optional<std::vector<std::uint8_t>> SystemTable(SystemCalKind kind, std::span<const SystemCalPoint> points) {
  if (points.empty() || points.size() > 0xFFFF) return std::nullopt;
  const std::size_t terms = kind == SystemCalKind::TwoPort ? 4 : 3;
  Bytes t(static_cast<std::size_t>(SystemTableSize(kind, points.size())));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const SystemCalPoint& p = points[i];
    const Complex values[4] = {p.Tracking, p.Directivity, p.Match, p.Transmission};
    for (std::size_t k = 0; k < terms; ++k) {
      if (!FloatFinite(values[k])) return std::nullopt;
      t.F32(8 * (i * terms + k), values[k].re);
      t.F32(8 * (i * terms + k) + 4, values[k].im);
    }
  }
  return std::move(t.b);
}

// D, the address the directory names; none when it can't be read.
std::optional<std::uint32_t> SystemCalDirectory(FactoryTableMemory& memory) {
  std::array<std::uint8_t, kDirectorySize> d{};
  std::uint32_t a = kDirectoryAddress;
  if (!memory.ReadBlock(a, d)) return std::nullopt;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | d[kDirectorySystemCal + static_cast<std::size_t>(i)];
  return v;
}

// A table to write and where.
struct SystemTableAt {
  std::uint64_t address;
  const std::vector<std::uint8_t>* bytes;
};

// The tables, then the header at D; every kept byte put back on a failure.
TableWrite CommitSystemCal(FactoryTableMemory& memory, std::uint32_t d, std::span<const SystemTableAt> tables,
                           const Bytes& header) {
  KeptArea kept;
  if (!kept.Keep(memory, d, kSystemHeaderSize + kCrc)) return TableWrite::Failed;
  for (const SystemTableAt& t : tables)
    if (!kept.Keep(memory, static_cast<std::uint32_t>(t.address), t.bytes->size() + kCrc)) return TableWrite::Failed;
  const bool ok = std::all_of(tables.begin(), tables.end(), [&](const SystemTableAt& t) {
    std::uint32_t at = static_cast<std::uint32_t>(t.address);
    return memory.WriteBlock(at, *t.bytes);
  });
  std::uint32_t headerAt = d;
  if (ok && memory.WriteBlock(headerAt, header.b)) return TableWrite::Written;
  kept.Restore(memory);
  return TableWrite::Failed;
}

}  // namespace

TableWrite WriteSystemCalibration(FactoryTableMemory& memory, SystemCalKind kind, const SystemCalFormat& format,
                                  int port, std::span<const SystemCalPoint> points, const TableStamp& stamp) {
  if ((port != 0 && port != 1) || kind == SystemCalKind::Erased) return TableWrite::Failed;
  const std::optional<std::vector<std::uint8_t>> table = SystemTable(kind, points);
  const std::optional<std::uint32_t> d = SystemCalDirectory(memory);
  if (!table || !d) return TableWrite::Failed;
  const std::uint64_t s = table->size() + kCrc;
  // Both ports' tables must fit, as the reader requires of them.
  if (std::uint64_t{*d} + kSystemTablesOffset + 2 * s > memory.Capacity()) return TableWrite::Failed;

  Bytes header = SystemHeader(kind, format);
  std::array<std::uint8_t, kSystemHeaderSize> stored{};
  std::uint32_t a = *d;
  const int other = 1 - port;
  if (memory.ReadBlock(a, stored) && std::equal(header.b.begin(), header.b.begin() + system_header::kValid,
                                                stored.begin()))
    CopyStamp(header, kSystemStamps, stored, other);
  else
    SetSystemStamp(header, other, false, TableStamp{});
  SetSystemStamp(header, port, true, stamp);
  const SystemTableAt at[] = {{*d + kSystemTablesOffset + static_cast<std::uint64_t>(port) * s, &*table}};
  return CommitSystemCal(memory, *d, at, header);
}

TableWrite WriteTwoPortSystemCalibration(FactoryTableMemory& memory, const SystemCalFormat& format,
                                         std::span<const SystemCalPoint> port1, std::span<const SystemCalPoint> port2,
                                         const TableStamp& stamp) {
  const std::optional<std::vector<std::uint8_t>> tables[2] = {SystemTable(SystemCalKind::TwoPort, port1),
                                                              SystemTable(SystemCalKind::TwoPort, port2)};
  const std::optional<std::uint32_t> d = SystemCalDirectory(memory);
  if (!tables[0] || !tables[1] || tables[0]->size() != tables[1]->size() || !d) return TableWrite::Failed;
  const std::uint64_t s = tables[0]->size() + kCrc;
  if (std::uint64_t{*d} + kSystemTablesOffset + 2 * s > memory.Capacity()) return TableWrite::Failed;
  Bytes header = SystemHeader(SystemCalKind::TwoPort, format);
  SetSystemStamp(header, 0, true, stamp);
  SetSystemStamp(header, 1, true, stamp);
  const SystemTableAt at[] = {{*d + kSystemTablesOffset, &*tables[0]}, {*d + kSystemTablesOffset + s, &*tables[1]}};
  return CommitSystemCal(memory, *d, at, header);
}

TableWrite WriteExtenderSystemCalibration(FactoryTableMemory& memory, const SystemCalFormat& format,
                                          std::span<const SystemCalPoint> points, const TableStamp& stamp) {
  const std::optional<std::vector<std::uint8_t>> table = SystemTable(SystemCalKind::OnePort, points);
  const std::optional<std::uint32_t> d = SystemCalDirectory(memory);
  if (!table || !d) return TableWrite::Failed;
  if (std::uint64_t{*d} + kSystemTablesOffset + table->size() + kCrc > memory.Capacity()) return TableWrite::Failed;
  Bytes header = SystemHeader(SystemCalKind::OnePort, format);
  SetSystemStamp(header, 1, false, TableStamp{});
  SetSystemStamp(header, 0, true, stamp);
  const SystemTableAt at[] = {{*d + kSystemTablesOffset, &*table}};
  return CommitSystemCal(memory, *d, at, header);
}

TableWrite EraseSystemCalibration(FactoryTableMemory& memory) {
  const std::optional<std::uint32_t> d = SystemCalDirectory(memory);
  if (!d) return TableWrite::NotStored;
  if (std::uint64_t{*d} + kSystemHeaderSize + kCrc > memory.Capacity()) return TableWrite::Failed;
  Bytes header = SystemHeader(SystemCalKind::Erased, SystemCalFormat{});
  SetSystemStamp(header, 0, false, TableStamp{});
  SetSystemStamp(header, 1, false, TableStamp{});
  return CommitSystemCal(memory, *d, {}, header);
}

}  // namespace orbel

// ---- the service's writes

namespace orbel {

bool TService::WritePortPowerCalibration() {
  dialog_.SetProgressBarTimerEnabled(true);
  TScanner* engine = Engine();
  TableWrite result = TableWrite::Failed;
  if (engine) {
    PowerTableFormat format;
    format.Format = engine->Power().DacTypeOfModel();
    format.SweepTable = model_.FactorySweepTable;
    format.BaseFrequency = model_.MaxFrequency;
    format.MaxPower = model_.MaxPower;
    format.PowerSteps = model_.PowerCalPoints;
    format.AttenSteps.assign(model_.AttenuatorSteps.begin(), model_.AttenuatorSteps.end());
    format.DacReference = engine->Power().DefaultDac();
    const TableStamp stamp = StampNow(engine->Status().Temperature());
    SweepPause pause(*engine);
    if (engine->HeadTablesInUse()) {
      const auto memory = ExtenderTableMemory(engine->Memory(), adjustments_.PowerTuningPort);
      result = WriteExtenderPowerCalibration(*memory, format, powerCal_, stamp);
    } else {
      const auto size = static_cast<std::uint32_t>(std::max(engine->Device().MemorySize, 0));
      const auto memory = AnalyzerTableMemory(engine->Memory(), size);
      result = orbel::WritePortPowerCalibration(*memory, format, adjustments_.PowerTuningPort, powerCal_, stamp);
    }
  }
  if (result != TableWrite::Failed) return true;
  ShowMessageBoxT(EepromWriteError.text, "", MB_OK);
  return false;
}

bool TService::WriteLoPowerCalibration(std::span<const std::vector<double>> tables) {
  TScanner* engine = Engine();
  if (!engine || !factory_table_layout::HasLoMemory(engine->Device().HardwareFamily)) return true;
  const TStimulusRange& plan = GetActiveScanRange(Channels()).Plan();
  const double intermediate = engine->Device().IfFrequency;
  TableWrite result = TableWrite::Failed;
  {
    SweepPause pause(*engine);
    const auto memory = LoTableMemory(engine->Memory());
    result = orbel::WriteLoPowerCalibration(*memory, engine->Device().HardwareFamily,
                                            plan.FrequencyStart + intermediate, plan.FrequencyStop + intermediate,
                                            tables);
  }
  if (result != TableWrite::Failed) return true;
  ShowMessageBoxT(LoEepromWriteError.text, "", MB_OK);
  return false;
}

}  // namespace orbel
