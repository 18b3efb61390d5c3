/*
 * Keeps the widget of the front page visible and hides the rest. AdoptPages hooks each page's
 * BeforeFront, which leads to ShowInFront and, the first time, to MakeWidget. Pages are borrowed,
 * so the panel must take its hooks and editor hosts back before it goes.
 */
#include "app/qt/soft_key_panel.h"

#include "app/window/main_window_layout.h"

#include <algorithm>

namespace orbel {

namespace {

// Looks at the page's direct children; other controls are skipped.
void ForEachEditKey(TKivButtonBar& page, const std::function<void(TKivCustomEdit&)>& fn) {
  for (TControl* child : page.Children())
    if (auto* key = dynamic_cast<TKivCustomEdit*>(child)) fn(*key);
}

}  // namespace

TSoftKeyPanel::TSoftKeyPanel(QWidget* parent) : QWidget(parent) { setObjectName("SoftKeyBar"); }

TSoftKeyPanel::~TSoftKeyPanel() {
  // Hooks and hosts are cleared while the hosts still exist, or the pages would keep pointers to
  // destroyed objects. Pages never shown got no host.
  for (TKivButtonBar* page : pages_) {
    page->BeforeFront = nullptr;
    if (shown_.count(page)) ForEachEditKey(*page, [](TKivCustomEdit& key) { key.SetEditorHost(nullptr); });
  }
  shown_.clear();
}

QRect TSoftKeyPanel::PageRect() const {
  return {kBtnSpacerLeftWidth, 0, std::max(0, width() - kBtnSpacerLeftWidth - kBtnSpacerRightWidth), height()};
}

void TSoftKeyPanel::AdoptPages(const std::vector<TKivButtonBar*>& pages) {
  for (TKivButtonBar* page : pages) {
    if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) continue;
    pages_.push_back(page);
    page->BeforeFront = [this, page](TControl&) { ShowInFront(*page); };
    if (page->Topmost()) ShowInFront(*page);
  }
}

void TSoftKeyPanel::ShowInFront(TKivButtonBar& page) {
  TKivButtonBarWidget* front = WidgetOf(page);
  if (!front) front = &MakeWidget(page);
  // Shown before the others are hidden, so the panel is not bare in between.
  front->show();
  front->raise();
  for (auto& [other, s] : shown_)
    if (s.widget.get() != front) s.widget->hide();
}

TKivButtonBarWidget* TSoftKeyPanel::WidgetOf(const TKivButtonBar& page) const {
  const auto it = shown_.find(&page);
  return it == shown_.end() ? nullptr : it->second.widget.get();
}

TKivButtonBarWidget& TSoftKeyPanel::MakeWidget(TKivButtonBar& page) {
  // References into a std::map survive later insertions.
  Shown& s = shown_[&page];
  s.widget = std::make_unique<TKivButtonBarWidget>(page, this);
  s.widget->setGeometry(PageRect());
  s.editorHost = std::make_unique<TEditKeyQtHost>(s.widget.get());
  ForEachEditKey(page, [host = s.editorHost.get()](TKivCustomEdit& key) { key.SetEditorHost(host); });
  return *s.widget;
}

void TSoftKeyPanel::resizeEvent(QResizeEvent*) {
  for (auto& [page, s] : shown_) s.widget->setGeometry(PageRect());
}

}  // namespace orbel
