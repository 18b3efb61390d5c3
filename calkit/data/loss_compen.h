#pragma once
// A loss compensation table: points of frequency (Hz) and loss (dB) in frequency order, with
// an on/off switch, interpolated linearly for the source power calibration. Each channel's
// calibration data keeps two (port 1 and port 2); they are stored in ".lct" files and in the
// channel's state section.
#include "foundation/fobject.h"

#include <functional>
#include <string>
#include <vector>

namespace orbel {

class TFastIni;

// More points than a sweep can have are no table: a count above this in a file is refused.
inline constexpr int kMaxLossCompenPoints = 200001;

class TLossCompen : public TObject {
public:
  int Count() const { return static_cast<int>(Losses.size()); }
  bool IsEmpty() const { return Losses.empty(); }
  // Index 0..Count-1, the caller's duty.
  double GetFrequency(int i) const { return Frequencies[static_cast<std::size_t>(i)]; }
  double GetLoss(int i) const { return Losses[static_cast<std::size_t>(i)]; }
  // Held between the neighbours and within the analyzer's frequency range.
  void SetFrequency(int i, double f);
  void SetLoss(int i, double loss);
  void SetEnabled(bool on);
  // Inserts after point i a copy of its frequency with 0 dB (an empty table gets the
  // analyzer's minimum frequency).
  void AddPoint(int i);
  void DeletePoint(int i);
  void Clear();
  double GetLossAt(double f) const;

  // Writes nothing for an empty table.
  void Save(TFastIni& store, const std::string& section) const;
  // Replaces the points by the section's; a count outside 0..kMaxLossCompenPoints raises EAbort
  // (200) and leaves the table as it was. Fires OnChange once.
  void Load(const TFastIni& store, const std::string& section);
  // Takes the points of another table (which keeps this one's); fires OnChange once.
  void TakePoints(TLossCompen& from);
  // ".lct" files in the loss compensation folder. A failed save raises EAbort; an empty table
  // removes the file.
  void SaveToFile(const std::string& fileName) const;
  // A missing file, one that cannot be read, or one without the table's section raises EAbort
  // and leaves the table as it was.
  void LoadFromFile(const std::string& fileName);

  // The remote list: Count, then frequency and loss of each point.
  std::vector<double> GetDataList() const;
  // Replaces the table from the remote list, in one change. An empty list, a count that is not
  // a finite number fitting the list, a list of another length than 2 * count + 1, a frequency
  // below the one before it or a value that is not finite raises "Execution error" (200) and
  // changes nothing. Frequencies are held within the analyzer's range.
  void SetDataList(const std::vector<double>& values);

  std::vector<double> Frequencies;
  std::vector<double> Losses;
  std::function<void(TLossCompen&)> OnChange;
  bool Enabled = false;

private:
  void Notify();
};

}  // namespace orbel
