/*
 * Loads the RF power and system calibrations from the memory of each extension head and answers
 * power, attenuator and correction queries from them. LoadHeadTables reads a directory per head,
 * then the RF table, then the system table, whose grid depends on the top frequency the RF header
 * may have set. Header values and grids are shared by both heads while rows and terms are kept per
 * port, so a second head must agree with what is already held. A port's loaded flag is cleared
 * before reading and set only after its last block, and the queries test it before they touch the
 * rows.
 */
#include "sweep/factory/power_module2.h"

#include "sweep/factory/factory_table_layout.h"
#include "sweep/factory/frequency_plan.h"
#include "sweep/factory/power_table_utils.h"
#include "sweep/factory/table_bytes.h"
#include "sweep/points/source_power_setting.h"

#include <algorithm>
#include <cstring>

namespace orbel {

namespace {

// The end of a head's memory: the selected memory's 24-bit addresses.
constexpr std::uint64_t kHeadSpace = std::uint64_t{1} << 24;
constexpr int kSystemVersion = 2;

// Step to attenuator code of the two head attenuators.
constexpr std::array<std::uint16_t, 33> kAttenuator12 = {
    50000, 34000, 31700, 30300, 29300, 28400, 27750, 27100, 26600, 26100, 25600, 25200, 24700, 24250, 23800, 23250, 22750,
    22200, 21600, 20900, 20250, 19550, 18800, 17850, 17000, 15900, 14650, 13200, 11500, 9200,  6500,  3000,  0};
constexpr std::array<std::uint16_t, 32> kAttenuator13 = {
    51520, 45800, 43670, 42100, 40740, 39520, 38350, 37250, 36150, 35070, 33980, 32880, 31800, 30650, 29520, 28350,
    27120, 25860, 24550, 23200, 21730, 20200, 18610, 17000, 15150, 13300, 11230, 9080,  6700,  4370,  1530,  0};

using namespace factory_table_layout;
using namespace table_bytes;

// One checked block at `at`; `at` moves past the block and its CRC whatever the outcome.
bool ReadBlock(TFactoryMemory& memory, int port, std::uint64_t& at, std::span<std::uint8_t> buffer) {
  // The 64-bit sum cannot wrap even for an address near 2^32. A block whose CRC would end past
  // 2^24 is refused unread, and at then stays where it was.
  if (at + buffer.size() + kCrc > kHeadSpace) return false;
  std::uint32_t a = static_cast<std::uint32_t>(at);
  const bool ok = memory.ReadHeadMemory(port, a, buffer);
  at += buffer.size() + kCrc;
  return ok;
}

// A step outside the table takes the nearest end: in the 33-entry table step 40 reads entry 32,
// which is 0, and step -3 reads entry 0, which is 50000.
template <std::size_t N>
std::uint16_t CodeOf(const std::array<std::uint16_t, N>& table, int step) {
  return table[static_cast<std::size_t>(std::clamp(step, 0, static_cast<int>(N) - 1))];
}

}  // namespace

// Until a header is read, the table type and top frequency are those of the variant and the model.
TPowerModule2::TPowerModule2(int variant, double maxFrequency)
    : Variant(variant), TableType(variant == 0 ? 12 : 13), TopFrequency(maxFrequency) {}

void TPowerModule2::LoadHeadTables(TFactoryMemory& memory, const std::array<bool, 2>& present) {
  present_ = present;
  rfLoaded_ = {};
  sysLoaded_ = {};
  // Frees the shared values, so the first head that reads well may replace those of an earlier
  // load.
  sharedRead_ = false;
  for (int p = 0; p < 2; ++p) {
    if (!present[static_cast<std::size_t>(p)]) continue;
    std::array<std::uint8_t, 8> directory{};
    std::uint64_t at = kDirectoryAddress;
    if (!ReadBlock(memory, p, at, directory)) continue;
    // RF comes first because the system grid is built with TopFrequency. The RF table has a fixed
    // address; the system table's stands in directory bytes 4 to 7.
    ReadRfPowerCalibration(memory, p);
    ReadSystemCalibration(memory, p, U32(&directory[4]));
  }
}

void TPowerModule2::ReadRfPowerCalibration(TFactoryMemory& memory, int port) {
  if (!ValidPort(port)) return;
  const auto pu = static_cast<std::size_t>(port);
  rfLoaded_[pu] = false;
  std::array<std::uint8_t, 68> header{};
  std::uint64_t at = kRfPowerAddress;
  if (!ReadBlock(memory, port, at, header)) return;
  const std::uint8_t* h = header.data();
  // Date and temperature are stored before the table is accepted, so they can belong to a head
  // whose rows are then refused. The temperature is one value for both heads: the last header read
  // wins.
  rfTemperature_ = I16(h + 64);
  rfDates_[pu] = Text(h + 20, 11);
  const int type = U16(h), plan = I16(h + 2), l = U16(h + 12), m = U16(h + 14), offset = U16(h + 16);
  // The header counts the top frequency in MHz and the reference in thousandths of a dB: 26500
  // becomes 2.65e10 Hz and -5000 becomes -5 dB.
  const double top = I32(h + 4) * 1e6, reference = I32(h + 8) * 0.001;
  // Comparing the doubles exactly works because both sides come from header integers scaled in the
  // same way.
  if (sharedRead_ && (type != TableType || plan != PlanNumber || top != TopFrequency || l != StepCount ||
                      static_cast<std::size_t>(m) != CalibratedSteps.size() || offset != DacOffset ||
                      reference != ReferencePower))
    return;
  std::vector<double> grid;
  if (!BuildFrequencyPlan(plan, grid, top)) return;
  if (m == 0) return;

  // The whole port block must lie in the head's memory before anything is kept.
  const std::uint64_t n = grid.size();
  // A stored row takes two 16-bit words more than it has points: 201 points need 406 bytes.
  const std::uint64_t rowBytes = 2 * (n + 2);
  const std::uint64_t end = ExtenderBlockBase(std::uint64_t(m)) + ExtenderBlockSize(n, std::uint64_t(l), std::uint64_t(m));
  if (end > kHeadSpace) return;

  std::vector<std::uint8_t> list(2 * static_cast<std::size_t>(m));
  if (!ReadBlock(memory, port, at, list)) return;
  std::vector<int> steps(static_cast<std::size_t>(m));
  for (std::size_t k = 0; k < steps.size(); ++k) steps[k] = U16(&list[2 * k]);
  if (sharedRead_ && steps != CalibratedSteps) return;

  // The shared values are replaced only once header and step list have both passed. From here they
  // stand even if a later row fails, and the other head has to match them.
  TableType = type;
  PlanNumber = plan;
  TopFrequency = top;
  ReferencePower = reference;
  StepCount = l;
  DacOffset = offset;
  PowerGrid = std::move(grid);
  CalibratedSteps = std::move(steps);
  sharedRead_ = true;

  TRfPowerPort& rp = Ports[pu];
  // Drops rows of an earlier load, so that a read that breaks off cannot leave old and new rows
  // mixed.
  rp = TRfPowerPort{};
  std::array<std::uint8_t, 8> points{};
  if (!ReadBlock(memory, port, at, points)) return;
  for (std::size_t i = 0; i < 4; ++i) rp.DacPoints[i] = U16(&points[2 * i]);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rowBytes));
  // Rows are kept only as they arrive: a short memory allocates no more than it holds.
  const auto rows = [&](std::vector<TTableRow>& table, std::size_t count) {
    table.clear();
    for (std::size_t i = 0; i < count; ++i) {
      if (!ReadBlock(memory, port, at, buffer)) return false;
      table.emplace_back(static_cast<std::size_t>(n), 0.0);
      DecodeCompressedRowBytes(buffer, table.back());
    }
    return true;
  };
  // The blocks lie one behind the other and each read moves at, so this order is the memory's
  // layout: step power, A, B, amplitude, low limit. The || stops at the first table that fails.
  if (!rows(rp.StepPower, static_cast<std::size_t>(l)) || !rows(rp.DacPowerA, static_cast<std::size_t>(m)) ||
      !rows(rp.DacPowerB, static_cast<std::size_t>(m)))
    return;
  std::vector<TTableRow> amplitude;
  if (!rows(amplitude, 1)) return;
  rp.AmplitudeRow = std::move(amplitude.front());
  if (!rows(rp.LowLimitPower, static_cast<std::size_t>(m))) return;
  rfLoaded_[pu] = true;
}

