#pragma once
// The sweep cycles completed and their time: each cycle's time from its start to its end,
// followed (method 0, "AVER") as a smoothed average that jumps to a change of 5 % or more,
// or (method 1, "MAXH") as the longest seen; a reset takes the next cycle's time as it is.
namespace orbel {

class TCycleClock {
public:
  int CycleCount() const { return cycleCount_; }
  // s; 0 until a cycle completed after the connection.
  double CycleTime() const { return cycleTime_; }
  double CycleStart() const { return cycleStart_; }
  bool ResetPending() const { return reset_; }

  // A cycle starts at `now` (s).
  void Start(double now) { cycleStart_ = now; }
  // The next cycle's time replaces what was followed.
  void Reset() { reset_ = true; }
  // A connection: no time yet, the next cycle's taken as it is.
  void Restart(double now) {
    cycleTime_ = 0;
    reset_ = true;
    cycleStart_ = now;
  }
  // A cycle ended at `now`: its time joins the followed one by `method`, and it counts.
  void Complete(double now, int method);

private:
  friend struct TScannerTestAccess;

  int cycleCount_ = 0;
  double cycleTime_ = 0;
  double cycleStart_ = 0;
  bool reset_ = true;
};

}  // namespace orbel
