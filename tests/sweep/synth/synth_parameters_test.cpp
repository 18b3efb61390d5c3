// "Synthesizer Parameters...": the engine's own model's form shown through the installed
// presenter, the rebuilds its buttons and live boxes start, the family-23 loaders, the
// register sender, and a model replaced while its dialog is open.
#include "support/scoped_install.h"
#include "sweep/synth/synth_parameters.h"

#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "link/device.h"
#include "link/model_table.h"
#include "model/channel/channel_services.h"
#include "support/link/scripted_scanner.h"
#include "support/sweep/swept_channels.h"
#include "sweep/points/pxi_point_commands.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_7614_table_store.h"
#include "sweep/synth/synt_down_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>

namespace orbel {
namespace {

// What a queued presenter does with the dialog; the answer is the dialog's own when one of
// its buttons closed it, else what the action returns.
using TDialogAction = std::function<ModalResult(TSynthDialog&)>;

class QueuedSynthPresenter final : public SynthDialogPresenter {
public:
  ModalResult ShowModal(TSynthDialog& d) override {
    shown.push_back(d.Caption());
    if (actions.empty()) return AnswerSynthDialogUnattended(d);
    const TDialogAction action = std::move(actions.front());
    actions.pop_front();
    const ModalResult answer = action(d);
    return d.Closed() ? d.Result() : answer;
  }
  std::deque<TDialogAction> actions;
  std::vector<std::string> shown;
};

// Every RebuildAllSweeps opens the host's bracket once.
class RebuildCounter final : public ScanRangeHost {
public:
  void AddRange(TScanRange&) override {}
  void RemoveRange(TScanRange&) override {}
  void BeginUpdate() override { ++rebuilds; }
  int rebuilds = 0;
};

class RecordedBoxes final : public MessageBoxPresenter {
public:
  int Show(const std::string& text, const std::string& caption, int flags) override {
    shown.push_back({text, caption, flags});
    return IDOK;
  }
  struct TBox {
    std::string Text, Caption;
    int Flags;
  };
  std::vector<TBox> shown;
};

int ModelTypeOfFamily(int family) {
  for (int type = 0; type < kModelCount; ++type)
    if (ModelRow(type).HardwareFamily == family) return type;
  return -1;
}

class SynthParameters : public ::testing::Test {
protected:
  // An engine without a link for an analyzer of the family (model type 0's row relabelled
  // for a family no model type has).
  TScanner& EngineOfFamily(int family, int modelType = -1) {
    const int type = modelType >= 0 ? modelType : ModelTypeOfFamily(family);
    device.SetModelType(type < 0 ? 0 : type);
    device.LoadModelRow();
    device.HardwareFamily = family;
    engine.reset();
    engine = std::make_unique<TScanner>(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
    return *engine;
  }
  ModalResult Show(TDialogAction action) {
    presenter.actions.push_back(std::move(action));
    return ShowSynthesizerParameters(*engine);
  }

  QueuedSynthPresenter presenter;
  test::ScopedInstall presenterSeam{InstallSynthDialogPresenter, &presenter};
  RebuildCounter counter;
  test::ScopedInstall counterSeam{InstallScanRangeHost, &counter};
  TDevice device;
  std::unique_ptr<TScanner> engine;
};

TEST_F(SynthParameters, EachFamilyGetsTheFormOfTheModelTheEngineMakes) {
  const std::string k617 = "Parameters of Synthesizer 617 ", k2683 = "Parameters of Synthesizer 2683";
  // Families 11, 13, 15, 17 and 28 get their own model's form.
  const std::pair<int, std::string> rows[] = {
      {-1, k617},         {0, k617},         {1, k617},         {2, k617},         {3, "Synt7368"},
      {4, "Synt7368"},    {5, k2683},        {6, "Synt2694"},   {7, k617},         {8, "Synt7397"},
      {9, k2683},         {10, "Synt7397"},  {11, k2683},       {12, "Synt7426"},  {13, "Synt2694"},
      {14, "Synt2694"},   {15, k2683},       {16, "Synt7312"},  {17, "Synt2694"},  {18, "Synt7397"},
      {19, "Synt7397"},   {20, "Synt7426"},  {21, "SyntU7312"}, {22, "SyntU7312"}, {23, "Synt7614"},
      {24, "Synt7397"},   {25, "Synt7397"},  {26, "Synt8156"},  {27, "SyntX7312"}, {28, "SyntX7312"},
      {29, k617},         {30, k617},
  };
  for (const auto& [family, caption] : rows) {
    SCOPED_TRACE(family);
    TScanner& e = EngineOfFamily(family);
    EXPECT_EQ(SynthFormOf(*e.Model()).Caption, caption);
    EXPECT_EQ(SynthFormOf(*e.Model()).Model, e.Model());
    presenter.shown.clear();
    Show([](TSynthDialog&) { return ModalResult::Cancel; });
    EXPECT_EQ(presenter.shown, std::vector<std::string>{caption});
  }
}

TEST_F(SynthParameters, OkRebuildsOnceAndStayOpenApplyRebuildsPerPress) {
  EngineOfFamily(8);  // Synt7397: "Apply" closes with OK
  EXPECT_EQ(Show([](TSynthDialog& d) {
              d.SetText("edDelay1", "2,5");
              d.ApplyClick();
              return ModalResult::Cancel;
            }),
            ModalResult::Ok);
  EXPECT_EQ(counter.rebuilds, 1);

  counter.rebuilds = 0;
  EngineOfFamily(12);  // Synt7426: "Apply" stays open
  auto& m = dynamic_cast<TDownMixerModel&>(*engine->Model());
  EXPECT_EQ(Show([](TSynthDialog& d) {
              d.SetText("edCommonDelay", "0,05");
              d.ApplyClick();
              d.ApplyClick();
              EXPECT_FALSE(d.Closed());
              d.OkClick();
              return ModalResult::Cancel;
            }),
            ModalResult::Ok);
  EXPECT_EQ(counter.rebuilds, 3);

  // Cancel after typed edits: nothing taken, nothing rebuilt.
  counter.rebuilds = 0;
  EXPECT_EQ(Show([](TSynthDialog& d) {
              d.SetText("edCommonDelay", "9");
              d.SetText("edRefNum", "4");
              d.CancelClick();
              return ModalResult::Ok;
            }),
            ModalResult::Cancel);
  EXPECT_EQ(counter.rebuilds, 0);
  EXPECT_EQ(m.RefNum, 1);

  // "Defaults" fires the change on this model: one rebuild.
  EXPECT_EQ(Show([](TSynthDialog& d) {
              d.DefaultsClick();
              return ModalResult::Cancel;
            }),
            ModalResult::Cancel);
  EXPECT_EQ(counter.rebuilds, 1);

  // A live box changed and then cancelled: the boxes stay and every sweep takes them, once.
  counter.rebuilds = 0;
  const bool refAuto = m.Switches.RefAuto;
  EXPECT_EQ(Show([](TSynthDialog& d) {
              d.Click("cbRefAuto");
              return ModalResult::Cancel;
            }),
            ModalResult::Cancel);
  EXPECT_EQ(counter.rebuilds, 1);
  EXPECT_NE(m.Switches.RefAuto, refAuto);
}

TEST_F(SynthParameters, UnattendedTheDialogAnswersCancelAndLogsIt) {
  presenterSeam.Release();
  EngineOfFamily(23);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShowSynthesizerParameters(*engine), ModalResult::Cancel);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Synt7614: Cancel"), std::string::npos);
  EXPECT_EQ(counter.rebuilds, 0);
}

TEST_F(SynthParameters, TheEngineWiresEveryModelsChangeToTheRebuild) {
  for (int family : {12, 20, 26, 27, 28, 16, 21, 22, 23}) {
    SCOPED_TRACE(family);
    counter.rebuilds = 0;
    EngineOfFamily(family);
    Show([](TSynthDialog& d) {
      d.DefaultsClick();
      return ModalResult::Cancel;
    });
    // The PXI module's "Defaults" fires nothing; its filter box does.
    if (family == 21 || family == 22) {
      EXPECT_EQ(counter.rebuilds, 0);
      Show([](TSynthDialog& d) {
        d.Click("cbRFfilterOff");
        return ModalResult::Cancel;
      });
    }
    EXPECT_EQ(counter.rebuilds, 1);
  }
  // The dither of the family-23 model, set by a remote command, rebuilds too.
  counter.rebuilds = 0;
  EngineOfFamily(23);
  dynamic_cast<TSynt7614&>(*engine->Model()).SetDither(0);
  EXPECT_EQ(counter.rebuilds, 1);
}

TEST_F(SynthParameters, Family23LoadersFillTheirTablesAndReportTheEepromWrite) {
  EngineOfFamily(23, 52);
  auto& m = dynamic_cast<TSynt7614&>(*engine->Model());
  const auto write = [](const char* name, const std::string& text) {
    std::ofstream(std::filesystem::path(GetDataRoot()) / name, std::ios::binary) << text;
  };
  write("lmxPowerRF.txt", "\xEF\xBB\xBF! RF power\n1e9 10\n3e9 30\n1e9 2 3\n");
  write("lmxPowerLO.txt", "2e9\t9\n");
  write("LOPowerCor7614.dat", "1,5e9 12000\n");
  write("RfAlcCor7614.dat", "1e9 200 100\n1e9 200\n");

  // The loaders, each rebuilding once; "Apply" with a changed dither rebuilds once more.
  EXPECT_EQ(Show([](TSynthDialog& d) {
              for (std::size_t i = 0; i < d.Table().Loaders.size(); ++i) d.LoadClick(i);
              d.SetItemIndex("rgDither", 0);
              d.ApplyClick();
              return ModalResult::Cancel;
            }),
            ModalResult::Cancel);
  EXPECT_EQ(counter.rebuilds, 5);
  EXPECT_EQ(m.GetDither(), 0);
  ASSERT_EQ(m.RfPowerTable().size(), 2u);
  EXPECT_DOUBLE_EQ(InterpolateFreqValueTable(m.RfPowerTable(), 2e9), 20);
  EXPECT_DOUBLE_EQ(InterpolateFreqValueTable(m.LoPowerTable(), 5e9), 9);
  EXPECT_DOUBLE_EQ(InterpolateFreqValueTable(m.LoDacTable, 1.5e9), 12000);
  EXPECT_EQ(m.GetRfAlcCodeA(1e9), 200);
  EXPECT_EQ(m.GetRfAlcCodeB(1e9), 100);

  // A missing file leaves its table; with "Write to EEPROM" the failed write is reported.
  std::filesystem::remove(std::filesystem::path(GetDataRoot()) / "lmxPowerRF.txt");
  RecordedBoxes boxes;
  SetMessageBoxPresenter(&boxes);
  Show([](TSynthDialog& d) {
    d.SetWriteToEeprom(true);
    for (std::size_t i = 0; i < d.Table().Loaders.size(); ++i) d.LoadClick(i);
    return ModalResult::Cancel;
  });
  SetMessageBoxPresenter(nullptr);
  EXPECT_EQ(m.RfPowerTable().size(), 2u);
  ASSERT_EQ(boxes.shown.size(), 4u);
  const char* failures[] = {"RF LMX power data write error", "LO LMX power data write error",
                            "LO power cor data write error", "RF ALC data write error"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(boxes.shown[i].Text, failures[i]);
    EXPECT_EQ(boxes.shown[i].Caption, "Error");
    EXPECT_EQ(boxes.shown[i].Flags, MB_OK | MB_ICONWARNING);
  }
}

TEST_F(SynthParameters, RegisterSendWithoutALinkSendsNothing) {
  EngineOfFamily(3, 7);
  Show([](TSynthDialog& d) {
    d.RegisterDoubleClick(0, 5);
    d.SendClick(0);
    return ModalResult::Cancel;
  });
  EXPECT_EQ(dynamic_cast<TSynt7368&>(*engine->Model()).Register(T7368Register::R1), 0x70300029u ^ (1u << 5));
}

class SynthParametersOnScriptedModule : public test::ScannerOnScriptedModule {
protected:
  QueuedSynthPresenter presenter;
  test::ScopedInstall presenterSeam{InstallSynthDialogPresenter, &presenter};
  RebuildCounter counter;
  test::ScopedInstall counterSeam{InstallScanRangeHost, &counter};
};

TEST_F(SynthParametersOnScriptedModule, AModelReplacedWhileTheDialogIsOpenEndsItAsCancel) {
  MakeScanner(44);
  ASSERT_TRUE(ConnectAndStart());
  const TSynthModel* opened = scanner->Model();
  presenter.actions.push_back([this](TSynthDialog& d) {
    d.SetText("edCommonDelay", "0.05");
    // A connection of another family remakes the model while the dialog waits.
    scanner->Disconnect();
    device.SetModelType(ModelTypeOfFamily(12));
    device.LoadModelRow();
    EXPECT_TRUE(ConnectAndStart());
    d.Click("cbRFfilterOff");
    d.ApplyClick();
    return ModalResult::Ok;
  });
  EXPECT_EQ(ShowSynthesizerParameters(*scanner), ModalResult::Cancel);
  EXPECT_NE(scanner->Model(), opened);
  EXPECT_EQ(SynthFormOf(*scanner->Model()).Caption, "Synt7426");
  EXPECT_EQ(counter.rebuilds, 0);
}

TEST_F(SynthParametersOnScriptedModule, RegisterSendPushesOneServiceRecordWithTheWord) {
  for (int type : {7, 9}) {
    SCOPED_TRACE(type);
    MakeScanner(type);
    ASSERT_TRUE(ConnectAndStart());
    const std::size_t before = CommandsOf(0xFFF6).size();
    presenter.actions.push_back([](TSynthDialog& d) {
      d.RegisterDoubleClick(3, 0);  // register 5, bit 0
      d.SendClick(3);
      return ModalResult::Cancel;
    });
    ShowSynthesizerParameters(*scanner);
    ASSERT_TRUE(Flush());
    const std::vector<TCmdRequest> sent = CommandsOf(0xFFF6);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().U32(2), (type == 7 ? 0x1D8EBE8Du : 0x1E8EBE8Du) ^ 1u);
    scanner->Disconnect();
  }
}

// The PXI module's form end to end: the engine's next programme carries the new values.
class SynthParametersOnThePxiModule : public ::testing::Test {
protected:
  SynthParametersOnThePxiModule() {
    sc.AddMeasuringChannel(5);  // 1 to 3 GHz in 0.5 GHz steps
  }
  const TCommandList& Programme() {
    EXPECT_FALSE(sc.scanner->SweepList().empty());
    return *sc.scanner->SweepList().front().Commands;
  }
  // The settling of the step records, which the common delay sets between port switches.
  std::vector<std::uint32_t> StepDelays() {
    std::vector<std::uint32_t> d;
    for (const TCmdRequest& r : Programme())
      if (r.Code() == cmd::Step) d.push_back(r.U32(2));
    return d;
  }
  // The bands of the point records' RF and LO words (the LO word at +2, the RF word at +12).
  std::vector<std::uint32_t> Bands(bool rf) {
    std::vector<std::uint32_t> b;
    for (const TCmdRequest& r : Programme())
      if (!r.IsControl()) b.push_back(r.U8((rf ? 12 : 2) + 5) & 0x07u);
    return b;
  }
  QueuedSynthPresenter presenter;
  test::ScopedInstall presenterSeam{InstallSynthDialogPresenter, &presenter};
  test::SweptChannels sc{test::SweepBackend::EmulatedModule};
};

TEST_F(SynthParametersOnThePxiModule, ACommonDelayTakenOnOkReachesTheNextProgramme) {
  // A span inside one bin of the spur tables: after each port's first point nothing switches,
  // and the common delay alone settles the points.
  sc.Range(0).Plan().SetCenterFrequency(2.000025e9);
  sc.Range(0).Plan().SetSpanFrequency(1e4);
  ASSERT_TRUE(sc.Connect());
  ASSERT_TRUE(sc.RunSweeps(1));
  const std::vector<std::uint32_t> before = StepDelays();
  const auto common = std::count(before.begin(), before.end(), 20u);  // 0.002 ms in 100 ns ticks
  ASSERT_GT(common, 0);
  presenter.actions.push_back([](TSynthDialog& d) {
    EXPECT_EQ(d.Text("edCommonDelay"), "0.002");
    d.SetText("edCommonDelay", "0,05");
    d.ApplyClick();
    return ModalResult::Cancel;
  });
  EXPECT_EQ(ShowSynthesizerParameters(*sc.scanner), ModalResult::Ok);
  ASSERT_TRUE(sc.RunSweeps(1));
  const std::vector<std::uint32_t> after = StepDelays();
  EXPECT_EQ(std::count(after.begin(), after.end(), 500u), common);
  EXPECT_EQ(std::count(after.begin(), after.end(), 20u), 0);
}

TEST_F(SynthParametersOnThePxiModule, RfFilterOffMovesTheRfBandsTwoToFourToOneAndLeavesTheLo) {
  ASSERT_TRUE(sc.Connect());
  ASSERT_TRUE(sc.RunSweeps(1));
  const std::vector<std::uint32_t> rf = Bands(true), lo = Bands(false);
  ASSERT_EQ(rf.size(), 10u);
  EXPECT_EQ(std::vector(rf.begin(), rf.begin() + 5), (std::vector<std::uint32_t>{4, 3, 3, 2, 2}));
  presenter.actions.push_back([](TSynthDialog& d) {
    d.Click("cbRFfilterOff");
    d.CancelClick();
    return ModalResult::Cancel;
  });
  EXPECT_EQ(ShowSynthesizerParameters(*sc.scanner), ModalResult::Cancel);
  ASSERT_TRUE(sc.RunSweeps(1));
  EXPECT_EQ(Bands(true), std::vector<std::uint32_t>(10, 1));
  EXPECT_EQ(Bands(false), lo);
}

}  // namespace
}  // namespace orbel
