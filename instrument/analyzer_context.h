#pragma once
// The one context the program builds and hands to its front ends (the SCPI parsers, the key
// handlers, the automation members): the analyzer session and the modules a session works
// with. Any member may be null where a tool or test composes less; a front end then falls back
// to what it did without one.
#include <string>

namespace orbel {

class MessageBoxPresenter;
namespace platform {
class SystemClock;
}
class TAnalyzer;
class TCalKitsDM;
class TPowerMeter;
class TScannerModule;

struct AnalyzerContext {
  TAnalyzer* analyzer = nullptr;
  // The owner of the sweep engine (ScannerModule()'s, in the program).
  TScannerModule* engine = nullptr;
  TCalKitsDM* kits = nullptr;
  TPowerMeter* powerMeter = nullptr;
  MessageBoxPresenter* messageBoxes = nullptr;
  platform::SystemClock* clock = nullptr;
  // The data root the session's folders are under (GetDataRoot() when the program made it).
  std::string dataRoot;
};

}  // namespace orbel
