#pragma once
// What the soft-key rules read, gathered once per refresh, and the writers they share. Every
// read stays inside its list: an active trace, window or marker index outside its range reads
// as none, and the rules that need it leave their keys as they are.
#include <string>

#include "app/keys/main_window_keys.h"

namespace orbel {

class TMain;
class TView;
class TChannel;
class TScanRange;
class TTrace;
class TMarkers;
class TMarker;
class TCalData;
class TDevice;
class TScanner;

struct RefreshReads {
  TMain& main;
  const TMainWindowKeys& keys;
  TView* view = nullptr;
  TChannel* channel = nullptr;
  TScanRange* range = nullptr;
  TTrace* trace = nullptr;
  TMarkers* markers = nullptr;
  // The active marker, or none when the active index names no marker.
  const TMarker* marker = nullptr;
  TCalData* cal = nullptr;
  TDevice* device = nullptr;
  // The window's sweep engine (null while none is made).
  const TScanner* engine = nullptr;
  // Frequencies are hidden: the security level is not None.
  bool hidden = false;

  void Sub(const char* key, const std::string& text) const { keys.SetSubCaption(key, text); }
  void Enable(const char* key, bool on) const { keys.SetEnabled(key, on); }
  void Check(const char* key, bool on) const { keys.SetChecked(key, on); }
  void Menu(const char* item, bool on) const { keys.SetMenuChecked(item, on); }
  void OnOff(const char* key, bool on) const { keys.SetSubCaption(key, OnOffText(on)); }
  // The second line of a frequency under the security level: "******" and the key disabled,
  // otherwise the text and the key enabled.
  void Hidden(const char* key, const std::string& text) const;
  // The text alone, for keys whose enabled state follows more than the security level.
  std::string HiddenText(const std::string& text) const;
};

// Texts of values: Str_Mult followed by a unit symbol of a unit kind, or by a unit text.
std::string ValueWithUnit(double value, int unitKind);
std::string ValueWithUnitText(double value, const std::string& unit);
// A percentage shown as "%i %".
std::string PercentText(int percent);

// The reads the rules share. `x` within [lo, hi]; a port's number as shown (port 0 is "1").
bool InRange(int x, int lo, int hi);
std::string PortText(int port0);
// The calibration queries on the store's two ports; a port outside them is never measured.
bool CalPort(int p);
// The window's engine is ready to sweep.
bool EngineReady(const RefreshReads& r);
// An editor's current row names an entry of its table (not the empty last row).
bool NamesRow(int row, int count);
// An editor page refills its editor only while it is in front: a page behind shows nothing.
bool InFront(const RefreshReads& r, const char* page);

}  // namespace orbel
