// The keys of the save-type, Touchstone, display, line, font, colour, graticule, cycle-time,
// print, beeper and setup pages: each converts its input and calls one model or main-window
// operation.
#include <algorithm>
#include <cmath>
#include <limits>
#include <iostream>
#include <optional>

#include "app/form_hooks.h"
#include "app/keys/key_actions.h"
#include "app/keys/page_navigation.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/main_window.h"
#include "app/print/print_controller.h"
#include "controls/color_math.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/diagram/diagram_painting.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "foundation/errors.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/numerics/numeric.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_accessors.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace display_keys {
namespace {

// Fills a key action table with plain functions and then serves the calls that come back through
// it. RegisterDisplayKeys is the one entry point; the handlers stay in an unnamed namespace. A
// handler gets a KeyContext and the pressed key, looks up the object it needs through that context
// or through a global accessor, and keeps no state of its own between calls. On/off keys read the
// present setting and write its opposite, choice keys take their option from the pressed key, and
// value keys are template instances made of a read, a write and a step function. Display, Engine,
// Setup and Device throw when their object is absent, so handlers use the returned reference
// without a check.
constexpr int kMinFontSize = 10, kMaxFontSize = 22;

TDisplayProperties& Display(const KeyContext& ctx) {
  if (!ctx.Main().Modules().display) throw DisplaySettingsMissing();
  return *ctx.Main().Modules().display;
}
// Goes through Display, so reading a setting throws DisplaySettingsMissing in the same way as
// changing one does.
const DisplaySettings& Shown(const KeyContext& ctx) { return Display(ctx).Settings(); }

// The context hands out a pointer that may be null; turning it into a reference here lets the
// cycle-time, RF and overload keys chain calls without testing it themselves.
TScanner& Engine(const KeyContext& ctx) {
  TScanner* engine = ctx.Engine();
  if (!engine) throw SweepEngineMissing();
  return *engine;
}

// HasMiscSetup has to be asked before MiscSetup is called. This accessor takes no context because
// the setup object is reached globally, which is why the beeper handlers ignore theirs.
TMiscSetup& Setup() {
  if (!HasMiscSetup()) throw SetupMissing();
  return MiscSetup();
}

TDevice& Device(const KeyContext& ctx) {
  if (!ctx.Main().Modules().device) throw NoAnalyzer();
  return *ctx.Main().Modules().device;
}

// Goes to a page by its id, whatever page the key sits on. Handlers that should go back to
// wherever they were opened from call ReturnToParentPage instead.
void OpenPage(const KeyContext& ctx, PageId page) { ctx.Main().Controllers().SoftKeys().Pages().Page(page).SetTopmost(true); }


// ---- save type and Touchstone options

void SaveTypeClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The choice comes from the pressed key's Ordinal, so one handler can serve a whole group of
  // keys. The ordinals must therefore match the numbers SetSaveType takes; the other choice
  // handlers that pass Ordinal on depend on the same match.
  ctx.Analyzer().SetSaveType(key.Ordinal());
  OpenPage(ctx, PageId::bbState);
}

// Unlike the format and separator handlers, which name the page they open, this one returns to the
// parent page. In all of them the setting is stored before the page changes.
void TouchTypeClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.Analyzer().SetTouchstoneType(key.Ordinal());
  ReturnToParentPage(key);
}

void TouchFormatClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.Analyzer().SetTouchstoneFormat(key.Ordinal());
  OpenPage(ctx, PageId::bbSaveAsS2P);
}

void SeparatorClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.Analyzer().SetTouchstoneSeparator(key.Ordinal());
  OpenPage(ctx, PageId::bbSaveAsS2P);
}

// Switches between 0 and 1 by comparing with 0, so a stored value other than 0 goes to 0, not to
// its own complement.
void S1PPortClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Analyzer().SetS1PPort(ctx.Analyzer().StateKeys().S1PPort == 0 ? 1 : 0); }
void IncludeTraceClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Analyzer().SetTouchIncludeTrace(!ctx.Analyzer().StateKeys().TouchIncludeTrace); }
void SaveS2PClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Touchstone().SaveTouchstoneFileKey(); }
// The three load keys share one controller call and differ only in the target they pass: the
// active trace's memory, the memory of all traces, or the S-parameters.
void LoadTraceClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Touchstone().TouchstoneLoadKey(TouchstoneController::TouchstoneLoadTarget::ActiveTraceMemory); }
void LoadAllClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Touchstone().TouchstoneLoadKey(TouchstoneController::TouchstoneLoadTarget::AllTracesMemory); }
void LoadSParClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Touchstone().TouchstoneLoadKey(TouchstoneController::TouchstoneLoadTarget::SParameters); }

