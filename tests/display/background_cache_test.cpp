/*
 * Counts KeepLayer and DrawLayer operations on a recording canvas to check when the diagram
 * background is built and when the kept one is drawn back. The canvas is cleared before a paint,
 * so a count covers that paint alone. Changes pile up on one fixture, so each case starts from the
 * layer the previous one left.
 */
#include "display/background_cache.h"

#include "display/diagram_fixture.h"
#include "foundation/security_level.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orbel {
namespace background_cache_test {

using test::DiagramFixture;

// The diagram painted without marking anything: what the layer gives.
struct LayerFixture : DiagramFixture {
  const TRecordingCanvas& PaintKept(int width = 500, int height = 300) {
    canvas.Clear();
    PaintDiagram(canvas, Diagram(), settings, width, height, {highlighted, failSign, {}});
    return canvas;
  }
  std::size_t Count(TCanvasOpKind kind) const { return canvas.OpsOf(kind).size(); }
};

TEST(BackgroundLayer, KeptWhileNothingChangesAndBuiltAgainOnEachChange) {
  LayerFixture f;
  f.Paint();
  ASSERT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u);
  const std::size_t lines = f.Count(TCanvasOpKind::Polyline);
  f.PaintKept();
  EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 0u);
  EXPECT_EQ(f.Count(TCanvasOpKind::DrawLayer), 1u);
  EXPECT_EQ(f.Count(TCanvasOpKind::Polyline), lines) << "the same drawing, from the layer";

  struct Change {
    const char* what;
    std::function<void(LayerFixture&)> apply;
  };
  const Change changes[] = {
      {"a display setting", [](LayerFixture& g) { g.settings.GridColor = RGB(1, 2, 3); }},
      {"the scale", [](LayerFixture& g) { g.Trace().SetScaleDiv(5); }},
      {"the reference position", [](LayerFixture& g) { g.Trace().SetRefPosition(3); }},
      {"the axis", [](LayerFixture& g) { g.SetAxis(1e9, 3e9); }},
      {"the security level", [](LayerFixture&) { SetSecurityLevel(Security::Low); }},
      {"the format", [](LayerFixture& g) { g.Trace().SetFormat(2); }},
  };
  for (const Change& c : changes) {
    // The first paint after a change must build the layer, the second must reuse it. Without the
    // second, a layer rebuilt on every paint would pass too.
    c.apply(f);
    f.PaintKept();
    EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u) << c.what;
    f.PaintKept();
    EXPECT_EQ(f.Count(TCanvasOpKind::DrawLayer), 1u) << c.what;
  }
  // The level is set by a free function, outside the fixture, so it is put back before later tests
  // run.
  SetSecurityLevel(Security::None);
  // A new size builds it again; a marked layout too.
  f.PaintKept(400, 300);
  EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u);
  // The size stays 400 x 300, so only the mark can cause this rebuild.
  f.Diagram().MarkBackgroundDirty();
  f.PaintKept(400, 300);
  EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u);
}

TEST(BackgroundLayer, NotKeptThroughANarrowerClip) {
  LayerFixture f;
  f.canvas.Clear();
  // A layer recorded through this clip would hold just a 100 x 100 corner of the 500 x 300
  // diagram.
  f.canvas.IntersectClipRect({0, 0, 100, 100});
  PaintDiagram(f.canvas, f.Diagram(), f.settings, 500, 300);
  EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 0u);
  EXPECT_TRUE(f.Diagram().Background().Layer().Empty());
  f.canvas.ResetClip();
  f.PaintKept();
  EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u) << "built whole once the clip allows";
}

}  // namespace background_cache_test
}  // namespace orbel
