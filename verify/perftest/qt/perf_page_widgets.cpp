#include "verify/perftest/qt/perf_page_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "controls/qt/table_grid_widget.h"
#include "controls/qt/translated_text.h"
#include "verify/perftest/frequency_accuracy.h"
#include "verify/perftest/output_level.h"
#include "verify/perftest/performance_test.h"
#include "verify/perftest/qt/performance_test_form.h"

namespace orbel {
namespace {

QString PageText(const std::string& text) { return QString::fromStdString(text); }

// A key of a page: a press runs the logic's operation, then the form shows what it left.
QPushButton* PageKey(TPerformanceTestForm& form, QWidget* parent, const QString& name, const QString& caption,
                 std::function<void()> press) {
  auto* key = new QPushButton(caption, parent);
  key->setObjectName(name);
  QObject::connect(key, &QPushButton::clicked, key, [&form, press] {
    press();
    form.ShowState();
  });
  return key;
}

// The page's frame: its grid over the page, the keys' row below it, "Main Page" last.
struct PageFrame {
  QWidget* page;
  QHBoxLayout* keys;
};
PageFrame Frame(TPerformanceTestForm& form, TTableGrid& grid) {
  auto* page = new QWidget(&form);
  auto* column = new QVBoxLayout(page);
  auto* gridWidget = new TTableGridWidget(grid, page);
  gridWidget->setObjectName("grPage");
  form.WatchGrid(*gridWidget);
  column->addWidget(gridWidget, 1);
  auto* keys = new QHBoxLayout;
  column->addLayout(keys);
  return {page, keys};
}
void AddMainPage(TPerformanceTestForm& form, PageFrame& frame) {
  frame.keys->addStretch(1);
  frame.keys->addWidget(
      PageKey(form, frame.page, "btMain", TranslatedText("Main Page"), [&form] { form.Logic().MainPageClick(); }));
}

// The row of frequency keys: each captioned by the logic's text, a press selects its frequency.
void AddFrequencyKeys(TPerformanceTestForm& form, PageFrame& frame, int count,
                      std::function<const std::string&(int)> caption, std::function<void(int)> click) {
  for (int tag = 0; tag < count; ++tag) {
    QPushButton* key = PageKey(form, frame.page, QString("btFrequency%1").arg(tag), "", [click, tag] { click(tag); });
    frame.keys->addWidget(key);
    form.AddRefresh([key, caption, tag] { key->setText(PageText(caption(tag))); });
  }
}

QWidget* FrequencyAccuracy(TPerformanceTestForm& form, TFrequencyAccuracyPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  AddFrequencyKeys(
      form, frame, 2, [&logic](int tag) -> const std::string& { return logic.KeyCaption(tag); },
      [&logic](int tag) { logic.KeyClick(tag); });
  AddMainPage(form, frame);
  return frame.page;
}

QWidget* OutputLevel(TPerformanceTestForm& form, TOutputLevelPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  AddFrequencyKeys(
      form, frame, 10, [&logic](int tag) -> const std::string& { return logic.FrequencyKeyCaption(tag); },
      [&logic](int tag) { logic.FrequencyKeyClick(tag); });
  for (int block = 0; block < 2; ++block)
    frame.keys->addWidget(PageKey(form, frame.page, QString("btPort%1").arg(block + 1),
                              TranslatedText("Port " + std::to_string(block + 1)),
                              [&logic, block] { logic.PortKeyClick(block); }));
  frame.keys->addWidget(PageKey(form, frame.page, "btAuto", TranslatedText("Auto"), [&logic] { logic.PowerMeterRun(); }));
  QPushButton* execute =
      PageKey(form, frame.page, "btExecute", TranslatedText("Execute"), [&logic] { logic.ReceiverRun(); });
  frame.keys->addWidget(execute);
  auto* result = new QLabel(frame.page);
  result->setObjectName("lbResult");
  frame.keys->addWidget(result);
  form.AddRefresh([execute, result, &logic] {
    execute->setEnabled(logic.ExecuteEnabled() && !logic.Waiting());
    result->setText(PageText(logic.ResultText()));
  });
  AddMainPage(form, frame);
  return frame.page;
}

}  // namespace

QWidget* MakePerfPageWidget(TPerformanceTestForm& form, PerfPage page, TPerfTestPage* logic) {
  // Each built page's widget; a page plugs in here by its logic's class.
  if (auto* p = dynamic_cast<TFrequencyAccuracyPage*>(logic)) return FrequencyAccuracy(form, *p);
  if (auto* p = dynamic_cast<TOutputLevelPage*>(logic)) return OutputLevel(form, *p);
  auto* bare = new QWidget(&form);
  auto* column = new QVBoxLayout(bare);
  column->addStretch(1);
  column->addWidget(PageKey(form, bare, "btMain", TranslatedText("Main Page"), [&form] { form.Logic().MainPageClick(); }));
  return bare;
}

}  // namespace orbel
