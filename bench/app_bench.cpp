// The editor frames of the lower panel as the soft-key refresh drives them: Fill of a 20001-row
// two-port standard table and of 10001- and 200001-point loss tables, a paint of one screen of
// the 20001-row grid, and a marker-table paint with 64 of 4096 enabled markers in view. Each
// is printed beside its floor, measured in the same run: the same numbers formatted into
// plain strings, or the recording canvas drawing the same precomputed lines. Medians.
#include "app/editors/loss_compen_edit.h"
#include "app/editors/marker_table.h"
#include "app/editors/std_data_edit.h"
#include "bench/median_collector.h"
#include "bench/target_report.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_std.h"
#include "calkit/data/loss_compen.h"
#include "calkit/kits/std_data_display.h"
#include "controls/recording_canvas.h"
#include "foundation/localisation/lang.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "trace/trace_accessors.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace_parts.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orbel;

// At nine cells a row, one frequency and two values for each of four parameters, this makes
// 180,009 cells.
constexpr int kStdRows = 20001;

// Sixteen channels of sixteen traces in use, each marker on, three points a sweep.
struct Channels {
  // Declared before parts, which is constructed with its address.
  CalDataChannelParts calData;
  TraceChannelParts parts{&calData};
  std::vector<FObjectPtr<TChannel>> channels;
  std::unique_ptr<ChannelsInUse> views;
  Channels() {
    // Hands out the address of a member, as the views call below does with its object, so this
    // struct must stay in place while channels are used; TheChannels keeps it as a static.
    InstallChannelParts(&parts);
    std::vector<TChannel*> list;
    for (int c = 0; c < kMaxChannelCount; ++c) {
      channels.push_back(CreateFObject<TChannel>(nullptr, nullptr));
      channels.back()->ScanRange->Plan().SetPoints(3);
      channels.back()->SetTraceCount(16);
      // Sixteen channels of sixteen traces are 256 traces, so the 4096 enabled markers are sixteen
      // on each.
      for (int t = 0; t < 16; ++t)
        for (int m = 0; m < TMarkers::kMarkerCount; ++m)
          AsTrace(channels.back()->Trace(t)).Markers().Marker(m).SetEnabled(true);
      list.push_back(channels.back().get());
    }
    views = std::make_unique<ChannelsInUse>(list, kMaxChannelCount);
    InstallChannelViews(views.get());
  }
};

// Built on the first call and shared by the loss and marker benchmarks.
Channels& TheChannels() {
  static Channels c;
  return c;
}

// Built once and used by the fill, its floor and the screen paint, so they all work on the same
// numbers.
FObjectPtr<TCalStd>& TwoPortStd() {
  static FObjectPtr<TCalStd> s = [] {
    auto made = CreateFObject<TCalStd>(nullptr);
    made->SetStdType(kStdDataBased);
    // The point count comes before the loop, which indexes the arrays up to it.
    made->SetTwoPortPointCount(kStdRows);
    for (int i = 0; i < kStdRows; ++i) {
      // Frequencies run from 1e6 in row 0 to 2.001e9 in row 20000, and the real parts from 0.1 to
      // 0.12, so the texts differ from row to row.
      made->DataFreq[static_cast<std::size_t>(i)] = 1e6 + i * 1e5;
      for (auto* v : {&made->DataS11, &made->DataS21, &made->DataS12, &made->DataS22})
        (*v)[static_cast<std::size_t>(i)] = {0.1 + i * 1e-6, -0.2};
    }
    return made;
  }();
  return s;
}

TCalData& LossStore(int points) {
  // Called for its effect: the channel parts and views must be installed before the calibration
  // data is fetched.
  TheChannels();
  TCalData& data = GetTCalData(0);
  TLossCompen& table = data.LossTable(data.Setup().PowerCalPort);
  // The table is rebuilt only when the size changes, so runs of the same size share one table.
  if (table.Count() != points) {
    // The list is flat: the count, then a frequency and a loss for each point. Two points give 2,
    // 1e6, 0, 1.01e6, -0.001.
    std::vector<double> list = {double(points)};
    for (int i = 0; i < points; ++i) list.insert(list.end(), {1e6 + i * 1e4, -0.001 * i});
    table.SetDataList(list);
  }
  return data;
}

