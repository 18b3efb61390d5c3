// The analysis keys: conversion and general conversion, the limit, band, peak and ripple tests
// of the active trace with their table editors and files, and the fail sign of the active
// channel window. Each handler takes the active trace, range or window anew and calls one of
// its setters; the refresh shows the new state.
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "app/keys/detached_page_events.h"
#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "display/view_accessors.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/numeric.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "trace/trace_accessors.h"

namespace orbel {

namespace analysis_keys {

using A = KeyAction;

constexpr const char* kLimitFilter = "Limit Line files (*.lim)|*.lim|All files (*.*)|*.*";
constexpr const char* kRippleFilter = "Ripple Limit files (*.rlm)|*.rlm|All files (*.*)|*.*";

const TraceSettings& Settings(const KeyContext& ctx) { return ctx.ActiveTrace().Settings(); }
TLimitLine& Line(const KeyContext& ctx) { return ctx.ActiveTrace().Limits().GetLimitLine(); }
TBandLimit& Band(const KeyContext& ctx) { return ctx.ActiveTrace().Limits().GetBandLimit(); }
TPeakLimits& Peak(const KeyContext& ctx) { return ctx.ActiveTrace().Limits().GetPeakLimits(); }
TRippleLimit& Ripple(const KeyContext& ctx) { return ctx.ActiveTrace().Limits().GetRippleLimit(); }
TView& View(const KeyContext& ctx) { return ctx.ActiveWindow(); }

TKivButtonBar& Page(const KeyContext& ctx, PageId id) { return ctx.Main().Controllers().SoftKeys().Pages().Page(id); }
void Open(const KeyContext& ctx, PageId id) { Page(ctx, id).SetTopmost(true); }

// ---- increments

// Band and peak stimulus values: a nice step on the sweep's own axis, kept within what the
// analyzer can sweep on that axis.
void StepSweepStimulus(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  // The step may carry the value past an end of the sweep, so the clamp comes last: with limits of
  // 100 and 200, a value stepped to 210 ends at 200.
  const TScanRange& range = ctx.Range();
  StepValueNice(value, rate, range.Plan().SweepType, false);
  value = std::clamp(value, range.Plan().GetStimulusMin(), range.Plan().GetStimulusMax());
}

// The size of the step is left to the active trace's scales, and nothing is clamped here.
void StepResponse(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { ctx.ActiveTrace().Scales().StepResponseValue(value, rate); }

// The limit line's stimulus offset moves it at most by the trace's stimulus reach either way.
void StepStimulusOffset(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  const TTrace& trace = ctx.ActiveTrace();
  StepValueNice(value, rate, trace.GetXAxisKind(), false);
  // The larger magnitude of the two ends is the reach, so the range is the same either way: a
  // trace from -10 to 40 allows offsets from -40 to 40.
  const double extent = std::max(std::abs(trace.GetStimulusMin()), std::abs(trace.GetStimulusMax()));
  // An infinite or NaN reach gives no usable bounds, so the stepped offset is then kept as it is.
  if (std::isfinite(extent)) value = std::clamp(value, -extent, extent);
}

// Moves by whole units: 40 with a rate of -3 becomes 37. There is no limit here; the range of 0 to
// 100 is applied by the fail sign's setters.
void StepByCount(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate; }

void StepBand(const KeyContext&, TKivEditButton&, double& value, int rate) {
  // A zero step would give no number: the value stays.
  if (rate != 0) RoundToStep(value, rate);
}

// ---- conversion

void ConversionOn(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Response().SetConversion(!Settings(ctx).Conversion); }

// The key's tag is handed on as the function number, so the tags of the page's keys must match the
// numbers SetConvFunction takes.
void ConvFunction(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.ActiveTrace().Response().SetConvFunction(key.Tag());
  Open(ctx, PageId::bbConversion);
}

// The matrix conversion is a setting of the scan range, not of the active trace as in
// ConversionOn, so the current state is read from the range's fixture too.
void ConvMatrixOn(const KeyContext& ctx, TKivSpeedButton&) {
  TScanRange& range = ctx.Range();
  range.SetMatrixConvEnabled(!range.Fixture().MatrixConvEnabled);
}

void ConvMatrixType(const KeyContext& ctx, TKivSpeedButton& key) {
  // The tag is raised to 0 before the cast, because a negative one would wrap: -1 would turn into
  // the largest unsigned value.
  ctx.Range().SetMatrixConvType(static_cast<unsigned>(std::max(key.Tag(), 0)));
  Page(ctx, PageId::bbConvMatrixFunction).Return();
}

// ---- limit line

void LimitTestOn(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Limits().SetLimitTest(!Settings(ctx).LimitTest); }
void ShowLimit(const KeyContext& ctx, TKivSpeedButton&) { Line(ctx).SetShowLimit(!Line(ctx).ShowLimit); }

// The table's current row says where the segment goes, so it is read before Fill rebuilds the
// rows. The refill is needed because the insertion changes the line, not the table.
void LimitAdd(const KeyContext& ctx, TKivSpeedButton&) {
  Line(ctx).InsertSegment(ctx.Main().Controllers().Cellar().Editors().LimitEdit1.GetCurrentRow());
  ctx.Main().Controllers().Cellar().Editors().LimitEdit1.Fill(&ctx.ActiveTrace());
}

// The row number serves as the segment's index, so the table must mirror the line. Filling it
// again after the deletion keeps the next add or delete on the right segment.
void LimitDelete(const KeyContext& ctx, TKivSpeedButton&) {
  Line(ctx).DeleteSegment(ctx.Main().Controllers().Cellar().Editors().LimitEdit1.GetCurrentRow());
  ctx.Main().Controllers().Cellar().Editors().LimitEdit1.Fill(&ctx.ActiveTrace());
}

// No Fill is called here, unlike in LimitAdd: the table is filled by EditorPageShow, the show
// event of the page opened next.
void LimitClearOK(const KeyContext& ctx, TKivSpeedButton&) {
  Line(ctx).Clear();
  Open(ctx, PageId::bbLimitEdit);
}

void LimitClearCancel(const KeyContext& ctx, TKivSpeedButton&) { Open(ctx, PageId::bbLimitEdit); }

double GetStimulusOfs(const KeyContext& ctx, TKivEditButton&) { return Line(ctx).StimulusOffset; }
void SetStimulusOfs(const KeyContext& ctx, TKivEditButton&, double v) { Line(ctx).SetStimulusOffset(v); }
double GetResponseOfs(const KeyContext& ctx, TKivEditButton&) { return Line(ctx).ResponseOffset; }
void SetResponseOfs(const KeyContext& ctx, TKivEditButton&, double v) { Line(ctx).SetResponseOffset(v); }
void LimitMarkerOfs(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Limits().SetLimitOffsetFromMarker(); }

// ---- fail sign

void FailSignOn(const KeyContext& ctx, TKivSpeedButton&) { View(ctx).SetShowFailSign(!View(ctx).ShowFailSign()); }
double GetFailSignX(const KeyContext& ctx, TKivEditButton&) { return View(ctx).FailSignXPos(); }
double GetFailSignY(const KeyContext& ctx, TKivEditButton&) { return View(ctx).FailSignYPos(); }
// The setter is skipped when TypedInteger gives nothing for the value, so the sign then keeps its
// position.
void SetFailSignX(const KeyContext& ctx, TKivEditButton&, double v) {
  if (const auto p = TypedInteger(v, 0, 100)) View(ctx).SetFailSignXPos(*p);
}
void SetFailSignY(const KeyContext& ctx, TKivEditButton&, double v) {
  if (const auto p = TypedInteger(v, 0, 100)) View(ctx).SetFailSignYPos(*p);
}

// The fail-sign page is reached from three test pages; its title key returns to the one that
// led to it.
template <PageId from>
void FailSignLink(const KeyContext& ctx, TKivSpeedButton&) {
  // Each of the three link keys has its own instance, with `from` naming the page it belongs to.
  // Only the title's link is set here, not the page opened; without it the title would still lead
  // to the test page used before.
  Page(ctx, PageId::bbFailSign).TopButton().SetLink(&Page(ctx, from));
}

// ---- peak in band

void BandLimitTestOn(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Limits().SetBandLimitTest(!Settings(ctx).BandLimitTest); }
// Switches between types 0 and 1; a type other than 0 goes to 0.
void BandLimitType(const KeyContext& ctx, TKivSpeedButton&) { Band(ctx).SetBandType(Band(ctx).BandType() == 0 ? 1 : 0); }
void ShowBandLines(const KeyContext& ctx, TKivSpeedButton&) { Band(ctx).SetShowBandLines(!Band(ctx).ShowBandLines()); }
double GetBandStart(const KeyContext& ctx, TKivEditButton&) { return Band(ctx).BandStart(); }
void SetBandStart(const KeyContext& ctx, TKivEditButton&, double v) { Band(ctx).SetBandStart(v); }
double GetBandStop(const KeyContext& ctx, TKivEditButton&) { return Band(ctx).BandStop(); }
void SetBandStop(const KeyContext& ctx, TKivEditButton&, double v) { Band(ctx).SetBandStop(v); }

// ---- peak limits

void PeakLimitsOn(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Limits().SetPeakLimitsTest(!Settings(ctx).PeakLimitsTest); }
void ShowPeakLines(const KeyContext& ctx, TKivSpeedButton&) { Peak(ctx).SetShowPeakLimits(!Peak(ctx).ShowPeakLimits()); }
// Switches between 1 and 0; a polarity other than 1 goes to 1.
void PeakPolarity(const KeyContext& ctx, TKivSpeedButton&) { Peak(ctx).SetPolarity(Peak(ctx).PeakLimitPolarity() == 1 ? 0 : 1); }

// The tag is the limit type, so one handler can serve all the keys of the type page. Return then
// leaves that page.
void PeakLimitType(const KeyContext& ctx, TKivSpeedButton& key) {
  Peak(ctx).SetLimitType(key.Tag());
  Page(ctx, PageId::bbPeakLimitsType).Return();
}

double GetPeakStart(const KeyContext& ctx, TKivEditButton&) { return Peak(ctx).PeakLimitStimulusStart(); }
void SetPeakStart(const KeyContext& ctx, TKivEditButton&, double v) { Peak(ctx).SetStimulusStart(v); }
double GetPeakStop(const KeyContext& ctx, TKivEditButton&) { return Peak(ctx).PeakLimitStimulusStop(); }
void SetPeakStop(const KeyContext& ctx, TKivEditButton&, double v) { Peak(ctx).SetStimulusStop(v); }
double GetPeakBegin(const KeyContext& ctx, TKivEditButton&) { return Peak(ctx).PeakLimitResponseBegin(); }
void SetPeakBegin(const KeyContext& ctx, TKivEditButton&, double v) { Peak(ctx).SetResponseBegin(v); }
double GetPeakEnd(const KeyContext& ctx, TKivEditButton&) { return Peak(ctx).PeakLimitResponseEnd(); }
void SetPeakEnd(const KeyContext& ctx, TKivEditButton&, double v) { Peak(ctx).SetResponseEnd(v); }

// ---- ripple limit

void RippleTestOn(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Limits().SetRippleLimitTest(!Settings(ctx).RippleLimitTest); }
void ShowRippleLimit(const KeyContext& ctx, TKivSpeedButton&) { Ripple(ctx).SetShowLimit(!Ripple(ctx).RLimShow); }

// The tag is stored as the way the value is shown, so the OFF key and its neighbours can share
// this handler.
void RippleShowValue(const KeyContext& ctx, TKivSpeedButton& key) {
  Ripple(ctx).SetShowValue(key.Tag());
  Open(ctx, PageId::bbRippleLimitTest);
}

// The key counts bands from 1, the table from 0.
double GetShowBand(const KeyContext& ctx, TKivEditButton&) { return Ripple(ctx).RLimShowBand + 1; }
// Key value 1 is stored as band 0 and the highest, kMaxBands, as kMaxBands - 1. If TypedInteger
// gives nothing, the shown band stays.
void SetShowBand(const KeyContext& ctx, TKivEditButton&, double v) {
  if (const auto band = TypedInteger(v - 1, 0, TRippleLimit::kMaxBands - 1)) Ripple(ctx).SetShowBand(*band);
}

// Works as LimitAdd does: the row is read first, the band inserted there, and the table then
// filled from the changed limit.
void RippleAdd(const KeyContext& ctx, TKivSpeedButton&) {
  Ripple(ctx).InsertBand(ctx.Main().Controllers().Cellar().Editors().RippleLimitEdit1.GetCurrentRow());
  ctx.Main().Controllers().Cellar().Editors().RippleLimitEdit1.Fill(&ctx.ActiveTrace());
}

// The row is the band's index, which holds only while the table mirrors the limit; hence the
// refill after the deletion.
void RippleDelete(const KeyContext& ctx, TKivSpeedButton&) {
  Ripple(ctx).DeleteBand(ctx.Main().Controllers().Cellar().Editors().RippleLimitEdit1.GetCurrentRow());
  ctx.Main().Controllers().Cellar().Editors().RippleLimitEdit1.Fill(&ctx.ActiveTrace());
}

// As with the limit line, the cleared table is filled by the show event of the editor page.
void RippleClearOK(const KeyContext& ctx, TKivSpeedButton&) {
  Ripple(ctx).Clear();
  Open(ctx, PageId::bbRippleLimitEdit);
}

void RippleClearCancel(const KeyContext& ctx, TKivSpeedButton&) { Open(ctx, PageId::bbRippleLimitEdit); }

// ---- editor pages

// An editor page shows its table in the bottom panel, filled from the active trace, with the
// focus on its grid; leaving it hides the table (the panel stays while the marker table shows).
template <CellarEditor which>
TTraceTableEdit& EditorOf(const KeyContext& ctx) {
  // Every editor other than LimitEdit falls to the ripple table, so a further CellarEditor value
  // would need its own branch here.
  if constexpr (which == CellarEditor::LimitEdit) return ctx.Main().Controllers().Cellar().Editors().LimitEdit1;
  else return ctx.Main().Controllers().Cellar().Editors().RippleLimitEdit1;
}

template <CellarEditor which>
void EditorPageShow(const KeyContext& ctx, TKivButtonBar&) {
  // The table is filled before it is shown, so that it does not come up with the rows of an
  // earlier trace, and the focus is set last, once the panel has it.
  TTraceTableEdit& editor = EditorOf<which>(ctx);
  editor.Fill(&ctx.ActiveTrace());
  ctx.Main().Controllers().Cellar().Show(which, true);
  editor.Grid().SetFocus();
}

template <CellarEditor which>
void EditorPageHide(const KeyContext& ctx, TKivButtonBar&) {
  // Only the visibility changes; the rows stay until the next show fills them again.
  ctx.Main().Controllers().Cellar().Show(which, false);
}

template <CellarEditor which>
void EditorPageEnter(const KeyContext& ctx, TKivButtonBar&) {
  // The focus moves only while the panel shows this table; otherwise the keyboard would go to a
  // grid that is not on the screen.
  if (ctx.Main().Controllers().Cellar().Panel().Shown(which)) EditorOf<which>(ctx).Grid().SetFocus();
}

// A table file key: the limit folder's dialog; on a file the table's save or load, then the
// folder remembered. A file that cannot be written or read is reported in a box and leaves
// the table as it was.
template <class Table>
void TableFileKey(const KeyContext& ctx, PageId editorPage, bool save, const char* filter, const char* extension,
                  Table& (*table)(const KeyContext& ctx)) {
  // Declared outside the inner block, because the path must outlive `detached`. The block ends
  // that guard before the file is touched, so it covers the dialog alone and not the save, the
  // load or the error box.
  std::optional<std::string> path;
  {
    DetachedPageEvents detached(Page(ctx, editorPage));
    path = ctx.Main().Files().Choose(save, DataFolder::Limit, filter, extension);
  }
  // Without a path neither the table nor the remembered folder changes.
  if (!path) return;
  try {
    // `table` is a function rather than a reference, so the active trace's table is looked up
    // here, after the dialog has closed, and not when the key was pressed.
    if (save) table(ctx).SaveToFile(*path);
    else table(ctx).LoadFromFile(*path);
    // Reached only when the save or load did not throw, so the folder of a failed file is not
    // remembered.
    SaveHistoryFolder(DataFolder::Limit, *path);
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

void LimitSave(const KeyContext& ctx, TKivSpeedButton&) { TableFileKey(ctx, PageId::bbLimitEdit, true, kLimitFilter, "lim", Line); }
void LimitLoad(const KeyContext& ctx, TKivSpeedButton&) { TableFileKey(ctx, PageId::bbLimitEdit, false, kLimitFilter, "lim", Line); }
// Ripple files have their own filter and extension but use the same folder kind as limit files, so
// a folder chosen for one is where the other's dialog opens next.
void RippleSave(const KeyContext& ctx, TKivSpeedButton&) {
  TableFileKey(ctx, PageId::bbRippleLimitEdit, true, kRippleFilter, "rlm", Ripple);
}
void RippleLoad(const KeyContext& ctx, TKivSpeedButton&) {
  TableFileKey(ctx, PageId::bbRippleLimitEdit, false, kRippleFilter, "rlm", Ripple);
}

}  // namespace analysis_keys

// Ties each action to its code: SetClick takes one handler, SetValue a getter, a setter and a step
// function, and SetPageEvent a handler that gets the page.
void RegisterAnalysisKeys(KeyActionTable& t) {
  using namespace analysis_keys;
  t.BeginFeature(KeyFeature::analysis);
  t.SetClick(A::btConversionOnClick, ConversionOn);
  t.SetClick(A::btZReflectionClick, ConvFunction);
  t.SetClick(A::btConvMatrixOnClick, ConvMatrixOn);
  t.SetClick(A::btZMatrixClick, ConvMatrixType);

  t.SetClick(A::btLimitTestOnClick, LimitTestOn);
  t.SetClick(A::btShowLimitClick, ShowLimit);
  t.SetClick(A::btLimitAddClick, LimitAdd);
  t.SetClick(A::btLimitDeleteClick, LimitDelete);
  t.SetClick(A::btLimitSaveClick, LimitSave);
  t.SetClick(A::btLimitLoadClick, LimitLoad);
  t.SetClick(A::btLimitClearOKClick, LimitClearOK);
  t.SetClick(A::btLimitClearCancelClick, LimitClearCancel);
  // The offset has its own step function because it may be negative; StepSweepStimulus would hold
  // it between the sweep's limits.
  t.SetValue(A::LimitStimulusOfs, GetStimulusOfs, SetStimulusOfs, StepStimulusOffset);
  t.SetValue(A::LimitResponseOfs, GetResponseOfs, SetResponseOfs, StepResponse);
  t.SetClick(A::btLimitMarkerOfsClick, LimitMarkerOfs);
  // The three events work together: show fills and reveals the table, enter gives it the focus
  // again, and hide takes it away.
  t.SetPageEvent(A::bbLimitEditShow, EditorPageShow<CellarEditor::LimitEdit>);
  t.SetPageEvent(A::bbLimitEditHide, EditorPageHide<CellarEditor::LimitEdit>);
  t.SetPageEvent(A::bbLimitEditEnter, EditorPageEnter<CellarEditor::LimitEdit>);

  t.SetClick(A::btFailSignOnClick, FailSignOn);
  t.SetValue(A::FailSignXPos1, GetFailSignX, SetFailSignX, StepByCount);
  t.SetValue(A::FailSignYPos1, GetFailSignY, SetFailSignY, StepByCount);
  // The page given here must be the one that holds the link key, since the fail-sign title returns
  // there.
  t.SetClick(A::btFailSignLink1Click, FailSignLink<PageId::bbPeakLimits>);
  t.SetClick(A::btFailSignLink2Click, FailSignLink<PageId::bbLimitTest>);
  t.SetClick(A::btFailSignLink3Click, FailSignLink<PageId::bbRippleLimitTest>);

  t.SetClick(A::btBandLimitTestOnClick, BandLimitTestOn);
  t.SetClick(A::btBandLimitTypeClick, BandLimitType);
  t.SetClick(A::btShowBandLimitLinesClick, ShowBandLines);
  t.SetValue(A::BandLimitStart, GetBandStart, SetBandStart, StepSweepStimulus);
  t.SetValue(A::BandLimitStop, GetBandStop, SetBandStop, StepSweepStimulus);

  t.SetClick(A::btPeakLimitsClick, PeakLimitsOn);
  t.SetClick(A::btShowPeakLimitLinesClick, ShowPeakLines);
  // The names are easily confused: this action switches the polarity, while the limit type is set
  // by btPeakLimType1Click below.
  t.SetClick(A::btPeakLimitTypeClick, PeakPolarity);
  t.SetClick(A::btPeakLimType1Click, PeakLimitType);
  t.SetValue(A::PeakLimitStart, GetPeakStart, SetPeakStart, StepSweepStimulus);
  t.SetValue(A::PeakLimitStop, GetPeakStop, SetPeakStop, StepSweepStimulus);
  t.SetValue(A::PeakLimitBegin, GetPeakBegin, SetPeakBegin, StepResponse);
  t.SetValue(A::PeakLimitEnd, GetPeakEnd, SetPeakEnd, StepResponse);

  t.SetClick(A::btRippleTestClick, RippleTestOn);
  t.SetClick(A::btShowRippleLimitClick, ShowRippleLimit);
  t.SetValue(A::ShowRippleBand, GetShowBand, SetShowBand, StepBand);
  t.SetClick(A::btShowRippleValueOFFClick, RippleShowValue);
  t.SetClick(A::btRippleLimitAddClick, RippleAdd);
  t.SetClick(A::btRippleLimitDeleteClick, RippleDelete);
  t.SetClick(A::btRippleLimitSaveClick, RippleSave);
  t.SetClick(A::btRippleLimitLoadClick, RippleLoad);
  t.SetClick(A::btRippleLimitClearOKClick, RippleClearOK);
  t.SetClick(A::btRippleLimitClearCancelClick, RippleClearCancel);
  t.SetPageEvent(A::bbRippleLimitEditShow, EditorPageShow<CellarEditor::RippleLimitEdit>);
  t.SetPageEvent(A::bbRippleLimitEditHide, EditorPageHide<CellarEditor::RippleLimitEdit>);
  t.SetPageEvent(A::bbRippleLimitEditEnter, EditorPageEnter<CellarEditor::RippleLimitEdit>);
}

}  // namespace orbel
