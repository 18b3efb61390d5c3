// The synthesizer models' service dialogs, driven through their logic: what each form shows,
// how typed text is read, and what "Apply", "Defaults", "Cancel" and the live boxes do.
#include "sweep/synth/synth_dialog.h"

#include "sweep/synth/synt_2683.h"
#include "sweep/synth/synt_617.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synt_7426.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synt_x7312.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orbel {
namespace {

// One analyzer per model: its family with a revision and model type.
struct TAnalyzer {
  int Family;
  int Revision;
  int ModelType;
  // Applies where a row gives only three numbers; the 7312, U7312 and 7614 rows bring their own
  // IF.
  double If = 10.7e6;
};

std::unique_ptr<TSynthModel> Make(const TAnalyzer& a) {
  TSynthHardware hw;
  hw.IfFrequency = a.If;
  hw.HardwareRevision = a.Revision;
  hw.ModelType = a.ModelType;
  hw.DelayStep = 1e-7;
  // The hardware fields not set here keep their defaults.
  return CreateSynthModel(a.Family, hw);
}

// The reference points into the dialog's own table, so it must not outlive the dialog. An unknown
// name throws, which makes a misspelt control fail the test instead of comparing some other field.
const TSynthField& Field(const TSynthDialog& d, const std::string& name) {
  for (const TSynthField& f : d.Table().Fields)
    if (f.Name == name) return f;
  throw std::out_of_range(name);
}

double Value(const TSynthDialog& d, const std::string& name) { return Field(d, name).Get(); }

std::vector<double> AllValues(const TSynthDialog& d) {
  std::vector<double> v;
  // Fields without a getter are skipped. The values carry no names, so two results can only be
  // compared when they come from the same form, where the order is the same.
  for (const TSynthField& f : d.Table().Fields)
    if (f.Get) v.push_back(f.Get());
  return v;
}

// Takes the typed values as the form does: its "Apply" where it stays open, else OK.
void Commit(TSynthDialog& d) {
  if (d.Table().Apply == TSynthApply::ReadStayOpen) {
    d.ApplyClick();
  } else {
    // Here the same button closes the dialog, so Finish has to follow with the result it left.
    d.ApplyClick();
    EXPECT_TRUE(d.Closed());
    d.Finish(d.Result());
  }
}

// Strings are compared exactly, including the blanks around some captions and groups. Group is
// empty for a field outside any group, and Text is ignored for check boxes.
struct TShownCase {
  TAnalyzer Analyzer;
  const char* Caption;
  const char* Control;
  const char* Label;
  const char* Group;
  const char* Text;
};

TEST(SynthDialog, EveryFormShowsItsCaptionLabelsAndDefaultsAndReadsThemBackUnchanged) {
  // Revision matters as well as family: family 12 labels edDelay1 with 0.3 MHz at revision 1 and
  // with 1.0 MHz at revision 2.
  const TShownCase cases[] = {
      {{8, 1, 20}, "Synt7397", "edDelay1", "Tagc < 0.3 MHz, ms", " S - Delay ", "1"},
      {{6, 1, 13}, "Synt2694", "edTreserve", "Treserve, us", " H - Delays ", "3"},
      {{6, 1, 13}, "Synt2694", "cbEnableSDelay", "Enable delay", " S - Delays ", ""},
      {{12, 1, 25}, "Synt7426", "edDelay1", "Tagc < 0.3 MHz, ms", "", "0.1"},
      {{12, 2, 25}, "Synt7426", "edDelay1", "Tagc < 1.0 MHz, ms", "", "0.1"},
      {{12, 2, 25}, "Synt7426", "edDivswDelay", "Div, ms", "", "0.05"},
      {{26, 2, 50}, "Synt8156", "edDmxDelay", "Down Mixer, ms", "", "0.05"},
      {{27, 2, 51}, "SyntX7312", "edRfLmxPwr", "RF", "", "31"},
      {{21, 1, 44, 6.04e6}, "SyntU7312", "edCommonDelay", "Common, ms", "", "0.002"},
      {{21, 1, 44, 6.04e6}, "SyntU7312", "edCode_REF", "Code REF (0: AUTO)", "", "0"},
      {{16, 2, 42, 1.27e6}, "Synt7312", "edPortSwitchDelay", "Port Switching, ms", " S - Delay ", "3"},
      {{23, 2, 52, 109.75e6}, "Synt7614", "edFirstIfValue", "IF1, MHz", "IF", "109.75"},
      {{23, 1, 46, 109.75e6}, "Synt7614", "edStepAttenuatorDelay", "Step Attenuator, ms", "", "0.1"},
      {{1, 1, 2}, "Parameters of Synthesizer 617 ", "edDDSReference", "DDS Reference, MHz", " Misc Parameters ", "320"},
      {{1, 1, 2}, "Parameters of Synthesizer 617 ", "edDelay2", "Above Thd, ms", " Mesure Delay ", "0.1"},
      {{3, 1, 7}, "Synt7368", "edRDivMax", "Max", " 320 MHz Reference Divider   ", "14"},
      {{3, 1, 9}, "Synt7368", "edIFAccuracy", " IF Accuracy, Hz", " Misc Parameters ", "0.001"},
      {{5, 1, 10}, "Parameters of Synthesizer 2683", "edxIcp", "x Icp", " H - Delay  ", "1"},
  };
  for (const TShownCase& c : cases) {
    SCOPED_TRACE(c.Control);
    // The form works on this model, so the model is declared first and is destroyed after the
    // dialog.
    auto model = Make(c.Analyzer);
    TSynthDialog d(SynthFormOf(*model));
    d.FormShow();
    EXPECT_EQ(d.Caption(), c.Caption);
    const TSynthField& f = Field(d, c.Control);
    EXPECT_EQ(f.Caption, c.Label);
    EXPECT_EQ(f.Group, c.Group);
    if (f.Kind != TSynthFieldKind::Check) {
      EXPECT_EQ(d.Text(c.Control), c.Text);
    }
    // Shown and read back without edits, nothing moves.
    const std::vector<double> before = AllValues(d);
    // The values go out as text and are parsed again, so an exact comparison afterwards also shows
    // a digit lost on the way. Passing Ok directly covers the forms that stay open at "Apply" too.
    d.ApplyClick();
    d.Finish(ModalResult::Ok);
    EXPECT_EQ(AllValues(d), before);
  }
}

struct TTypedCase {
  TAnalyzer Analyzer;
  const char* Control;
  const char* Text;
  // In the unit of the setting, so a frequency typed in MHz is expected in Hz.
  double Expected;
};

TEST(SynthDialog, TypedTextIsReadTolerantlyWithTheFallbackAndTheClamps) {
  const TAnalyzer a7397{8, 1, 20}, a7426{12, 2, 25}, x7312{27, 2, 51}, u7312{21, 1, 44, 6.04e6},
      a7614{23, 2, 52, 109.75e6}, a617{1, 1, 2}, a7368{3, 1, 7}, a2694{6, 1, 13}, a2683{5, 1, 10},
      a7312{16, 2, 42, 1.27e6};
  // Text without a finite number gives the fallback; a decimal comma and a trailing unit are
  // accepted; the number is then limited to the field's range, so -3 becomes 0. In the MHz fields
  // 1e303 is still finite as typed, but times 1e6 it exceeds the range of a double, so it takes
  // the fallback too.
  const TTypedCase cases[] = {
      {a7397, "edDelay1", "abc", 1},        {a7397, "edDelay1", "", 1},
      {a7397, "edDelay1", "nan", 1},        {a7397, "edDelay1", "inf", 1},
      {a7397, "edDelay1", "1e400", 1},      {a7397, "edDelay1", "1,5", 1.5},
      {a7397, "edDelay1", "0.05 ms", 0.05}, {a7397, "edDelay1", "-3", 0},
      {a7397, "edDelay1", "1e9", 100000},   {a7426, "edDivswDelay", "abc", 0.05},
      {a7426, "edRefNum", "abc", 1},        {a7426, "edRefNum", "3,9", 3},
      {x7312, "edRefNum", "?", 1},          {x7312, "edRfLmxPwr", "?", 1},
      {x7312, "edLoLmxPwr", "", 1},         {u7312, "edCode_IF", "-1", 0},
      {u7312, "edCode_IF", "258", 4},       {u7312, "edCode_REF", "1e12", 6},
      {u7312, "edVCO_CAP_error", "-5e9", -100}, {u7312, "edCode_IF", "x", 0},
      {a7312, "edLOLMXPower", "99", 31},    {a7614, "edFirstIfValue", "1e303", 109.75e6},
      {a7614, "edAltIfValue", "112,5", 112.5e6}, {a7614, "edCode_IF", "-7", 0},
      {a617, "edDelay1", "1e9", 327.6},     {a617, "edDDSReference", "1e303", 320e6},
      {a617, "edSyntFrequencyMin", "abc", 1600e6}, {a7368, "edDelay1", "1e9", 327.6},
      {a7368, "edRDivMin", "0", 1},         {a7368, "edRDivMin", "-2e9", 1},
      {a7368, "edRDivMin", "1e9", 65535},   {a7368, "edDownMixerBand", "1e303", 1200e6},
      {a2694, "edxIcp", "5", 3},            {a2694, "edxIcp", "0", 0.1},
      {a2683, "edxIcp", "5", 3},            {a2683, "edxIcp", "0", 0.1},
      {a2683, "edTreserve", "nan", 3},
  };
  for (const TTypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.Control) + " \"" + c.Text + "\"");
    auto model = Make(c.Analyzer);
    TSynthDialog d(SynthFormOf(*model));
    d.FormShow();
    d.SetText(c.Control, c.Text);
    Commit(d);
    // Whole-number fields are limited before they are narrowed: 258 gives the upper limit 4, while
    // cutting it to eight bits first would give 2. A fraction is dropped, so "3,9" gives 3.
    EXPECT_DOUBLE_EQ(Value(d, c.Control), c.Expected);
  }
}

