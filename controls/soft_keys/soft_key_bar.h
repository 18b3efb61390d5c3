#pragma once
// One soft-key menu (TKivButtonBar): a title button on top and a column of soft keys below it.
// Keys that do not fit are paged through with an up and a down navigation key. The title
// button holds the keyboard focus while the bar is in front and drives selection and
// navigation from the keyboard. Key and title links form the menu tree; radio choices made in
// a sub-menu climb it as second lines and checked states.
#include "controls/control.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar_layout.h"
#include "controls/soft_keys/title_button.h"

#include <memory>
#include <vector>

namespace orbel {

class TKivButtonBar : public TControl, public TControlContainer {
public:
  TKivButtonBar();
  ~TKivButtonBar() override;

  TKivButton& TopButton() { return *topButton_; }
  const TKivButton& TopButton() const { return *topButton_; }
  TKivSpeedButton& UpNavigation() { return *upNavigation_; }
  TKivSpeedButton& DownNavigation() { return *downNavigation_; }

  // A new key as a child of the bar (the bar keeps it); it joins the key list in Loaded.
  template <class T = TKivSpeedButton, class... Args>
  T& CreateButton(Args&&... args) {
    auto key = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *key;
    ref.SetParent(this);
    ownedKeys_.push_back(std::move(key));
    return ref;
  }

  // After the keys are made: builds the key list once (when it is empty) and lays it out.
  void Loaded();
  void BuildButtonsArray();
  void Resize();
  int PlaceButtons();
  int PlaceNavButton(int y, TKivSpeedButton& nav);
  void HideBreakLines();
  void AdjustSelection();
  void ScrollInView(TKivSpeedButton& key);

  bool Topmost() const { return topmost_; }
  void SetTopmost(bool v);
  void Return();
  void GoHome();
  void Click() override;
  void TopButtonKeyDown(TControl& sender, int key, TShiftState shift);
  void SelectButton(TKivSpeedButton& key) { key.SetSelected(true); }
  void SelectNextButton(int step);
  int GetSelectedNumber() const;
  void UpNavigationClick(TControl& sender);
  void DownNavigationClick(TControl& sender);
  void ButtonChange(TControl& sender);
  void ButtonSelect(TControl& sender);

  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  int GetButtonCount() const { return ButtonCount(); }
  // The key at an index of the key list; none outside it.
  TKivSpeedButton* GetButton(int index) const;
  // The last key of the list with that tag, or none.
  TKivSpeedButton* GetButtonByTag(int tag) const;
  // The control at a position counted from 1 under the title button (navigation keys
  // included), or none.
  TKivSpeedButton* GetButtonAtPos(int pos) const;
  void RemoveLastButton();

  int ScrollTop() const { return window_.scrollTop; }
  int ScrollFit() const { return window_.scrollFit; }

  TControlContainer* ParentContainer() const override { return Parent(); }

  // The page events: OnShow and OnHide when Topmost turns on or off; OnEnter when the focus
  // comes into the bar from a control outside it (or from none); OnClick (the control's) on a
  // click on the bar's free area.
  // The bar comes to the front: runs before OnShow, so the page shows current values first.
  TNotifyEvent OnFront;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnEnter;
  // The bar is about to come to the front: fired before it is raised and takes the focus, so
  // that the panel showing the bars can make the bar's widget first. Not a page event.
  TNotifyEvent BeforeFront;

protected:
  void Resized() override { Resize(); }

private:
  void SetWindow(const TBarWindow& w);
  // The bar reached from here through title links; stops before a bar seen already, so a
  // cycle of links ends.
  TKivButtonBar* HomeBar();
  // Whether the title links from `from` come back to this bar.
  bool LinksReachThis(const TKivButtonBar* from) const;
  void FocusTitle();

  std::unique_ptr<TKivButton> topButton_;
  std::unique_ptr<TKivSpeedButton> upNavigation_;
  std::unique_ptr<TKivSpeedButton> downNavigation_;
  std::vector<std::unique_ptr<TControl>> ownedKeys_;
  std::vector<TKivSpeedButton*> buttons_;
  TBarWindow window_;
  bool topmost_ = false;
};

}  // namespace orbel
