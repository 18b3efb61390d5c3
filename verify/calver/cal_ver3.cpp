/*
 * Runs the dialog that collects a verified and a reference calibration and prepares them for
 * comparison. Each can come from a state file, an automatic calibration or a mechanical one, and
 * is kept as a saved copy of the active channel in its own store. Taking or applying a calibration
 * works on that active channel, so loading a store replaces the calibration in it. For a
 * mechanical calibration the dialog hides behind the stub, and a callback run by the next Show
 * picks up the result. ApplyVerifiedCal must run before ApplyReferenceCal, which checks against
 * the values it leaves.
 */
#include "verify/calver/cal_ver3.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <utility>

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/waiting_for.h"
#include "calkit/cal_measure.h"
#include "calkit/ecal_front_end.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/view_accessors.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/localisation/lang.h"
#include "foundation/numerics/numeric.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model/scan_range_settings.h"
#include "model/stages/correction_tables.h"

namespace orbel {

namespace {
constexpr const char* kSection = "Channel";
constexpr const char* kStateFilter = "State files (*.sta)|*.sta|All files (*.*)|*.*";

// The second-tier mark of the session's calibration record, set for one reference
// calibration and false again however it ends.
class SecondTierMark {
public:
  // A null state is accepted: the session may have no calibration record, and the mark then does
  // nothing.
  SecondTierMark(CalMeasureState* state, bool on) : state_(state) {
    if (state_) state_->SecondTier = on;
  }
  ~SecondTierMark() {
    if (state_) state_->SecondTier = false;
  }
  // A copy would clear the mark when it is destroyed, while the original is still in force.
  SecondTierMark(const SecondTierMark&) = delete;
  SecondTierMark& operator=(const SecondTierMark&) = delete;

private:
  CalMeasureState* state_;
};

// "dd/mm/yyyy, hh:nn:ss" of the file's last write, local time.
std::string LastWriteText(const std::string& path) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return {};
  // The file clock may have another epoch than the system clock, so the age of the file is carried
  // over: written 10 s before the file clock's now becomes 10 s before the system clock's now.
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The text takes 20 characters and the terminating zero, so 32 is enough.
  char text[32];
  std::strftime(text, sizeof text, "%d/%m/%Y, %H:%M:%S", &tm);
  return text;
}
// The stimulus of a point: its frequency, or in a power sweep its port-1 source power.
double StimulusValue(const TStimulusRange& plan, int i) {
  return plan.SweepType == kSweepPow ? plan.GetPointPower(0, i) : plan.GetPointFrequency(i);
}
}  // namespace

// ---- the stub

void TCalVerStub::Show() {
  visible_ = true;
  if (OnChange) OnChange();
}

void TCalVerStub::Hide() {
  visible_ = false;
  if (OnChange) OnChange();
}

void TCalVerStub::Button1Click() {
  // The stub goes first, so that it is no longer visible when OnReturn brings the dialog back.
  Hide();
  if (OnReturn) OnReturn();
}

// ---- the dialog

TCalVer3::TCalVer3(TMain& main, TWaitingFor& waiting, std::unique_ptr<CalVerChart> chart)
    : main_(main), waiting_(waiting), chart_(std::move(chart)) {
  // The chart is used without a test, so the constructor needs a non-null one.
  chart_->SetScale(0.1);
  chart_->SetRefPosition(0);
  chart_->SetRefValue(0);
  verLamp_.SetLampColor(TLEDColor::lcGreen);
  refLamp_.SetLampColor(TLEDColor::lcGreen);
  dutLamp_.SetLampColor(TLEDColor::lcGreen);
  // The callback holds this dialog's address, so the object must stay where it was constructed.
  stub_.OnReturn = [this] { Show(); };
}

TCalVer3::~TCalVer3() {
  // A dialog that goes while a reference mechanical calibration waits leaves no mark behind.
  if (secondTierArmed_ && main_.Context().calMeasure) main_.Context().calMeasure->SecondTier = false;
}

