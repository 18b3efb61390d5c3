#pragma once
// The two tests of a trace's extreme value. The band limit ("Peak in Band Test") wants the
// stimulus of the trace's maximum or minimum inside a band; the peak limits want the extreme
// inside a stimulus window, a response window or both (a box in the diagram). Each holds its
// settings, its result (at most the one index of the offending extreme) and its fail state,
// and keeps its keys in the owning trace's state section.
//
// Setters store only a changed value and then fire the change event once. Stimulus values
// are frequencies in Hz, snapped to the analyzer model's frequency step and clamped to its
// range; a value that is no number is ignored. The owning trace finds the extreme; the
// tables judge it.
#include <optional>
#include <string>

#include "trace/limits/test_table.h"

namespace orbel {

class TFastIni;

// BandType: which extreme the band test looks at.
enum BandTypes { kBandPositive = 0, kBandNegative = 1 };
// PeakLimitPolarity: the reverse coding of BandType.
enum PeakLimitPolarities { kPeakLimitNegative = 0, kPeakLimitPositive = 1 };
// PeakLimitType: which windows the peak test applies.
enum PeakLimitTypes { kPeakLimitAll = 0, kPeakLimitStimulus = 1, kPeakLimitResponse = 2 };

// The response window's bound.
inline constexpr double kPeakResponseLimit = 1e18;

// The tables' stored settings, in the order of their keys; each initialiser is the key's
// default, but the frequencies', which are the analyzer model's range at the moment.
struct BandLimitSettings {
  bool ShowBandLines = false;
  int BandType = kBandNegative;
  double BandStart = 0, BandStop = 0;
};

struct PeakLimitsSettings {
  bool ShowPeakLimits = false;
  int PeakLimitPolarity = kPeakLimitNegative, PeakLimitType = kPeakLimitAll;
  double PeakLimitStimulusStart = 0, PeakLimitStimulusStop = 0;
  double PeakLimitResponseBegin = 0, PeakLimitResponseEnd = 0;
};

class TBandLimit final : public TestTable {
public:
  // The band is the analyzer model's whole range.
  TBandLimit();

  int BandType() const { return settings_.BandType; }
  double BandStart() const { return settings_.BandStart; }
  double BandStop() const { return settings_.BandStop; }
  bool ShowBandLines() const { return settings_.ShowBandLines; }
  // Any type other than the positive peak tests the minimum, as the soft key shows it.
  bool TestsMaximum() const { return settings_.BandType == kBandPositive; }

  void SetBandType(int type);
  // A start above the stop raises the stop to it; a stop below the start lowers the start.
  void SetBandStart(double hz);
  void SetBandStop(double hz);
  void SetShowBandLines(bool show);

  // Whether an extreme at this frequency (none on an axis that is no frequency) with this
  // value fails: outside the band, or a value that is no number. The edges pass.
  bool Fails(std::optional<double> frequency, double value) const;

  void Save(TFastIni& store, const std::string& section) const;
  // Each key through its setter, a missing or unreadable one as its default.
  void Load(const TFastIni& store, const std::string& section);

private:
  BandLimitSettings settings_;
};

class TPeakLimits final : public TestTable {
public:
  // The stimulus window is the analyzer model's whole range, the response window 0 .. 0.
  TPeakLimits();

  int PeakLimitPolarity() const { return settings_.PeakLimitPolarity; }
  int PeakLimitType() const { return settings_.PeakLimitType; }
  double PeakLimitStimulusStart() const { return settings_.PeakLimitStimulusStart; }
  double PeakLimitStimulusStop() const { return settings_.PeakLimitStimulusStop; }
  double PeakLimitResponseBegin() const { return settings_.PeakLimitResponseBegin; }
  double PeakLimitResponseEnd() const { return settings_.PeakLimitResponseEnd; }
  bool ShowPeakLimits() const { return settings_.ShowPeakLimits; }
  // Any polarity other than the positive peak tests the minimum, as the soft key shows it.
  bool TestsMaximum() const { return settings_.PeakLimitPolarity == kPeakLimitPositive; }
  // Where the last failed extreme lay; the diagrams draw the matching window edge in red.
  bool StimulusBelow() const { return stimulusBelow_; }
  bool StimulusAbove() const { return stimulusAbove_; }
  bool ResponseBelow() const { return responseBelow_; }
  bool ResponseAbove() const { return responseAbove_; }

  void SetPolarity(int polarity);
  void SetLimitType(int type);
  void SetStimulusStart(double hz);
  void SetStimulusStop(double hz);
  // Within -1e18 .. 1e18; values within max(1e-12 x the smaller magnitude, 1e-12) count as
  // unchanged. A begin above the end raises the end to it, an end below the begin lowers it.
  void SetResponseBegin(double value);
  void SetResponseEnd(double value);
  void SetShowPeakLimits(bool show);

  // Whether an extreme at this frequency (none on an axis that is no frequency, where the
  // stimulus window does not apply) with this value fails: the stimulus window unless the
  // type is response only, else the response window unless it is stimulus only; a value
  // that is no number fails. The edges pass.
  bool Fails(std::optional<double> frequency, double value) const;
  // The fail state from the failed points, then the violation flags from the tested extreme
  // (each flag from its own window, whatever the type; no stimulus flags without a frequency).
  void UpdateFailState(std::optional<double> frequency, double value);

  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);

private:
  using TestTable::UpdateFailState;  // the flags need the tested extreme

  PeakLimitsSettings settings_;
  bool stimulusBelow_ = false, stimulusAbove_ = false, responseBelow_ = false, responseAbove_ = false;
};

}  // namespace orbel
