#include "model/plan/sweep_services.h"

#include "model/plan/model_limits.h"

namespace orbel {
namespace {

// A settling term plus 1.2 IF periods per point: close enough for estimates before the
// sweep engine's timing tables are installed.
class StandInPointTime final : public IPointTimeModel {
public:
  double CWPointTime(double delay, double ifbw) const override {
    // At 1000 Hz and no delay this is 20 us + 1.2 ms = 1.22 ms. A bandwidth of zero or less drops
    // the IF term instead of dividing by it.
    return delay + 20e-6 + (ifbw > 0 ? 1.2 / ifbw : 0.0);
  }
  // The frequency step has no influence here: 1000 Hz gives 1.25 ms for any step.
  double SweptPointTime(double, double ifbw) const override { return 50e-6 + (ifbw > 0 ? 1.2 / ifbw : 0.0); }
};

class StandInPulse final : public IPulseMeasurement {
public:
  bool IsPulseProfile(int) const override { return false; }
};

class NeutralServices final : public ISweepServices {
public:
  double FrequencyTolerance() const override {
    const double step = CurrentModelLimits().frequencyStep;
    // Falls back to 1 Hz, because the interface promises a step above zero.
    return step > 0 ? step : 1.0;
  }
  void SetOffsetMode(bool) override {}
  void SetSearchWindow(double, double) override {}
  // Reports success with zeroed words, whereas NextSourceWords returns false and leaves the words
  // as they were.
  bool CalcSourceWords(TPointSynthWord& w, double) override {
    w = {};
    return true;
  }
  bool NextSourceWords(TPointSynthWord&, double) override { return false; }
  bool CalcLoWords(TPointSynthWord& w, double, double) override {
    w = {};
    return true;
  }
  double SourceFrequency(const TPointSynthWord&) const override { return 0; }
  TPointPowerWord GetPowerWord(int, double, double) const override { return {0, 0}; }
  double GetRcvMagFactor(int, double) const override { return 1; }
  Complex GetRcvFactorA(int, double) const override { return {1, 0}; }
  Complex GetRcvFactorB(int, double) const override { return {1, 0}; }
  Complex GetRcvFactorC(int, double) const override { return {1, 0}; }
  TSysCorrTerms GetSysCorrTerms(int, double) const override { return {}; }
  Complex GetIfSwitchFactor(bool, int, int, int) const override { return {1, 0}; }
  double GetVoltGain(int, int) const override { return 1; }
  double GetVoltOffset(int, int) const override { return 0; }
  bool HasVariableRcvGain() const override { return true; }
  bool HasIfSwitchingCal() const override { return true; }
  int ExtenderType() const override { return 0; }
  TSourceDrive ExtenderSourceDrive(double f) const override { return {0, f}; }
};

const StandInPointTime kStandInTime;
const StandInPulse kStandInPulse;
const IPointTimeModel* gPointTime = nullptr;
const IPulseMeasurement* gPulse = nullptr;
double (*gTemperature)() = nullptr;
ISweepServices* gServices = nullptr;

}  // namespace

const IPointTimeModel& PointTimeModel() { return gPointTime ? *gPointTime : kStandInTime; }
const IPulseMeasurement& PulseMeasurement() { return gPulse ? *gPulse : kStandInPulse; }
void InstallPointTimeModel(const IPointTimeModel* model) { gPointTime = model; }
void InstallPulseMeasurement(const IPulseMeasurement* pulse) { gPulse = pulse; }
double AnalyzerTemperature() { return gTemperature ? gTemperature() : 0.0; }
void InstallAnalyzerTemperature(double (*reader)()) { gTemperature = reader; }

ISweepServices& NeutralSweepServices() {
  // Constructed on the first call, so the fallback is ready even for a caller that runs during
  // static initialisation.
  static NeutralServices neutral;
  return neutral;
}
ISweepServices& SweepServices() { return gServices ? *gServices : NeutralSweepServices(); }
void InstallSweepServices(ISweepServices* services) { gServices = services; }

}  // namespace orbel
