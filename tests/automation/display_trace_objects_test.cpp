// The trace nodes below DISPlay.WINDow(Ch).TRACe(Tr) through the tree on a keyed main window:
// the vertical scale of the trace's current format (clamped, NaN and infinities ignored, auto
// scale on a known response), and the indices checked by the trace accessor at every call.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "display_branch_fixture.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "support/scpi/command_cases.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "trace/trace_scales.h"
#include "trace/trace_settings.h"
#include "trace/markers/trace_markers.h"

namespace orbel::automation::test {
namespace {

using com::ComPtr;
using com::Variant;
using orbel::test::ScpiReal;

// Two ways to the same trace: the node helpers take channel and trace numbers from 1, while
// TraceOf takes indices from 0, so TraceNode(1, 1) and TraceOf(0, 0) belong together. Tests act
// through the first and check the state through the second.
class DisplayTraceNodes : public DisplayBranch {
protected:
  ComPtr<ISCPI_DISPlay_WINDow_TRACe> TraceNode(std::int32_t channel, std::int32_t trace) {
    // The window node is released when this function returns, so the trace node handed out has to
    // work without its parent being held by the caller.
    const auto window = Child<ISCPI_DISPlay_WINDow>([&](auto** r) { return display->get_WINDow(channel, r); });
    return Child<ISCPI_DISPlay_WINDow_TRACe>([&](auto** r) { return window->get_TRACe(trace, r); });
  }
  // Walks window, trace, Y and SCALe in turn. The numbers enter at the first two steps only, yet
  // calls on the last node must still be checked against them.
  ComPtr<ISCPI_DISPlay_WINDow_TRACe_Y_SCALe> ScaleNode(std::int32_t channel, std::int32_t trace) {
    const auto node = TraceNode(channel, trace);
    const auto y = Child<ISCPI_DISPlay_WINDow_TRACe_Y>([&](auto** r) { return node->get_Y(r); });
    return Child<ISCPI_DISPlay_WINDow_TRACe_Y_SCALe>([&](auto** r) { return y->get_SCALe(r); });
  }
  // Goes round the nodes and their index checks, so it may be used only with indices known to
  // exist.
  TTrace& TraceOf(int channel, int trace) { return AsTrace(ViewOf(channel).Channel().Trace(trace)); }
  ComPtr<ISCPI_DISPlay_WINDow_TRACe_MEMory> MemoryNode(std::int32_t channel, std::int32_t trace) {
    return Child<ISCPI_DISPlay_WINDow_TRACe_MEMory>([&](auto** r) { return TraceNode(channel, trace)->get_MEMory(r); });
  }
  ComPtr<ISCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer> MarkerNode(std::int32_t channel, std::int32_t trace) {
    const auto a = Child<ISCPI_DISPlay_WINDow_TRACe_ANNotation>(
        [&](auto** r) { return TraceNode(channel, trace)->get_ANNotation(r); });
    return Child<ISCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer>([&](auto** r) { return a->get_MARKer(r); });
  }
  ComPtr<ISCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer_POSition> PositionNode(std::int32_t channel, std::int32_t trace) {
    return Child<ISCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer_POSition>(
        [&](auto** r) { return MarkerNode(channel, trace)->get_POSition(r); });
  }
};

// The two switches of the one display mode, each leaving the other as it is: data only with a
// stored memory, then memory on (both), data off (memory), memory off (none), data on (data).
TEST_F(DisplayTraceNodes, DataAndMemorySwitchesStepThroughTheDisplayModes) {
  TTrace& trace = TraceOf(0, 0);
  // A memory has to be stored first: without one, switching the memory on leaves only the data
  // shown, and the first step would fail.
  trace.Memories().Memorize();
  trace.SetTraceDisplay(kDisplayData);
  const auto data = TraceNode(1, 1);
  const auto memory = MemoryNode(1, 1);
  // The second query continues at the level of the first, so one reply carries both switches, data
  // before memory, as in "1;0".
  const std::string both = "DISP:WIND1:TRAC1:STAT?;MEM?";
  struct Step {
    bool memorySwitch, on;
    int mode;
    const char* reads;
  };
  // Each step starts from the mode the one before it left, so the order matters. From data only,
  // the modes run through both, memory and none, and back to data.
  const Step steps[] = {{true, true, kDisplayDataAndMemory, "1;1"},
                        {false, false, kDisplayMemory, "0;1"},
                        {true, false, kDisplayOff, "0;0"},
                        {false, true, kDisplayData, "1;0"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.mode);
    const ShownRow put{u"STATe", Call::Put, {s.on ? True() : False()}, com::S_OK, "", both, s.reads};
    // The two nodes are pointers to different interfaces, so one expression cannot choose between
    // them; the whole call is chosen instead.
    s.memorySwitch ? Run(memory, {put}) : Run(data, {put});
    EXPECT_EQ(trace.Settings().TraceDisplay, s.mode);
    // Works out from the mode what each switch should read, data first. For kDisplayMemory this
    // gives false and true.
    const bool shows[] = {s.mode == kDisplayData || s.mode == kDisplayDataAndMemory,
                          s.mode == kDisplayMemory || s.mode == kDisplayDataAndMemory};
    Run(data, {{u"STATe", Call::Get, {}, com::S_OK, shows[0] ? "bool:1" : "bool:0"}});
    Run(memory, {{u"STATe", Call::Get, {}, com::S_OK, shows[1] ? "bool:1" : "bool:0"}});
  }
}

TEST_F(DisplayTraceNodes, MemoryOnWithoutAStoredMemoryLeavesTheDataShown) {
  TTrace& trace = TraceOf(0, 0);
  // The case rests on a new trace having no memory, so this is checked before the put.
  ASSERT_EQ(trace.Memories().MemoryCount(), 0);
  // The put reports success although it has no effect; only reading back shows that the memory
  // stayed off.
  Run(MemoryNode(1, 1), {{u"STATe", Call::Put, {True()}, com::S_OK, "", "DISP:WIND1:TRAC1:MEM?", "0"},
                         {u"STATe", Call::Get, {}, com::S_OK, "bool:0"}});
  EXPECT_EQ(trace.Settings().TraceDisplay, kDisplayData);
}

TEST_F(DisplayTraceNodes, ReadoutPositionInPercentClampedAndNaNIgnored) {
  const std::string x = "DISP:WIND1:TRAC1:ANN:MARK:POS:X?", y = "DISP:WIND1:TRAC1:ANN:MARK:POS:Y?";
  // The NaN row follows 37.5 so that an ignored value can be told from one clamped to 0 or 100. Y
  // is written last and must not disturb X.
  Run(PositionNode(1, 1), {
      {u"X", Call::Put, {Variant::R8(150)}, com::S_OK, "", x, ScpiReal(100)},
      {u"X", Call::Get, {}, com::S_OK, "r8:100"},
      {u"X", Call::Put, {Variant::R8(-20)}, com::S_OK, "", x, ScpiReal(0)},
      {u"X", Call::Put, {Variant::R8(37.5)}, com::S_OK, "", x, ScpiReal(37.5)},
      {u"X", Call::Get, {}, com::S_OK, "r8:37.5"},
      {u"X", Call::Put, {Variant::R8(std::nan(""))}, com::S_OK, "", x, ScpiReal(37.5)},
      {u"Y", Call::Put, {Variant::R8(250)}, com::S_OK, "", y, ScpiReal(100)},
      {u"Y", Call::Put, {Variant::R8(12.5)}, com::S_OK, "", y, ScpiReal(12.5)},
      {u"Y", Call::Get, {}, com::S_OK, "r8:12.5"},
  });
  // The node works in percent but the setting holds a fraction, so 37.5 is stored as 0.375.
  EXPECT_DOUBLE_EQ(TraceOf(0, 0).Settings().MarkerXPos, 0.375);
}

// Each trace has its own marker set: the memory values of trace 1 leave trace 2's setting,
// also while the channel's markers are coupled.
TEST_F(DisplayTraceNodes, MemoryAnnotationBelongsToOneTraceAlsoWithCoupledMarkers) {
  // Trace 2 must exist, or its node would answer with a refusal instead of its own setting.
  ASSERT_EQ(Ask("CALC1:PAR:COUN 2;:SYST:ERR?"), "0,\"No error\"");
  // Coupling is switched on before the put, since a value shared between coupled traces would show
  // up only then.
  ViewOf(0).Channel().SetMarkersCoupled(true);
  Run(MarkerNode(1, 1), {{u"MEMory", Call::Put, {True()}}, {u"MEMory", Call::Get, {}, com::S_OK, "bool:1"}});
  Run(MarkerNode(1, 2), {{u"MEMory", Call::Get, {}, com::S_OK, "bool:0"}});
  // The same result read from the marker sets themselves, where index 0 is trace 1 and index 1 is
  // trace 2.
  EXPECT_TRUE(TraceOf(0, 0).Markers().MemoryValue);
  EXPECT_FALSE(TraceOf(0, 1).Markers().MemoryValue);
  Run(MarkerNode(1, 1), {{u"MEMory", Call::Put, {False()}}, {u"MEMory", Call::Get, {}, com::S_OK, "bool:0"}});
}

// TRACe() by name without its number addresses trace 1; a number beyond the channel's traces
// makes a node whose leaves refuse.
TEST_F(DisplayTraceNodes, TheTraceNumberDefaultsToOneAndIsCheckedByTheLeaves) {
  ASSERT_EQ(Ask("CALC1:PAR:COUN 2;:SYST:ERR?"), "0,\"No error\"");
  const auto window = Child<ISCPI_DISPlay_WINDow>([&](auto** r) { return display->get_WINDow(1, r); });
  Variant made;
  ASSERT_EQ(CallByName(*window.Get(), u"TRACe", com::kDispatchPropertyGet, {}, &made), com::S_OK);
  ASSERT_EQ(made.Type(), com::VT_DISPATCH);
  // Starts with the data shown, so that the reply 0 below proves that the call by name reached
  // trace 1 and changed it.
  TraceOf(0, 0).SetTraceDisplay(kDisplayData);
  Run(ComPtr<ISCPI_DISPlay_WINDow_TRACe>::Share(static_cast<ISCPI_DISPlay_WINDow_TRACe*>(made.DispatchValue())),
      {{u"STATe", Call::Put, {False()}, com::S_OK, "", "DISP:WIND1:TRAC1:STAT?", "0"}});
  // With two traces, 3 is the first number beyond them. Both get and put refuse with 202, the
  // result for a bad trace number.
  Run(TraceNode(1, 3), {{u"STATe", Call::Get, {}, Refused(202)}, {u"STATe", Call::Put, {True()}, Refused(202)}});
  Run(PositionNode(1, 0), {{u"X", Call::Put, {Variant::R8(50)}, Refused(202)}});
  // Here the window is at fault, not the trace: window 3 is not in use, which gives 201 although
  // trace number 1 is in range.
  Run(MarkerNode(3, 1), {{u"MEMory", Call::Get, {}, Refused(201)}});
}

TEST_F(DisplayTraceNodes, ScaleValuesAreClampedAndNonFiniteLevelsIgnored) {
  ASSERT_EQ(Ask("DISP:SPL 2;:SYST:ERR?"), "0,\"No error\"");
  const auto scale = ScaleNode(1, 1);
  const std::string pdiv = "DISP:WIND1:TRAC1:Y:PDIV?", rlev = "DISP:WIND1:TRAC1:Y:RLEV?",
                    rpos = "DISP:WIND1:TRAC1:Y:RPOS?";
  // The division is clamped to 1e-17 to 1e20, so 0 gives the lower limit and 1e30 the upper one,
  // and NaN then leaves 1e20. For the level, infinities are ignored like NaN and not clamped, so
  // -20 stays. The position is limited to 0 to 10: -1 gives 0 and 99 gives 10.
  Run(scale, {
      {u"PDIVision", Call::Put, {Variant::R8(5)}, com::S_OK, "", pdiv, ScpiReal(5)},
      {u"PDIVision", Call::Get, {}, com::S_OK, "r8:5"},
      {u"PDIVision", Call::Put, {Variant::R8(0)}, com::S_OK, "", pdiv, ScpiReal(1e-17)},
      {u"PDIVision", Call::Put, {Variant::R8(1e30)}, com::S_OK, "", pdiv, ScpiReal(1e20)},
      {u"PDIVision", Call::Put, {Variant::R8(std::nan(""))}, com::S_OK, "", pdiv, ScpiReal(1e20)},
      {u"RLEVel", Call::Put, {Variant::R8(-20)}, com::S_OK, "", rlev, ScpiReal(-20)},
      {u"RLEVel", Call::Put, {Variant::R8(std::nan(""))}, com::S_OK, "", rlev, ScpiReal(-20)},
      {u"RLEVel", Call::Put, {Variant::R8(HUGE_VAL)}, com::S_OK, "", rlev, ScpiReal(-20)},
      {u"RLEVel", Call::Put, {Variant::R8(-HUGE_VAL)}, com::S_OK, "", rlev, ScpiReal(-20)},
      {u"RLEVel", Call::Get, {}, com::S_OK, "r8:-20"},
      {u"RPOSition", Call::Put, {Variant::I4(-1)}, com::S_OK, "", rpos, "0"},
      {u"RPOSition", Call::Put, {Variant::I4(99)}, com::S_OK, "", rpos, "10"},
      {u"RPOSition", Call::Put, {Variant::I4(3)}, com::S_OK, "", rpos, "3"},
      {u"RPOSition", Call::Get, {}, com::S_OK, "i4:3"},
  });
}

// Each format keeps its own scale: after the trace's format changes, the members read and
// write that format's values.
TEST_F(DisplayTraceNodes, ScaleMembersFollowTheCurrentFormat) {
  // One node serves the whole test, so it must look up the trace's format at each call and not
  // keep the one it was made under.
  const auto scale = ScaleNode(1, 1);
  TTrace& trace = TraceOf(0, 0);
  trace.Scales().SetFormat(0);
  Run(scale, {{u"PDIVision", Call::Put, {Variant::R8(7)}, com::S_OK, "", "DISP:WIND1:TRAC1:Y:PDIV?", ScpiReal(7)}});
  trace.Scales().SetFormat(1);
  const double other = trace.CurrentFormat().ScaleDiv;
  // If the second format happened to have 7 as well, the reads below could not tell the two scales
  // apart.
  ASSERT_NE(other, 7);
  Run(scale, {{u"PDIVision", Call::Get, {}, com::S_OK, "r8:" + ShownNumber(other)},
               {u"RLEVel", Call::Put, {Variant::R8(12.5)}, com::S_OK, "", "DISP:WIND1:TRAC1:Y:RLEV?", ScpiReal(12.5)}});
  // Going back must bring back the 7 written before the change, untouched by the calls made under
  // the other format.
  trace.Scales().SetFormat(0);
  Run(scale, {{u"PDIVision", Call::Get, {}, com::S_OK, "r8:7"}});
  EXPECT_NE(trace.CurrentFormat().ReferenceValue, 12.5) << "the other format's level";
}

TEST_F(DisplayTraceNodes, AutoScaleCoversAKnownResponse) {
  // The response below holds 4 points, so the sweep is set to the same length before the data goes
  // in.
  ASSERT_EQ(Ask("SENS1:SWE:POIN 4;:SYST:ERR?"), "0,\"No error\"");
  TTrace& trace = TraceOf(0, 0);
  trace.Scales().SetFormat(6);  // the real part
  TScanRange& range = *ViewOf(0).Channel().ScanRange;
  const std::vector<double> s11 = {-0.2, 0, 0.17, 0, 0, 0, 0.1, 0};  // re, im of 4 points
  range.SetMeasuredData(0, 0, s11);
  // The trace's values are derived from the measured data, so they are brought up to date before
  // AUTO looks at them.
  trace.RecalculateAll();
  const auto scale = ScaleNode(1, 1);
  Run(scale, {{u"AUTO", Call::Method, {}}});
  // The real parts are -0.2, 0.17, 0 and 0.1, a span of 0.37, which takes 7.4 divisions of 0.05.
  // The tolerance allows for rounding in the computed step.
  EXPECT_NEAR(trace.CurrentFormat().ScaleDiv, 0.05, 1e-15);
  // Compared with the computed value and not with a literal 0.05, which may differ in its last
  // digits.
  EXPECT_EQ(Ask("DISP:WIND1:TRAC1:Y:PDIV?"), ScpiReal(trace.CurrentFormat().ScaleDiv));
}

// Nodes are made for any numbers; each leaf checks them through the accessor, every time.
TEST_F(DisplayTraceNodes, IndicesAreCheckedByEveryLeafAtEveryCall) {
  ASSERT_EQ(Ask("DISP:SPL 2;:SYST:ERR?"), "0,\"No error\"");
  struct Case {
    std::int32_t channel, trace;
    com::HRESULT hr;
  };
  const int traces = ViewOf(0).Channel().TraceCount();
  // With two windows in use, 3 is refused just like 17 or a negative number. The last case is the
  // valid one: it shows that the same three calls succeed when only the indices differ.
  const Case cases[] = {{0, 1, Refused(201)},  {3, 1, Refused(201)},  {17, 1, Refused(201)}, {kMinI4, 1, Refused(201)},
                        {1, 0, Refused(202)},  {1, 17, Refused(202)}, {1, traces + 1, Refused(202)},
                        {2, 1, com::S_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channel) + "," + std::to_string(c.trace));
    const auto scale = ScaleNode(c.channel, c.trace);
    // A get, a put and a method, so that each kind of call is seen to make the check.
    Run(scale, {{u"PDIVision", Call::Get, {}, c.hr},
                 {u"RPOSition", Call::Put, {Variant::I4(2)}, c.hr},
                 {u"AUTO", Call::Method, {}, c.hr}});
  }
  // A node kept while its window goes out of use fails from then on.
  const auto kept = ScaleNode(2, 1);
  // This read has to succeed first; it shows that the later refusal comes from the change of
  // layout and not from the node.
  Run(kept, {{u"PDIVision", Call::Get, {}, com::S_OK}});
  ASSERT_EQ(Ask("DISP:SPL 1;:SYST:ERR?"), "0,\"No error\"");
  // Layout 1 leaves one window in use, so the node made for window 2 now gives 201, the same as a
  // node made for an unused window.
  Run(kept, {{u"PDIVision", Call::Get, {}, Refused(201)}});
}

}  // namespace
}  // namespace orbel::automation::test
