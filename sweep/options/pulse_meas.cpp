/*
 * Keeps the pulse settings and carries changes to two places: a set-up block for the device and
 * the sweep plans of the attached channels. A setter typically compares the new value with the
 * stored one, stores it, acts on it if pulse operation is on in the mode concerned, and then calls
 * OnChange. The blocks are built from the stored settings, so storing has to come before sending.
 * A channel in profile mode has its own sweep settings parked in savedRanges_ until it leaves that
 * mode. With no channels attached, settings are still stored and sent.
 */
#include "sweep/options/pulse_meas.h"

#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "model/scan_range.h"

#include <algorithm>
#include <cmath>

namespace orbel {

namespace {

constexpr double kTick = 1e-7;
constexpr double kMaxTime = 10;
constexpr std::int32_t kMaxProfileSteps = 2000;
constexpr const char* kProfileSection = "PulseProfile";

// Times travel as whole 100 ns ticks: 0.001 s is 10000. The 10 s of kMaxTime are 1e8 ticks and fit
// 32 bits; a time that was not clamped relies on the saturating rounding.
std::int32_t Ticks(double t) { return RoundSaturated(t / kTick); }
// Halves round up: 2.6e-7 s is 2.6 ticks, floor(3.1) gives 3, so the result is 3e-7 s.
double To100ns(double x) { return kTick * std::floor(x / kTick + 0.5); }
double Clamped100ns(double x) { return To100ns(std::clamp(x, 0.0, kMaxTime)); }

// Least significant byte first: 10000 (0x2710) is stored as the hex bytes 10 27 00 00. The caller
// must leave four bytes from off.
void PutU32(std::vector<std::uint8_t>& b, std::size_t off, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[off + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Code 2 does not come from here: SyncPulseSetup writes it itself when the external trigger or the
// ready signal takes over a connector. An unknown function counts as off.
std::uint8_t ConnectorCode(std::int32_t function) {
  switch (function) {
    case 1: return 3;
    case 2: return 1;
    default: return 0;
  }
}

// The sweep engine's update bracket, when an engine runs.
class TUpdateBracket {
public:
  // The host is looked up once, so EndUpdate goes to the host that got BeginUpdate even if another
  // one is installed in between.
  TUpdateBracket() : host_(InstalledScanRangeHost()) {
    if (host_) host_->BeginUpdate();
  }
  ~TUpdateBracket() {
    if (host_) host_->EndUpdate();
  }
  // A copy would end the same update twice.
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
  ScanRangeHost* host_;
};

}  // namespace

// Null stands for no attached channels, an index out of range, an empty slot or a channel without
// a range.
TScanRange* TPulseMeas::RangeOf(int channel) const {
  if (!channels_) return nullptr;
  const auto list = channels_->Views();
  if (channel < 0 || channel >= channels_->ViewCount() || static_cast<std::size_t>(channel) >= list.size()) return nullptr;
  TChannel* c = list[static_cast<std::size_t>(channel)];
  return c ? c->ScanRange.get() : nullptr;
}

TPulseMeas::TPulseMeas(const TDevice& device) : device_(device) {}

TPulseMeas::~TPulseMeas() {
  // If another object has been installed since, it stays in place; this one withdraws only itself.
  if (installed_ && &PulseMeasurement() == this) InstallPulseMeasurement(nullptr);
}

void TPulseMeas::Install() {
  InstallPulseMeasurement(this);
  installed_ = true;
}

void TPulseMeas::Changed() {
  if (OnChange) OnChange();
}

// f gets only indexes below kPulseChannels that have a scan range. That is why the callbacks index
// ChannelMode and dereference RangeOf(i) without a test of their own.
void TPulseMeas::ForEachChannelInUse(const std::function<void(int)>& f) {
  const int inUse = channels_ ? std::min(channels_->ViewCount(), kPulseChannels) : 0;
  for (int i = 0; i < inUse; ++i)
    if (RangeOf(i)) f(i);
}

void TPulseMeas::PointInPulseBandwidth(int channel) {
  // An AcqTime of 8e-5 s asks for 1.2 / 8e-5 = 15 kHz, before the rounding to the scale.
  if (TScanRange* r = RangeOf(channel)) r->Plan().SetIFBW(RoundToNiceScale(1.2 / s_.AcqTime));
}

// ChannelMode keeps its values while pulse operation is off or asynchronous, so a mode of 1 alone
// does not make a channel a profile channel.
bool TPulseMeas::IsPulseProfile(int channelIndex) const {
  return s_.Enabled && s_.Synchronous && channelIndex >= 0 && channelIndex < kPulseChannels &&
         s_.ChannelMode[static_cast<std::size_t>(channelIndex)] == 1;
}

std::int32_t TPulseMeas::GetChannelMode(int channel) const {
  return channel >= 0 && channel < kPulseChannels ? s_.ChannelMode[static_cast<std::size_t>(channel)] : 0;
}

bool TPulseMeas::HasSavedRange(int channel) const {
  return channel >= 0 && channel < kPulseChannels && savedRanges_[static_cast<std::size_t>(channel)] != nullptr;
}

// Goes from time to bandwidth and back. With a largest bandwidth of 30 kHz, x = 0 leaves b at 30
// kHz and gives 1.2 / 30000 = 4e-5 s, the shortest time.
double TPulseMeas::QuantizeAcqTime(double x) const {
  const double bMin = device_.MinIfBandwidth, bMax = device_.MaxIfBandwidth;
  if (!(bMax > 0) || !(bMin > 0)) return std::isnan(x) ? 0 : x;  // no bandwidth range known
  // A zero, negative or NaN x fails the comparison and takes bMax, so none of them reaches the
  // division.
  double b = 1 / bMax < x ? RoundToNiceScale(1.2 / x) : bMax;
  b = std::clamp(b, bMin, bMax);
  return RoundToSignificant(2, 1.2 / b);
}

// A step is half the shortest acquisition. If that is 4e-5 s, the step is 2e-5 s and t = 1.2e-4 s
// makes 6 steps. t = 1.25e-4 s also makes 6, which is why callers take the width back as Count *
// Step.
TProfileGrid TPulseMeas::ComputeProfileGrid(double t) const {
  const double shortest = QuantizeAcqTime(0);
  t = std::isnan(t) ? shortest : std::clamp(t, shortest, kMaxTime);
  TProfileGrid g;
  g.Step = shortest * 0.5;
  // Without a known bandwidth range the shortest time is 0; the count then stays 0 and no division
  // by a zero step takes place.
  if (!(g.Step > 0)) return g;
  g.Count = RoundSaturated(t / g.Step);
  // The step grows in stages; the widest acquisition ends the growth.
  for (int stage = 0; g.Count > kMaxProfileSteps && stage < 64; ++stage) {
    // 2.8 steps are 1.4 acquisitions, so each stage asks for about 1.4 times the time. At the
    // smallest bandwidth the step stops growing, and the limit of 64 stages ends the loop with a
    // count that may still exceed kMaxProfileSteps.
    g.Step = QuantizeAcqTime(g.Step * 2.8) * 0.5;
    g.Count = RoundSaturated(t / g.Step);
  }
  return g;
}

std::vector<std::uint8_t> TPulseMeas::SyncPulseSetup() const {
  std::vector<std::uint8_t> b(36, 0);
  b[0] = s_.Enabled && s_.Synchronous ? 1 : 0;
  b[2] = IsReadyForPulse() ? 2 : ConnectorCode(s_.TrigOutFunction);
  b[3] = s_.ExtTrigger ? 2 : ConnectorCode(s_.TrigInFunction);
  std::size_t off = 4;
  // The list order is the block layout: SyncPeriod at offset 4, SyncWidth at 8, and so on to
  // Pulse2Delay at 32, which fills the 36 bytes. AcqTime is not among them; it acts through the
  // channels' IF bandwidth.
  for (double t : {s_.SyncPeriod, s_.SyncWidth, s_.PulseDelay, s_.AcqDelay, s_.Pulse1Width, s_.Pulse1Delay,
                   s_.Pulse2Width, s_.Pulse2Delay}) {
    PutU32(b, off, Ticks(t));
    off += 4;
  }
  return b;
}

std::vector<std::uint8_t> TPulseMeas::AsyncPulseSetup() const {
  std::vector<std::uint8_t> b(12, 0);
  b[0] = s_.Enabled && !s_.Synchronous ? 1 : 0;
  b[1] = IsExtPulseEnable() ? 1 : 0;
  PutU32(b, 4, Ticks(s_.AsyncPeriod));
  PutU32(b, 8, Ticks(s_.AsyncWidth));
  return b;
}

// Works with pulse operation off too: byte 0 of the block is then 0, which is how
// SetEnabled(false) reaches the device.
void TPulseMeas::SendSyncSetup() const {
  if (!device_.HasPulseMeas || !Send) return;
  const std::vector<std::uint8_t> block = SyncPulseSetup();
  Send(kSyncPulseRequest, 0, block, 0);
}

void TPulseMeas::SendAsyncSetup() const {
  if (!device_.HasPulseMeas || !Send) return;
  const std::vector<std::uint8_t> block = AsyncPulseSetup();
  Send(kAsyncPulseRequest, 0, block, 0);
}

void TPulseMeas::EnterProfileMode(int channel) {
  TScanRange* range = RangeOf(channel);
  if (!range || channel >= kPulseChannels) return;
  auto& saved = savedRanges_[static_cast<std::size_t>(channel)];
  // A second entry keeps the first copy. Saving again would replace the channel's own settings
  // with the profile's.
  if (!saved) {
    saved = std::make_unique<TFastIni>();
    range->Save(*saved, kProfileSection, 0);
  }
  range->Plan().SetSpanFrequency(0);
  const TProfileGrid g = ComputeProfileGrid(s_.ProfileWidth);
  s_.ProfileStep = g.Step;
  range->Plan().SetPoints(g.Count + 1);
  // An acquisition spans two steps: a step of 2e-5 s asks for 1.2 / 4e-5 = 30 kHz.
  range->Plan().SetIFBW(RoundToNiceScale(1.2 / (2 * g.Step)));
  const double width = g.Count * g.Step;
  // The stored width moves onto the grid. OnChange can therefore fire here, inside the caller's
  // update bracket, and once more at the end of the setter.
  if (width != s_.ProfileWidth) {
    s_.ProfileWidth = width;
    Changed();
  }
}

void TPulseMeas::LeaveProfileMode(int channel) {
  if (!HasSavedRange(channel)) return;
  auto& saved = savedRanges_[static_cast<std::size_t>(channel)];
  // The copy is dropped even when the range is gone, so the next entry saves afresh.
  if (TScanRange* range = RangeOf(channel)) range->Load(*saved, kProfileSection, 0);
  saved.reset();
}

void TPulseMeas::SetEnabled(bool on) {
  if (on == s_.Enabled) return;
  s_.Enabled = on;
  if (s_.Synchronous) {
    // The bracket lasts to the end of this branch, so the set-up block goes out before EndUpdate.
    TUpdateBracket bracket;
    ForEachChannelInUse([&](int i) {
      if (s_.ChannelMode[static_cast<std::size_t>(i)] == 1) {
        if (on)
          EnterProfileMode(i);
        else
          LeaveProfileMode(i);
        RangeOf(i)->Plan().UpdateSweepTime();
      } else if (on) {
        // Done on switching on only; switching off leaves the bandwidth of these channels as it
        // stands.
        PointInPulseBandwidth(i);
      }
    });
    SendSyncSetup();
  } else {
    SendAsyncSetup();
  }
  Changed();
}

// Clears the flag and tells the listener, nothing more: no block is sent, no channel leaves
// profile mode, and copies in savedRanges_ stay held.
void TPulseMeas::ClearEnabled() {
  if (!s_.Enabled) return;
  s_.Enabled = false;
  Changed();
}

void TPulseMeas::SetSynchronous(bool sync) {
  if (sync == s_.Synchronous) return;
  s_.Synchronous = sync;
  if (s_.Enabled) {
    TUpdateBracket bracket;
    ForEachChannelInUse([&](int i) {
      const bool profile = s_.ChannelMode[static_cast<std::size_t>(i)] == 1;
      if (sync && profile) {
        EnterProfileMode(i);
        RangeOf(i)->Plan().UpdateSweepTime();
      } else if (sync) {
        // Applies to channels outside profile mode when synchronous operation begins; going
        // asynchronous does not touch them.
        PointInPulseBandwidth(i);
      } else if (profile) {
        LeaveProfileMode(i);
        RangeOf(i)->Plan().UpdateSweepTime();
      }
    });
    if (sync)
      SendSyncSetup();
    else
      SendAsyncSetup();
  }
  Changed();
}

void TPulseMeas::SetChannelMode(int channel, std::int32_t mode) {
  if (channel < 0 || channel >= kPulseChannels) return;
  std::int32_t& stored = s_.ChannelMode[static_cast<std::size_t>(channel)];
  if (mode == stored) return;
  stored = mode;
  if (s_.Enabled && s_.Synchronous) {
    {
      // The inner scope ends the update before the sweep time is worked out below, unlike in
      // SetEnabled and SetSynchronous, where that happens within the bracket.
      TUpdateBracket bracket;
      if (mode == 1) {
        EnterProfileMode(channel);
      } else {
        LeaveProfileMode(channel);
        PointInPulseBandwidth(channel);
      }
    }
    if (TScanRange* r = RangeOf(channel)) r->Plan().UpdateSweepTime();
  }
  Changed();
}

// formed is the value already on its grid, so an input that rounds to the stored time neither
// sends nor notifies. The field is written before the send because the block is built from s_.
void TPulseMeas::SetTime(double& field, double formed, bool resend, void (TPulseMeas::*send)() const) {
  if (IsSameDouble(formed, field)) return;
  field = formed;
  if (resend) (this->*send)();
  Changed();
}

void TPulseMeas::SetExtTrigger(bool on) {
  if (on == s_.ExtTrigger) return;
  s_.ExtTrigger = on;
  if (s_.Enabled && s_.Synchronous) SendSyncSetup();
  Changed();
}

void TPulseMeas::SetTrigInFunction(std::int32_t function) {
  if (function == s_.TrigInFunction) return;
  s_.TrigInFunction = function;
  // Under the external trigger byte 3 of the block is 2 whatever the function, so a resend would
  // carry nothing new. SetTrigOutFunction skips its send for the same reason when
  // IsReadyForPulse() fixes byte 2.
  if (s_.Enabled && !s_.ExtTrigger && s_.Synchronous) SendSyncSetup();
  Changed();
}

void TPulseMeas::SetReadyForPulse(bool on) {
  if (on == s_.ReadyForPulse) return;
  s_.ReadyForPulse = on;
  if (s_.Enabled && s_.Synchronous) SendSyncSetup();
  Changed();
}

void TPulseMeas::SetTrigOutFunction(std::int32_t function) {
  if (function == s_.TrigOutFunction) return;
  s_.TrigOutFunction = function;
  if (s_.Enabled && !IsReadyForPulse() && s_.Synchronous) SendSyncSetup();
  Changed();
}

void TPulseMeas::SetExtPulseEnable(bool on) {
  if (on == s_.ExtPulseEnable) return;
  s_.ExtPulseEnable = on;
  if (s_.Enabled && !s_.Synchronous) SendAsyncSetup();
  Changed();
}

void TPulseMeas::SetSyncPeriod(double t) {
  // Under the external trigger the new period is stored without a send; it goes out with the next
  // synchronous block.
  SetTime(s_.SyncPeriod, Clamped100ns(t), s_.Enabled && s_.Synchronous && !s_.ExtTrigger, &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetAsyncPeriod(double t) {
  // Compared before it is quantised.
  if (IsSameDouble(t, s_.AsyncPeriod)) return;
  s_.AsyncPeriod = To100ns(t);
  if (s_.Enabled && !s_.Synchronous) SendAsyncSetup();
  Changed();
}

void TPulseMeas::SetPulseDelay(double t) {
  SetTime(s_.PulseDelay, Clamped100ns(t), s_.Enabled && s_.Synchronous, &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetSyncWidth(double t) {
  SetTime(s_.SyncWidth, Clamped100ns(t), s_.Enabled && s_.Synchronous, &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetAsyncWidth(double t) {
  // The asynchronous times are put on the 100 ns grid but not limited to 0 to kMaxTime.
  SetTime(s_.AsyncWidth, To100ns(t), s_.Enabled && !s_.Synchronous, &TPulseMeas::SendAsyncSetup);
}

void TPulseMeas::SetAcqDelay(double t) {
  SetTime(s_.AcqDelay, Clamped100ns(t), s_.Enabled && s_.Synchronous, &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetAcqTime(double t) {
  const double formed = QuantizeAcqTime(t);
  if (IsSameDouble(formed, s_.AcqTime)) return;
  s_.AcqTime = formed;
  // The time is not part of either block. It takes effect through the bandwidth of the mode 0
  // channels.
  if (s_.Enabled && s_.Synchronous)
    ForEachChannelInUse([&](int i) {
      if (s_.ChannelMode[static_cast<std::size_t>(i)] == 0) PointInPulseBandwidth(i);
    });
  Changed();
}

void TPulseMeas::SetPulse1Delay(double t) {
  // Pulse 1 matters only while the output connector carries a chosen function, so otherwise the
  // value waits for the next block. Pulse 2 follows the same rule with the input connector.
  SetTime(s_.Pulse1Delay, Clamped100ns(t),
          s_.Enabled && s_.Synchronous && !IsReadyForPulse() && s_.TrigOutFunction != 0, &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetPulse1Width(double t) {
  SetTime(s_.Pulse1Width, Clamped100ns(t),
          s_.Enabled && s_.Synchronous && !IsReadyForPulse() && s_.TrigOutFunction != 0, &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetPulse2Delay(double t) {
  SetTime(s_.Pulse2Delay, Clamped100ns(t), s_.Enabled && s_.Synchronous && !s_.ExtTrigger && s_.TrigInFunction != 0,
          &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetPulse2Width(double t) {
  SetTime(s_.Pulse2Width, Clamped100ns(t), s_.Enabled && s_.Synchronous && !s_.ExtTrigger && s_.TrigInFunction != 0,
          &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetProfileDelay(double t) {
  bool profileChannel = false;
  ForEachChannelInUse([&](int i) { profileChannel = profileChannel || s_.ChannelMode[static_cast<std::size_t>(i)] == 1; });
  SetTime(s_.ProfileDelay, Clamped100ns(t), s_.Enabled && s_.Synchronous && profileChannel, &TPulseMeas::SendSyncSetup);
}

void TPulseMeas::SetProfileWidth(double t) {
  const TProfileGrid g = ComputeProfileGrid(t);
  s_.ProfileStep = g.Step;
  const double width = g.Count * g.Step;
  if (IsSameDouble(width, s_.ProfileWidth)) return;
  s_.ProfileWidth = width;
  if (s_.Enabled && s_.Synchronous) {
    // Channels already in profile mode get the new point count and bandwidth directly. They are
    // not entered again, so their saved settings stay as they were.
    TUpdateBracket bracket;
    ForEachChannelInUse([&](int i) {
      if (s_.ChannelMode[static_cast<std::size_t>(i)] != 1) return;
      TScanRange* r = RangeOf(i);
      r->Plan().SetPoints(g.Count + 1);
      r->Plan().SetIFBW(RoundToNiceScale(1.2 / (2 * g.Step)));
    });
  }
  Changed();
}

void TPulseMeas::SetPulsePeriod(double t) {
  if (s_.Synchronous)
    SetSyncPeriod(t);
  else
    SetAsyncPeriod(t);
}

void TPulseMeas::SetPulseWidth(double t) {
  if (s_.Synchronous)
    SetSyncWidth(t);
  else
    SetAsyncWidth(t);
}

// Only the sweep settings go back; ChannelMode and Enabled keep their values, so IsPulseProfile
// still answers true for these channels.
void TPulseMeas::RestoreProfileChannels() {
  if (!s_.Enabled || !s_.Synchronous) return;
  ForEachChannelInUse([&](int i) {
    if (s_.ChannelMode[static_cast<std::size_t>(i)] == 1) LeaveProfileMode(i);
  });
}

}  // namespace orbel
