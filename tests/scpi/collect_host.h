#pragma once
// The remote servers over the emulated module with what a calibration needs: the channels'
// calibration data as TCalData (installed before the host makes the channels), the kit library
// with one offset short, open and load per port and a delayed thru, the measurement record, and
// the module's ports behind error boxes over frequency with switch terms. Channel 0 measures
// every path; two connections.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/kits/cal_std.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "model/channel/channel_services.h"
#include "support/calkit/emulated_cal_host.h"
#include "support/calkit/solt_kit.h"
#include "support/remote_clients/reply_values.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"
#include "support/sweep/measuring_channel.h"

namespace orbel::test {

// The main window's channel layouts as the channels see them: layout 0 keeps the first channel
// in use, any other the first two (enabled); the others are disabled. Installed for its
// lifetime, with two channels in use.
class SplitViews final : public ChannelViews {
public:
  template <typename Owned>
  explicit SplitViews(const std::vector<Owned>& channels) {
    for (const auto& c : channels) channels_.push_back(c.get());
    previous_ = &InstalledChannelViews();
    InstallChannelViews(this);
    ChangeChannelLayout(1);
  }
  ~SplitViews() override { InstallChannelViews(previous_); }
  std::span<TChannel* const> Views() const override { return channels_; }
  int ViewCount() const override { return inUse_; }
  int ActiveView() const override { return 0; }
  void SetActiveChannel(int) override {}
  int ChannelLayout() const override { return layout_; }
  void ChangeChannelLayout(int layout) override {
    layout_ = layout;
    inUse_ = layout == 0 ? 1 : 2;
    for (std::size_t i = 0; i < channels_.size(); ++i) channels_[i]->SetEnabled(static_cast<int>(i) < inUse_);
  }

private:
  std::vector<TChannel*> channels_;
  ChannelViews* previous_ = nullptr;
  int inUse_ = 2, layout_ = 1;
};

struct CollectCalParts {
  CalDataChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
};

// Public, for the tables of cases whose rows are functions of the fixture.
class CollectHost : private CollectCalParts, public SweepHost {
public:
  using SweepHost::module;
  using SweepHost::Range;
  using SweepHost::remote;
  using SweepHost::RunUntil;
  using SweepHost::swept;
  using SweepHost::Waiting;

  static constexpr double kTolerance = 1e-5;
  static constexpr double kPi = 3.141592653589793;

  CollectHost() {
    state.Engine = module.get();
    state.Channels = swept.views.get();
    TDevice::Install(&swept.device);
    kits = std::make_unique<TCalKitsDM>();
    SetUpMeasuringChannel(*swept.channels[0], 5, 1e4);
    for (const char* c : {"noise 0", "crosstalk 0 0", "tables neutral", "errors identity", "gain test port2 1",
                          "gain reference port2 1"})
      Command(c);
    Connect();
    const SoltKit k = DefineSoltKit(Kit());
    shortStd = k.shortStd;
    openStd = k.openStd;
    loadStd = k.loadStd;
    thruStd = k.thruStd;
    Kit().SetThruStd(0, 1, 0, thruStd);
    a = Client();
    b = Client();
  }
  ~CollectHost() override {
    a.reset();
    b.reset();
    if (state.State == 1) EndCalSweep(state);
    kits.reset();
    TDevice::Install(nullptr);
  }

  using C = std::complex<double>;

  // Boxes that differ per port and move over the sweep, switch terms on the idle ports; with
  // trackingOnly the directivities, matches and switch terms are zero (what response methods
  // correct exactly); with portTwoTrackingOnly port 2 alone is so.
  void SetBoxes(bool trackingOnly, bool portTwoTrackingOnly = false) {
    const C z{};
    const bool t1 = trackingOnly, t2 = trackingOnly || portTwoTrackingOnly;
    boxes[0] = {{0.5e9, {t1 ? z : C{0.05, 0.01}, t1 ? z : C{0.08, -0.02}, {0.95, 0.05}}},
                {3.5e9, {t1 ? z : C{0.02, -0.04}, t1 ? z : C{0.12, 0.03}, {0.7, -0.3}}}};
    boxes[1] = {{1e9, {t2 ? z : C{-0.03, 0.02}, t2 ? z : C{0.05, 0.05}, {0.9, -0.1}}},
                {3e9, {t2 ? z : C{0.01, 0.03}, t2 ? z : C{0.1, -0.06}, {0.8, 0.2}}}};
    Command("errors port1 file=" + WriteTableFile(files / "box1.txt", boxes[0]).string());
    Command("errors port2 file=" + WriteTableFile(files / "box2.txt", boxes[1]).string());
    switchTerms = t2 ? std::array<C, 2>{} : std::array<C, 2>{C{0.04, 0.01}, C{-0.02, 0.03}};
    Command("switch " + JoinReals({switchTerms[0].real(), switchTerms[0].imag()}) + " " +
            JoinReals({switchTerms[1].real(), switchTerms[1].imag()}));
  }