// ---- display switches

void DisplayUpdateClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().DisplaySetup().SetDisplayUpdate(!GetDisplayUpdate()); }
// The display switches from here on follow one pattern: read the flag through Shown, negate it,
// and give it to the matching setter. The flag is read at the moment of the click, so a change
// made elsewhere in the meantime is taken into account.
void FullScreenClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetFullScreen(!Shown(ctx).FullScreen); }
void InvertColorClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetInvertColor(!Shown(ctx).InvertColor); }
void MainMenuClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetShowMainMenu(!Shown(ctx).MainMenu); }
void FreqLabelClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetShowFrequency(!Shown(ctx).FrequencyLabel); }
void SweepMarkClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetSweepMarkEnable(!Shown(ctx).SweepMarkEnable); }
void SystemDateClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetSystemDateEnable(!Shown(ctx).SystemDateEnable); }
void SystemTimeClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetSystemTimeEnable(!Shown(ctx).SystemTimeEnable); }
void CycleTimeClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetCycleTimeEnable(!Shown(ctx).CycleTimeEnable); }
void MemCustomClick(const KeyContext& ctx, TKivSpeedButton&) {
  Display(ctx).SetMemCustomColorEnable(!Shown(ctx).MemCustomColorEnable);
}
void MkrCustomClick(const KeyContext& ctx, TKivSpeedButton&) {
  Display(ctx).SetMkrCustomColorEnable(!Shown(ctx).MkrCustomColorEnable);
}
void CoupleFontsClick(const KeyContext& ctx, TKivSpeedButton&) { Display(ctx).SetCoupleFontSize(!Shown(ctx).CoupleFontSize); }
// Restoring the defaults, like saving and loading the settings, goes to the DisplaySetup
// controller and not to the display object that the switches change directly.
void DefaultsClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().DisplaySetup().RestoreDisplayDefaults(); }
// The argument picks the direction of the shared file operation: true saves the settings, false in
// the next handler loads them.
void SaveSettingsClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().DisplaySetup().DisplaySettingsFileKey(true); }
void LoadSettingsClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().DisplaySetup().DisplaySettingsFileKey(false); }
void GraticuleClick(const KeyContext& ctx, TKivSpeedButton& key) { Display(ctx).SetGraticuleStyle(key.Ordinal()); }

// A two-way switch between methods 0 and 1; a value other than 0 leads back to 0.
void CycleMethodClick(const KeyContext& ctx, TKivSpeedButton&) { Engine(ctx).SetCycleTimeMethod(Engine(ctx).Settings().CycleTimeMethod == 0 ? 1 : 0); }
void CycleRestartClick(const KeyContext& ctx, TKivSpeedButton&) { Engine(ctx).RestartCycleTime(); }

// ---- lines

void TraceStyleClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The style setters take an 8-bit number, so the key's ordinal has to lie within 0 to 255; a
  // larger one would lose its upper bits in the cast. The memory and grid styles below have the
  // same limit.
  Display(ctx).SetTraceStyle(static_cast<std::uint8_t>(key.Ordinal()));
  OpenPage(ctx, PageId::bbLines);
}
void MemStyleClick(const KeyContext& ctx, TKivSpeedButton& key) {
  Display(ctx).SetMemStyle(static_cast<std::uint8_t>(key.Ordinal()));
  OpenPage(ctx, PageId::bbLines);
}
void GridStyleClick(const KeyContext& ctx, TKivSpeedButton& key) {
  Display(ctx).SetGridStyle(static_cast<std::uint8_t>(key.Ordinal()));
  OpenPage(ctx, PageId::bbLines);
}

