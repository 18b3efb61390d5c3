#pragma once
// What the remote commands ask of the main window: the preset, its hardware warnings, the
// Touchstone load option, the maximised channel window and the remote state. The program start
// installs the main window's implementation; until then a stand-in does nothing and reports
// no warning.
#include <memory>
#include <string>
#include <string_view>

#include "app/window/main_window_sections.h"
#include "app/main_window_state_keys.h"
#include "app/window/window_bounds.h"

namespace orbel {

class TDisplayProperties;
class TMarkerProperties;

// The measurement lock of a long procedure: the main window's lock page with a caption, a
// sub-caption and a Cancel key that sets the lock's cancel flag. The object owns the flag;
// the lock ends when the object goes.
class MeasurementLock {
public:
  MeasurementLock() = default;
  MeasurementLock(const MeasurementLock&) = delete;
  MeasurementLock& operator=(const MeasurementLock&) = delete;
  virtual ~MeasurementLock();
  bool Cancelled() const { return cancelled_; }
  void Cancel() { cancelled_ = true; }

private:
  bool cancelled_ = false;
};

class MainWindowServices {
public:
  virtual ~MainWindowServices() = default;
  // The main window's preset of the whole analyzer.
  virtual void PresetAnalyzer() = 0;
  // Any of the five hardware warnings: power trip, factory calibration failure, frequency
  // alignment error, reference not locked, ADC alignment error.
  virtual bool HasHardwareWarnings() const = 0;
  // The state of that name with ".sta" in the State folder, the present save type, replaced
  // without a question; a name outside the data root raises "File name error" (257). The
  // recall returns whether the file existed (a missing one recalls the preset).
  virtual bool RecallAnalyzerState(const std::string&) { return false; }
  virtual void SaveAnalyzerState(const std::string&) {}
  // Remote Touchstone loads first adapt the active channel's sweep to the file's frequencies.
  // Off without a main window.
  virtual bool GetTouchLoadFrequency() const { return false; }
  virtual void SetTouchLoadFrequency(bool) {}
  // The active channel window fills the graph area.
  virtual bool GetChannelMaximize() const { return false; }
  virtual void SetChannelMaximize(bool) {}
  virtual void GoToLocal() = 0;
  virtual void GoToRemote() = 0;
  virtual void GoToRemoteLockout() = 0;
  // The lock page: shown by the begin, taken down by the end (which the lock's destructor
  // calls). Without a main window nothing shows and nothing cancels.
  virtual std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& /*caption*/,
                                                                const std::string& /*subCaption*/) {
    return std::make_unique<MeasurementLock>();
  }
  virtual void EndMeasurementLock() {}