  // One port's terms at a point as the module's box gives them: directivity, source match, and
  // the tracking into the device and out of it (1 for the module's boxes).
  struct PortTerms {
    C d, m, in, out{1.0};
  };
  PortTerms Box(int port, int i) {
    if (port == 1 && adapter) return AdaptedPortTwo(i);
    const std::vector<TableRow>& rows = boxes[static_cast<std::size_t>(port)];
    const double f = std::clamp(Frequency(i), rows.front().frequency, rows.back().frequency);
    const double x = (f - rows.front().frequency) / (rows.back().frequency - rows.front().frequency);
    const auto at = [&](std::size_t k) { return rows.front().values[k] * (1 - x) + rows.back().values[k] * x; };
    return {at(0), at(1), at(2)};
  }
  // The error term COEF? names at a point (receive and source ports 1-based); no crosstalk.
  // The transmission tracking and the load match see the idle receiving port's switch term
  // through its box.
  C Term(const std::string& name, int receive, int source, int i) {
    const PortTerms r = Box(receive - 1, i), s = Box(source - 1, i);
    const C g = switchTerms[static_cast<std::size_t>(receive - 1)], idle = 1.0 - r.d * g;
    if (name == "ED") return r.d;
    if (name == "ES") return r.m;
    if (name == "ER") return r.in * r.out;
    if (name == "ET") return s.in * r.out / idle;
    if (name == "EL") return r.m + r.in * r.out * g / idle;
    return {};  // EX
  }

  // An adapter fitted to port 2: matched towards the analyzer, transmission t both ways and a
  // far-side match over frequency. The module's box of port 2 then ends at its far side; its
  // transmission out of the device is the receivers' extra gain there.
  static C AdapterTransmission() { return std::polar(0.965, -0.3); }
  C AdapterMatch(int i) { return {0.06 - 0.01 * Frequency(i) / 1e9, -0.03 + 0.02 * Frequency(i) / 1e9}; }
  PortTerms AdaptedPortTwo(int i) {
    adapter = false;
    const PortTerms b = Box(1, i);
    adapter = true;
    const C t = AdapterTransmission();
    return {b.d, AdapterMatch(i) + t * t * b.m, b.in * t, t};
  }
  void FitAdapter() {
    std::vector<TableRow> rows;
    for (int i = 0; i < Points(); ++i) {
      const PortTerms b = AdaptedPortTwo(i);
      rows.push_back({Frequency(i), {b.d, b.m, b.in * b.out}});
    }
    Command("errors port2 file=" + WriteTableFile(files / "adapted2.txt", rows).string());
    const std::string gain = JoinReals({AdapterTransmission().real(), AdapterTransmission().imag()});
    Command("gain test port2 " + gain);
    Command("gain reference port2 " + gain);
    adapter = true;
  }

  TCalKit& Kit() { return kits->SelectedKit(); }
  int AddStd(int type) { return AddWideStandard(Kit(), type); }
  TChannel& Channel() { return *swept.channels[0]; }
  TCalData& Cal() { return GetTCalData(Channel()); }
  int Points() { return Range(0).Plan().Count(); }
  double Frequency(int i) { return Range(0).Plan().GetPointFrequency(i); }

