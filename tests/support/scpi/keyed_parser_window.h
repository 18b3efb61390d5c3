#pragma once
// A keyed main window with the SCPI parser in process, for tests that compare a key with the
// command that does the same thing; the parser's session is the window's analyzer and its
// services.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "instrument/analyzer_context.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/app/keyed_main_window.h"

namespace orbel::test {

class KeyedParserWindow : public KeyedMainWindow {
protected:
  explicit KeyedParserWindow(MainWindowModules m = {})
      : KeyedMainWindow(std::move(m)), parser_(std::make_unique<CScpiParser>(CommandHandlers())) {
    parser_->SetOutputCallback([this](std::string_view r) { responses_.emplace_back(r); });
    context_.analyzer = &main->Analyzer();
    context_.window = window.get();
    parser_->SetContext(&context_);
  }
  ~KeyedParserWindow() override { parser_.reset(); }

  // The first reply of the message without its line end, "<none>" when there is none.
  std::string Ask(const std::string& message) {
    responses_.clear();
    parser_->ProcessMessage(message);
    if (responses_.empty()) return "<none>";
    std::string r = responses_.front();
    if (!r.empty() && r.back() == '\n') r.pop_back();
    return r;
  }

  AnalyzerContext context_;
  std::unique_ptr<CScpiParser> parser_;
  std::vector<std::string> responses_;
};

}  // namespace orbel::test
