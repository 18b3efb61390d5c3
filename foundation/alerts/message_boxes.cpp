/*
 * Derives a box's buttons and its default answer from the flags, and gets the reply from the
 * installed presenter or, without one, from the flags alone. The error, warning and question
 * helpers all pass through ShowMessageBoxT, which translates, into ShowMessageBoxUntranslated, the
 * one place that chooses between presenter and stderr.
 */
#include "foundation/alerts/message_boxes.h"

#include "foundation/localisation/translate_hook.h"

#include <algorithm>
#include <cstdio>

namespace orbel {
namespace {

MessageBoxPresenter*& presenter() {
  static MessageBoxPresenter* p = nullptr;
  return p;
}

}  // namespace

void SetMessageBoxPresenter(MessageBoxPresenter* p) { presenter() = p; }
MessageBoxPresenter* InstalledMessageBoxPresenter() { return presenter(); }

std::vector<int> MessageBoxButtons(int flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
  }
}

int DefaultMessageBoxButton(int flags) {
  const std::vector<int> buttons = MessageBoxButtons(flags);
  // Bits 8 to 11 give the zero-based position: MB_YESNO | MB_DEFBUTTON2 is 0x104, index 1, so
  // IDNO. With MB_DEFBUTTON3 index 2 is past the end and IDYES is returned.
  const std::size_t index = static_cast<std::size_t>((flags >> 8) & 0xF);
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int UnattendedMessageBoxAnswer(int flags) {
  const std::vector<int> buttons = MessageBoxButtons(flags);
  // The order decides for MB_YESNOCANCEL, which has both: Cancel wins. MB_ABORTRETRYIGNORE has
  // neither and falls through to its default.
  for (int quiet : {IDCANCEL, IDNO})
    if (std::find(buttons.begin(), buttons.end(), quiet) != buttons.end()) return quiet;
  return DefaultMessageBoxButton(flags);
}

int ShowMessageBoxT(const std::string& text, const std::string& caption, int flags) {
  return ShowMessageBoxUntranslated(TranslateText(text), TranslateText(caption), flags);
}

int ShowMessageBoxUntranslated(const std::string& text, const std::string& caption, int flags) {
  if (MessageBoxPresenter* p = presenter()) return p->Show(text, caption, flags);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  return DefaultMessageBoxButton(flags);
}

void ShowErrorBox(const std::string& text) { ShowMessageBoxT(text, "Error", MB_ICONERROR); }

void ShowWarningBox(const std::string& text) { ShowMessageBoxT(text, "Warning", MB_ICONWARNING); }

bool AskWarningYesNo(const std::string& text) {
  // Without a presenter the answer is the second button, IDNO, hence false.
  return ShowMessageBoxT(text, "Warning", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

}  // namespace orbel
