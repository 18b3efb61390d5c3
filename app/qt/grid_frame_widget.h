#pragma once
// The Qt side of the table editors that answer their grid's events with the editor to open
// (the segment and cable table editors): the frame's two borders, and a footer line where the
// frame has one, painted around a string grid widget; the grid's clicks, double clicks, typed
// keys and focus go to the frame's handlers, and the editor a handler asks for opens over its
// cell with the typed character handed to it. The frame must outlive the widget.
#include "app/editors/cell_edit_request.h"
#include "controls/border.h"
#include "controls/qt/string_grid_widget.h"
#include "controls/titled_string_grid.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace orbel {

struct TGridFrameHandlers {
  std::function<std::optional<TCellEditRequest>()> click;
  std::function<std::optional<TCellEditRequest>()> dblClick;
  std::function<std::optional<TCellEditRequest>(char32_t key)> keyPress;
  // Focus gained, with GetFontScale of the grid's font; focus lost.
  std::function<void(double fontScale)> enter;
  std::function<void()> exit;
  // The footer line below the grid and its height; none for a frame without one.
  std::function<std::string()> footerText;
  std::function<int()> footerHeight;
};

class TGridFrameWidget : public QWidget {
public:
  TGridFrameWidget(TBorder& outer, TBorder& inner, TEmiStringGrid& grid, TGridFrameHandlers handlers,
                   QWidget* parent = nullptr);
  ~TGridFrameWidget() override;

  TStringGridWidget& GridWidget() { return *gridWidget_; }
  // The borders and footer as this widget paints them (the grid shows in its own widget).
  QImage Render() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Open(std::optional<TCellEditRequest> request);
  // Places the borders and the grid widget inside them.
  void Layout();
  int FooterHeight() const { return handlers_.footerHeight ? handlers_.footerHeight() : 0; }

  TBorder& outer_;
  TBorder& inner_;
  TEmiStringGrid& grid_;
  TGridFrameHandlers handlers_;
  TStringGridWidget* gridWidget_;  // a Qt child
};

}  // namespace orbel
