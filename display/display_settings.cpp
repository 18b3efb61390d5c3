/*
 * Declares the stored display settings once, as a table that ties each key to a DisplaySettings
 * field, its default and the TDisplayProperties setter used on loading. TDisplayProperties saves
 * and loads through that one shared table. The default font size is process-wide state kept apart
 * from the table: the DisplaySettings member initialisers and the table's font entries read it at
 * the time of use, so a value set at start-up reaches the objects created later.
 */
#include "display/display_settings.h"

#include "display/display_properties.h"

#include <algorithm>
#include <atomic>

namespace orbel {

// The line styles go to the file as integers; a stored value is kept modulo 256.
template <>
struct SettingsCodec<std::uint8_t> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, std::uint8_t def, std::uint8_t v) {
    WriteIniInteger(s, sec, key, std::int32_t{def}, std::int32_t{v});
  }
  // A stored 300 gives 44 and -1 gives 255; going through unsigned makes the wrap of negative
  // numbers explicit.
  static std::uint8_t Read(const TFastIni& s, std::string_view sec, std::string_view key, std::uint8_t def) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(s.ReadInteger(sec, key, def)) & 0xFFu);
  }
};

namespace {

constexpr std::array<TColor, kDisplayColors> kTraceColors{
    0x00FFFF, 0xFFFF00, 0xFF33FF, 0x00FF00, 0x99CC99, 0x3366FF, 0x9999FF, 0xFFCCCC,
    0xCC66CC, 0xFF6633, 0x3333FF, 0x33CCFF, 0xFF9933, 0x99FF00, 0x0099FF, 0xFF3399,
};

std::atomic<int> defaultFontSize{DefaultFontSizeForScreenWidth(1920)};

SettingsTable<DisplaySettings, TDisplayProperties> MakeTable() {
  using S = DisplaySettings;
  using O = TDisplayProperties;
  // Calls DefaultFontSize when a default is needed, so the table, built once, still follows a
  // later SetDefaultFontSize.
  const std::function<std::int32_t()> fontDefault = [] { return DefaultFontSize(); };
  SettingsTable<S, O> t;
  // The order matters for the font keys. With stored coupling on, FontSize 16 and ChanFontSize 12,
  // the common setter couples, the channel setter uncouples and the final ApplyVia couples again,
  // so 16 is in effect and 12 stays stored.
  t.AddVia("FullScreen", &S::FullScreen, &O::SetFullScreen)
      .AddVia("InvertColor", &S::InvertColor, &O::SetInvertColor)
      .AddVia("MainMenu", &S::MainMenu, &O::SetShowMainMenu)
      .AddVia("BkgndColor", &S::BkgndColor, &O::SetBackgroundColor)
      .AddVia("GridColor", &S::GridColor, &O::SetGridColor)
      .AddVia("MenuBarColor", &S::MenuBarColor, &O::SetMenuBarColor)
      .AddVia("MenuBarFontColor", &S::MenuBarFontColor, &O::SetMenuBarFontColor)
      .AddVia("TraceWidth", &S::TraceWidth, &O::SetTraceWidth)
      .AddVia("MemWidth", &S::MemWidth, &O::SetMemWidth)
      .AddVia("TraceStyle", &S::TraceStyle, &O::SetTraceStyle)
      .AddVia("MemStyle", &S::MemStyle, &O::SetMemStyle)
      .AddVia("GridStyle", &S::GridStyle, &O::SetGridStyle)
      .Add("CoupleFontSize", &S::CoupleFontSize)
      .AddWithDefaultVia("FontSize", &S::FontSize, fontDefault, &O::SetCommonFontSize)
      .AddWithDefaultVia("ChanFontSize", &S::ChanFontSize, fontDefault, &O::SetChanFontSize)
      .AddWithDefaultVia("ChanStateFontSize", &S::ChanStateFontSize, fontDefault, &O::SetChanStateFontSize)
      .AddWithDefaultVia("StatusFontSize", &S::StatusFontSize, fontDefault, &O::SetStatusFontSize)
      .AddWithDefaultVia("BtnFontSize", &S::BtnFontSize, fontDefault, &O::SetBtnFontSize)
      .AddWithDefaultVia("MenuFontSize", &S::MenuFontSize, fontDefault, &O::SetMenuFontSize)
      // The common size couples and each element's size uncouples: the stored coupling last.
      .ApplyVia(&S::CoupleFontSize, &O::SetCoupleFontSize)
      .AddVia("GraticuleStyle", &S::GraticuleStyle, &O::SetGraticuleStyle)
      .AddVia("FrequencyLabel", &S::FrequencyLabel, &O::SetShowFrequency)
      .AddVia("SystemDateEnable", &S::SystemDateEnable, &O::SetSystemDateEnable)
      .AddVia("SystemTimeEnable", &S::SystemTimeEnable, &O::SetSystemTimeEnable)
      .AddVia("CycleTimeEnable", &S::CycleTimeEnable, &O::SetCycleTimeEnable)
      .AddVia("SweepMarkEnable", &S::SweepMarkEnable, &O::SetSweepMarkEnable)
      .AddVia("MkrCustomColorEnable", &S::MkrCustomColorEnable, &O::SetMkrCustomColorEnable)
      .AddVia("MemCustomColorEnable", &S::MemCustomColorEnable, &O::SetMemCustomColorEnable);
  for (std::size_t i = 0; i < kDisplayColors; ++i) {
    t.AddElementVia("TraceColor", &S::TraceColor, i, &O::SetTraceColor)
        .AddElementVia("MemColor", &S::MemColor, i, &O::SetMemColor)
        .AddElementVia("MkrColor", &S::MkrColor, i, &O::SetMarkerColor);
  }
  return t;
}

}  // namespace

// Each limit belongs to the wider class: 1365 gives 11, 1366 gives 13, 1920 gives 14 and 2560
// gives 15.
int DefaultFontSizeForScreenWidth(int width) {
  if (width < 1366) return 11;
  if (width < 1920) return 13;
  if (width < 2560) return 14;
  return 15;
}

int DefaultFontSize() { return defaultFontSize.load(std::memory_order_relaxed); }

// Settings objects that already exist keep their sizes. Relaxed order is enough, as the number
// guards no other data.
void SetDefaultFontSize(int size) {
  defaultFontSize.store(std::clamp(size, kMinFontSize, kMaxFontSize), std::memory_order_relaxed);
}

TColor DefaultTraceColor(int i) { return i >= 0 && i < kDisplayColors ? kTraceColors[std::size_t(i)] : 0; }

// The shift halves all three components at once and the mask clears the bit each one passes to its
// neighbour: 0x99CC99 shifts to 0x4CE64C and is masked to 0x4C664C.
TColor DefaultMemColor(int i) { return (DefaultTraceColor(i) >> 1) & 0x7F7F7Fu; }

DisplaySettings::DisplaySettings() {
  for (int i = 0; i < kDisplayColors; ++i) {
    TraceColor[i] = DefaultTraceColor(i);
    MemColor[i] = DefaultMemColor(i);
    MkrColor[i] = DefaultTraceColor(i);
  }
}

const SettingsTable<DisplaySettings, TDisplayProperties>& DisplaySettingsTable() {
  // Built on the first call, with thread-safe initialisation by the language, and kept until the
  // process ends.
  static const SettingsTable<DisplaySettings, TDisplayProperties> table = MakeTable();
  return table;
}

}  // namespace orbel
