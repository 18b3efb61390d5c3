#pragma once
// Pulsed-RF measurement: the settings of the analyzer's pulse generator and acquisition
// gate, the set-up blocks they are sent in, and what they do to the channels' sweeps (the
// IF bandwidth of point-in-pulse channels, the zero-span time sweep of pulse-profile
// channels with their own settings kept aside). Only a model with the pulse capability is
// ever sent anything.
#include "model/plan/sweep_services.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace orbel {

class ChannelViews;
class TDevice;
class TFastIni;
class TScanRange;

inline constexpr int kPulseChannels = 16;
inline constexpr std::uint8_t kSyncPulseRequest = 22;
inline constexpr std::uint8_t kAsyncPulseRequest = 23;

// Times in seconds.
struct TPulseSettings {
  bool Enabled = false;
  bool Synchronous = true;
  std::array<std::int32_t, kPulseChannels> ChannelMode{};  // 0 point-in-pulse, 1 pulse profile
  bool ExtTrigger = false;
  std::int32_t TrigInFunction = 0;   // 0 "OFF", 1 "Pulse 2 Out"
  bool ReadyForPulse = false;
  std::int32_t TrigOutFunction = 0;  // 0 "OFF", 1 "Pulse 1 Out", 2 "Trigger Output"
  bool ExtPulseEnable = false;
  double SyncPeriod = 0.001;
  double AsyncPeriod = 1e-5;
  double PulseDelay = 0;
  double SyncWidth = 1e-4;
  double AsyncWidth = 1e-6;
  double AcqDelay = 0;
  double AcqTime = 8e-5;
  double Pulse1Delay = 0;
  double Pulse1Width = 1e-6;
  double Pulse2Delay = 0;
  double Pulse2Width = 1e-6;
  double ProfileDelay = 0;
  double ProfileWidth = 1.2e-4;
  double ProfileStep = 0;
};

// A profile's point count n (n + 1 points) and step.
struct TProfileGrid {
  std::int32_t Count = 0;
  double Step = 0;
};

// How a set-up block reaches the analyzer: request, value, data, index (the sweep engine's
// control request, which stops and rebuilds the sweep around it).
using TPulseSender = std::function<void(std::uint8_t, std::uint16_t, std::span<const std::uint8_t>, std::uint16_t)>;

class TPulseMeas final : public IPulseMeasurement {
public:
  // The update bracket is the installed scan-range host's.
  explicit TPulseMeas(const TDevice& device);
  ~TPulseMeas() override;

  // The session's channels the set-ups act on (not owned; null detaches, and then no channel
  // is touched). The session is made after the engine that this object serves, so it attaches.
  void AttachChannels(ChannelViews* channels) { channels_ = channels; }

  // Makes this the object the sweep plan asks; the destructor takes it back.
  void Install();

  const TPulseSettings& Values() const { return s_; }
  std::function<void()> OnChange;
  TPulseSender Send;

  void SetEnabled(bool on);
  void ClearEnabled();
  void SetSynchronous(bool sync);
  void SetChannelMode(int channel, std::int32_t mode);
  void SetExtTrigger(bool on);
  void SetTrigInFunction(std::int32_t function);
  void SetReadyForPulse(bool on);
  void SetTrigOutFunction(std::int32_t function);
  void SetExtPulseEnable(bool on);
  void SetSyncPeriod(double t);
  void SetAsyncPeriod(double t);
  void SetPulseDelay(double t);
  void SetSyncWidth(double t);
  void SetAsyncWidth(double t);
  void SetAcqDelay(double t);
  void SetAcqTime(double t);
  void SetPulse1Delay(double t);
  void SetPulse1Width(double t);
  void SetPulse2Delay(double t);
  void SetPulse2Width(double t);
  void SetProfileWidth(double t);
  void SetProfileDelay(double t);

  double GetPulsePeriod() const { return s_.Synchronous ? s_.SyncPeriod : s_.AsyncPeriod; }
  double GetPulseWidth() const { return s_.Synchronous ? s_.SyncWidth : s_.AsyncWidth; }
  void SetPulsePeriod(double t);
  void SetPulseWidth(double t);
  std::int32_t GetChannelMode(int channel) const;
  bool IsReadyForPulse() const { return s_.ExtTrigger && s_.ReadyForPulse; }
  bool IsExtPulseEnable() const { return !s_.Synchronous && s_.ExtPulseEnable; }
  bool IsPulseProfile(int channelIndex) const override;

  // Gives the profile channels their own sweep settings back (before the last state is saved).
  void RestoreProfileChannels();
  void SendSyncSetup() const;
  void SendAsyncSetup() const;
  void EnterProfileMode(int channel);
  void LeaveProfileMode(int channel);
  bool HasSavedRange(int channel) const;

  // The acquisition width as 1.2 over an allowed IF bandwidth, two significant digits.
  double QuantizeAcqTime(double x) const;
  TProfileGrid ComputeProfileGrid(double t) const;

  // The blocks as sent.
  std::vector<std::uint8_t> SyncPulseSetup() const;
  std::vector<std::uint8_t> AsyncPulseSetup() const;

private:
  void Changed();
  void SetTime(double& field, double formed, bool resend, void (TPulseMeas::*send)() const);
  void PointInPulseBandwidth(int channel);
  void ForEachChannelInUse(const std::function<void(int)>& f);

  TScanRange* RangeOf(int channel) const;

  const TDevice& device_;
  ChannelViews* channels_ = nullptr;
  TPulseSettings s_;
  std::array<std::unique_ptr<TFastIni>, kPulseChannels> savedRanges_;
  bool installed_ = false;
};

}  // namespace orbel
