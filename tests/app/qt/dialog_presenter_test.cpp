// The Qt file and colour dialogs on the offscreen platform: no dialog opens, each is cancelled
// unless an answer was queued, and the filter reaches Qt in its own form.
#include <gtest/gtest.h>

#include <string>

#include "app/qt/dialog_presenter.h"

namespace orbel {
namespace {

TEST(QtDialogPresenter, OffscreenEveryDialogIsCancelledUnlessAnAnswerWasQueued) {
  QtDialogPresenter dialogs;
  ASSERT_TRUE(dialogs.Unattended());
  FileDialogRequest request;
  request.save = true;
  request.filter = "Calibration files (*.cal)|*.cal|All files (*.*)|*.*";
  EXPECT_EQ(dialogs.ChooseFile(request), std::nullopt);
  EXPECT_EQ(dialogs.ChooseColor(RGB(1, 2, 3)), std::nullopt);
  dialogs.QueueFile("/tmp/x.cal");
  dialogs.QueueColor(RGB(4, 5, 6));
  EXPECT_EQ(dialogs.ChooseFile(request), std::optional<std::string>("/tmp/x.cal"));
  EXPECT_EQ(dialogs.ChooseColor(RGB(1, 2, 3)), std::optional<TColor>(RGB(4, 5, 6)));
  EXPECT_EQ(dialogs.ChooseFile(request), std::nullopt) << "one answer, one dialog";
  EXPECT_EQ(dialogs.FileRequests().size(), 3u);
  EXPECT_EQ(dialogs.ColorRequests().size(), 2u);
}

TEST(QtDialogPresenter, TheFilterTakesQtsForm) {
  const struct {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"Calibration files (*.cal)|*.cal|All files (*.*)|*.*", "Calibration files (*.cal);;All files (*.*)"},
      {"States|*.sta;*.cfg", "States (*.sta *.cfg)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QtFileDialogFilter(c.filter), c.qt) << c.filter;
}

}  // namespace
}  // namespace orbel
