// Loading of the factory tables from the instrument's memory. Every size read from memory is
// checked against the memory before anything is allocated; a block that fails its CRC is
// missing and leaves its table at the neutral defaults.
#include "sweep/points/dac_types.h"
#include "sweep/factory/factory_table_layout.h"
#include "sweep/factory/frequency_plan.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/power_table_utils.h"
#include "sweep/factory/table_bytes.h"
#include "sweep/points/source_power_setting.h"

#include <cstring>

namespace orbel {

namespace {

constexpr std::uint32_t kFreqAdjustAddress = 14;

using namespace factory_table_layout;
using namespace table_bytes;

// True when [address, address + bytes) lies inside the memory.
bool Fits(std::uint64_t address, std::uint64_t bytes, std::uint32_t memorySize) {
  // The sum is formed in 64 bits, so an address near the top of the 32-bit range can't wrap and
  // pass the test.
  return address + bytes <= memorySize;
}

// Works on a copy because ReadDeviceMemory moves the address it is given; the callers keep their
// own 64-bit position, already bounded by Fits against a 32-bit memory size.
bool ReadAt(TFactoryMemory& memory, std::uint64_t address, std::span<std::uint8_t> buffer) {
  std::uint32_t a = static_cast<std::uint32_t>(address);
  return memory.ReadDeviceMemory(a, buffer);
}

// One table row of n grid values: plain unsigned values scaled by `scale` from `base`, or a
// compressed row of n + 2 signed values.
bool ReadRow(TFactoryMemory& memory, std::uint64_t& address, bool compressed, std::size_t n,
             double base, double scale, TTableRow& row, std::vector<std::uint8_t>& buffer) {
  const std::size_t values = compressed ? n + 2 : n;
  buffer.resize(2 * values);
  const bool ok = ReadAt(memory, address, buffer);
  // The position moves on before the result is looked at and matches TableSize: a compressed row
  // of 201 points takes 203 values, 406 bytes, plus 4 for the CRC.
  address += buffer.size() + kCrc;
  if (!ok) return false;
  row.assign(n, 0.0);
  if (compressed) {
    // Compressed rows carry their own bounds, so base and scale have no effect on them.
    DecodeCompressedRowBytes(buffer, row);
  } else {
    for (std::size_t i = 0; i < n; ++i) row[i] = base + U16(&buffer[2 * i]) * scale;
  }
  return true;
}

}  // namespace

// The order matters: the RF header supplies the top frequency for the system grid, and the system
// calibration supplies both the grid and the address for the receiver gain. The flags are cleared
// first, so a block that fails on a reload isn't still reported as loaded from the time before.
void TPowerModule::LoadFactoryTables(TFactoryMemory& memory, const TFactoryContext& context) {
  rfLoaded_ = {};
  sysLoaded_ = {};
  ampLoaded_ = {};
  RcvGainLoaded = false;
  rfHeaderRead_ = false;
  NextTableAddress = 0;
  const std::uint32_t size = context.MemorySize;

  std::array<std::uint8_t, kDirectorySize> directory{};
  std::uint32_t address = kDirectoryAddress;
  if (memory.ReadDeviceMemory(address, directory)) {
    try {
      ReadRfPowerCalibration(memory, kRfPowerAddress, size);
      ReadSystemCalibration(memory, U32(&directory[kDirectorySystemCal]), size);
    } catch (...) {
      // An impossible plan leaves every table missing, then reports.
      rfLoaded_ = {};
      sysLoaded_ = {};
      ampLoaded_ = {};
      PowerGrid.clear();
      SystemGrid.clear();
      ClearIfSwitchTerms();
      throw;
    }
    // NextTableAddress stays 0 unless the second port's system terms were read, so 0 here means
    // that no receiver gain position is known.
    if (AllSystemCalLoaded() && NextTableAddress != 0 && context.VariableRcvGain)
      ReadRcvGainCalibration(memory, NextTableAddress, size);
  }

  VmLoaded = false;
  if (context.VoltmeterPresent) {
    std::array<std::uint8_t, 32> vm{};
    std::uint16_t a = 0;
    if (memory.ReadModuleMemory(2, a, vm)) {
      for (int i = 0; i < 8; ++i) VmValues[static_cast<std::size_t>(i)] = F32(&vm[4 * static_cast<std::size_t>(i)]);
      VmLoaded = true;
    }
  }

  IfSwitchLoaded = false;
  // The size test also keeps the unsigned subtraction in IfSwitchAddress from wrapping on a small
  // memory.
  if ((context.HardwareFamily == 21 || context.HardwareFamily == 22) && size >= kIfSwitchFromEnd) {
    std::uint32_t a = IfSwitchAddress(size);
    // This read moves the address past the record and its CRC, which is where the term block read
    // next begins. The record counts only with the value 1 at its offset 2.
    if (memory.ReadDeviceMemory(a, IfSwitchRecord) && U16(&IfSwitchRecord[2]) == 1) {
      std::array<std::uint8_t, 384> block{};
      if (memory.ReadDeviceMemory(a, block)) {
        std::size_t k = 0;
        for (auto& port : IfSwitchTerms)
          for (auto& range : port)
            for (Complex& item : range) {
              // Each term is two doubles, 16 bytes, so the 384-byte block supplies 24 terms in the
              // nesting order of the loops.
              item = {F64(&block[16 * k]), F64(&block[16 * k + 8])};
              ++k;
            }
        IfSwitchLoaded = true;
      }
    }
  }
  // Covers another hardware family, a small memory and a failed read alike, so terms of an earlier
  // load don't survive.
  if (!IfSwitchLoaded) ClearIfSwitchTerms();

  ApplyFreqAdjust(memory);
}

// Rebuilds the grid from the header, derives the place and size of both port blocks from it, and
// only then reads rows. A port is marked loaded after its last row, so users must look at its flag
// and not at whether rows are filled.
void TPowerModule::ReadRfPowerCalibration(TFactoryMemory& memory, std::uint32_t address,
                                          std::uint32_t memorySize) {
  rfLoaded_ = {};
  ampLoaded_ = {};
  rfHeaderRead_ = false;
  std::uint32_t a = address;
  if (!memory.ReadDeviceMemory(a, RfHeader)) return;
  const std::uint8_t* h = RfHeader.data();
  DacType = U16(h + rf_header::kFormat);
  PlanNumber = I16(h + rf_header::kPlan);
  // The header holds whole MHz and thousandths of a power unit: 9000 becomes 9e9 Hz, and 10000
  // becomes a reference power of 10.
  TopFrequency = I32(h + rf_header::kBaseMHz) * 1e6;
  ReferencePower = I32(h + rf_header::kMaxPower) * 0.001;
  StepCount = U16(h + rf_header::kSteps);
  const std::size_t m = U16(h + rf_header::kAttenSteps);
  DacOffset = U16(h + rf_header::kDacReference);
  // Set before the plan is built, because ReadSystemCalibration needs just the top frequency and
  // can go on when the power grid's plan number is unknown.
  rfHeaderRead_ = true;
  if (!BuildFrequencyPlan(PlanNumber, PowerGrid, TopFrequency)) return;

  const std::size_t n = PowerGrid.size();
  const std::size_t l = static_cast<std::size_t>(StepCount);
  const bool compressed = PackedFormat(DacType);
  const std::uint64_t rowBytes = TableSize(DacType, n);
  // At the usual address 64 this is PowerBlockBase itself: 136 without attenuator steps, 154 with
  // 7 (14 bytes of list and 4 of CRC). Another address shifts the whole layout by the difference.
  const std::uint64_t base = std::uint64_t(address) - kRfPowerAddress + PowerBlockBase(m);
  const std::uint64_t blockSize = PowerBlockSize(DacType, n, l, m);
  // Both port blocks must lie in the memory before any row is allocated.
  if (!Fits(base, 2 * blockSize, memorySize)) return;

  CalibratedSteps.clear();
  if (m > 0) {
    std::vector<std::uint8_t> list(2 * m);
    std::uint32_t la = address - kRfPowerAddress + kStepListAddress;
    if (!memory.ReadDeviceMemory(la, list)) return;
    for (std::size_t k = 0; k < m; ++k) CalibratedSteps.push_back(U16(&list[2 * k]));
  }

  std::vector<std::uint8_t> buffer;
  for (int p = 0; p < 2; ++p) {
    // One flag byte per port. A port that is skipped still occupies its block, which is why the
    // start below is computed from p and not carried over from the previous port.
    if (h[rf_header::kValid + p] == 0) continue;
    TRfPowerPort& port = RfPorts[static_cast<std::size_t>(p)];
    port.StepPower.assign(l, {});
    port.DacPowerA.assign(m, {});
    port.DacPowerB.assign(m, {});
    // These rows start as full rows of zeros, since formats below 5 fill one of them or none; the
    // rows above are sized when they are read.
    port.LowLimitPower.assign(m, TTableRow(n, 0.0));
    port.DacFits.clear();
    std::uint64_t at = base + p * blockSize;
    std::array<std::uint8_t, kStepCodesSize> points{};
    if (!ReadAt(memory, at, points)) continue;
    at += points.size() + kCrc;
    for (std::size_t i = 0; i < 4; ++i) port.DacPoints[i] = U16(&points[2 * i]);
    const auto row = [&](TTableRow& r, double rowBase, double scale) {
      return ReadRow(memory, at, compressed, n, rowBase, scale, r, buffer);
    };
    // A plain step power is stored as the distance below the reference: with a reference of 10, a
    // stored 2500 gives 7.5. The rows must be read in stored order, because each read sets the
    // position of the next.
    for (TTableRow& r : port.StepPower)
      if (!row(r, ReferencePower, -0.001)) return;
    for (TTableRow& r : port.DacPowerA)
      if (!row(r, 0, 0.001)) return;
    for (TTableRow& r : port.DacPowerB)
      if (!row(r, 0, 0.001)) return;
    if (DacType >= 3) {
      if (!row(port.AmplitudeRow, 0, 0.001)) return;
      ampLoaded_[static_cast<std::size_t>(p)] = true;
    }
    // Format 4 stores a single fixed-code table, which belongs to the last attenuator step.
    // Without steps there is no row to hold it, so its bytes are passed over.
    if (DacType == 4 && m > 0) {
      if (!row(port.LowLimitPower[m - 1], 0, 0.001)) return;
    } else if (DacType == 4) {
      at += rowBytes;
    }
    bool lowLimitsRead = true;
    if (DacType >= 5)
      for (TTableRow& r : port.LowLimitPower)
        if (!row(r, 0, 0.001)) {
          lowLimitsRead = false;
          break;
        }
    if (!lowLimitsRead) continue;
    rfLoaded_[static_cast<std::size_t>(p)] = true;
    // Formats below 5 keep the empty fits set above.
    if (DacType >= 5) port.DacFits = FitDacCurves(SourcePowerTables(p));
  }
}

void TPowerModule::ReadSystemCalibration(TFactoryMemory& memory, std::uint32_t address,
                                         std::uint32_t memorySize) {
  sysLoaded_ = {};
  NextTableAddress = 0;
  // The grid's top frequency comes from this connection's RF header; without it the terms
  // can't be placed and stay at their defaults.
  if (!rfHeaderRead_) return;
  std::uint32_t a = address;
  if (!memory.ReadDeviceMemory(a, SystemHeader)) return;
  SystemVersion = U16(&SystemHeader[0]);
  if (!BuildFrequencyPlan(I16(&SystemHeader[2]), SystemGrid, TopFrequency)) return;
  const std::size_t n = SystemGrid.size();
  const std::size_t terms = SystemVersion == 1 ? 4 : 3;
  // A complex float takes 8 bytes, so 201 points with 3 terms make 4824 bytes per port.
  const std::uint64_t d = terms * 8 * n;
  const std::uint64_t first = std::uint64_t(address) + SystemHeader.size() + kCrc;
  // Room for both ports is required even when the header marks just one as stored.
  if (!Fits(first, 2 * (d + kCrc), memorySize)) return;
  std::vector<std::uint8_t> data(d);
  for (int p = 0; p < 2; ++p) {
    if (SystemHeader[8 + static_cast<std::size_t>(p)] == 0) continue;
    if (!ReadAt(memory, first + p * (d + kCrc), data)) continue;
    auto& portTerms = SystemTerms[static_cast<std::size_t>(p)];
    // The fourth term is emptied unless the version is 1, so values of an earlier load can't
    // remain in it.
    for (std::size_t k = 0; k < 4; ++k) portTerms[k].assign(k < terms ? n : 0, Complex{});
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < terms; ++k) {
        // The terms of one point lie together: with 3 terms, term 1 of point 2 is value 7 and
        // starts at byte 56.
        const std::uint8_t* v = &data[8 * (j * terms + k)];
        portTerms[k][j] = {F32(v), F32(v + 4)};
      }
    sysLoaded_[static_cast<std::size_t>(p)] = true;
    // The receiver gain block begins behind both ports' data and CRCs.
    if (p == 1) NextTableAddress = static_cast<std::uint32_t>(first + 2 * (d + kCrc));
  }
}