  static C Std(Complex c) { return {c.re, c.im}; }
  std::vector<TableRow> Rows(const std::function<std::vector<std::complex<double>>(int)>& values) {
    std::vector<TableRow> rows;
    for (int i = 0; i < Points(); ++i) rows.push_back({Frequency(i), values(i)});
    return rows;
  }
  std::filesystem::path OnePortFile(const std::string& name, const std::function<std::complex<double>(int)>& gamma) {
    return WriteTableFile(files / name, Rows([&](int i) { return std::vector<std::complex<double>>{gamma(i)}; }));
  }
  // The kit's one-port standard on both ports.
  void ConnectReflection(int standard) {
    const auto model = [&](int port) {
      return [&, port](int i) { return Std(Kit().CalcOnePortStdGamma(port, standard, Frequency(i))); };
    };
    const std::string n = std::to_string(standard);
    Command("connect port1=file=" + OnePortFile("std" + n + "_0.txt", model(0)).string() +
            " port2=file=" + OnePortFile("std" + n + "_1.txt", model(1)).string());
  }
  void ConnectTwoPort(const std::string& name, const std::function<std::array<std::complex<double>, 4>(int)>& s) {
    const auto file = WriteTableFile(files / name, Rows([&](int i) {
                                       const auto v = s(i);
                                       return std::vector<std::complex<double>>(v.begin(), v.end());
                                     }));
    Command("connect dut file=" + file.string());
  }
  void ConnectKitThru(int standard) {
    ConnectTwoPort("thru" + std::to_string(standard) + ".txt", [&](int i) {
      const TStdSParams m = Kit().CalcTwoPortStdSParams(0, 1, Frequency(i), standard);
      return std::array<std::complex<double>, 4>{Std(m.S11), Std(m.S21), Std(m.S12), Std(m.S22)};
    });
  }
  // An asymmetric, lossy device over frequency (S11, S21, S12, S22).
  std::array<std::complex<double>, 4> Device(int i) {
    const double f = Frequency(i) / 1e9;
    return {std::polar(0.3 + 0.05 * f, -0.7 * f), std::polar(0.8 - 0.1 * f, -1.9 * f),
            std::polar(0.75 - 0.1 * f, -1.9 * f + 0.2), std::polar(0.45, 2.0 - 0.9 * f)};
  }
  void ConnectDevice() { ConnectTwoPort("device.txt", [&](int i) { return Device(i); }); }

  // The device through the installed correction: the largest distance over the listed paths
  // (receiver, source, index into Device) and points.
  // With reflectionsOnly its S11 and S22 alone, as one-ports on the two ports.
  double DeviceError(const std::vector<std::array<int, 3>>& paths, bool reflectionsOnly = false) {
    Range(0).SetCorrectionEnabled(true);
    if (reflectionsOnly)
      Command("connect port1=file=" + OnePortFile("s11.txt", [&](int i) { return Device(i)[0]; }).string() +
              " port2=file=" + OnePortFile("s22.txt", [&](int i) { return Device(i)[3]; }).string());
    else
      ConnectDevice();
    const int target = swept.SweepEnds() + 2;  // the first may have begun before the device was there
    EXPECT_TRUE(RunUntil([&] { return swept.SweepEnds() >= target; }));
    double worst = 0;
    for (int i = 0; i < Points(); ++i)
      for (const auto& [r, s, k] : paths)
        worst = std::max(worst, std::abs(Std(Range(0).ScanPoint(i)->Data[r][s]) - Device(i)[static_cast<std::size_t>(k)]));
    return worst;
  }

  // What a main window over the host's channels works on (its keys' session): the host's
  // channels, engine, kit library and measurement record.
  AnalyzerContext WindowSession() {
    AnalyzerContext session;
    session.channels = swept.views.get();
    session.engine = module.get();
    session.kits = kits.get();
    session.calMeasure = &state;
    return session;
  }

  // A command with its completion: true when "*OPC?" after it answered "1".
  bool Done(LineClient& c, const std::string& command) { return c.Query(command + ";*OPC?").value_or("") == "1"; }
  std::string Error(LineClient& c) { return c.Query("SYST:ERR?").value_or("(none)"); }
  // The number of the next error without its sign (0 for none).
  int ErrorNumber(LineClient& c) { return -std::atoi(Error(c).c_str()); }

  std::unique_ptr<TCalKitsDM> kits;
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  TempDir files;
  int shortStd = -1, openStd = -1, loadStd = -1, thruStd = -1;
  std::unique_ptr<LineClient> a, b;
  std::array<std::vector<TableRow>, 2> boxes;
  std::array<C, 2> switchTerms{};
  bool adapter = false;  // FitAdapter
};

}  // namespace orbel::test
