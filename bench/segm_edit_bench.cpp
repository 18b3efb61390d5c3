// Refilling the segment table editor, as every soft-key refresh does, at 1000 and 100000
// segments with every optional column shown, beside its floor: the same values formatted into
// plain strings of a table the loop keeps. Target: the fill within 1.3 times the floor.
#include "app/editors/segm_edit.h"
#include "bench/median_collector.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/text/str_mult.h"
#include "model/scan_range.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orbel;

// Builds a segment sweep with every edit between BeginUpdate and EndUpdate. Segment 0 is already
// in the table, so it is only given its points and start, and the loop adds the rest. The caller
// owns the result and must keep it alive while it reads Plan().
std::unique_ptr<TScanRange> MakePlan(int segments) {
  auto r = std::make_unique<TScanRange>();
  r->Plan().BeginUpdate();
  r->Plan().SetSweepType(kSweepSegm);
  r->Plan().SetSegmentPoints(0, 1);
  r->Plan().SetSegmentStart(0, 1e8);
  // Each new segment goes in behind i - 1 and is then addressed as i, so the order must stay
  // ascending. The values vary by row: i = 27 starts at 100.27 MHz with power -13.5, IF bandwidth
  // 1e3 and delay 6e-4.
  for (int i = 1; i < segments; ++i) {
    r->Plan().InsertSegment(i - 1);
    r->Plan().SetSegmentStart(i, 1e8 + i * 1e4);
    r->Plan().SetSegmentPower(i, -10 - (i % 20) * 0.5);
    r->Plan().SetSegmentIFBW(i, (i % 2) ? 1e3 : 1e4);
    r->Plan().SetSegmentDelay(i, (i % 7) * 1e-4);
  }
  r->Plan().SetListIFBW(true);
  r->Plan().SetListPower(true);
  r->Plan().SetListDelay(true);
  r->Plan().EndUpdate();
  return r;
}

void BM_SegmEditFill(benchmark::State& state) {
  const std::unique_ptr<TScanRange> plan = MakePlan(static_cast<int>(state.range(0)));
  TSegmEdit edit;
  // The grid is made once, as the floor's table is: the loop measures the refill.
  edit.Fill(plan->Plan());
  for (auto _ : state) {
    edit.Fill(plan->Plan());
    benchmark::DoNotOptimize(edit.sgSegm.Cell(1, 1));
  }
}

void BM_FloorFormatStrings(benchmark::State& state) {
  const std::unique_ptr<TScanRange> plan = MakePlan(static_cast<int>(state.range(0)));
  const int n = plan->Plan().GetSegmentCount();
  // Seven cells a row, matching the seven k++ below; a column added there needs this factor
  // raised, or k runs past the end.
  std::vector<std::string> cells(static_cast<std::size_t>(n) * 7);
  // Looked up once outside the loop, so the floor pays only for formatting and joining.
  const std::string hz = UnitSymbol(ukHz), dbm = UnitSymbol(ukDBm), s = UnitSymbol(ukSecond);
  for (auto _ : state) {
    std::size_t k = 0;
    for (int i = 0; i < n; ++i) {
      cells[k++] = "";
      cells[k++] = Str_Mult(plan->Plan().GetSegmentStart(i)) + hz;
      cells[k++] = Str_Mult(plan->Plan().GetSegmentStop(i)) + hz;
      cells[k++] = std::to_string(plan->Plan().GetSegmentPoints(i));
      cells[k++] = Str_Mult(plan->Plan().GetSegmentIFBW(i)) + hz;
      cells[k++] = Str_Mult(plan->Plan().GetSegmentPower(i)) + dbm;
      cells[k++] = Str_Mult(plan->Plan().GetSegmentDelay(i)) + s;
    }
    benchmark::DoNotOptimize(cells.data());
  }
}

// UseRealTime ends the row names in "/real_time", as in BM_SegmEditFill/1000/real_time. main looks
// rows up by that full name, so a changed argument must change in its list too.
BENCHMARK(BM_SegmEditFill)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorFormatStrings)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The pattern's ending lets it match /1000/real_time but not /100000/real_time.
  const orbel::bench::RowTimes medians =
      orbel::bench::RunForMedians(argc, argv, "5", orbel::bench::RepetitionOrder::Grouped, "/1000(/|$)");
  std::printf("\n%-12s %14s %14s %8s %8s\n", "segments", "fill ms", "floor ms", "ratio", "target");
  for (const char* n : {"1000", "100000"}) {
    const auto fill = medians.find(std::string("BM_SegmEditFill/") + n + "/real_time");
    const auto floor = medians.find(std::string("BM_FloorFormatStrings/") + n + "/real_time");
    // A row left out of the run, by a filter for instance, has no median and gets no line.
    if (fill == medians.end() || floor == medians.end()) continue;
    std::printf("%-12s %14.3f %14.3f %8.2f %8s\n", n, fill->second / 1e6, floor->second / 1e6,
                fill->second / floor->second, "1.3");
  }
  return orbel::bench::ExitStatus(medians);
}
