#pragma once
// The about box: the product title, serial number, software version, hardware revision,
// temperature, supply current and verification dates, then the maker's contact lines and OK.
// The texts are made afresh each time the box is shown.
#include <QDialog>

#include <array>
#include <functional>

#include "app/about_texts.h"

class QLabel;
class QPushButton;

namespace orbel {

inline constexpr const char* kMakerWebAddress = "www.zel-pxi.example";
inline constexpr const char* kMakerSupportMail = "support@zel-pxi.example";

class TAboutForm final : public QDialog {
public:
  explicit TAboutForm(std::function<AboutTexts()> texts, QWidget* owner = nullptr);

  // stStr1 .. stStr8.
  QLabel& stStr(int number) { return *lines_.at(static_cast<std::size_t>(number - 1)); }
  QLabel& stWWW() { return *web_; }
  QLabel& stEmail() { return *mail_; }
  QPushButton& Button1() { return *ok_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FillTexts();

  std::function<AboutTexts()> texts_;
  std::array<QLabel*, 8> lines_{};
  QLabel* web_ = nullptr;
  QLabel* mail_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace orbel
