#pragma once
// Where the engine's sweep stands: started (the start-up done and the link up), aligning (the
// start-up frequency alignment sweeps before the start), the entry of the sweep list being
// measured, and the depth of the update bracket (no sweep list while it is open).
#include <cstddef>

namespace orbel {

class TRunState {
public:
  bool Started() const { return started_; }
  bool Aligning() const { return aligning_; }
  // Started or aligning: the engine sweeps.
  bool Sweeping() const { return started_ || aligning_; }
  std::size_t CurrentItem() const { return currentItem_; }
  int UpdateCount() const { return updateCount_; }
  bool Updating() const { return updateCount_ != 0; }

  void SetStarted(bool started) { started_ = started; }
  void SetAligning(bool aligning) { aligning_ = aligning; }
  void SetCurrentItem(std::size_t item) { currentItem_ = item; }
  void OpenUpdate() { ++updateCount_; }
  // Closes one level; true when the bracket is closed.
  bool CloseUpdate() {
    if (updateCount_ > 0) --updateCount_;
    return updateCount_ == 0;
  }
  void ClearUpdates() { updateCount_ = 0; }

private:
  friend struct TScannerTestAccess;

  bool started_ = false;
  bool aligning_ = false;
  std::size_t currentItem_ = 0;
  int updateCount_ = 0;
};

}  // namespace orbel