void TPowerModule2::ReadSystemCalibration(TFactoryMemory& memory, int port, std::uint32_t address) {
  if (!ValidPort(port)) return;
  const auto pu = static_cast<std::size_t>(port);
  // Clearing this port first means a re-read is held only to the other head's grid, not to its own
  // former one.
  sysLoaded_[pu] = false;
  std::array<std::uint8_t, 58> header{};
  std::uint64_t at = address;
  if (!ReadBlock(memory, port, at, header)) return;
  sysTemperature_ = I16(&header[54]);
  sysDates_[pu] = Text(&header[10], 11);
  // Another version leaves the port without terms, though its date and temperature are already
  // kept.
  if (U16(&header[0]) != kSystemVersion) return;
  const int plan = I16(&header[2]);
  std::vector<double> grid;
  if (!BuildFrequencyPlan(plan, grid, TopFrequency)) return;
  // Both heads share the system grid: a head on another grid keeps no terms.
  const bool otherLoaded = sysLoaded_[1 - pu];
  // The plan number alone is not enough, since the same plan gives another grid when TopFrequency
  // has changed between the two reads.
  if (otherLoaded && (plan != SystemPlan || grid != SystemGrid)) return;
  // Each grid point holds three complex terms of two 4-byte floats, 24 bytes in all. Term 1 of
  // point 2 starts at 24 x 2 + 8 x 1 = 56, with its imaginary part at 60.
  std::vector<std::uint8_t> data(24 * grid.size());
  if (data.empty() || !ReadBlock(memory, port, at, data)) return;
  SystemPlan = plan;
  SystemGrid = std::move(grid);
  auto& terms = SystemTerms[pu];
  for (std::size_t k = 0; k < 3; ++k) {
    terms[k].resize(SystemGrid.size());
    for (std::size_t j = 0; j < SystemGrid.size(); ++j) {
      const std::uint8_t* v = &data[24 * j + 8 * k];
      terms[k][j] = {F32(v), F32(v + 4)};
    }
  }
  sysLoaded_[pu] = true;
}