TEST(SynthDialog, The617FallsBackOnThePresentValuesAndSwapsAReversedSpan) {
  TSynt617 model(1, TSynthHardware{10.7e6, 1, 0, 2, {}, {}});
  // Set away from the default of 320 MHz, so that the fallback on the present value can be told
  // from a fallback on the default.
  model.Settings.DDSReference = 300e6;
  model.Settings.Delay2 = 0.123;
  TSynthDialog d(SynthFormOf(model));
  d.FormShow();
  EXPECT_EQ(d.Focused(), "edIFAccuracy");
  d.SetText("edDDSReference", "junk");
  d.SetText("edDelay2", "");
  d.SetText("edDelay1", "junk");
  // The larger number goes into the minimum on purpose; after OK the two are found exchanged and
  // converted to Hz.
  d.SetText("edDDSFrequencyMin", "86");
  d.SetText("edDDSFrequencyMax", "84,25");
  d.ButtonEnterClick();  // Enter steps to the next edit, it does not close
  EXPECT_EQ(d.Focused(), "edDDSReference");
  EXPECT_FALSE(d.Closed());
  d.ApplyClick();
  EXPECT_EQ(d.Finish(d.Result()), ModalResult::Ok);
  EXPECT_EQ(model.Settings.DDSReference, 300e6);
  EXPECT_EQ(model.Settings.Delay2, 0.123);
  // This setting was not changed beforehand, so its present value is still the one the model
  // started with.
  EXPECT_EQ(model.Settings.Delay1, 0.2);
  EXPECT_EQ(model.Settings.DDSFrequencyMin, 84.25e6);
  EXPECT_EQ(model.Settings.DDSFrequencyMax, 86e6);
}

