// The service form of every synthesizer model, one table each, bound to the engine's model
// object. "The default" of a row is what the model's SetDefaults gives for this analyzer
// (its revision and model type), taken from a copy of the model.
#include "sweep/synth/synth_form_table.h"

#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "sweep/synth/synt_2683.h"
#include "sweep/synth/synt_2694.h"
#include "sweep/synth/synt_617.h"
#include "sweep/synth/synt_7312.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synt_7397.h"
#include "sweep/synth/synt_7426.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_7614_table_store.h"
#include "sweep/synth/synt_8156.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synt_x7312.h"

#include <filesystem>
#include <sstream>

namespace orbel {

namespace {

using K = TSynthFieldKind;

// SetDefaults runs on a copy, so building a table leaves the live settings as they are. The copy
// carries whatever state SetDefaults consults on the model. The whole model is returned rather
// than its Settings, because some fallbacks, such as RefNum and LoChannel, lie outside that
// struct.
template <class M>
M DefaultsOf(const M& model) {
  M copy = model;
  copy.SetDefaults();
  return copy;
}

// The row reads and writes the model's member through a captured reference, so it works only while
// the model object stays alive and in place. Get, Set and Fallback all deal in the stored unit.
// For an MHz row that is Hz: a member of 10000000 comes back as 10000000, and scaling to 10 for
// display is left to the code that uses the row.
TSynthField Value(K kind, std::string name, std::string caption, std::string group, double& member, double fallback) {
  TSynthField f;
  f.Name = std::move(name);
  f.Caption = std::move(caption);
  f.Group = std::move(group);
  f.Kind = kind;
  f.Get = [&member] { return member; };
  f.Set = [&member](double v) { member = v; };
  // The number is captured by value because callers take it from a local defaults object that is
  // gone by the time the dialog uses the row. It therefore stays what it was when the table was
  // built.
  f.Fallback = [fallback] { return fallback; };
  return f;
}

// The member already holds milliseconds, the unit that is shown, so no scaling applies to these
// rows.
TSynthField Delay(std::string name, std::string caption, std::string group, double& member, double fallback) {
  return Value(K::Delay, std::move(name), std::move(caption), std::move(group), member, fallback);
}

// Both the member and the fallback must be given in Hz; the kind is what tells the dialog to show
// and read MHz.
TSynthField Mhz(std::string name, std::string caption, std::string group, double& member, double fallback) {
  return Value(K::MHz, std::move(name), std::move(caption), std::move(group), member, fallback);
}

// An integer edit over a 32-bit or byte member; the value is held to [min, max] before it is
// stored, so a byte never wraps.
template <class I>
TSynthField Integer(std::string name, std::string caption, std::string group, I& member, double fallback,
                    std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                    std::int32_t max = std::numeric_limits<std::int32_t>::max()) {
  TSynthField f;
  f.Name = std::move(name);
  f.Caption = std::move(caption);
  f.Group = std::move(group);
  f.Kind = K::Integer;
  // The limits are only recorded here. Set does not look at them, so the code that reads the edit
  // has to apply them first: with limits 0 and 31, a typed 40 must reach Set as 31.
  f.Min = min;
  f.Max = max;
  f.Get = [&member] { return static_cast<double>(member); };
  // The cast drops any fraction and relies on the value already fitting the member's type, since
  // converting a double that is out of range to an integer is undefined in C++.
  f.Set = [&member](double v) { member = static_cast<I>(v); };
  f.Fallback = [fallback] { return fallback; };
  return f;
}

// A check box has no text that could be unreadable, so Fallback stays empty and must not be called
// for these rows. With live left false the box is read together with the edits; with live true a
// click writes the setting at once.
TSynthField Box(std::string name, std::string caption, std::string group, bool& member, bool live = false) {
  TSynthField f;
  f.Name = std::move(name);
  f.Caption = std::move(caption);
  f.Group = std::move(group);
  f.Kind = K::Check;
  f.Live = live;
  f.Get = [&member] { return member ? 1.0 : 0.0; };
  // Any non-zero value counts as checked, while Get gives back exactly 1 or 0.
  f.Set = [&member](double v) { member = v != 0; };
  return f;
}

// A radio group that shows a choice no setting holds.
TSynthField UnboundRadio(std::string name, std::string caption, std::vector<std::string> items) {
  // Get, Set and Fallback are left empty on purpose. Calling an empty std::function throws, so
  // code that walks the rows has to test Get and Set before using them. Group is empty too, which
  // puts the radio group directly on the form.
  TSynthField f;
  f.Name = std::move(name);
  f.Caption = std::move(caption);
  f.Kind = K::Radio;
  f.Items = std::move(items);
  return f;
}

// This ties the table to the live model, unlike DefaultsOf, which works on a copy: running
// SetDefaults from here does overwrite the present settings. The lambdas hold a reference, so the
// table must not be used after the model is destroyed.
template <class M>
void BindLifeCycle(TSynthFormTable& t, M& m) {
  t.Model = &m;
  t.SetDefaults = [&m] { m.SetDefaults(); };
  t.Clamp = [&m] { m.ClampSettings(); };
}

// OnChange is looked up when the event fires and not when the table is built, so a handler
// assigned or replaced later is still the one called. The test is needed because calling an empty
// std::function throws. Forms that do not use this helper leave Changed empty, so users of the
// table must test that as well.
template <class M>
void BindChange(TSynthFormTable& t, M& m) {
  t.Changed = [&m] {
    if (m.OnChange) m.OnChange();
  };
}

TSynthFormTable Form7397(TSynt7397& m) {
  // Two settings objects are in play: this copy only supplies fallback numbers, while the
  // reference below is what the rows bind to. Swapping them in a row would leave it bound to a
  // local that dies on return.
  const TSynt7397Settings d = DefaultsOf(m).Settings;
  TSynt7397Settings& s = m.Settings;
  const std::string g = " S - Delay ";
  TSynthFormTable t;
  t.Caption = "Synt7397";
  BindLifeCycle(t, m);
  // No apply mode or change event is set, so the struct's initial values hold: Apply closes with
  // OK, the values are read as the dialog ends, and Changed stays empty.
  t.Fields = {
      Delay("edDelay1", "Tagc < 0.3 MHz, ms", g, s.Delay1, d.Delay1),
      Delay("edDelay2", "Tagc < 10 MHz, ms", g, s.Delay2, d.Delay2),
      Delay("edDelay3", "Tagc < 6500 MHz, ms", g, s.Delay3, d.Delay3),
      Delay("edDelay4", "Tagc > 6500 MHz, ms", g, s.Delay4, d.Delay4),
      Delay("edPortSwitchDelay", "Port Switching, ms", g, s.PortSwitchDelay, d.PortSwitchDelay),
      Delay("edREFTuneDelay1", "REF tuning 1, ms", g, s.REFTuneDelay1, d.REFTuneDelay1),
      Delay("edREFTuneDelay2", "REF tuning 2, ms", g, s.REFTuneDelay2, d.REFTuneDelay2),
      Delay("edVCOBSDelay", "VCO back scan >1GHz, ms", g, s.VCOBSDelay, d.VCOBSDelay),
  };
  return t;
}

// The S and H delays that the two DDS-referenced models of families 5 to 17 share: the three
// Tagc delays by their captions, the switching delays and the two "Enable delay" boxes.
template <class S>
std::vector<TSynthField> SAndHDelays(S& s, const S& d, const std::string& groupS, const std::string& groupH,
                                     const std::array<const char*, 3>& tagc) {
  // The template works for both settings structs because they use the same member names; only the
  // group captions and the three Tagc captions differ. The two "Enable delay" boxes share a
  // caption, so they are told apart by control name and group. The vector is returned by value so
  // that the caller can append its own rows.
  return {
      Delay("edDelay1", tagc[0], groupS, s.Delay1, d.Delay1),
      Delay("edDelay2", tagc[1], groupS, s.Delay2, d.Delay2),
      Delay("edDelay3", tagc[2], groupS, s.Delay3, d.Delay3),
      Delay("edPortSwitchDelay", "Port Switching, ms", groupS, s.PortSwitchDelay, d.PortSwitchDelay),
      Delay("edSyntSwitchDelay", "Synt Switching, ms", groupS, s.SyntSwitchDelay, d.SyntSwitchDelay),
      Delay("edAGCSwitchDelay", "AGC Switching, ms", groupS, s.AGCSwitchDelay, d.AGCSwitchDelay),
      Box("cbEnableSDelay", "Enable delay", groupS, s.EnableSDelay),
      Value(K::Number, "edxIcp", "x Icp", groupH, s.xIcp, d.xIcp),
      Value(K::Number, "edTreserve", "Treserve, us", groupH, s.Treserve, d.Treserve),
      Box("cbEnableHDelay", "Enable delay", groupH, s.EnableHDelay),
  };
}

TSynthFormTable Form2694(TSynt2694& m) {
  const TSynt2694Settings d = DefaultsOf(m).Settings;
  TSynthFormTable t;
  t.Caption = "Synt2694";
  BindLifeCycle(t, m);
  // The shared rows are assigned first and the model's own box is appended after, since an
  // assignment to Fields would discard rows added earlier.
  t.Fields = SAndHDelays(m.Settings, d, " S - Delays ", " H - Delays ",
                         {"Tagc < 10 MHz, ms", "Tagc < 100 MHz, ms", "Tagc > 100 MHz, ms"});
  t.Fields.push_back(Box("cbFastPLL", "Fast PLL", " H - Delays ", m.Settings.FastPLL));
  return t;
}

// The down-mixer models' REF edit and six live boxes, enabled by the AUTO boxes at show.
void AddDownMixerSwitches(TSynthFormTable& t, TDownMixerModel& m, double refFallback) {
  // The rows are appended, so a form must fill Fields before calling this. Two ways of storing are
  // mixed here: the six boxes are live and write their switch on the click, while the REF edit
  // waits until Apply or OK reads it.
  TDownMixerSwitches& w = m.Switches;
  t.Fields.push_back(Integer("edRefNum", "REF", "", m.RefNum, refFallback));
  t.Fields.push_back(Box("cbRefAuto", "REF AUTO", "", w.RefAuto, true));
  t.Fields.push_back(Box("cbIfAuto", "IF AUTO", "", w.IfAuto, true));
  t.Fields.push_back(Box("cbAltIfSel", "Alt IF SEL", "", w.AltIfSel, true));
  t.Fields.push_back(Box("cbDmxLo2Auto", "Dmx LO2 AUTO", "", w.DmxLo2Auto, true));
  t.Fields.push_back(Box("cbRfLo2Sel", "RF LO2 SEL", "", w.RfLo2Sel, true));
  t.Fields.push_back(Box("cbLoLo2Sel", "LO LO2 SEL", "", w.LoLo2Sel, true));
  // ReadAtOk keeps its initial true, so these forms read their values on Apply and again when the
  // dialog ends with OK.
  t.Apply = TSynthApply::ReadStayOpen;
  // Each manual control is usable only while its AUTO box is clear; the LO2 box governs two of
  // them. With cbDmxLo2Auto checked, for example, both cbRfLo2Sel and cbLoLo2Sel are disabled. The
  // rule asks for box states by control name and not for settings, so renaming a control means
  // renaming it here too.
  t.Enable = [](const auto& checked, const auto& enable) {
    enable("cbRfLo2Sel", !checked("cbDmxLo2Auto"));
    enable("cbLoLo2Sel", !checked("cbDmxLo2Auto"));
    enable("cbAltIfSel", !checked("cbIfAuto"));
    enable("edRefNum", !checked("cbRefAuto"));
  };
  // The model is known here as TDownMixerModel, so one helper serves several forms and they need
  // no BindChange call of their own.
  BindChange(t, m);
}

TSynthFormTable Form7426(TSynt7426& m) {
  // The whole defaults object is kept because the REF fallback, RefNum, is a member of the model
  // and not of its Settings. The settings reference below points into this local, so it is good
  // only until the function returns; the rows copy the numbers they need.
  const TSynt7426 dm = DefaultsOf(m);
  const TSynt7426Settings& d = dm.Settings;
  TSynt7426Settings& s = m.Settings;
  TSynthFormTable t;
  t.Caption = "Synt7426";
  BindLifeCycle(t, m);
  // The caption of edDelay1 is asked of the model once, as the table is built, and copied into the
  // row. It would not follow a later change in the model.
  t.Fields = {
      Delay("edCommonDelay", "Delay, ms", "", s.CommonDelay, d.CommonDelay),
      Delay("edDelay1", std::string(m.Tagc1Label()), "", s.Delay1, d.Delay1),
      Delay("edDelay2", "Tagc < 10 MHz, ms", "", s.Delay2, d.Delay2),
      Delay("edREFTuneDelay", "REF tuning, ms", "", s.REFTuneDelay, d.REFTuneDelay),
      Delay("edDivswDelay", "Div, ms", "", s.DivswDelay, d.DivswDelay),
      Delay("edMul2swDelay", "x 2 (5.5 GHz), ms", "", s.Mul2swDelay, d.Mul2swDelay),
      Delay("edPortSwitchDelay", "Port Switching, ms", "", s.PortSwitchDelay, d.PortSwitchDelay),
      Delay("edVCOBSDelay", "VCO back scan >1GHz, ms", "", s.VCOBSDelay, d.VCOBSDelay),
      Delay("edRcvSwitchDelay", "Rcv x3, ms", "", s.RcvSwitchDelay, d.RcvSwitchDelay),
      Delay("edDmxLoSelDelay", "Dmx LO SEL, ms", "", s.DmxLoSelDelay, d.DmxLoSelDelay),
  };
  AddDownMixerSwitches(t, m, dm.RefNum);
  return t;
}

TSynthFormTable Form8156(TSynt8156& m) {
  const TSynt8156 dm = DefaultsOf(m);
  const TSynt8156Settings& d = dm.Settings;
  TSynt8156Settings& s = m.Settings;
  TSynthFormTable t;
  t.Caption = "Synt8156";
  // This is the control name of the form's apply button, replacing the usual btApply. The dialog
  // finds controls by these names, so it has to match the form.
  t.ApplyName = "Button2";
  BindLifeCycle(t, m);
  t.Fields = {
      Delay("edCommonDelay", "Delay, ms", "", s.CommonDelay, d.CommonDelay),
      Delay("edDelay1", "Tagc < 0.3 MHz, ms", "", s.Delay1, d.Delay1),
      Delay("edDelay2", "Tagc < 10 MHz, ms", "", s.Delay2, d.Delay2),
      Delay("edREFTuneDelay", "REF1-5 tuning, ms", "", s.REFTuneDelay, d.REFTuneDelay),
      Delay("edDivswDelay", "Div, ms", "", s.DivswDelay, d.DivswDelay),
      Delay("edPortSwitchDelay", "Port Switching, ms", "", s.PortSwitchDelay, d.PortSwitchDelay),
      Delay("edVCOBSDelay", "VCO back scan >1GHz, ms", "", s.VCOBSDelay, d.VCOBSDelay),
      Delay("edDmxDelay", "Down Mixer, ms", "", s.DmxDelay, d.DmxDelay),
  };
  AddDownMixerSwitches(t, m, dm.RefNum);
  return t;
}

TSynthFormTable FormX7312(TSyntX7312& m) {
  const TSyntX7312Settings d = DefaultsOf(m).Settings;
  TSyntX7312Settings& s = m.Settings;
  TSynthFormTable t;
  t.Caption = "SyntX7312";
  BindLifeCycle(t, m);
  // Most delays fall back on the model's defaults, but the two power edits fall back on a fixed 1.
  // They pass no limits, so the full 32-bit range applies to them before they are stored.
  t.Fields = {
      Delay("edCommonDelay", "Delay, ms", "", s.CommonDelay, d.CommonDelay),
      Delay("edARMDelay", "Tagc < 10 MHz, ms", "", s.ARMDelay, d.ARMDelay),
      Delay("edREFTuneDelay", "REF tuning, ms", "", s.REFTuneDelay, d.REFTuneDelay),
      Delay("edDivswDelay", "Div, ms", "", s.DivswDelay, d.DivswDelay),
      Delay("edMul2swDelay", "x 2 (5.5 GHz), ms", "", s.Mul2swDelay, d.Mul2swDelay),
      Delay("edPortSwitchDelay", "Port Switching, ms", "", s.PortSwitchDelay, d.PortSwitchDelay),
      Delay("edVCOBSDelay", "VCO back scan >1GHz, ms", "", s.VCOBSDelay, d.VCOBSDelay),
      Delay("edDmxDelay", "Down Mixer, ms", "", s.DmxDelay, d.DmxDelay),
      Integer("edRfLmxPwr", "RF", "", s.RfLmxPwr, 1),
      Integer("edLoLmxPwr", "LO", "", s.LoLmxPwr, 1),
  };
  // REF falls back on a literal 1 here, where the other down-mixer forms take RefNum from the
  // defaults copy.
  AddDownMixerSwitches(t, m, 1);
  t.Fields.push_back(Box("cbLmxPwrAuto", "LMX Pwr Auto", "", m.LmxPwrAuto, true));
  return t;
}

TSynthFormTable FormU7312(TSyntU7312& m) {
  const TSyntU7312Settings d = DefaultsOf(m).Settings;
  TSyntU7312Settings& s = m.Settings;
  TSynthFormTable t;
  t.Caption = "SyntU7312";
  BindLifeCycle(t, m);
  // The three numbers that end an Integer row are fallback, minimum and maximum. For edCode_IF
  // they are 0, 0 and 4: a typed 9 is stored as 4, and unreadable text gives 0, which the caption
  // names as AUTO. The fallback must itself lie within the limits.
  t.Fields = {
      Delay("edCommonDelay", "Common, ms", "", s.CommonDelay, d.CommonDelay),
      Delay("edDelay1", "Tapc < 10 MHz, ms", "", s.Delay1, d.Delay1),
      Delay("edREFTuneDelay1", "REF tuning 1, ms", "", s.REFTuneDelay1, d.REFTuneDelay1),
      Delay("edREFTuneDelay2", "REF tuning 2, ms", "", s.REFTuneDelay2, d.REFTuneDelay2),
      Delay("edPortSwitchDelay", "Port Switching, ms", "", s.PortSwitchDelay, d.PortSwitchDelay),
      Delay("edVCOSwitchDelay", "VCO switching, ms", "", s.VCOSwitchDelay, d.VCOSwitchDelay),
      Delay("edBranchSwitchDelay", "x2 switching, ms", "", s.BranchSwitchDelay, d.BranchSwitchDelay),
      Delay("edMult2Delay", "Delay > 5500 MHz, ms", "", s.Mult2Delay, d.Mult2Delay),
      Delay("edDivSwitchDelay", "Div switching < 350 M, ms", "", s.DivSwitchDelay, d.DivSwitchDelay),
      Integer("edVCO_CAP_error", "VCO CAP error", "", s.VCO_CAP_error, 0, -100, 100),
      Integer("edCode_IF", "Code IF (0: AUTO)", "", s.Code_IF, 0, 0, 4),
      Integer("edCode_REF", "Code REF (0: AUTO)", "", s.Code_REF, 0, 0, 6),
  };
  // The filter boxes are the switches themselves; their setters fire the rebuild.
  const auto filterBox = [](std::string name, std::string caption, std::function<bool()> get,
                            std::function<void(bool)> set) {
    // The switches are reached through accessors and not through a plain member, so Box cannot
    // serve. The accessors are captured by copy because the row outlives this helper's parameters.
    TSynthField f;
    f.Name = std::move(name);
    f.Caption = std::move(caption);
    f.Kind = K::Check;
    // Both flags are needed: Live makes the click write the switch, and RebuildsItself tells the
    // dialog that the setter has started the rebuild, so that a second one need not follow.
    f.Live = f.RebuildsItself = true;
    f.Get = [get] { return get() ? 1.0 : 0.0; };
    f.Set = [set](double v) { set(v != 0); };
    return f;
  };
  t.Fields.push_back(filterBox("cbRFfilterOff", "RF filter OFF", [&m] { return m.RfFilterOff(); },
                               [&m](bool on) { m.SetRfFilterOff(on); }));
  t.Fields.push_back(filterBox("cbLOfilterOff", "LO filter OFF", [&m] { return m.LoFilterOff(); },
                               [&m](bool on) { m.SetLoFilterOff(on); }));
  return t;
}

TSynthFormTable Form7312(TSynt7312& m) {
  const TSynt7312Settings d = DefaultsOf(m).Settings;
  TSynt7312Settings& s = m.Settings;
  const std::string g = " S - Delay ";
  TSynthFormTable t;
  t.Caption = "Synt7312";
  BindLifeCycle(t, m);
  BindChange(t, m);
  // Apply reads the edits, shows them again and fires the change while the dialog stays open. With
  // ReadAtOk false, closing with OK does not read them again, so edits made after the last Apply
  // are not stored.
  t.Apply = TSynthApply::ReadStayOpen;
  t.ReadAtOk = false;
  // The limits make out-of-range entries settle at the nearest end: a power of 40 is stored as 31
  // and a CAP error of -250 as -100. What is shown again after Apply is the stored value.
  t.Fields = {
      Delay("edCommonDelay", "Common, ms", g, s.CommonDelay, d.CommonDelay),
      Delay("edREFTuneDelay1", "REF tuning 1, ms", g, s.REFTuneDelay1, d.REFTuneDelay1),
      Delay("edREFTuneDelay2", "REF tuning 2, ms", g, s.REFTuneDelay2, d.REFTuneDelay2),
      Delay("edPortSwitchDelay", "Port Switching, ms", g, s.PortSwitchDelay, d.PortSwitchDelay),
      Integer("edVCO_CAP_error", "VCO CAP error", g, s.VCO_CAP_error, d.VCO_CAP_error, -100, 100),
      Integer("edLOLMXPower", "LO LMX Power", g, s.LoLmxPower, d.LoLmxPower, 0, 31),
      Integer("edRFLMXPower", "RF LMX Power", g, s.RfLmxPower, d.RfLmxPower, 0, 31),
      Box("cbLMXPowerControl", "LMX Power Control", g, s.LmxPowerControl),
  };
  return t;
}

// One row describes one load button: which table the file goes into, which EEPROM write follows
// and what the user is told. Kind chooses between the two services, so 0 is reserved for the ALC
// write and cannot serve as a power-table kind.
struct T7614LoaderRow {
  const char* Name;
  const char* Caption;
  T7614Table Table;
  int Kind;  // the power-table write's kind; 0: the ALC write
  const char* Success;
  const char* Failure;
};

// The array must keep static storage, because the loaders hold references to its rows long after
// the form function has returned.
constexpr T7614LoaderRow k7614Loaders[] = {
    {"btRfLmxPowerLoad", "RF Lmx Power", T7614Table::RfPower, 4, "RF LMX power data is successfully written to EEPROM.",
     "RF LMX power data write error"},
    {"btLoLmxPowerLoad", "LO Lmx Power", T7614Table::LoPower, 3, "LO LMX power data is successfully written to EEPROM.",
     "LO LMX power data write error"},
    {"btLoDacPowerLoad", "LO DAC", T7614Table::LoDac, 1, "LO power cor data is successfully written to EEPROM.",
     "LO power cor data write error"},
    {"btRfAlcCodeLoad", "RF ALC (v2)", T7614Table::RfAlc, 0, "RF ALC data is successfully written to EEPROM.",
     "RF ALC data write error"},
};

TSynthFormTable Form7614(TSynt7614& m, const TSynthFormServices& services) {
  const TSynt7614Settings d = DefaultsOf(m).Settings;
  TSynt7614Settings& s = m.Settings;
  TSynthFormTable t;
  t.Caption = "Synt7614";
  t.ApplyName = "Button2";
  BindLifeCycle(t, m);
  BindChange(t, m);
  t.Apply = TSynthApply::ReadStayOpen;
  t.ReadAtOk = false;
  // The group captions are spelled once here so that the rows of one box carry identical text,
  // including the double space in the receiver's.
  const std::string arm = "RF ARM (v1)", dmx = "Down mixer frequency", rcv = "Receiver  (v2)", lmx = "LMX2594";
  // The Mhz rows hold Hz in the model. The three SEL edits allow 0 to 2, where 0 means Auto, so a
  // typed 5 is stored as 2.
  t.Fields = {
      Delay("edCommonDelay", "Common, ms", "", s.CommonDelay, d.CommonDelay),
      Delay("edSwitchDelay", "Other switches, ms", "", s.SwitchDelay, d.SwitchDelay),
      Delay("edPortSwitchDelay", "Port Switch, ms", "", s.PortSwitchDelay, d.PortSwitchDelay),
      Delay("edRfAlcOffsetDelay", "RF ARM offset, ms", "", s.RfAlcOffsetDelay, d.RfAlcOffsetDelay),
      Delay("edLmxPreRDelay", "LMX PRE_R, ms", "", s.LmxPreRDelay, d.LmxPreRDelay),
      Delay("edLmxVcoSelDelay", "LMX_VCO_SEL, ms", "", s.LmxVcoSelDelay, d.LmxVcoSelDelay),
      Delay("edDmxFreqSelDelay", "DMX freq SEL, ms", "", s.DmxFreqSelDelay, d.DmxFreqSelDelay),
      Delay("edRefSelDelay", "REF SEL, ms", "", s.RefSelDelay, d.RefSelDelay),
      Delay("edLOx3SelDelay", "LOx3 SEL, ms", "", s.LOx3SelDelay, d.LOx3SelDelay),
      Delay("edDmxSelDelay", "DMX SEL, ms", "", s.DmxSelDelay, d.DmxSelDelay),
      Delay("edRfLpfLoDelay", "RF LPF_LO, ms", "", s.RfLpfLoDelay, d.RfLpfLoDelay),
      Delay("edRfLmxPowerDelay", "RF LMX Power, ms", "", s.RfLmxPowerDelay, d.RfLmxPowerDelay),
      Delay("edRfLpfHiDelay", "RF LPF_HI, ms", "", s.RfLpfHiDelay, d.RfLpfHiDelay),
      Delay("edLOx2SelDelay", "LOx2 SEL, ms", "", s.LOx2SelDelay, d.LOx2SelDelay),
      Delay("edLoPowStepDelay", "LO power step >50%, ms", "", s.LoPowStepDelay, d.LoPowStepDelay),
      Delay("edRfLmxDivDelay", "RF LMX_Div, ms", "", s.RfLmxDivDelay, d.RfLmxDivDelay),
      Delay("edStepAttenuatorDelay", "Step Attenuator, ms", "", s.StepAttenuatorDelay, d.StepAttenuatorDelay),
      Delay("edRcvLowBandDelay", "Rcv low band, ms", "", s.RcvLowBandDelay, d.RcvLowBandDelay),
      Mhz("edRfAlcSlopeFrequency", "Slope Frequency, MHz", arm, s.RfAlcSlopeFrequency, d.RfAlcSlopeFrequency),
      Mhz("edRfAlcOffsetFrequency", "Offset Frequency, MHz", arm, s.RfAlcOffsetFrequency, d.RfAlcOffsetFrequency),
      Mhz("edAltIfValue", "IF2, MHz", "IF", s.AltIfValue, d.AltIfValue),
      Mhz("edFirstIfValue", "IF1, MHz", "IF", s.FirstIfValue, d.FirstIfValue),
      Mhz("edRF_f1DmxValue", "RF_f1, MHz", dmx, s.RF_f1DmxValue, d.RF_f1DmxValue),
      Mhz("edRF_f2DmxValue", "RF_f2, MHz", dmx, s.RF_f2DmxValue, d.RF_f2DmxValue),
      Mhz("edLO_f1DmxValue", "LO_f1, MHz", dmx, s.LO_f1DmxValue, d.LO_f1DmxValue),
      Mhz("edLO_f2DmxValue", "LO_f2, MHz", dmx, s.LO_f2DmxValue, d.LO_f2DmxValue),
      Mhz("edRcvLOx3Frequency", "LO x 3 thd, MHz", rcv, s.RcvLOx3Frequency, d.RcvLOx3Frequency),
      Mhz("edRcvLowBandFrequency", "Low band thd, MHz", rcv, s.RcvLowBandFrequency, d.RcvLowBandFrequency),
      Box("cbRfAltRef", "Alt RF ", "", s.RfAltRef),
      Box("cbLoAltRef", "Alt LO", "", s.LoAltRef),
      Box("cbForceRef", "Force Ref", "", s.ForceRef),
      Box("cbTarm", "T arm", "", s.Tarm),
      Box("cbLoCh1Off", "LO ch1 Off", "", s.LoCh1Off),
      Box("cbRfPowerDown", "RF OFF", "", s.RfPowerDown),
      Box("cbLoPowerDown", "LO OFF", "", s.LoPowerDown),
      Integer("edVCO_CAP_error", "CAP error ±", lmx, s.VCO_CAP_error, d.VCO_CAP_error, -100, 100),
      Integer("edVCO_DAC_error", "DAC error ±", lmx, s.VCO_DAC_error, d.VCO_DAC_error, -500, 500),
      Box("cbLmxCpgEnable", "CPG", lmx, s.LmxCpgEnable),
      Integer("edLmxCpgValue", "", lmx, s.LmxCpgValue, d.LmxCpgValue, 0, 7),
      Integer("edCode_IF", "IF SEL (0 = Auto)", "", s.Code_IF, d.Code_IF, 0, 2),
      Integer("edRfDmxSel", "RF: SEL (0 = Auto)", "", s.RfDmxSel, d.RfDmxSel, 0, 2),
      Integer("edLoDmxSel", "LO: SEL (0 = Auto)", "", s.LoDmxSel, d.LoDmxSel, 0, 2),
  };
  // The dither is built by hand because the model offers it through GetDither and SetDither and
  // not as a member that a helper could bind. The setting equals the item index: 0 is OFF and 1 is
  // ON.
  TSynthField dither;
  dither.Name = "rgDither";
  dither.Caption = "Dither";
  dither.Kind = K::Radio;
  dither.Items = {"OFF", "ON"};
  dither.Get = [&m] { return static_cast<double>(m.GetDither()); };
  // The dialog's own change event follows the read; the dither's would be a second rebuild.
  dither.Set = [&m](double v) {
    // The handler is taken off the model while SetDither runs, so that the setter does not reach
    // it.
    auto onChange = std::move(m.OnChange);
    m.SetDither(static_cast<std::int32_t>(v));
    // The handler must go back on, because Changed looks at the model's OnChange when Apply fires
    // the event right after the read.
    m.OnChange = std::move(onChange);
  };
  t.Fields.push_back(std::move(dither));
  // The two alternative reference boxes can be used only while Force Ref is checked. Disabling
  // them does not clear them; they keep their state.
  t.Enable = [](const auto& checked, const auto& enable) {
    enable("cbRfAltRef", checked("cbForceRef"));
    enable("cbLoAltRef", checked("cbForceRef"));
  };
  // The rule runs again on a click of any of these three boxes, though its outcome depends on
  // cbForceRef alone.
  t.EnableOn = {"cbForceRef", "cbTarm", "cbLoCh1Off"};
  for (const T7614LoaderRow& row : k7614Loaders) {
    // The services are captured by value because the argument may be a temporary made from the
    // default {}, which is gone once the table has been returned. The row can be held by reference
    // since it belongs to the static array, and the model by the usual rule that it outlives the
    // table.
    t.Loaders.push_back({row.Name, row.Caption, [&m, &row, services](bool writeToEeprom) {
                           // The path is put together on each click, so it follows the data root
                           // in force at that moment.
                           const std::filesystem::path file =
                               std::filesystem::path(GetDataRoot()) / Synt7614TableFileName(row.Table);
                           // The file is loaded into the model's table whether or not the EEPROM
                           // is to be written. The write that may follow is handed the file's
                           // path, not the loaded table.
                           LoadSynt7614TableFile(m, row.Table, file);
                           if (!writeToEeprom) return;
                           // Kind 0 goes to WriteRfAlc and any other kind to WritePowerTable;
                           // btRfLmxPowerLoad, for example, passes its path with kind 4. An empty
                           // service makes the condition false before it is called, so a table
                           // built without services reports the write as failed instead of
                           // throwing.
                           const bool written = row.Kind == 0
                                                    ? services.WriteRfAlc && services.WriteRfAlc(file.string())
                                                    : services.WritePowerTable &&
                                                          services.WritePowerTable(file.string(), row.Kind);
                           // A failed write is reported but not undone in the model: the table
                           // loaded above stays in use.
                           if (written)
                             ShowMessageBoxT(row.Success, "Success", MB_OK | MB_ICONINFORMATION);
                           else
                             ShowMessageBoxT(row.Failure, "Error", MB_OK | MB_ICONWARNING);
                         }});
  }
  return t;
}

TSynthFormTable Form617(TSynt617& m) {
  const TSynt617Settings d = DefaultsOf(m).Settings;
  TSynt617Settings& s = m.Settings;
  const std::string misc = " Misc Parameters ", span = " DDS Span ", octave = " Half Octave Filter Frequencies ",
                    tau = " Mesure Delay ", p739 = " 739 Parameters ";
  TSynthFormTable t;
  t.Caption = "Parameters of Synthesizer 617 ";
  BindLifeCycle(t, m);
  t.FirstFocus = "edIFAccuracy";
  t.EnterMovesFocus = true;
  // The order of these rows matters, because two fallbacks are replaced by position after the
  // list. The 0 given to edDDSReference and edDelay2 never takes effect. A row inserted ahead of
  // either one shifts the indices, and the wrong row would get the new fallback.
  t.Fields = {
      Value(K::Number, "edIFAccuracy", " IF Accuracy, Hz", misc, s.IFAccuracy, d.IFAccuracy),
      Mhz("edDDSReference", "DDS Reference, MHz", misc, s.DDSReference, 0),
      Mhz("edSyntFrequencyMin", "Synt Low Cutoff, MHz", misc, s.SyntFrequencyMin, d.SyntFrequencyMin),
      Mhz("edDDSFrequencyMin", "Low Frequency, MHz", span, s.DDSFrequencyMin, d.DDSFrequencyMin),
      Mhz("edDDSFrequencyMax", "High Frequency, MHz", span, s.DDSFrequencyMax, d.DDSFrequencyMax),
      Mhz("edHalfOktaveHigh", "High Octave, MHz", octave, s.HalfOktaveHigh, d.HalfOktaveHigh),
      Mhz("edHalfOktaveLow", "Low Octave, MHz", octave, s.HalfOktaveLow, d.HalfOktaveLow),
      Mhz("edTauThreshold", "Treshold, MHz", tau, s.TauThreshold, d.TauThreshold),
      Delay("edDelay1", "Below Thd, ms", tau, s.Delay1, d.Delay1),
      Delay("edDelay2", "Above Thd, ms", tau, s.Delay2, 0),
      Delay("edPortSwitchDelay", "Port Switching, ms", tau, s.PortSwitchDelay, d.PortSwitchDelay),
      Box("cbMirrorIF2", "Mirror IF2 Check", tau, s.MirrorIF2),
      Mhz("edThdx2x3", "Thd x2/x3, MHz", p739, s.Thdx2x3, d.Thdx2x3),
      Mhz("edFilterx2", "Filter x2, MHz", p739, s.Filterx2, d.Filterx2),
      Mhz("edFilterx3", "Filter x3, MHz", p739, s.Filterx3, d.Filterx3),
      Mhz("edFswMixSI", "Fsw Mixer SI, MHz", p739, s.FswMixSI, d.FswMixSI),
  };
  // The DDS reference and the upper delay fall back on their present values.
  t.Fields[1].Fallback = [&s] { return s.DDSReference; };
  // Index 9 is edDelay2, counting from 0, just as index 1 is edDDSReference. The lambda reads the
  // live setting when it is called, so with Delay2 at 2.5 unreadable text leaves 2.5 in place,
  // where a number captured at build time could be stale.
  t.Fields[9].Fallback = [&s] { return s.Delay2; };
  return t;
}

// "ADDR_0..ADDR_4" and "VCO_TRIM_0..5" stand for the numbered names in between.
std::array<std::string, 32> BitNames(std::string_view list) {
  // Tokens are taken in order and fill the bits from 0 up. "ADDR_0..ADDR_4 RDIV_0..RDIV_12 RSV"
  // names bits 0 to 4, then 5 to 17, then 18. A list that runs short leaves the remaining names
  // empty, and names past the 32nd are dropped.
  std::array<std::string, 32> names;
  std::size_t n = 0;
  std::istringstream in{std::string(list)};
  std::string token;
  while (in >> token) {
    const std::size_t dots = token.find("..");
    if (dots == std::string::npos) {
      // A token without ".." is one name, taken as it stands, so DIV_MUX_REF<0> keeps its brackets
      // and RSV may occur more than once.
      if (n < 32) names[n++] = token;
      continue;
    }
    const std::string first = token.substr(0, dots);
    // This finds where the trailing digits start. In "ADDR_0" the last non-digit is at index 4, so
    // the digits start at 5 and the prefix is "ADDR_".
    const std::size_t digits = first.find_last_not_of("0123456789") + 1;
    const std::string prefix = first.substr(0, digits);
    std::string last = token.substr(dots + 2);
    // The right end may be a full name or a bare number. "ADDR_4" is cut down to "4"; for "5"
    // nothing but digits is found, npos + 1 wraps to 0, and the whole string is kept.
    last = last.substr(last.find_last_not_of("0123456789") + 1);
    // Both ends are included, so VCO_TRIM_0..5 gives six names, and a range may start above 0, as
    // PWD_BUFF_1 does. Both ends need a number, since std::stoi throws without one. A falling
    // range adds no names.
    for (int i = std::stoi(first.substr(digits)); i <= std::stoi(last) && n < 32; ++i)
      names[n++] = prefix + std::to_string(i);
  }
  return names;
}

// One list per register page, in the order of kRegisters in Form7368. Each expands to exactly 32
// names, so adding or removing one shifts the names of the higher bits. Adjacent literals are
// joined by the language, which is why a piece that continues ends in a space: without it two
// names would run together.
constexpr const char* k7368BitNames[5] = {
    "ADDR_0..ADDR_4 RDIV_0..RDIV_12 RSV REF_INV NEG_VCO ICP_0..ICP_4 ICPDOUBLE CAL_CLK_SEL_0..CAL_CLK_SEL_3 RSV",
    "ADDR_0..ADDR_4 NINT_0..NINT_15 PLL_DIV_SEL0 PLL_DIV_SEL1 PRSC_SEL RSV RSV VCO_SEL_0 VCO_SEL_1 VCOSEL_MODE "
    "CAL_ACC_0 CAL_ACC_1 EN_CAL",
    "ADDR_0..ADDR_4 PWD_PLL PWD_CP PWD_VCO PWD_VCOMUX PWD_DIV124 PWD_PRESC PWD_LO_DIV PWD_BUFF_1..PWD_BUFF_4 "
    "EN_EXTVCO EXT_VCO_CTRL EN_ISOURCE LD_ANA_PREC_0 LD_ANA_PREC_1 CP_TRISTATE_0 CP_TRISTATE_1 SPEDDUP "
    "LD_DIG_PREC EN_DITH MOD_ORD_0 MOD_ORD_1 DITH_SEL DEL_SD_CLK_0 DEL_SD_CLK_1 EN_FRAC",
    "ADDR_0..ADDR_4 VCOBIAS_RTRIM_0..2 PLLBIAS_RTRIM_0 PLLBIAS_RTRIM_1 VCO_BIAS_0..3 VCOBUF_BIAS_0 VCOBUF_BIAS_1 "
    "VCOMUX_BIAS_0 VCOMUX_BIAS_1 BUFOUT_BIAS_0 BUFOUT_BIAS_1 RSV RSV VCO_CAL_IB VCO_CAL_REF_0..2 "
    "VCO_AMPL_CTRL_0 VCO_AMPL_CTRL_1 VCO_VB_CTRL_0 VCO_VB_CTRL_1 RSV EN_LD_ISOURCE",
    "ADDR_0..ADDR_4 RSV RSV VCO_TRIM_0..5 EN_LOCKDET VCO_TEST_MODE CAL_BYPASS MUX_CTRL_0..2 ISOURCE_SINK "
    "ISOURCE_TRIM_0..2 LO_DIV_SEL_0 LO_DIV_SEL_1 LO_DIV_IB_0 LO_DIV_IB_1 DIV_MUX_REF<0> DIV_MUX_REF<1> "
    "DIV_MUX_OUT<0> DIV_MUX_OUT<1> DIV_MUX_BIAS_OVRT",
};

TSynthFormTable Form7368(TSynt7368& m) {
  // The whole copy is kept because the tolerance fallback comes from LoChannel, outside Settings.
  const TSynt7368 dm = DefaultsOf(m);
  const TSynt7368Settings& d = dm.Settings;
  TSynt7368Settings& s = m.Settings;
  const std::string rdiv = " 320 MHz Reference Divider   ", delays = " Delays ", misc = " Misc Parameters ";
  TSynthFormTable t;
  t.Caption = "Synt7368";
  t.GeneralPage = "General";
  BindLifeCycle(t, m);
  TSynthField accuracy;
  accuracy.Name = "edIFAccuracy";
  accuracy.Caption = " IF Accuracy, Hz";
  accuracy.Group = misc;
  accuracy.Kind = K::Number;
  // One edit for both LO tolerances.
  accuracy.Get = [&m] { return m.LoChannel.UpperTolerance; };
  // Get shows the upper tolerance alone, so a lower one that differed is overwritten with the
  // shown value at the first read, even if the user typed nothing.
  accuracy.Set = [&m](double v) { m.LoChannel.UpperTolerance = m.LoChannel.LowerTolerance = v; };
  // The number is copied into the lambda because the defaults object it comes from is a local of
  // this function.
  accuracy.Fallback = [v = dm.LoChannel.UpperTolerance] { return v; };
  // The divider limits start at 1, which keeps a typed 0 from being stored as a divider. The
  // tolerance row is moved into the list, so the local must not be used afterwards.
  t.Fields = {
      Integer("edRDivMin", "Min", rdiv, s.RDivMin, d.RDivMin, 1, 65535),
      Integer("edRDivMax", "Max", rdiv, s.RDivMax, d.RDivMax, 1, 65535),
      Delay("edDelay1", "Tau < 100 kHz, ms", delays, s.Delay1, d.Delay1),
      Delay("edDelay2", "Tau < 10 MHz, ms", delays, s.Delay2, d.Delay2),
      Delay("edDelay3", "Tau > 10 MHz, ms", delays, s.Delay3, d.Delay3),
      Delay("edPortSwitchDelay", "Port Switching, ms", delays, s.PortSwitchDelay, d.PortSwitchDelay),
      std::move(accuracy),
      Mhz("edDownMixerBand", "Dowmixer Band, MHz", misc, s.DownMixerBand, d.DownMixerBand),
      Mhz("edFilterSplit1", "Filter Split 1 , MHz", misc, s.FilterSplit1, d.FilterSplit1),
      Mhz("edFilterSplit2", "Filter Split 2, MHz", misc, s.FilterSplit2, d.FilterSplit2),
  };
  // The action only switches the mode on; no call with false is bound in this table.
  t.RelaxMode = [&m] { m.SetRelaxMode(true); };
  // This array, kNumbers and k7368BitNames are read with the same index and must stay in step.
  // Register 3 has no page, so index 2 already means R4: its tab is "Register 4", its suffix "R4",
  // and its names come from the third list.
  constexpr T7368Register kRegisters[5] = {T7368Register::R1, T7368Register::R2, T7368Register::R4,
                                           T7368Register::R5, T7368Register::R6};
  constexpr const char* kNumbers[5] = {"1", "2", "4", "5", "6"};
  for (int i = 0; i < 5; ++i) {
    // A copy per turn lets each page's lambdas keep their own register after the loop has moved
    // on.
    const T7368Register r = kRegisters[i];
    // The page is filled by position, so these values must follow the member order of
    // TSynthRegisterPage: caption, suffix, names, then the read, write, default and send actions.
    // Word is read from the model at each call, so a page can be refreshed after SetBits or
    // SetDefault.
    t.Registers.push_back({std::string("Register ") + kNumbers[i], std::string("R") + kNumbers[i],
                           BitNames(k7368BitNames[i]), [&m, r] { return m.Register(r); },
                           [&m, r](const std::array<int, 32>& bits) { m.SetRegisterBits(r, bits); },
                           [&m, r] { m.SetRegisterDefault(r); }, [&m, r] { m.SendRegister(r); }});
  }
  return t;
}

TSynthFormTable Form2683(TSynt2683& m) {
  const TSynt2683Settings d = DefaultsOf(m).Settings;
  TSynthFormTable t;
  t.Caption = "Parameters of Synthesizer 2683";
  BindLifeCycle(t, m);
  // The group captions differ from those of Form2694 in wording and trailing spaces, so they are
  // passed in and not fixed in the shared helper.
  t.Fields = SAndHDelays(m.Settings, d, " S - Delay ", " H - Delay  ",
                         {"Tagc < 6.8 MHz, ms", "Tagc < 50 MHz, ms", "Tagc > 50 MHz, ms"});
  // This box is live, so the model's flag changes on the click. The two radio groups after it are
  // bound to no setting, and choosing an item in them stores nothing.
  t.Fields.push_back(Box("cbManLOControl", "Enable manual LO control", "", m.ManualLoControl, true));
  t.Fields.push_back(UnboundRadio("rgLO", "LO", {"Upper", "Lower"}));
  t.Fields.push_back(UnboundRadio("rgIF", "IF", {"Standard", "Alternative"}));
  // Both radio groups follow the manual box: they are enabled while it is checked and disabled
  // otherwise.
  t.Enable = [](const auto& checked, const auto& enable) {
    enable("rgLO", checked("cbManLOControl"));
    enable("rgIF", checked("cbManLOControl"));
  };
  // Without this entry the rule would run only at show, and clicking the box would not enable or
  // disable the radio groups.
  t.EnableOn = {"cbManLOControl"};
  return t;
}

}  // namespace

// The concrete class is found by trying each cast in turn; a pointer cast gives null on a
// mismatch, so the first class that fits decides the form. If one model class is ever derived from
// another, the derived one has to be tested first. Only the 7614 form uses the services.
TSynthFormTable SynthFormOf(TSynthModel& model, const TSynthFormServices& services) {
  if (auto* m = dynamic_cast<TSynt7397*>(&model)) return Form7397(*m);
  if (auto* m = dynamic_cast<TSynt2694*>(&model)) return Form2694(*m);
  if (auto* m = dynamic_cast<TSynt7426*>(&model)) return Form7426(*m);
  if (auto* m = dynamic_cast<TSynt8156*>(&model)) return Form8156(*m);
  if (auto* m = dynamic_cast<TSyntX7312*>(&model)) return FormX7312(*m);
  if (auto* m = dynamic_cast<TSyntU7312*>(&model)) return FormU7312(*m);
  if (auto* m = dynamic_cast<TSynt7312*>(&model)) return Form7312(*m);
  if (auto* m = dynamic_cast<TSynt7614*>(&model)) return Form7614(*m, services);
  if (auto* m = dynamic_cast<TSynt617*>(&model)) return Form617(*m);
  if (auto* m = dynamic_cast<TSynt7368*>(&model)) return Form7368(*m);
  if (auto* m = dynamic_cast<TSynt2683*>(&model)) return Form2683(*m);
  // An unlisted model gets a table without caption or rows whose SetDefaults, Clamp and Changed
  // are empty. Model is still set, so callers should recognize this case by the empty Fields and
  // must not call those functions untested.
  TSynthFormTable none;
  none.Model = &model;
  return none;
}

}  // namespace orbel
