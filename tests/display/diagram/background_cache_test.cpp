#include "display/diagram/background_cache.h"

#include "display/diagram_fixture.h"
#include "foundation/settings/security_level.h"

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
      {"the scale", [](LayerFixture& g) { g.Trace().Scales().SetScaleDiv(5); }},
      {"the reference position", [](LayerFixture& g) { g.Trace().SetRefPosition(3); }},
      {"the axis", [](LayerFixture& g) { g.SetAxis(1e9, 3e9); }},
      {"the security level", [](LayerFixture&) { SetSecurityLevel(Security::Low); }},
      {"the format", [](LayerFixture& g) { g.Trace().Scales().SetFormat(2); }},
  };
  for (const Change& c : changes) {
    c.apply(f);
    f.PaintKept();
    EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u) << c.what;
    f.PaintKept();
    EXPECT_EQ(f.Count(TCanvasOpKind::DrawLayer), 1u) << c.what;
  }
  SetSecurityLevel(Security::None);
  // A new size builds it again; a marked layout too.
  f.PaintKept(400, 300);
  EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u);
  f.Diagram().MarkBackgroundDirty();
  f.PaintKept(400, 300);
  EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u);
}

// The screen and a print image (other colours, another size) take turns: each finds its own
// layer again; a third look replaces the one used longest ago, a marked layout drops them all.
TEST(BackgroundLayer, TwoLooksKeepTheirLayersThroughTurns) {
  LayerFixture f;
  const DisplaySettings screen = f.settings;
  DisplaySettings print = screen;
  print.GridColor = RGB(0, 0, 0);
  print.BkgndColor = RGB(255, 255, 255);
  DisplaySettings third = screen;
  third.GridColor = RGB(9, 9, 9);
  struct Turn {
    const DisplaySettings* look;
    int width;
    bool built;  // a fresh layer, else the kept one drawn
  };
  const Turn turns[] = {
      {&screen, 500, true}, {&print, 502, true}, {&screen, 500, false}, {&print, 502, false},
      {&screen, 500, false}, {&third, 500, true},  // the print layer was used longest ago
      {&screen, 500, false}, {&print, 502, true},  // ... and the third's went next
  };
  int n = 0;
  for (const Turn& t : turns) {
    SCOPED_TRACE(n++);
    f.settings = *t.look;
    f.PaintKept(t.width, 300);
    EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), t.built ? 1u : 0u);
    EXPECT_EQ(f.Count(TCanvasOpKind::DrawLayer), t.built ? 0u : 1u);
  }
  f.Diagram().MarkBackgroundDirty();
  for (const DisplaySettings* look : {static_cast<const DisplaySettings*>(&print), &screen}) {
    f.settings = *look;
    f.PaintKept(look == &print ? 502 : 500, 300);
    EXPECT_EQ(f.Count(TCanvasOpKind::KeepLayer), 1u) << "a marked layout keeps no layer";
  }
}

TEST(BackgroundLayer, NotKeptThroughANarrowerClip) {
  LayerFixture f;
  f.canvas.Clear();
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
