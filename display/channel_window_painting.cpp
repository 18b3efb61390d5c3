#include "display/channel_window_painting.h"

#include "display/channel_window.h"

namespace orbel {
namespace {

// Paints a control at its bounds, which are relative to `origin`.
template <class Control>
void PaintAt(TCanvas& canvas, const Control& c, TPoint origin) {
  if (!c.Visible()) return;
  canvas.Save();
  canvas.Translate(origin.x + c.Left(), origin.y + c.Top());
  canvas.IntersectClipRect({0, 0, c.Width(), c.Height()});
  c.Paint(canvas);
  canvas.Restore();
}

void CentredText(TCanvas& canvas, const TRect& r, const std::string& text, const TFont& font) {
  TTextFormat format;
  format.align = THorzAlign::Center;
  format.vertical = TVertAlign::Center;
  format.singleLine = true;
  format.noPrefix = true;
  canvas.SetFont(font);
  canvas.DrawText(r, text, format);
}

}  // namespace

void PaintChannelWindow(TCanvas& canvas, TView& view, TColor diagramBackground) {
  PaintAt(canvas, view.OutterBorder(), {0, 0});
  PaintAt(canvas, view.InnerBorder(), {0, 0});

  const TRect footer = view.FooterRect();
  canvas.SetBrush({ColorToRGB(clBtnFace), TBrushStyle::Solid});
  canvas.FillRect(footer);
  if (view.GetShowTitle()) {
    canvas.FillRect(view.TitleRect());
    CentredText(canvas, view.TitleRect(), view.GetTitle(), TFont{"Tahoma", 8, clWindowText});
  }

  const TRect area = view.PaintAreaRect();
  canvas.SetBrush({ColorToRGB(diagramBackground), TBrushStyle::Solid});
  canvas.FillRect(area);
  for (int i = 0; i < view.SubViewCount(); ++i) {
    canvas.FillRect(view.DiagramBounds(i).Offset(area.left, area.top));
    view.SubView(i).BackgroundBuilt();
  }

  canvas.SetBrush({ColorToRGB(clBtnFace), TBrushStyle::Solid});
  PaintAt(canvas, view.SweepProgress(), {0, 0});
  for (int i = 0; i < kFooterTagCount; ++i) {
    const TFooterTagPanel& tag = view.StatusTag(static_cast<FooterTag>(i));
    if (!tag.panel.Visible()) continue;
    PaintAt(canvas, tag.panel, {0, 0});
    CentredText(canvas, tag.panel.BoundsRect(), tag.caption, tag.panel.Font());
  }
}

}  // namespace orbel
