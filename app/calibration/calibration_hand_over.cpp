#include "app/calibration/calibration_hand_over.h"

#include "app/keys/soft_key_pages.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"

namespace orbel {

CalibrationHandOver::CalibrationHandOver(TSoftKeyPages& pages, std::vector<KeyId> keys, std::function<void()> resume)
    : resume_(std::move(resume)) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    TKivSpeedButton& key = pages.Key(keys[i]);
    keys_.push_back({&key, key.OnAction});
    key.OnAction = [this, i](TKivSpeedButton& sender) { return Press(i, sender); };
  }
  pages.Page(PageId::bbCalibration).SetTopmost(true);
}

CalibrationHandOver::~CalibrationHandOver() { Restore(); }

void CalibrationHandOver::Restore() {
  if (!pending_) return;
  pending_ = false;
  for (LentKey& lent : keys_) lent.key->OnAction = lent.own;
}

bool CalibrationHandOver::Press(std::size_t index, TKivSpeedButton& key) {
  // Restoring replaces the running action, and the resume may free this object: what is needed
  // afterwards is taken onto the stack first.
  const std::function<bool(TKivSpeedButton&)> own = keys_[index].own;
  const std::function<void()> resume = resume_;
  const bool done = own ? own(key) : true;
  Restore();
  if (resume) resume();
  return done;
}

}  // namespace orbel
