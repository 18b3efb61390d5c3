#pragma once
// The Qt side of the in-place editor and list: an edit box (QLineEdit) with its caption label
// and spin button, and a list (QListWidget), placed in the parent widget. Both deliver their
// window's events to the plain editor or list and show its state. The window that had the
// focus is held as a guarded pointer, so a window that has gone is never focused.
#include "controls/editors/inplaced_edit.h"
#include "controls/editors/inplaced_list_box.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;

namespace orbel {

class TLbSpeedButtonWidget;

namespace qt_detail {
class TEditBox;
class TListWidget;
class TParentResizeFilter;

// The window that had the focus when a short-lived control opened, held guarded, and the one
// report of the control's focus loss.
class TFocusReturn {
public:
  TFocusReturn();
  // Gives the focus back to that window, or takes it from `own` when the window has gone.
  void Restore(QWidget* own);
  // True the first time only, whether the platform or Restore saw the loss first.
  bool FirstLoss();

private:
  QPointer<QWidget> previous_;
  bool lost_ = false;
};
}  // namespace qt_detail

class TInplacedEditWidget final : public TInplacedEditView {
public:
  explicit TInplacedEditWidget(QWidget* parent);
  ~TInplacedEditWidget() override;

  void Bind(TInplacedEdit& editor) override;
  void TakeFocus() override;
  void RestoreFocus() override;
  int TextWidth(std::string_view text) override;
  int ParentWidth() override;
  void Changed() override;

  QLineEdit* EditBox() const;
  QWidget* SpinButton() const;
  QLabel* Label() const;

private:
  friend class qt_detail::TEditBox;
  void ReportFocusEntered();
  void ReportFocusLost();

  TInplacedEdit* editor_ = nullptr;
  QPointer<QWidget> parent_;
  qt_detail::TFocusReturn focusReturn_;
  QPointer<qt_detail::TEditBox> box_;
  QPointer<QLabel> label_;
  QPointer<TLbSpeedButtonWidget> spin_;
  std::unique_ptr<qt_detail::TParentResizeFilter> resizeFilter_;
  bool focusEntered_ = false;
  bool syncing_ = false;
};

class TInplacedListBoxWidget final : public TInplacedListBoxView {
public:
  explicit TInplacedListBoxWidget(QWidget* parent);
  ~TInplacedListBoxWidget() override;

  void Bind(TInplacedListBox& list) override;
  void TakeFocus() override;
  void RestoreFocus() override;
  int TextWidth(std::string_view text) override;
  int ItemHeight() override;
  void Changed() override;

  QListWidget* List() const;

private:
  friend class qt_detail::TListWidget;
  void ReportFocusLost();

  TInplacedListBox* list_ = nullptr;
  qt_detail::TFocusReturn focusReturn_;
  QPointer<qt_detail::TListWidget> widget_;
};

}  // namespace orbel