// A value key over an integer setting of the display: its read, its setter and its range.
// Typed values go through the one integer conversion; a step adds the step count.
template <int (*Get)(const TDisplayProperties&), void (*Set)(TDisplayProperties&, int), int Low, int High>
struct IntegerKey {
  // Get, Set and the limits are template arguments, so an instance needs no object and its static
  // functions can be registered as ordinary function pointers.
  static double GetValue(const KeyContext& ctx, TKivEditButton&) { return Get(Display(ctx)); }
  static void SetValue(const KeyContext& ctx, TKivEditButton&, double value) {
    // An empty result from TypedInteger means there is no number to store; the setter is then not
    // called and the setting stays as it was.
    if (const std::optional<int> v = TypedInteger(value, Low, High)) Set(Display(ctx), *v);
  }
  // Works only on the number passed by reference and does not touch the display; storing is left
  // to SetValue. With the trace width range of 1 to 3, a value of 3 and a rate of 1 give 4, which
  // is clamped back to 3, and a value of 2 with a rate of -5 gives -3, which becomes 1.
  static void Increment(const KeyContext&, TKivEditButton&, double& value, int rate) {
    value = std::clamp(value + rate, static_cast<double>(Low), static_cast<double>(High));
  }
};

// These small pairs give the display's member functions the exact signatures that IntegerKey takes
// as template arguments. A new integer key needs such a pair, an alias with its limits, and a
// SetValue entry in RegisterDisplayKeys.
int TraceWidthOf(const TDisplayProperties& d) { return d.Settings().TraceWidth; }
void SetTraceWidth(TDisplayProperties& d, int v) { d.SetTraceWidth(v); }
int MemWidthOf(const TDisplayProperties& d) { return d.Settings().MemWidth; }
void SetMemWidth(TDisplayProperties& d, int v) { d.SetMemWidth(v); }
int FontSizeOf(const TDisplayProperties& d) { return d.Settings().FontSize; }
// Writes through SetCommonFontSize, the same call the preset keys use, while the pairs below each
// address the font size of one screen element.
void SetFontSize(TDisplayProperties& d, int v) { d.SetCommonFontSize(v); }
int BtnFontOf(const TDisplayProperties& d) { return d.GetBtnFontSize(); }
void SetBtnFont(TDisplayProperties& d, int v) { d.SetBtnFontSize(v); }
int ChanFontOf(const TDisplayProperties& d) { return d.GetChanFontSize(); }
void SetChanFont(TDisplayProperties& d, int v) { d.SetChanFontSize(v); }
int ChanStateFontOf(const TDisplayProperties& d) { return d.GetChanStateFontSize(); }
void SetChanStateFont(TDisplayProperties& d, int v) { d.SetChanStateFontSize(v); }
int MenuFontOf(const TDisplayProperties& d) { return d.GetMenuFontSize(); }
void SetMenuFont(TDisplayProperties& d, int v) { d.SetMenuFontSize(v); }
int StatusFontOf(const TDisplayProperties& d) { return d.GetStatusFontSize(); }
void SetStatusFont(TDisplayProperties& d, int v) { d.SetStatusFontSize(v); }

using TraceWidthKey = IntegerKey<TraceWidthOf, SetTraceWidth, 1, 3>;
using MemWidthKey = IntegerKey<MemWidthOf, SetMemWidth, 1, 3>;
using FontSizeKey = IntegerKey<FontSizeOf, SetFontSize, kMinFontSize, kMaxFontSize>;
using BtnFontKey = IntegerKey<BtnFontOf, SetBtnFont, kMinFontSize, kMaxFontSize>;
using ChanFontKey = IntegerKey<ChanFontOf, SetChanFont, kMinFontSize, kMaxFontSize>;
using ChanStateFontKey = IntegerKey<ChanStateFontOf, SetChanStateFont, kMinFontSize, kMaxFontSize>;
using MenuFontKey = IntegerKey<MenuFontOf, SetMenuFont, kMinFontSize, kMaxFontSize>;
using StatusFontKey = IntegerKey<StatusFontOf, SetStatusFont, kMinFontSize, kMaxFontSize>;

// Takes the size from the key's Tag, not its Ordinal, and passes it on without the 10 to 22 limits
// that the typed font sizes go through. The Tag must therefore already be a usable font size.
void FontPresetClick(const KeyContext& ctx, TKivSpeedButton& key) { Display(ctx).SetCommonFontSize(key.Tag()); }

// ---- colours

// The colour of the active trace's table entry.
int ActiveColorIndex(const KeyContext& ctx) { return static_cast<int>(TraceColorIndex(ctx.ActiveTrace())); }

