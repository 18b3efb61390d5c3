#pragma once
// The power meter's conversions and the readers of what sensors answer, as free functions on
// plain values: the kind table's texts, the USB models each kind accepts, the NRVS's texts,
// readings and their units, the LadyBug model codes and the adapter table's gain.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// The kinds of meter (PowerMeterType).
namespace PowerMeterKind {
inline constexpr int Nrpz = 0;
inline constexpr int Nrvs = 1;
inline constexpr int U848x = 2;
inline constexpr int Nrpxt = 3;
inline constexpr int U20xx = 4;
inline constexpr int Lb59xx = 5;
inline constexpr int Ni568x = 6;
inline constexpr int Lbxxx = 7;
inline constexpr int Count = 8;
}  // namespace PowerMeterKind

// "R&S NRP-Z" ... "LadyBug LBxxx"; empty outside 0..7.
std::string PowerMeterTypeName(int kind);
// "NRPZ" ... "LBxxx"; empty outside 0..7.
std::string PowerMeterTypeText(int kind);
// The kind of the first specifier the text begins with, compared without case; none when no
// specifier matches.
std::optional<int> PowerMeterKindOfText(std::string_view text);

// Whether a USB sensor's model (the second field of its "*IDN?" reply) fits the kind.
bool UsbModelFitsKind(int kind, std::string_view model);

// The NRVS's reply to "SP" cut before its first " /" (empty when it holds none).
std::string NrvsSensorModel(std::string_view reply);

// A value a sensor reported: a finite number that is none of SCPI's non-number codes (9.91E37
// not a number, +-9.9E37 infinities), which a sensor answers for an invalid measurement.
bool IsSensorNumber(double value);
// A reading sent as decimal text (the NRVS): the number when the text starts with one that
// IsSensorNumber accepts.
std::optional<double> ParseSensorReadingText(std::string_view text);

// dBm to watts with the meters' clamps (0 below -3080 dBm, 1e305 W from 3080 dBm).
double DbmToWatts(double dbm);
// Watts (by magnitude) to dBm; -3000 dBm at 1e-303 W and below.
double WattsToDbm(double watts);

// The LadyBug model code's name (empty for unknown codes) and its averages.
struct TLadyBugModel {
  std::string name;
  std::int32_t averages;
};
TLadyBugModel LadyBugModelOfCode(std::int32_t code);

// An adapter table is usable when its frequencies are finite and rise strictly and every gain is
// a finite number.
bool AdapterTableUsable(const std::vector<double>& frequencies, const std::vector<double>& gains);
// The adapter's gain at a frequency: the table's linear interpolation, its first and last
// segments extended beyond it; one point gives its gain. None when the table is empty or the
// gain is not finite and positive (the reading then stays as it is).
std::optional<double> AdapterGainAt(const std::vector<double>& frequencies, const std::vector<double>& gains,
                                    double frequency);

// "DF 1.000000e+09\n": the NRVS's frequency command, written the same in every locale.
std::string NrvsFrequencyCommand(double frequency);

}  // namespace orbel
