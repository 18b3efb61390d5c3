#pragma once
// The spur search's dialog over its logic (service/needle_test.h): the six edits, the search
// buttons, "Clear", "Exit" and the result grid sgNeddles (a row selected brings its sweep back).
#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orbel {

class TNeedleTest;

class TNeedleTestForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form; its result closes the form.
  explicit TNeedleTestForm(TNeedleTest& logic, QWidget* parent = nullptr);
  ~TNeedleTestForm() override;

  QLineEdit& Edit(int edit) { return *edits_[static_cast<std::size_t>(edit)]; }
  QPushButton& btHLStart() { return *hlStart_; }
  QPushButton& btLLStart() { return *llStart_; }
  QPushButton& btStop() { return *stop_; }
  QPushButton& btClear() { return *clear_; }
  QPushButton& btExit() { return *exit_; }
  QTableWidget& sgNeddles() { return *grid_; }

  // Esc and the window's close button: the logic's "Exit".
  void reject() override;

private:
  void ShowState();

  TNeedleTest& logic_;
  std::array<QLineEdit*, 6> edits_{};
  QPushButton* hlStart_ = nullptr;
  QPushButton* llStart_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* exit_ = nullptr;
  QTableWidget* grid_ = nullptr;
  int rowsShown_ = 0;
};

}  // namespace orbel
