#pragma once
// What the sweep plan asks of the sweep engine: the point-time model and the pulse
// measurement module. The sweep engine installs its own at start-up; until then a plain
// stand-in answers.
namespace orbel {

class IPointTimeModel {
public:
  virtual ~IPointTimeModel() = default;
  // Time of one zero-span point, the delay included (s).
  virtual double CWPointTime(double delay, double ifbw) const = 0;
  // Time of one point of a frequency sweep, without the delay (s).
  virtual double SweptPointTime(double frequencyStep, double ifbw) const = 0;
};

class IPulseMeasurement {
public:
  virtual ~IPulseMeasurement() = default;
  // Both switches on and the channel in pulse profile mode.
  virtual bool IsPulseProfile(int channelIndex) const = 0;
};

// The installed services (never null: stand-ins when nothing is installed).
const IPointTimeModel& PointTimeModel();
const IPulseMeasurement& PulseMeasurement();
void InstallPointTimeModel(const IPointTimeModel* model);
void InstallPulseMeasurement(const IPulseMeasurement* pulse);

// The sweep engine's running average of the analyzer temperature, in Celsius.
double AnalyzerTemperature();
void InstallAnalyzerTemperature(double (*reader)());

}  // namespace orbel