// The trace, memory and marker colours are kept in tables, and one index, taken from the active
// trace, selects the entry in all three. It is worked out again on each read and write, so these
// keys follow a change of the active trace. The background, grid and menu colours below are single
// values and need no index.
TColor TraceColorOf(const KeyContext& ctx) { return Shown(ctx).TraceColor[ActiveColorIndex(ctx)]; }
void SetTraceColorOf(const KeyContext& ctx, TColor c) { Display(ctx).SetTraceColor(ActiveColorIndex(ctx), c); }
TColor MemColorOf(const KeyContext& ctx) { return Shown(ctx).MemColor[ActiveColorIndex(ctx)]; }
void SetMemColorOf(const KeyContext& ctx, TColor c) { Display(ctx).SetMemColor(ActiveColorIndex(ctx), c); }
TColor MkrColorOf(const KeyContext& ctx) { return Shown(ctx).MkrColor[ActiveColorIndex(ctx)]; }
void SetMkrColorOf(const KeyContext& ctx, TColor c) { Display(ctx).SetMarkerColor(ActiveColorIndex(ctx), c); }
TColor BkgndColorOf(const KeyContext& ctx) { return Shown(ctx).BkgndColor; }
void SetBkgndColorOf(const KeyContext& ctx, TColor c) { Display(ctx).SetBackgroundColor(c); }
TColor GridColorOf(const KeyContext& ctx) { return Shown(ctx).GridColor; }
void SetGridColorOf(const KeyContext& ctx, TColor c) { Display(ctx).SetGridColor(c); }
TColor MenuBarColorOf(const KeyContext& ctx) { return Shown(ctx).MenuBarColor; }
void SetMenuBarColorOf(const KeyContext& ctx, TColor c) { Display(ctx).SetMenuBarColor(c); }
TColor MenuFontColorOf(const KeyContext& ctx) { return Shown(ctx).MenuBarFontColor; }
void SetMenuFontColorOf(const KeyContext& ctx, TColor c) { Display(ctx).SetMenuBarFontColor(c); }

using ColorGet = TColor (*)(const KeyContext& ctx);
using ColorSet = void (*)(const KeyContext& ctx, TColor);

// One component (byte 0 red, 1 green, 2 blue) of a colour setting.
template <ColorGet Get, ColorSet Set, int Byte>
struct ColorComponentKey {
  // Shifts the wanted byte down and masks off the rest, which keeps the result within 0 to 255.
  // For 0x804020, byte 0 gives 0x20 (32), byte 1 gives 0x40 (64) and byte 2 gives 0x80 (128).
  static int Component(TColor rgb, int byte) { return static_cast<int>((rgb >> (8 * byte)) & 0xFF); }
  // The colour passes through ColorToRGB before its bytes are taken apart, here and in SetValue,
  // so the component shown and the components written back come from the same form of the colour.
  static double GetValue(const KeyContext& ctx, TKivEditButton&) { return Component(ColorToRGB(Get(ctx)), Byte); }
  static void SetValue(const KeyContext& ctx, TKivEditButton&, double value) {
    const std::optional<int> v = TypedInteger(value, 0, 255);
    if (!v) return;
    // The setting holds a whole colour, so the present one is read again at this point and only
    // one part is exchanged. The other two components keep their latest values even if another key
    // has changed them since this editor was opened.
    const TColor rgb = ColorToRGB(Get(ctx));
    int parts[3] = {Component(rgb, 0), Component(rgb, 1), Component(rgb, 2)};
    // Continuing with 0x804020: typing 200 into the green key turns the parts 32, 64, 128 into 32,
    // 200, 128, and those three are joined and stored as one colour.
    parts[Byte] = *v;
    Set(ctx, MakeRGB(parts[0], parts[1], parts[2]));
  }
  static void Increment(const KeyContext&, TKivEditButton&, double& value, int rate) {
    // A step of nothing, or one from no number, leaves the value as it was.
    double stepped = value;
    // Works on a copy, so that the caller's number survives when the result is not a number.
    RoundToStep(stepped, rate);
    // The NaN test is needed because clamp would let a NaN through: both of its comparisons are
    // false for one. Valid results are held within 0 to 255, the same range SetValue accepts.
    if (!std::isnan(stepped)) value = std::clamp(stepped, 0.0, 255.0);
  }
};

