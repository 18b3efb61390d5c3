// The main window's state and calibration files and the preset.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "app/main_window.h"
#include "calkit/cal_abort.h"
#include "display/channel_window.h"
#include "display/display_update.h"
#include "display/layout_cells.h"
#include "display/marker_properties.h"
#include "foundation/data_folders.h"
#include "foundation/errors.h"
#include "foundation/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/message_boxes.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/security_level.h"
#include "foundation/settings/write_ini.h"
#include "model/channel.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/synth/synt_617.h"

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
  while (count < kChannelWindowCount && store.SectionExists(ChannelSection(count))) ++count;
  return count;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The replace question; true when the save goes on.
bool MayReplace(const std::string& path, const std::string& name, bool ask, const char* caption) {
  if (!ask || !FileExists(path)) return true;
  std::string text = TranslateText("File %s already exists.\nDo you want to replace it ?");
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  return ShowMessageBoxT(text, caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// A store holding only the section, without keys: the load path that gives a window its
// defaults (a section lives while it has a line, so it holds one comment).
TFastIni EmptySectionStore(const std::string& section) {
  TFastIni store;
  store.AddLine(section, ";");
  return store;
}

bool InList(int value, int last) { return value >= 0 && value <= last; }

constexpr const char* kCalFileFilter = "Calibration files (*.cal)|*.cal|All files (*.*)|*.*";

// An error under a key would show nothing: its text goes to a box.
template <class F>
void ShowFailureInBox(F&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

}  // namespace

std::string TMain::LocalStatePath(const std::string& name, const char* extension) {
  return name.empty() ? std::string() : GetDataFilePath(DataFolder::State, name, extension, true);
}

std::string TMain::RemoteStatePath(const std::string& name, const char* extension) {
  const auto path = ResolveOutsideFilePath(DataFolder::State, name, extension, true);
  if (!path) throw FileNameError();
  return *path;
}

// A plain setter of a coded key: a value outside its list changes nothing.
static void StoreInList(std::int32_t& field, int value, int last) {
  if (InList(value, last)) field = value;
}

void TMain::SetSaveType(int type) { StoreInList(stateKeys_.SaveTypeSelect, type, 4); }
void TMain::SetTouchstoneFormat(int format) { StoreInList(stateKeys_.TouchFormat, format, 2); }
void TMain::SetTouchstoneSeparator(int separator) { StoreInList(stateKeys_.TouchSeparator, separator, 1); }
void TMain::SetTouchstoneType(int type) {
  // The remote three- and four-port types arrive as 2 and 3: this analyzer writes neither.
  if (type > 1) throw ParameterError();
  StoreInList(stateKeys_.TouchType, type, 1);
}
void TMain::SetS1PPort(int port) { StoreInList(stateKeys_.S1PPort, port, 1); }
void TMain::SetCsvSource(int source) {
  StoreInList(stateKeys_.SourceCSV, source, 1);
  ShowCsvOptions();
}
void TMain::SetCsvFormat(int format) {
  StoreInList(stateKeys_.FormatCSV, format, 2);
  ShowCsvOptions();
}

void TMain::SaveState(const std::string& path, int saveType, bool ask) {
  if (!MayReplace(path, std::filesystem::path(path).filename().string(), ask, "Save State")) return;
  // The old file stays until the new one replaces it whole.
  TFastIni store(path);
  store.Clear();
  store.WriteInteger(kStateSection, kFormatKey, kMarkedFormat);
  MainWindowStateKeys keys = stateKeys_;
  keys.DisplayUpdate = GetDisplayUpdate();
  keys.SecurityLevel = static_cast<int>(SecurityLevel());
  keys.ChannelLayout = channelLayout_;
  keys.ActiveViewIndex = activeView_;
  keys.MaximizeChannel = maximizeChannel_;
  WriteMainWindowStateKeys(store, saveType, keys);
  if (modules_.markers) modules_.markers->Save(store, kStateSection);
  if (const TScanner* scanner = InstalledScanner()) scanner->Save(store, kStateSection);
  for (int i = 0; i < viewCount_; ++i) View(i).SaveSettings(store, ChannelSection(i), saveType);
  store.WriteInteger(kEndSection, kEndWindowsKey, viewCount_);
  store.Save();
}

bool TMain::RecallState(const std::string& path) {
  const bool existed = FileExists(path);
  TFastIni store(existed ? std::filesystem::path(path) : std::filesystem::path());
  // Every saved state has its first window; a file without it is not a state (or did not
  // decode) and changes nothing. A file that says it ends with the mark is whole only with the
  // mark and its full count. Older files are told cut only by the windows their own layout
  // names: each must be there before anything is applied. A layout code outside the list names
  // no count, and such a file keeps loading from its first window.
  if (existed) {
    const std::string name = std::filesystem::path(path).filename().string();
    const int layout = ReadMainWindowStateKeys(store).ChannelLayout;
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

void TMain::ApplyState(TFastIni& store) {
  const int saveType = ReadStateSaveType(store);
  const MainWindowStateKeys keys = ReadMainWindowStateKeys(store);
  SetSaveType(keys.SaveTypeSelect);
  SetTouchstoneFormat(keys.TouchFormat);
  SetTouchstoneSeparator(keys.TouchSeparator);
  // A damaged file's type outside the list changes nothing here, as the other keys do.
  if (keys.TouchType <= 1) SetTouchstoneType(keys.TouchType);
  SetTouchIncludeTrace(keys.TouchIncludeTrace);
  SetS1PPort(keys.S1PPort);
  SetDisplayUpdate(keys.DisplayUpdate);
  SetSecurityLevel(keys.SecurityLevel);
  ChangeChannelLayout(keys.ChannelLayout);
  SetActiveView(keys.ActiveViewIndex);
  SetChannelMaximize(keys.MaximizeChannel);
  SetCsvSource(keys.SourceCSV);
  SetCsvFormat(keys.FormatCSV);
  SetCsvHeader(keys.HeaderCSV);
  SetCsvStimulus(keys.StimulusCSV);
  SetCsvLocalSeparator(keys.LocalSepCSV);
  if (modules_.markers) modules_.markers->Load(store, kStateSection);
  for (int i = 0; i < kChannelWindowCount; ++i) {
    if (!views_[static_cast<std::size_t>(i)]) continue;
    const std::string section = ChannelSection(i);
    if (store.SectionExists(section)) {
      View(i).LoadSettings(store, section, saveType);
    } else {
      // A window beyond the saved layout takes its defaults through the same load.
      TFastIni empty = EmptySectionStore(section);
      View(i).LoadSettings(empty, section, saveType);
    }
  }
  if (TScanner* scanner = InstalledScanner()) scanner->Load(store, kStateSection);
}

void TMain::Preset() {
  ++presetCount_;
  if (TScanner* scanner = InstalledScanner())
    if (auto* synth = dynamic_cast<TSynt617*>(scanner->Model.get())) synth->Reset();
  if (ResetServiceState) ResetServiceState();
  AbortCalMeasurement();
  for (TChannel* channel : channelList_)
    if (channel && channel->CalData) channel->CalData->ClearMeasurements();
  // The empty name never reaches the store: an empty in-memory store is the preset state.
  TFastIni empty;
  ApplyState(empty);
}

void TMain::SaveChannelCal(const std::string& path, int channel, bool ask) {
  if (channel < 0 || channel >= kChannelWindowCount || !views_[static_cast<std::size_t>(channel)])
    throw ParameterError();
  if (!MayReplace(path, std::filesystem::path(path).filename().string(), ask, "Save Calibration")) return;
  TFastIni store(path);
  store.Clear();
  const TScanner* scanner = InstalledScanner();
  if (scanner && scanner->Started) {
    WriteIniString(store, kCalSection, "Serial Number", "", scanner->GetSerialNumber());
    WriteIniDouble(store, kCalSection, "VNA Temperature", -100, std::floor(scanner->Temperature * 100 + 0.5) * 0.01);
  }
  WriteIniInteger(store, kCalSection, "Channel Number", 0, channel);
  View(channel).Channel().ScanRange->SaveCorrectionToIni(store, kCalChannelSection);
  store.Save();
}

bool TMain::RecallChannelCal(const std::string& path, int channel) {
  if (channel < 0 || channel >= kChannelWindowCount || !views_[static_cast<std::size_t>(channel)])
    throw ParameterError();
  if (!FileExists(path)) return false;
  TFastIni store{std::filesystem::path(path)};
  // A file without the section would load the defaults and lose the calibration.
  if (!store.SectionExists(kCalChannelSection))
    throw CannotReadFile.About(std::filesystem::path(path).filename().string());
  View(channel).Channel().ScanRange->LoadCorrectionFromIni(store, kCalChannelSection);
  return true;
}

std::optional<std::string> TMain::ChooseDataFile(bool save, int kind, const char* filter,
                                                 const char* extension, const std::string& fileName) {
  if (!modules_.dialogs) return std::nullopt;
  FileDialogRequest request;
  request.save = save;
  request.filter = filter;
  if (save) request.defaultExtension = extension;
  request.initialFolder = GetHistoryFolder(kind, save);
  request.fileName = fileName;
  std::optional<std::string> path = modules_.dialogs->ChooseFile(request);
  if (path && path->empty()) path.reset();
  return path;
}

std::optional<std::string> TMain::ChooseCalFile(bool save) {
  return ChooseDataFile(save, DataFolder::State, kCalFileFilter, "cal");
}

void TMain::btSaveChanCalClick() {
  const std::optional<std::string> path = ChooseCalFile(true);
  if (!path) return;
  ShowFailureInBox([&] {
    // The dialog asked before letting an existing file be chosen.
    SaveChannelCal(LocalStatePath(*path, ".cal"), activeView_, false);
    SaveHistoryFolder(DataFolder::State, *path);
  });
}

void TMain::btRecallChanCalClick() {
  const std::optional<std::string> path = ChooseCalFile(false);
  if (!path) return;
  ShowFailureInBox([&] {
    RecallChannelCal(LocalStatePath(*path, ".cal"), activeView_);
    SaveHistoryFolder(DataFolder::State, *path);
  });
}

std::optional<int> TMain::AutorecallSaveType(bool restartPending, bool saveAtClose, bool fileExists) {
  if (restartPending) return saveAtClose || fileExists ? std::optional<int>(0) : std::nullopt;
  return saveAtClose ? std::optional<int>(4) : std::nullopt;
}

}  // namespace orbel
