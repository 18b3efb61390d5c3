#include "display/channel_window_painting.h"

#include "display/channel_window.h"
#include "display/diagram/diagram_painting.h"
#include "display/display_settings.h"
#include "display/footer/footer_label_painting.h"

#include <algorithm>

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

// A frame whose inside the parts painted after it cover whole: its background goes only round
// that inside and nothing is clipped, so a repaint writes each pixel once and cheaply.
void PaintFrame(TCanvas& canvas, const TBorder& b, const TRect& inside) {
  if (!b.Visible()) return;
  canvas.Save();
  canvas.Translate(b.Left(), b.Top());
  // The lines of a panel too small for them would reach out of it.
  const int depth = 2 * (std::max(b.BorderWidthNew(), 0) + 1);
  if (b.Width() < depth || b.Height() < depth) canvas.IntersectClipRect({0, 0, b.Width(), b.Height()});
  b.Paint(canvas, inside.Offset(-b.Left(), -b.Top()));
  canvas.Restore();
}

TRect Common(const TRect& a, const TRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Holds(const TRect& outer, const TRect& r) {
  return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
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

void PaintWindow(TCanvas& canvas, TView& view, TColor diagramBackground, const DisplaySettings* display,
                 const TRect& part) {
  // Title, paint area and footer cover the inner frame's inside, the inner frame the outer's.
  // The inner goes first: the first point of a frame line lies one pixel below the panel,
  // where the outer frame paints over it.
  const TBorder& inner = view.InnerBorder();
  const TRect inside = inner.ClientArea().Offset(inner.Left(), inner.Top());
  if (!Holds(inside, part)) {
    PaintFrame(canvas, inner, inside);
    PaintFrame(canvas, view.OutterBorder(), inner.BoundsRect());
  }

  const TRect footer = view.FooterRect();
  const bool footerShown = RectsMeet(part, footer);
  canvas.SetBrush({ColorToRGB(view.Color()), TBrushStyle::Solid});
  if (footerShown) canvas.FillRect(Common(footer, part));
  if (view.GetShowTitle() && RectsMeet(part, view.TitleRect())) {
    canvas.FillRect(view.TitleRect());
    CentredText(canvas, view.TitleRect(), view.GetTitle(), view.FrameFont());
  }

  // The diagrams' cells tile the paint area.
  const TRect area = view.PaintAreaRect();
  canvas.SetBrush({ColorToRGB(diagramBackground), TBrushStyle::Solid});
  for (int i = 0; i < view.SubViewCount(); ++i) {
    const TRect diagram = view.DiagramBounds(i).Offset(area.left, area.top);
    if (!RectsMeet(part, diagram)) continue;
    if (display) {
      canvas.Save();
      canvas.Translate(diagram.left, diagram.top);
      canvas.IntersectClipRect({0, 0, diagram.Width(), diagram.Height()});
      canvas.SetFont(view.DiagramFont());
      const DiagramPaintOptions options{view.Highlighted(),
                                        {view.ShowFailSign(), view.FailSignXPos(), view.FailSignYPos()},
                                        view.CurrentSweepPosition()};
      PaintDiagram(canvas, view.SubView(i), *display, diagram.Width(), diagram.Height(), options);
      canvas.Restore();
      canvas.SetBrush({ColorToRGB(diagramBackground), TBrushStyle::Solid});
      continue;
    }
    canvas.FillRect(diagram);
    view.SubView(i).BackgroundBuilt();
  }
  // The footer's labels and the offset rows are written in the same font.
  const TFont& labelFont = view.StatusTag(FooterTag::Cor).panel.Font();
  const TRect offsetPanel = view.OffsetPanelRect();
  if (RectsMeet(part, offsetPanel)) {
    canvas.SetBrush({ColorToRGB(clBtnFace), TBrushStyle::Solid});
    canvas.FillRect(Common(offsetPanel, part));
    PaintOffsetRows(canvas, view.Footer(), labelFont, offsetPanel, part);
  }
  if (!footerShown) return;

  canvas.SetBrush({ColorToRGB(view.Color()), TBrushStyle::Solid});
  PaintAt(canvas, view.SweepProgress(), {0, 0});
  for (int i = 0; i < kFooterTagCount; ++i) {
    const TFooterTagPanel& tag = view.StatusTag(static_cast<FooterTag>(i));
    // A refresh repaints the gauge's end of the footer; the tags' texts stay as they are.
    if (!tag.panel.Visible() || !RectsMeet(part, tag.panel.BoundsRect())) continue;
    PaintAt(canvas, tag.panel, {0, 0});
    CentredText(canvas, tag.panel.BoundsRect(), tag.caption, tag.panel.Font());
  }
  // The readouts take the tags' font in its plain colour: a warning tag's white would vanish
  // on a white (printed) footer.
  const TBorder& cor = view.StatusTag(FooterTag::Cor).panel;
  TFont labels = cor.Font();
  labels.color = cor.FontColor();
  PaintFooterLabels(canvas, view.Footer(), labels, part);
}

}  // namespace

void PaintChannelWindow(TCanvas& canvas, TView& view, TColor diagramBackground) {
  PaintChannelWindow(canvas, view, diagramBackground, {0, 0, view.WindowWidth(), view.WindowHeight()});
}

void PaintChannelWindow(TCanvas& canvas, TView& view, TColor diagramBackground, const TRect& part) {
  PaintWindow(canvas, view, diagramBackground, nullptr, part);
}

void PaintChannelWindow(TCanvas& canvas, TView& view, const DisplaySettings& display, const TRect& part) {
  PaintWindow(canvas, view, DisplayColor(display, display.BkgndColor), &display, part);
}

}  // namespace orbel
