#pragma once
// The "Repeat and Save VoviZor" form, thin over TVoviZorSave: the time to the next run, the
// runs saved, the period in minutes and "Cancel"; it closes when the logic closes it.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace orbel {

class TVoviZorSave;

class TVoviZorSaveForm : public QDialog {
  Q_OBJECT

public:
  explicit TVoviZorSaveForm(TVoviZorSave& logic, QWidget* parent = nullptr);
  ~TVoviZorSaveForm() override;

  QLabel* Value(const char* name) const;

protected:
  void reject() override;

private:
  void Refresh();

  TVoviZorSave& logic_;
};

}  // namespace orbel
