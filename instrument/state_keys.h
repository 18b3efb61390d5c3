#pragma once
// The analyzer's own keys of a state file (section "NWA State"), declared once: the file and
// export options, the security level, the channel layout and the active channel, and the two
// keys a main window keeps (the screen-update switch, the maximised channel window). Each key
// is left out when it equals its default; a stored value outside its list reads as its default.
#include <cstdint>
#include <string>

namespace orbel {

class TFastIni;

inline constexpr const char* kStateSection = "NWA State";

// The Touchstone file type as its extension names it: "S1P" .. "S4P" for 0..3, else empty.
std::string TouchstoneTypeText(int type);

struct AnalyzerStateKeys {
  std::int32_t SaveTypeSelect = 1;  // 0 State .. 4 State & Cal & Mem
  std::int32_t TouchFormat = 2;     // 0 real-imaginary, 1 magnitude-angle, 2 dB-angle
  std::int32_t TouchSeparator = 0;  // 0 tab, 1 space
  std::int32_t TouchType = 1;       // 0 one-port, 1 two-port
  bool TouchIncludeTrace = false;
  std::int32_t S1PPort = 0;  // 0 or 1
  bool DisplayUpdate = true;
  std::int32_t SecurityLevel = 0;  // 0 None, 1 Low, 2 High
  std::int32_t ChannelLayout = 0;
  std::int32_t ActiveViewIndex = 0;
  bool MaximizeChannel = false;
  std::int32_t SourceCSV = 0;  // 0 active trace, 1 all traces of the channel
  std::int32_t FormatCSV = 0;  // 0 displayed, 1 real-imaginary, 2 dB-angle
  bool HeaderCSV = true;
  bool StimulusCSV = true;
  bool LocalSepCSV = false;
};

// "SaveType" and then the keys in their order.
void WriteAnalyzerStateKeys(TFastIni& store, int saveType, const AnalyzerStateKeys& keys);
// The keys with their defaults, a coded value outside its list as its default (the layout and
// the active window are clamped by their setters).
AnalyzerStateKeys ReadAnalyzerStateKeys(const TFastIni& store);
int ReadStateSaveType(const TFastIni& store);

}  // namespace orbel