template <ColorGet Get, ColorSet Set>
void ColorDialogClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The present colour is handed to the chooser. An empty answer means no colour was chosen, and
  // the setting is then not written at all.
  if (const std::optional<TColor> chosen = ctx.Main().Controllers().DisplaySetup().ChooseColor(Get(ctx))) Set(ctx, *chosen);
}

template <ColorGet Get, ColorSet Set>
void SetColorKeys(KeyActionTable& t, KeyAction r, KeyAction g, KeyAction b) {
  using R = ColorComponentKey<Get, Set, 0>;
  using G = ColorComponentKey<Get, Set, 1>;
  using B = ColorComponentKey<Get, Set, 2>;
  // The actions must be passed in the order red, green, blue, because the position alone ties an
  // action to its byte. Swapped arguments would still compile, and the key would then edit the
  // wrong component.
  t.SetValue(r, R::GetValue, R::SetValue, R::Increment);
  t.SetValue(g, G::GetValue, G::SetValue, G::Increment);
  t.SetValue(b, B::GetValue, B::SetValue, B::Increment);
}

// ---- print

// The word processor's page is a PDF, the system's image program opens "$$temp.png"; the
// preview shows only where someone can see it.
void PrintWithWordClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Print().PrintTemplatePage(); }
void PrintWithShellClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Print().OpenInImageProgram(); }
void PrintPreviewClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Print().PrintScreen(false); }
void Print2FileClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Print().SaveScreenImageAs(); }
// The inverted and date-stamp options live in the print controller, so both switches read the
// present state from there and write back its opposite.
void PrintInvertedClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Print().SetInverted(!ctx.Main().Controllers().Print().Inverted()); }
void PrintTimeClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Print().SetDateStamp(!ctx.Main().Controllers().Print().DateStamp()); }
void PrintColorClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The position in this table is the key's ordinal: 0 selects COL, 1 GRAY and 2 BW. Reordering
  // the entries without the keys would change what each key selects.
  static constexpr const char* kColors[] = {"COL", "GRAY", "BW"};
  const int at = key.Ordinal();
  // An ordinal outside the table leaves the colour text alone and avoids reading past the array;
  // the page is still left afterwards.
  if (at >= 0 && at < 3) ctx.Main().Controllers().Print().SetColorText(kColors[at]);
  ReturnToParentPage(key);
}

// ---- setup, beeper, power and service

void RFOutClick(const KeyContext& ctx, TKivSpeedButton&) { Engine(ctx).SetRfOut(!Engine(ctx).Settings().RFOut); }
// The present state is read from the PowerTrip data, not from Settings as for the RF output.
void OverloadClick(const KeyContext& ctx, TKivSpeedButton&) { Engine(ctx).SetOverloadDetect(!Engine(ctx).PowerTrip().PowerTripAtOverload); }
void RcvDirectClick(const KeyContext& ctx, TKivSpeedButton&) {
  // Channels and setup are both handed to one function, so this switch does more than set a flag
  // on the setup object as the beeper switches do.
  SetReceiverDirectAccess(ctx.Channels(), Setup(), !Setup().RcvDirectAccess());
}
void DemoModeClick(const KeyContext& ctx, TKivSpeedButton&) { Device(ctx).SetDemoMode(!Device(ctx).DemoMode); }
void BeepCompleteClick(const KeyContext&, TKivSpeedButton&) { Setup().SetBeepCompleteEnable(!Setup().BeepCompleteEnable()); }
void BeepWarningClick(const KeyContext&, TKivSpeedButton&) { Setup().SetBeepWarningEnable(!Setup().BeepWarningEnable()); }
void BeepCompleteTestClick(const KeyContext&, TKivSpeedButton&) { Setup().PlayCompleteBeep(); }
void BeepWarningTestClick(const KeyContext&, TKivSpeedButton&) { Setup().PlayWarningBeep(); }

// The cast to unsigned makes the value shown non-negative, and a double holds each 32-bit integer
// exactly, so no digit of the serial is lost.
double SerialValue(const KeyContext& ctx, TKivEditButton&) { return static_cast<std::uint32_t>(Device(ctx).AnalyzerSerial); }
void SetSerialValue(const KeyContext& ctx, TKivEditButton&, double value) {
  // The serial is unsigned 32 bits; the setter keeps nothing.
  if (const std::optional<int> v = TypedInteger(value, 0, std::numeric_limits<int>::max()))
    Device(ctx).SetAnalyzerSerial(*v);
}

void AnalyzerModelClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The model is taken from the key's Tag, so its number does not depend on the key's position in
  // the group.
  Device(ctx).SetAnalyzerModel(key.Tag());
  ReturnToParentPage(key);
}

// The synthesizer dialog belongs to the service tools, which do not exist yet: the key opens
// nothing and the log names the form. The frequency adjustment opens through its opener.
void SynthesizerClick(const KeyContext&, TKivSpeedButton&) { std::clog << "form not available: synthesizer parameters\n"; }
void FreqCalClick(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TFreqCal", FormShow::Modal); }

}  // namespace
}  // namespace display_keys

// Only fills the table; no handler runs here and no module is looked up, so it can be called
// before the display, engine or device exists.
void RegisterDisplayKeys(KeyActionTable& t) {
  using namespace display_keys;
  // Comes before the entries so that the feature is set when they are added; keep new entries
  // below it.
  t.BeginFeature(KeyFeature::display);
  using A = KeyAction;
  t.SetClick(A::btSaveTypeStateClick, SaveTypeClick);
  t.SetClick(A::btTouchTypeS1PClick, TouchTypeClick);
  t.SetClick(A::btTouchFormatRIClick, TouchFormatClick);
  t.SetClick(A::btS2PSeparator1Click, SeparatorClick);
  t.SetClick(A::btS1PPortClick, S1PPortClick);
  t.SetClick(A::btTouchIncludeTraceClick, IncludeTraceClick);
  t.SetClick(A::btSaveS2PFileClick, SaveS2PClick);
  t.SetClick(A::btTouchstoneLoadTraceClick, LoadTraceClick);
  t.SetClick(A::btTouchstoneLoadAllClick, LoadAllClick);
  t.SetClick(A::btTouchstoneLoadSParClick, LoadSParClick);

  t.SetClick(A::btDisplayUpdateClick, DisplayUpdateClick);
  t.SetClick(A::btFullScreenClick, FullScreenClick);
  t.SetClick(A::btInvertColorClick, InvertColorClick);
  t.SetClick(A::btMainMenuClick, MainMenuClick);
  t.SetClick(A::btFreqLabelClick, FreqLabelClick);
  t.SetClick(A::btSweepMarkEnableClick, SweepMarkClick);
  t.SetClick(A::btSystemDateEnableClick, SystemDateClick);
  t.SetClick(A::btSystemTimeEnableClick, SystemTimeClick);
  t.SetClick(A::btDisplayDefaultsClick, DefaultsClick);
  t.SetClick(A::btSaveDispSettingsClick, SaveSettingsClick);
  t.SetClick(A::btLoadDispSettingsClick, LoadSettingsClick);
  t.SetClick(A::btGraticuleNoneClick, GraticuleClick);
  t.SetClick(A::btCycleTimeEnableClick, CycleTimeClick);
  t.SetClick(A::btCycleTimeMethodClick, CycleMethodClick);
  t.SetClick(A::btCycleTimeRestartClick, CycleRestartClick);

  t.SetClick(A::btTraceStyleSolidClick, TraceStyleClick);
  t.SetClick(A::btMemStyleSolidClick, MemStyleClick);
  t.SetClick(A::btGridStyleSolidClick, GridStyleClick);
  // The functions are passed in the order read, write, step. The alias names the range once, so
  // the typed value and the step keep to the same limits.
  t.SetValue(A::TraceWidth, TraceWidthKey::GetValue, TraceWidthKey::SetValue, TraceWidthKey::Increment);
  t.SetValue(A::MemWidth, MemWidthKey::GetValue, MemWidthKey::SetValue, MemWidthKey::Increment);

  t.SetClick(A::btFontSmallClick, FontPresetClick);
  t.SetValue(A::FontSize, FontSizeKey::GetValue, FontSizeKey::SetValue, FontSizeKey::Increment);
  t.SetClick(A::btCoupleFontsClick, CoupleFontsClick);
  t.SetValue(A::BtnFontSize, BtnFontKey::GetValue, BtnFontKey::SetValue, BtnFontKey::Increment);
  t.SetValue(A::ChanFontSize, ChanFontKey::GetValue, ChanFontKey::SetValue, ChanFontKey::Increment);
  t.SetValue(A::ChanStateFontSize, ChanStateFontKey::GetValue, ChanStateFontKey::SetValue, ChanStateFontKey::Increment);
  t.SetValue(A::FontMenuBarSize, MenuFontKey::GetValue, MenuFontKey::SetValue, MenuFontKey::Increment);
  t.SetValue(A::StatusFontSize, StatusFontKey::GetValue, StatusFontKey::SetValue, StatusFontKey::Increment);

  // One call registers three component keys for a colour. The getter and setter must belong to the
  // same setting, since SetValue reads through one and writes through the other.
  SetColorKeys<TraceColorOf, SetTraceColorOf>(t, A::ColorTraceR, A::ColorTraceG, A::ColorTraceB);
  SetColorKeys<MemColorOf, SetMemColorOf>(t, A::ColorMemR, A::ColorMemG, A::ColorMemB);
  SetColorKeys<MkrColorOf, SetMkrColorOf>(t, A::ColorMkrR, A::ColorMkrG, A::ColorMkrB);
  SetColorKeys<BkgndColorOf, SetBkgndColorOf>(t, A::ColorBkgndR, A::ColorBkgndG, A::ColorBkgndB);
  SetColorKeys<GridColorOf, SetGridColorOf>(t, A::ColorGridR, A::ColorGridG, A::ColorGridB);
  SetColorKeys<MenuBarColorOf, SetMenuBarColorOf>(t, A::ColorMenuBarR, A::ColorMenuBarG, A::ColorMenuBarB);
  SetColorKeys<MenuFontColorOf, SetMenuFontColorOf>(t, A::ColorMenuFontR, A::ColorMenuFontG, A::ColorMenuFontB);
  // Uses the same getter and setter pairs as the component keys, so the dialog and the three
  // number keys act on one and the same setting.
  t.SetClick(A::btTraceColorDlgClick, ColorDialogClick<TraceColorOf, SetTraceColorOf>);
  t.SetClick(A::btMemColorDlgClick, ColorDialogClick<MemColorOf, SetMemColorOf>);
  t.SetClick(A::btMkrColorDlgClick, ColorDialogClick<MkrColorOf, SetMkrColorOf>);
  t.SetClick(A::btBkGndColorDlgClick, ColorDialogClick<BkgndColorOf, SetBkgndColorOf>);
  t.SetClick(A::btGridColorDlgClick, ColorDialogClick<GridColorOf, SetGridColorOf>);
  t.SetClick(A::btMemCustomColorClick, MemCustomClick);
  t.SetClick(A::btMkrCustomColorClick, MkrCustomClick);

  t.SetClick(A::btPrintWithWordClick, PrintWithWordClick);
  t.SetClick(A::btPrintWithShellClick, PrintWithShellClick);
  t.SetClick(A::btPrintWithEmbeddedClick, PrintPreviewClick);
  t.SetClick(A::btPrint2FileClick, Print2FileClick);
  t.SetClick(A::btPrintInvertedClick, PrintInvertedClick);
  t.SetClick(A::btPrintTimeClick, PrintTimeClick);
  t.SetClick(A::btPrintColorColorClick, PrintColorClick);

  t.SetClick(A::btRFOutClick, RFOutClick);
  t.SetClick(A::btOverloadDetectEnableClick, OverloadClick);
  t.SetClick(A::btRcvDirectAccessClick, RcvDirectClick);
  t.SetClick(A::btDemoModeClick, DemoModeClick);
  // The null last argument means that no step function is supplied for the serial number, unlike
  // the other value keys registered here.
  t.SetValue(A::AnalyzerSerialValue, SerialValue, SetSerialValue, nullptr);
  t.SetClick(A::btBeepCompleteClick, BeepCompleteClick);
  t.SetClick(A::btBeepWarningClick, BeepWarningClick);
  t.SetClick(A::btBeepCompleteTestClick, BeepCompleteTestClick);
  t.SetClick(A::btBeepWarningTestClick, BeepWarningTestClick);
  t.SetClick(A::btAnalyzerModel0Click, AnalyzerModelClick);
  t.SetClick(A::btTuneSynt617Click, SynthesizerClick);
  t.SetClick(A::btFreqCalClick, FreqCalClick);
}

}  // namespace orbel
