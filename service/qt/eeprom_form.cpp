/*
 * Builds a tabbed dialog over TEEPROMFrm and keeps no EEPROM data of its own: serials and backups
 * pass between the widgets and logic_. The constructor makes the pages and their connections, and
 * ShowEEPROM then runs the dialog modally until it is closed. From here the user can save a backup
 * to a chosen file and write the serial of one extender port; the buttons passed through Disabled
 * have no handler. The extender serials are requested when their page becomes the current one, not
 * while the dialog is being built.
 */
#include "service/qt/eeprom_form.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <filesystem>

#include "foundation/files/data_folders.h"
#include "controls/qt/translated_text.h"
#include "service/eeprom_tool.h"
#include "service/qt/freq_cal_form.h"

namespace orbel {
namespace {

// Returns the button it was given, so that a button can be created, disabled and placed in the
// layout in one expression.
QPushButton* Disabled(QPushButton* button) {
  button->setEnabled(false);
  return button;
}

}  // namespace

TEEPROMForm::TEEPROMForm(TEEPROMFrm& logic, QWidget* parent) : QDialog(parent, Qt::Tool), logic_(logic) {
  setWindowTitle(TranslatedText("EEPROM"));
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  layout->addWidget(pages);

  auto* identification = new QWidget(pages);
  auto* id = new QGridLayout(identification);
  id->addWidget(new QLabel(TranslatedText("S/N:"), identification), 0, 0);
  // The field takes the serial once, at construction. Nothing reads it back, so text typed here
  // does not reach the logic.
  auto* serial = new QLineEdit(QString::fromStdString(logic_.SerialNumber()), identification);
  serial->setMaxLength(8);
  id->addWidget(serial, 0, 1);
  id->addWidget(Disabled(new QPushButton(TranslatedText("Write"), identification)), 0, 2);
  pages->addTab(identification, TranslatedText("Identification"));

  auto* test = new QWidget(pages);
  auto* t = new QGridLayout(test);
  t->addWidget(new QLabel(TranslatedText("Test Result:"), test), 0, 0);
  t->addWidget(new QLabel("?", test), 0, 1);
  t->addWidget(Disabled(new QPushButton(TranslatedText("Start"), test)), 0, 2);
  t->addWidget(new QLabel(TranslatedText("Attention! This Test will erase the Factory Calibration Data."), test), 1, 0, 1, 3);
  pages->addTab(test, TranslatedText("Test"));

  auto* backup = new QWidget(pages);
  auto* b = new QGridLayout(backup);
  auto* save = new QPushButton(TranslatedText("Save..."), backup);
  b->addWidget(save, 0, 0);
  b->addWidget(Disabled(new QPushButton(TranslatedText("Load..."), backup)), 0, 1);
  pages->addTab(backup, TranslatedText("Backup"));
  connect(save, &QPushButton::clicked, this, [this] {
    const std::filesystem::path folder = GetDataFolder(DataFolder::Backup, true);
    // The suggested path joins the backup folder and the logic's name with ".bin" added: a name of
    // "A1" is offered as "A1.bin" in that folder. The user may still pick another folder or name.
    const QString chosen = QFileDialog::getSaveFileName(
        this, TranslatedText("Save..."), QString::fromStdString((folder / (logic_.BackupFileName() + ".bin")).string()),
        TranslatedText("EEPROM Backup (*.bin)") + ";;" + TranslatedText("All files (*.*)"));
    // Cancelling the file dialog gives an empty string, and then no backup is made.
    if (!chosen.isEmpty()) logic_.SaveBackup(chosen.toStdString());
  });

  auto* aux = new QWidget(pages);
  auto* a = new QGridLayout(aux);
  const char* const auxButtons[] = {"Write RF1 Slope", "Write LO Slope", "Write RF2 Slope", "Write LO Power"};
  for (int i = 0; i < 4; ++i) a->addWidget(Disabled(new QPushButton(TranslatedText(auxButtons[i]), aux)), i, 0);
  pages->addTab(aux, TranslatedText("Aux EEPROM"));

  auto* vxt = new QWidget(pages);
  auto* v = new QGridLayout(vxt);
  std::array<QLineEdit*, TEEPROMFrm::kExtenderPorts> edits{};
  std::array<QPushButton*, TEEPROMFrm::kExtenderPorts> writes{};
  auto show = [this, edits, writes] {
    for (int port = 0; port < TEEPROMFrm::kExtenderPorts; ++port) {
      edits[static_cast<std::size_t>(port)]->setText(QString::fromStdString(logic_.ExtenderSerial(port)));
      edits[static_cast<std::size_t>(port)]->setEnabled(logic_.ExtenderEnabled(port));
      writes[static_cast<std::size_t>(port)]->setEnabled(logic_.ExtenderEnabled(port));
    }
  };
  for (int port = 0; port < TEEPROMFrm::kExtenderPorts; ++port) {
    const auto p = static_cast<std::size_t>(port);
    v->addWidget(new QLabel(TranslatedText("S/N Port ") + QString::number(port + 1) + ":", vxt), port, 0);
    edits[p] = new QLineEdit(vxt);
    edits[p]->setMaxLength(8);
    writes[p] = new QPushButton(TranslatedText("Write"), vxt);
    v->addWidget(edits[p], port, 1);
    v->addWidget(writes[p], port, 2);
  }
  for (int port = 0; port < TEEPROMFrm::kExtenderPorts; ++port)
    connect(writes[static_cast<std::size_t>(port)], &QPushButton::clicked, this, [this, port, edits, show] {
      // The logic counts ports from 0 while the label shows port + 1, so the button beside "S/N
      // Port 1" writes port 0.
      logic_.WriteExtenderSerial(port, edits[static_cast<std::size_t>(port)]->text().toStdString());
      show();
    });
  // The index comes from addTab rather than a fixed number (it is 4 here, after four earlier
  // pages), so adding or moving pages does not break the comparison in the handler below.
  const int vxtPage = pages->addTab(vxt, TranslatedText("VXT-3267"));
  show();
  connect(pages, &QTabWidget::currentChanged, this, [this, vxtPage, show](int page) {
    // Changes to the other pages do not trigger a read. Returning to this page reads the serials
    // again.
    if (page != vxtPage) return;
    logic_.ReadExtenderSerials();
    show();
  });

  auto* close = new QPushButton(TranslatedText("Close"), this);
  layout->addWidget(close, 0, Qt::AlignRight);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void QtServiceFormPresenter::ShowEEPROM(TEEPROMFrm& form) {
  TEEPROMForm dialog(form);
  dialog.exec();
}

}  // namespace orbel