void TPowerModule::ReadRcvGainCalibration(TFactoryMemory& memory, std::uint32_t address,
                                          std::uint32_t memorySize) {
  RcvGainLoaded = false;
  std::uint32_t a = address;
  if (!memory.ReadDeviceMemory(a, RcvGainHeader)) return;
  const std::size_t n = SystemGrid.size();
  const std::uint64_t bytes = 16 * n;
  const std::uint64_t first = std::uint64_t(address) + RcvGainHeader.size() + kCrc;
  // An empty system grid gives the gain points no frequencies, so nothing is read then.
  if (n == 0 || !Fits(first, 2 * (bytes + kCrc), memorySize)) return;
  std::vector<std::uint8_t> data(bytes);
  for (int p = 0; p < 2; ++p) {
    if (!ReadAt(memory, first + p * (bytes + kCrc), data)) continue;
    auto& termA = RcvGainA[static_cast<std::size_t>(p)];
    auto& termB = RcvGainB[static_cast<std::size_t>(p)];
    termA.assign(n, Complex{});
    termB.assign(n, Complex{});
    for (std::size_t j = 0; j < n; ++j) {
      const std::uint8_t* v = &data[16 * j];
      // Term B comes first in each 16-byte point, then term A.
      termB[j] = {F32(v), F32(v + 4)};
      termA[j] = {F32(v + 8), F32(v + 12)};
    }
    if (p == 1) RcvGainLoaded = true;
  }
}

