#pragma once
// A measurement of one range on its own (calibration standards): whether one runs, its range
// and its mode (0 starts at once, any other arms the trigger first). The range stays named
// after the request ended, so that removing it can still be told apart.
namespace orbel {

class TSweepRange;

class TRequestState {
public:
  bool Active() const { return active_; }
  TSweepRange* Range() const { return range_; }
  int Mode() const { return mode_; }

  void Begin(TSweepRange& range, int mode) {
    active_ = true;
    range_ = &range;
    mode_ = mode;
  }
  // The request is over (measured, aborted or dropped at a connection).
  void Finish() { active_ = false; }

private:
  friend struct TScannerTestAccess;

  bool active_ = false;
  TSweepRange* range_ = nullptr;  // not owned
  int mode_ = 0;
};

}  // namespace orbel
