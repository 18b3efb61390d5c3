#pragma once
// A trace's ripple-limit table: up to twelve stimulus bands, each with the peak-to-peak spread
// its values may show. The trace's test stores each band's largest and smallest value and marks
// the points outside the allowed window; the table also carries the ripple readout's display
// settings. Saved with the trace's state and in ".rlm" files.
#include <cstdint>
#include <string>
#include <vector>

#include "trace/limits/table_rows.h"

namespace orbel {

class TFastIni;

enum RippleBandTypes { kRippleBandOff = 0, kRippleBandOn = 1 };
// The ripple readout in the diagram ("RLimShowValue").
enum RippleShowValues { kRippleShowOff = 0, kRippleShowAbsolute = 1, kRippleShowMargin = 2 };

struct RippleBand {
  int type = kRippleBandOff;
  double beginStimulus = 0, endStimulus = 0, limit = 0;
  double max = 0, min = 0;  // found by the last test
};

// The table's stored readout settings besides its bands, in the order of their keys; each
// initialiser is the key's default. Read directly on the table; set through its setters.
struct RippleLimitSettings {
  int RLimShowValue = kRippleShowOff;
  int RLimShowBand = 0;
  bool RLimShow = false;
};

class TRippleLimit final : public RowTestTable<RippleBand>, public RippleLimitSettings {
public:
  static constexpr int kMaxBands = 12;
  static constexpr int kStimulusDigits = 6;

  int BandCount() const { return RowCount(); }
  const RippleBand& Band(int i) const { return RowAt(i); }
  // As a limit-line segment, but a table of twelve or more bands takes no further band.
  void InsertBand(int i);
  void DeleteBand(int i) { DeleteRow(i); }

  int GetBandType(int i) const { return Band(i).type; }
  double GetStimulusBegin(int i) const { return Band(i).beginStimulus; }
  double GetStimulusEnd(int i) const { return Band(i).endStimulus; }
  double GetRippleLimit(int i) const { return Band(i).limit; }
  double GetBandMax(int i) const { return Band(i).max; }
  double GetBandMin(int i) const { return Band(i).min; }
  void SetBandType(int i, int type);
  // Rounded to 6 significant digits; the other edge follows so that begin <= end.
  void SetStimulusBegin(int i, double value);
  void SetStimulusEnd(int i, double value);
  // Stored as its magnitude.
  void SetRippleLimit(int i, double value);
  // The test's results: stored without comparison and without an event.
  void SetBandMax(int i, double value);
  void SetBandMin(int i, double value);
  // "OFF" or "ON" translated; empty for other codes.
  std::string GetBandTypeText(int i) const;

  void SetShowLimit(bool on);
  // Clamped to the twelve bands.
  void SetShowBand(int band);
  // The remote form: band numbers from 1, any 64-bit number clamped to the twelve bands.
  void SetShowBandNumber(std::int64_t number);
  int ShowBandNumber() const { return RLimShowBand + 1; }
  void SetShowValue(int value);
  // "OFF", "ABS", "MAR" for the readout codes; empty for others.
  std::string GetShowValueText() const;
  // The first of "OFF", "ABS", "MAR" the text begins with (letter case aside); any other text
  // raises "Parameter error" (220) and changes nothing.
  void SetShowValueText(const std::string& text);

  // The remote list form: n, then per band its state (0 off, 1 on), stimulus begin and end and
  // allowed ripple.
  std::vector<double> GetRemoteList() const;
  // Takes a whole table in that form, checked whole first: an empty list, a count that is not
  // the list's (compared as reals, integer part used), more than twelve bands or a state other
  // than 0 or 1 raise "Invalid limit data" (214) and change nothing. Built aside, swapped in with
  // one change event.
  void SetRemoteList(const std::vector<double>& values);
  // The ripple report: m, the bands that are on, then per such band its number (index + 1), the
  // ripple the last test measured and 1 when that exceeds the allowed ripple, else 0.
  std::vector<double> GetRemoteReport() const;

  // The trace's state section: the readout settings, then the table.
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);
  // The bands alone (not their results); an empty table writes nothing. Reading takes any
  // number of bands; a missing count empties the table, a negative one or one the section
  // cannot hold leaves it as it is.
  void SaveTable(TFastIni& store, const std::string& section) const;
  void LoadTable(const TFastIni& store, const std::string& section);
  // ".rlm" files in the Limit data folder; they hold the bands only.
  void SaveToFile(const std::string& name) const;
  void LoadFromFile(const std::string& name);

};

}  // namespace orbel