// The grid is cleared at the start and filled last, so after a failed read it is empty even though
// some rows may already hold new values.
bool TPowerModule::ReadLoPowerTable(TFactoryMemory& memory, int hardwareFamily) {
  LoGrid.clear();
  std::uint16_t a = LoTableAddress(hardwareFamily);
  std::array<std::uint8_t, kLoHeaderSize> header{};
  if (!memory.ReadModuleMemory(0, a, header)) return false;
  const int kind = U16(&header[0]);
  const std::size_t points = U16(&header[2]);
  // Two points are the least that keep the divisor of the grid step, points - 1, above zero; the
  // upper bound limits what is allocated.
  if ((kind != 2 && kind != 3) || points < 2 || points > 1001) return false;
  // Kind 2 stores 3 rows, kind 3 stores 7. They follow the header without gaps, and each read
  // moves the address to the next.
  const std::size_t rows = kind == 2 ? 3 : 7;
  std::vector<std::uint8_t> buffer(2 * (points + 2));
  std::vector<std::int16_t> raw(points + 2);
  for (std::size_t r = 0; r < rows; ++r) {
    if (!memory.ReadModuleMemory(0, a, buffer)) return false;
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = I16(&buffer[2 * i]);
    LoRows[r].assign(points, 0.0);
    DecodeCompressedRow(raw, LoRows[r]);
  }
  LoPowerKind = kind;
  const double first = F32(&header[4]);
  const double last = F32(&header[8]);
  for (std::size_t i = 0; i < points; ++i)
    LoGrid.push_back(first + i * (last - first) / static_cast<double>(points - 1));
  return true;
}

void TPowerModule::ApplyFreqAdjust(TFactoryMemory& memory) {
  std::array<std::uint8_t, 2> record{};
  std::uint32_t a = kFreqAdjustAddress;
  // Sends the first byte of the record alone, and nothing at all when the record fails its check.
  if (memory.ReadDeviceMemory(a, record)) memory.SendFreqAdjust(record[0]);
}

}  // namespace orbel
