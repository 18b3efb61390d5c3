// A marker's readouts and texts: its values (relative to the reference marker while that is
// on), the readout texts with the equivalent inductance or capacitance of the Smith R+jX and
// G+jB formats, and the remote specifier texts of its search settings.
#include <array>
#include <string_view>

#include "foundation/ascii_case.h"
#include "foundation/numeric.h"
#include "foundation/text_format.h"
#include "trace/display_formats.h"
#include "trace/trace.h"
#include "trace/trace_markers.h"

namespace orbel {

namespace {

// A search type's two texts: remote goes out through GetSearchTypeText, label through
// GetSearchLabel. The code is the row's index, so rows may not be reordered. Rows 2 and 5 share
// "PEAK"; setting that text back gives kSearchPeak whichever of the two was read.
struct SearchTypeRow {
  const char* remote;
  const char* label;
};
// By search type code.
constexpr std::array<SearchTypeRow, 9> kSearchTypes = {{
    {"MAX", "Max"}, {"MIN", "Min"}, {"PEAK", "Pk"}, {"LPE", "Pk"}, {"RPE", "Pk"},
    {"PEAK", "Pk"}, {"TARG", "Tar"}, {"LTAR", "Tar"}, {"RTAR", "Tar"},
}};
// The remote texts in the order they are tried, with the code each sets ("PEAK" is the plain
// peak search; the largest-peak search has no remote text of its own).
struct SpecifierRow {
  const char* text;
  int code;
};
// Each row's text is tested as the start of the given text, so "MAXIMUM" sets the same code as
// "MAX". No row's text begins another's, so a new one has to keep clear of the others or be placed
// with care.
constexpr std::array<SpecifierRow, 8> kSearchSpecifiers = {{
    {"MAX", kSearchMax}, {"MIN", kSearchMin}, {"PEAK", kSearchPeak}, {"LPE", kSearchPeakLeft},
    {"RPE", kSearchPeakRight}, {"TARG", kSearchTarget}, {"LTAR", kSearchTargetLeft}, {"RTAR", kSearchTargetRight},
}};
// Indexed by code and shared by target transitions and peak polarities: "NEG" is code 1 for both.
constexpr std::array<const char*, 3> kTransitionTexts = {"POS", "NEG", "BOTH"};

std::string TransitionText(int code) {
  // The lower bound is tested before the cast, as a negative code would turn into a huge index. A
  // code outside the table gives empty text.
  return code >= 0 && code < static_cast<int>(kTransitionTexts.size()) ? kTransitionTexts[static_cast<size_t>(code)] : "";
}

// Returns -1 when no text matches; the two text setters then leave their setting unchanged.
int TransitionCode(const std::string& text) {
  for (size_t i = 0; i < kTransitionTexts.size(); ++i)
    if (StartsWithTextAscii(text, kTransitionTexts[i])) return static_cast<int>(i);
  return -1;
}

ValuePair Minus(const ValuePair& a, const ValuePair& b) { return {a.first - b.first, a.second - b.second}; }

}  // namespace

ValuePair TMarker::GetValue() const {
  const ValuePair v = Trace().GetFormattedValueAt(GetStimulus());
  // The reference's value comes from this same method, so IsRelative() has to be false for the
  // reference marker itself or the call would not end.
  return IsRelative() ? Minus(v, Reference().GetValue()) : v;
}

ValuePair TMarker::GetMemoryValue(int memory) const {
  const ValuePair v = Trace().GetMemoryFormattedValueAt(memory, GetStimulus());
  // The reference is read from the same memory, not from the live trace, so the difference
  // compares two points of one stored curve.
  return IsRelative() ? Minus(v, Reference().GetMemoryValue(memory)) : v;
}

double TMarker::GetRoundedValue() const {
  // Rounds after the subtraction: at 5 digits, 10.00012 against a reference of 10.00001 gives
  // 0.00011, where rounding each value first would give 0. Only the pair's first value is used.
  return RoundToSignificant(Trace().ReadoutDigits().ResponsePrecision, GetValue().first);
}

std::string TMarker::FormatValuePair(const ValuePair& value) const {
  const TTrace& t = Trace();
  const int digits = t.ReadoutDigits().ResponsePrecision;
  std::string text = FormatReadoutPadded(digits, true, t.GetMarkerReUsesPrefix(), true, value.first) + t.GetMarkerUnitsRe();
  // Chart kind 0 shows one value; the others go on to the second value and its own prefix setting
  // and units.
  if (t.GetChartKind() == 0) return text;
  text += ' ' + FormatReadoutPadded(digits, true, t.GetMarkerImUsesPrefix(), true, value.second) + t.GetMarkerUnitsIm();
  const auto format = static_cast<FormatType>(t.FormatType);
  if (format == FormatType::SmithRjX || format == FormatType::SmithGjB) {
    // The equivalent depends on frequency as well as on X or B, so it is taken at the marker's own
    // stimulus even when the pair is a difference from the reference.
    const TTrace::LCValue lc = format == FormatType::SmithRjX ? TTrace::GetReactanceEquivalent(value.second, GetStimulus())
                                                              : TTrace::GetSusceptanceEquivalent(value.second, GetStimulus());
    // The prefix is switched on here regardless of the trace, while the two values above follow
    // the trace's prefix settings.
    text += ' ' + FormatReadoutPadded(digits, true, true, true, lc.value) + lc.unit;
  }
  return text;
}

std::string TMarker::GetReadoutText() const { return FormatValuePair(GetValue()); }

std::string TMarker::GetMemoryReadoutText(int memory) const { return FormatValuePair(GetMemoryValue(memory)); }

std::string TMarker::GetSearchLabel() const {
  return MarkerSearch >= 0 && MarkerSearch < static_cast<int>(kSearchTypes.size())
             ? kSearchTypes[static_cast<size_t>(MarkerSearch)].label
             : "";
}

std::string TMarker::GetSearchTypeText() const {
  return MarkerSearch >= 0 && MarkerSearch < static_cast<int>(kSearchTypes.size())
             ? kSearchTypes[static_cast<size_t>(MarkerSearch)].remote
             : "";
}

void TMarker::SetSearchTypeText(const std::string& text) {
  // The first matching row sets the type and ends the loop; text that matches none changes
  // nothing.
  for (const SpecifierRow& row : kSearchSpecifiers)
    if (StartsWithTextAscii(text, row.text)) return SetSearchType(row.code);
}

std::string TMarker::GetTargetTransitionText() const { return TransitionText(TargetTrans); }

void TMarker::SetTargetTransitionText(const std::string& text) {
  if (const int code = TransitionCode(text); code >= 0) SetTargetTransition(code);
}

std::string TMarker::GetPeakPolarityText() const { return TransitionText(PeakPolarity); }

void TMarker::SetPeakPolarityText(const std::string& text) {
  if (const int code = TransitionCode(text); code >= 0) SetPeakPolarity(code);
}

// ---- the set's texts

std::string TMarkers::GetBandwidthTypeText() const { return BandwidthType == kBandwidthBandPass ? "BPAS" : "NOTC"; }

void TMarkers::SetBandwidthTypeText(const std::string& text) {
  // There is no "unknown" outcome: text that does not start with "BPAS", even empty text, selects
  // the notch.
  SetBandwidthType(StartsWithTextAscii(text, "BPAS") ? kBandwidthBandPass : kBandwidthNotch);
}

std::string TMarkers::GetBandwidthRefText() const {
  return BandwidthRef == kBandwidthRefMax ? "MAX" : BandwidthRef == kBandwidthRefMin ? "MIN" : "MARK";
}

void TMarkers::SetBandwidthRefText(const std::string& text) {
  // Text that starts with neither "MAX" nor "MIN" falls through to the marker, so "MARK" needs no
  // test of its own.
  SetBandwidthRef(StartsWithTextAscii(text, "MAX") ? kBandwidthRefMax : StartsWithTextAscii(text, "MIN") ? kBandwidthRefMin : kBandwidthRefMarker);
}

}  // namespace orbel
