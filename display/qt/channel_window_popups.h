#pragma once
// The short-lived controls a channel window opens over itself: the footer's and the diagrams'
// numeric editors, the trace row's lists, the title editor, and the popup menus (memory, step
// size, sweep type, IF bandwidth). The plain footer and diagram mice ask for them; the menus
// pop up without blocking and act through the same plain operations. One editor or list at a
// time: opening another frees the one before.
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

#include "controls/editors/inplaced_edit.h"
#include "controls/editors/inplaced_list_box.h"
#include "controls/editors/short_lived.h"
#include "display/footer/channel_footer.h"
#include "display/diagram_mouse.h"

class QMenu;
class QWidget;

namespace orbel {

class TView;

class TChannelWindowPopups {
public:
  // The controls are placed in `host`; `origin` gives the window's top-left in it.
  TChannelWindowPopups(QWidget& host, TView& view, std::function<QPoint()> origin);
  ~TChannelWindowPopups();
  TChannelWindowPopups(const TChannelWindowPopups&) = delete;
  TChannelWindowPopups& operator=(const TChannelWindowPopups&) = delete;

  // A diagram's editor and list: their places are screen points. `closed` runs once the
  // editor has gone (committed, cancelled, replaced or closed by the channel).
  void OpenEditor(DiagramEditRequest request, std::function<void()> closed = {});
  void OpenList(DiagramListRequest request);
  // A footer readout's editor, placed in the window's coordinates.
  void OpenFooterEditor(FooterEditRequest request);
  // The title line's text editor: the present title, committed through TView::SetTitle.
  void OpenTitleEditor();
  // Closes an open editor, discarding what was typed.
  void CloseEditor();

  void ShowMemoryMenu(QPoint screen);
  // The one item "Step Size"; choosing it runs `chosen` (the step-size dialog of the key).
  void ShowStepSizeMenu(QPoint screen, std::function<void()> chosen);
  void ShowSweepTypeMenu(QPoint screen);
  void ShowIfbwMenu(QPoint screen);

  TInplacedEdit* Editor() const { return editor_.get(); }
  TInplacedListBox* List() const { return list_.get(); }
  // The menu shown last, while it is open.
  QMenu* Menu() const;

private:
  QPoint FromScreen(QPoint screen) const;
  void EditorGone();
  // Frees the open editor (telling its opener) or list before another opens.
  void FreeOpen();
  void Popup(std::unique_ptr<QMenu> menu, QPoint screen);

  QWidget& host_;
  TView& view_;
  std::function<QPoint()> origin_;
  TShortLived<TInplacedEdit> editor_;
  TShortLived<TInplacedListBox> list_;
  std::function<void()> editorClosed_;
  QPointer<QMenu> menu_;
};

}  // namespace orbel
