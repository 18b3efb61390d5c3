// The printed page's template: the three placeholders in both spellings, the image's place
// when none is named, and templates that are damaged, huge or full of placeholders.
#include "app/print/print_template.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel::test {
namespace {

constexpr const char* kImg = "[IMG]";

// Counts occurrences that do not overlap, returned as text. `what` must not be empty: the search
// would then find the same position again without end.
std::string Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return std::to_string(n);
}

TEST(PrintTemplate, FillsTheModelTheSerialNumberAndTheImage) {
  struct Case {
    const char* what;
    const char* text;
    const char* page;
  } cases[] = {
      {"raw placeholders", "<p><Model> N<SerialNum></p><Image><p>end</p>", "<p>RNVNA N00000042</p>[IMG]<p>end</p>"},
      {"as an HTML editor writes them", "<p>&lt;Model&gt; &lt;SerialNum&gt;</p>&lt;Image&gt;",
       "<p>RNVNA 00000042</p>[IMG]"},
      {"every model and serial, the first image only", "<Model><Model><Image>|<Image>&lt;Image&gt;",
       "RNVNARNVNA[IMG]|&lt;Image&gt;&lt;Image&gt;"},
      {"no image placeholder: before the closing body tag", "<html><body><h1><Model></h1></BODY></html>",
       "<html><body><h1>RNVNA</h1>[IMG]</BODY></html>"},
      {"no body: at the end", "<SerialNum>", "00000042[IMG]"},
      {"an empty template", "", "[IMG]"},
      {"near misses stay", "<Model <Modelx> &lt;Model <serialnum>", "<Model <Modelx> &lt;Model <serialnum>[IMG]"},
  };
  // The result is an optional, so a refused template fails the comparison too, even where the
  // expected page is little more than the image.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FillPrintTemplate(c.text, "RNVNA", "00000042", kImg), std::string(c.page));
  }
}

// The serial number is itself a placeholder's text. It comes out escaped and the image still goes
// to the end, so filled-in values are not searched again, in either spelling.
TEST(PrintTemplate, TheModelAndSerialAreTextNeverMarkup) {
  EXPECT_EQ(FillPrintTemplate("<Model>|<SerialNum>", "<b>&\"", "<Image>", kImg),
            std::string("&lt;b&gt;&amp;&quot;|&lt;Image&gt;[IMG]"));
}

TEST(PrintTemplate, DamagedAndHugeTemplatesAreRefusedAndPlaceholderFloodsStayBounded) {
  // The explicit length, 7 + 1 + 7 = 15, keeps the zero byte and what follows it; without it the
  // string would end after "<Model>".
  const std::string nul("<Model>\0<Image>", 15);
  const std::string notUtf8 = "<p>\xff\xfe</p>";
  const std::string huge(kPrintTemplateMaxBytes + 1, 'a');
  for (const std::string& text : {nul, notUtf8, huge}) EXPECT_FALSE(FillPrintTemplate(text, "M", "S", kImg));
  // At the limit, and nothing but placeholders: every one filled in one pass, one image.
  std::string flood;
  while (flood.size() + 7 <= kPrintTemplateMaxBytes) flood += (flood.size() / 7) % 2 ? "<Image>" : "<Model>";
  // A pair of placeholders takes 14 bytes and gives 14: "M" is 1 and "&lt;Image&gt;" 13. The page
  // so stays near the template's own length, well below the doubled bound.
  const std::optional<std::string> page = FillPrintTemplate(flood, "M", "S", kImg);
  ASSERT_TRUE(page);
  EXPECT_EQ(Count(*page, kImg), "1");
  EXPECT_EQ(Count(*page, "<Model>"), "0");
  // Every second placeholder is an image, which makes size / 14 of them; the first became the real
  // image, hence the 1 taken off.
  EXPECT_EQ(Count(*page, "&lt;Image&gt;"), std::to_string(flood.size() / 14 - 1));
  EXPECT_LT(page->size(), 2 * flood.size());
}

TEST(PrintTemplate, WithoutATemplateThePageHoldsTheImage) {
  EXPECT_EQ(PrintPageWithoutTemplate(kImg), "<html><body>[IMG]</body></html>");
}

}  // namespace
}  // namespace orbel::test
