#pragma once
// The calibration verification dialog ("Calibration Verification"): a verified and a
// reference full two-port calibration of the active channel, each taken from a state file, a
// two-port VoviZor or a mechanical calibration made with the main window's keys (a reference
// also second-tier, through the verified calibration), kept as the active window's whole
// channel state in memory; and the pages that compare them ("Error Bounds", "Cal Terms") or
// measure a DUT under both ("Measure") on the chart. Using the dialog changes the active
// channel: it ends with the reference calibration's state. The logic of the form and of its
// return window; the presenter shows them (verify_forms.h).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/lamp.h"
#include "controls/path_label.h"
#include "foundation/numerics/complex.h"
#include "foundation/settings/fast_ini.h"
#include "verify/calver/cal_comparison.h"
#include "verify/calver/cal_ver_chart.h"
#include "verify/calver/cal_ver_curves.h"

namespace orbel {

class TMain;
class TScanRange;
class TView;
class TWaitingFor;

// The return window: "Return" hides it and shows the dialog again.
class TCalVerStub {
public:
  bool Visible() const { return visible_; }
  void Show();
  void Hide();
  // "Return".
  void Button1Click();
  // Set by the dialog: shows it again.
  std::function<void()> OnReturn;
  // Runs when the stub is shown or hidden.
  std::function<void()> OnChange;

private:
  bool visible_ = false;
};

// The stores: the verified calibration's by pcVerCal page, the reference's by 3 + pcRefCal page.
enum CalVerStore { kVerFileStore = 0, kVerAutoStore, kVerMechStore, kRefFileStore, kRefAutoStore, kRefMechStore };
enum CalVerPage { kCalPageFile = 0, kCalPageAuto = 1, kCalPageMech = 2 };
enum CalVerDisplayPage { kDisplayErrorBounds = 0, kDisplayCalTerms = 1, kDisplayMeasure = 2 };

// The DUT's four S-parameters over the points: S11, S21, S12, S22.
using CalVerDutData = std::array<std::vector<Complex>, 4>;

class TCalVer3 {
public:
  // The main window (its session, keys and files) and the session's wait outlive the dialog.
  TCalVer3(TMain& main, TWaitingFor& waiting, std::unique_ptr<CalVerChart> chart);
  ~TCalVer3();
  TCalVer3(const TCalVer3&) = delete;
  TCalVer3& operator=(const TCalVer3&) = delete;

  // ---- the window. Hidden while it waits (a VoviZor, the user's calibration, a sweep).
  bool Visible() const { return visible_; }
  void Show();
  void Hide();
  // The form's OnClose: the main window's calibration page to the front; the presenter then
  // frees the dialog.
  void FormClose();
  bool Closed() const { return closed_; }
  // Runs whenever what the form shows changed (visibility, lamps, memos, pages).
  std::function<void()> OnChange;
  TCalVerStub& Stub() { return stub_; }
  CalVerChart& Chart() { return *chart_; }

  // ---- calibration pages
  int VerPage() const { return verPage_; }
  int RefPage() const { return refPage_; }
  void SetVerPage(int page);  // OnChange: AnalizeReadyLEDs
  void SetRefPage(int page);
  bool autoSecondTier = false;  // cbAutoSecondTier
  bool secondMech = false;      // cbSecondMech
  void btVerCalFileClick();
  void btRefCalFileClick();
  void btVerAutoStartClick();
  void btRefAutoStartClick();
  void btVerCalSetupClick();
  void btVerMechCalClick();
  void btRefMechCalClick();
  const TLED& llVerCalReady() const { return verLamp_; }
  const TLED& llRefCalReady() const { return refLamp_; }
  const TLED& llDUTMeas() const { return dutLamp_; }
  const TFileLabel& flVerCalFile() const { return verFileLabel_; }
  const TFileLabel& flRefCalFile() const { return refFileLabel_; }
  // The memo of a store's page.
  const std::string& Comment(int store) const { return comments_[static_cast<std::size_t>(store)]; }
  bool HoldsCalibration(int store) const { return stores_[static_cast<std::size_t>(store)] != nullptr; }

  // ---- chart controls
  void btChartZoomOutClick();
  void btChartZoomInClick();
  void btChartRefUpClick();
  void btChartRefDownClick();
  void btAutoScaleClick() { chart_->AutoScale(); }
  void btClearTraceClick() { chart_->DeleteLastCurve(); }
  void btClearAllClick() { chart_->Clear(); }
  bool accumulateTraces = false;  // cbAccumTraces

