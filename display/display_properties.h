#pragma once
// The global display settings that the main window, the channel windows and the diagrams read:
// full screen, colour inversion, the screen elements shown, colours, line widths and styles,
// font sizes, graticule labels and status-line items. Every setter clamps, ignores an unchanged
// value, stores and raises a change event; the stored part persists in section "Interface".
#include "display/display_settings.h"
#include "display/marker_properties.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace orbel {

inline constexpr const char* kInterfaceFileName = "Interface.dat";
inline constexpr const char* kInterfaceSection = "Interface";

// The screen elements that remote control names by token.
enum class DisplayElement { Menu, Buttons, InstrumentStatus, ChannelStatus, Title, FrequencyLabel, MarkerTable, Channel };

class TDisplayProperties {
public:
  using ChangeEvent = std::function<void(TDisplayProperties& sender)>;

  // The marker settings (created first) take the marker-table token.
  explicit TDisplayProperties(TMarkerProperties& markers);

  // Reads "Interface.dat" of the System data folder when it exists; a file that can't be read
  // leaves the defaults.
  void DataModuleCreate();
  // Saves section "Interface" as the whole new "Interface.dat" (the System folder is made when
  // missing). False, with a line on stderr, when it could not be saved: the old file stays.
  bool SaveInterfaceFile() const;
  static std::filesystem::path InterfaceFilePath(bool createFolder);

  void Save(TFastIni& store, std::string_view section) const;
  // Every key through its setter, its default when missing; the coupling after the sizes.
  void Load(const TFastIni& store, std::string_view section);
  // Every stored setting back to its default through its setter; the four unstored elements
  // and the marker settings keep their values.
  void ResetToDefaults();

  // ---- reads
  const DisplaySettings& Settings() const { return settings_; }
  bool SoftKeysVisible() const { return softKeysVisible_; }
  bool StatusBarVisible() const { return statusBarVisible_; }
  bool ChannelStatusVisible() const { return channelStatusVisible_; }
  bool TitleBarVisible() const { return titleBarVisible_; }
  // The effective sizes: the common size while the sizes are coupled.
  int GetChanFontSize() const;
  int GetChanStateFontSize() const;
  int GetStatusFontSize() const;
  int GetBtnFontSize() const;
  int GetMenuFontSize() const;

  // ---- setters (OnChange unless noted)
  // Index 0..15; another index changes nothing.
  void SetTraceColor(int index, TColor color);
  void SetMemColor(int index, TColor color);
  void SetMarkerColor(int index, TColor color);
  void SetShowFrequency(bool on);
  void SetGraticuleStyle(int style);
  void SetFullScreen(bool on);  // OnWindowFrameChange
  void SetInvertColor(bool on);
  void SetShowMainMenu(bool on);
  void SetSoftKeysVisible(bool on);
  void SetStatusBarVisible(bool on);
  void SetChannelStatusVisible(bool on);
  void SetTitleBarVisible(bool on);  // OnWindowFrameChange
  void SetSystemDateEnable(bool on);
  void SetSystemTimeEnable(bool on);
  void SetCycleTimeEnable(bool on);
  void SetSweepMarkEnable(bool on);
  void SetMkrCustomColorEnable(bool on);
  void SetMemCustomColorEnable(bool on);
  void SetBackgroundColor(TColor color);
  void SetGridColor(TColor color);
  void SetMenuBarColor(TColor color);
  void SetMenuBarFontColor(TColor color);
  void SetTraceWidth(int width);
  void SetMemWidth(int width);
  void SetTraceStyle(std::uint8_t style);
  void SetMemStyle(std::uint8_t style);
  void SetGridStyle(std::uint8_t style);
  void SetCoupleFontSize(bool on);
  // Clamps to 10..22 and couples the sizes.
  void SetCommonFontSize(int size);
  // Clamp to 10..22 and uncouple the sizes.
  void SetChanFontSize(int size);
  void SetChanStateFontSize(int size);
  void SetStatusFontSize(int size);
  void SetBtnFontSize(int size);
  void SetMenuFontSize(int size);

  // ---- remote control's texts. A token matches a text that begins with it, in any case.
  // MENU, BUTT, AST, CST, TITL, FLAB, MTAB; other text raises EAbort "Parameter error" (220).
  void SetElementVisibleByToken(std::string_view text, bool on);
  bool GetElementVisibleByToken(std::string_view text) const;
  // MENU, BUTT, AST, CST, CHAN; the get gives the element's own stored size.
  void SetElementFontSizeByToken(std::string_view text, int size);
  int GetElementFontSizeByToken(std::string_view text) const;
  // "NORM" or "INV"; other text changes nothing.
  void SetColorModeText(std::string_view text);
  std::string GetColorModeText() const;
  // "OFF", "ACT", "ALL"; other text changes nothing. The get gives "UNKN" for other values.
  void SetGraticuleLabelText(std::string_view text);
  std::string GetGraticuleLabelText() const;

  ChangeEvent OnChange;
  ChangeEvent OnWindowFrameChange;

private:
  template <class T>
  void Store(T& field, T value, const ChangeEvent& event);
  void StoreElementSize(std::int32_t DisplaySettings::*size, int value);

  TMarkerProperties& markers_;
  DisplaySettings settings_;
  bool softKeysVisible_ = true;
  bool statusBarVisible_ = true;
  bool channelStatusVisible_ = true;
  bool titleBarVisible_ = true;
};

}  // namespace orbel
