#include "display/display_settings.h"

#include <algorithm>
#include <atomic>

namespace orbel {

// The line styles go to the file as integers; a stored value is kept modulo 256.
template <>
struct SettingsCodec<std::uint8_t> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, std::uint8_t def, std::uint8_t v) {
    WriteIniInteger(s, sec, key, std::int32_t{def}, std::int32_t{v});
  }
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

SettingsTable<DisplaySettings> MakeTable() {
  using S = DisplaySettings;
  const std::function<std::int32_t()> fontDefault = [] { return DefaultFontSize(); };
  SettingsTable<S> t;
  t.Add("FullScreen", &S::FullScreen, false)
      .Add("InvertColor", &S::InvertColor, false)
      .Add("MainMenu", &S::MainMenu, true)
      .Add("BkgndColor", &S::BkgndColor, 0u)
      .Add("GridColor", &S::GridColor, 0xA4A0A0u)
      .Add("MenuBarColor", &S::MenuBarColor, 0xC8D4D8u)
      .Add("MenuBarFontColor", &S::MenuBarFontColor, 0u)
      .Add("TraceWidth", &S::TraceWidth, 1)
      .Add("MemWidth", &S::MemWidth, 1)
      .Add("TraceStyle", &S::TraceStyle, 0)
      .Add("MemStyle", &S::MemStyle, 0)
      .Add("GridStyle", &S::GridStyle, 0)
      .Add("CoupleFontSize", &S::CoupleFontSize, true)
      .AddWithDefault("FontSize", &S::FontSize, fontDefault)
      .AddWithDefault("ChanFontSize", &S::ChanFontSize, fontDefault)
      .AddWithDefault("ChanStateFontSize", &S::ChanStateFontSize, fontDefault)
      .AddWithDefault("StatusFontSize", &S::StatusFontSize, fontDefault)
      .AddWithDefault("BtnFontSize", &S::BtnFontSize, fontDefault)
      .AddWithDefault("MenuFontSize", &S::MenuFontSize, fontDefault)
      .Add("GraticuleStyle", &S::GraticuleStyle, std::int32_t(GraticuleLabels::ActiveTrace))
      .Add("FrequencyLabel", &S::FrequencyLabel, true)
      .Add("SystemDateEnable", &S::SystemDateEnable, true)
      .Add("SystemTimeEnable", &S::SystemTimeEnable, true)
      .Add("CycleTimeEnable", &S::CycleTimeEnable, false)
      .Add("SweepMarkEnable", &S::SweepMarkEnable, true)
      .Add("MkrCustomColorEnable", &S::MkrCustomColorEnable, false)
      .Add("MemCustomColorEnable", &S::MemCustomColorEnable, false);
  for (std::size_t i = 0; i < kDisplayColors; ++i) {
    t.AddElement("TraceColor", &S::TraceColor, i, DefaultTraceColor(int(i)))
        .AddElement("MemColor", &S::MemColor, i, DefaultMemColor(int(i)))
        .AddElement("MkrColor", &S::MkrColor, i, DefaultTraceColor(int(i)));
  }
  return t;
}

}  // namespace

int DefaultFontSizeForScreenWidth(int width) {
  if (width < 1366) return 11;
  if (width < 1920) return 13;
  if (width < 2560) return 14;
  return 15;
}

int DefaultFontSize() { return defaultFontSize.load(std::memory_order_relaxed); }

void SetDefaultFontSize(int size) {
  defaultFontSize.store(std::clamp(size, kMinFontSize, kMaxFontSize), std::memory_order_relaxed);
}

TColor DefaultTraceColor(int i) { return i >= 0 && i < kDisplayColors ? kTraceColors[std::size_t(i)] : 0; }

TColor DefaultMemColor(int i) { return (DefaultTraceColor(i) >> 1) & 0x7F7F7Fu; }

DisplaySettings::DisplaySettings() {
  for (int i = 0; i < kDisplayColors; ++i) {
    TraceColor[i] = DefaultTraceColor(i);
    MemColor[i] = DefaultMemColor(i);
    MkrColor[i] = DefaultTraceColor(i);
  }
}

const SettingsTable<DisplaySettings>& DisplaySettingsTable() {
  static const SettingsTable<DisplaySettings> table = MakeTable();
  return table;
}

}  // namespace orbel
