// The analyzer's state and calibration files and the preset.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "calkit/cal_abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/settings/security_level.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/write_ini.h"
#include "instrument/analyzer.h"
#include "model/channel/channel.h"
#include "model/channel/channel_layout.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synt_617.h"
#include "trace/export/trace_touchstone_export.h"

namespace orbel {
namespace {

constexpr const char* kCalSection = "VNA Calibration";
constexpr const char* kCalChannelSection = "Channel";

std::string ChannelSection(int index) { return "Channel" + std::to_string(index); }

// A state file's end mark. The first line of a new save says that the file ends with the mark;
// the mark, a section of its own written last, counts the windows saved before it. A count cut
// short never equals itself, so a whole file is told from a cut one; files saved before the
// mark have neither line and load as they did.
constexpr const char* kFormatKey = "StateFormat";
constexpr int kMarkedFormat = 2;
constexpr const char* kEndSection = "State End";
constexpr const char* kEndWindowsKey = "Windows";

// The windows' sections the file holds, counted from the first.
int SavedWindowCount(const TFastIni& store) {
  int count = 0;
  while (count < kChannelCount && store.SectionExists(ChannelSection(count))) ++count;
  return count;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The replace question; true when the save goes on.
bool MayReplace(const std::string& path, const std::string& name, bool ask, const char* caption) {
  if (!ask || !FileExists(path)) return true;
  const std::string text = TranslateWithName("File %s already exists.\nDo you want to replace it ?", name);
  return ShowMessageBoxT(text, caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool InList(int value, int last) { return value >= 0 && value <= last; }

// A channel's keys, through its window when it has one (the window's keys first).
void SaveChannel(const TChannel& channel, TFastIni& store, const std::string& section, int saveType) {
  if (const ChannelWindow* window = channel.Window()) window->Save(store, section, saveType);
  else channel.Save(store, section, saveType);
}

void LoadChannel(TChannel& channel, TFastIni& store, const std::string& section, int saveType) {
  if (ChannelWindow* window = channel.Window()) window->Load(store, section, saveType);
  else channel.Load(store, section, saveType);
}

}  // namespace

// A section lives while it has a line, so it holds one comment.
TFastIni EmptySectionStore(const std::string& section) {
  TFastIni store;
  store.AddLine(section, ";");
  return store;
}

std::string TAnalyzer::LocalStatePath(const std::string& name, const char* extension) {
  return name.empty() ? std::string() : GetDataFilePath(DataFolder::State, name, extension, true);
}

std::string TAnalyzer::RemoteStatePath(const std::string& name, const char* extension) {
  const auto path = ResolveOutsideFilePath(DataFolder::State, name, extension, true);
  if (!path) throw FileNameError();
  return *path;
}

void TAnalyzer::SaveRemoteState(const std::string& name) {
  SaveState(RemoteStatePath(name, ".sta"), keys_.SaveTypeSelect, false);
}

bool TAnalyzer::RecallRemoteState(const std::string& name) { return RecallState(RemoteStatePath(name, ".sta")); }

void TAnalyzer::SaveTouchstoneFile(TTrace& trace, const std::string& path) const {
  const AnalyzerStateKeys& k = keys_;
  if (k.TouchType != 0 && k.TouchType != 1) return;
  const bool onePort = k.TouchType == 0;
  SaveTraceTouchstone(trace, k.TouchIncludeTrace, path, onePort ? 1 : 2, k.TouchSeparator, k.TouchFormat,
                      onePort ? std::vector<int>{k.S1PPort} : std::vector<int>{0, 1});
}

// A plain setter of a coded key: a value outside its list changes nothing.
static void StoreInList(std::int32_t& field, int value, int last) {
  if (InList(value, last)) field = value;
}

void TAnalyzer::ShowCsvOptions() {
  if (window_) window_->ShowCsvOptions();
}

void TAnalyzer::SetSaveType(int type) { StoreInList(keys_.SaveTypeSelect, type, 4); }
void TAnalyzer::SetTouchstoneFormat(int format) { StoreInList(keys_.TouchFormat, format, 2); }
void TAnalyzer::SetTouchstoneSeparator(int separator) { StoreInList(keys_.TouchSeparator, separator, 1); }
void TAnalyzer::SetTouchstoneType(int type) {
  // The remote three- and four-port types arrive as 2 and 3: this analyzer writes neither.
  if (type > 1) throw ParameterError();
  StoreInList(keys_.TouchType, type, 1);
}
void TAnalyzer::SetS1PPort(int port) { StoreInList(keys_.S1PPort, port, 1); }
void TAnalyzer::SetCsvSource(int source) {
  StoreInList(keys_.SourceCSV, source, 1);
  ShowCsvOptions();
}
void TAnalyzer::SetCsvFormat(int format) {
  StoreInList(keys_.FormatCSV, format, 2);
  ShowCsvOptions();
}

void TAnalyzer::SetCsvHeader(bool on) {
  keys_.HeaderCSV = on;
  ShowCsvOptions();
}

void TAnalyzer::SetCsvStimulus(bool on) {
  keys_.StimulusCSV = on;
  ShowCsvOptions();
}

void TAnalyzer::SetCsvLocalSeparator(bool on) {
  keys_.LocalSepCSV = on;
  ShowCsvOptions();
}

void TAnalyzer::SetSecurityLevel(int level) {
  if (level < 0 || level > static_cast<int>(Security::High)) return;
  const bool changed = level != static_cast<int>(orbel::SecurityLevel());
  if (changed) orbel::SetSecurityLevel(static_cast<Security>(level));
  if (window_) window_->ShowSecurityLevel(level, changed);
}

void TAnalyzer::SaveState(const std::string& path, int saveType, bool ask, std::span<const StateRealKey> extraKeys) {
  if (!MayReplace(path, std::filesystem::path(path).filename().string(), ask, "Save State")) return;
  // The old file stays until the new one replaces it whole.
  TFastIni store(path);
  store.Clear();
  store.WriteInteger(kStateSection, kFormatKey, kMarkedFormat);
  AnalyzerStateKeys keys = keys_;
  if (window_) {
    keys.DisplayUpdate = window_->StateDisplayUpdate();
    keys.MaximizeChannel = window_->StateChannelMaximized();
  }
  keys.SecurityLevel = static_cast<int>(SecurityLevel());
  keys.ChannelLayout = layout_;
  keys.ActiveViewIndex = active_;
  WriteAnalyzerStateKeys(store, saveType, keys);
  for (const StateRealKey& extra : extraKeys)
    if (!store.ValueExists(kStateSection, extra.key)) store.WriteFloat(kStateSection, extra.key, extra.value);
  if (window_) window_->SaveStatePart(store);
  if (const TScanner* scanner = Scanner()) scanner->Save(store, kStateSection);
  for (int i = 0; i < inUse_; ++i) SaveChannel(Channel(i), store, ChannelSection(i), saveType);
  store.WriteInteger(kEndSection, kEndWindowsKey, inUse_);
  store.Save();
}

bool TAnalyzer::RecallState(const std::string& path) {
  const bool existed = FileExists(path);
  TFastIni store(existed ? std::filesystem::path(path) : std::filesystem::path());
  // Every saved state has its first window; a file without it is not a state (or did not
  // decode) and changes nothing. A file that says it ends with the mark is whole only with the
  // mark and its full count. Older files are told cut only by the windows their own layout
  // names: each must be there before anything is applied. A layout code outside the list names
  // no count, and such a file keeps loading from its first window.
  if (existed) {
    const std::string name = std::filesystem::path(path).filename().string();
    const int layout = ReadAnalyzerStateKeys(store).ChannelLayout;
    const int windows = layout >= 0 && layout < kLayoutCount ? LayoutCellCount(layout) : 1;
    for (int i = 0; i < std::max(windows, 1); ++i)
      if (!store.SectionExists(ChannelSection(i))) throw CannotReadFile.About(name);
    if (store.ValueExists(kStateSection, kFormatKey) &&
        store.ReadInteger(kEndSection, kEndWindowsKey, -1) != SavedWindowCount(store))
      throw CannotReadFile.About(name);
  }
  ApplyState(store);
  return existed;
}

void TAnalyzer::ApplyState(TFastIni& store) {
  const int saveType = ReadStateSaveType(store);
  const AnalyzerStateKeys keys = ReadAnalyzerStateKeys(store);
  SetSaveType(keys.SaveTypeSelect);
  SetTouchstoneFormat(keys.TouchFormat);
  SetTouchstoneSeparator(keys.TouchSeparator);
  // A damaged file's type outside the list changes nothing here, as the other keys do.
  if (keys.TouchType <= 1) SetTouchstoneType(keys.TouchType);
  SetTouchIncludeTrace(keys.TouchIncludeTrace);
  SetS1PPort(keys.S1PPort);
  // Without a window its two keys are kept as read, and saved again as they were.
  keys_.DisplayUpdate = keys.DisplayUpdate;
  keys_.MaximizeChannel = keys.MaximizeChannel;
  if (window_) window_->SetStateDisplayUpdate(keys.DisplayUpdate);
  SetSecurityLevel(keys.SecurityLevel);
  ChangeChannelLayout(keys.ChannelLayout);
  SetActiveChannel(keys.ActiveViewIndex);
  if (window_) window_->SetStateChannelMaximize(keys.MaximizeChannel);
  SetCsvSource(keys.SourceCSV);
  SetCsvFormat(keys.FormatCSV);
  SetCsvHeader(keys.HeaderCSV);
  SetCsvStimulus(keys.StimulusCSV);
  SetCsvLocalSeparator(keys.LocalSepCSV);
  if (window_) window_->LoadStatePart(store);
  for (int i = 0; i < kChannelCount; ++i) {
    if (!HasChannel(i)) continue;
    const std::string section = ChannelSection(i);
    if (store.SectionExists(section)) {
      LoadChannel(Channel(i), store, section, saveType);
    } else {
      // A channel beyond the saved layout takes its defaults through the same load.
      TFastIni empty = EmptySectionStore(section);
      LoadChannel(Channel(i), empty, section, saveType);
    }
  }
  if (TScanner* scanner = Scanner()) scanner->Load(store, kStateSection);
}

void TAnalyzer::Preset() {
  ++presetCount_;
  if (TScanner* scanner = Scanner())
    if (auto* synth = dynamic_cast<TSynt617*>(scanner->Model())) synth->Reset();
  if (ResetServiceState) ResetServiceState();
  AbortCalMeasurement();
  for (TChannel* channel : channelList_)
    if (channel && channel->CalData) channel->CalData->ClearMeasurements();
  // The empty name never reaches the store: an empty in-memory store is the preset state.
  TFastIni empty;
  ApplyState(empty);
}

void TAnalyzer::SaveChannelCal(const std::string& path, int channel, bool ask) {
  if (!HasChannel(channel)) throw ParameterError();
  if (!MayReplace(path, std::filesystem::path(path).filename().string(), ask, "Save Calibration")) return;
  TFastIni store(path);
  store.Clear();
  const TScanner* scanner = Scanner();
  if (scanner && scanner->Started()) {
    WriteIniString(store, kCalSection, "Serial Number", "", scanner->GetSerialNumber());
    WriteIniDouble(store, kCalSection, "VNA Temperature", -100, std::floor(scanner->Status().Temperature() * 100 + 0.5) * 0.01);
  }
  WriteIniInteger(store, kCalSection, "Channel Number", 0, channel);
  Channel(channel).ScanRange->SaveCorrections(store, kCalChannelSection);
  store.Save();
}

bool TAnalyzer::RecallChannelCal(const std::string& path, int channel) {
  if (!HasChannel(channel)) throw ParameterError();
  if (!FileExists(path)) return false;
  TFastIni store{std::filesystem::path(path)};
  // A file without the section would load the defaults and lose the calibration.
  if (!store.SectionExists(kCalChannelSection))
    throw CannotReadFile.About(std::filesystem::path(path).filename().string());
  Channel(channel).ScanRange->LoadCorrections(store, kCalChannelSection);
  return true;
}

}  // namespace orbel
