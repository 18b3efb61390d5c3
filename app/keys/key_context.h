#pragma once
// What a key handler works on: the session's context (the analyzer and the modules the program
// composed) and the main window, whose controllers show the session and open its dialogs.
// Handlers reach the model through the context, not through the process-wide accessors.
#include "instrument/analyzer_context.h"

namespace orbel {

struct CalMeasureState;
class CalService;
class ChannelViews;
class ServiceAccess;
class TAnalyzer;
class TCalKitsDM;
class TChannel;
class TChannelStore;
class TECal;
class TECalCollection;
class TMain;
class TPowerMeter;
class TScanRange;
class TScanner;
class TStepSizeDM;
class TTrace;
class TView;

class KeyContext {
public:
  // The window's own context (TMain::Context()).
  explicit KeyContext(TMain& main);

  TMain& Main() const { return *main_; }
  const AnalyzerContext& Session() const { return *session_; }
  TAnalyzer& Analyzer() const { return *session_->analyzer; }
  // The active channel, its scan range and its active trace; a channel that is not made
  // raises "Channel index out of range" (201).
  TChannel& ActiveChannel() const;
  TScanRange& Range() const;
  TTrace& ActiveTrace() const;
  // The active channel's window; 200 "Channel windows not installed" while it has none.
  TView& ActiveWindow() const;

  // The channel windows the keys work on: the context's, else the window's own.
  ChannelViews& Channels() const;

  // The session's modules, the context's only, never the installed ones: a window composed
  // without the program's context (tests, tools) has what its MainWindowModules give; a module
  // it lacks is null or answers as said below.
  // The sweep engine, null while none is made; the required one raises "Analyzer not ready".
  TScanner* Engine() const;
  TScanner& RequiredEngine() const;
  // An engine that is made and ready (the keys that measure are enabled only then).
  bool EngineReady() const;
  TPowerMeter* PowerMeter() const;
  TCalKitsDM* Kits() const;
  // "Analyzer not ready" (240) without a record.
  CalMeasureState& CalMeasure() const;
  // "No channel registers" (200) without them.
  TChannelStore& ChannelStore() const;
  // The context's; without one the stand-in (no adapter calibration, no meter sweep).
  CalService& CalibrationService() const;
  // The calibration module's front end, the context's only (the program's, or the window's
  // own module): "VoviZor Module not ready" (241) without one; the found one may be null.
  TECal* FindECal() const;
  TECal& ECal() const;
  TECalCollection* ECalModules() const { return session_->ecalModules; }
  // The context's service object (the program's, or the window's own); without one the
  // stand-in that refuses with "No service object" (200).
  ServiceAccess& Service() const;
  // The value keys' step sizes: the window's (a display module the session does not carry),
  // null in a window composed without them; the table the keys step by is then defaults.
  TStepSizeDM* StepSizes() const;
  const TStepSizeDM& ValueKeySteps() const;

private:
  TMain* main_;
  const AnalyzerContext* session_;
};

}  // namespace orbel
