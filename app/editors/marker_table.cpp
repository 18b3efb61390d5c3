/*
 * Paints the enabled markers as lines of text, top to bottom in channel, trace and marker order.
 * PaintBox1Paint walks the traces twice through ForEachTrace: first to count the lines, which
 * fixes the box height and the scroll range, then to draw those in view through DrawLine. Both
 * walks must pick the same markers, or the height would not match what is drawn. Colours go
 * through DisplayColor last, so inversion applies to background and text alike.
 */
#include "app/editors/marker_table.h"

#include "controls/color_math.h"

#include "foundation/abort.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/text_format.h"
#include "trace/trace_accessors.h"
#include "trace/markers/trace_markers.h"

#include <algorithm>
#include <cmath>

namespace orbel {
namespace marker_table {
namespace {

// The traces of the channels in use, in index order; a channel whose traces are not the
// trace folder's has none here.
template <class Visit>
void ForEachTrace(const ChannelViews& channels, Visit&& visit) {
  // The try block sits inside the channel loop, so an EAbort ends only that channel's walk and the
  // next channels are still visited. Traces visited before the exception stay visited.
  for (int c = 0; c < GetChannelCount(channels); ++c) {
    try {
      TChannel& channel = GetChannel(channels, c);
      for (int t = 0; t < channel.TraceCount(); ++t) visit(c, AsTrace(channel.Trace(t)));
    } catch (const EAbort&) {
    }
  }
}

}  // namespace
}  // namespace marker_table

// The three arguments are kept as references and read at every paint, so they must outlive the
// table.
TMarkerTable::TMarkerTable(const ChannelViews& channels, const TDisplayProperties& display,
                           const TMarkerProperties& markers)
    : channels_(channels), display_(display), markers_(markers) {
  inner_.SetBorderDirection(TBorderDirection::bdDown);
  scrollBox_.SetBounds(0, 0, 320, 120);
}

void TMarkerTable::SetFramed(bool framed) {
  RequestRepaint();
  // False only repaints; the borders are put back by SetUnframed.
  if (!framed) return;
  outer_.SetBorderwidthNew(0);
  outer_.SetShowFrame(true);
  inner_.SetBorderwidthNew(0);
}

void TMarkerTable::SetUnframed() {
  outer_.SetBorderwidthNew(1);
  outer_.SetShowFrame(false);
  inner_.SetBorderwidthNew(1);
  RequestRepaint();
}

TColor TMarkerTable::DisplayColor(TColor c) const {
  return display_.Settings().InvertColor ? InvertedColor(c) : ColorToRGB(c);
}

void TMarkerTable::PaintBox1Paint(TCanvas& canvas) {
  if (!ch_) {
    ch_ = TranslateText("Ch");
    tr_ = TranslateText("Tr");
  }
  canvas.SetFont(font_);
  const int lineHeight = canvas.LineHeight();
  int lines = 0;
  marker_table::ForEachTrace(channels_, [&](int, const TTrace& trace) {
    for (int m = 0; m < TMarkers::kMarkerCount; ++m) lines += trace.Markers().Marker(m).IsEnabled();
  });
  const int viewHeight = scrollBox_.Height();
  paintWidth_ = scrollBox_.Width();
  // The box is never lower than the view, so the upper bound of the clamp below cannot fall under
  // 0. With 10 lines of 16 pixels the height is 4 + 160 = 164; in a view of 120 viewTop_ can then
  // reach 44.
  paintHeight_ = std::max(4 + lines * lineHeight, viewHeight);
  viewTop_ = std::clamp(viewTop_, 0, paintHeight_ - viewHeight);

  const int viewBottom = viewTop_ + viewHeight;
  canvas.SetBrush({DisplayColor(display_.Settings().BkgndColor), TBrushStyle::Solid});
  canvas.FillRect({0, viewTop_, paintWidth_, viewBottom});
  canvas.SetBrush({clNone, TBrushStyle::Clear});

  int y = 4;
  marker_table::ForEachTrace(channels_, [&](int c, const TTrace& trace) {
    for (int m = 0; m < TMarkers::kMarkerCount; ++m) {
      const TMarker& marker = trace.Markers().Marker(m);
      if (!marker.IsEnabled()) continue;
      // A line that is partly in view is drawn too: with viewTop_ at 44 and 16-pixel lines, the
      // one at 36 ends at 52 and is drawn, the one at 20 ends at 36 and is not. y advances for
      // skipped lines as well, which keeps the rest in place.
      if (y + lineHeight > viewTop_ && y < viewBottom) DrawLine(canvas, y, lineHeight, c, trace, marker);
      y += lineHeight;
    }
  });
}

void TMarkerTable::DrawLine(TCanvas& canvas, int y, int lineHeight, int channel, const TTrace& trace,
                            const TMarker& marker) {
  const DisplaySettings& s = display_.Settings();
  // Traces past the last display colour share that colour. The clamp is for the palettes only; the
  // text below prints the real index.
  const int t = std::clamp(trace.Index(), 0, kDisplayColors - 1);
  const TColor markerColor = s.MkrCustomColorEnable ? s.MkrColor[t] : s.TraceColor[t];
  int x = 4;
  TFont font = font_;
  // Each call starts where the previous one ended, because x moves on by the width just drawn; the
  // order of the calls is the order on the line.
  const auto draw = [&](const std::string& text, TColor color) {
    font.color = DisplayColor(color);
    canvas.SetFont(font);
    const int w = canvas.TextWidth(text);
    canvas.DrawText({x, y, x + w, y + lineHeight}, text, TTextFormat{.singleLine = true, .noPrefix = true});
    x += w;
  };

  const bool reference = marker.Index == TMarkers::kReferenceMarker;
  draw(*ch_ + std::to_string(channel + 1) + ' ' + *tr_ + std::to_string(trace.Index() + 1) + ' ' +
           trace.GetMeasParameterName() + ' ' + (reference ? std::string("\u0394") : std::to_string(marker.Index + 1)),
       markerColor);

  const double stimulus = marker.GetRelativeStimulus();
  const bool frequencyLike = trace.Scales().IsAxisFrequencyLike();
  const int digits = frequencyLike ? markers_.StimulusPrecision() : 4;
  // A negative stimulus gets one leading blank instead of two, which leaves a place for its minus
  // sign.
  std::string text = stimulus < 0 ? " " : "  ";
  const int kind = trace.GetXAxisKind();
  // With a security level set, axis kinds 0 to 2 show asterisks without a unit, digits + 5 of
  // them: 9 for 4 digits. The marker's readout is still shown.
  if (SecurityLevel() != Security::None && kind >= 0 && kind <= 2)
    text += std::string(static_cast<std::size_t>(digits + 5), '*') + ' ';
  else
    text += FormatReadoutPadded(digits, false, frequencyLike, true, stimulus) + trace.Scales().GetStimulusUnits() + ' ';
  text += marker.GetReadoutText();
  draw(text, markerColor);

  if (trace.Memories().MemoryCount() > 0 && trace.Markers().MemoryValue) {
    std::string memories;
    for (int i = 0; i < trace.Memories().MemoryCount(); ++i) memories += ' ' + marker.GetMemoryReadoutText(i);
    // Memory readouts take the trace's marker colour scaled by 0.5 if custom marker colours are
    // on, else the custom memory colour, else the trace colour scaled by 0.5.
    const TColor memoryColor = s.MkrCustomColorEnable   ? ScaleColor(s.MkrColor[t], 0.5)
                               : s.MemCustomColorEnable ? s.MemColor[t]
                                                        : ScaleColor(s.TraceColor[t], 0.5);
    draw(memories, memoryColor);
  }
}

}  // namespace orbel
