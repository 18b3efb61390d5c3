#pragma once
// The program's table of known coaxial cables (type name, velocity factor, loss at a loss
// frequency), which a channel's cable correction selects from. Stored in "CableTable.dat" in
// the System folder, started from the built-in table, edited through its setters, which clamp
// and round; a channel follows its entry when entries are inserted or deleted before it.
// Other descriptions call InsertEntry InsertCable, DeleteEntry DeleteCable and Reset
// RestoreDefaults (the editor's Fill ShowChannel, its GetCurrentRow GetSelectedRow).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/channel/channel_services.h"

namespace orbel {

class TFastIni;

inline constexpr double kCableLossMax = 200;        // dB/m
inline constexpr double kCableFrequencyMax = 999e9; // Hz

class TCableTable final : public CableTable {
public:
  // Loads the user's file or the built-in table.
  TCableTable();
  TCableTable(const TCableTable&) = delete;
  TCableTable& operator=(const TCableTable&) = delete;

  // ---- CableTable
  int Count() const override { return static_cast<int>(entries_.size()); }
  CableEntry Entry(int index) const override { return entries_.at(static_cast<std::size_t>(index)); }

  // The user's "CableTable.dat" when it exists (modified), else the built-in table (not).
  void Load();
  // Writes the user's file when the table is modified; the built-in table is never written.
  void Save();
  // Deletes the user's file and takes the built-in table.
  void Reset();
  // Sections "Cable1", "Cable2", … up to the first missing number. A file that can't be read
  // raises and leaves the table as it was; values out of range are clamped as the setters do.
  void LoadFromFile(const std::filesystem::path& path);
  // The file holds the table's entries only, each key left out at its default.
  void SaveToFile(const std::filesystem::path& path) const;

  // Clamp to the value's range, round to 6 significant digits, and store a different value;
  // an index outside the table does nothing.
  void SetType(int index, const std::string& text);
  void SetVelocityFactor(int index, double v);
  void SetLoss(int index, double v);
  void SetFrequency(int index, double v);
  // 0 <= index <= Count(): a new entry ("" / 1 / 0 / 1 GHz) before index.
  void InsertEntry(int index);
  // 0 <= index < Count().
  void DeleteEntry(int index);

  bool Modified() const { return modified_; }
  // "CableTable.dat" in the System folder (created when missing).
  static std::filesystem::path UserFilePath();

  // After every change and every load.
  std::function<void(TCableTable&)> OnChange;
  // The session's channels whose selections follow their entries (not owned; null: none). The
  // table is loaded before the session's channels, which take their cables from it, so they
  // attach once made.
  void AttachChannels(const ChannelViews* channels) { channels_ = channels; }

private:
  void ReadStore(const TFastIni& store);
  void Changed();
  void SetValue(int index, double CableEntry::*field, double x);

  std::vector<CableEntry> entries_;
  const ChannelViews* channels_ = nullptr;
  bool modified_ = false;
};

// What a file's or an editor's value becomes: clamped to its range and rounded to 6
// significant digits; NaN gives the default.
double ClampedCableVelocityFactor(double v);
double ClampedCableLoss(double v);
double ClampedCableFrequency(double v);

}  // namespace orbel
