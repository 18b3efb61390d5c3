// The main window's operations behind the display, Touchstone and save-type keys and their
// remote twins: screen updating, the save-type texts, the Touchstone export and import keys
// and the display settings files.
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/save_type_text.h"
#include "app/touchstone_loads.h"
#include "controls/soft_key.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "foundation/abort.h"
#include "foundation/data_folders.h"
#include "foundation/fast_ini.h"
#include "foundation/folder_history.h"
#include "foundation/message_boxes.h"
#include "foundation/numeric.h"
#include "foundation/translate_hook.h"
#include "model/channel.h"
#include "model/channel_accessors.h"
#include "model/model_limits.h"
#include "model/scan_range.h"
#include "model/touchstone_read.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_settings.h"
#include "trace/trace_touchstone_export.h"

namespace orbel {
namespace {

constexpr const char* kS1PFilter = "1-Port Touchstone files (*.s1p)|*.s1p|All files (*.*)|*.*";
constexpr const char* kS2PFilter = "2-Port Touchstone files (*.s2p)|*.s2p|All files (*.*)|*.*";
constexpr const char* kTouchstoneLoadFilter = "Touchstone files (*.sNp)|*.s1p;*.s2p|All files (*.*)|*.*";
constexpr const char* kDisplaySettingsFilter = "Display Settings (*.cfg)|*.cfg|All files (*.*)|*.*";
constexpr const char* kLoadError = "Error Loading Touchstone File";
constexpr const char* kMismatch =
    "The data from Touchstone file is not loaded to memory trace due to parameter mismatch";

template <class F>
void ShowFailure(F&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

bool SameGrid(const TScanRange& range, const std::vector<double>& frequencies) {
  if (static_cast<std::size_t>(range.Count()) != frequencies.size()) return false;
  for (std::size_t i = 0; i < frequencies.size(); ++i)
    if (!IsSameDouble(range.GetPointFrequency(static_cast<int>(i)), frequencies[i])) return false;
  return true;
}

bool EquallySpaced(const std::vector<double>& f) {
  if (f.size() < 3) return true;
  const double step = (f.back() - f.front()) / static_cast<double>(f.size() - 1);
  const double tolerance = std::max(std::abs(step) * 1e-6, 1e-3);
  for (std::size_t i = 1; i < f.size(); ++i)
    if (std::abs(f[i] - f[0] - step * static_cast<double>(i)) > tolerance) return false;
  return true;
}

// The import's grid check: true when the import goes on (the sweep retuned after a Yes).
bool AdoptFileGrid(const TTouchstoneData& file) {
  const std::vector<double>& frequencies = file.Frequencies;
  if (frequencies.empty()) {
    ShowErrorBox(kLoadError);
    return false;
  }
  TScanRange& range = GetActiveScanRange();
  if (SameGrid(range, frequencies)) return true;
  const ModelLimits limits = CurrentModelLimits();
  const double res = limits.frequencyStep;
  const bool inside = frequencies.front() >= limits.minFrequency - res && frequencies.back() <= limits.maxFrequency + res;
  const char* text =
      inside && EquallySpaced(frequencies) && frequencies.size() <= static_cast<std::size_t>(limits.maxPoints)
          ? "The frequency grid of the Touchstone file differs from the analyzer settings. Change the analyzer "
            "settings?\nPress YES to change the analyzer settings.\nPress NO to interpolate the Touchstone file data."
      : !inside ? "The frequency bounds of the Touchstone file exceeds the analyzer capability. Change the analyzer "
                  "settings as possible?\nPress YES to change the analyzer settings as possible and load the "
                  "Touchstone file data partially.\nPress NO to load the Touchstone file data partially."
                : "The frequency settings of the Touchstone file differs from the analyzer settings. Change the "
                  "analyzer settings as possible?\nPress YES to change the analyzer settings as possible and "
                  "interpolate the Touchstone file data.\nPress NO to interpolate the Touchstone file data.";
  const int answer = ShowMessageBoxT(text, "Warning", MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) TakeFrequencyGrid(range, file.Frequencies);
  return true;
}

}  // namespace

void TMain::SetDisplayUpdate(bool on) {
  if (on == GetDisplayUpdate()) return;
  orbel::SetDisplayUpdate(on);
  if (TKivSpeedButton* key = keys_.Key("btDisplayUpdate")) key->SetSubCaption(TranslateText(on ? "ON" : "OFF"));
  statusBar_.SetVisible(StatusCell::UpdateOff, !on);
  RequestRefresh();
}

std::string TMain::GetSaveTypeText() const { return SaveTypeText(stateKeys_.SaveTypeSelect); }

void TMain::SetSaveTypeText(std::string_view text) { SetSaveType(SaveTypeOfText(text)); }

void TMain::SaveTouchstoneFile(const std::string& path) {
  const MainWindowStateKeys& k = stateKeys_;
  if (k.TouchType != 0 && k.TouchType != 1) return;
  const bool onePort = k.TouchType == 0;
  SaveTraceTouchstone(GetActiveTraceOfActiveChannel(), k.TouchIncludeTrace, path, onePort ? 1 : 2, k.TouchSeparator,
                      k.TouchFormat, onePort ? std::vector<int>{k.S1PPort} : std::vector<int>{0, 1});
}

void TMain::btSaveS2PFileClick() {
  const bool onePort = stateKeys_.TouchType == 0;
  const std::optional<std::string> path =
      ChooseDataFile(true, DataFolder::Touchstone, onePort ? kS1PFilter : kS2PFilter, onePort ? "s1p" : "s2p");
  if (!path) return;
  SaveTouchstoneFile(*path);
  SaveHistoryFolder(DataFolder::Touchstone, *path);
}

void TMain::TouchstoneLoadKey(TouchstoneLoadTarget target) {
  const std::optional<std::string> path = ChooseDataFile(false, DataFolder::Touchstone, kTouchstoneLoadFilter, "");
  if (!path) return;
  const TTouchstoneData file = ReadTouchstoneFile(*path);
  if (!AdoptFileGrid(file)) return;
  const int onePortPort = stateKeys_.S1PPort;
  bool done = false;
  switch (target) {
    case TouchstoneLoadTarget::ActiveTraceMemory:
      done = LoadTouchstoneDataIntoTrace(GetActiveTraceOfActiveChannel(), file, onePortPort);
      break;
    case TouchstoneLoadTarget::AllTracesMemory: {
      const TChannel& channel = GetActiveChannel();
      for (int i = 0; i < channel.TraceCount(); ++i)
        done = LoadTouchstoneDataIntoTrace(GetActiveChannelTrace(i), file, onePortPort) || done;
      break;
    }
    case TouchstoneLoadTarget::SParameters: {
      if (SetRangeDataFromTouchstone(GetActiveScanRange(), file, onePortPort))
        SaveHistoryFolder(DataFolder::Touchstone, *path);
      else ShowErrorBox(kLoadError);
      return;
    }
  }
  if (done) SaveHistoryFolder(DataFolder::Touchstone, *path);
  else ShowWarningBox(kMismatch);
}

void TMain::SaveDisplaySettings(const std::string& path) const {
  if (!modules_.display) return;
  // The store replaces the file whole when it is written: the old file stays until then.
  TFastIni store(path);
  store.Clear();
  modules_.display->SaveToIni(store, kInterfaceSection);
  store.Save();
}

void TMain::LoadDisplaySettings(const std::string& path) {
  if (!modules_.display) return;
  const TFastIni store(path);
  // A file that did not decode reads as an empty store, which would reset every setting.
  if (!store.SectionExists(kInterfaceSection))
    throw EAbort("Cannot read file \"" + std::filesystem::path(path).filename().string() + "\"", 200);
  modules_.display->LoadFromIni(store, kInterfaceSection);
}

void TMain::btSaveDispSettingsClick() {
  const std::optional<std::string> path = ChooseDataFile(true, DataFolder::State, kDisplaySettingsFilter, "cfg");
  if (!path) return;
  ShowFailure([&] {
    SaveDisplaySettings(*path);
    SaveHistoryFolder(DataFolder::State, *path);
  });
}

void TMain::btLoadDispSettingsClick() {
  const std::optional<std::string> path = ChooseDataFile(false, DataFolder::State, kDisplaySettingsFilter, "cfg");
  if (!path) return;
  ShowFailure([&] {
    LoadDisplaySettings(*path);
    SaveHistoryFolder(DataFolder::State, *path);
  });
}

void TMain::RestoreDisplayDefaults() {
  if (modules_.display) modules_.display->ResetToDefaults();
  const MainWindowScreen screen = modules_.screen ? modules_.screen() : MainWindowScreen{};
  Sections.placement = PlaceOnDesktop(PlacementDefaults(), screen.desktop, screen.frameWidth, screen.frameHeight);
  if (modules_.applyPlacement) modules_.applyPlacement(Sections.placement);
}

void TMain::btPrint2FileClick() {
  const std::optional<std::string> path =
      ChooseDataFile(true, DataFolder::Image, "PNG images (*.png)|*.png|Bitmaps (*.bmp)|*.bmp", "png");
  if (!path) return;
  SaveScreenImage(*path);
  SaveHistoryFolder(DataFolder::Image, *path);
}

std::optional<TColor> TMain::ChooseColor(TColor initial) {
  if (!modules_.dialogs) return std::nullopt;
  return modules_.dialogs->ChooseColor(initial);
}

}  // namespace orbel
