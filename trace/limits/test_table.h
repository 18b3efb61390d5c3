#pragma once
// What a trace's test tables share: the failed points of the last test run, the fail state
// and the change event through which the owning trace reruns the test.
#include <cstddef>
#include <functional>
#include <vector>

namespace orbel {

class TestTable {
public:
  virtual ~TestTable() = default;
  bool Failed() const { return failed_; }
  // In the order the test found them: a point two segments fail is listed twice.
  const std::vector<int>& FailedPoints() const { return failedPoints_; }
  // The points that failed, each once however many segments failed it, in point order: what
  // remote clients read as the failed points and count.
  std::vector<int> DistinctFailedPoints() const;
  std::size_t FailedPointCount() const { return DistinctFailedPoints().size(); }
  void ClearFailedPoints() { failedPoints_.clear(); }
  void AddFailedPoint(int i) { failedPoints_.push_back(i); }
  // Fails while anything failed; the warning beep sounds when the state turns to fail.
  virtual void UpdateFailState();
  // The table changed: its trace reruns the test (while on) and notifies its channel.
  void Changed() {
    if (OnChange) OnChange();
  }
  std::function<void()> OnChange;

protected:
  void SetFailed(bool failed);

private:
  bool failed_ = false;
  std::vector<int> failedPoints_;
};

}  // namespace orbel