void TCalVer3::Changed() const {
  if (OnChange) OnChange();
}

void TCalVer3::Show() {
  visible_ = true;
  Changed();
  // The callback is taken out before it runs, so it runs once, and one that it installs itself
  // survives for the next Show.
  if (auto next = std::exchange(onShow_, nullptr)) next();
}

void TCalVer3::Hide() {
  visible_ = false;
  Changed();
}

void TCalVer3::FormClose() {
  main_.Controllers().SoftKeys().Pages().Page(PageId::bbCalibration).SetTopmost(true);
  // Hiding the stub directly, not through Button1Click, keeps OnReturn from showing the dialog
  // again.
  stub_.Hide();
  visible_ = false;
  closed_ = true;
  Changed();
}

// The session's channels, else the window's own (a window composed without a session).
TView& TCalVer3::ActiveView() const { return GetActiveChannelView(SessionChannels(&main_.Context())); }

TScanRange& TCalVer3::Range() const { return *ActiveView().Channel().ScanRange; }

std::uint64_t TCalVer3::CalGeneration() const { return Range().Corrections().CorrectionGeneration(); }

void TCalVer3::StoreActiveChannel(int store) {
  auto& s = stores_[static_cast<std::size_t>(store)];
  // A store is created at its first use and emptied on later ones, so no key of an earlier
  // calibration remains among the new ones.
  if (!s) s = std::make_unique<TFastIni>();
  s->Clear();
  ActiveView().Save(*s, kSection, kSaveCalState);
}

// The store is dereferenced, so it must exist; callers ask HoldsCalibration first.
void TCalVer3::LoadStore(int store) { ActiveView().Load(*stores_[static_cast<std::size_t>(store)], kSection, kSaveCalState); }

void TCalVer3::SetComment(int store, const std::string& text) {
  comments_[static_cast<std::size_t>(store)] = text;
  Changed();
}

void TCalVer3::SetVerPage(int page) {
  verPage_ = page;
  AnalizeReadyLEDs();
}

void TCalVer3::SetRefPage(int page) {
  refPage_ = page;
  AnalizeReadyLEDs();
}

// ---- taking a calibration

bool TCalVer3::CheckFullTwoPortCal() {
  // Port 1's reflection table stands for the whole calibration here. The other tables are looked
  // up in CompareCalibrationTerms.
  const TCorrRange* t = Range().Corrections().GetInterpolatedCorrection(0, 0);
  if (!t || t->Method() != CalMethod::TwoPort) {
    ShowErrorBox("Loaded State does not contain Full 2-Port Calibration.");
    return false;
  }
  // Interpolated terms are allowed, but only after the user agrees; a refusal counts as a failed
  // check.
  if (t->InterpolationState != kOnPoints && !AskWarningYesNo("Calibration is interpolated. Continue Anyway?"))
    return false;
  return true;
}

bool TCalVer3::LoadStateFileCal(int store) {
  const std::optional<std::string> path = main_.Files().Choose(false, DataFolder::CalVer, kStateFilter);
  if (!path) return false;
  chosenFile_ = *path;
  SaveHistoryFolder(DataFolder::CalVer, *path);
  // A damaged file changes nothing and shows why; the store keeps what it held.
  try {
    main_.Analyzer().RecallState(*path);
  } catch (const EAbort& e) {
    ShowErrorBox(e.what());
    return false;
  }
  // The check needs the recalled state in the active channel, and it comes before the store is
  // overwritten, so a refused file leaves the store's former calibration in place.
  if (!CheckFullTwoPortCal()) return false;
  StoreActiveChannel(store);
  MakeStateFileComment(*path);
  return true;
}

void TCalVer3::btVerCalFileClick() {
  if (!LoadStateFileCal(kVerFileStore)) return;
  verFileLabel_.SetFileName(chosenFile_);
  SetComment(kVerFileStore, calComment_);
  // A new verified calibration invalidates second-tier references measured on top of the old one.
  // This call also refreshes the lamps.
  ReleaseSecondTierRefs();
}

