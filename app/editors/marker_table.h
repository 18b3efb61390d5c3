#pragma once
// The marker table of the main window's lower panel: one line per enabled marker of every
// trace of every channel in use (channel, trace, parameter, marker, stimulus, readout and, on
// request, the memory readouts), drawn on a paint box inside a scroll box. It keeps no data:
// every paint reads the channels. The paint box is as high as all lines need, so scrolling
// reaches each; a paint draws only the lines inside the scroll box's view.
#include "controls/border.h"
#include "controls/canvas.h"
#include "controls/scroll_box.h"
#include "display/display_properties.h"

#include <optional>
#include <string>

namespace orbel {

class ChannelViews;
class TTrace;
class TMarker;

class TMarkerTable {
public:
  // The markers of the traces of `channels`' channels in use (the window's).
  TMarkerTable(const ChannelViews& channels, const TDisplayProperties& display, const TMarkerProperties& markers);

  TBorder& OutterBorder() { return outer_; }
  TBorder& InnerBorder() { return inner_; }
  // Its bounds are the view; the scroll position is the view's top in paint-box pixels.
  TScrollBox2& ScrollBox1() { return scrollBox_; }
  const TScrollBox2& ScrollBox1() const { return scrollBox_; }
  int ViewTop() const { return viewTop_; }
  void SetViewTop(int y) { viewTop_ = y > 0 ? y : 0; }
  // The paint box's size: 1 x 1 until the first paint sizes it.
  int PaintBoxWidth() const { return paintWidth_; }
  int PaintBoxHeight() const { return paintHeight_; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font) { font_ = font; }

  // The main window's framing as it arranges its panels; each asks for a repaint.
  void SetFramed(bool framed);
  void SetUnframed();
  // A click selects nothing; it only repaints.
  void PaintBox1MouseDown() { RequestRepaint(); }

  // Sizes the paint box and draws the table on its canvas (paint-box coordinates).
  void PaintBox1Paint(TCanvas& canvas);

  // Set by the widget: repaint the paint box.
  std::function<void()> OnRepaint;

private:
  void RequestRepaint() const {
    if (OnRepaint) OnRepaint();
  }
  TColor DisplayColor(TColor c) const;
  void DrawLine(TCanvas& canvas, int y, int lineHeight, int channel, const TTrace& trace, const TMarker& marker);

  const ChannelViews& channels_;
  const TDisplayProperties& display_;
  const TMarkerProperties& markers_;
  TBorder outer_;
  TBorder inner_;
  TScrollBox2 scrollBox_;
  TFont font_;
  int viewTop_ = 0;
  int paintWidth_ = 1;
  int paintHeight_ = 1;
  // "Ch" and "Tr" in the user's language, translated at the first paint.
  std::optional<std::string> ch_, tr_;
};

}  // namespace orbel
