// The Qt message boxes on the offscreen platform: no box opens, each question takes the answer
// that changes nothing and is logged with it; queued answers come first, in order.
#include <gtest/gtest.h>

#include <string>

#include "app/qt/message_box_presenter.h"

namespace orbel {
namespace {

TEST(QtMessageBoxPresenter, UnattendedEveryQuestionTakesTheAnswerThatChangesNothing) {
  QtMessageBoxPresenter boxes;
  ASSERT_TRUE(boxes.Unattended());
  SetMessageBoxPresenter(&boxes);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(AskWarningYesNo("Overwrite the kit?"));
  EXPECT_EQ(ShowMessageBoxT("Switch System Correction off?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ShowMessageBoxT("Save changes?", "Question", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(ShowMessageBoxT("Retry the sweep?", "Error", MB_RETRYCANCEL | MB_ICONERROR), IDCANCEL);
  ShowErrorBox("Cannot open the file");
  SetMessageBoxPresenter(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: Overwrite the kit? [No]\n"
            "Question: Switch System Correction off? [No]\n"
            "Question: Save changes? [Cancel]\n"
            "Error: Retry the sweep? [Cancel]\n"
            "Error: Cannot open the file [OK]\n");
}

TEST(QtMessageBoxPresenter, QueuedAnswersComeFirstWhenTheBoxOffersThem) {
  QtMessageBoxPresenter boxes;
  boxes.QueueAnswer(IDYES);
  boxes.QueueAnswer(IDRETRY);  // not offered by a Yes/No box: the rule answers
  boxes.QueueAnswer(IDOK);
  testing::internal::CaptureStderr();
  EXPECT_EQ(boxes.Show("Overwrite?", "Warning", MB_YESNO | MB_DEFBUTTON2), IDYES);
  EXPECT_EQ(boxes.Show("Overwrite?", "Warning", MB_YESNO), IDNO);
  EXPECT_EQ(boxes.Show("Continue?", "Warning", MB_OKCANCEL), IDOK);
  EXPECT_EQ(boxes.Show("Continue?", "Warning", MB_OKCANCEL), IDCANCEL);  // the queue is empty
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: Overwrite? [Yes]\n"
            "Warning: Overwrite? [No]\n"
            "Warning: Continue? [OK]\n"
            "Warning: Continue? [Cancel]\n");
}

}  // namespace
}  // namespace orbel
