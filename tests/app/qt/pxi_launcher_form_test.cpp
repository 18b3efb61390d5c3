// The launcher's dialog on the offscreen platform: it shows the logic's rows, follows the
// check box and the current row, and without a display the presenter answers unattended.
#include "app/qt/pxi_launcher_form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace orbel {
namespace {

TEST(PxiLauncherForm, ShowsTheRowsAndFollowsClicks) {
  platform::PxiModuleInfo modules[2];
  std::strcpy(modules[0].resourceName, "Busy");
  modules[0].running = true;
  std::strcpy(modules[1].resourceName, "Free");
  TPxiLauncher launcher([](const std::string& name) { return name == "Simulator2"; });
  launcher.SetModules(modules, 2);
  TPxiLauncherForm form(launcher);
  form.show();
  EXPECT_EQ(form.windowTitle(), "PXI VNA Launcher");
  QTableWidget& list = form.sgPxiList();
  ASSERT_EQ(list.rowCount(), 2);
  QCoreApplication::processEvents();
  // Room for three whole rows, no scroll bar for two.
  EXPECT_EQ(list.viewport()->height(), 3 * list.rowHeight(0));
  EXPECT_FALSE(list.verticalScrollBar()->isVisible());
  EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
  EXPECT_EQ(list.item(0, 4)->text(), "Running");
  EXPECT_EQ(list.horizontalHeaderItem(1)->text(), "Name");
  EXPECT_FALSE(form.btRun().isEnabled());
  list.setCurrentCell(1, 0);
  EXPECT_TRUE(form.btRun().isEnabled());
  EXPECT_EQ(launcher.ChosenName(), "Free");
  form.cbSimulate().click();
  EXPECT_TRUE(launcher.Simulate());
  ASSERT_EQ(list.rowCount(), 16);
  EXPECT_EQ(list.item(15, 1)->text(), "Simulator16");
  QCoreApplication::processEvents();
  // Eight whole rows of the sixteen show, the rest scroll; nothing scrolls sideways.
  EXPECT_EQ(list.viewport()->height(), 8 * list.rowHeight(0));
  EXPECT_TRUE(list.verticalScrollBar()->isVisible());
  EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
  EXPECT_LE(list.horizontalHeader()->length(), list.viewport()->width());
  EXPECT_GT(form.btRun().y(), list.geometry().bottom());
  EXPECT_LE(form.btRun().geometry().bottom(), form.height());
  list.setCurrentCell(1, 0);
  EXPECT_FALSE(form.btRun().isEnabled());  // Simulator2 is held by another program
}

TEST(PxiLauncherForm, OffscreenThePresenterAnswersItself) {
  TPxiLauncher launcher([](const std::string&) { return false; });
  launcher.SetSimulate(true);
  testing::internal::CaptureStderr();
  EXPECT_EQ(QtLauncherPresenter().ShowModal(launcher), ModalResult::Ok);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "PXI VNA Launcher: Run Simulator1\n");
  EXPECT_EQ(launcher.ChosenName(), "Simulator1");
}

}  // namespace
}  // namespace orbel
