/*
 * Draws the footer's visible, non-empty labels that overlap the area being repainted, using
 * positions already stored in the footer.
 */
#include "display/footer_label_painting.h"

#include "display/channel_footer.h"

namespace orbel {

void PaintFooterLabels(TCanvas& canvas, const TChannelFooter& footer, const TFont& font, const TRect& part) {
  TTextFormat format;
  format.align = THorzAlign::Center;
  format.vertical = TVertAlign::Center;
  format.singleLine = true;
  format.noPrefix = true;
  for (int i = 0; i < kFooterLabelCount; ++i) {
    const FooterLabelState& l = footer.Label(static_cast<FooterLabel>(i));
    const TRect& r = l.rect;
    if (!l.visible || l.text.empty() || r.Empty()) continue;
    // Touching edges do not count as overlap: a label ending at x = 50 is skipped when the part
    // starts at 50.
    if (r.right <= part.left || part.right <= r.left || r.bottom <= part.top || part.bottom <= r.top) continue;
    // A fresh copy per label keeps the hover style off the next one.
    TFont f = font;
    if (l.hover && l.clickable) {
      f.color = kFooterHoverColor;
      f.underline = true;
    }
    canvas.SetFont(f);
    canvas.DrawText(r, l.text, format);
  }
}

}  // namespace orbel