void TCalVer3::btRefCalFileClick() {
  if (!LoadStateFileCal(kRefFileStore)) return;
  refFileLabel_.SetFileName(chosenFile_);
  SetComment(kRefFileStore, calComment_);
  AnalizeReadyLEDs();
}

void TCalVer3::MakeCalComment() {
  const TCorrRange* t = Range().Corrections().GetCorrRange(0, 0);
  calComment_ = t ? t->GetDescriptionText() : std::string();
}

void TCalVer3::MakeStateFileComment(const std::string& path) {
  const TCorrRange* t = Range().Corrections().GetCorrRange(0, 0);
  // A calibration that carries its own time describes itself. Otherwise the file's write time and
  // the serial number stand in for the description.
  if (t && !t->TimeText.empty()) {
    MakeCalComment();
    return;
  }
  std::string serial = "00000000";
  try {
    // If reading the file throws, the serial number stays at the zeros and the comment is still
    // made.
    serial = TFastIni(path).ReadString("NWA State", "Serial Number", serial);
  } catch (const EAbort&) {
  }
  calComment_ = LastWriteText(path) + ", VNA N " + serial;
}

bool TCalVer3::TakeVoviZor(int store) {
  Hide();
  bool ok = false;
  try {
    TECal& ecal = RequireECal(main_.Context().ecal);
    // Failure arrives in two ways, as false with a message in LastError or as EAbort; both end
    // with ok false. An empty message gives false without an error box.
    ok = ecal.RunVoviZor(2, {0, 1}, false);
    if (!ok && !ecal.LastError().message.empty()) ShowErrorBox(ecal.LastError().message);
  } catch (const EAbort& e) {
    // This one message is passed on to the caller, so neither the store nor Show below is reached
    // and the dialog stays hidden.
    if (e.what() == std::string(kFinalizedMessage)) throw;
    ShowErrorBox(e.what());
  }
  if (ok) {
    StoreActiveChannel(store);
    // The description is read from the active channel, which still holds the calibration just
    // made.
    MakeCalComment();
  }
  Show();
  return ok;
}

// The calibration was already made with the soft keys; this only checks what the active channel
// now holds and copies it.
bool TCalVer3::TakeMechCal(int store) {
  if (!CheckFullTwoPortCal()) return false;
  StoreActiveChannel(store);
  MakeCalComment();
  return true;
}

void TCalVer3::HandOver(int page) {
  Hide();
  main_.Controllers().SoftKeys().Pages().Page(static_cast<PageId>(page)).SetTopmost(true);
  stub_.Show();
}

void TCalVer3::btVerCalSetupClick() { HandOver(static_cast<int>(PageId::bbECal)); }

void TCalVer3::btVerMechCalClick() {
  // The number is noted before the soft keys are handed over. On return an unchanged number means
  // that no new calibration was made, and the one already active is not taken by mistake.
  generationBefore_ = CalGeneration();
  HandOver(static_cast<int>(PageId::bbCalibration));
  onShow_ = [this] { VerMechCalShown(); };
}

void TCalVer3::VerMechCalShown() {
  if (CalGeneration() == generationBefore_) return;
  if (!TakeMechCal(kVerMechStore)) return;
  SetComment(kVerMechStore, calComment_);
  ReleaseSecondTierRefs();
}

void TCalVer3::btRefMechCalClick() {
  if (secondMech) {
    // A second-tier reference is measured through the verified calibration, so without one there
    // is nothing to start from.
    if (!HoldsCalibration(verPage_)) return;
    LoadStore(verPage_);
    if (main_.Context().calMeasure) main_.Context().calMeasure->SecondTier = true;
    // From here until RefMechCalShown the mark outlives this method, so no scope guard can clear
    // it; the flag tells the destructor to do so if the dialog goes first.
    secondTierArmed_ = true;
  }
  // Read after LoadStore, so that a change of the number by the loading itself does not pass for a
  // new calibration.
  generationBefore_ = CalGeneration();
  HandOver(static_cast<int>(PageId::bbCalibration));
  onShow_ = [this] { RefMechCalShown(); };
}

