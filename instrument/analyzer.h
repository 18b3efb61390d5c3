#pragma once
// The analyzer session: what makes the instrument, below every window. It owns the sixteen
// channels, the channel layout (how many are in use) and the active channel, the preset, the
// state and channel calibration files with their keys, the file and export options and the
// security level. A main window, when there, attaches itself (AnalyzerWindow): the layout and
// active-channel requests of the front ends then go through it, so that it arranges its channel
// windows around the new values, and it adds its own keys and sections to a state.
#include <array>
#include <functional>
#include <span>
#include <string>

#include "foundation/fobject.h"
#include "instrument/state_keys.h"
#include "model/channel/channel_services.h"

namespace orbel {

class TChannel;
class TFastIni;
class TScanner;
class TTrace;

inline constexpr int kChannelCount = 16;

// What a main window does with the analyzer's changes and adds to its states.
// A real key of [NWA State] a caller adds to one state save (the periodic VoviZor save's
// temperatures); the state's own keys come first and are never replaced by one.
struct StateRealKey {
  const char* key;
  double value;
};

// A store holding only the section, without keys: a channel loaded from it takes its defaults,
// where the store of no section would be refused.
TFastIni EmptySectionStore(const std::string& section);

class AnalyzerWindow {
public:
  virtual ~AnalyzerWindow() = default;
  // A new active channel or layout: the window sets the values (SetLayout, SelectActive) and
  // arranges its channel windows around them.
  virtual void SetActiveChannel(int channel) = 0;
  virtual void ChangeChannelLayout(int layout) = 0;
  // The window's keys of a state: the screen-update switch and the maximised channel window.
  virtual bool StateDisplayUpdate() const = 0;
  virtual void SetStateDisplayUpdate(bool on) = 0;
  virtual bool StateChannelMaximized() const = 0;
  virtual void SetStateChannelMaximize(bool on) = 0;
  // The keys show the security level (also when unchanged) and, when it changed, the windows
  // repaint; the keys show the export options.
  virtual void ShowSecurityLevel(int level, bool changed) = 0;
  virtual void ShowCsvOptions() = 0;
  // The window's own section of a state (the marker presentation), after the analyzer's keys.
  virtual void SaveStatePart(TFastIni& store) const = 0;
  virtual void LoadStatePart(TFastIni& store) = 0;
};

class TAnalyzer final : public ChannelViews {
public:
  // The engine whose scanner saves its keys with the states and whose synthesizer the preset
  // resets (it may answer null); none: no engine's keys, no reset. The channels' parts and
  // the host their scan ranges join (told the active channel too); none: the installed ones.
  explicit TAnalyzer(std::function<TScanner*()> engine = {}, ChannelSupply channels = {});
  ~TAnalyzer() override;
  TAnalyzer(const TAnalyzer&) = delete;
  TAnalyzer& operator=(const TAnalyzer&) = delete;

  // Makes the channels not made yet, each with its scan range's index, from the session's
  // supply (the installed channel parts and scan-range host where it names none).
  void CreateChannels();
  // One channel, or all in reverse order (then none is in use; the layout and the active
  // channel keep their values).
  void FreeChannel(int index);
  void FreeChannels();
  bool HasChannel(int index) const;
  // index in 0..15, made.
  TChannel& Channel(int index) const;

  // ---- ChannelViews
  std::span<TChannel* const> Views() const override { return channelList_; }
  int ViewCount() const override { return inUse_; }
  int ActiveView() const override { return active_; }
  // Through the window when attached; else the value clamped to the channels in use, the
  // engine told when it changed.
  void SetActiveChannel(int channel) override;
  int ChannelLayout() const override { return layout_; }
  // Through the window when attached; else a new layout sets the channels in use and clamps
  // the active channel.
  void ChangeChannelLayout(int layout) override;

  // ---- the values as the window sets them.
  // The layout clamped to 0..15 and the channels in use it counts.
  void SetLayout(int layout);
  // The active channel clamped to the channels in use; false (and nothing changes) when none
  // is in use or it is unchanged.
  bool SelectActive(int channel);
  // Null detaches; the window must outlive its attachment.
  void AttachWindow(AnalyzerWindow* window) { window_ = window; }
  AnalyzerWindow* Window() const { return window_; }

