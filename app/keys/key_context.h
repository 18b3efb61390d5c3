#pragma once
// What a key handler works on: the session's context (the analyzer and the modules the program
// composed) and the main window, whose controllers show the session and open its dialogs.
// Handlers reach the model through the context, not through the process-wide accessors.
#include "instrument/analyzer_context.h"

namespace orbel {

class TAnalyzer;
class TChannel;
class TMain;
class TScanRange;
class TTrace;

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

private:
  TMain* main_;
  const AnalyzerContext* session_;
};

}  // namespace orbel