void TCalVer3::RefMechCalShown() {
  // Built with false, the guard clears the mark set in btRefMechCalClick at once, before any of
  // the early returns below.
  const SecondTierMark mark(main_.Context().calMeasure, false);
  secondTierArmed_ = false;
  if (CalGeneration() == generationBefore_) return;
  if (!TakeMechCal(kRefMechStore)) return;
  // The tier and the page are recorded only once the calibration is stored. An abandoned attempt
  // keeps the old reference with its own marks.
  mechRefSecondTier_ = secondMech;
  mechRefVerPage_ = verPage_;
  // Appended after TakeMechCal, which writes calComment_ anew.
  if (mechRefSecondTier_) calComment_ += ", " + Lang().Translate("Second-Tier");
  SetComment(kRefMechStore, calComment_);
  AnalizeReadyLEDs();
}

void TCalVer3::btVerAutoStartClick() {
  if (!TakeVoviZor(kVerAutoStore)) return;
  SetComment(kVerAutoStore, calComment_);
  ReleaseSecondTierRefs();
}

void TCalVer3::btRefAutoStartClick() {
  if (autoSecondTier && !HoldsCalibration(verPage_)) return;
  // The verified calibration is loaded for a first-tier reference too when there is one; only a
  // second-tier reference requires it.
  if (HoldsCalibration(verPage_)) LoadStore(verPage_);
  bool ok = false;
  {
    // The guard's block ends before the result is looked at, so the mark is cleared on success, on
    // failure and when TakeVoviZor throws.
    const SecondTierMark mark(main_.Context().calMeasure, autoSecondTier);
    ok = TakeVoviZor(kRefAutoStore);
  }
  if (!ok) return;
  autoRefSecondTier_ = autoSecondTier;
  autoRefVerPage_ = verPage_;
  if (autoRefSecondTier_) calComment_ += ", " + Lang().Translate("Second-Tier");
  SetComment(kRefAutoStore, calComment_);
  AnalizeReadyLEDs();
}

void TCalVer3::ReleaseSecondTierRefs() {
  // Only references measured on top of the current verification page's calibration are dropped.
  // One based on another page's calibration stays.
  if (autoRefSecondTier_ && autoRefVerPage_ == verPage_) {
    stores_[kRefAutoStore].reset();
    comments_[kRefAutoStore].clear();
  }
  if (mechRefSecondTier_ && mechRefVerPage_ == verPage_) {
    stores_[kRefMechStore].reset();
    comments_[kRefMechStore].clear();
  }
  AnalizeReadyLEDs();
}

void TCalVer3::AnalizeReadyLEDs() {
  // The verification stores come first, indexed by page, and the reference stores follow from 3
  // on.
  bool ref = HoldsCalibration(3 + refPage_);
  // A second-tier reference holds residuals of one particular verified calibration, so it is ready
  // only while that calibration's page is selected. A first-tier one fits every page.
  if (refPage_ == kCalPageAuto && autoRefSecondTier_) ref = ref && verPage_ == autoRefVerPage_;
  if (refPage_ == kCalPageMech && mechRefSecondTier_) ref = ref && verPage_ == mechRefVerPage_;
  refLamp_.SetLit(ref);
  verLamp_.SetLit(HoldsCalibration(verPage_));
  Changed();
}

bool TCalVer3::ReferenceSecondTier() const {
  if (refPage_ == kCalPageAuto) return autoRefSecondTier_;
  if (refPage_ == kCalPageMech) return mechRefSecondTier_;
  return false;
}

// ---- applying the two calibrations