  // ---- the files and options of the remote MMEMory commands. Paths arrive resolved (inside
  // the data root, with their extension). Without a main window the options read as their
  // defaults and are not kept, and every file raises "No main window" (200).
  // The save type 0..4 of states and registers (a value outside it changes nothing).
  virtual int GetStateSaveType() const { return MainWindowStateKeys{}.SaveTypeSelect; }
  virtual void SetStateSaveType(int) {}
  // A channel's calibration; the load returns false when the file does not exist.
  virtual bool LoadCalibration(const std::string& path, int channel);
  virtual void SaveCalibration(const std::string& path, int channel);
  // Touchstone files: type 0 one-port, 1 two-port; the one-port's port 0..1; format 0 RI,
  // 1 MA, 2 DB; separator 0 tab, 1 space; with the trace's processing or not.
  virtual int GetTouchstoneType() const { return MainWindowStateKeys{}.TouchType; }
  virtual void SetTouchstoneType(int) {}
  virtual int GetS1PPort() const { return MainWindowStateKeys{}.S1PPort; }
  virtual void SetS1PPort(int) {}
  virtual int GetTouchstoneFormat() const { return MainWindowStateKeys{}.TouchFormat; }
  virtual void SetTouchstoneFormat(int) {}
  virtual int GetTouchstoneSeparator() const { return MainWindowStateKeys{}.TouchSeparator; }
  virtual void SetTouchstoneSeparator(int) {}
  virtual bool GetTouchIncludeTrace() const { return MainWindowStateKeys{}.TouchIncludeTrace; }
  virtual void SetTouchIncludeTrace(bool) {}
  // The active trace of the active channel with the options above.
  virtual void SaveTouchstoneFile(const std::string& path);
  // A one- or two-port file into the active channel as measured data, or into the memory of
  // trace 0.. of the active channel; first the sweep follows the file's frequencies when
  // GetTouchLoadFrequency is on. A file refused raises "Execution error" (200).
  virtual void LoadSnpFile(const std::string& path);
  virtual void LoadSnpFileToTraceMemory(const std::string& path, int trace);
  // The screen image: PNG for a ".png" name (any case), else a Windows bitmap.
  virtual void SaveScreenImage(const std::string& path);
  // CSV exports: source 0 active trace, 1 all traces; form 0 displayed, 1 RI, 2 dB; the
  // locale's separators or points; header lines; stimulus column.
  virtual int GetCsvSource() const { return MainWindowStateKeys{}.SourceCSV; }
  virtual void SetCsvSource(int) {}
  virtual int GetCsvFormat() const { return MainWindowStateKeys{}.FormatCSV; }
  virtual void SetCsvFormat(int) {}
  virtual bool GetCsvLocalSeparator() const { return MainWindowStateKeys{}.LocalSepCSV; }
  virtual void SetCsvLocalSeparator(bool) {}
  virtual bool GetCsvHeader() const { return MainWindowStateKeys{}.HeaderCSV; }
  virtual void SetCsvHeader(bool) {}
  virtual bool GetCsvStimulus() const { return MainWindowStateKeys{}.StimulusCSV; }
  virtual void SetCsvStimulus(bool) {}
  // Scope, format and separator as remote control names them ("ACT"/"ALL", "DISP"/"RI"/"DB",
  // "LOC"/"POIN"): a text beginning with a keyword (any case) sets it, any other raises
  // "Parameter error" (220). Without a main window over the rows above.
  virtual std::string GetCsvScopeStr() const;
  virtual void SetCsvScopeStr(const std::string& text);
  virtual std::string GetCsvFormatStr() const;
  virtual void SetCsvFormatStr(const std::string& text);
  virtual std::string GetCsvSeparatorStr() const;
  virtual void SetCsvSeparatorStr(const std::string& text);
  // The program's normal shut-down, posted so that the caller's reply leaves first; and the
  // main form shown or hidden (SYSTem:TERMinate, SHOW and HIDE, and the automation methods).
  virtual void Terminate() {}
  virtual void SetMainWindowVisible(bool) {}
  // The window's contents hidden behind the "Remote Control" label, and shown again.
  virtual void HideDisplay() {}
  virtual void ShowDisplay() {}

  // ---- the screen as the remote DISPlay and HCOPy commands reach it. Without a main window
  // there are no display settings, the bounds read as 0 and are not kept, the print options
  // read as their defaults and are not kept, and printing raises "No main window" (200).
  virtual TDisplayProperties* DisplayProperties() { return nullptr; }
  virtual TMarkerProperties* MarkerProperties() { return nullptr; }
  // The main form's frame on the screen, and the desktop on which it is kept.
  virtual WindowBounds GetMainWindowBounds() const { return {}; }
  virtual void SetMainWindowBounds(const WindowBounds&) {}
  virtual DesktopRect GetDesktop() const { return {0, 0, 1024, 768}; }
  // The print options: the date stamp; "NORM" or "INV"; "COL", "GRAY" or "BW" (a text that
  // begins with none of them, in any case, changes nothing).
  virtual bool GetPrintDateStamp() const { return MainWindowSections{}.printTime; }
  virtual void SetPrintDateStamp(bool) {}
  virtual std::string GetPrintImageText() const { return MainWindowSections{}.printInverted ? "INV" : "NORM"; }
  virtual void SetPrintImageText(const std::string&) {}
  virtual std::string GetPrintColorText() const { return MainWindowSections{}.printColor; }
  virtual void SetPrintColorText(const std::string&) {}
  // The screen printed with the options above; it never asks. Without a printer the page
  // goes to a PDF in the Image folder and 200 names it (TMain::PrintScreen).
  virtual void PrintScreen();
  // ---- the remote SYSTem rows. The factory system correction of all sixteen channels (also
  // without a main window), and the present failure texts joined by "; " (empty without
  // failures or a main window).
  virtual void SetSystemCorrection(bool on);
  virtual std::string GetFailureText() const { return {}; }

