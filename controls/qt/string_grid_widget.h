#pragma once
// The titled string grid as a Qt widget: a scroll area whose viewport shows the grid painted
// off-screen and copied in one step, its scroll bars on the grid's top row and left column.
// Keys go through input_mapping.h (moves to the grid, typed characters to its key press);
// presses, double clicks, the wheel and the focus are passed on. It opens the in-place
// editor, list or menu the grid's owner asks for over a cell, one at a time. The grid must
// outlive the widget.
#include "controls/editors/inplaced_edit.h"
#include "controls/editors/inplaced_list_box.h"
#include "controls/editors/short_lived.h"
#include "controls/titled_string_grid.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbel {

class TStringGridWidget final : public QAbstractScrollArea, private TControlPeer {
public:
  explicit TStringGridWidget(TEmiStringGrid& grid, QWidget* parent = nullptr);
  ~TStringGridWidget() override;

  TEmiStringGrid& Grid() { return grid_; }
  // The viewport as the grid paints it now.
  QImage Render() const;

  // Editors over a cell's rectangle (the grid's coordinates); each closes what was open. The
  // first character, when given, goes to the new editor as if typed into it.
  TInplacedEdit& OpenNumeric(const TRect& cell, TNumericBinding binding, std::optional<char32_t> firstChar = {});
  TInplacedEdit& OpenText(const TRect& cell, std::string text, TOnSetText onSetText);
  // A list below a cell's top-left corner, the item selected.
  TInplacedListBox& OpenList(const TRect& cell, const std::vector<std::string>& items, int selected,
                             TOnSelect onSelect);
  // A pop-up menu at a point of the grid; onChoose gets the chosen item's index.
  void PopupMenu(const std::vector<std::string>& items, TPoint at, std::function<void(int index)> onChoose);
  TInplacedEdit* Editor() const { return editor_.get(); }
  TInplacedListBox* List() const { return list_.get(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int, int) override {}

private:
  // TControlPeer: the grid changed.
  void Invalidate() override;
  // The bars take the grid's scroll range and position.
  void SyncBars();

  TEmiStringGrid& grid_;
  TShortLived<TInplacedEdit> editor_;
  TShortLived<TInplacedListBox> list_;
  bool barsStale_ = true;
  bool changingBars_ = false;
};

}  // namespace orbel