bool TCalVer3::ApplyVerifiedCal() {
  if (!HoldsCalibration(verPage_)) return false;
  LoadStore(verPage_);
  TScanRange& range = Range();
  // These values describe the verified sweep and are kept because ApplyReferenceCal soon replaces
  // it in the active channel.
  calPoints_ = range.Plan().Count();
  calStart_ = calPoints_ > 0 ? StimulusValue(range.Plan(), 0) : 0;
  calStop_ = calPoints_ > 0 ? StimulusValue(range.Plan(), calPoints_ - 1) : 0;
  calSysCorrection_ = range.Raw().SystemCorrection;
  // When a table is missing both vectors come back empty, and a comparison over the shortest input
  // then has no points.
  CompareCalibrationTerms(verA_, verB_, range);
  return true;
}

bool TCalVer3::ApplyReferenceCal() {
  if (!HoldsCalibration(3 + refPage_)) return false;
  LoadStore(3 + refPage_);
  TScanRange& range = Range();
  const int n = range.Plan().Count();
  // Adapters are paired by index, so 201 against 401 points cannot be compared at all and no
  // question is asked.
  if (n != calPoints_) {
    ShowErrorBox("Points Number of Calibrations is Different.");
    return false;
  }
  // The end points are compared exactly, with no tolerance, and a difference only asks the user.
  // With no points there is nothing to read.
  if (n > 0 && (StimulusValue(range.Plan(), 0) != calStart_ || StimulusValue(range.Plan(), n - 1) != calStop_) &&
      !AskWarningYesNo("Frequency Range of Calibrations is Different. Continue Anyway?"))
    return false;
  if (range.Raw().SystemCorrection != calSysCorrection_ &&
      !AskWarningYesNo("System Correction State of Calibrations is Different. Continue Anyway?"))
    return false;
  CompareCalibrationTerms(refA_, refB_, range);
  return true;
}

// ---- chart controls

void TCalVer3::btChartZoomOutClick() { chart_->SetScale(NextSeriesValue(false, kSeries125, chart_->Scale())); }
void TCalVer3::btChartZoomInClick() { chart_->SetScale(NextSeriesValue(true, kSeries125, chart_->Scale())); }
// Lowering the value at the reference line by one division makes the trace appear one division
// higher.
void TCalVer3::btChartRefUpClick() { chart_->SetRefValue(chart_->RefValue() - chart_->Scale()); }
void TCalVer3::btChartRefDownClick() { chart_->SetRefValue(chart_->RefValue() + chart_->Scale()); }

void TCalVer3::RefToBottom() {
  // The curve stays where it is: with scale 0.1, position 5 and value 0, the value becomes 0 - 5 *
  // 0.1 = -0.5 at position 0. The value must be set first, because the formula reads the old
  // position.
  chart_->SetRefValue(chart_->RefValue() - chart_->RefPosition() * chart_->Scale());
  chart_->SetRefPosition(0);
}

void TCalVer3::RefToMiddle() {
  // The reverse shift: from position 0 and value -0.5 at scale 0.1 it gives -0.5 + 5 * 0.1 = 0 at
  // position 5. Already at 5, it changes nothing.
  chart_->SetRefValue(chart_->RefValue() - (chart_->RefPosition() - 5) * chart_->Scale());
  chart_->SetRefPosition(5);
}

void TCalVer3::PlaceReference() {
  // The display page decides first; the chart kind matters only on pages other than the error
  // bounds and the calibration terms.
  if (displayPage_ == kDisplayErrorBounds) RefToBottom();
  else if (displayPage_ == kDisplayCalTerms) RefToMiddle();
  else if (chartKind_ == CalVerChartKind::TracePair || chartKind_ == CalVerChartKind::UncertaintyTube) RefToMiddle();
  else RefToBottom();
}

void TCalVer3::SetDisplayPage(int page) {
  displayPage_ = page;
  PlaceReference();
  Changed();
}

}  // namespace orbel
