#pragma once
// The in-line calibration modules' configuration as the soft keys and the remote commands
// reach it: automatic configuration, one characterization for all modules, and the scope of
// the re-correction. The program installs one (the module issues' form replaces the least
// form behind this same interface).
#include <functional>
#include <vector>

namespace orbel {

class TIcmConfig {
public:
  virtual ~TIcmConfig() = default;

  virtual bool AutoConfig() const = 0;
  virtual void SetAutoConfig(bool on) = 0;
  virtual bool SameCharacterization() const = 0;
  virtual void SetSameCharacterization(bool on) = 0;
  // 0 the active channel, 1 all channels; the setter clamps.
  virtual int RecorrectionScope() const = 0;
  virtual void SetRecorrectionScope(int scope) = 0;

  virtual void ExecuteAutoConfig() = 0;
  virtual void Recorrect() = 0;
  // A port count of 1 or 2 and the ports (0-based).
  virtual void RunReferenceCalibration(int portCount, const std::vector<int>& ports) = 0;

  // Fired after a setting changed its stored value.
  std::function<void()> OnChange;
};

inline constexpr int kRecorrectActiveChannel = 0;
inline constexpr int kRecorrectAllChannels = 1;

}  // namespace orbel
