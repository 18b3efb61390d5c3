// The footer's status tags: visibility, warning colours and texts by state and interpolation.
#include "display/footer/footer_tags.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(FooterTags, LookByStateAndInterpolation) {
  struct Case {
    FooterTag tag;
    int state, interpolation;
    bool correctionOn;
    FooterTagLook look;
  };
  using T = FooterTag;
  // Each look gives visibility, warning colours and caption. "before" is the caption passed in, so
  // a row that expects it back pins that the old text is kept: Cor with interpolation 2 stays
  // visible with it, and a hidden tag keeps it too while still reporting warning colours. The two
  // Cor rows in state 2 differ only in correctionOn, which decides between "---" and "Off".
  const Case cases[] = {
      {T::Cor, 0, 0, true, {true, false, "Cor"}},     {T::Cor, 1, 1, true, {true, true, "C?"}},
      {T::Cor, 0, 3, true, {true, false, "C!"}},      {T::Cor, 0, 2, true, {true, false, "before"}},
      {T::Cor, 2, 0, true, {true, true, "---"}},      {T::Cor, 2, 0, false, {true, true, "Off"}},
      {T::Cor, 4, 0, true, {false, true, "before"}},  {T::RcvCor, 0, 1, false, {true, false, "RC?"}},
      {T::RcvCor, 1, 3, false, {true, true, "RC!"}},  {T::RcvCor, 2, 0, false, {false, true, "before"}},
      {T::PwrCor, 0, 0, false, {true, false, "PC"}},  {T::PwrCor, 4, 0, false, {false, true, "before"}},
      {T::PExt, 1, 0, false, {true, true, "Pxt"}},    {T::Sim, 0, 0, false, {true, false, "Sim"}},
      {T::Sim, 2, 0, false, {false, true, "before"}},
  };
  // The streamed tag, state and code identify the failing row, as all rows share this one check.
  for (const Case& c : cases)
    EXPECT_EQ(FooterTagLookOf(c.tag, c.state, c.interpolation, c.correctionOn, "before"), c.look)
        << static_cast<int>(c.tag) << " state " << c.state << " code " << c.interpolation;
}

}  // namespace
}  // namespace orbel
