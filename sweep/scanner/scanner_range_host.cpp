#include "sweep/scanner/scanner_range_host.h"

#include <algorithm>

#include "sweep/scanner/scanner.h"

namespace orbel {

ScannerRangeHost::~ScannerRangeHost() {
  // Ranges still joined keep no handler that reaches this host or the views it frees.
  while (!joined_.empty()) RemoveRange(joined_.back()->Range());
}

void ScannerRangeHost::AddRange(TScanRange& range) {
  if (ViewOf(range)) return;
  joined_.push_back(std::make_unique<TRawSweepRange>(range, scanner_));
  range.Plan().OnChange = [this](TStimulusRange&) { scanner_.OnRangeChanged(); };
}

void ScannerRangeHost::RemoveRange(TScanRange& range) {
  const auto at = std::find_if(joined_.begin(), joined_.end(), [&](const auto& v) { return &v->Range() == &range; });
  if (at == joined_.end()) return;
  range.Plan().OnChange = nullptr;
  // The view leaves the engine (ending a request of it) as it goes.
  joined_.erase(at);
}

void ScannerRangeHost::BeginUpdate() { scanner_.BeginUpdate(); }
void ScannerRangeHost::EndUpdate() { scanner_.EndUpdate(); }
void ScannerRangeHost::SetActiveChannel(int channel) { scanner_.SetActiveChannel(channel); }

TRawSweepRange* ScannerRangeHost::ViewOf(const TScanRange& range) const {
  for (const auto& v : joined_)
    if (&v->Range() == &range) return v.get();
  return nullptr;
}

}  // namespace orbel
