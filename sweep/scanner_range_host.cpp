#include "sweep/scanner_range_host.h"

#include <algorithm>

#include "model/scan_range.h"
#include "sweep/scanner.h"

namespace orbel {

ScannerRangeHost::ScannerRangeHost(TScanner& scanner, ViewFactory makeView)
    : scanner_(scanner), makeView_(std::move(makeView)) {}

ScannerRangeHost::~ScannerRangeHost() {
  // Ranges still joined keep no handler that reaches this host or the views it frees.
  while (!joined_.empty()) RemoveRange(*joined_.back().range);
}

void ScannerRangeHost::AddRange(TScanRange& range) {
  if (ViewOf(range) || !makeView_) return;
  std::unique_ptr<TSweepRange> view = makeView_(range);
  if (!view) return;
  TSweepRange& v = *view;
  joined_.push_back({&range, std::move(view)});
  scanner_.Add(v);
  range.OnChange = [this](TStimulusRange&) { scanner_.OnRangeChanged(); };
  range.OnSweepRequest = [this, &v](TRawScanRange&, int mode) { scanner_.RequestSweep(v, mode); };
}

void ScannerRangeHost::RemoveRange(TScanRange& range) {
  const auto at = std::find_if(joined_.begin(), joined_.end(), [&](const Joined& j) { return j.range == &range; });
  if (at == joined_.end()) return;
  range.OnChange = nullptr;
  range.OnSweepRequest = nullptr;
  // The engine lets go of the view (ending a request of it) before the view goes.
  scanner_.Remove(*at->view);
  joined_.erase(at);
}

void ScannerRangeHost::BeginUpdate() { scanner_.BeginUpdate(); }
void ScannerRangeHost::EndUpdate() { scanner_.EndUpdate(); }
void ScannerRangeHost::SetActiveChannel(int channel) { scanner_.SetActiveChannel(channel); }

TSweepRange* ScannerRangeHost::ViewOf(const TScanRange& range) const {
  for (const Joined& j : joined_)
    if (j.range == &range) return j.view.get();
  return nullptr;
}

}  // namespace orbel
