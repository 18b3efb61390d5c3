#pragma once
// The soft-key panel at the right of the main form (SoftKeyBar): one page shown at a time, the
// one in front; the others' widgets are hidden. A page's widget is made when the page first
// comes to the front, between the two spacers; the value and text keys of a page open their
// editors in that widget, over their second lines.
#include "controls/qt/edit_key_host.h"
#include "controls/qt/soft_key_bar_widget.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

namespace orbel {

class TSoftKeyPanel final : public QWidget {
public:
  explicit TSoftKeyPanel(QWidget* parent = nullptr);
  // Leaves the pages without their widgets and editor hosts.
  ~TSoftKeyPanel() override;

  // The pages this panel shows; they must outlive it. A page already in front gets its widget
  // at once; a page adopted twice keeps its widget.
  void AdoptPages(const std::vector<TKivButtonBar*>& pages);
  // The widget of a page, none before the page came to the front.
  TKivButtonBarWidget* WidgetOf(const TKivButtonBar& page) const;
  // Where a page's widget lies: the panel less the spacers.
  QRect PageRect() const;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  struct Shown {
    std::unique_ptr<TKivButtonBarWidget> widget;
    std::unique_ptr<TEditKeyQtHost> editorHost;
  };
  TKivButtonBarWidget& MakeWidget(TKivButtonBar& page);
  // The page's widget (made now if need be) shown on top, every other page's hidden.
  void ShowInFront(TKivButtonBar& page);

  std::vector<TKivButtonBar*> pages_;
  std::map<const TKivButtonBar*, Shown> shown_;
};

}  // namespace orbel