  // ---- the preset of the whole analyzer: the DDS families' synthesizer reset, the service
  // reset hook, a running standard measurement ended, the measured standards of all sixteen
  // channels cleared, then every setting at its default through the state recall of an empty
  // store.
  void Preset();
  int PresetCount() const { return presetCount_; }
  // Hook of the service object's reset step (the program sets TService::Reset).
  std::function<void()> ResetServiceState;

  // ---- state and calibration files. A save replaces the file atomically and raises, keeping
  // the old file, when it cannot be written. With `ask`, an existing file is replaced only
  // after a Yes. A channel's window, when it has one, saves and loads its keys and then the
  // channel's; a channel without one only the channel's.
  void SaveState(const std::string& path, int saveType, bool ask, std::span<const StateRealKey> extraKeys = {});
  // Returns whether the file existed; a missing file recalls the preset state. A file without
  // "Channel0" changes nothing and raises "Cannot read file" (200).
  bool RecallState(const std::string& path);
  void SaveChannelCal(const std::string& path, int channel, bool ask);
  // False for a missing file; a file without "Channel" changes nothing and raises 200.
  bool RecallChannelCal(const std::string& path, int channel);
  // The names a user or a remote command gives: a local name completes in the State folder, a
  // remote one must stay inside the data root ("File name error", 257).
  static std::string LocalStatePath(const std::string& name, const char* extension);
  static std::string RemoteStatePath(const std::string& name, const char* extension);
  // A remote state of that name with ".sta", saved with the present save type and replaced
  // without a question; the recall returns whether the file existed.
  void SaveRemoteState(const std::string& name);
  bool RecallRemoteState(const std::string& name);

  // ---- the state keys, with their plain setters (a value outside its list changes nothing).
  const AnalyzerStateKeys& StateKeys() const { return keys_; }
  void SetSaveType(int type);
  void SetTouchstoneFormat(int format);
  void SetTouchstoneSeparator(int separator);
  // The remote three- and four-port types (2, 3) raise "Parameter error" (220).
  void SetTouchstoneType(int type);
  void SetTouchIncludeTrace(bool on) { keys_.TouchIncludeTrace = on; }
  void SetS1PPort(int port);
  void SetCsvSource(int source);
  void SetCsvFormat(int format);
  void SetCsvHeader(bool on);
  void SetCsvStimulus(bool on);
  void SetCsvLocalSeparator(bool on);
  // The trace as a Touchstone file with the options above (a type outside one- and two-port
  // writes nothing); the trace's own refusals raise (trace/export/trace_touchstone_export.h).
  void SaveTouchstoneFile(TTrace& trace, const std::string& path) const;
  // Remote Touchstone loads first adapt the active channel's sweep to the file's frequencies;
  // the session's switch, not kept in a state.
  bool TouchLoadFrequency() const { return touchLoadFrequency_; }
  void SetTouchLoadFrequency(bool on) { touchLoadFrequency_ = on; }
  // The process-wide level 0 None, 1 Low, 2 High (others change nothing); the window shows it.
  void SetSecurityLevel(int level);

private:
  TScanner* Scanner() const;
  void ApplyState(TFastIni& store);
  void ShowCsvOptions();

  ScanRangeHost* Host() const { return supply_.host ? supply_.host : InstalledScanRangeHost(); }

  std::function<TScanner*()> engine_;
  ChannelSupply supply_;
  std::array<FObjectPtr<TChannel>, kChannelCount> channels_;
  std::array<TChannel*, kChannelCount> channelList_{};
  int layout_ = -1;
  int inUse_ = 0;
  int active_ = -1;
  AnalyzerWindow* window_ = nullptr;
  AnalyzerStateKeys keys_;
  int presetCount_ = 0;
  bool touchLoadFrequency_ = false;
};

}  // namespace orbel