  // ---- what the procedures and the remaining remote rows need of the window.
  // The save type as its text: "STAT", "CST", "DST", "CDST" or "CMST", chosen by the first of
  // them that begins the text (any case); any other text raises "Invalid save type specifier"
  // (205). Without a main window the text is checked and nothing is kept.
  virtual std::string GetStateSaveTypeText() const;
  virtual void SetStateSaveTypeText(std::string_view text);
  // "S1P" .. "S4P" for the Touchstone type.
  virtual std::string GetTouchstoneTypeStr() const;
  // The external power sensor zeroed with the RF output off and the window disabled meanwhile;
  // "No main window" (200) without one.
  virtual void ZeroPowerSensor();
  // Screen updating: the process-wide switch; the window also shows it on its "Update" key
  // and its "Update Off" cell. Without a main window only the switch changes.
  virtual bool GetDisplayUpdate() const;
  virtual void SetDisplayUpdate(bool on);
  // The "ECal Characterization..." panel of the module procedures: shown or hidden, in its
  // warning colours or not, and its label's text.
  virtual void ShowECalProgress(bool) {}
  virtual void SetECalProgressWarning(bool) {}
  virtual void SetECalProgressText(const std::string&) {}
  // The in-line module configuration page's hide event taken away while a procedure shows the
  // page, and put back.
  virtual void UnhookIcmConfigEditHide() {}
  virtual void HookIcmConfigEditHide() {}
  // The program ends and starts again with its own command line.
  virtual void RestartProgram() {}
};

// Null puts the stand-in back.
void InstallMainWindowServices(std::unique_ptr<MainWindowServices> services);
MainWindowServices& InstalledMainWindowServices();

void PresetAnalyzer();
bool HasHardwareWarnings();
bool RecallAnalyzerState(const std::string& name);
void SaveAnalyzerState(const std::string& name);
bool GetTouchLoadFrequency();
void SetTouchLoadFrequency(bool on);
bool GetChannelMaximize();
void SetChannelMaximize(bool on);
void GoToLocal();
void GoToRemote();
void GoToRemoteLockout();
std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption, const std::string& subCaption);
void EndMeasurementLock();
void TerminateProgram();
void SetMainWindowVisible(bool visible);
void HideDisplay();
void ShowDisplay();
void SetSystemCorrection(bool on);
std::string GetFailureText();
std::string GetStateSaveTypeText();
void SetStateSaveType(std::string_view text);
std::string GetTouchstoneTypeStr();
void ZeroPowerSensor();
// The window's screen-update switch (the process-wide one is GetDisplayUpdate).
void SetMainWindowDisplayUpdate(bool on);
void ShowECalProgress(bool shown);
void SetECalProgressWarning(bool warning);
void SetECalProgressText(const std::string& text);
void UnhookIcmConfigEditHide();
void HookIcmConfigEditHide();
void RestartProgram();

// The screen (see above). The settings raise "No main window" (200) without one.
TDisplayProperties& RequiredDisplayProperties();
TMarkerProperties& RequiredMarkerProperties();
WindowBounds GetMainWindowBounds();
// The bounds go to the window clamped onto its desktop (ClampWindowBounds).
void SetMainWindowBounds(const WindowBounds& wanted);
bool GetPrintDateStamp();
void SetPrintDateStamp(bool on);
std::string GetPrintImageText();
void SetPrintImageText(const std::string& text);
std::string GetPrintColorText();
void SetPrintColorText(const std::string& text);
void PrintScreen();

// The MMEMory files and options (see above).
int GetStateSaveType();
void SetStateSaveType(int type);
bool LoadCalibration(const std::string& path, int channel);
void SaveCalibration(const std::string& path, int channel);
int GetTouchstoneType();
void SetTouchstoneType(int type);
int GetS1PPort();
void SetS1PPort(int port);
int GetTouchstoneFormat();
void SetTouchstoneFormat(int format);
int GetTouchstoneSeparator();
void SetTouchstoneSeparator(int separator);
bool GetTouchIncludeTrace();
void SetTouchIncludeTrace(bool on);
void SaveTouchstoneFile(const std::string& path);
void LoadSnpFile(const std::string& path);
void LoadSnpFileToTraceMemory(const std::string& path, int trace);
void SaveScreenImage(const std::string& path);
int GetCsvSource();
void SetCsvSource(int source);
int GetCsvFormat();
void SetCsvFormat(int format);
bool GetCsvLocalSeparator();
void SetCsvLocalSeparator(bool on);
bool GetCsvHeader();
void SetCsvHeader(bool on);
bool GetCsvStimulus();
void SetCsvStimulus(bool on);
std::string GetCsvScopeStr();
void SetCsvScopeStr(const std::string& text);
std::string GetCsvFormatStr();
void SetCsvFormatStr(const std::string& text);
std::string GetCsvSeparatorStr();
void SetCsvSeparatorStr(const std::string& text);

}  // namespace orbel
