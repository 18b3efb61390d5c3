/*
 * Builds the Qt widget of a test page over that page's logic object. MakePerfPageWidget finds the
 * builder by the logic's class; the builder starts from Frame, adds keys to the two areas Frame
 * returns and ends with the "Main Page" key. Control runs one way: a press calls the logic, then
 * the form's ShowState runs the refreshes registered through AddRefresh, and these copy captions,
 * results and enabled states back into the widgets. The closures hold plain references to the
 * logic and the form and plain pointers to widgets, so the logic has to outlive the form and a
 * widget with a refresh must live as long as the form does.
 */
#include "verify/perftest/qt/perf_page_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <string>

#include "controls/qt/table_grid_widget.h"
#include "verify/perftest/airline_phase.h"
#include "verify/perftest/directivity.h"
#include "verify/perftest/fixed_attenuators.h"
#include "verify/perftest/frequency_accuracy.h"
#include "verify/perftest/harmonics.h"
#include "verify/perftest/mismatched_airline.h"
#include "verify/perftest/noise_floor.h"
#include "verify/perftest/output_level.h"
#include "verify/perftest/performance_test.h"
#include "verify/perftest/port_match.h"
#include "verify/perftest/spurious.h"
#include "verify/perftest/step_line.h"
#include "verify/perftest/stepped_attenuator.h"
#include "verify/perftest/trace_noise.h"
#include "verify/perftest/qt/performance_test_form.h"

