// What the module front end shows and answers about a characterization (the information form,
// the description, the frequency list, point count and block data of the remote queries), the
// thermal tools' launchers and the memory services of the thermal coefficients form. The reads
// are short synchronous transfers that run no events (they serve remote queries too).
#include <iostream>

#include "foundation/errors.h"
#include "foundation/waits/waits.h"
#include "vovizor/front_end/characterization_info.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"

namespace orbel {

bool TECalFrontEnd::ReadCharacterizationHeaderOf(int n, CharacterizationHeader& header) {
  header = CharacterizationHeader{};
  std::uint8_t identity[kIdentitySize];
  std::uint32_t address = 0;
  return IsModulePresent() && !IsFinalizing() && modules_.ReadCheckedBlock(selected_, address, identity, kIdentitySize) &&
         LoadCharacterizationHeader(Records(), n, header);
}

CharacterizationInfoInput TECalFrontEnd::InfoInput() const {
  CharacterizationInfoInput in;
  in.characterization = settings_.CharacterizationNum;
  in.portCount = GetModulePortCount();
  in.typeName = GetModuleDescription();
  in.serial = selected_ >= 0 ? modules_.GetSerialNumber(selected_) : "00000000";
  if (!IsModulePresent()) return in;
  LoadCharacterizationHeader(Records(), in.characterization, in.header);
  modules_.ReadTemperature(selected_, in.currentTemperature);
  std::uint32_t area = 0;
  std::uint32_t address = ThermalRecordArea(GetModuleType(), area);
  ThermalHeaderBytes thermal{};
  in.thermalData = address != 0 && modules_.ReadCheckedBlock(selected_, address, thermal.data(), kThermalHeaderSize);
  return in;
}

std::string TECalFrontEnd::GetCharacterizationInfo() const {
  if (!IsModulePresent()) return {};
  return CharacterizationDescription(InfoInput());
}

void TECalFrontEnd::ShowCharacterizationInfo() {
  const CharacterizationInfoForm form = MakeCharacterizationInfoForm(InfoInput());
  if (ECalFormPresenter* forms = Forms()) forms->RunCharacterizationInfo(form);
  else std::clog << "form not available: TCharacterizationInfo\n";
}

int TECalFrontEnd::GetCharacterizationPoints(int n) {
  CharacterizationHeader header;
  return ReadCharacterizationHeaderOf(n, header) ? header.points : 0;
}

bool TECalFrontEnd::GetCharacterizationFrequencies(int n, std::vector<double>& frequencies) {
  RequireModule();
  CharacterizationHeader header;
  if (!ReadCharacterizationHeaderOf(n, header)) return false;
  CharacterizationFrequencies(header, frequencies);
  return true;
}

bool TECalFrontEnd::ReadStandardData(int n, int block, std::vector<Complex>& data) {
  RequireModule();
  // A cancel left by an earlier procedure would fail the read; a running one keeps its own.
  if (!runner_.Running()) cancelled_ = false;
  CharacterizationHeader header;
  if (!ReadCharacterizationHeaderOf(n, header) || block < 0) return false;
  std::vector<double> frequencies;
  CharacterizationFrequencies(header, frequencies);
  const bool thermo = settings_.ThermoCompensation;
  double now = 0;
  if (thermo && !modules_.ReadTemperature(selected_, now)) return false;
  return ReadCharacterizationBlock(Records(), n, block, thermo, now, header.temperature, data, frequencies) !=
         kReadFailed;
}

bool TECalFrontEnd::GetReflectionStandardData(int n, int portMask, std::vector<Complex>& data, int standard) {
  return ReadStandardData(n, OnePortBlock(GetModuleType(), portMask, standard), data);
}

bool TECalFrontEnd::GetThruStandardData(int n, int pairMask, std::vector<Complex>& data, bool first, bool second) {
  // The pair's blocks hold S11, S21, S12, S22: first (S12) moves by two, second (S21) by one.
  const int thru = ThruBlock(GetModuleType(), pairMask);
  return ReadStandardData(n, thru < 0 ? -1 : thru + 2 * (first ? 1 : 0) + (second ? 1 : 0), data);
}

bool TECalFrontEnd::GetCheckStandardData(int n, std::vector<Complex>& data, int column, int row) {
  return ReadStandardData(n, CheckStateBlock(GetModuleType(), row, column), data);
}

// ---- the thermal tools

void TECalFrontEnd::AcquireThermoData() {
  if (thermoDataLauncher_) thermoDataLauncher_();
  else std::clog << "form not available: TECalTemperature\n";
}

void TECalFrontEnd::CalculateThermoCoefficients() {
  if (thermoCoefficientsLauncher_) thermoCoefficientsLauncher_();
  else std::clog << "form not available: TECalTemperCalc\n";
}

bool TECalFrontEnd::WriteModuleMemory(std::uint32_t address, const void* data, std::uint32_t length) {
  if (ModuleProblem()) return false;
  return modules_.WriteCheckedBlock(selected_, address, data, length);
}

bool TECalFrontEnd::WriteCompressedTable(std::uint32_t address, const std::vector<double>& values) {
  std::vector<std::uint8_t> bytes;
  EncodeScaledTable(values, bytes);
  return WriteModuleMemory(address, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace orbel
