#pragma once
// The records of one programme point for the hardware families whose synthesizer models are
// built here besides the PXI module: the DDS families (1, 2, 7 and those without a row), 3, 4,
// 5, 9, 11, 15 and 6, 13, 14, 17 (families 9, 14, 15 and 17 also with a frequency extender),
// 8, 10, 18, 19, 24, 25, 16, 12, 20, 26, 27, 28 and 23. Each family limits the IF bandwidth, picks a
// settling delay from its model's delays and the words' switch bits, and lays out its step
// record (a short or a long form) and its point command.
//
// Step record 0xFFFC, short form (the DDS families, 3, 4, 16 and 8, 10, 18, 19, 24, 25): +2 delay
// ticks (16 bits, saturating), +4 source port, +6 IFBW code, +8 port switch delay; +10 the delay
// mode (3, 4), +5 MirrorIF2 (DDS). Long form (the others): +2 delay (32 bits), +6 source port,
// +7 timed flag, +8 IFBW code, +10 port switch delay (32 bits); 12 and 20 add the pulse point
// count at +14, the VXT3267 heads their step and level words at +14, +16 and the LO and RF bands
// at +18, +19; family 23 the dither at +7 and its arm, ALC and power-down fields at +14 to +21.
// The point command: index bits 0-7 in the code with the source (8-11) and LO (12-15) ports,
// bits 8-23 at +30; the LO and RF words' bytes, the attenuator step and the level word at the
// places of the family's group (PointCommand in family_point_commands.cpp).
#include "link/link_records.h"
#include "sweep/synth/synth_model.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace orbel {

// What family 23 compares from point to point besides the words.
struct TFamily23State {
  std::uint16_t LastLOLevel = 0;      // the LO word's level DAC field
  std::uint8_t LastLOLevelCode = 0;   // the LO word's output power code
  std::uint8_t LastAlcSlope = 0, LastAlcOffset = 0;  // ALC decisions of the last step record
  std::uint8_t LastRFPowerCode = 0;   // the RF word's power field as stored
  std::int16_t LastAttenuatorStep = 0;
};

// The programme builder's memory of the previous point (reset at the start of an entry).
struct TFamilyProgrammeState {
  int LastDelayTicks = -1;  // -1: the next point is the entry's first
  std::uint16_t LastIFBWCode = 0;
  std::uint8_t LastSourcePort = 0;
  std::uint8_t LastTimedFlag = 255;
  std::uint8_t LastDelayMode = 0;  // families 3, 4: which of the three delays applies
  std::uint32_t LastRFSwitchBits = 0, LastLOSwitchBits = 0;
  TSynthWord LastLOWord{}, LastRFWord{};
  std::array<std::uint16_t, 2> LastPowerWords{};
  TFamily23State Family23;
  // The VXT3267 extender's words and bands of the last step record.
  std::uint16_t LastExtStepWord = 0, LastExtLevelWord = 0;
  std::uint8_t LastExtRFBand = 255, LastExtLOBand = 255;
  // The bandwidth last coded and its code: a plan's points mostly share one bandwidth, whose
  // code (a logarithm and a power) is then found once.
  double CodedBandwidth = -1;
  std::uint16_t BandwidthCode = 0;
};

// IFBWCode(bandwidth), kept in the state for the next point of the same bandwidth.
std::uint16_t ProgrammeIFBWCode(TFamilyProgrammeState& state, double bandwidth);

struct TFamilyPoint;

// What the family's records depend on besides the point.
struct TFamilyProgrammeSetup {
  int Family = 0;
  int HardwareRevision = 0;
  int ModelType = 0;
  double IfFrequency = 0;             // Hz
  double DelayStep = 1e-7;            // seconds per delay tick of the model row
  bool PortSwitchDelayEnable = true;
  // A frequency extender is configured: on the families that drive one, the point command
  // carries the extender's LO drive word for the point's LO frequency (Hz) at +12, and a
  // family without ExtLoDriveWord refuses the point.
  bool ExtenderConfigured = false;
  std::function<std::uint16_t(double fLo)> ExtLoDriveWord;
  // The LO output's level DAC by hand: on families 9, 14, 15 and 17 the word at +12 of the
  // point (before the extender's drive word).
  std::function<std::uint16_t(const TFamilyPoint&)> LoDacWord;
  // The VXT3267 extender: its heads' step and level words for the point; set, the step
  // records also carry them with the band codes.
  std::function<std::pair<std::uint16_t, std::uint16_t>(const TFamilyPoint&)> HeadPowerWords;
  std::optional<double> UltimateDelay;  // seconds; replaces the computed settling delay
  // The attenuator bits of a first power value; empty: an attenuator type without bits.
  std::function<std::uint16_t(std::uint16_t)> EncodeStep;
  std::uint16_t LevelMax = 4095;      // the model type's range of second power values
};

struct TFamilyPoint {
  std::uint32_t Index = 0;
  int SourcePort = 0;
  int LoPort = 0;
  TSynthWord Lo{}, Rf{};
  std::uint16_t Power0 = 0, Power1 = 0;
  double FLo = 0, FRf = 0;  // Hz
  double Ifbw = 0;          // Hz
  double Delay = 0;         // the point's own delay, s
  double SourcePower = 0;   // the source port's power at the point, dBm (the extender heads' words)
  bool Timed = false;       // the range's sweep is timed
  // Families 12 and 20: the range's point count while pulse measurement runs in mode 1.
  std::uint32_t PulsePoints = 0;
};

// Whether the family's point records are built here (with an extender configured or not).
bool HasFamilyPointCommands(int family, bool extenderConfigured = false);
// Whether the family drives a frequency extender when one is configured.
bool DrivesExtender(int family);
// The VXT3267 extender's band codes of an LO and an RF frequency (Hz).
std::uint8_t ExtenderLoBand(double fLo);
std::uint8_t ExtenderRfBand(double fRf);
// The upper end of a model type's second power values.
std::uint16_t LevelMaxOfModel(int modelType);
// The second power value as sent: its ones' complement after clamping to 0..levelMax.
std::uint16_t EncodeLevelWord(std::uint16_t value, std::uint16_t levelMax);

// The IF bandwidth a point gets (before coding).
double FamilyPointBandwidth(const TFamilyProgrammeSetup& setup, const TSynthModel& model, double fLo, double ifbw);

// Appends the point's step record when one is due and its point command, and updates the
// state. The model must be the family's (CreateSynthModel); family 28 reads none of it. A
// family without records here raises std::invalid_argument.
void AppendFamilyPointCommands(TCommandList& list, TFamilyProgrammeState& state, const TFamilyProgrammeSetup& setup,
                               const TSynthModel& model, const TFamilyPoint& point);

}  // namespace orbel
