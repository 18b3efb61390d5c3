// Synthetic mouse events on the main form: a press in a channel window makes it the active
// one, and the window under the pointer gets the events with its own coordinates.
#include "app/qt/graph_area_mouse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <filesystem>

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/editors/inplaced_edit.h"
#include "controls/soft_keys/soft_key.h"
#include "display/footer/channel_footer.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/display_settings.h"
#include "model/scan_range.h"
#include "model/channel/channel_accessors.h"
#include "support/scoped_install.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {

struct FormFixture {
  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TMain> main;
  QWidget form;
  DisplaySettings settings;
  std::unique_ptr<TGraphAreaMouse> mouse;

  FormFixture() {
    main = std::make_unique<TMain>(MainWindowModules{}, true);
    main->DelayedStartup();
    main->Controllers().Arrangement().SetChannelLayout(1);  // two windows side by side
    form.resize(800, 600);
    main->Controllers().Arrangement().SetGraphArea({0, 0, 800, 600});
    mouse = std::make_unique<TGraphAreaMouse>(form, *main, settings);
  }
  ~FormFixture() {
    mouse.reset();
    main->Shutdown();
    main.reset();
    std::filesystem::remove(TDisplayProperties::InterfaceFilePath(false));
  }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent e(type, QPointF(p), QPointF(form.mapToGlobal(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&form, &e);
  }
};

TEST(GraphAreaMouse, APressMakesItsWindowActiveAndAFooterClickReachesThatWindow) {
  FormFixture f;
  ASSERT_GE(f.main->Analyzer().ViewCount(), 2);
  ASSERT_EQ(f.main->Analyzer().ActiveView(), 0);
  const TRect second = f.main->Controllers().Arrangement().ViewBounds(1);
  const TRect paint = f.main->Controllers().ChannelWindows().View(1).PaintAreaRect();
  f.Send(QEvent::MouseButtonPress, {second.left + paint.left + 20, second.top + paint.top + 20});
  f.Send(QEvent::MouseButtonRelease, {second.left + paint.left + 20, second.top + paint.top + 20});
  EXPECT_EQ(f.main->Analyzer().ActiveView(), 1);
  // The start name of the second window's footer toggles that window's centre priority.
  TView& view = f.main->Controllers().ChannelWindows().View(1);
  view.UpdateFooter();
  const TRect name = view.Footer().Label(FooterLabel::StartName).rect;
  const QPoint at(second.left + (name.left + name.right) / 2, second.top + (name.top + name.bottom) / 2);
  f.Send(QEvent::MouseMove, at, Qt::NoButton);
  f.Send(QEvent::MouseButtonPress, at);
  f.Send(QEvent::MouseButtonRelease, at);
  EXPECT_TRUE(view.Channel().ScanRange->Plan().CenterPriority);
  EXPECT_FALSE(f.main->Controllers().ChannelWindows().View(0).Channel().ScanRange->Plan().CenterPriority);
}

// The marker keys reach the active window's diagram through the graph area while it lives;
// nothing painted yet, the editor has no readout to stand over and nothing opens.
TEST(GraphAreaMouse, MarkerKeysReachTheActiveDiagramOnlyWhileTheGraphAreaLives) {
  FormFixture f;
  ASSERT_TRUE(f.main->EditActiveMarkerStimulus);
  SetMarkerEnabled(GetActiveTraceOfActiveChannel(), 0, true);
  f.main->EditActiveMarkerStimulus();
  EXPECT_FALSE(f.mouse->Router(f.main->Analyzer().ActiveView()).Mouse(0).MarkerEditorOpen());
  f.mouse.reset();
  EXPECT_FALSE(f.main->EditActiveMarkerStimulus);
}

// "Edit Title Label" opens the title editor over the active window only, showing its title line.
TEST(GraphAreaMouse, TheTitleKeyOpensTheActiveWindowsTitleEditor) {
  FormFixture f;
  ASSERT_GE(f.main->Analyzer().ViewCount(), 2);
  f.main->Controllers().Arrangement().SetActiveView(1);
  f.main->Controllers().ChannelWindows().View(1).SetTitle("DUT 7");
  f.main->Controllers().SoftKeys().Pages().Key(KeyId::btEditTitleLabel).Execute();
  EXPECT_TRUE(f.main->Controllers().ChannelWindows().View(1).GetShowTitle());
  const TInplacedEdit* editor = f.mouse->Router(1).Popups().Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Text(), "DUT 7");
  EXPECT_EQ(f.mouse->Router(0).Popups().Editor(), nullptr);
  f.mouse.reset();
  EXPECT_FALSE(f.main->OpenTitleEditor);
}

}  // namespace
}  // namespace orbel::test