TEST(SynthDialog, CancelTakesNothingAndDefaultsShowTheDefaults) {
  // One family for each of the eleven model classes.
  for (int family : {8, 6, 12, 26, 27, 21, 16, 23, 1, 3, 5}) {
    SCOPED_TRACE(family);
    auto model = Make({family, 2, family == 23 ? 52 : 7, 10.7e6});
    int changes = 0;
    // The change hook belongs to the derived classes, so each cast tries one of them. Where none
    // matches, the counter stays at 0, which is what the checks below expect for those families.
    if (auto* m = dynamic_cast<TDownMixerModel*>(model.get())) m->OnChange = [&] { ++changes; };
    if (auto* m = dynamic_cast<TSynt7312*>(model.get())) m->OnChange = [&] { ++changes; };
    if (auto* m = dynamic_cast<TSynt7614*>(model.get())) m->OnChange = [&] { ++changes; };
    if (auto* m = dynamic_cast<TSyntU7312*>(model.get())) m->OnChange = [&] { ++changes; };
    TSynthDialog d(SynthFormOf(*model));
    d.FormShow();
    const std::vector<double> defaults = AllValues(d);
    // Typed edits and then Cancel: every setting as it was.
    for (const TSynthField& f : d.Table().Fields)
      if (f.Kind != TSynthFieldKind::Check && f.Kind != TSynthFieldKind::Radio) d.SetText(f.Name, "7");
    // Nothing typed may have reached the model by now, since the values are read straight from it
    // afterwards.
    d.CancelClick();
    EXPECT_EQ(d.Finish(d.Result()), ModalResult::Cancel);
    EXPECT_EQ(AllValues(d), defaults);
    EXPECT_EQ(changes, 0);

    // Values taken, then "Defaults": the defaults again, shown; the change fires on the forms
    // whose "Defaults" fires it.
    TSynthDialog e(SynthFormOf(*model));
    e.FormShow();
    const std::string first = e.Table().Fields[0].Name;
    // Kept as text, because "Defaults" must refresh the form as well as the settings.
    const std::string shown = e.Text(first);
    e.SetText(first, "3");
    Commit(e);
    // Makes sure that 3 is not the default itself; otherwise the check after "Defaults" would pass
    // without anything being restored.
    EXPECT_NE(AllValues(e), defaults);
    // Taking the values may already have fired the change, so only what follows from here is
    // counted.
    const int before = changes;
    // Commit closed some of the forms, so the dialog is shown again before the button is pressed.
    e.FormShow();
    e.DefaultsClick();
    EXPECT_EQ(AllValues(e), defaults);
    EXPECT_EQ(e.Text(first), shown);
    // Family 21 has a change hook too, but its "Defaults" does not fire it.
    const bool fires = family == 12 || family == 26 || family == 27 || family == 16 || family == 23;
    EXPECT_EQ(changes - before, fires ? 1 : 0);
  }
}

