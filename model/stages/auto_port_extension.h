#pragma once
// Automatic port extension of one channel: with the extension left open or shorted at its far
// end, one sweep with port extension off gives the round-trip delay from the phase slope of
// the port's corrected reflection, optionally two loss points and a frequency-independent
// loss, which go into the port extension settings of the scan range. Measuring both standards
// on a port averages the two results until Reset.
#include <memory>

namespace orbel {

class ChannelViews;

class TChannel;
class TFastIni;

inline constexpr int kStandardShort = 0;
inline constexpr int kStandardOpen = 1;

// The measurement of a channel (0-based among the given channel windows, 201) on port 0 and then port 1, each looked up
// again after the other's sweep; a port that takes no part is skipped. A port whose
// measurement did not take place (a span under 1 Hz, a sweep that ended without data) ends it
// with "Execution error" (200); the ports measured before keep their values.
void MeasureAutoPortExtensionOnPorts(const ChannelViews& views, int channel, int standard);

class TAutoExtensionExecutor {
public:
  explicit TAutoExtensionExecutor(TChannel& channel);
  ~TAutoExtensionExecutor();
  TAutoExtensionExecutor(const TAutoExtensionExecutor&) = delete;
  TAutoExtensionExecutor& operator=(const TAutoExtensionExecutor&) = delete;

  // True when results were written or the port takes no part in automatic extension; false
  // when the sweep spans less than 1 Hz or the measurement sweep did not complete (the
  // channel is then restored and the warning beep sounds). A port outside 0..1 raises
  // "Invalid port index" (221), a standard other than short or open "Illegal parameter
  // value" (224), both before anything changes.
  bool Measure(int port, int standard);
  bool IsMeasured(int port, int standard) const;
  // Forgets which measurements were taken; the results stay but are no longer averaged with.
  void Reset();
  // Forgets the sweep callbacks and loads the channel back from the saved state.
  void RestoreChannel();

  TChannel& OwnerChannel;
  bool Measured[2][2] = {};  // [port][standard]
  double RoundTripDelay[2][2] = {};
  double RoundTripLoss1[2][2] = {};
  double RoundTripLoss2[2][2] = {};
  // The channel as it was before a measurement; exists only while one runs.
  std::unique_ptr<TFastIni> SavedState;

private:
  bool WaitForSweep();
};

}  // namespace orbel
