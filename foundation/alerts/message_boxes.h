#pragma once
// The message boxes through which the program reports to the user. Texts and captions are
// translated (translate_hook.h); the flags and results are the Windows message-box values that
// callers pass and compare. The GUI installs a presenter that shows real boxes; without one a
// box never blocks: it writes caption and text to stderr and answers with its default button.
#include <exception>
#include <string>
#include <vector>

namespace orbel {

// Button groups (the low four bits of the flags).
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_RETRYCANCEL = 0x5;
inline constexpr int MB_CANCELTRYCONTINUE = 0x6;
// Icons.
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;
// Default button (first when none is named).
inline constexpr int MB_DEFBUTTON1 = 0x000;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;
inline constexpr int MB_DEFBUTTON4 = 0x300;
// Results: the button pressed.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// What the GUI implements: shows a modal box (texts already translated) and returns the
// button pressed.
class MessageBoxPresenter {
public:
  virtual ~MessageBoxPresenter() = default;
  virtual int Show(const std::string& text, const std::string& caption, int flags) = 0;
};

// Installs the GUI's presenter (not owned); nullptr goes back to stderr. Main thread only.
void SetMessageBoxPresenter(MessageBoxPresenter* presenter);
// The installed presenter; null while the stand-in answers.
MessageBoxPresenter* InstalledMessageBoxPresenter();

// The buttons of a flags value, left to right; an unknown group shows OK alone.
std::vector<int> MessageBoxButtons(int flags);
// The button that Enter presses: the named default, or the first when that is out of range.
int DefaultMessageBoxButton(int flags);
// The answer to a box that nobody sees (no display, an unattended run): the one that changes
// nothing, Cancel when the box has it, else No, else its default button.
int UnattendedMessageBoxAnswer(int flags);

void ShowErrorBox(const std::string& text);
// Runs `run`; a failure's text goes to an error box (an error under a key or menu item would
// otherwise show nothing).
template <class F>
void ShowFailureInBox(F&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}
void ShowWarningBox(const std::string& text);
// Yes and No with No as the default; true exactly for Yes.
bool AskWarningYesNo(const std::string& text);
int ShowMessageBoxT(const std::string& text, const std::string& caption, int flags);
// The same box with text and caption as they stand (a form whose messages are not translated).
int ShowMessageBoxUntranslated(const std::string& text, const std::string& caption, int flags);

}  // namespace orbel
