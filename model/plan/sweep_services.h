#pragma once
// What the sweep plan and the raw scan range ask of the sweep engine: the point-time model,
// the pulse measurement module, the synthesizer and factory-table services. The sweep engine
// installs its own at start-up; until then plain stand-ins answer.
#include <array>
#include <cstdint>

#include "foundation/numerics/complex.h"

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

// A 16-byte synthesizer word (four 32-bit register words, little-endian) and a source power
// setting (attenuator value, DAC value), as the points keep them.
using TPointSynthWord = std::array<std::uint8_t, 16>;
using TPointPowerWord = std::array<std::uint16_t, 2>;

// The factory one-port terms of a port at a frequency.
// The frequency extender kind (VXT3267) whose heads carry their own factory tables.
inline constexpr int kHeadTablesExtender = 4;

struct TSysCorrTerms {
  Complex Tracking{1, 0};
  Complex Directivity{};
  Complex SourceMatch{};
};

struct TSourceDrive {
  double Power = 0;      // dBm
  double Frequency = 0;  // Hz
};

// What the point-list builder and the data arrival of the raw scan range use of the engine:
// the synthesizer model of the analyzer, the factory tables and two capabilities of the
// device. The stand-in is neutral: every frequency gets zero words, factors are 1, the
// terms 1, 0, 0, power settings 0, voltmeter gain 1 and offset 0.
class ISweepServices {
public:
  virtual ~ISweepServices() = default;

  // ---- the synthesizer model
  // The step of the synthesizer search (Hz, > 0).
  virtual double FrequencyTolerance() const = 0;
  // Set while the words of a frequency-offset port are computed.
  virtual void SetOffsetMode(bool on) = 0;
  // The deviation the source synthesizer may take above and below the next frequency (Hz).
  virtual void SetSearchWindow(double above, double below) = 0;
  virtual bool CalcSourceWords(TPointSynthWord& words, double f) = 0;
  virtual bool NextSourceWords(TPointSynthWord& words, double f) = 0;
  virtual bool CalcLoWords(TPointSynthWord& words, double f, double sourceFrequency) = 0;
  virtual double SourceFrequency(const TPointSynthWord& words) const = 0;

  // ---- the factory tables (neutral values while a table is missing)
  virtual TPointPowerWord GetPowerWord(int port, double power, double f) const = 0;
  virtual double GetRcvMagFactor(int port, double f) const = 0;
  virtual Complex GetRcvFactorA(int port, double f) const = 0;
  // Gain-range factors of the test (B) and the reference (C) receiver.
  virtual Complex GetRcvFactorB(int port, double f) const = 0;
  virtual Complex GetRcvFactorC(int port, double f) const = 0;
  virtual TSysCorrTerms GetSysCorrTerms(int port, double f) const = 0;
  // [gain flag][IF switch position 1..3][receiver port][0 test, 1 reference].
  virtual Complex GetIfSwitchFactor(bool gainFlag, int position, int port, int receiver) const = 0;
  // Voltmeter input 0, 1 in range 0 or 1.
  virtual double GetVoltGain(int range, int input) const = 0;
  virtual double GetVoltOffset(int range, int input) const = 0;

  // ---- the device
  virtual bool HasVariableRcvGain() const = 0;
  virtual bool HasIfSwitchingCal() const = 0;
  // The frequency extender kind in use (0 none); kHeadTablesExtender's heads carry their own
  // factory tables, which the factory-table operations then answer from.
  virtual int ExtenderType() const = 0;
  // With an extender in use: the power (dBm) and the frequency at which the analyzer's own
  // source drives it for the extender frequency f.
  virtual TSourceDrive ExtenderSourceDrive(double f) const = 0;
};

// The neutral services, for tests that want them explicitly.
ISweepServices& NeutralSweepServices();
// The installed services (never null: the neutral ones when nothing is installed). The
// installer keeps owning them and installs null before they go.
ISweepServices& SweepServices();
void InstallSweepServices(ISweepServices* services);

}  // namespace orbel
