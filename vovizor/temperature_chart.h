#pragma once
// The "Chart" window of the calibration module tools: one chart panel ("WorstCase") with the
// owner's operations around it and the window's buttons "Auto", "Clear", "Close" and the
// check boxes "Accumulate Traces" and "Freeze Scale". The window itself (vovizor/qt/) stays on
// top, opens centred on its owner and only hides on "Close"; the curves stay while hidden.
#include <functional>
#include <span>
#include <string>

#include "verify/calver/cal_ver_view.h"

namespace orbel {

class TTemperatureChart {
public:
  // The properties must outlive the chart.
  explicit TTemperatureChart(const TDisplayProperties& display);

  TCalVerView& View() { return view_; }
  const TCalVerView& View() const { return view_; }

  // ---- the owner's operations
  void ClearUnlessAccumulating();
  // A curve without bounds.
  void AddCurve(std::span<const double> values, std::string name);
  void SetXStart(double x) { view_.SetXStart(x); }
  void SetXStop(double x) { view_.SetXStop(x); }
  void SetScaleUnlessFrozen(double perDivision);
  // The scale kept, the reference moved so that the curves lie in the middle.
  void RecenterUnlessFrozen();
  void SetShowLegend(bool on) { view_.SetShowLegend(on); }
  // Shows the window (not modal); the window's hook raises it.
  void Show();

  // ---- the window's controls
  bool Accumulate() const { return accumulate_; }
  void SetAccumulate(bool on) { accumulate_ = on; }
  bool FreezeScale() const { return freezeScale_; }
  void SetFreezeScale(bool on) { freezeScale_ = on; }
  // "Auto": the full automatic scaling, frozen or not.
  void btAdjustClick() { view_.AutoScale(); }
  // "Clear": every curve, accumulating or not.
  void btClearClick() { view_.Clear(); }
  // "Close": hidden, the curves kept.
  void Close();
  bool Visible() const { return visible_; }

  // Set by the window: shows or hides it.
  std::function<void(bool visible)> OnVisibleChanged;

private:
  void SetVisible(bool on);

  TCalVerView view_;
  bool accumulate_ = false;
  bool freezeScale_ = false;
  bool visible_ = false;
};

}  // namespace orbel
