/*
 * Adapts a scanner to the sweep connection interface: control calls are forwarded to the scanner,
 * and the measuring position is read afresh from its range and settings at each request.
 */
#include "app/main_window_links.h"

#include "sweep/raw_sweep_range.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

class ScannerConnection final : public SweepConnection {
public:
  explicit ScannerConnection(TScanner& scanner) : scanner_(scanner) {}
  void Connect() override { scanner_.Connect(); }
  void StopSweep() override { scanner_.BeginUpdate(); }
  // Only the PXI module's families have an indicator; the engine sends nothing to the others.
  void SetStatusIndicator(int value) override { scanner_.SetModuleStatus(static_cast<std::uint16_t>(value)); }
  void Disconnect() override { scanner_.Disconnect(); }
  SweepPosition MeasuringPosition() const override {
    SweepPosition p;
    // A null range, or one of another type, leaves p.range as SweepPosition initialises it;
    // otherwise p.range is a plain pointer to the scanner's data, not a copy.
    if (const auto* range = dynamic_cast<const TRawSweepRange*>(scanner_.GetMeasuringRange())) p.range = &range->Range();
    p.externalPerPoint = scanner_.Settings().TriggerSource == kTriggerSourceExternal && scanner_.Settings().TriggerEvent == 1;
    return p;
  }

private:
  // Not owned; the scanner must outlive this connection.
  TScanner& scanner_;
};

}  // namespace

std::unique_ptr<SweepConnection> MakeScannerConnection(TScanner& scanner) {
  return std::make_unique<ScannerConnection>(scanner);
}

}  // namespace orbel
