/*
 * Holds the live display settings and routes their changes through setters that compare, store and
 * then raise one of two events. The setters end in Store, or in the two font-size paths that
 * change a size and the coupling flag together. Loading, resetting to defaults and the
 * remote-control texts use these same setters, so listeners hear of those changes as well. Saving
 * goes the other way: the settings table writes settings_ straight into a TFastIni. The visibility
 * of soft keys, status bar, channel status and title bar lives in separate members outside
 * settings_.
 */
#include "display/display_properties.h"

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/text/ascii_case.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <system_error>

namespace orbel {
namespace {

struct Token {
  std::string_view text;
  DisplayElement element;
};

// No token begins another one, so the order of the entries decides nothing. A new token that does
// begin another must come after the longer one, as ElementOf takes the first match.
constexpr std::array<Token, 8> kTokens{{
    {"MENU", DisplayElement::Menu},
    {"BUTT", DisplayElement::Buttons},
    {"AST", DisplayElement::InstrumentStatus},
    {"CST", DisplayElement::ChannelStatus},
    {"TITL", DisplayElement::Title},
    {"FLAB", DisplayElement::FrequencyLabel},
    {"MTAB", DisplayElement::MarkerTable},
    {"CHAN", DisplayElement::Channel},
}};

std::optional<DisplayElement> ElementOf(std::string_view text) {
  for (const Token& t : kTokens)
    if (StartsWithTextAscii(text, t.text)) return t.element;
  return std::nullopt;
}

// The stored size of an element that has a font, else none.
std::int32_t DisplaySettings::*FontSizeOf(DisplayElement e) {
  switch (e) {
    case DisplayElement::Menu: return &DisplaySettings::MenuFontSize;
    case DisplayElement::Buttons: return &DisplaySettings::BtnFontSize;
    case DisplayElement::InstrumentStatus: return &DisplaySettings::StatusFontSize;
    case DisplayElement::ChannelStatus: return &DisplaySettings::ChanStateFontSize;
    case DisplayElement::Channel: return &DisplaySettings::ChanFontSize;
    // Title, frequency label and marker table have no font size of their own; null makes the
    // font-size token methods raise the same error as for unknown text.
    default: return nullptr;
  }
}

}  // namespace

TDisplayProperties::TDisplayProperties(TMarkerProperties& markers) : markers_(markers) {}

// The event comes after the store, so a handler that reads the settings sees the new value. The
// early return also stops a handler that sets the same value again from looping. An empty event is
// skipped.
template <class T>
void TDisplayProperties::Store(T& field, T value, const ChangeEvent& event) {
  if (field == value) return;
  field = value;
  if (event) event(*this);
}

// ---- persistence ----------------------------------------------------------------------

std::filesystem::path TDisplayProperties::InterfaceFilePath(bool createFolder) {
  return std::filesystem::path(GetDataFolder(DataFolder::System, createFolder)) / kInterfaceFileName;
}

void TDisplayProperties::DataModuleCreate() {
  try {
    const std::filesystem::path path = InterfaceFilePath(false);
    std::error_code ec;
    // With the error_code overload a failed check doesn't throw; it counts as a missing file and
    // the current settings stay in force.
    if (!std::filesystem::exists(path, ec)) return;
    TFastIni store(path);
    Load(store, kInterfaceSection);
  } catch (const EAbort& e) {
    std::fprintf(stderr, "orbel: display settings not read: %s\n", e.what());
  }
}

bool TDisplayProperties::SaveInterfaceFile() const {
  // Declared outside the try block so that the handler can name the file; it is still empty when
  // finding or making the folder is what failed.
  std::filesystem::path path;
  try {
    path = InterfaceFilePath(true);
    // The store loads the old file only so that one it cannot read is kept aside; the new file
    // holds this section alone and replaces the old one in one step.
    TFastIni store(path);
    // Drops what the constructor read, so keys of the old file that the table doesn't write can't
    // survive into the new one.
    store.Clear();
    Save(store, kInterfaceSection);
    store.Save();
    return true;
  } catch (const EAbort& e) {
    std::fprintf(stderr, "orbel: display settings not saved to \"%s\": %s\n", path.c_str(), e.what());
    return false;
  }
}

void TDisplayProperties::Save(TFastIni& store, std::string_view section) const {
  DisplaySettingsTable().Save(store, section, settings_);
}

void TDisplayProperties::Load(const TFastIni& store, std::string_view section) {
  DisplaySettingsTable().LoadInto(store, section, *this);
}

// An empty store has none of the keys, so Load takes the default of each one; the font sizes use
// the process default at the time of this call.
void TDisplayProperties::ResetToDefaults() { Load(TFastIni(), kInterfaceSection); }

// ---- font sizes -----------------------------------------------------------------------

int TDisplayProperties::GetChanFontSize() const { return settings_.CoupleFontSize ? settings_.FontSize : settings_.ChanFontSize; }
// With FontSize 14, ChanStateFontSize 18 and coupling on this gives 14; switching coupling off
// gives 18 at once, because the element's own size stays stored meanwhile.
int TDisplayProperties::GetChanStateFontSize() const {
  return settings_.CoupleFontSize ? settings_.FontSize : settings_.ChanStateFontSize;
}
int TDisplayProperties::GetStatusFontSize() const { return settings_.CoupleFontSize ? settings_.FontSize : settings_.StatusFontSize; }
int TDisplayProperties::GetBtnFontSize() const { return settings_.CoupleFontSize ? settings_.FontSize : settings_.BtnFontSize; }
int TDisplayProperties::GetMenuFontSize() const { return settings_.CoupleFontSize ? settings_.FontSize : settings_.MenuFontSize; }

// Leaves the elements' own sizes alone, so they come back when the sizes are uncoupled. A request
// for 30 becomes 22 before the comparison, so repeating it raises nothing.
void TDisplayProperties::SetCommonFontSize(int size) {
  size = std::clamp(size, kMinFontSize, kMaxFontSize);
  // Both conditions are needed: the same size while uncoupled must still switch coupling on, since
  // that changes what the elements show.
  if (size == settings_.FontSize && settings_.CoupleFontSize) return;
  settings_.CoupleFontSize = true;
  settings_.FontSize = size;
  if (OnChange) OnChange(*this);
}

// Uncoupling also reveals the other elements' own sizes. With a common size of 20 and own sizes of
// 14, setting the menu to 16 gives 16 for the menu, while the other four drop from 20 to 14. Both
// fields change before the single event, so a handler doesn't see a half-made change.
void TDisplayProperties::StoreElementSize(std::int32_t DisplaySettings::*field, int size) {
  size = std::clamp(size, kMinFontSize, kMaxFontSize);
  // An equal size still counts as a change while coupled, because the element then shows FontSize,
  // not its own size.
  if (size == settings_.*field && !settings_.CoupleFontSize) return;
  settings_.CoupleFontSize = false;
  settings_.*field = size;
  if (OnChange) OnChange(*this);
}

void TDisplayProperties::SetChanFontSize(int size) { StoreElementSize(&DisplaySettings::ChanFontSize, size); }
void TDisplayProperties::SetChanStateFontSize(int size) { StoreElementSize(&DisplaySettings::ChanStateFontSize, size); }
void TDisplayProperties::SetStatusFontSize(int size) { StoreElementSize(&DisplaySettings::StatusFontSize, size); }
void TDisplayProperties::SetBtnFontSize(int size) { StoreElementSize(&DisplaySettings::BtnFontSize, size); }
void TDisplayProperties::SetMenuFontSize(int size) { StoreElementSize(&DisplaySettings::MenuFontSize, size); }
void TDisplayProperties::SetCoupleFontSize(bool on) { Store(settings_.CoupleFontSize, on, OnChange); }

// ---- the other setters ----------------------------------------------------------------

void TDisplayProperties::SetTraceColor(int index, TColor color) {
  if (index >= 0 && index < kDisplayColors) Store(settings_.TraceColor[index], color, OnChange);
}
void TDisplayProperties::SetMemColor(int index, TColor color) {
  if (index >= 0 && index < kDisplayColors) Store(settings_.MemColor[index], color, OnChange);
}
void TDisplayProperties::SetMarkerColor(int index, TColor color) {
  if (index >= 0 && index < kDisplayColors) Store(settings_.MkrColor[index], color, OnChange);
}
void TDisplayProperties::SetShowFrequency(bool on) { Store(settings_.FrequencyLabel, on, OnChange); }
// The style isn't checked against GraticuleLabels: 7 is stored as it is and reads back as "UNKN".
// The braces give the value the field's exact type, which Store's single T requires.
void TDisplayProperties::SetGraticuleStyle(int style) { Store(settings_.GraticuleStyle, std::int32_t{style}, OnChange); }
void TDisplayProperties::SetFullScreen(bool on) { Store(settings_.FullScreen, on, OnWindowFrameChange); }
void TDisplayProperties::SetInvertColor(bool on) { Store(settings_.InvertColor, on, OnChange); }
void TDisplayProperties::SetShowMainMenu(bool on) { Store(settings_.MainMenu, on, OnChange); }
void TDisplayProperties::SetSoftKeysVisible(bool on) { Store(softKeysVisible_, on, OnChange); }
void TDisplayProperties::SetStatusBarVisible(bool on) { Store(statusBarVisible_, on, OnChange); }
void TDisplayProperties::SetChannelStatusVisible(bool on) { Store(channelStatusVisible_, on, OnChange); }
void TDisplayProperties::SetTitleBarVisible(bool on) { Store(titleBarVisible_, on, OnWindowFrameChange); }
void TDisplayProperties::SetSystemDateEnable(bool on) { Store(settings_.SystemDateEnable, on, OnChange); }
void TDisplayProperties::SetSystemTimeEnable(bool on) { Store(settings_.SystemTimeEnable, on, OnChange); }
void TDisplayProperties::SetCycleTimeEnable(bool on) { Store(settings_.CycleTimeEnable, on, OnChange); }
void TDisplayProperties::SetSweepMarkEnable(bool on) { Store(settings_.SweepMarkEnable, on, OnChange); }
void TDisplayProperties::SetMkrCustomColorEnable(bool on) { Store(settings_.MkrCustomColorEnable, on, OnChange); }
void TDisplayProperties::SetMemCustomColorEnable(bool on) { Store(settings_.MemCustomColorEnable, on, OnChange); }
void TDisplayProperties::SetBackgroundColor(TColor color) { Store(settings_.BkgndColor, color, OnChange); }
void TDisplayProperties::SetGridColor(TColor color) { Store(settings_.GridColor, color, OnChange); }
void TDisplayProperties::SetMenuBarColor(TColor color) { Store(settings_.MenuBarColor, color, OnChange); }
void TDisplayProperties::SetMenuBarFontColor(TColor color) { Store(settings_.MenuBarFontColor, color, OnChange); }
void TDisplayProperties::SetTraceWidth(int width) {
  // Clamped before Store compares: 0 becomes 1 and 5 becomes 3, and a 5 sent while the width is 3
  // raises no event.
  Store(settings_.TraceWidth, std::int32_t{std::clamp(width, kMinLineWidth, kMaxLineWidth)}, OnChange);
}
void TDisplayProperties::SetMemWidth(int width) {
  Store(settings_.MemWidth, std::int32_t{std::clamp(width, kMinLineWidth, kMaxLineWidth)}, OnChange);
}
void TDisplayProperties::SetTraceStyle(std::uint8_t style) { Store(settings_.TraceStyle, style, OnChange); }
void TDisplayProperties::SetMemStyle(std::uint8_t style) { Store(settings_.MemStyle, style, OnChange); }
void TDisplayProperties::SetGridStyle(std::uint8_t style) { Store(settings_.GridStyle, style, OnChange); }

// ---- remote control's texts -----------------------------------------------------------

void TDisplayProperties::SetElementVisibleByToken(std::string_view text, bool on) {
  const auto e = ElementOf(text);
  if (!e) throw ParameterError();
  switch (*e) {
    case DisplayElement::Menu: return SetShowMainMenu(on);
    case DisplayElement::Buttons: return SetSoftKeysVisible(on);
    case DisplayElement::InstrumentStatus: return SetStatusBarVisible(on);
    case DisplayElement::ChannelStatus: return SetChannelStatusVisible(on);
    case DisplayElement::Title: return SetTitleBarVisible(on);
    case DisplayElement::FrequencyLabel: return SetShowFrequency(on);
    case DisplayElement::MarkerTable: return markers_.SetMarkerTable(on);
    // A known token, but the channel has a font size and no visibility switch, so it ends in the
    // same error as unknown text.
    case DisplayElement::Channel: break;
  }
  throw ParameterError();
}

// Mirrors the setter's mapping; an element added to one switch must be added to the other, or a
// value could be set and not read back.
bool TDisplayProperties::GetElementVisibleByToken(std::string_view text) const {
  const auto e = ElementOf(text);
  if (!e) throw ParameterError();
  switch (*e) {
    case DisplayElement::Menu: return settings_.MainMenu;
    case DisplayElement::Buttons: return softKeysVisible_;
    case DisplayElement::InstrumentStatus: return statusBarVisible_;
    case DisplayElement::ChannelStatus: return channelStatusVisible_;
    case DisplayElement::Title: return titleBarVisible_;
    case DisplayElement::FrequencyLabel: return settings_.FrequencyLabel;
    case DisplayElement::MarkerTable: return markers_.MarkerTable();
    case DisplayElement::Channel: break;
  }
  throw ParameterError();
}

void TDisplayProperties::SetElementFontSizeByToken(std::string_view text, int size) {
  const auto e = ElementOf(text);
  const auto field = e ? FontSizeOf(*e) : nullptr;
  if (!field) throw ParameterError();
  StoreElementSize(field, size);
}

int TDisplayProperties::GetElementFontSizeByToken(std::string_view text) const {
  const auto e = ElementOf(text);
  const auto field = e ? FontSizeOf(*e) : nullptr;
  if (!field) throw ParameterError();
  // Not the effective size: with common size 14, coupling on and a stored 18, this gives 18 while
  // the matching getter gives 14.
  return settings_.*field;
}

// Longer forms such as "NORMAL" or "inverse" match too. Unlike the element tokens, unknown text is
// dropped with no error.
void TDisplayProperties::SetColorModeText(std::string_view text) {
  if (StartsWithTextAscii(text, "NORM")) SetInvertColor(false);
  else if (StartsWithTextAscii(text, "INV")) SetInvertColor(true);
}

std::string TDisplayProperties::GetColorModeText() const { return settings_.InvertColor ? "INV" : "NORM"; }

void TDisplayProperties::SetGraticuleLabelText(std::string_view text) {
  if (StartsWithTextAscii(text, "OFF")) SetGraticuleStyle(int(GraticuleLabels::Off));
  else if (StartsWithTextAscii(text, "ACT")) SetGraticuleStyle(int(GraticuleLabels::ActiveTrace));
  else if (StartsWithTextAscii(text, "ALL")) SetGraticuleStyle(int(GraticuleLabels::AllTraces));
}

std::string TDisplayProperties::GetGraticuleLabelText() const {
  switch (GraticuleLabels(settings_.GraticuleStyle)) {
    case GraticuleLabels::Off: return "OFF";
    case GraticuleLabels::ActiveTrace: return "ACT";
    case GraticuleLabels::AllTraces: return "ALL";
  }
  return "UNKN";
}

}  // namespace orbel