  // ---- display pages
  int DisplayPage() const { return displayPage_; }
  void SetDisplayPage(int page);  // pcDisplayChange
  // "Error Bounds"
  int detailedParameter = 0;  // cbDetailedParameter: 0 max, 1 S11 & S22, 2 S21 & S12, 3..6 one, 7 All
  int DutClass() const { return dutClass_; }
  void SetDutClass(int item);  // cbDUT1Change
  bool BoundsToDb() const { return boundsToDb_; }
  void SetBoundsToDb(bool on);  // cb_dB's click runs cbDUT1Change
  std::string edDUTS11 = "1", edDUTS22 = "1", edDUTS21 = "1";
  bool DutEditsEnabled() const { return dutClass_ == kDutClassUserDefined; }
  // lbMaxS11, lbMaxS22, lbMaxS21.
  std::array<std::string, 3> DutLabels() const;
  // "Cal Terms"
  int effParameter = 0;      // cbEffParameters: Directivity .. Load Match, 5 All
  bool effParameterDb = true;  // cbEffPar_dB
  // "Compare Cal" of both pages.
  void btCalcMaxDiffClick();
  // "Measure"
  int setVoviZor = -1;  // cbSetVoviZor: none selected, 0 "None", 1..4 Short, Open, Load, Thru
  int sparSelect = 0;   // cbSparSelect: S11, S21, S12, S22 and an empty item
  int format = 1;       // cbFormat: Log Mag, Lin Mag, Phase
  CalVerChartKind ChartKind() const { return chartKind_; }
  void rbTracePairClick(CalVerChartKind kind);
  void btMeasDUTClick();
  void btUpdateDisplayClick();

  // ---- the operations the pages share
  bool LoadStateFileCal(int store);
  bool CheckFullTwoPortCal();
  bool TakeVoviZor(int store);
  bool TakeMechCal(int store);
  bool ApplyVerifiedCal();
  bool ApplyReferenceCal();
  bool ReferenceSecondTier() const;
  void AnalizeReadyLEDs();
  void PlaceReference();

  double CalStart() const { return calStart_; }
  double CalStop() const { return calStop_; }
  int CalPoints() const { return calPoints_; }
  const AdapterVector& VerPort1Adapters() const { return verA_; }
  const AdapterVector& VerPort2Adapters() const { return verB_; }
  const AdapterVector& RefPort1Adapters() const { return refA_; }
  const AdapterVector& RefPort2Adapters() const { return refB_; }
  const CalVerDutData& VerDutData() const { return verDut_; }
  const CalVerDutData& RefDutData() const { return refDut_; }

private:
  TView& ActiveView() const;
  TScanRange& Range() const;
  // The installed tables' generation: a new calibration of the channel changes it.
  std::uint64_t CalGeneration() const;
  void StoreActiveChannel(int store);
  void LoadStore(int store);
  void MakeCalComment();
  void MakeStateFileComment(const std::string& path);
  void ReleaseSecondTierRefs();
  // Hides the dialog, brings the main window's page to the front and shows the stub.
  void HandOver(int page);
  void VerMechCalShown();
  void RefMechCalShown();
  void RefToBottom();
  void RefToMiddle();
  void SetComment(int store, const std::string& text);
  void Changed() const;
  // One sweep of the active channel with the dialog hidden; the DUT's data into `out`.
  bool MeasureDut(CalVerDutData& out);
  void PlotErrorBounds(bool secondTier);
  void PlotCalTerms(bool secondTier);

  TMain& main_;
  TWaitingFor& waiting_;
  std::unique_ptr<CalVerChart> chart_;
  TCalVerStub stub_;
  std::array<std::unique_ptr<TFastIni>, 6> stores_;
  std::array<std::string, 6> comments_;
  std::string calComment_, chosenFile_;
  bool autoRefSecondTier_ = false, mechRefSecondTier_ = false;
  int autoRefVerPage_ = 0, mechRefVerPage_ = 0;
  std::uint64_t generationBefore_ = 0;
  // The continuation the next showing runs once (after a mechanical calibration).
  std::function<void()> onShow_;
  // A reference mechanical calibration waits with the second-tier mark set.
  bool secondTierArmed_ = false;
  double calStart_ = 0, calStop_ = 0;
  bool calSysCorrection_ = false;
  int calPoints_ = 0;
  AdapterVector verA_, verB_, refA_, refB_;
  CalVerDutData verDut_, refDut_;
  TLED verLamp_, refLamp_, dutLamp_;
  TFileLabel verFileLabel_, refFileLabel_;
  int verPage_ = 0, refPage_ = 0, displayPage_ = kDisplayMeasure;
  int dutClass_ = 0;
  bool boundsToDb_ = false;
  CalVerChartKind chartKind_ = CalVerChartKind::TracePair;
  bool visible_ = false, closed_ = false;
};

}  // namespace orbel
