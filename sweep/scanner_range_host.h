#pragma once
// The engine as the host of the channels' scan ranges: a range that joins gets its engine
// view (a TSweepRange over it) in the engine's list, a change handler that restarts the
// engine and a sweep-request handler that measures it on its own; a range that leaves gives
// all three back.
#include <functional>
#include <memory>
#include <vector>

#include "model/channel_services.h"
#include "sweep/sweep_range.h"

namespace orbel {

class TScanner;

class ScannerRangeHost final : public ScanRangeHost {
public:
  // Makes the engine's view of a scan range.
  using ViewFactory = std::function<std::unique_ptr<TSweepRange>(TScanRange&)>;

  ScannerRangeHost(TScanner& scanner, ViewFactory makeView);
  ~ScannerRangeHost() override;
  ScannerRangeHost(const ScannerRangeHost&) = delete;
  ScannerRangeHost& operator=(const ScannerRangeHost&) = delete;

  void AddRange(TScanRange& range) override;
  void RemoveRange(TScanRange& range) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void SetActiveChannel(int channel) override;

  // The engine's view of a joined range, or null.
  TSweepRange* ViewOf(const TScanRange& range) const;

private:
  struct Joined {
    TScanRange* range;
    std::unique_ptr<TSweepRange> view;
  };

  TScanner& scanner_;
  ViewFactory makeView_;
  std::vector<Joined> joined_;
};

}  // namespace orbel
