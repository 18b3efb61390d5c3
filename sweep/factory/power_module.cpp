/*
 * Answers look-ups from the tables held in the module's public fields: amplitude and receiver
 * factors, system and receiver gain terms, voltmeter values, and the dates and temperatures in the
 * raw headers. A frequency query first tests its loaded flag and needs a grid of at least two
 * points, then locates the frequency once and interpolates the table values with that position.
 * Amplitude and power rows run over PowerGrid, system and receiver gain terms over SystemGrid, so
 * a position found in one grid must not index rows of the other.
 */
#include "sweep/factory/power_module.h"

#include "sweep/points/dac_types.h"
#include "sweep/factory/power_table_utils.h"
#include "sweep/factory/table_bytes.h"

#include <algorithm>
#include <cstring>

namespace orbel {

namespace {

// A date field: 12 characters, up to the first zero.
std::string DateText(const std::uint8_t* field) { return table_bytes::Text(field, 12); }

// Low byte first; the cast restores the sign, so the bytes FF FF read as -1.
std::int16_t Temperature(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

TPowerModule::TPowerModule(int modelType)
    : modelType_(modelType), modelDacType_(DacTypeOfModelType(modelType)), fullScale_(DacFullScaleOfModelType(modelType)) {
  // DacType is a public field that may change later, while modelDacType_ keeps the type of the
  // configured model.
  DacType = DacTypeOfModelType(modelType);
  DacOffset = DefaultDacOfType(DacType);
  ClearIfSwitchTerms();
}

// Sets all 24 terms (2 gain flags x 3 ranges x 4 items) to 1 + 0i.
void TPowerModule::ClearIfSwitchTerms() {
  for (auto& port : IfSwitchTerms)
    for (auto& range : port) range.fill(Complex{1, 0});
}

// Indexes 0 to 3 are scales and fall back to 1, indexes 4 to 7 are offsets and fall back to 0;
// GetVmOffsetB(1) asks for index 7.
double TPowerModule::Vm(int index) const {
  if (index < 0 || index >= 8) return index >= 4 ? 0 : 1;
  if (!VmLoaded) return index >= 4 ? 0 : 1;
  return VmValues[static_cast<std::size_t>(index)];
}

std::array<Complex, 3> TPowerModule::GetSystemTerms(int port, double frequency) const {
  if (!SystemCalLoaded(port) || SystemGrid.size() < 2) return {Complex{1, 0}, Complex{}, Complex{}};
  const TFrequencyPosition at = LocateFrequency(SystemGrid, frequency);
  const auto& terms = SystemTerms[static_cast<std::size_t>(port)];
  return {InterpolateTerms(terms[0], at), InterpolateTerms(terms[1], at), InterpolateTerms(terms[2], at)};
}

double TPowerModule::GetSourceAmplitudeFactor(int port, double frequency) const {
  if (!ValidPort(port) || !ampLoaded_[port] || PowerGrid.size() < 2) return 1;
  const TTableRow& row = RfPorts[static_cast<std::size_t>(port)].AmplitudeRow;
  const TFrequencyPosition at = LocateFrequency(PowerGrid, frequency);
  // The row's length is checked apart from the grid's, because the position only fits PowerGrid.
  if (static_cast<std::size_t>(at.I1) >= row.size()) return 1;
  const double v = row[at.I0] + (row[at.I1] - row[at.I0]) * at.T;
  // A dB value over 20 is the exponent of an amplitude ratio: 20 dB gives exponent 1, a factor of
  // 10.
  return PowerOfTenLimited(0.05 * v);
}

Complex TPowerModule::GetReceiverFactor(int port, double frequency) const {
  if (!ValidPort(port) || SystemGrid.size() < 2) return {1, 0};
  const TFrequencyPosition at = LocateFrequency(SystemGrid, frequency);
  // Version 1 tables take the factor for a port from the opposite port, both the amplitude and the
  // fourth term: port 0 uses port 1's. Other versions divide by the first term of the port itself.
  if (SystemVersion == 1) {
    const int q = 1 - port;
    if (!SystemCalLoaded(q)) return {1, 0};
    return Complex{GetSourceAmplitudeFactor(q, frequency), 0} /
           InterpolateTerms(SystemTerms[static_cast<std::size_t>(q)][3], at);
  }
  if (!SystemCalLoaded(port)) return {1, 0};
  return Complex{GetSourceAmplitudeFactor(port, frequency), 0} /
         InterpolateTerms(SystemTerms[static_cast<std::size_t>(port)][0], at);
}

Complex TPowerModule::GetRcvGainTermA(int port, double frequency) const {
  if (!ValidPort(port) || !RcvGainLoaded || SystemGrid.size() < 2) return {1, 0};
  return InterpolateTerms(RcvGainA[static_cast<std::size_t>(port)], LocateFrequency(SystemGrid, frequency));
}

Complex TPowerModule::GetRcvGainTermB(int port, double frequency) const {
  if (!ValidPort(port) || !RcvGainLoaded || SystemGrid.size() < 2) return {1, 0};
  return InterpolateTerms(RcvGainB[static_cast<std::size_t>(port)], LocateFrequency(SystemGrid, frequency));
}

// Both ports share one header with 12-byte date fields side by side: port 0 at byte 20, port 1 at
// byte 32.
std::string TPowerModule::RfPowerDate(int port) const {
  return ValidPort(port) ? DateText(&RfHeader[20 + 12 * static_cast<std::size_t>(port)]) : std::string();
}
std::string TPowerModule::SystemCalDate(int port) const {
  return ValidPort(port) ? DateText(&SystemHeader[10 + 12 * static_cast<std::size_t>(port)]) : std::string();
}
std::int16_t TPowerModule::RfPowerTemperature(int port) const {
  return ValidPort(port) ? Temperature(&RfHeader[64 + 2 * static_cast<std::size_t>(port)]) : 0;
}
std::int16_t TPowerModule::SystemCalTemperature(int port) const {
  return ValidPort(port) ? Temperature(&SystemHeader[54 + 2 * static_cast<std::size_t>(port)]) : 0;
}
std::string TPowerModule::RcvGainDate() const { return DateText(&RcvGainHeader[2]); }
std::int16_t TPowerModule::RcvGainTemperature() const { return Temperature(&RcvGainHeader[24]); }
std::string TPowerModule::IfSwitchDate() const { return DateText(&IfSwitchRecord[4]); }
std::int16_t TPowerModule::IfSwitchTemperature() const { return Temperature(&IfSwitchRecord[26]); }

// These five follow the model type given to the constructor, so writing the DacType field does not
// move them; AttenuatorWord does follow DacType.
int TPowerModule::DacTypeOfModel() const { return modelDacType_; }
int TPowerModule::DacFullScale() const { return fullScale_; }
int TPowerModule::DefaultDac() const { return DefaultDacOfType(DacTypeOfModel()); }
int TPowerModule::DacLowLimit() const { return DacLowLimitOfType(DacTypeOfModel()); }
int TPowerModule::MaxDac() const { return MaxDacOfType(DacTypeOfModel(), DacFullScale()); }

std::uint16_t TPowerModule::AttenuatorWord(int step) const {
  return AttenuatorWordOfType(DacType, step, modelType_);
}

std::int32_t TPowerModule::DacWord(std::int32_t code) const {
  // Clamping comes before the complement: -5 becomes 0 and gives -1, whose low 16 bits are all
  // ones.
  return ~std::clamp(code, 0, DacFullScale());
}

}  // namespace orbel
