#pragma once
// The one context the program builds and hands to its front ends (the SCPI parsers, the key
// handlers, the automation members): the analyzer session and the modules a session works
// with. Any member may be null where a tool or test composes less; a front end then falls back
// to what it did without one.
#include <string>

namespace orbel {

struct CalMeasureState;
class CalService;
class ChannelViews;
class MainWindowServices;
class MessageBoxPresenter;
class ServiceAccess;
namespace platform {
class SystemClock;
}
class TAnalyzer;
class TCalKitsDM;
class TChannelStore;
class TECal;
class TECalCollection;
class TPowerMeter;
class TScannerModule;
class SweepEventListeners;

struct AnalyzerContext {
  TAnalyzer* analyzer = nullptr;
  // The owner of the sweep engine (ScannerModule()'s, in the program).
  TScannerModule* engine = nullptr;
  TCalKitsDM* kits = nullptr;
  TPowerMeter* powerMeter = nullptr;
  // The channel windows the front ends work on: the analyzer's, or the window's that shows it.
  ChannelViews* channels = nullptr;
  // The record of a calibration standard's measurement, the channel registers, the service
  // object's calibration part and its part for the remote commands and the service keys.
  CalMeasureState* calMeasure = nullptr;
  TChannelStore* channelStore = nullptr;
  CalService* calService = nullptr;
  ServiceAccess* service = nullptr;
  // The calibration module's front end and the collection of the connected modules.
  TECal* ecal = nullptr;
  TECalCollection* ecalModules = nullptr;
  MessageBoxPresenter* messageBoxes = nullptr;
  // The main window's services (app/main_window_services.h, WindowOf); none without a window.
  MainWindowServices* window = nullptr;
  platform::SystemClock* clock = nullptr;
  // The sweep events for the waits of the automation members (relayed by the status registers).
  SweepEventListeners* sweepEvents = nullptr;
  // The data root the session's folders are under (GetDataRoot() when the program made it).
  std::string dataRoot;
};

}  // namespace orbel