// An absent head does not count against the result, so with no head present the answer is true.
bool TPowerModule2::AllRfPowerLoaded() const {
  return (!present_[0] || rfLoaded_[0]) && (!present_[1] || rfLoaded_[1]);
}

bool TPowerModule2::AllSystemCalLoaded() const {
  return (!present_[0] || sysLoaded_[0]) && (!present_[1] || sysLoaded_[1]);
}

std::string TPowerModule2::RfPowerDate(int port) const {
  return ValidPort(port) ? rfDates_[static_cast<std::size_t>(port)] : std::string();
}

std::string TPowerModule2::SystemCalDate(int port) const {
  return ValidPort(port) ? sysDates_[static_cast<std::size_t>(port)] : std::string();
}

double TPowerModule2::GetSourceAmplitudeFactor(int port, double frequency) const {
  if (!RfPowerLoaded(port) || PowerGrid.size() < 2) return 1;
  const TTableRow& row = Ports[static_cast<std::size_t>(port)].AmplitudeRow;
  const TFrequencyPosition at = LocateFrequency(PowerGrid, frequency);
  if (static_cast<std::size_t>(at.I1) >= row.size()) return 1;
  const double v = row[static_cast<std::size_t>(at.I0)] +
                   (row[static_cast<std::size_t>(at.I1)] - row[static_cast<std::size_t>(at.I0)]) * at.T;
  // For example -6 dB gives the exponent -0.3, an amplitude factor of about 0.5.
  return PowerOfTenLimited(0.05 * v);
}

std::array<Complex, 3> TPowerModule2::GetSystemTerms(int port, double frequency) const {
  if (!SystemCalLoaded(port) || SystemGrid.size() < 2) return {Complex{1, 0}, Complex{}, Complex{}};
  const TFrequencyPosition at = LocateFrequency(SystemGrid, frequency);
  const auto& terms = SystemTerms[static_cast<std::size_t>(port)];
  return {InterpolateTerms(terms[0], at), InterpolateTerms(terms[1], at), InterpolateTerms(terms[2], at)};
}

Complex TPowerModule2::GetReceiverFactor(int port, double frequency) const {
  if (!SystemCalLoaded(port) || SystemGrid.size() < 2) return {1, 0};
  const TFrequencyPosition at = LocateFrequency(SystemGrid, frequency);
  // The amplitude factor is 1 while the RF table is missing, so the result is then the plain
  // reciprocal of the first term. With amplitude 0.5 and term 0.25 the factor is 2.
  return Complex{GetSourceAmplitudeFactor(port, frequency), 0} /
         InterpolateTerms(SystemTerms[static_cast<std::size_t>(port)][0], at);
}

std::pair<std::uint16_t, std::uint16_t> TPowerModule2::GetSourcePowerSetting(int port, double power,
                                                                               double frequency) const {
  if (!RfPowerLoaded(port) || PowerGrid.size() < 2)
    return {kFallbackPowerStep, static_cast<std::uint16_t>(DefaultDac())};
  // The values are matched to the members by position, and several neighbours are plain integers:
  // swapping two of them would still compile. The upper DAC limit is 63487 for table types 12 and
  // 13 and 65535 for others.
  const TSourcePowerTables tables{Ports[static_cast<std::size_t>(port)],
                                  CalibratedSteps,
                                  PowerGrid,
                                  TableType,
                                  DacOffset,
                                  DacLowLimit(),
                                  MaxDacOfTable(),
                                  FullScaleDac(),
                                  DefaultDac(),
                                  TDacCurve::Head};
  // An unset std::function throws when called, so without a limiter the requested power is used as
  // it is.
  return FindSourcePowerSetting(tables, LimitSourcePower ? LimitSourcePower(power, frequency) : power, frequency);
}

// Step 10 gives 25600 with type 12 and 33980 with type 13.
std::uint16_t TPowerModule2::AttenuatorCode(int step) const {
  if (TableType == 12) return CodeOf(kAttenuator12, step);
  if (TableType == 13) return CodeOf(kAttenuator13, step);
  return DefaultAttenuatorCode(step);
}

std::uint16_t TPowerModule2::DefaultAttenuatorCode(int step) const {
  return VariantTableType() == 12 ? CodeOf(kAttenuator12, step) : CodeOf(kAttenuator13, step);
}

std::uint16_t TPowerModule2::InvertDac(std::int64_t code) {
  // The inner cast is promoted to int before the complement, so the outer cast is needed to keep
  // the low 16 bits. 16384 gives 49151, -1 is clamped to 0 and gives 65535, and 70000 is clamped
  // to 65535 and gives 0.
  return static_cast<std::uint16_t>(~static_cast<std::uint16_t>(std::clamp<std::int64_t>(code, 0, 65535)));
}

}  // namespace orbel