TEST(SynthDialog, StayOpenApplyReadsShowsAndFiresOncePerPress) {
  // In order: IF, hardware revision, delay step and model type.
  TSynthHardware hw{109.75e6, 2, 1e-7, 52, {}, {}};
  TSynt7614 model(hw);
  int changes = 0;
  model.OnChange = [&] { ++changes; };
  TSynthDialog d(SynthFormOf(model));
  d.FormShow();
  d.SetText("edCommonDelay", "0,05");
  d.SetItemIndex("rgDither", 0);  // a dither change does not add a rebuild of its own
  d.ApplyClick();
  EXPECT_FALSE(d.Closed());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(model.Settings.CommonDelay, 0.05);
  EXPECT_EQ(model.GetDither(), 0);
  // The text is written anew from the stored value, so the comma typed above comes back as a
  // point.
  EXPECT_EQ(d.Text("edCommonDelay"), "0.05");
  // A press without any edit fires the change as well.
  d.ApplyClick();
  EXPECT_EQ(changes, 2);
  // "Force Ref", "T arm" and "LO ch1 Off" enable "Alt RF " and "Alt LO" as "Force Ref" is.
  EXPECT_FALSE(d.Enabled("cbRfAltRef"));
  d.Click("cbForceRef");
  EXPECT_TRUE(d.Enabled("cbRfAltRef"));
  EXPECT_TRUE(d.Enabled("cbLoAltRef"));
  EXPECT_FALSE(model.Settings.ForceRef);  // taken at "Apply", not at the click
  d.Click("cbTarm");
  EXPECT_TRUE(d.Enabled("cbLoAltRef"));
  // cbTarm is still ticked here, yet the box goes grey: the state of cbForceRef alone decides,
  // whichever of the boxes was clicked.
  d.Click("cbForceRef");
  EXPECT_FALSE(d.Enabled("cbLoAltRef"));
}

