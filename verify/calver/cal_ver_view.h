#pragma once
// The chart panel of the calibration verification and of the calibration module charts:
// curves over a common X span on a grid of ten vertical divisions, a legend above, value
// labels on the left, X labels below and each curve's number at its right end. A curve may
// carry a lower and an upper bound, drawn as a filled band in the curve's half colour. Colours,
// widths and styles come from the display properties at every paint. The owner changes scale,
// reference and curves; the panel has no input of its own.
//
// A curve's n values spread evenly over the plot's width (value 0 at the left edge, n - 1 at
// the right); XStart and XStop only place the vertical grid and the X labels. A NaN value is
// a gap; values beyond the plot run along its edge.
#include "controls/canvas.h"
#include "controls/control.h"

#include <span>
#include <string>
#include <vector>

namespace orbel {

class TDisplayProperties;

// The panel's rectangles, in its own pixels (each normalised: right >= left, bottom >= top).
struct TCalVerLayout {
  TRect legend;
  TRect valueLabels;
  TRect gap;
  TRect curveNumbers;
  TRect xLabels;
  TRect plot;
};

class TCalVerView : public TControl {
public:
  // The properties must outlive the panel.
  explicit TCalVerView(const TDisplayProperties& display);

  // Appends copies of the values and bounds (an empty bound is none; the band needs both).
  void AddCurve(std::span<const double> values, std::string name, std::span<const double> lower = {},
                std::span<const double> upper = {});
  void Clear();
  // Removes the last curve; nothing without one.
  void DeleteLastCurve();
  int CurveCount() const { return static_cast<int>(curves_.size()); }

  // Each setter ignores an unchanged value (exact comparison), else stores it and repaints.
  // A scale that is not finite or not above 0 is ignored: the last valid one stays.
  void SetScale(double scale);
  void SetRefPosition(int divisions);  // from the bottom edge, not clamped
  void SetRefValue(double value);
  void SetXStart(double x);
  void SetXStop(double x);
  void SetDbScale(bool on);  // values drawn as 20 log10(v), -200 at or below 1e-10
  void SetShowLegend(bool on);
  // Scale and reference so that every curve fits (finite values only; bounds not included),
  // the zero line on the bottom edge where the curves allow it.
  void AutoScale();
  // The reference that centres the curves, the scale kept; nothing when all values are equal.
  void AutoReference();

  double Scale() const { return scale_; }
  int RefPosition() const { return refPosition_; }
  double RefValue() const { return refValue_; }
  int Divisions() const { return kDivisions; }
  double XStart() const { return xStart_; }
  double XStop() const { return xStop_; }
  int LabelDigits() const { return labelDigits_; }
  bool DbScale() const { return dbScale_; }
  bool ShowLegend() const { return showLegend_; }

  // The layout as of the last paint.
  const TCalVerLayout& Layout() const { return layout_; }

  void Paint(TCanvas& canvas);

protected:
  void Resized() override;

private:
  static constexpr int kDivisions = 10;

  struct Curve {
    std::vector<double> values;
    std::vector<double> lower;
    std::vector<double> upper;
    std::string name;
  };
  // The mapping of values to rows and indices to columns as of one paint.
  struct Mapping;

  void Changed();
  template <class T>
  void Set(T& field, T value);
  void CalcLayout(TCanvas& canvas);
  void DrawYGrid(TCanvas& canvas);
  void DrawXGrid(TCanvas& canvas);
  void DrawLegend(TCanvas& canvas);
  void DrawFrame(TCanvas& canvas);
  void DrawBand(TCanvas& canvas, const Mapping& map, int index);
  void DrawCurve(TCanvas& canvas, const Mapping& map, int index);
  // The points of values as rows and columns, NaN rows kept apart in gaps_.
  void MapPoints(const Mapping& map, std::span<const double> values, std::size_t n, std::vector<TPoint>& points,
                 std::vector<char>& gaps) const;
  void DrawRuns(TCanvas& canvas, std::span<const TPoint> points, std::span<const char> gaps) const;
  void OutText(TCanvas& canvas, int x, int y, int flags, const std::string& text) const;
  int TextWidthOf(const std::string& text) const { return static_cast<int>(text.size()) * charWidth_; }
  int XToPixel(double x) const;
  void MinMax(double& lo, double& hi) const;
  double CenteredReference(double lo, double hi) const;

  const TDisplayProperties& display_;
  std::vector<Curve> curves_;
  TCalVerLayout layout_;
  int textHeight_ = 11;
  int charWidth_ = 7;
  bool layersDirty_ = true;
  TCanvasLayer valueLabelLayer_;
  TCanvasLayer xLabelLayer_;
  double scale_ = 0.1;
  int refPosition_ = 0;
  double refValue_ = 0;
  double xStart_ = 0;
  double xStop_ = 8e9;
  int labelDigits_ = 3;
  bool dbScale_ = false;
  bool showLegend_ = true;
  // Reused by every paint.
  std::vector<TPoint> points_, upperPoints_;
  std::vector<char> gaps_, upperGaps_;
  std::vector<TPoint> polygon_;
};

}  // namespace orbel
