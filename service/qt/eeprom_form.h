#pragma once
// The EEPROM tool's dialog over its logic (service/eeprom_tool.h): the identification page,
// the disabled test, backup restore and auxiliary pages, "Save..." of the backup page, and the
// extender page, whose serials are read when it shows.
#include <QDialog>

namespace orbel {

class TEEPROMFrm;

class TEEPROMForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form.
  explicit TEEPROMForm(TEEPROMFrm& logic, QWidget* parent = nullptr);

private:
  TEEPROMFrm& logic_;
};

}  // namespace orbel
