/*
 * Checks which button a message box offers by default, which one counts when nobody can answer,
 * and where the text goes. The flags choose the group of buttons and the default within it. An
 * installed presenter gets the box and its answer is returned; without one the translated text is
 * written to stderr and the default button is returned. Translator and presenter are shared
 * settings, so the tests that install one remove it again at the end.
 */
#include "foundation/alerts/message_boxes.h"

#include "foundation/localisation/translate_hook.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel {
namespace {

// The default button, and the unattended answer: the one that changes nothing.
TEST(MessageBoxes, DefaultAndUnattendedButtonOfEveryGroup) {
  // A row gives the flags, the default button and the unattended answer. The last two can differ:
  // a plain yes/no question defaults to Yes, but unattended it counts as No.
  struct Case {
    int flags;
    int expected;
    int unattended;
  } cases[] = {
      {MB_OK, IDOK, IDOK},
      {MB_OKCANCEL, IDOK, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, IDCANCEL},
      {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDNO, IDNO},
      {MB_YESNO | MB_ICONQUESTION, IDYES, IDNO},
      {MB_YESNOCANCEL | MB_ICONWARNING, IDYES, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY, IDCANCEL},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON4, IDYES, IDNO},  // no fourth button: the first
      {MB_ICONINFORMATION, IDOK, IDOK},
      {0xF, IDOK, IDOK},  // unknown group
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultMessageBoxButton(c.flags), c.expected) << c.flags;
    EXPECT_EQ(UnattendedMessageBoxAnswer(c.flags), c.unattended) << c.flags;
  }
}

TEST(MessageBoxes, WithoutGuiTheyWriteTranslatedTextToStderrAndReturnTheDefault) {
  // Texts without a translation come back unchanged, which is why "Error" and "Info" appear as
  // they are in the expected output.
  SetTextTranslator([](const std::string& s) {
    if (s == "Warning") return std::string("Warnung");
    if (s == "Overwrite?") return std::string("Ueberschreiben?");
    return s;
  });
  testing::internal::CaptureStderr();
  // The answer is false because this question has No as its default button.
  EXPECT_FALSE(AskWarningYesNo("Overwrite?"));
  ShowErrorBox("Error -- PXI resource is busy: PXI1Slot5");
  // The default button is returned here, not the unattended answer, which would be IDCANCEL for
  // the same group.
  EXPECT_EQ(ShowMessageBoxT("Saved", "Info", MB_OKCANCEL | MB_ICONINFORMATION), IDOK);
  const std::string err = testing::internal::GetCapturedStderr();
  // The translator is removed before the comparisons, so later tests see the original texts.
  SetTextTranslator(nullptr);
  EXPECT_EQ(err,
            "Warnung: Ueberschreiben?\n"
            "Error: Error -- PXI resource is busy: PXI1Slot5\n"
            "Info: Saved\n");
  EXPECT_EQ(TranslateText("Warning"), "Warning") << "identity once the translator is removed";
}

TEST(MessageBoxes, InstalledPresenterShowsTheBox) {
  struct Recorder : MessageBoxPresenter {
    int answer = IDYES;
    std::string text, caption;
    int flags = -1;
    int Show(const std::string& t, const std::string& c, int f) override {
      text = t;
      caption = c;
      flags = f;
      return answer;
    }
  } recorder;
  EXPECT_EQ(InstalledMessageBoxPresenter(), nullptr);
  SetMessageBoxPresenter(&recorder);
  EXPECT_EQ(InstalledMessageBoxPresenter(), &recorder);
  EXPECT_TRUE(AskWarningYesNo("Really?"));
  // 0x134 is MB_YESNO (4), MB_ICONWARNING (0x30) and MB_DEFBUTTON2 (0x100) together.
  EXPECT_EQ(recorder.flags, 0x134);
  EXPECT_EQ(recorder.caption, "Warning");
  recorder.answer = IDNO;
  EXPECT_FALSE(AskWarningYesNo("Really?"));
  ShowWarningBox("Careful");
  // MB_OK is 0, so a box with a single button passes just its icon: 0x30 for a warning, 0x10 for
  // an error.
  EXPECT_EQ(recorder.flags, 0x30);
  ShowErrorBox("Broken");
  EXPECT_EQ(recorder.flags, 0x10);
  EXPECT_EQ(recorder.caption, "Error");
  EXPECT_EQ(recorder.text, "Broken");
  // The recorder is a local object, so the pointer to it must be withdrawn before the test
  // returns.
  SetMessageBoxPresenter(nullptr);
}

}  // namespace
}  // namespace orbel