TEST(SynthDialog, DownMixerBoxesAreLiveAndTheAutoBoxesEnableAtShow) {
  TSynthHardware hw{6.04e6, 2, 1e-7, 51, {}, {}};
  TSyntX7312 model(hw);
  TSynthDialog d(SynthFormOf(model));
  d.FormShow();
  // The defaults leave the three AUTO boxes off: the manual choices are enabled.
  EXPECT_TRUE(d.Enabled("cbRfLo2Sel"));
  EXPECT_TRUE(d.Enabled("cbAltIfSel"));
  EXPECT_TRUE(d.Enabled("edRefNum"));
  d.Click("cbDmxLo2Auto");
  // A click toggles the switch: this one starts on and goes off, while the one before it starts
  // off and goes on.
  d.Click("cbLmxPwrAuto");
  EXPECT_TRUE(model.Switches.DmxLo2Auto);
  EXPECT_FALSE(model.LmxPwrAuto);
  // Tells that a live box has changed the model and no rebuild has followed yet; the "Apply" at
  // the end clears it.
  EXPECT_TRUE(d.LiveChanged());
  EXPECT_TRUE(d.Enabled("cbRfLo2Sel"));  // enabling follows at the next show
  d.CancelClick();
  EXPECT_EQ(d.Finish(d.Result()), ModalResult::Cancel);
  EXPECT_TRUE(model.Switches.DmxLo2Auto);  // the boxes stay as ticked
  // The same dialog is shown a second time, and only now are the manual choices enabled or
  // disabled from the state of the AUTO boxes.
  d.FormShow();
  EXPECT_FALSE(d.Enabled("cbRfLo2Sel"));
  EXPECT_FALSE(d.Enabled("cbLoLo2Sel"));
  // An "Apply" rebuilds with the boxes as they are.
  d.ApplyClick();
  EXPECT_FALSE(d.LiveChanged());
}

TEST(SynthDialog, PxiFilterBoxesRebuildAtTheirClick) {
  TSyntU7312 model(6.04e6);
  int changes = 0;
  model.OnChange = [&] { ++changes; };
  TSynthDialog d(SynthFormOf(model));
  d.FormShow();
  d.Click("cbRFfilterOff");
  EXPECT_TRUE(model.RfFilterOff());
  // The change fires within the click, with no "Apply" needed, which is why LiveChanged stays
  // false at the end.
  EXPECT_EQ(changes, 1);
  d.Click("cbLOfilterOff");
  EXPECT_TRUE(model.LoFilterOff());
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(d.LiveChanged());  // they rebuilt already
}

TEST(SynthDialog, The2683ManualLoBoxEnablesItsGroupsWhichChangeNothing) {
  TSynt2683 model(TSynthHardware{10.7e6, 1, 0, 10, {}, {}});
  TSynthDialog d(SynthFormOf(model));
  d.FormShow();
  EXPECT_FALSE(d.Enabled("rgLO"));
  EXPECT_FALSE(d.Enabled("rgIF"));
  // This box writes to the model at the click, unlike cbEnableSDelay below, whose click changes
  // only the form until OK.
  d.Click("cbManLOControl");
  EXPECT_TRUE(model.ManualLoControl);
  EXPECT_TRUE(d.Enabled("rgLO"));
  EXPECT_TRUE(d.Enabled("rgIF"));
  d.SetItemIndex("rgLO", 1);
  d.Click("cbEnableSDelay");
  EXPECT_TRUE(model.Settings.EnableSDelay);  // the enable boxes are taken on OK only
  d.ApplyClick();
  d.Finish(d.Result());
  EXPECT_FALSE(model.Settings.EnableSDelay);
  // The choice in the group stays on the form after OK.
  EXPECT_EQ(d.ItemIndex("rgLO"), 1);
}

