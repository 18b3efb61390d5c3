#pragma once
// Painting the footer's readouts and the frequency-offset rows through the canvas: each
// visible label centred in its place, a hovered clickable one navy and underlined.
#include "controls/canvas.h"

namespace orbel {

class TChannelFooter;

// The navy of a hovered readout.
inline constexpr TColor kFooterHoverColor = 0x800000;

// The footer's labels that meet `part` in `font`.
void PaintFooterLabels(TCanvas& canvas, const TChannelFooter& footer, const TFont& font, const TRect& part);
// The visible labels of the shown offset rows in the panel `panel` (window coordinates), the
// rows' places taken from its top left; nothing while the offset mode is off.
void PaintOffsetRows(TCanvas& canvas, const TChannelFooter& footer, const TFont& font, const TRect& panel,
                     const TRect& part);

}  // namespace orbel
