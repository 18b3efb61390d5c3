// The path label: cutting a path into parts and shortening it both ways to fit its width.
#include "controls/path_label.h"

#include "controls/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel {
namespace {

// One pixel per character keeps the widths readable.
int Chars(std::string_view t) { return static_cast<int>(t.size()); }

// Empty parts are kept, so n separators give n + 1 parts, and an empty path gives one empty part.
// Joining the parts with the separator restores the path.
TEST(PathLabelTest, PathsCutAtEverySeparator) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(SplitPathParts("C:\\Data\\kit.cal", "\\"), (Parts{"C:", "Data", "kit.cal"}));
  EXPECT_EQ(SplitPathParts("kit.cal", "\\"), (Parts{"kit.cal"}));
  EXPECT_EQ(SplitPathParts("", "\\"), (Parts{""}));
  EXPECT_EQ(SplitPathParts("/a//b", "/"), (Parts{"", "a", "", "b"}));
}

TEST(PathLabelTest, ShortensKeepingTheFoldersOfItsDirection) {
  const std::string path = "C:\\Data\\Cal\\Port1\\kit.cal";  // 25 characters
  const auto parts = SplitPathParts(path, "\\");
  struct Case {
    TDirection direction;
    int width;
    const char* caption;
  };
  // The direction names the side where folders are dropped first. The path and the forms with a
  // drive may fill the width while folders are left, as 24 characters do at 24. The last steps
  // need a pixel to spare: "C:\...\kit.cal" has 14 characters and gives way at 14, "...\kit.cal"
  // has 11 and gives way at 11. The file name stays whole even at width 3.
  const Case cases[] = {
      {TDirection::drFromLeft, 25, "C:\\Data\\Cal\\Port1\\kit.cal"},  // fits
      {TDirection::drFromLeft, 24, "C:\\...\\Cal\\Port1\\kit.cal"},
      {TDirection::drFromLeft, 23, "C:\\...\\Port1\\kit.cal"},
      {TDirection::drFromRight, 24, "C:\\Data\\Cal\\...\\kit.cal"},
      {TDirection::drFromRight, 22, "C:\\Data\\...\\kit.cal"},
      {TDirection::drFromLeft, 15, "C:\\...\\kit.cal"},
      {TDirection::drFromLeft, 14, "...\\kit.cal"},  // no room for the drive
      {TDirection::drFromLeft, 11, "kit.cal"},       // not even for "...\\"
      {TDirection::drFromRight, 3, "kit.cal"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortenPath(path, parts, true, "\\", c.direction, c.width, Chars), c.caption)
        << static_cast<int>(c.direction) << " " << c.width;
}

TEST(PathLabelTest, TheLabelFitsItsCaptionToItsWidthAndFont) {
  TFileLabel label;
  // Measuring goes through this function, so the results do not depend on an installed font. Each
  // setter below refits the caption at once, without a painting in between.
  label.SetTextWidth(Chars);
  label.SetBounds(0, 0, 20, 13);
  label.SetFileName("C:\\Data\\Cal\\Port1\\kit.cal");
  EXPECT_TRUE(label.FirstPartIsDrive());
  EXPECT_EQ(label.Parts().size(), 5u);
  EXPECT_EQ(label.Caption(), "C:\\...\\Port1\\kit.cal") << "20 wide from the left";
  label.SetDirection(TDirection::drFromRight);
  EXPECT_EQ(label.Caption(), "C:\\Data\\...\\kit.cal");
  label.SetWidth(200);
  EXPECT_EQ(label.Caption(), "C:\\Data\\Cal\\Port1\\kit.cal");
  label.SetTextWidth([](std::string_view t) { return 10 * static_cast<int>(t.size()); });  // a larger font
  // At 10 pixels a character, 200 holds 20. Keeping Cal would need 23 characters, while this form
  // needs 19.
  EXPECT_EQ(label.Caption(), "C:\\Data\\...\\kit.cal");

  label.SetSeparator("/");  // the whole path is one part now
  EXPECT_FALSE(label.FirstPartIsDrive());
  // One part leaves nothing to drop, so the caption stays complete although it needs 250 pixels.
  EXPECT_EQ(label.Caption(), "C:\\Data\\Cal\\Port1\\kit.cal") << "cut by the platform when drawn";

  label.SetFileName("/srv/x");
  label.SetWidth(5);
  // Even "x" needs 10 pixels and only 5 are there, but the last part is shown regardless.
  EXPECT_EQ(label.Caption(), "x");
  EXPECT_FALSE(label.FirstPartIsDrive()) << "an empty first part is no drive";
  label.SetFileName("");
  EXPECT_EQ(label.Caption(), "");

  TRecordingCanvas canvas;
  label.SetFileName("abc");
  label.Paint(canvas);
  ASSERT_EQ(canvas.OpsOf(TCanvasOpKind::Text).size(), 1u);
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::Text)[0].text, "abc");
}

}  // namespace
}  // namespace orbel
