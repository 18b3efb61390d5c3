// The playback note of a channel that plays back loaded raw data.
#include "display/diagram_fixture.h"
#include "controls/color_math.h"
#include "trace/markers/trace_markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orbel {
namespace playback_note_test {

using test::DiagramFixture;

TEST(PlaybackNote, TheLoadedFilesNameAtTheGridsTopRightOnlyWhilePlayingBack) {
  DiagramFixture f;
  // Runs over the canvas as last painted and picks texts by their prefix, so it has to be called
  // after each Paint to see the new state.
  auto notes = [&] {
    std::vector<TCanvasOp> found;
    for (const TCanvasOp& op : f.canvas.OpsOf(TCanvasOpKind::Text))
      if (op.text.rfind("Meas sim: ", 0) == 0) found.push_back(op);
    return found;
  };
  f.Paint();
  EXPECT_TRUE(notes().empty());
  // One row of four zeros is enough to count as loaded data; the first paint, without rows, had to
  // show no note.
  f.Range().Raw().RawDataRows.assign(1, std::vector<double>(4, 0.0));
  f.Range().Raw().RawDataFileName = "sweep1.raw";
  f.Paint();
  const std::vector<TCanvasOp> shown = notes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Meas sim: sweep1.raw");
  // The note is tied to the grid's corner, two pixels in from the right and two down from the top.
  const TRect g = f.Diagram().Areas().grid;
  EXPECT_EQ(shown[0].rect.right, g.right - 2);
  EXPECT_EQ(shown[0].rect.top, g.top + 2);
  EXPECT_EQ(shown[0].font.color, DisplayColor(f.settings, f.settings.GridColor));
}

}  // namespace playback_note_test
}  // namespace orbel
