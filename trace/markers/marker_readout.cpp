// A marker's readouts and texts: its values (relative to the reference marker while that is
// on), the readout texts with the equivalent inductance or capacitance of the Smith R+jX and
// G+jB formats, and the remote specifier texts of its search settings.
#include <array>
#include <string_view>

#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/text_format.h"
#include "trace/values/display_formats.h"
#include "trace/trace.h"
#include "trace/markers/trace_markers.h"

namespace orbel {

namespace {

// The readout labels by search type code.
constexpr std::array<const char*, 9> kSearchLabels = {"Max", "Min", "Pk", "Pk", "Pk", "Pk", "Tar", "Tar", "Tar"};

ValuePair Minus(const ValuePair& a, const ValuePair& b) { return {a.first - b.first, a.second - b.second}; }

}  // namespace

ValuePair TMarker::GetValue() const {
  const ValuePair v = Trace().GetFormattedValueAt(GetStimulus());
  return IsRelative() ? Minus(v, Reference().GetValue()) : v;
}

ValuePair TMarker::GetMemoryValue(int memory) const {
  const ValuePair v = Trace().Memories().GetMemoryFormattedValueAt(memory, GetStimulus());
  return IsRelative() ? Minus(v, Reference().GetMemoryValue(memory)) : v;
}

double TMarker::GetRoundedValue() const {
  return RoundToSignificant(Trace().ReadoutDigits().ResponsePrecision, GetValue().first);
}

std::string TMarker::FormatValuePair(const ValuePair& value) const {
  const TTrace& t = Trace();
  const int digits = t.ReadoutDigits().ResponsePrecision;
  std::string text = FormatReadoutPadded(digits, true, t.Scales().GetMarkerReUsesPrefix(), true, value.first) +
                     t.Scales().GetMarkerUnitsRe();
  if (t.GetChartKind() == 0) return text;
  text += ' ' + FormatReadoutPadded(digits, true, t.Scales().GetMarkerImUsesPrefix(), true, value.second) +
          t.Scales().GetMarkerUnitsIm();
  const auto format = static_cast<FormatType>(t.Settings().FormatType);
  if (format == FormatType::SmithRjX || format == FormatType::SmithGjB) {
    const TTrace::LCValue lc = format == FormatType::SmithRjX ? TTrace::GetReactanceEquivalent(value.second, GetStimulus())
                                                              : TTrace::GetSusceptanceEquivalent(value.second, GetStimulus());
    text += ' ' + FormatReadoutPadded(digits, true, true, true, lc.value) + lc.unit;
  }
  return text;
}

std::string TMarker::GetReadoutText() const { return FormatValuePair(GetValue()); }

std::string TMarker::GetMemoryReadoutText(int memory) const { return FormatValuePair(GetMemoryValue(memory)); }

std::string TMarker::GetSearchLabel() const {
  return MarkerSearch >= 0 && MarkerSearch < static_cast<int>(kSearchLabels.size())
             ? kSearchLabels[static_cast<size_t>(MarkerSearch)]
             : "";
}

std::string TMarker::GetSearchTypeText() const { return TokenText(MarkerSearch, kMarkerSearchTokens); }

void TMarker::SetSearchTypeText(const std::string& text) {
  if (const auto code = TokenCode(text, kMarkerSearchTokens)) SetSearchType(*code);
}

std::string TMarker::GetTargetTransitionText() const { return TokenText(TargetTrans, kTransitionTokens); }

void TMarker::SetTargetTransitionText(const std::string& text) {
  if (const auto code = TokenCode(text, kTransitionTokens)) SetTargetTransition(*code);
}

std::string TMarker::GetPeakPolarityText() const { return TokenText(PeakPolarity, kTransitionTokens); }

void TMarker::SetPeakPolarityText(const std::string& text) {
  if (const auto code = TokenCode(text, kTransitionTokens)) SetPeakPolarity(*code);
}

// ---- the set's texts

std::string TMarkers::GetBandwidthTypeText() const { return TokenText(BandwidthType, kBandwidthTypeTokens); }

// Any text but the band-pass one selects the notch search.
void TMarkers::SetBandwidthTypeText(const std::string& text) {
  SetBandwidthType(TokenCode(text, kBandwidthTypeTokens).value_or(kBandwidthNotch));
}

std::string TMarkers::GetBandwidthRefText() const { return TokenText(BandwidthRef, kBandwidthRefTokens); }

// Any text but the maximum's and the minimum's selects the marker as the reference.
void TMarkers::SetBandwidthRefText(const std::string& text) {
  SetBandwidthRef(TokenCode(text, kBandwidthRefTokens).value_or(kBandwidthRefMarker));
}

}  // namespace orbel