void BM_StdDataFill(benchmark::State& state) {
  // One editor serves all iterations, so from the second on Fill replaces contents already there.
  TStdDataEdit edit;
  for (auto _ : state) edit.Fill(TwoPortStd().get());
}

// The same 180,000 cell texts into plain strings that are reused.
void BM_StdDataFillFloor(benchmark::State& state) {
  const TCalStd& s = *TwoPortStd();
  std::vector<std::string> cells(static_cast<std::size_t>(kStdRows) * 9);
  // The unit texts are made once outside the loop, which leaves number formatting and joining as
  // the measured work.
  const std::string hz = UnitSymbol(ukHz), db = ' ' + UnitSymbol(ukDB), deg = ' ' + UnitSymbol(ukDegree);
  for (auto _ : state) {
    // k walks the cells row by row and ends exactly at the size of the vector.
    std::size_t k = 0;
    for (int i = 0; i < kStdRows; ++i) {
      cells[k++] = Str_Mult(s.GetFrequency(i)) + hz;
      for (const Complex z : {s.GetS11(i), s.GetS21(i), s.GetS12(i), s.GetS22(i)}) {
        const auto [a, b] = ComplexToDisplay(s.ViewFormat, z);
        cells[k++] = FormatGeneral(a, 9) + db;
        cells[k++] = FormatGeneral(b, 9) + deg;
      }
    }
    // Keeps the compiler from dropping texts that nothing else reads.
    benchmark::DoNotOptimize(cells.data());
  }
}

void BM_LossFill(benchmark::State& state) {
  // The table is built before the loop, so its cost stays out of the timing.
  TCalData& data = LossStore(static_cast<int>(state.range(0)));
  TLossCompenEdit edit(*TheChannels().views);
  for (auto _ : state) edit.Fill(&data);
}

void BM_LossFillFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const TLossCompen& t = LossStore(n).LossTable(0);
  // Three cells a row: the point number, the frequency and the loss.
  std::vector<std::string> cells(static_cast<std::size_t>(n) * 3);
  const std::string hz = UnitSymbol(ukHz), db = ' ' + UnitSymbol(ukDB);
  for (auto _ : state) {
    std::size_t k = 0;
    for (int i = 0; i < n; ++i) {
      // Room for any int, whose longest text has 11 characters. to_chars writes no terminator,
      // hence the assignment by pointer range.
      char number[16];
      cells[k++].assign(number, std::to_chars(number, number + sizeof number, i + 1).ptr);
      std::string& frequency = cells[k++];
      // Clearing and appending reuses the string's storage from the previous iteration, so the
      // floor is mostly formatting rather than allocation.
      frequency.clear();
      AppendStr_Mult(frequency, t.GetFrequency(i));
      frequency += hz;
      std::string& loss = cells[k++];
      loss.clear();
      AppendGeneral(loss, t.GetLoss(i), 11);
      loss += db;
    }
    benchmark::DoNotOptimize(cells.data());
  }
}

// One screen (1280 x 400 pixels) of the filled 20001-row grid.
void BM_StdDataScreenPaint(benchmark::State& state) {
  TStdDataEdit edit;
  // The grid is filled before the loop; only painting is timed.
  edit.Fill(TwoPortStd().get());
  edit.Grid().SetBounds(0, 0, 1280, 400);
  TRecordingCanvas canvas;
  for (auto _ : state) {
    // The canvas records what is drawn, so without this the recording would grow with each
    // iteration.
    canvas.Clear();
    edit.Grid().Paint(canvas);
  }
  // Shown beside the row for the reader; nothing here compares the time with it.
  state.counters["target_ms"] = 5;
}

TMarkerTable& MarkerTable() {
  // The order matters: display refers to markers, and the table to both, so they are built in this
  // order and destroyed in reverse.
  static TMarkerProperties markers;
  static TDisplayProperties display(markers);
  static TMarkerTable table(*TheChannels().views, display, markers);
  TheChannels();
  table.ScrollBox1().SetBounds(0, 0, 800, 64 * 13);
  table.SetViewTop(2000 * 13);
  return table;
}

