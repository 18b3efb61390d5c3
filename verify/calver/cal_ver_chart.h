#pragma once
// What the calibration verification dialog draws on: the operations of the chart panel it
// uses, so that its pages run and test headless on the plain curve list below; the program's
// dialog draws on the panel itself.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "verify/calver/cal_ver_view.h"

namespace orbel {

class CalVerChart {
public:
  virtual ~CalVerChart() = default;
  // Copies of the values and of the bounds (a band only with both).
  virtual void AddCurve(const std::vector<double>& values, const std::string& name,
                        const std::vector<double>* lower = nullptr, const std::vector<double>* upper = nullptr) = 0;
  virtual void Clear() = 0;
  virtual void DeleteLastCurve() = 0;
  virtual void AutoScale() = 0;
  virtual void SetScale(double scale) = 0;
  virtual void SetRefValue(double value) = 0;
  virtual void SetRefPosition(int position) = 0;
  virtual void SetXStart(double x) = 0;
  virtual void SetXStop(double x) = 0;
  virtual void SetDbScale(bool on) = 0;
  virtual double Scale() const = 0;
  virtual double RefValue() const = 0;
  virtual int RefPosition() const = 0;
};

// The chart's content without a panel: the curves and the settings as set.
class CalVerCurveList final : public CalVerChart {
public:
  struct Curve {
    std::string name;
    std::vector<double> values;
    std::optional<std::vector<double>> lower, upper;
  };

  void AddCurve(const std::vector<double>& values, const std::string& name, const std::vector<double>* lower,
                const std::vector<double>* upper) override {
    Curve c{name, values, std::nullopt, std::nullopt};
    if (lower && upper) {
      c.lower = *lower;
      c.upper = *upper;
    }
    curves_.push_back(std::move(c));
  }
  void Clear() override { curves_.clear(); }
  void DeleteLastCurve() override {
    if (!curves_.empty()) curves_.pop_back();
  }
  // Scaling is the panel's: the list keeps its settings.
  void AutoScale() override {}
  void SetScale(double scale) override { scale_ = scale; }
  void SetRefValue(double value) override { refValue_ = value; }
  void SetRefPosition(int position) override { refPosition_ = position; }
  void SetXStart(double x) override { xStart_ = x; }
  void SetXStop(double x) override { xStop_ = x; }
  void SetDbScale(bool on) override { dbScale_ = on; }
  double Scale() const override { return scale_; }
  double RefValue() const override { return refValue_; }
  int RefPosition() const override { return refPosition_; }

  const std::vector<Curve>& Curves() const { return curves_; }
  double XStart() const { return xStart_; }
  double XStop() const { return xStop_; }
  bool DbScale() const { return dbScale_; }

private:
  std::vector<Curve> curves_;
  double scale_ = 0.1, refValue_ = 0, xStart_ = 0, xStop_ = 0;
  int refPosition_ = 0;
  bool dbScale_ = false;
};

// The chart panel (cal_ver_view.h) the dialog owns.
class CalVerPanelChart final : public CalVerChart {
public:
  // The properties must outlive the chart.
  explicit CalVerPanelChart(const TDisplayProperties& display) : view_(display) {}

  TCalVerView& View() { return view_; }

  void AddCurve(const std::vector<double>& values, const std::string& name, const std::vector<double>* lower,
                const std::vector<double>* upper) override {
    if (lower && upper) view_.AddCurve(values, name, *lower, *upper);
    else view_.AddCurve(values, name);
  }
  void Clear() override { view_.Clear(); }
  void DeleteLastCurve() override { view_.DeleteLastCurve(); }
  void AutoScale() override { view_.AutoScale(); }
  void SetScale(double scale) override { view_.SetScale(scale); }
  void SetRefValue(double value) override { view_.SetRefValue(value); }
  void SetRefPosition(int position) override { view_.SetRefPosition(position); }
  void SetXStart(double x) override { view_.SetXStart(x); }
  void SetXStop(double x) override { view_.SetXStop(x); }
  void SetDbScale(bool on) override { view_.SetDbScale(on); }
  double Scale() const override { return view_.Scale(); }
  double RefValue() const override { return view_.RefValue(); }
  int RefPosition() const override { return view_.RefPosition(); }

private:
  TCalVerView view_;
};

}  // namespace orbel