namespace orbel {
namespace {

// Two overloads share this name: this one converts a text that is already final, the one that
// takes the form first picks between two languages.
QString PageText(const std::string& text) { return QString::fromStdString(text); }

// A key of a page: a press runs the logic's operation, then the form shows what it left.
QPushButton* PageKey(TPerformanceTestForm& form, QWidget* parent, const QString& name, const QString& caption,
                 std::function<void()> press) {
  // The caller places the key in a layout. The object name is unique within a page at most:
  // "btMain" or "btPort1" occur on several pages, so a lookup by name has to start at the page
  // widget and not at the form.
  auto* key = new QPushButton(caption, parent);
  key->setObjectName(name);
  // The state is shown after the operation has returned, so a press needs no refresh of its own.
  // With the key as the context object the connection ends when the key is destroyed.
  QObject::connect(key, &QPushButton::clicked, key, [&form, press] {
    press();
    form.ShowState();
  });
  return key;
}

// A text of a page in the form's language: the English set or the page's Russian one.
QString PageText(TPerformanceTestForm& form, const char* english, const char* russian) {
  // The language is read when the page is built, and the result is a plain copy. A text made here
  // keeps its language for the life of the widget; one that has to change later needs a refresh
  // instead.
  return QString::fromUtf8(form.Logic().English() ? english : russian);
}

// The page's frame: its title, its grid, the page's keys and labels under the grid, and the
// bottom row (data files, printing) with "Main Page" last.
struct PageFrame {
  // Parent for the page's widgets; the two layouts below already belong to its column, so whoever
  // holds this struct owns nothing.
  QWidget* page;
  QGridLayout* controls;
  QHBoxLayout* keys;
};
// Stacks the title, the grid, the controls and the bottom row in one column. The grid is used by
// reference and must outlive the page. An empty title adds no label, so such a page starts with
// its grid.
PageFrame Frame(TPerformanceTestForm& form, TTableGrid& grid, const QString& title = {}) {
  auto* page = new QWidget(&form);
  auto* column = new QVBoxLayout(page);
  if (!title.isEmpty()) {
    auto* label = new QLabel(title, page);
    label->setObjectName("lbTitle");
    label->setWordWrap(true);
    column->addWidget(label);
  }
  auto* gridWidget = new TTableGridWidget(grid, page);
  // The name "grPage" is the same on the pages built here; RowCountEdit searches for it from its
  // own page.
  gridWidget->setObjectName("grPage");
  // Without this the form would not learn that an entry in the grid has ended, and labels or keys
  // that depend on the entry would stay as they were until the next press.
  form.WatchGrid(*gridWidget);
  // Stretch 1 gives the grid the spare height; the rows under it keep their natural size.
  column->addWidget(gridWidget, 1);
  auto* controls = new QGridLayout;
  column->addLayout(controls);
  auto* keys = new QHBoxLayout;
  column->addLayout(keys);
  return {page, controls, keys};
}
// Call this after the other keys have been added: the stretch pushes what follows it to the right
// end, so a key added later would land to the right of "Main Page".
void AddMainPage(TPerformanceTestForm& form, PageFrame& frame) {
  frame.keys->addStretch(1);
  frame.keys->addWidget(PageKey(form, frame.page, "btMain", PageText(form, "Main Page", "На главную"),
                                [&form] { form.Logic().MainPageClick(); }));
}
// A label of the page's controls at (row, col), spanning span columns.
QLabel* AddLabel(PageFrame& frame, const QString& text, int row, int col, int span = 1) {
  // Wrapping lets the long instructions break over lines instead of forcing the window wider.
  auto* label = new QLabel(text, frame.page);
  label->setWordWrap(true);
  frame.controls->addWidget(label, row, col, 1, span);
  return label;
}
// "Print Table": the table without a highlighted cell, printed under the page's section.
void AddPrintTable(TPerformanceTestForm& form, PageFrame& frame, PerfPage page, TTableGrid& grid) {
  // Row and column are set to -1 before printing, and the selection is not put back afterwards:
  // the user has to pick a cell again. The page is captured by value and the grid by reference.
  frame.keys->addWidget(PageKey(form, frame.page, "btPrintTable", PageText(form, "Print Table", "Печать таблицы"),
                                [&form, &grid, page] {
                                  grid.SetRow(-1);
                                  grid.SetCol(-1);
                                  form.Logic().PrintPanel(page, grid);
                                }));
}
// The keys of a page's set-up data file in the bottom row: "Save …" (returned) and "Recall …".
struct DataFileTexts {
  // Plain pointers, read at once while the keys are built; string literals are what the callers
  // pass.
  const char *saveEnglish, *saveRussian, *recallEnglish, *recallRussian;
};
// Only the save key is returned, so a caller can tie it to a condition with EnableWhile. The
// recall key then stays enabled whatever that condition says, which lets data be recalled while
// the save key is grey.
QPushButton* AddDataFileKeys(TPerformanceTestForm& form, PageFrame& frame, const DataFileTexts& texts,
                             std::function<void()> save, std::function<void()> recall) {
  QPushButton* saveKey =
      PageKey(form, frame.page, "btSaveData", PageText(form, texts.saveEnglish, texts.saveRussian), std::move(save));
  frame.keys->addWidget(saveKey);
  frame.keys->addWidget(PageKey(form, frame.page, "btRecallData", PageText(form, texts.recallEnglish, texts.recallRussian),
                                std::move(recall)));
  return saveKey;
}
// The bottom row of both air-line pages: the line's data keys, "Print Table" and "Main Page".
// (The mismatched line's page shows in Russian only.)
template <class AirlinePage>
void AddAirlineKeys(TPerformanceTestForm& form, PageFrame& frame, AirlinePage& logic) {
  // The returned save key is dropped here: on the air-line pages it is not tied to a condition.
  AddDataFileKeys(form, frame, {"Save Airline Data", "Сохранить данные возд. линии", "Recall Airline Data", "Загрузить данные возд. линии"},
                  [&logic] { logic.SaveAirlineDataClick(); }, [&logic] { logic.RecallAirlineDataClick(); });
  frame.keys->addWidget(PageKey(form, frame.page, "btResetData", PageText(form, "Reset Airline Data", "Начальные данные возд. линии"),
                                [&logic] { logic.ResetAirlineClick(); }));
  // The page's identity comes from the logic itself, so the same template prints under the right
  // section for both classes.
  AddPrintTable(form, frame, logic.Page(), logic.Grid());
  AddMainPage(form, frame);
}

// The keys "1" and "2" on the grid's port column: a press selects the port's row.
void AddPortRowKeys(TPerformanceTestForm& form, PageFrame& frame, const std::function<void(int)>& click) {
  // Takes columns 0 and 1 of controls row 0, so callers put their own items from column 2 on. The
  // tag is zero-based while name and caption count from one: tag 1 gives "btPort2", caption "2",
  // and calls click(1). The function is captured by copy, since the parameter is a reference to a
  // temporary at the call.
  for (int tag = 0; tag < 2; ++tag)
    frame.controls->addWidget(
        PageKey(form, frame.page, QString("btPort%1").arg(tag + 1), QString::number(tag + 1), [click, tag] { click(tag); }), 0, tag);
}

// A key enabled while the page's test can run (a page's frequencies checked).
void EnableWhile(TPerformanceTestForm& form, QPushButton* key, std::function<bool()> enabled) {
  // Registers the check without running it now; the key gets its first state from the ShowState at
  // the end of the form's construction. After that the condition is asked again on each ShowState,
  // so it should be cheap and free of side effects.
  form.AddRefresh([key, enabled] { key->setEnabled(enabled()); });
}

// The row of frequency keys: each captioned by the logic's text, a press selects its frequency.
void AddFrequencyKeys(TPerformanceTestForm& form, PageFrame& frame, int count,
                      std::function<const std::string&(int)> caption, std::function<void(int)> click) {
  // The keys go into the bottom row in tag order, and the tag is the index handed to both
  // callbacks: tag 0 is "btFrequency0".
  for (int tag = 0; tag < count; ++tag) {
    QPushButton* key = PageKey(form, frame.page, QString("btFrequency%1").arg(tag), "", [click, tag] { click(tag); });
    frame.keys->addWidget(key);
    // The key is made with an empty caption and gets its text here, again on each refresh, so a
    // frequency changed in the logic shows up without rebuilding the page. The callback has to
    // return a reference to a string that lives on in the logic, not to a local.
    form.AddRefresh([key, caption, tag] { key->setText(PageText(caption(tag))); });
  }
}

QWidget* FrequencyAccuracy(TPerformanceTestForm& form, TFrequencyAccuracyPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  // The trailing return type matters: without it the lambda would return a copy, and the
  // std::function would pass on a reference to a temporary that is already gone.
  AddFrequencyKeys(
      form, frame, 2, [&logic](int tag) -> const std::string& { return logic.KeyCaption(tag); },
      [&logic](int tag) { logic.KeyClick(tag); });
  AddMainPage(form, frame);
  return frame.page;
}

// Puts its keys in the bottom row alone: ten frequencies, two ports, "Auto", "Execute" and the
// result text, with "Main Page" at the far end. The controls area stays empty.
QWidget* OutputLevel(TPerformanceTestForm& form, TOutputLevelPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  AddFrequencyKeys(
      form, frame, 10, [&logic](int tag) -> const std::string& { return logic.FrequencyKeyCaption(tag); },
      [&logic](int tag) { logic.FrequencyKeyClick(tag); });
  // The block index goes to the logic zero-based, while name and caption count from one: block 1
  // is "btPort2" and calls PortKeyClick(1).
  for (int block = 0; block < 2; ++block)
    frame.keys->addWidget(PageKey(form, frame.page, QString("btPort%1").arg(block + 1),
                              PageText(form, block == 0 ? "Port 1" : "Port 2", block == 0 ? "Порт 1" : "Порт 2"),
                              [&logic, block] { logic.PortKeyClick(block); }));
  frame.keys->addWidget(PageKey(form, frame.page, "btAuto", PageText(form, "Auto", "Авто"), [&logic] { logic.PowerMeterRun(); }));
  QPushButton* execute =
      PageKey(form, frame.page, "btExecute", PageText(form, "Execute", "Выполнить"), [&logic] { logic.ReceiverRun(); });
  // The pointer is kept because the refresh below switches this key; "Auto" has no such condition
  // and stays enabled.
  frame.keys->addWidget(execute);
  auto* result = new QLabel(frame.page);
  result->setObjectName("lbResult");
  frame.keys->addWidget(result);
  // Two conditions have to hold for "Execute": the logic permits it and is not waiting. The result
  // label is filled in the same pass, so key and text show the same moment of the logic.
  form.AddRefresh([execute, result, &logic] {
    execute->setEnabled(logic.ExecuteEnabled() && !logic.Waiting());
    result->setText(PageText(logic.ResultText()));
  });
  AddMainPage(form, frame);
  return frame.page;
}

// Controls row 0 holds the row keys in columns 0 and 1 and the column keys in 2 and 3. A press
// only moves the grid's selection: "Load" calls ModeKeyClick(1), which selects column 2, and "2"
// calls PortKeyClick(1), which selects row 1.
QWidget* PortMatch(TPerformanceTestForm& form, TPortMatchPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  AddPortRowKeys(form, frame, [&logic](int tag) { logic.PortKeyClick(tag); });
  frame.controls->addWidget(
      PageKey(form, frame.page, "btSource", PageText(form, "Source", "Источник"), [&logic] { logic.ModeKeyClick(0); }), 0, 2);
  frame.controls->addWidget(
      PageKey(form, frame.page, "btLoad", PageText(form, "Load", "Нагрузка"), [&logic] { logic.ModeKeyClick(1); }), 0, 3);
  AddMainPage(form, frame);
  return frame.page;
}

// The controls form two steps from top to bottom: an instruction in row 0 with its keys in row 1,
// then another in row 2 with its keys in row 3. The column is the port, so the keys of one port
// stand under each other.
QWidget* Directivity(TPerformanceTestForm& form, TDirectivityPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  AddLabel(frame,
           PageText(form, "Connect OPEN Calibration Standard to the selected Port. Execute calibration by clicking buttons:",
                    "Подключите меру ХХ к выбранному порту. Выполните калибровку кнопками:"),
           0, 0, 2);
  AddLabel(frame,
           PageText(form, "Connect LOAD Calibration Standard to the selected Port. Carry out measurement by clicking buttons:",
                    "Подключите согласованную нагрузку к выбранному порту. Выполните измерение кнопками:"),
           2, 0, 2);
  for (int port = 0; port < 2; ++port) {
    // Both keys of a port carry the same caption; the instruction above the row and the object
    // name, "btOpen1" against "btLoad1", tell them apart.
    const QString caption = PageText(form, port == 0 ? "Port 1" : "Port 2", port == 0 ? "Порт 1" : "Порт 2");
    frame.controls->addWidget(
        PageKey(form, frame.page, QString("btOpen%1").arg(port + 1), caption, [&logic, port] { logic.OpenClick(port); }), 1, port);
    frame.controls->addWidget(
        PageKey(form, frame.page, QString("btLoad%1").arg(port + 1), caption, [&logic, port] { logic.LoadClick(port); }), 3, port);
  }
  AddMainPage(form, frame);
  return frame.page;
}

// Columns 0 and 1 of the controls go to the port keys, so the caption and the result follow in 2
// and 3.
QWidget* Harmonics(TPerformanceTestForm& form, THarmonicsPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  AddPortRowKeys(form, frame, [&logic](int tag) { logic.PortKeyClick(tag); });
  AddLabel(frame, PageText(form, "Maximum Value, dBc:", "Максимальное значение, дБн:"), 0, 2);
  // Created without a text; the refresh fills it from the logic, so the value follows the logic
  // after a press or a grid entry.
  QLabel* result = AddLabel(frame, {}, 0, 3);
  result->setObjectName("lbResult");
  form.AddRefresh([result, &logic] { result->setText(PageText(logic.ResultText())); });
  AddFrequencyKeys(
      form, frame, 10, [&logic](int tag) -> const std::string& { return logic.FrequencyKeyCaption(tag); },
      [&logic](int tag) { logic.FrequencyKeyClick(tag); });
  AddMainPage(form, frame);
  return frame.page;
}

// The sweep is started with one key; which cell it serves is up to the logic and its grid, as no
// argument is passed.
QWidget* Spurious(TPerformanceTestForm& form, TSpuriousPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  frame.controls->addWidget(PageKey(form, frame.page, "btStartSweep", PageText(form, "Start Sweep", "Пуск развертки"),
                                    [&logic] { logic.StartSweepClick(); }),
                            0, 0);
  AddMainPage(form, frame);
  return frame.page;
}

QWidget* SteppedAttenuator(TPerformanceTestForm& form, TSteppedAttenuatorPage& logic) {
  PageFrame frame = Frame(form, logic.Grid());
  frame.controls->addWidget(PageKey(form, frame.page, "btCalibration", PageText(form, "Calibration", "Калибровка"),
                                    [&logic] { logic.CalibrationClick(); }),
                            0, 0);
  frame.controls->addWidget(PageKey(form, frame.page, "btThru", PageText(form, "Measure THRU", "Измерение ПРОХОД"),
                                    [&logic] { logic.MeasureThruClick(); }),
                            0, 1);
  // Text for captions only: the logic receives a step number, not these decibels. The order has to
  // match the order of the steps in the logic.
  static constexpr std::array<const char*, 4> kNominal{"15", "50", "70", "90"};
  for (int i = 0; i < 4; ++i) {
    const std::string english = std::string("Measurement -") + kNominal[static_cast<std::size_t>(i)] + " dB";
    const std::string russian = std::string("Измерение -") + kNominal[static_cast<std::size_t>(i)] + " дБ";
    // The steps that MeasureStepClick takes start at 3 here. For i = 1 the key reads "Measurement
    // -50 dB", is named "btStep4", calls MeasureStepClick(4) and stands in column 3, after the
    // calibration and THRU keys in columns 0 and 1.
    const int step = i + 3;
    frame.controls->addWidget(PageKey(form, frame.page, QString("btStep%1").arg(step),
                                      PageText(form, english.c_str(), russian.c_str()),
                                      [&logic, step] { logic.MeasureStepClick(step); }),
                              0, i + 2);
  }
  // Automatic control of the stepped attenuator: offered, read by nothing (the hook does nothing).
  auto* automatic = new QCheckBox(PageText(form, "Stepped attenuator control", "Управление аттенюатором"), frame.page);
  automatic->setObjectName("cbAttenuatorControl");
  frame.controls->addWidget(automatic, 1, 0, 1, 2);
  // The save key is left without a condition on this page, unlike on the fixed attenuators' page,
  // where EnableWhile guards it.
  AddDataFileKeys(form, frame, {"Save Attenuator Data", "Сохранить знач. аттенюатора", "Recall Attenuator Data", "Загрузить знач. аттенюатора"},
                  [&logic] { logic.SaveAttenuatorDataClick(); }, [&logic] { logic.RecallAttenuatorDataClick(); });
  AddPrintTable(form, frame, logic.Page(), logic.Grid());
  AddMainPage(form, frame);
  return frame.page;
}

// Lays out two blocks of three rows, S21 above S12. A block has its calibration key first, then a
// row of measurements without the line and a row with it.
QWidget* AirlinePhase(TPerformanceTestForm& form, TAirlinePhasePage& logic) {
  PageFrame frame = Frame(form, logic.Grid(),
                          PageText(form, "Accuracy of Transmission Measurement (Phase) ",
                                   "7.6.7 Определение абсолютной погрешности измерения фазы коэффициента передачи S21 и "
                                   "S12 \nв диапазоне |S21| и |S12| от плюс 15 дБ до минус 90 дБ."));
  // Indexed by step, so there must be at least TAirlinePhasePage::kSteps entries here; with more
  // steps than texts the loop would read past the array.
  static constexpr std::array<const char*, 5> kSettings{"0", "10", "65", "85", "105"};
  for (int reverse = 0; reverse < 2; ++reverse) {
    const char* name = reverse ? "S12" : "S21";
    // First row of the block: 0 for S21, 3 for S12. With the two line rows at top + 1 and top + 2
    // the blocks fill rows 0 to 5 without overlap.
    const int top = reverse * 3;
    const std::string calEnglish = std::string(name) + " Calibration  (Att = 15 dB)";
    const std::string calRussian = std::string("Калибровка ") + name + " (Атт=15 дБ)";
    frame.controls->addWidget(PageKey(form, frame.page, QString("btCalibration%1").arg(name),
                                      PageText(form, calEnglish.c_str(), calRussian.c_str()),
                                      [&logic, reverse] { logic.CalibrationClick(reverse); }),
                              top, 0, 1, 3);
    for (int line = 0; line < 2; ++line) {
      const bool withLine = line == 1;
      const std::string russian = std::string("Фаза ") + name + (withLine ? " с линией:" : " без линии:");
      AddLabel(frame, PageText(form, withLine ? "Phase with Airline:" : "Phase without Airline:", russian.c_str()),
               top + 1 + line, 0);
      for (int step = 0; step < TAirlinePhasePage::kSteps; ++step) {
        const char* setting = kSettings[static_cast<std::size_t>(step)];
        const std::string english = std::string("Att = ") + setting + " dB";
        const std::string russianKey = std::string("Атт = ") + setting + " дБ";
        // For reverse = 1, line = 1, step = 2 the key is named "btS12_65dB_L", reads "Att = 65
        // dB", stands in row 5, column 3, and calls MeasureClick(1, true, 2). The suffix keeps the
        // names of the two rows apart, as their captions are equal.
        frame.controls->addWidget(
            PageKey(form, frame.page, QString("bt%1_%2dB%3").arg(name).arg(setting).arg(withLine ? "_L" : ""),
                    PageText(form, english.c_str(), russianKey.c_str()),
                    [&logic, reverse, withLine, step] { logic.MeasureClick(reverse, withLine, step); }),
            top + 1 + line, step + 1);
      }
    }
  }
  // Reached after the controls are complete, though the order between the controls and the bottom
  // row is free: they are separate layouts.
  AddAirlineKeys(form, frame, logic);
  return frame.page;
}

// Calibration, the measurements and saving share one condition, the logic's KeysEnabled, and go
// grey together. "Recall" and "Main Page" stay usable in that state.
QWidget* FixedAttenuators(TPerformanceTestForm& form, TFixedAttenuatorsPage& logic) {
  PageFrame frame = Frame(form, logic.Grid(),
                          PageText(form, "6.4.5 Accuracy of Transmission Measurement (Magnitude)",
                                   "7.6.8 Определение абсолютной погрешности измерения модуля коэффициента передачи  "
                                   "|S21| и |S12|."));
  // Captures the logic by reference, and EnableWhile stores its own copy of the lambda, so the
  // local may go out of scope when the page is built.
  auto enabled = [&logic] { return logic.KeysEnabled(); };
  QPushButton* calibration = PageKey(form, frame.page, "btCalibration", PageText(form, "Calibration", "Калибровка"),
                                     [&logic] { logic.CalibrationClick(); });
  frame.controls->addWidget(calibration, 0, 0);
  EnableWhile(form, calibration, enabled);
  // One caption per step; the array has to cover TFixedAttenuatorsPage::kSteps. Step 1 gives
  // "btMeasure40" in column 2 and calls MeasureClick(1).
  static constexpr std::array<const char*, 3> kNominal{"20", "40", "60"};
  for (int step = 0; step < TFixedAttenuatorsPage::kSteps; ++step) {
    const std::string english = std::string("Measurement -") + kNominal[static_cast<std::size_t>(step)] + " dB";
    const std::string russian = std::string("Измерение -") + kNominal[static_cast<std::size_t>(step)] + " дБ";
    QPushButton* key = PageKey(form, frame.page, QString("btMeasure%1").arg(kNominal[static_cast<std::size_t>(step)]),
                               PageText(form, english.c_str(), russian.c_str()), [&logic, step] { logic.MeasureClick(step); });
    frame.controls->addWidget(key, 0, step + 1);
    EnableWhile(form, key, enabled);
  }
  EnableWhile(form,
              AddDataFileKeys(form, frame, {"Save Attenuator Data", "Сохранить знач. аттенюатора", "Recall Attenuator Data", "Загрузить знач. аттенюатора"}, [&logic] { logic.SaveAttenuatorDataClick(); },
                              [&logic] { logic.RecallAttenuatorDataClick(); }),
              enabled);
  AddMainPage(form, frame);
  return frame.page;
}

// The row count edit of the step line: leaving it applies the count, Enter hands the focus to the grid.
class RowCountEdit final : public QLineEdit {
public:
  // Typing and applying are kept apart: typed characters go to the logic as text, and the count is
  // taken over only on leaving the edit. A half-typed number such as the "1" of "12" therefore
  // does not resize the table.
  RowCountEdit(TStepLinePage& logic, TPerformanceTestForm& form, QWidget* parent)
      : QLineEdit(parent), logic_(logic), form_(form) {
    // textEdited reports the user's typing only. A setText from the refresh does not come back
    // through here, so showing the logic's text cannot loop.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { logic_.SetRowCountText(t.toStdString()); });
    connect(this, &QLineEdit::returnPressed, this, [this] {
      // Moving the focus away is what applies the count, through focusOutEvent, so Enter and a
      // click elsewhere take the same path. The search starts at the parent page because other
      // pages have a "grPage" too; if none is found, the focus stays and the count is not yet
      // applied.
      if (auto* grid = parentWidget()->findChild<TTableGridWidget*>("grPage")) grid->setFocus(Qt::OtherFocusReason);
    });
  }

protected:
  void focusOutEvent(QFocusEvent* event) override {
    // The base class goes first so that the line edit finishes its own handling, such as the
    // cursor, before the count is applied and the page is refreshed.
    QLineEdit::focusOutEvent(event);
    logic_.RowCountExit();
    // This is not a PageKey press, so the form has to be refreshed by hand; the logic's text for
    // the count can then replace what was typed.
    form_.ShowState();
  }

private:
  TStepLinePage& logic_;
  TPerformanceTestForm& form_;
};

QWidget* StepLine(TPerformanceTestForm& form, TStepLinePage& logic) {
  PageFrame frame = Frame(form, logic.Grid(),
                          PageText(form, "6.4.6 Accuracy of Reflection Measurement (Magnitude and Phase)",
                                   "7.6.9 Определение абсолютной погрешности измерения модуля и фазы коэффициента "
                                   "отражения S11 и S22."));
  AddLabel(frame, PageText(form, "Number of Rows:", "Число строк:"), 0, 0);
  // The page has to be the parent: RowCountEdit looks for the grid among its parent's children.
  auto* rows = new RowCountEdit(logic, form, frame.page);
  rows->setObjectName("edRows");
  frame.controls->addWidget(rows, 0, 1);
  form.AddRefresh([rows, &logic] {
    // While the user is in the edit the refresh leaves it alone, otherwise a refresh would disturb
    // the typing. Outside of that the text is set only when it differs from the logic's.
    if (!rows->hasFocus() && rows->text().toStdString() != logic.RowCountText())
      rows->setText(PageText(logic.RowCountText()));
  });
  // Shared by the calibration, measurement and save keys; "Recall", "Print Table" and the row
  // count are not tied to it.
  auto enabled = [&logic] { return logic.KeysEnabled(); };
  QPushButton* calibration = PageKey(form, frame.page, "btCalibration", PageText(form, "Calibration", "Калибровка"),
                                     [&logic] { logic.CalibrationClick(); });
  QPushButton* measure = PageKey(form, frame.page, "btMeasure", PageText(form, "Measurement", "Измерение"),
                                 [&logic] { logic.MeasureClick(); });
  frame.controls->addWidget(calibration, 0, 2);
  frame.controls->addWidget(measure, 0, 3);
  EnableWhile(form, calibration, enabled);
  EnableWhile(form, measure, enabled);
  EnableWhile(form,
              AddDataFileKeys(form, frame, {"Save Airline Data", "Сохранить данные ступ. линии", "Recall Airline Data", "Загрузить данные ступ. линии"}, [&logic] { logic.SaveLineDataClick(); },
                              [&logic] { logic.RecallLineDataClick(); }),
              enabled);
  AddPrintTable(form, frame, logic.Page(), logic.Grid());
  AddMainPage(form, frame);
  return frame.page;
}

// Shown on family 1 in Russian only: its texts are the Russian set.
QWidget* MismatchedAirline(TPerformanceTestForm& form, TMismatchedAirlinePage& logic) {
  // The texts bypass the language choice of PageText. The bottom row still goes through it,
  // because AddAirlineKeys is shared with the other air-line page.
  PageFrame frame = Frame(form, logic.Grid(),
                          QString::fromUtf8("7.6.9 Определение абсолютной погрешности измерения модуля и фазы "
                                            "коэффициента отражения S11 и S22."));
  for (int port = 0; port < 2; ++port) {
    // A port takes two columns, one per gender: port 0 has columns 0 and 1, port 1 has 2 and 3,
    // and the label above spans both.
    const int col = port * 2;
    AddLabel(frame, QString::fromUtf8("Порт %1").arg(port + 1), 0, col, 2);
    for (int gender = 0; gender < 2; ++gender) {
      // Only the port reaches CalibrationClick, so the two calibration keys of a port run the same
      // operation; the gender shows in name and caption alone.
      frame.controls->addWidget(PageKey(form, frame.page, QString("btCalibration%1%2").arg(port + 1).arg(gender + 1),
                                        QString::fromUtf8("Калибровка %1").arg(gender + 1),
                                        [&logic, port] { logic.CalibrationClick(port); }),
                                1, col + gender);
      // Here the gender counts. For port = 1, gender = 0 the key is named "btMeasure21", stands in
      // row 2, column 2, and calls MeasureClick(1, 0).
      frame.controls->addWidget(PageKey(form, frame.page, QString("btMeasure%1%2").arg(port + 1).arg(gender + 1),
                                        QString::fromUtf8("Измерение %1").arg(gender + 1),
                                        [&logic, port, gender] { logic.MeasureClick(port, gender); }),
                                2, col + gender);
    }
  }
  AddAirlineKeys(form, frame, logic);
  return frame.page;
}

// A single key starts the measurement, with its instruction on the left; the logic is given no
// port, as the instruction has loads on both.
QWidget* NoiseFloor(TPerformanceTestForm& form, TNoiseFloorPage& logic) {
  PageFrame frame = Frame(form, logic.Grid(),
                          PageText(form, "6.4.7 Receiver Noise Floor at IFBW 10 Hz.",
                                   "7.6.10 Определение уровня собственного шума приемника сигнала при полосе "
                                   "измерительного фильтра 10 Гц."));
  AddLabel(frame,
           PageText(form, "Connect LOADs to Port1 and Port2 of the Analyzer. Then click button.",
                    "К портам 1 и 2 присоединить калибровочные меры согласованные нагрузки. Выполнить измерение."),
           0, 0);
  frame.controls->addWidget(
      PageKey(form, frame.page, "btMeasure", PageText(form, "Measurement", "Измерить"), [&logic] { logic.MeasureClick(); }), 0, 1);
  AddMainPage(form, frame);
  return frame.page;
}

// Reflection needs a standard on one port and transmission a cable between both, so the keys come
// in two groups, each under its own instruction.
QWidget* TraceNoise(TPerformanceTestForm& form, TTraceNoisePage& logic) {
  PageFrame frame = Frame(form, logic.Grid(),
                          PageText(form, "6.4.8 Trace Noise Magnitude.",
                                   "7.6.11 Определение среднеквадратического отклонения трассы."));
  AddLabel(frame,
           PageText(form, "Connect OPEN Calibration Standard to the selected Port. Carry out measurement by clicking buttons:",
                    "Присоединить к выбранному порту калибровочную меру ХХ из набора. Выполнить измерение кнопками:"),
           0, 0, 2);
  AddLabel(frame,
           PageText(form, "Connect Port1 and Port2 through coaxial cable. Carry out measurement by clicking buttons:",
                    "Соединить порты 1 и 2 измерительным кабелем. Выполнить измерение кнопками:"),
           2, 0, 2);
  // The order is part of the mapping below: the first two are reflections, the last two
  // transmissions, and within a pair the position is the tag.
  static constexpr std::array<const char*, 4> kNames{"S11", "S22", "S21", "S12"};
  for (int i = 0; i < 4; ++i) {
    const bool reflection = i < 2;
    const int tag = i % 2;
    // S22 (i = 1) becomes MeasureClick(true, 1) in row 1, column 1; S21 (i = 2) becomes
    // MeasureClick(false, 0) in row 3, column 0.
    frame.controls->addWidget(PageKey(form, frame.page, QString("bt%1").arg(kNames[static_cast<std::size_t>(i)]),
                                      kNames[static_cast<std::size_t>(i)],
                                      [&logic, reflection, tag] { logic.MeasureClick(reflection, tag); }),
                              reflection ? 1 : 3, tag);
  }
  AddMainPage(form, frame);
  return frame.page;
}

}  // namespace

// The choice rests on the dynamic type of the logic, and the first cast that succeeds wins. A null
// logic is allowed: the casts then give null and the bare page is returned. The widget is a child
// of the form, and the caller puts it into a tab.
QWidget* MakePerfPageWidget(TPerformanceTestForm& form, PerfPage page, TPerfTestPage* logic) {
  // Each built page's widget; a page plugs in here by its logic's class.
  if (auto* p = dynamic_cast<TFrequencyAccuracyPage*>(logic)) return FrequencyAccuracy(form, *p);
  if (auto* p = dynamic_cast<TOutputLevelPage*>(logic)) return OutputLevel(form, *p);
  if (auto* p = dynamic_cast<TPortMatchPage*>(logic)) return PortMatch(form, *p);
  if (auto* p = dynamic_cast<TDirectivityPage*>(logic)) return Directivity(form, *p);
  if (auto* p = dynamic_cast<THarmonicsPage*>(logic)) return Harmonics(form, *p);
  if (auto* p = dynamic_cast<TSpuriousPage*>(logic)) return Spurious(form, *p);
  if (auto* p = dynamic_cast<TSteppedAttenuatorPage*>(logic)) return SteppedAttenuator(form, *p);
  if (auto* p = dynamic_cast<TAirlinePhasePage*>(logic)) return AirlinePhase(form, *p);
  if (auto* p = dynamic_cast<TFixedAttenuatorsPage*>(logic)) return FixedAttenuators(form, *p);
  if (auto* p = dynamic_cast<TStepLinePage*>(logic)) return StepLine(form, *p);
  if (auto* p = dynamic_cast<TMismatchedAirlinePage*>(logic)) return MismatchedAirline(form, *p);
  if (auto* p = dynamic_cast<TNoiseFloorPage*>(logic)) return NoiseFloor(form, *p);
  if (auto* p = dynamic_cast<TTraceNoisePage*>(logic)) return TraceNoise(form, *p);
  // Without a grid or a frame the page still needs a way back, so it gets the one key that leaves
  // it, pushed to the bottom by the stretch.
  auto* bare = new QWidget(&form);
  auto* column = new QVBoxLayout(bare);
  column->addStretch(1);
  column->addWidget(
      PageKey(form, bare, "btMain", PageText(form, "Main Page", "На главную"), [&form] { form.Logic().MainPageClick(); }));
  return bare;
}

}  // namespace orbel
