#pragma once
// The program's sixteen channel windows, the first two in use, whose traces are the trace
// folder's (its channel parts installed before the channels are made), and one remote
// connection over the program's handlers whose session's windows they are. The CALCulate
// commands run on them in process; the data come from the scan ranges, which a test fills, or
// from a sweep moved through the model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/remote_clients/reply_values.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {

class CalculateChannels : public ::testing::Test {
protected:
  static constexpr int kPoints = 11;

  explicit CalculateChannels(std::size_t responseCapacity = ScpiResponseBuffer::kCapacity)
      : parser_(std::make_unique<CScpiParser>(CommandHandlers(), responseCapacity)) {
    std::vector<TChannel*> list;
    for (int i = 0; i < kMaxChannelCount; ++i) {
      channels.push_back(CreateFObject<TChannel>(nullptr, nullptr));
      TScanRange& r = *channels.back()->ScanRange;
      r.Plan().ChannelIndex = i;
      r.Plan().SetStartFrequency(1e9, true);
      r.Plan().SetStopFrequency(2e9, true);
      r.Plan().SetPoints(kPoints);
      list.push_back(channels.back().get());
    }
    views_ = std::make_unique<ChannelsInUse>(list, 2);
    context_.channels = views_.get();
    parser_->SetContext(&context_);
    parser_->SetOutputCallback([this](std::string_view r) { responses_.emplace_back(r); });
  }

  // The response of one message without its line feed (a response that ends with a block
  // has none), "<none>" when there is none.
  std::string Ask(std::string_view message) {
    responses_.clear();
    parser_->ProcessMessage(message);
    EXPECT_LE(responses_.size(), 1u);
    if (responses_.empty()) return "<none>";
    std::string r = responses_.front();
    if (!Parser().Response().EndsWithBlock() && !r.empty() && r.back() == '\n') r.pop_back();
    return r;
  }
  // The oldest queued error as SYSTem:ERRor? gives it.
  std::string Error() { return Ask("SYST:ERR?"); }
  // Every queued error, oldest first, until the queue is empty.
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (std::string e = Error(); e != "0,\"No error\""; e = Error()) out.push_back(e);
    return out;
  }

  TChannel& Channel(int c) { return *channels.at(static_cast<std::size_t>(c)); }
  TScanRange& Range(int c) { return *Channel(c).ScanRange; }
  TTrace& Trace(int c, int t) { return AsTrace(Channel(c).Trace(t)); }
  CScpiParser& Parser() { return *parser_; }
  // The channel windows, two in use (a main window's keys are given them).
  ChannelViews& Views() { return *views_; }
  // The windows installed too, for the code that reaches the installed ones.
  void InstallViews() { viewsSeam_ = ScopedInstall(InstallChannelViews, views_.get()); }

  // S[r][s] of every point of channel c as the list of re, im pairs.
  void SetS(int c, int r, int s, const std::vector<double>& values) {
    Range(c).SetMeasuredData(r, s, values);
    for (int t = 0; t < Channel(c).TraceCount(); ++t) Trace(c, t).RecalculateAll();
  }

  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::vector<FObjectPtr<TChannel>> channels;

private:
  // Gone in reverse: the parser, its session, the views' install, the views, the channels, the
  // parts.
  std::unique_ptr<ChannelsInUse> views_;
  ScopedInstall viewsSeam_;
  AnalyzerContext context_;
  std::unique_ptr<CScpiParser> parser_;
  std::vector<std::string> responses_;
};

// Runs a handler with a parameter of the wrong kind (what the reader refuses with 220) and
// gives the SCPI number it raised first: which check a handler makes before the others.
inline int NumberRaised(CScpiParser& parser, CommandId id, HeaderSuffixes suffixes) {
  ParsedParameters wrong{};
  wrong[0].kind = ParamKind::String;
  try {
    CommandHandlers().Get(id)(parser, wrong, suffixes);
  } catch (const EAbort& e) {
    return e.HelpContext();
  }
  return 0;
}

// A handler, its suffixes and the number it raises first given a parameter of the wrong kind.
struct CheckOrderCase {
  CommandId id;
  HeaderSuffixes suffixes;
  int number;
};

inline void ExpectFirstNumbers(CScpiParser& parser, const std::vector<CheckOrderCase>& cases) {
  for (const CheckOrderCase& c : cases) {
    SCOPED_TRACE(CommandPattern(c.id));
    EXPECT_EQ(NumberRaised(parser, c.id, c.suffixes), c.number);
  }
}

}  // namespace orbel::test