TEST(SynthDialog, The7368RegisterPagesToggleSendAndAreTakenOnOk) {
  // The two model types differ in the start value of R5 and in the tolerances and Max that the
  // form shows first.
  for (int type : {7, 9}) {
    SCOPED_TRACE(type);
    TSynt7368 model(TSynthHardware{10.7e6, 1, 0, type, {}, {}});
    std::vector<std::uint32_t> sent;
    // Collects the code of each command the model sends, so the test can count them without a
    // device.
    model.SendCommand = [&](const TCmdRequest& r) { sent.push_back(r.Code()); };
    TSynthDialog d(SynthFormOf(model));
    d.FormShow();
    ASSERT_EQ(d.RegisterPageCount(), 5u);
    const TSynthRegisterPage& r1 = d.Table().Registers[0];
    // The row number is the bit number, written with two digits and followed by two blanks and the
    // bit's name.
    EXPECT_EQ(TSynthDialog::RegisterRowKey(r1, 0), "00  ADDR_0");
    EXPECT_EQ(TSynthDialog::RegisterRowKey(r1, 17), "17  RDIV_12");
    EXPECT_EQ(TSynthDialog::RegisterRowKey(d.Table().Registers[4], 31), "31  DIV_MUX_BIAS_OVRT");
    for (const TSynthRegisterPage& p : d.Table().Registers)
      for (const std::string& name : p.BitNames) EXPECT_FALSE(name.empty()) << p.Page;
    EXPECT_EQ(model.Register(T7368Register::R5), type == 7 ? 0x1D8EBE8Du : 0x1E8EBE8Du);
    EXPECT_EQ(d.RegisterValue(0, 0), "1");  // 0x70300029: bit 0 set
    d.RegisterDoubleClick(0, 0);
    EXPECT_EQ(d.RegisterValue(0, 0), "0");
    d.SetRegisterValue(0, 31, "text");  // text counts as 0
    d.SendClick(0);
    // Only bit 0 differs from the start value 0x70300029: bit 31 was 0 already, so the text read
    // as 0 changes nothing there.
    EXPECT_EQ(model.Register(T7368Register::R1), 0x70300028u);
    // Sending takes the one page into the model and issues its command at once, before any OK.
    EXPECT_EQ(sent.size(), 1u);
    // Edited grids are taken only on OK, all five.
    d.RegisterDefaultsClick(0);
    // The grid is back at the default, while the model keeps the value sent until OK.
    EXPECT_EQ(d.RegisterValue(0, 0), "1");
    d.RegisterDoubleClick(1, 31);
    d.RegisterDoubleClick(4, 0);
    d.ApplyClick();
    d.Finish(d.Result());
    EXPECT_EQ(model.Register(T7368Register::R1), 0x70300029u);
    // Page 1 edits R2 and page 4 edits R6. Toggling row 31 flips 0x80000000 and toggling row 0
    // flips 1; the other bits must come through unchanged.
    EXPECT_EQ(model.Register(T7368Register::R2), 0x8840030Au ^ 0x80000000u);
    EXPECT_EQ(model.Register(T7368Register::R6), 0x5471100Eu ^ 1u);
    // "Relax mode (FOM)" changes the tolerances and Max on type 9 only.
    TSynthDialog e(SynthFormOf(model));
    e.FormShow();
    EXPECT_EQ(e.Text("edIFAccuracy"), type == 9 ? "0.001" : "0.15");
    EXPECT_EQ(e.Text("edRDivMax"), type == 9 ? "12" : "14");
    e.RelaxModeClick();
    EXPECT_EQ(e.Text("edIFAccuracy"), "0.15");
    EXPECT_EQ(e.Text("edRDivMax"), "14");
    // Checked without "Apply" or Finish: the relaxed tolerance is in the model's LO channel right
    // after the click.
    EXPECT_EQ(model.LoChannel.LowerTolerance, 0.15);
  }
}

TEST(SynthDialog, AGoneModelEndsTheDialogAsCancelTouchingNothing) {
  TSyntU7312 model(6.04e6);
  bool alive = true;
  // The callback captures the flag by reference, so the dialog sees the model as gone once the
  // flag is cleared. The object itself still exists, which lets the test look at its settings
  // afterwards.
  TSynthDialog d(SynthFormOf(model), [&] { return alive; });
  d.FormShow();
  d.SetText("edCommonDelay", "5");
  alive = false;
  d.Click("cbRFfilterOff");
  d.ApplyClick();
  EXPECT_TRUE(d.Closed());
  // Even an explicit Ok is turned into Cancel, and the 5 typed earlier never reaches the settings.
  EXPECT_EQ(d.Finish(ModalResult::Ok), ModalResult::Cancel);
  EXPECT_FALSE(model.RfFilterOff());
  EXPECT_EQ(model.Settings.CommonDelay, 0.002);
}

}  // namespace
}  // namespace orbel
