/*
 * Builds the information form's labels and the one-line description from the same input, without
 * any access to the module. Both leave a zero frequency, point count or stored temperature empty.
 * The form converts temperatures to the display unit, while the description keeps to Hz and C. In
 * the description an empty field still has its comma, so the fields after it keep their positions.
 */
#include "vovizor/front_end/characterization_info.h"

#include "foundation/localisation/lang.h"
#include "foundation/localisation/temperature_units.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/text/str_mult.h"
#include "foundation/text/text_format.h"
#include "vovizor/front_end/user_characterization_dialog.h"

namespace orbel {
namespace {

constexpr int kHertz = 0;

std::string Frequency(double hz) { return hz == 0 ? std::string() : Str_Mult(hz) + UnitSymbol(kHertz); }
std::string FrequencyEnglish(double hz) { return hz == 0 ? std::string() : Str_Mult_en_only(hz) + "Hz"; }
std::string Count(long long n) { return n == 0 ? std::string() : std::to_string(n); }
std::string Degrees(double t) { return FormatReadoutPadded(3, false, false, false, t); }
std::string Shown(double celsius) { return Degrees(ToDisplayTemperature(celsius)) + " " + GetTemperatureUnitText(); }

std::string DateTime(const CharacterizationHeader& h) { return h.date + " " + h.time; }

}  // namespace

CharacterizationInfoForm MakeCharacterizationInfoForm(const CharacterizationInfoInput& in) {
  const CharacterizationHeader& h = in.header;
  CharacterizationInfoForm f;
  // Any count but 2 becomes 4, which keeps the port loop below within the form's four-element
  // arrays.
  f.portCount = in.portCount == 2 ? 2 : 4;
  f.typeName = in.typeName;
  f.serial = in.serial;
  f.characterization = CharacterizationCaption(in.characterization);
  f.dateTime = DateTime(h);
  f.minimumFrequency = Frequency(HeaderStartFrequency(h));
  f.maximumFrequency = Frequency(HeaderStopFrequency(h));
  f.points = Count(h.points);
  // A stored temperature of exactly 0 means none and leaves the label empty. The current
  // temperature has no such case and is shown even when it is 0.
  f.characterizationTemperature = h.temperature == 0 ? std::string() : Shown(h.temperature);
  f.currentTemperature = Shown(in.currentTemperature);
  for (int p = 0; p < f.portCount; ++p) {
    const auto i = static_cast<std::size_t>(p);
    f.connectors[i] = ConnectorName(h.connectors[i]);
    f.adapters[i] = h.adapters[i];
  }
  f.analyzer = h.analyzer;
  f.location = h.location;
  f.operatorName = h.operatorName;
  f.sweepType = h.sweepKind == kSweepSegments ? "Segment" : h.sweepKind == kSweepLinear ? "Linear" : "";
  f.segmentButtonVisible = h.sweepKind == kSweepSegments;
  // The loop stops at the header's segment count or at the form's last row, whichever comes first,
  // so a larger count cannot index past the rows.
  if (f.segmentButtonVisible)
    for (int s = 0; s < kHeaderSegmentCount && s < h.segmentCount; ++s) {
      const CharacterizationSegment& seg = h.segments[static_cast<std::size_t>(s)];
      // The points go through to_string and not Count, so a segment of 0 points shows "0" where
      // the total would be empty.
      f.segments[static_cast<std::size_t>(s)] = {Frequency(seg.start), Frequency(seg.stop), std::to_string(seg.points)};
    }
  f.thermalData = TranslateText(in.thermalData ? "Ok" : "None");
  return f;
}

std::string CharacterizationDescription(const CharacterizationInfoInput& in) {
  const CharacterizationHeader& h = in.header;
  std::string text = in.typeName + "," + in.serial + "," + Degrees(in.currentTemperature) + " C,CHAR" +
                     std::to_string(in.characterization) + "," + DateTime(h) + "," +
                     FrequencyEnglish(HeaderStartFrequency(h)) + "," + FrequencyEnglish(HeaderStopFrequency(h)) + "," +
                     Count(h.points) + "," + (h.temperature == 0 ? std::string() : Degrees(h.temperature) + " C") + "," +
                     h.analyzer + "," + h.location + "," + h.operatorName + "," + ConnectorName(h.connectors[0]) + "," +
                     ConnectorName(h.connectors[1]) + "," + h.adapters[0] + "," + h.adapters[1];
  // Ports C and D follow the first sixteen fields, connectors before adapters, so those sixteen
  // have the same positions for two-port and four-port modules.
  if (in.portCount == 4)
    text += "," + ConnectorName(h.connectors[2]) + "," + ConnectorName(h.connectors[3]) + "," + h.adapters[2] + "," +
            h.adapters[3];
  return text;
}

}  // namespace orbel
