#pragma once
// Every error the program raises, each with its SCPI number and text declared here once:
// `throw InvalidPortIndex();`. The SCPI error table (scpi/status/error_queue.cpp) takes the texts of
// the numbers it shares with an entry from here, so a standard text is written only here; it
// keeps alone the texts that nothing raises by name (the parser's 1xx numbers, the queue's own).
// The same number may carry a text of its own (200 "Power sensor error"): a separate entry.
// Texts and numbers reach the SCPI queue, COM error descriptions and message boxes as they
// stand here, typos included: clients match them.
#include <string>
#include <system_error>

#include "foundation/abort.h"
#include "foundation/text/number_text.h"

namespace orbel {

struct ErrorKind {
  int number;  // the SCPI number without its sign (the EAbort help context)
  const char* text;

  EAbort operator()() const { return EAbort(text, number); }
  // The same number with a text that says more (a file name, the system's reason).
  EAbort operator()(const std::string& message) const { return EAbort(message, number); }
  // The text naming a file or item: `Cannot read file "a.sta"`.
  EAbort About(const std::string& name) const { return EAbort(std::string(text) + " \"" + name + "\"", number); }
  // The text followed by the name it is about: `File not found: a.ckt`.
  EAbort Named(const std::string& name) const { return EAbort(std::string(text) + ": " + name, number); }
  // The text naming a file with the reason it failed: `Cannot read file "a.ini". Permission denied`.
  EAbort Because(const std::string& name, const std::string& reason) const {
    return EAbort(std::string(text) + " \"" + name + "\". " + reason, number);
  }
};

// ---- without a SCPI number (the SCPI queue reports them as 200)
// Ends an action without a message: a key whose module is missing, a box already shown.
inline constexpr ErrorKind SilentAbort{0, ""};
// Raised by message-pumping waits once the program is closing; unwinds long procedures.
inline constexpr ErrorKind Finalized{0, kFinalizedMessage};
inline constexpr ErrorKind NoAnalyzer{0, "No analyzer"};
inline constexpr ErrorKind PowerMeterMissing{0, "No power meter"};
// Parts a soft key works on that are not installed (a page opened before start-up ended).
inline constexpr ErrorKind MarkerSettingsMissing{0, "No marker settings"};
inline constexpr ErrorKind DisplaySettingsMissing{0, "No display settings"};
inline constexpr ErrorKind KitLibraryMissing{0, "No calibration kit library"};
inline constexpr ErrorKind ChannelWindowMissing{0, "No channel window"};
inline constexpr ErrorKind SweepEngineMissing{0, "No sweep engine"};
inline constexpr ErrorKind SetupMissing{0, "No setup"};
// An automation argument that does not convert to a number.
inline constexpr ErrorKind ArithmeticOverflow{0, "Arithmetic overflow"};
inline constexpr ErrorKind TypeMismatch{0, "Type mismatch"};
// A form's edit read strictly, raised quoting the text: "'abc' is not a valid floating point value".
inline constexpr ErrorKind NotAValidFloat{0, "is not a valid floating point value"};
// A table grid's cell, column or header cell that does not exist.
inline constexpr ErrorKind CellIndexOutOfBound{0, "Cell Index out of bound."};
inline EAbort ListIndexOutOfBounds(int index) {
  return EAbort("List index out of bounds (" + FormatInt(index) + ")");
}
// Factory tables read from the module's memory that contradict their frequency plan.
inline constexpr ErrorKind InvalidFactoryCalData{0, "Invalid Factory Cal Data"};
// An EEPROM backup whose memory read ended before the memory's end: the old file is kept.
inline constexpr ErrorKind BackupReadIncomplete{0, "Error reading EEPROM: the backup was not saved"};
// A factory system calibration asked to store a correction that is missing, of another method
// or shorter than the channel: one port, two ports.
inline constexpr ErrorKind SystemCalMissing{0, "Calibration does not exist!"};
inline constexpr ErrorKind SystemCalTwoPortError{0, "Calibration Error!"};
// The IF switching calibration: cancelled, a failed sweep or a ratio that is not a number; the
// block's write failed.
inline constexpr ErrorKind IfswCalError{0, "Error Calibrating Receiver IF Switching"};
inline constexpr ErrorKind IfswWriteError{0, "Error Writing Receiver IF Calibration"};
// Factory tables the service could not write whole (the memory is left as it was), and the
// variable receiver gain calibration that failed or gave a value that is not a number.
inline constexpr ErrorKind EepromWriteError{0, "EEPROM Write Error!"};
inline constexpr ErrorKind LoEepromWriteError{0, "LO EEPROM Write Error!"};
inline constexpr ErrorKind VariableGainCalError{0, "Error Calibrating Variable Receiver Gain"};
// The data root: no application-data folder, or no folder of the product below it.
inline constexpr ErrorKind AppDataFolderMissing{0, "Cannot find CSIDL_COMMON_APPDATA directory."};
inline EAbort DataFolderNotCreated(const std::string& folder) {
  return EAbort("Cannot create directory \"" + folder + "\".");
}
// A settings file that the program could not write while closing: `"Interface.dat" not saved`.
inline EAbort SettingsFileNotSaved(const std::string& name) { return EAbort("\"" + name + "\" not saved"); }

// ---- 1xx command errors
inline constexpr ErrorKind HeaderSuffixOutOfRange{114, "Header suffix out of range"};

// ---- 200 execution errors
inline constexpr ErrorKind ExecutionError{200, "Execution error"};
// Only the number: the SCPI queue shows the table's text for it, COM an empty description.
inline constexpr ErrorKind BareExecutionError{200, ""};
// The kit-standard, subclass-point, fixture-index and service-write checks have always said it
// with a capital E; tests and clients match that spelling.
inline constexpr ErrorKind ExecutionErrorCapitalised{200, "Execution Error"};
inline constexpr ErrorKind FileNameRefused{200, "Execution error; file name refused"};
inline constexpr ErrorKind SweepNotCompleted{200, "Execution error; the sweep did not complete"};
inline constexpr ErrorKind FolderNotMade{200, "Execution error; the folder cannot be made"};
inline constexpr ErrorKind SourceNotRead{200, "Execution error; the source cannot be read"};
inline constexpr ErrorKind AcmMeasurementError{200, "ACM measurement error"};
inline constexpr ErrorKind CalibrationInterpolated{200, "Calibration is interpolated"};
inline constexpr ErrorKind CalibrationMissed{200, "Calibration is missed"};
inline constexpr ErrorKind InvalidCalibrationType{200, "Calibration type is invalid"};
inline constexpr ErrorKind OpenMissed{200, "Open is missed"};
inline constexpr ErrorKind ShortMissed{200, "Short is missed"};
inline constexpr ErrorKind LoadMissed{200, "Load is missed"};
inline constexpr ErrorKind InvalidStandardIndex{200, "Invalid standard index"};
inline constexpr ErrorKind InvalidArraySize{200, "Invalid array size"};
inline constexpr ErrorKind InvalidFirstPortElement{200, "First element of array is invalid (must be 1 or 2)"};
inline constexpr ErrorKind FrequenciesNotIncreasing{200, "Frequencies of the data must be finite and increasing"};
inline constexpr ErrorKind TraceStimuliDiffer{200, "The trace stimuli differ"};
inline constexpr ErrorKind CannotCreateFile{200, "Cannot create file"};
inline constexpr ErrorKind CannotOpenFile{200, "Cannot open file"};
inline constexpr ErrorKind CannotReadFile{200, "Cannot read file"};  // raised naming the file
// What the file system refused, raised with `Because(path, reason)`: the texts above without a
// number (the settings store, a fixture's network file); a fixture file that does not open, 256.
inline constexpr ErrorKind OpenRefused{0, CannotOpenFile.text};
inline constexpr ErrorKind ReadRefused{0, CannotReadFile.text};
inline constexpr ErrorKind CreateRefused{0, CannotCreateFile.text};
inline constexpr ErrorKind DeleteRefused{0, "Cannot delete file"};
inline constexpr ErrorKind OpenRefusedNotFound{256, CannotOpenFile.text};
// An export the file system refused: `Cannot create file "<path>". <reason>`, without a number.
inline EAbort FileNotCreated(const std::string& path, const std::error_code& reason) {
  return CreateRefused.Because(path, reason.message());
}
inline constexpr ErrorKind NoChannelSettingsInFile{200, "No settings of the channel in the file"};
inline constexpr ErrorKind PowerSensorError{200, "Power sensor error"};
inline constexpr ErrorKind NoPowerMeter{200, "No power meter"};
inline constexpr ErrorKind ScreenNotPrinted{200, "The screen cannot be printed"};
inline constexpr ErrorKind ScreenImagesNotMade{200, "Screen images cannot be made"};
inline constexpr ErrorKind ScreenImagesNotSaved{200, "Screen images cannot be saved"};
inline constexpr ErrorKind ClockRefused{200, "The system refused to set the clock"};
inline constexpr ErrorKind InvalidRfLoBlockAddress{200, "Invalid RF/LO Block adress"};
inline constexpr ErrorKind InvalidEepromBlockAddress{200, "Invalid EEPROM Block adress"};
inline constexpr ErrorKind InvalidEepromBlockSelector{200, "Invalid EEPROM Block selector"};
// Parts of the program that are not installed (a front end asked before start-up ended).
inline constexpr ErrorKind MainWindowMissing{200, "No main window"};
inline constexpr ErrorKind ServiceObjectMissing{200, "No service object"};
inline constexpr ErrorKind ChannelWindowsNotInstalled{200, "Channel windows not installed"};
inline constexpr ErrorKind TracePartsNotInstalled{200, "Trace parts not installed"};
inline constexpr ErrorKind NoChannelRegisters{200, "No channel registers"};
inline constexpr ErrorKind StatusRegistersUnavailable{200, "Status registers not available"};

// ---- 201..219 index and specifier errors
inline constexpr ErrorKind ChannelIndexOutOfRange{201, "Channel index out of range"};
inline constexpr ErrorKind TraceIndexOutOfRange{202, "Trace index out of range"};
inline constexpr ErrorKind MarkerIndexOutOfRange{203, "Marker index out of range"};
inline constexpr ErrorKind MarkerNotEnabled{204, "Marker not enabled"};
inline constexpr ErrorKind MarkerNotActive{204, "Marker not active"};
inline constexpr ErrorKind InvalidSaveTypeSpecifier{205, "Invalid save type specifier"};
inline constexpr ErrorKind InvalidSweepTypeSpecifier{206, "Invalid sweep type specifier"};
inline constexpr ErrorKind InvalidMeasurementParameterSpecifier{208, "Invalid measurement parameter specifier"};
inline constexpr ErrorKind InvalidParameterSpecifier{208, "Invalid parameter specifier"};
inline constexpr ErrorKind InvalidFormatSpecifier{209, "Invalid format specifier"};
inline constexpr ErrorKind InvalidDataMathSpecifier{210, "Invalid data math specifier"};
inline constexpr ErrorKind InvalidTriggerSourceSpecifier{207, "Invalid trigger source specifier"};
inline constexpr ErrorKind TriggerIgnored{211, "Trigger ignored"};
inline constexpr ErrorKind TriggerNotWaiting{211, "Trigger system is not in the trigger wait state"};
inline constexpr ErrorKind InvalidTriggerSource{212, "Invalid trigger source"};
inline constexpr ErrorKind InitIgnored{213, "Init ignored"};
inline constexpr ErrorKind InvalidLimitData{214, "Invalid limit data"};
inline constexpr ErrorKind InvalidSegmentData{215, "Invalid segment data"};
inline constexpr ErrorKind InvalidStandardTypeSpecifier{216, "Invalid standard type specifier"};
inline constexpr ErrorKind InvalidConversionSpecifier{217, "Invalid conversion specifier"};
inline constexpr ErrorKind InvalidGatingShapeSpecifier{218, "Invalid gating shape specifier"};
inline constexpr ErrorKind InvalidGatingTypeSpecifier{219, "Invalid gating type specifier"};
// Trigger and timing settings by name.
inline constexpr ErrorKind InvalidTriggerScopeSpecifier{251, "Invalid trigger scope specifier"};
inline constexpr ErrorKind InvalidTriggerPolaritySpecifier{252, "Invalid trigger polarity specifier"};
inline constexpr ErrorKind InvalidTriggerPositionSpecifier{253, "Invalid trigger position specifier"};
inline constexpr ErrorKind InvalidCycleTimeMethodSpecifier{254, "Invalid cycle time method specifier"};

// ---- 220 parameter errors
inline constexpr ErrorKind ParameterError{220, "Parameter error"};
// Only the number: the SCPI queue shows "Parameter error", COM an empty description.
inline constexpr ErrorKind BareParameterError{220, ""};
// A name or request the analyzer does not support, reported under the parameter number.
inline constexpr ErrorKind ParameterExecutionError{220, "Execution error"};
inline constexpr ErrorKind InvalidChannelIndex{220, "Invalid channel index"};
inline constexpr ErrorKind InvalidTriggerRoute{220, "Invalid trigger route"};
inline constexpr ErrorKind InvalidTriggerRouteSpecifier{220, "Invalid trigger route specifier"};
inline constexpr ErrorKind InvalidHoldTypeSpecifier{220, "Invalid hold type specifier"};
inline constexpr ErrorKind InvalidMediaTypeSpecifier{220, "Invalid media type specifier"};
inline constexpr ErrorKind InvalidDistanceUnitSpecifier{220, "Invalid distance unit specifier"};
inline constexpr ErrorKind InvalidPowerSensorType{220, "Invalid Power Sensor type"};
inline constexpr ErrorKind IllegalVmcIfValue{220, "Illegal VMC IF value"};

// ---- 221..241 measurement and calibration errors
inline constexpr ErrorKind InvalidPortIndex{221, "Invalid port index"};
inline constexpr ErrorKind DataOutOfRange{222, "Data out of range"};
inline constexpr ErrorKind NoCalibrationMeasurementData{223, "No Calibration Measurement Data"};
inline constexpr ErrorKind IllegalParameterValue{224, "Illegal parameter value"};
inline constexpr ErrorKind CalKitDefinitionError{225, "Cal Kit Definition Error"};
inline constexpr ErrorKind DifferForwardReverseThru{226, "Differ Forward and Reverse Thru"};
inline constexpr ErrorKind DifferForwardReverseTrlThru{227, "Differ Forward and Reverse TRL Thru"};
inline constexpr ErrorKind DifferForwardReverseLine{228, "Differ Forward and Reverse Line"};
inline constexpr ErrorKind TrlMatchNotLoad{229, "TRL Match Standard is not Load Type Standard"};
// The calibration modules' procedures.
inline constexpr ErrorKind OrientationSearchFailed{230, "ACM Auto-Orientation Error"};
inline constexpr ErrorKind OrientationSettingsWrong{231, "ACM Orientation Settings Error"};
inline constexpr ErrorKind VovizorExecutionError{232, "VoviZor Execution Error"};
inline constexpr ErrorKind AcmFrequencySettingsError{233, "ACM Frequncy Settings Error"};
inline constexpr ErrorKind AcmCharacterizationError{234, "ACM Characterization Error"};
inline constexpr ErrorKind FrequencyRangeExceedsCharacterization{
    235, "Frequency Range Exceeds ACM Characterization Frequency Range"};
inline constexpr ErrorKind VovizorModuleReadingError{236, "VoviZor Module Reading Error"};
inline constexpr ErrorKind IncorrectMeasuredParameters{237, "Incorrect set of measured parameters"};
inline constexpr ErrorKind InvalidThruMeasurementData{238, "Invalid Thru measurement data"};
// A solve that failed; raised with the solver's own message.
inline constexpr ErrorKind CalibrationExecutionError{238, "Calibration Execution Error"};
// A single sweep that the engine left before its cycle ended (ABORt, a change of settings).
inline constexpr ErrorKind SingleSweepInterrupted{239, "TRIG:SING interrupted"};
inline constexpr ErrorKind AnalyzerNotReady{240, "Analyzer not ready"};
inline constexpr ErrorKind VovizorModuleNotReady{241, "VoviZor Module not ready"};
// The remote modules' registration and measurement.
inline constexpr ErrorKind AcmWriteError{230, "ACM Write Error"};
inline constexpr ErrorKind RemoteAcmNotDetected{230, "Error: remote ACM not detected"};
inline constexpr ErrorKind AcmNotRegistered{230, "ACM is not registered"};
inline constexpr ErrorKind RemoteMeasTimeout{230, "Remote meas timeout"};
// The far-end solve that failed; raised with the solver's own message.
inline constexpr ErrorKind RemoteCalibrationFailed{230, "Calibration Execution Error"};
inline constexpr ErrorKind RemoteFrequencyRangeExceeds{235, "Frequency Range Exceeds the ACM Characterization"};
inline constexpr ErrorKind AkmError{236, "AKM Error"};
inline constexpr ErrorKind AcmError{236, "ACM Error"};
// The in-line modules' procedures; a port's texts are followed by its number.
inline constexpr ErrorKind IcmAutoConfigurationError{230, "ICM Auto-Configuration Error"};
inline constexpr ErrorKind IcmExecutionError{232, "ICM Execution Error"};
inline constexpr ErrorKind IcmFrequencyOutOfRange{235, "Frequency out of ICM Characterization Range"};
inline constexpr ErrorKind IcmFrequencyRangeExceeds{235, "Frequency Range Exceeds ICM Characterization Frequency Range"};
inline constexpr ErrorKind IcmConfigurationInvalid{240, "ICM configuration invalid: port "};
inline constexpr ErrorKind IcmPortExecutionError{240, "ICM execution error: port "};
inline constexpr ErrorKind IcmNotAssigned{241, "ICM not assigned to port"};
inline constexpr ErrorKind IcmNotReady{241, "ICM not ready at port"};

// ---- 256..261 file and kit errors
inline constexpr ErrorKind FileNotFound{256, "File not found"};
inline constexpr ErrorKind FileNameError{257, "File name error"};
inline constexpr ErrorKind InvalidSubclassNumber{260, "Invalid subclass number"};
inline constexpr ErrorKind StandardDoesNotExist{261, "Standard does not exist"};
inline constexpr ErrorKind InvalidStandardType{261, "Invalid standard type"};

// ---- 3xx device-specific, 4xx query errors
inline constexpr ErrorKind NoLinkTransport{300, "Error -- no transport for the analyzer link"};
inline constexpr ErrorKind ThreadWindowNotMade{300, "Error -- AllocateHWnd(ThreadsWndProc);"};
inline constexpr ErrorKind QueryNoData{403, "Query error: no data"};

}  // namespace orbel