void BM_MarkerTablePaint(benchmark::State& state) {
  TMarkerTable& table = MarkerTable();
  TRecordingCanvas canvas;
  for (auto _ : state) {
    canvas.Clear();
    table.PaintBox1Paint(canvas);
  }
  state.counters["target_ms"] = 20;
}

// The same lines, precomputed, drawn on the same canvas.
void BM_MarkerTablePaintFloor(benchmark::State& state) {
  TMarkerTable& table = MarkerTable();
  TRecordingCanvas recorded;
  table.PaintBox1Paint(recorded);
  // Only the text operations are kept, so the floor leaves out whatever else the table draws as
  // well as the work of finding and formatting the lines.
  const std::vector<TCanvasOp> lines = recorded.OpsOf(TCanvasOpKind::Text);
  TRecordingCanvas canvas;
  for (auto _ : state) {
    canvas.Clear();
    for (const TCanvasOp& op : lines) {
      canvas.SetFont(op.font);
      canvas.DrawText(op.rect, op.text, op.format);
    }
  }
  // Shows how many texts the floor draws, to confirm that the view was not empty.
  state.counters["lines"] = static_cast<double>(lines.size());
}

BENCHMARK(BM_StdDataFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdDataFillFloor)->Unit(benchmark::kMillisecond);
// Each Arg becomes part of the row name, such as BM_LossFill/10001, and main looks rows up by
// these exact names.
BENCHMARK(BM_LossFill)->Arg(10001)->Arg(200001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LossFillFloor)->Arg(10001)->Arg(200001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdDataScreenPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerTablePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerTablePaintFloor)->Unit(benchmark::kMillisecond);

// A factor of 0: the floor is printed for comparison only, the target is absolute.
void Judge(const std::map<std::string, double>& ns, const std::string& name, const std::string& floor, double factor) {
  // A row that did not run, for example because it was filtered out, prints nothing.
  const auto a = ns.find(name), b = ns.find(floor);
  if (a == ns.end() || b == ns.end()) return;
  // The map holds nanoseconds; dividing by 1e6 gives milliseconds.
  std::printf("%-32s %9.3f ms  floor %9.3f ms  ratio %.2f", name.c_str(), a->second / 1e6, b->second / 1e6,
              a->second / b->second);
  // With a factor of 1.3, a floor of 20 ms allows up to 26 ms.
  if (factor > 0)
    std::printf(" (target %.1f x, load %.1f): %s", factor, bench::LoadAverage(), bench::Verdict(a->second <= factor * b->second));
  std::printf("\n");
}

// Prints the time beside an absolute target and leaves the comparison to the reader.
void Against(const std::map<std::string, double>& ns, const std::string& name, double targetMs) {
  if (const auto a = ns.find(name); a != ns.end())
    std::printf("%-32s %9.3f ms  target under %.0f ms\n", name.c_str(), a->second / 1e6, targetMs);
}

}  // namespace

int main(int argc, char** argv) {
  // The process id keeps runs at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("orbel_app_bench_" + std::to_string(getpid()));
  // Set before the benchmarks run, because the shared objects are built on first use inside them.
  setenv("ORBEL_DATA_DIR", root.c_str(), 1);
  const orbel::bench::RowTimes ns =
      orbel::bench::RunForMedians(argc, argv, "5", orbel::bench::RepetitionOrder::Grouped, "-/200001");
  std::printf("\nmedians, each beside its floor from this run:\n");
  Judge(ns, "BM_StdDataFill", "BM_StdDataFillFloor", 1.3);
  Judge(ns, "BM_LossFill/10001", "BM_LossFillFloor/10001", 1.3);
  Judge(ns, "BM_LossFill/200001", "BM_LossFillFloor/200001", 1.3);
  Against(ns, "BM_StdDataScreenPaint", 5);
  // The factor 0 gives the ratio without a verdict; the next line adds the absolute target.
  Judge(ns, "BM_MarkerTablePaint", "BM_MarkerTablePaintFloor", 0);
  Against(ns, "BM_MarkerTablePaint", 20);
  std::filesystem::remove_all(root);
  return orbel::bench::ExitStatus(ns);
}
