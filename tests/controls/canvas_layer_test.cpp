// The recording canvas's layers: what was drawn between begin and end is kept and recorded
// again, at the present origin, when the layer is drawn.
#include "controls/recording_canvas.h"

#include <gtest/gtest.h>

namespace orbel {
namespace canvas_layer_test {

TEST(RecordingCanvasLayer, KeepsTheOperationsAndReplaysThemAtThePresentOrigin) {
  TRecordingCanvas canvas;
  TCanvasLayer layer;
  EXPECT_FALSE(canvas.DrawLayer(layer)) << "nothing kept yet";
  canvas.Translate(10, 20);
  canvas.Line(0, 0, 5, 0);
  canvas.BeginLayer(layer, {0, 0, 50, 40});
  canvas.FillRect({1, 1, 3, 3});
  canvas.Line(0, 5, 9, 5);
  canvas.EndLayer();
  ASSERT_FALSE(layer.Empty());
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::KeepLayer).at(0).rect, (TRect{10, 20, 60, 60}));

  canvas.Clear();
  canvas.Translate(100, 0);  // the origin is now (110, 20)
  ASSERT_TRUE(canvas.DrawLayer(layer));
  const auto& ops = canvas.Ops();
  ASSERT_EQ(ops.size(), 3u) << "the marker and the two kept operations only";
  EXPECT_EQ(ops[0].kind, TCanvasOpKind::DrawLayer);
  EXPECT_EQ(ops[0].rect, (TRect{110, 20, 160, 60}));
  EXPECT_EQ(ops[1].rect, (TRect{111, 21, 113, 23}));
  EXPECT_EQ(ops[2].points, (std::vector<TPoint>{{110, 25}, {119, 25}}));
}

}  // namespace canvas_layer_test
}  // namespace orbel
