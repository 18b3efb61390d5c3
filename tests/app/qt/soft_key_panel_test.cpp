// The soft-key panel and the bottom panel in the main form, offscreen, with hand-made pages:
// walking the tree with the keys, a long page paging through its keys, page events, a value
// key's editor over its second line, and the panels following the main window's flags and its
// bottom-panel operation.
#include "app/qt/soft_key_panel.h"

#include "app/main_window.h"
#include "app/qt/cellar_widget.h"
#include "app/qt/main_window_form.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/qt/offscreen_paint.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "model/cable_table.h"
#include "platform/poll_event_loop.h"
#include "support/app/recording_icm_config.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orbel {
namespace {

constexpr int kPanelWidth = 140, kPanelHeight = 8 * 23;

void SendKey(QWidget& w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
}

void Click(QWidget& w, QPoint p) {
  QMouseEvent press(QEvent::MouseButtonPress, p, w.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, w.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class SoftKeyPanelTest : public testing::Test {
protected:
  SoftKeyPanelTest() {
    platform::installMainLoop(&loop);
    root = &MakePage("Main Menu", nullptr, {"Stimulus", "Format", "Display"});
    format = &MakePage("Format", root, {"Log Mag", "Phase"});
    Key(*root, 1).SetLink(format);
    display = &MakePage("Display", root, {"Lines"});
    Key(*root, 2).SetLink(display);
    lines = &MakePage("Lines", display, {"Data Trace Style"});
    Key(*display, 0).SetLink(lines);
    style = &MakePage("Data Trace Style", lines, {"Solid", "Dash"});
    Key(*lines, 0).SetLink(style);
    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i) many.push_back("Key " + std::to_string(i));
    long_ = &MakePage("Long", root, many);
    window.resize(kPanelWidth, kPanelHeight);
    panel = std::make_unique<TSoftKeyPanel>(&window);
    panel->setGeometry(0, 0, kPanelWidth, kPanelHeight);
    window.show();
  }
  ~SoftKeyPanelTest() override {
    panel.reset();
    platform::installMainLoop(nullptr);
  }
  TKivButtonBar& MakePage(const std::string& title, TKivButtonBar* parent, const std::vector<std::string>& keys) {
    auto page = std::make_unique<TKivButtonBar>();
    page->SetParent(&container);
    page->TopButton().SetCaption(title);
    page->TopButton().SetLink(parent);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      TKivSpeedButton& key = page->CreateButton();
      key.SetTop(static_cast<int>(i));
      key.SetCaption(keys[i]);
    }
    page->Loaded();
    pages.push_back(std::move(page));
    return *pages.back();
  }
  static TKivSpeedButton& Key(TKivButtonBar& page, int i) { return *page.GetButton(i); }
  std::vector<TKivButtonBar*> All() const {
    std::vector<TKivButtonBar*> all;
    for (const auto& p : pages) all.push_back(p.get());
    return all;
  }
  // The panel's widget in front, as the panel stacks them.
  QWidget* FrontWidget() const {
    for (auto it = panel->children().rbegin(); it != panel->children().rend(); ++it)
      if (auto* w = qobject_cast<QWidget*>(*it); w && w->isVisible()) return w;
    return nullptr;
  }
  QWidget& Title(TKivButtonBar& page) { return panel->WidgetOf(page)->Title(); }
  // The panel as shown on the screen, where the page's title lies.
  QImage PanelTitle(const TKivButtonBar& page) {
    const TKivButton& t = page.TopButton();
    return Rgb(panel->grab().toImage()).copy(panel->PageRect().left() + t.Left(), t.Top(), t.Width(), t.Height());
  }
  static QImage TitlePainted(TKivButtonBar& page) {
    TKivButton& t = page.TopButton();
    return Rgb(PaintOffscreen(t.Width(), t.Height(), page.Color(), [&t](TCanvas& c) { t.Paint(c); }));
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TControlContainer container;
  std::vector<std::unique_ptr<TKivButtonBar>> pages;
  TKivButtonBar *root, *format, *display, *lines, *style, *long_;
  QWidget window;
  std::unique_ptr<TSoftKeyPanel> panel;
};

TEST_F(SoftKeyPanelTest, DownAndEnterOpenASubPageWhoseTitleTheyDrawAndEscapeReturns) {
  panel->AdoptPages(All());
  EXPECT_EQ(panel->WidgetOf(*root), nullptr) << "no widget before the page comes to the front";
  root->SetTopmost(true);
  ASSERT_NE(panel->WidgetOf(*root), nullptr);
  EXPECT_EQ(panel->WidgetOf(*format), nullptr);
  EXPECT_EQ(panel->WidgetOf(*root)->geometry(),
            QRect(kBtnSpacerLeftWidth, 0, kPanelWidth - kBtnSpacerLeftWidth - kBtnSpacerRightWidth, kPanelHeight));
  const QImage rootTitle = PanelTitle(*root);
  EXPECT_EQ(rootTitle, TitlePainted(*root));

  SendKey(Title(*root), Qt::Key_Down);
  SendKey(Title(*root), Qt::Key_Down);
  SendKey(Title(*root), Qt::Key_Return);
  ASSERT_TRUE(format->Topmost());
  ASSERT_NE(panel->WidgetOf(*format), nullptr);
  EXPECT_EQ(FrontWidget(), panel->WidgetOf(*format));
  EXPECT_FALSE(panel->WidgetOf(*root)->isVisible()) << "one page shown at a time";
  const QImage formatTitle = PanelTitle(*format);
  EXPECT_EQ(formatTitle, TitlePainted(*format)) << "the sub-page's title is what the panel shows";
  EXPECT_NE(formatTitle, rootTitle);

  SendKey(Title(*format), Qt::Key_Escape);
  EXPECT_TRUE(root->Topmost());
  EXPECT_EQ(FrontWidget(), panel->WidgetOf(*root));
  EXPECT_EQ(PanelTitle(*root), rootTitle);
}

TEST_F(SoftKeyPanelTest, HomeFromADeepPageGoesToTheRootAndEscapeOnTheRootDoesNothing) {
  panel->AdoptPages(All());
  int rootShows = 0, rootHides = 0;
  root->OnShow = [&](TControl&) { ++rootShows; };
  root->OnHide = [&](TControl&) { ++rootHides; };
  style->SetTopmost(true);
  SendKey(Title(*style), Qt::Key_Home);
  EXPECT_TRUE(root->Topmost());
  EXPECT_EQ(FrontWidget(), panel->WidgetOf(*root));
  EXPECT_EQ(rootShows, 1);
  SendKey(Title(*root), Qt::Key_Escape);
  SendKey(Title(*root), Qt::Key_Left);
  EXPECT_TRUE(root->Topmost());
  EXPECT_EQ(rootShows, 1);
  EXPECT_EQ(rootHides, 0);
  // The pages met on the way down never came to the front, so they have no widgets.
  EXPECT_EQ(panel->WidgetOf(*lines), nullptr);
  EXPECT_EQ(panel->WidgetOf(*display), nullptr);
}

TEST_F(SoftKeyPanelTest, APageWithMoreKeysThanFitShowsItsNavigationKeysAndPagesThroughThem) {
  panel->AdoptPages(All());
  long_->SetTopmost(true);
  const int fit = long_->ScrollFit();
  ASSERT_GT(fit, 0);
  ASSERT_LT(fit, long_->ButtonCount());
  EXPECT_TRUE(long_->DownNavigation().Visible());
  EXPECT_FALSE(Key(*long_, fit).Visible());
  TKivButtonBarWidget& widget = *panel->WidgetOf(*long_);
  const TKivSpeedButton& down = long_->DownNavigation();
  Click(widget, QPoint(down.Left() + down.Width() / 2, down.Top() + down.Height() / 2));
  EXPECT_EQ(long_->ScrollTop(), fit);
  EXPECT_TRUE(long_->UpNavigation().Visible());
  EXPECT_TRUE(Key(*long_, fit).Visible());
  EXPECT_FALSE(Key(*long_, 0).Visible());
  SendKey(Title(*long_), Qt::Key_End);  // no key of the page's rules: nothing moves
  EXPECT_EQ(long_->ScrollTop(), fit);
  for (int i = 0; i < long_->ButtonCount(); ++i) SendKey(Title(*long_), Qt::Key_Down);
  EXPECT_EQ(long_->GetSelectedNumber(), long_->ButtonCount() - 1);
  EXPECT_TRUE(Key(*long_, long_->ButtonCount() - 1).Visible()) << "the selection pages the list along";
}

TEST_F(SoftKeyPanelTest, OpeningThePageInFrontAgainFiresNoPageEvents) {
  panel->AdoptPages(All());
  Key(*format, 0).SetLink(format);  // a key that opens its own page
  root->SetTopmost(true);
  SendKey(Title(*root), Qt::Key_Down);
  SendKey(Title(*root), Qt::Key_Down);
  SendKey(Title(*root), Qt::Key_Return);
  std::vector<std::string> events;
  format->OnShow = [&](TControl&) { events.push_back("show"); };
  format->OnHide = [&](TControl&) { events.push_back("hide"); };
  root->OnShow = [&](TControl&) { events.push_back("root show"); };
  Key(*format, 0).Execute();
  format->SetTopmost(true);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(format->Topmost());
}

TEST_F(SoftKeyPanelTest, AValueKeyOpensItsEditorOverItsSecondLine) {
  TKivButtonBar& page = MakePage("Stimulus", root, {});
  TKivEditButton& center = page.CreateButton<TKivEditButton>();
  center.SetCaption("Center");
  center.SetSubCaption("2.4 GHz");
  double value = 2.4e9;
  center.OnGetValue = [&] { return value; };
  center.OnSetValue = [&](double v) { value = v; };
  page.Loaded();
  panel->AdoptPages(All());
  EXPECT_EQ(center.EditorHost(), nullptr);
  page.SetTopmost(true);
  ASSERT_NE(center.EditorHost(), nullptr) << "the page's widget hosts its keys' editors";
  TKivButtonBarWidget& widget = *panel->WidgetOf(page);
  QApplication::processEvents();  // the keys are painted, which places their second lines
  Click(widget, QPoint(center.Left() + 5, center.Top() + 5));
  ASSERT_NE(center.InplacedEdit(), nullptr);
  const QList<QLineEdit*> boxes = widget.findChildren<QLineEdit*>();
  ASSERT_EQ(boxes.size(), 1);
  const TRect sub = center.SubCaptRect();
  ASSERT_GT(sub.Width(), 0);
  EXPECT_EQ(boxes[0]->geometry(),
            QRect(center.Left() + sub.left - 2, center.Top() + sub.top - 2, sub.Width() + 2, sub.Height() + 2));
  panel.reset();
  EXPECT_EQ(center.EditorHost(), nullptr) << "the panel takes its hosts with it";
  EXPECT_FALSE(static_cast<bool>(page.BeforeFront));
}

// The main form with a main window behind it: the panels follow its flags and its bottom panel.
class MainFormPanels : public testing::Test {
protected:
  MainFormPanels() {
    platform::installMainLoop(&loop);
    MainWindowModules m;
    m.display = &displayProperties;
    m.markers = &markers;
    m.calKits = &kits;
    m.panelsChanged = [this] {
      if (form) form->ApplyPanels(*main);
    };
    m.adoptSoftKeyPages = [this](const std::vector<TKivButtonBar*>& p) { form->SoftKeyBar().AdoptPages(p); };
    main = std::make_unique<TMain>(std::move(m), false);
    TMainForm::Hooks hooks;
    hooks.resized = [this](int w, int h) { main->Controllers().Panels().SetClientSize(w, h); };
    hooks.cellarSplitterMoved = [this](int h) { main->Controllers().Cellar().SplitterMoved(h); };
    form = std::make_unique<TMainForm>(std::move(hooks));
    markerTable = new QWidget;
    segments = new QWidget;
    form->Cellar().AddEditor(CellarEditor::MarkerTable, markerTable);
    form->Cellar().AddEditor(CellarEditor::SegmEdit, segments);
    main->DelayedStartup();
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
  }
  ~MainFormPanels() override {
    main->Shutdown();
    form.reset();
    main.reset();
    platform::installMainLoop(nullptr);
    std::filesystem::remove(TDisplayProperties::InterfaceFilePath(false));
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TMarkerProperties markers;
  TDisplayProperties displayProperties{markers};
  TCalKitsDM kits;
  TControlContainer container;
  TKivButtonBar& Root() { return *main->Controllers().SoftKeys().Keys().Page("bbMain"); }
  std::unique_ptr<TMain> main;
  std::unique_ptr<TMainForm> form;
  QWidget *markerTable, *segments;
};

TEST_F(MainFormPanels, TheSoftKeyPanelSitsAtTheRightAndFollowsTheLocks) {
  const int width = main->Controllers().SoftKeys().PanelWidth();
  ASSERT_GT(width, 0);
  const int status = main->Controllers().Status().Bar().Height();
  EXPECT_EQ(form->SoftKeyBar().geometry(), QRect(1000 - width, 0, width, 700 - status));
  EXPECT_TRUE(form->SoftKeyBar().isVisible());
  EXPECT_EQ(form->GraphArea().geometry(), QRect(0, 0, 1000 - width, 700 - status));
  EXPECT_EQ(main->Controllers().Arrangement().ViewBounds(0), (TRect{0, 0, 1000 - width, 700 - status}));
  // The start-up brought the root page to the front: its title is drawn at the panel's top.
  ASSERT_TRUE(Root().Topmost());
  TKivButtonBarWidget* root = form->SoftKeyBar().WidgetOf(Root());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->geometry(), form->SoftKeyBar().PageRect());
  TKivButton& title = Root().TopButton();
  const QImage shown = Rgb(form->grab().toImage())
                           .copy(1000 - width + kBtnSpacerLeftWidth, 0, title.Width(), title.Height());
  EXPECT_EQ(shown, Rgb(PaintOffscreen(title.Width(), title.Height(), Root().Color(),
                                      [&title](TCanvas& c) { title.Paint(c); })));
  main->Controllers().Locks().BeginOffsetAdjustLock();
  EXPECT_FALSE(form->SoftKeyBar().isEnabled());
  EXPECT_FALSE(form->LeftFrame().isEnabled());
  main->Controllers().Locks().EndOffsetAdjustLock(true);
  EXPECT_TRUE(form->SoftKeyBar().isEnabled());
  EXPECT_TRUE(form->LeftFrame().isEnabled());
  main->Controllers().Locks().SetRemoteState(1);
  EXPECT_TRUE(form->SoftKeyBar().isEnabled());
  EXPECT_FALSE(form->LeftFrame().isEnabled());
  main->Controllers().Locks().SetRemoteState(0);
  main->Controllers().Panels().HideDisplay();
  EXPECT_FALSE(form->SoftKeyBar().isVisible());
  EXPECT_FALSE(form->LeftFrame().isVisible());
  main->Controllers().Panels().ShowDisplay();
  EXPECT_TRUE(form->LeftFrame().isVisible());
}

TEST_F(MainFormPanels, TheBottomPanelIsAShareOfTheClientHeightAndKeepsAnotherEditor) {
  EXPECT_FALSE(form->Cellar().isVisible());
  markers.SetMarkerTable(true);
  const int status = main->Controllers().Status().Bar().Height();
  const int height = static_cast<int>(700 * 0.312);
  const QRect cellar = form->Cellar().geometry();
  EXPECT_EQ(cellar.height(), height);
  EXPECT_EQ(cellar.bottom() + 1, 700 - status);
  EXPECT_TRUE(form->Cellar().isVisible());
  EXPECT_TRUE(form->CellarSplitter().isVisible());
  EXPECT_EQ(form->CellarSplitter().geometry().bottom() + 1, cellar.top());
  EXPECT_EQ(form->GraphArea().geometry().bottom() + 1, form->CellarSplitter().geometry().top());
  EXPECT_TRUE(markerTable->isVisible());
  EXPECT_EQ(markerTable->geometry(), QRect(0, 0, cellar.width(), height)) << "the editor fills the panel";

  main->Controllers().Cellar().Show(CellarEditor::SegmEdit, true);
  EXPECT_TRUE(segments->isVisible());
  EXPECT_FALSE(markerTable->isVisible());
  main->Controllers().Cellar().Show(CellarEditor::SegmEdit, false);
  EXPECT_TRUE(markerTable->isVisible()) << "the marker table comes back to the front";
  main->Controllers().Cellar().Show(CellarEditor::SegmEdit, true);
  markers.SetMarkerTable(false);
  EXPECT_TRUE(form->Cellar().isVisible()) << "the panel stays while another editor shows";
  EXPECT_TRUE(form->CellarSplitter().isVisible());
  EXPECT_TRUE(segments->isVisible());
  main->Controllers().Cellar().Show(CellarEditor::SegmEdit, false);
  EXPECT_FALSE(form->Cellar().isVisible());
  EXPECT_FALSE(form->CellarSplitter().isVisible());
  EXPECT_EQ(form->GraphArea().geometry().bottom() + 1, 700 - status);
}

TEST_F(MainFormPanels, DraggingTheSplitterSetsTheBottomPanelsShare) {
  main->Controllers().Cellar().Show(CellarEditor::SegmEdit, true);
  QWidget& splitter = form->CellarSplitter();
  const int leftHeight = form->LeftFrame().height();
  const QPoint middle(10, splitter.height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, middle, splitter.mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&splitter, &press);
  // Dragged up by 100 pixels: the panel grows by as much.
  const int before = form->Cellar().height();
  const QPoint up(10, middle.y() - 100);
  QMouseEvent move(QEvent::MouseMove, up, splitter.mapToGlobal(up), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&splitter, &move);
  EXPECT_EQ(form->Cellar().height(), before + 100);
  EXPECT_EQ(main->Controllers().Cellar().Panel().Ratio(), static_cast<double>(before + 100) / 700);
  EXPECT_EQ(form->LeftFrame().height(), leftHeight);
}

// Every editor that has a widget gets one in the panel, and the marker table's repaint reaches
// its widget.
TEST(CellarEditorWidgets, EveryEditorWithAWidgetJoinsThePanel) {
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCableTable cables;
  test::RecordingIcm icm;
  MainWindowModules m;
  m.display = &display;
  m.markers = &markers;
  m.cableTable = &cables;
  m.icmConfig = &icm;
  TMain main(std::move(m), true);
  TCellarWidget cellar;
  AddCellarEditorWidgets(cellar, main);
  for (int i = 0; i < kCellarEditorCount; ++i) {
    const auto editor = static_cast<CellarEditor>(i);
    const bool hasWidget = editor != CellarEditor::SubclassInfo;
    EXPECT_EQ(cellar.Editor(editor) != nullptr, hasWidget) << i;
  }
  EXPECT_EQ(cellar.Editor(static_cast<CellarEditor>(kCellarEditorCount)), nullptr);
  ASSERT_TRUE(static_cast<bool>(main.Controllers().ChannelWindows().RepaintMarkerTable));
  main.Controllers().ChannelWindows().RepaintMarkerTable();
  main.Shutdown();
  // The shut-down saved the window's sections; later tests start without them.
  std::filesystem::remove(TDisplayProperties::InterfaceFilePath(false));
}

}  // namespace
}  // namespace orbel
