/*
 * Answers message box requests described by Windows-style flags, with a real dialog or without
 * one. Show opens a dialog if the platform is attended and no answer is queued; otherwise a queued
 * answer or the unattended rule decides, and the question is logged. ShowDialog turns the flags
 * into icon and buttons and the clicked button back into a result.
 */
#include "app/qt/message_box_presenter.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/localisation/translate_hook.h"

namespace orbel {
namespace {

bool Offers(const std::vector<int>& buttons, int answer) {
  return std::find(buttons.begin(), buttons.end(), answer) != buttons.end();
}

QMessageBox::Icon IconOf(int flags) {
  // The icon is one value within these bits, not a set of flags: 0x30 contains the bits of 0x10
  // and 0x20, so it is compared whole.
  switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The role steers where Qt places a button; the result comes from the button itself.
QMessageBox::ButtonRole RoleOf(int result) {
  switch (result) {
    case IDOK:
    case IDYES:
    case IDRETRY:
    case IDTRYAGAIN:
    case IDCONTINUE: return QMessageBox::AcceptRole;
    case IDNO: return QMessageBox::NoRole;
    default: return QMessageBox::RejectRole;
  }
}

}  // namespace

const char* MessageBoxButtonText(int result) {
  switch (result) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    default: return "?";
  }
}

QtMessageBoxPresenter::QtMessageBoxPresenter() : unattended_(QGuiApplication::platformName() == "offscreen") {}

int QtMessageBoxPresenter::Show(const std::string& text, const std::string& caption, int flags) {
  // A queued answer wins even where a display is present.
  if (!unattended_ && queued_.empty()) return ShowDialog(text, caption, flags);
  int answer = UnattendedMessageBoxAnswer(flags);
  if (!queued_.empty()) {
    if (Offers(MessageBoxButtons(flags), queued_.front())) answer = queued_.front();
    // Taken off even when the box does not offer it, so a queued Yes on an OK box is spent and
    // later answers stay with their boxes.
    queued_.pop_front();
  }
  std::fprintf(stderr, "%s: %s [%s]\n", caption.c_str(), text.c_str(), MessageBoxButtonText(answer));
  std::fflush(stderr);
  return answer;
}

int QtMessageBoxPresenter::ShowDialog(const std::string& text, const std::string& caption, int flags) const {
  QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text));
  const std::vector<int> buttons = MessageBoxButtons(flags);
  const int byDefault = DefaultMessageBoxButton(flags);
  // Escape thus gives the same answer as an unattended run.
  const int onEscape = UnattendedMessageBoxAnswer(flags);
  std::vector<std::pair<QPushButton*, int>> added;
  for (int id : buttons) {
    QPushButton* b = box.addButton(QString::fromStdString(TranslateText(MessageBoxButtonText(id))), RoleOf(id));
    added.emplace_back(b, id);
    if (id == byDefault) box.setDefaultButton(b);
    if (id == onEscape) box.setEscapeButton(b);
  }
  box.exec();
  // For buttons added this way exec returns no usable id, so the clicked button is looked up.
  for (const auto& [button, id] : added)
    if (box.clickedButton() == button) return id;
  return onEscape;
}

}  // namespace orbel
