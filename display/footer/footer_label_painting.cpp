#include "display/footer/footer_label_painting.h"

#include "display/footer/channel_footer.h"

namespace orbel {
namespace {

// A visible label centred in `r` (its place in window coordinates) when `r` meets `part`.
void PaintLabel(TCanvas& canvas, const FooterLabelState& l, const TRect& r, const TFont& font, const TRect& part) {
  if (!l.visible || l.text.empty() || !RectsMeet(r, part)) return;
  TTextFormat format;
  format.align = THorzAlign::Center;
  format.vertical = TVertAlign::Center;
  format.singleLine = true;
  format.noPrefix = true;
  TFont f = font;
  if (l.hover && l.clickable) {
    f.color = kFooterHoverColor;
    f.underline = true;
  }
  canvas.SetFont(f);
  canvas.DrawText(r, l.text, format);
}

}  // namespace

void PaintFooterLabels(TCanvas& canvas, const TChannelFooter& footer, const TFont& font, const TRect& part) {
  for (int i = 0; i < kFooterLabelCount; ++i) {
    const FooterLabelState& l = footer.Label(static_cast<FooterLabel>(i));
    PaintLabel(canvas, l, l.rect, font, part);
  }
}

void PaintOffsetRows(TCanvas& canvas, const TChannelFooter& footer, const TFont& font, const TRect& panel,
                     const TRect& part) {
  if (!footer.OffsetPanelShown() || !RectsMeet(panel, part)) return;
  // A row too low for the panel (a window of a few pixels) is cut at its edge.
  canvas.Save();
  canvas.IntersectClipRect(panel);
  for (int i = 0; i < kOffsetRowCount; ++i) {
    const OffsetRowState& row = footer.OffsetRow(i);
    if (!row.shown) continue;
    for (const FooterLabelState& l : row.labels)
      PaintLabel(canvas, l, l.rect.Offset(panel.left, panel.top + row.top), font, part);
  }
  canvas.Restore();
}

}  // namespace orbel
