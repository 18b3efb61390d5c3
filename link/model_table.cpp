#include "link/model_table.h"

#include <array>
#include <utility>

namespace orbel {
namespace {

constexpr std::uint16_t kVendor = 0x5C1D;
constexpr std::uint16_t kUsbMakerVendor = 0x0547;

struct TTypeInfo {
  const char* Designator;
  int Family;
  int Revision;
  int Ports;
};

// Designator, hardware family, hardware revision and port count by model type.
constexpr std::array<TTypeInfo, kModelCount> kTypes{{
    {"TESSEL-617 [EEPROM Not Initialized]", -1, 0, 2},  // 0
    {"TESSEL-617 [EEPROM Not Initialized]", 1, 0, 2},   // 1
    {"TESSEL-617/1", 1, 1, 2},                          // 2
    {"TESSEL-617/1", 1, 2, 2},                          // 3
    {"TESSEL-617/1", 1, 3, 2},                          // 4
    {"TESSEL-739/1", 2, 1, 2},                          // 5
    {"TESSEL-739/1", 2, 2, 2},                          // 6
    {"S7368", 3, 1, 2},                                 // 7
    {"S8147", 4, 1, 2},                                 // 8
    {"S7368", 3, 2, 2},                                 // 9
    {"S8147", 4, 2, 2},                                 // 10
    {"C2694", 6, 1, 2},                                 // 11
    {"TESSEL-739/1", 2, 3, 2},                          // 12
    {"C2683", 5, 1, 2},                                 // 13
    {"TESSEL-752/1", 7, 1, 4},                          // 14
    {"S7381", 10, 1, 2},                                // 15
    {"C6683", 9, 1, 2},                                 // 16
    {"C2683", 5, 2, 2},                                 // 17
    {"C2694", 6, 2, 2},                                 // 18
    {"C3694", 6, 1, 2},                                 // 19
    {"S7397", 8, 1, 2},                                 // 20
    {"C3694", 6, 2, 2},                                 // 21
    {"C2694", 6, 3, 2},                                 // 22
    {"C3694", 6, 3, 2},                                 // 23
    {"C2871", 11, 2, 4},                                // 24
    {"C6683", 9, 2, 2},                                 // 25
    {"S7426", 12, 1, 2},                                // 26
    {"C2882", 13, 3, 4},                                // 27
    {"C3683", 5, 2, 2},                                 // 28
    {"S7381", 10, 2, 2},                                // 29
    {"S7397", 8, 2, 2},                                 // 30
    {"C6694", 14, 2, 2},                                // 31
    {"C6871", 15, 2, 4},                                // 32
    {"C3871", 11, 2, 4},                                // 33
    {"SX7312", 16, 1, 2},                               // 34
    {"C3882", 13, 3, 4},                                // 35
    {"C6882", 17, 3, 4},                                // 36
    {"C6694", 14, 3, 2},                                // 37
    {"M7381", 18, 2, 2},                                // 38
    {"M7312", 19, 2, 2},                                // 39
    {"M7426", 20, 1, 2},                                // 40
    {"DEVo-Z7312", 21, 1, 2},                           // 41
    {"SX7312", 16, 2, 2},                               // 42
    {"SC7381", 22, 1, 2},                               // 43
    {"DEVo-Z7312", 21, 2, 2},                           // 44
    {"SC7381", 22, 2, 2},                               // 45
    {"S7459", 23, 1, 2},                                // 46
    {"ZEL617U", 1, 4, 2},                               // 47
    {"ZEL739U", 2, 4, 2},                               // 48
    {"ZEL752U", 7, 4, 4},                               // 49
    {"S7361", 24, 2, 2},                                // 50
    {"M7361", 25, 2, 2},                                // 51
    {"S7459", 23, 2, 2},                                // 52
    {"S7459", 23, 3, 2},                                // 53
    {"S7426B", 12, 2, 2},                               // 54
    {"SC8156", 26, 1, 2},                               // 55
    {"S7459", 23, 4, 2},                                // 56
    {"X7312", 27, 1, 2},                                // 57
    {"N7312", 28, 1, 4},                                // 58
}};

constexpr bool Has100kHzMinimum(int t) {
  return (t >= 1 && t <= 6) || (t >= 11 && t <= 13) || (t >= 17 && t <= 19) ||
         (t >= 21 && t <= 24) || t == 27 || t == 28 || (t >= 31 && t <= 33) ||
         (t >= 35 && t <= 37);
}

// Upper frequency by model type for the rows the table leaves open.
constexpr double MaxFrequencyOf(int t, int family) {
  switch (family) {
    case 1: return 3.2e9;
    case 2: case 7: return 8.0e9;
    case 3: case 4: return 8.0e9;
    case 5: return 6.0e9;
    case 6: return 9.0e9;
    case 8: case 10: case 18: return 4.0e9;
    case 9: case 14: case 15: case 17: return 20e9;
    case 11: case 13: return 6.5e9;
    case 12: case 20: return 26.5e9;
    case 16: case 19: case 27: case 28: return 13.5e9;
    case 23: return 44e9;
    case 24: case 25: return 3.0e9;
    case 26: return 32e9;
    default: return 8.5e9;
  }
}

// The point-time class of a family's analyzers; families 27 and 28 have no point-time rows
// and family 16's class has none either.
constexpr std::string_view TimingIdOf(int family, int revision) {
  switch (family) {
    case -1: case 1: return "617.3";
    case 2: case 7: return "739.3";
    case 3: case 4: return "7368.2";
    case 5: case 9: case 11: case 15: return revision <= 1 ? "2683.1" : "2683.2";
    case 6: case 13: case 14: case 17: return revision <= 2 ? "2694.1" : "2694.3";
    case 8: case 10: case 18: case 19: case 24: case 25: return "7397.2";
    case 12: case 20: return revision <= 1 ? "7426.1" : "7426.2";
    case 16: return "sx7312.2";
    case 21: return "pxi7312.2";
    case 22: return "sc7312.2";
    case 23: return "s7614.1";
    case 26: return "s7459.1";
    default: return "generic";
  }
}

constexpr TModelRow MakeRow(int t) {
  const TTypeInfo& info = kTypes[static_cast<std::size_t>(t)];
  TModelRow r;
  r.HardwareFamily = info.Family;
  r.PortCount = info.Ports;
  r.DefaultPower = 0;
  r.MinIfBandwidth = 1;
  r.MaxIfBandwidth = 1e6;
  r.DefaultIfBandwidth = 10e3;
  r.FrequencyStep = 1;
  r.FrequencyTolerance = 1;
  r.PowerStep = 0.05;
  r.DelayStep = 1e-7;
  r.TriggerTimeQuantum = 1e-7;
  r.MaxPointDelay = 100;
  r.MaxPoints = 200001;
  r.MemorySize = 1015808;
  r.MinPower = -55;
  r.MaxPower = 10;
  r.IfFrequency = 6.04e6;
  r.MinFrequency = Has100kHzMinimum(t) ? 100e3 : 300e3;
  r.MaxFrequency = MaxFrequencyOf(t, info.Family);
  r.DspFirmwareName = "DSPFirmware";
  r.TimingId = TimingIdOf(info.Family, info.Revision);
  const auto product = static_cast<std::uint16_t>(0x60 + t);
  const auto rev = static_cast<std::uint16_t>(0x0100 * (info.Revision > 0 ? info.Revision : 1));
  r.BootIds = {kVendor, product, rev};
  r.RunIds = {kVendor, product, static_cast<std::uint16_t>(rev + 1)};

  if (info.Family == 1 || t == 0) {
    // The oldest USB family: controller maker's vendor id, 5 us timing, small memory.
    r.BootIds.Vendor = t == 1 ? 0x04B4 : kUsbMakerVendor;
    r.RunIds.Vendor = kUsbMakerVendor;
    r.EzFirmwareName = "EzFirmware617";
    r.DspFirmwareName = "DSPFirmware617";
    r.IfFrequency = 10.7e6;
    r.MaxIfBandwidth = 30e3;
    r.MinIfBandwidth = 10;
    r.MaxPoints = 10001;
    r.MemorySize = 163840;
    r.FrequencyTolerance = 0.001;
    r.DelayStep = 5e-6;
    r.TriggerTimeQuantum = 5e-6;
    r.MaxPointDelay = 0.3;
    r.MinPower = -60;
    r.MaxPower = 0;
  } else if (info.Family == 2 || info.Family == 3 || info.Family == 4 || info.Family == 7 ||
             info.Family == 8 || info.Family == 10) {
    // The DDS families 2 and 7 mix down to 5.037 MHz; the others of this group to 109.75 MHz.
    r.IfFrequency = info.Family == 2 || info.Family == 7 ? 5.037e6 : 109.75e6;
    r.DelayStep = 5e-6;
    r.TriggerTimeQuantum = 5e-6;
    r.MaxPointDelay = 0.3;
    r.MaxPoints = 10001;
    r.MemorySize = 524288;
    r.MaxIfBandwidth = 30e3;
  } else if (info.Family == 23 || info.Family == 26) {
    if (info.Family == 23) {
      // The LMX2594 analyzers: IF 109.75 MHz, from 10 MHz to 43.5 GHz (type 46) or 44 GHz.
      r.IfFrequency = 109.75e6;
      r.MinFrequency = 10e6;
      r.MaxFrequency = t == 46 ? 43.5e9 : 44e9;
    }
    r.MaxIfBandwidth = 2e6;
    r.MaxPoints = 500001;
    r.MemorySize = 2064384;
  }
  if (info.Family == 24 || info.Family == 25 || t == 29 || t == 30 || t == 38 || t == 39)
    r.MinFrequency = 9e3;

  if (t == 0) {
    r.MinFrequency = 300e3;
    r.MaxFrequency = 1.3e9;
    r.MinPower = r.MaxPower = r.DefaultPower = 3;
    r.MinIfBandwidth = 30;
    r.MaxIfBandwidth = 10e3;
    r.DefaultIfBandwidth = 3e3;
    r.MemorySize = 0;
  }

  // The PXI rows.
  if (t == 41 || t == 43 || t == 44 || t == 45) {
    const bool rev2 = t == 44 || t == 45;
    const bool sc = t == 43 || t == 45;
    const std::uint16_t base = (sc ? 0x8000 : 0) | (rev2 ? 0x0200 : 0x0100);
    r.BootIds = {kVendor, 0x0046, base};
    r.RunIds = {kVendor, 0x0046, static_cast<std::uint16_t>(base + 1)};
    r.EzFirmwareName = "";
    r.DspFirmwareName = rev2 ? "DSPFirmwareU73122" : "DSPFirmwareU7312";
    r.IfFrequency = 6.04e6;
    r.MinFrequency = 300e3;
    r.MaxFrequency = sc ? 6.5e9 : 9e9;
    r.MinPower = -50;
    r.MaxPower = 15;
    r.DefaultPower = 0;
    r.MinIfBandwidth = 1;
    r.MaxIfBandwidth = 1e6;
    r.DefaultIfBandwidth = 10e3;
    r.MaxPoints = 200001;
    r.MemorySize = 1015808;
    r.FrequencyStep = 1;
    r.FrequencyTolerance = 1;
    r.PowerStep = 0.05;
    r.PortCount = 2;
    r.DelayStep = 1e-7;
    r.TriggerTimeQuantum = 1e-7;
    r.MaxPointDelay = 100;
    r.TimingId = sc ? "sc7312.2" : "pxi7312.2";
  }
  // Types 57 and 58 share their run numbers.
  if (t == 58) r.RunIds = MakeRow(57).RunIds;
  return r;
}

template <std::size_t... I>
constexpr std::array<TModelRow, kModelCount> MakeTable(std::index_sequence<I...>) {
  return {{MakeRow(static_cast<int>(I))...}};
}

constexpr std::array<TModelRow, kModelCount> kTable = MakeTable(std::make_index_sequence<kModelCount>{});

}  // namespace

bool IsValidModelType(int modelType) { return modelType >= 0 && modelType < kModelCount; }

const TModelRow& ModelRow(int modelType) {
  return kTable[static_cast<std::size_t>(IsValidModelType(modelType) ? modelType : 0)];
}

std::string ModelDesignator(int modelType, std::string_view serialNumber) {
  if (modelType < 2 || modelType >= kModelCount) return kTypes[0].Designator;
  if (modelType == 5 || modelType == 6 || modelType == 12)
    return serialNumber.size() >= 6 && serialNumber.substr(4, 2) == "55" ? "TESSEL-763/1"
                                                                          : "TESSEL-739/1";
  return kTypes[static_cast<std::size_t>(modelType)].Designator;
}

int HardwareRevisionOf(int modelType) {
  if (modelType < 2 || modelType >= kModelCount) return 0;
  return kTypes[static_cast<std::size_t>(modelType)].Revision;
}

}  // namespace orbel
