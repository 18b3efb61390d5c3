#pragma once
// What is shown and answered about one characterization of the selected module: the
// "Characterization Info..." form's labels and the one-line description of
// SENSe#:CORRection:COLLect:ECAL:INFormation?. Pure functions of what was read.
#include <array>
#include <string>

#include "vovizor/records/characterization_header.h"

namespace orbel {

// What the front end read: the header (cleared when it did not read), the module, and the
// temperatures (0: none).
struct CharacterizationInfoInput {
  CharacterizationHeader header;
  int characterization = 0;
  int portCount = 2;
  std::string typeName, serial;
  double currentTemperature = 0;
  bool thermalData = false;
};

struct CharacterizationInfoSegmentRow {
  std::string start, stop, points;
};

// The form's labels; rows C and D exist only on four-port modules.
struct CharacterizationInfoForm {
  static constexpr const char* kCaption = "Characterization Info";
  int portCount = 2;
  std::string typeName, serial, characterization, dateTime;
  std::string minimumFrequency, maximumFrequency, points;
  std::string characterizationTemperature, currentTemperature;
  std::array<std::string, 4> connectors, adapters;
  std::string analyzer, location, operatorName;
  std::string sweepType;
  bool segmentButtonVisible = false;
  // Under "Fstart", "Fstop", "Points"; rows beyond the segment count empty.
  std::array<CharacterizationInfoSegmentRow, kHeaderSegmentCount> segments;
  std::string thermalData;  // "Ok" or "None", translated

  bool RowShown(int port) const { return port >= 0 && port < portCount; }
};

CharacterizationInfoForm MakeCharacterizationInfoForm(const CharacterizationInfoInput& input);
// The fields joined with ",": 16 for a two-port module, 20 for a four-port one.
std::string CharacterizationDescription(const CharacterizationInfoInput& input);

}  // namespace orbel
