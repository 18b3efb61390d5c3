// The sweep commands' two large transfers at engine level (the executor, no socket), each
// beside its floor in the same run, medians of the repetitions:
// - SENS:SEGM:DATA with 200001 one-point segments (parse, check, replacement and the point-list
//   rebuild), beside reading the same list text plus the rebuild of a 200001-point linear
//   sweep: target within 2 x their sum (linear, no rebuild per segment); each after one
//   untimed run;
// - SENS:DATA:CORR? "S21" of 200001 points as a REAL (64-bit) block, beside the response
//   writer's block of the same 400002 values: target within 1.5 x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/median_collector.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/parameters.h"
#include "scpi/parser/scpi_parser.h"
#include "sweep/scanner/scanner.h"
#include "sweep/sweep_services_impl.h"

namespace orbel {
namespace {

int transferPoints = 200001;  // the smoke run's are 2001

// The engine's sweep services for the point lists, and one channel in use.
struct Analyzer {
  Analyzer() : scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}) {
    device.ModelType = 44;
    device.LoadModelRow();
    device.FrequencyTolerance = 1;
    TDevice::Install(&device);
    services = InstallScannerSweepServices(scanner);
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    views = std::make_unique<ChannelsInUse>(std::vector<TChannel*>{channel.get()}, 1);
    context.channels = views.get();
  }
  ~Analyzer() { TDevice::Install(nullptr); }
  TScanRange& Range() { return *channel->ScanRange; }
  TDevice device;
  TScanner scanner;
  std::unique_ptr<TEngineSweepServices> services;
  FObjectPtr<TChannel> channel;
  std::unique_ptr<ChannelsInUse> views;
  // The commands' session: its channel windows are the one channel.
  AnalyzerContext context;
};

Analyzer& TheAnalyzer() {
  static Analyzer analyzer;
  return analyzer;
}

std::string SegmentList() {
  std::string text = "5,0,0,0,0,0," + std::to_string(transferPoints);
  char buf[48];
  for (int i = 0; i < transferPoints; ++i) {
    std::snprintf(buf, sizeof buf, ",%d,%d,1", 1000000000 + 10 * i, 1000000000 + 10 * i);
    text += buf;
  }
  return text;
}

void SegmentDataCommand(benchmark::State& state) {
  Analyzer& a = TheAnalyzer();
  a.Range().Plan().SetSweepType(kSweepSegm);
  const std::string message = "SENS:SEGM:DATA " + SegmentList();
  CScpiParser parser;
  parser.SetContext(&a.context);
  // Untimed first run: it maps the large buffers and lets the allocator keep buffers of their
  // size, the steady state of a running program (else every run pays fresh pages).
  parser.ProcessMessage(message);
  for (auto _ : state) {
    a.Range().Plan().ResetSegments();  // each run replaces a default table
    parser.ProcessMessage(message);
  }
  if (a.Range().Plan().Count() != transferPoints) state.SkipWithError("the table was not taken");
}
BENCHMARK(SegmentDataCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor's two parts: the list read as the command reads it, and one rebuild of as many
// linear points.
void SegmentListRead(benchmark::State& state) {
  const std::string text = SegmentList();
  ParsedParameter p;
  p.kind = ParamKind::List;
  p.text = text;
  benchmark::DoNotOptimize(ReadRealList(p).data());  // untimed, as above
  for (auto _ : state) benchmark::DoNotOptimize(ReadRealList(p).data());
}
BENCHMARK(SegmentListRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void LinearRebuild(benchmark::State& state) {
  Analyzer& a = TheAnalyzer();
  TScanRange range;
  range.Plan().BeginUpdate();
  range.Plan().SetPoints(transferPoints);
  range.Plan().SetStartFrequency(1e9);
  range.Plan().SetStopFrequency(3e9);
  range.Plan().EndUpdate();
  range.Plan().PlanChanged(true);  // untimed, as above
  for (auto _ : state) range.Plan().PlanChanged(true);
  benchmark::DoNotOptimize(a.Range().Plan().Count());
}
BENCHMARK(LinearRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void CorrectedDataBlock(benchmark::State& state) {
  Analyzer& a = TheAnalyzer();
  a.Range().Plan().BeginUpdate();
  a.Range().Plan().SetSweepType(kSweepLin);
  a.Range().Plan().SetPoints(transferPoints);
  a.Range().Plan().EndUpdate();
  CScpiParser parser;
  parser.SetContext(&a.context);
  std::size_t bytes = 0;
  parser.SetOutputCallback([&](std::string_view r) { bytes = r.size(); });
  parser.ProcessMessage("FORM:DATA REAL");
  for (auto _ : state) parser.ProcessMessage("SENS:DATA:CORR? \"S21\"");
  if (bytes != 10 + 8 * 2 * static_cast<std::size_t>(transferPoints)) state.SkipWithError("no block");
}
BENCHMARK(CorrectedDataBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the writer's block of the same values, from a list made once.
void WriterBlock(benchmark::State& state) {
  static const std::vector<double> values(2 * static_cast<std::size_t>(transferPoints), 0.25);
  CommandHandlerTable handlers = CommandHandlers();
  handlers.Replace(CommandId::SenseDataCorrdataQuery,
                   [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes&) { p.WriteRealBlock(values); });
  CScpiParser parser(handlers);
  parser.SetOutputCallback([](std::string_view r) { benchmark::DoNotOptimize(r.data()); });
  parser.ProcessMessage("FORM:DATA REAL");
  for (auto _ : state) parser.ProcessMessage("SENS:DATA:CORR? \"S21\"");
}
BENCHMARK(WriterBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  if (orbel::bench::SmokeRun(argc, argv)) orbel::transferPoints = 2001;
  const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "5");
  auto at = [&](const char* name) {
    for (const auto& [key, value] : ns)
      if (key.rfind(name, 0) == 0) return value;
    return 0.0;
  };
  const double segment = at("SegmentDataCommand"), floor = at("SegmentListRead") + at("LinearRebuild");
  const double block = at("CorrectedDataBlock"), writer = at("WriterBlock");
  std::printf("SENS:SEGM:DATA %d one-point segments: %.1f ms, floor (list read + linear rebuild) %.1f ms, ratio %.2f "
              "(target <= 2)\n",
              orbel::transferPoints, segment / 1e6, floor / 1e6, floor > 0 ? segment / floor : 0.0);
  std::printf("SENS:DATA:CORR? S21 REAL block of %d points: %.2f ms, writer's block %.2f ms, ratio %.2f "
              "(target <= 1.5)\n",
              orbel::transferPoints, block / 1e6, writer / 1e6, writer > 0 ? block / writer : 0.0);
  return orbel::bench::ExitStatus(ns);
}
