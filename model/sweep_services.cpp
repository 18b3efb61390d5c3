#include "model/sweep_services.h"

namespace orbel {
namespace {

// A settling term plus 1.2 IF periods per point: close enough for estimates before the
// sweep engine's timing tables are installed.
class StandInPointTime final : public IPointTimeModel {
public:
  double CWPointTime(double delay, double ifbw) const override {
    // With no delay and an IFBW of 1000 Hz this gives 20 us + 1.2 ms = 1.22 ms; a zero or negative
    // IFBW drops the filter term instead of dividing by it.
    return delay + 20e-6 + (ifbw > 0 ? 1.2 / ifbw : 0.0);
  }
  double SweptPointTime(double, double ifbw) const override { return 50e-6 + (ifbw > 0 ? 1.2 / ifbw : 0.0); }
};

class StandInPulse final : public IPulseMeasurement {
public:
  bool IsPulseProfile(int) const override { return false; }
};

const StandInPointTime kStandInTime;
const StandInPulse kStandInPulse;
const IPointTimeModel* gPointTime = nullptr;
const IPulseMeasurement* gPulse = nullptr;
double (*gTemperature)() = nullptr;

}  // namespace

const IPointTimeModel& PointTimeModel() { return gPointTime ? *gPointTime : kStandInTime; }
const IPulseMeasurement& PulseMeasurement() { return gPulse ? *gPulse : kStandInPulse; }
void InstallPointTimeModel(const IPointTimeModel* model) { gPointTime = model; }
void InstallPulseMeasurement(const IPulseMeasurement* pulse) { gPulse = pulse; }
double AnalyzerTemperature() { return gTemperature ? gTemperature() : 0.0; }
void InstallAnalyzerTemperature(double (*reader)()) { gTemperature = reader; }

}  // namespace orbel
