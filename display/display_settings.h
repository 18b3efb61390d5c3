#pragma once
// The stored display settings as one value, declared once with their keys and defaults
// (section "Interface" of "Interface.dat" and user display-settings files).
#include "controls/colors.h"
#include "foundation/settings/settings_table.h"

#include <array>
#include <cstdint>

namespace orbel {

inline constexpr int kDisplayColors = 16;
inline constexpr int kMinFontSize = 10;
inline constexpr int kMaxFontSize = 22;
inline constexpr int kMinLineWidth = 1;
inline constexpr int kMaxLineWidth = 3;

// The default of every font size for a primary screen of that width in pixels.
int DefaultFontSizeForScreenWidth(int width);
// The process's default font size: set once at start-up from the primary screen (a screen
// 1920 pixels wide until then); the defaults of all six sizes.
int DefaultFontSize();
void SetDefaultFontSize(int size);

enum class GraticuleLabels : std::int32_t { Off = 0, ActiveTrace = 1, AllTraces = 2 };
enum class LineStyle : std::uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3 };

// The default colour of trace (and marker) i, and of memory trace i: each component halved.
TColor DefaultTraceColor(int i);
TColor DefaultMemColor(int i);

struct DisplaySettings {
  bool FullScreen = false;
  bool InvertColor = false;
  bool MainMenu = true;
  TColor BkgndColor = 0;
  TColor GridColor = 0xA4A0A0;
  TColor MenuBarColor = 0xC8D4D8;
  TColor MenuBarFontColor = 0;
  std::int32_t TraceWidth = 1;
  std::int32_t MemWidth = 1;
  // Line styles as stored (LineStyle's values; others are kept).
  std::uint8_t TraceStyle = 0;
  std::uint8_t MemStyle = 0;
  std::uint8_t GridStyle = 0;
  bool CoupleFontSize = true;
  std::int32_t FontSize = DefaultFontSize();
  std::int32_t ChanFontSize = DefaultFontSize();
  std::int32_t ChanStateFontSize = DefaultFontSize();
  std::int32_t StatusFontSize = DefaultFontSize();
  std::int32_t BtnFontSize = DefaultFontSize();
  std::int32_t MenuFontSize = DefaultFontSize();
  // GraticuleLabels' values as stored (others are kept).
  std::int32_t GraticuleStyle = std::int32_t(GraticuleLabels::ActiveTrace);
  bool FrequencyLabel = true;
  bool SystemDateEnable = true;
  bool SystemTimeEnable = true;
  bool CycleTimeEnable = false;
  bool SweepMarkEnable = true;
  bool MkrCustomColorEnable = false;
  bool MemCustomColorEnable = false;
  TColor TraceColor[kDisplayColors];
  TColor MemColor[kDisplayColors];
  TColor MkrColor[kDisplayColors];

  DisplaySettings();
  bool operator==(const DisplaySettings&) const = default;
};

class TDisplayProperties;

// The keys in the order they are written, each loaded through the properties' setter; the font
// sizes' defaults are read at use.
const SettingsTable<DisplaySettings, TDisplayProperties>& DisplaySettingsTable();

}  // namespace orbel
