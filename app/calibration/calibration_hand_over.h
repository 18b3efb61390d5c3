#pragma once
// Lends the main window's calibration keys to a form for one calibration: the calibration page
// comes to the front, and a press of a lent key runs that key's own action (the key as sender),
// gives every key its own action back and then resumes the form. The keys get their own actions
// back as well on Restore and when the hand-over is freed, so a form that ends without a press
// leaves the window as it was.
#include <functional>
#include <vector>

#include "app/keys/page_table.h"

namespace orbel {

class TKivSpeedButton;
class TSoftKeyPages;

class CalibrationHandOver {
public:
  // `resume` runs once, after the pressed key's own action; it may free the hand-over.
  CalibrationHandOver(TSoftKeyPages& pages, std::vector<KeyId> keys, std::function<void()> resume);
  ~CalibrationHandOver();
  CalibrationHandOver(const CalibrationHandOver&) = delete;
  CalibrationHandOver& operator=(const CalibrationHandOver&) = delete;

  // Whether the keys are still lent.
  bool Pending() const { return pending_; }
  // Every lent key gets its own action back; nothing resumes.
  void Restore();

private:
  struct LentKey {
    TKivSpeedButton* key;
    std::function<bool(TKivSpeedButton&)> own;
  };
  bool Press(std::size_t index, TKivSpeedButton& key);

  std::vector<LentKey> keys_;
  std::function<void()> resume_;
  bool pending_ = true;
};

}  // namespace orbel
