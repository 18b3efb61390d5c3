// Painting a report table: one full repaint of 30 columns x 300 rows with a three-line merged
// header, a gutter, a footer and 20 merged ranges into a 1920 x 1080 off-screen image, and the
// immediate redraw of one cell for one typed character. Each is printed next to its target
// (counter target_ms) and its floor: the same number of plain rectangle fills on the same
// canvas. Medians over repetitions.
#include "bench/median_collector.h"
#include "controls/qt/qpainter_canvas.h"
#include "controls/recording_canvas.h"
#include "controls/table_grid/table_grid.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace orbel;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class ImageView : public TTableGridView {
public:
  ImageView() : image_(kWidth, kHeight, QImage::Format_RGB32), painter_(&image_), canvas_(painter_) {}
  int ClientWidth() const override { return kWidth; }
  int ClientHeight() const override { return kHeight; }
  bool HasFocus() const override { return true; }
  TCanvas* ImmediateCanvas() override { return &canvas_; }
  TCanvas& Canvas() { return canvas_; }

private:
  QImage image_;
  QPainter painter_;
  TQPainterCanvas canvas_;
};

struct ReportTable {
  ImageView view;
  TTableGrid grid{&view};

  ReportTable() {
    grid.BeginUpdate();
    grid.SetHeaderLine(3);
    grid.SetGutterKind(TGutterKind::gkNumber);
    grid.SetShowFooter(true);
    grid.SetColCount(30);
    grid.SetRowCount(300);
    for (int c = 0; c < 30; ++c) {
      TTableColumn& column = grid.Column(c);
      column.SetWidth(60);
      column.SetTitle("Port " + std::to_string(c / 10 + 1) + "\\Band " + std::to_string(c / 5 + 1) + "\\S" +
                      std::to_string(c % 5 + 1) + ";dB");
      column.SetHorzAlign(THorzAlign::Right);
      column.SetFooter("max");
      std::vector<std::string> marks(300);
      for (int r = 4; r < 300; r += 5) marks[static_cast<std::size_t>(r)] = "_";
      column.MutableFormat() = marks;
      for (int r = 0; r < 300; ++r) grid.SetCell(c, r, std::to_string(-(r * 7 + c) % 100) + ".25");
    }
    for (int m = 0; m < 20; ++m) grid.MergeCells(m % 28, m * 3, m % 28 + 1, m * 3 + 1, "merged");
    grid.SetCol(3);
    grid.SetRow(2);
    grid.EndUpdate();
  }
};

ReportTable& Table() {
  static ReportTable table;
  return table;
}

// The rectangles one full repaint fills or frames, to give the floor the same count.
int FilledRectangles() {
  TRecordingCanvas recording;
  Table().grid.Paint(recording);
  return static_cast<int>(recording.OpsOf(TCanvasOpKind::FillRect).size() +
                          recording.OpsOf(TCanvasOpKind::Rectangle).size());
}

void BM_TableRepaint(benchmark::State& state) {
  ReportTable& t = Table();
  for (auto _ : state) t.grid.Paint(t.view.Canvas());
  state.counters["target_ms"] = 20;
}

void BM_TableRepaintFloor(benchmark::State& state) {
  ReportTable& t = Table();
  const int fills = FilledRectangles();
  TCanvas& canvas = t.view.Canvas();
  canvas.SetBrush({RGB(255, 255, 255)});
  for (auto _ : state) {
    for (int i = 0; i < fills; ++i) {
      const int x = i % 30 * 60;
      const int y = i / 30 % 60 * 18;
      canvas.FillRect({x, y, x + 61, y + 19});
    }
  }
  state.counters["rectangles"] = fills;
}

// One typed character: the cell is written and redrawn at once, the caret placed after it.
// The iterations alternate a digit and backspace, so the text stays short.
void BM_FastDrawCellTyped(benchmark::State& state) {
  ReportTable& t = Table();
  bool digit = true;
  for (auto _ : state) {
    t.grid.KeyPress(digit ? U'5' : kKeyBack);
    digit = !digit;
  }
  t.grid.ForceEditEnd();
  state.counters["target_ms"] = 0.2;
}

void BM_FastDrawCellFloor(benchmark::State& state) {
  ReportTable& t = Table();
  const TRect r = t.grid.ClientCellRect(t.grid.Col(), t.grid.Row());
  TCanvas& canvas = t.view.Canvas();
  canvas.SetBrush({RGB(255, 255, 255)});
  for (auto _ : state) canvas.FillRect({r.left + 4, r.top + 2, r.right - 4, r.bottom - 2});
}

BENCHMARK(BM_TableRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRepaintFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastDrawCellTyped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastDrawCellFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return orbel::bench::ExitStatus(orbel::bench::RunForMedians(argc, argv, "9"));
}
