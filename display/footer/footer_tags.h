#pragma once
// The five status tags of a channel window's footer (correction, receiver correction, power
// correction, port extension, fixture simulator): what each shows for the state that the
// channel summarises over its traces (0 all, 1 some, 2 none, 4 no trace concerned) and the
// interpolation code of the corrections in use (0 exact, 1 interpolated, 3 extrapolated).
#include <array>
#include <string>

#include "controls/border.h"

namespace orbel {

class TChannel;

enum class FooterTag { Cor = 0, RcvCor = 1, PwrCor = 2, PExt = 3, Sim = 4 };
inline constexpr int kFooterTagCount = 5;

struct FooterTagLook {
  bool visible = false;
  bool warning = false;
  std::string text;  // untranslated
  friend bool operator==(const FooterTagLook&, const FooterTagLook&) = default;
};

// The look of a tag; an unknown interpolation code keeps `previousText`. `correctionOn` is the
// channel's error-correction switch, read for the correction tag of a channel without any.
FooterTagLook FooterTagLookOf(FooterTag tag, int state, int interpolation, bool correctionOn,
                              const std::string& previousText);

// A tag: its framed panel and the centred label inside it.
struct TFooterTagPanel {
  TBorder panel;
  std::string caption;
};

// The state and interpolation code of a tag on a channel.
int FooterTagState(const TChannel& channel, FooterTag tag);
int FooterTagInterpolation(const TChannel& channel, FooterTag tag);

}  // namespace orbel
