#pragma once
// The "Write" and "Close" buttons of the small forms that write into the analyzer's memory:
// "Write" shows the mark of a write that held, which moves the focus to "Close"; "Close"
// closes the dialog with Cancel.
#include <QString>

#include <functional>
#include <utility>

class QDialog;
class QPushButton;

namespace orbel {

// The caption of "Write", with the mark when the last write held.
QString WriteCaption(bool written);

// run does the form's write and answers whether it held; refresh shows the form anew.
void ConnectWriteAndClose(QDialog& dialog, QPushButton& write, QPushButton& close, std::function<bool()> run,
                          std::function<void()> refresh);
// The same for a form's logic with WriteClick() and WriteMark(); it must outlive the dialog.
template <class Logic>
void ConnectWriteAndClose(QDialog& dialog, QPushButton& write, QPushButton& close, Logic& logic,
                          std::function<void()> refresh) {
  ConnectWriteAndClose(
      dialog, write, close,
      [&logic] {
        logic.WriteClick();
        return logic.WriteMark();
      },
      std::move(refresh));
}

}  // namespace orbel
