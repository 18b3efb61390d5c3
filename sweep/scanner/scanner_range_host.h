#pragma once
// The engine as the host of the channels' scan ranges: a range that joins gets the engine's
// view of it (TRawSweepRange, which enters the engine's list and takes the range's sweep
// requests) and a change handler that restarts the engine; a range that leaves gives both
// back.
#include <memory>
#include <vector>

#include "model/channel/channel_services.h"
#include "sweep/raw_sweep_range.h"

namespace orbel {

class TScanner;

class ScannerRangeHost final : public ScanRangeHost {
public:
  // The engine outlives the host.
  explicit ScannerRangeHost(TScanner& scanner) : scanner_(scanner) {}
  ~ScannerRangeHost() override;
  ScannerRangeHost(const ScannerRangeHost&) = delete;
  ScannerRangeHost& operator=(const ScannerRangeHost&) = delete;

  void AddRange(TScanRange& range) override;
  void RemoveRange(TScanRange& range) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void SetActiveChannel(int channel) override;

  // The engine's view of a joined range, or null.
  TRawSweepRange* ViewOf(const TScanRange& range) const;

private:
  TScanner& scanner_;
  std::vector<std::unique_ptr<TRawSweepRange>> joined_;
};

}  // namespace orbel
