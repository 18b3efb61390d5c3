#pragma once
// The "Characterization Info" form, thin over CharacterizationInfoForm: the module and
// characterization labels, a connector and adapter row per module port (C and D only on
// four-port modules), the sweep type with "Segments..." for a segment sweep (the grid under
// "Fstart", "Fstop", "Points"), the thermocompensation data and "OK".
#include <QDialog>

#include <array>

#include "vovizor/front_end/characterization_info.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace orbel {

class TCharacterizationInfo : public QDialog {
  Q_OBJECT

public:
  explicit TCharacterizationInfo(const CharacterizationInfoForm& form, QWidget* parent = nullptr);

  // A value label by its object name ("lbSerial", "lbPoints", "lbConnectorA", ...).
  QLabel* Value(const char* name) const;
  QPushButton* SegmentButton() const { return segments_; }
  QTableWidget* SegmentGrid() const { return grid_; }
  QPushButton* OkButton() const { return ok_; }

private:
  QPushButton* segments_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace orbel
