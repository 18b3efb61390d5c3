// The markers, their searches, bandwidth and flatness, data math, smoothing, statistics and the
// analysis functions through the tree, on responses written with SDATa: two peaks of known
// excursion, target crossings both ways, a flat trace. Each row runs through the member's slot
// and by name; the readouts equal what the SCPI queries of the same trace answer.
#include "automation/calculate/analysis_objects.h"
#include "automation/calculate/marker_function_objects.h"
#include "automation/calculate/marker_objects.h"
#include "automation/calculate/trace_math_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation/data_conversions.h"
#include "automation/variant_to_double_vector.h"
#include "calculate_tree.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::automation::test {
namespace marker_objects_test {
namespace {

// The two ends of the 32-bit range are passed as marker numbers and counts. Turning kMin into an
// index by subtracting 1 would overflow, so members get through these rows only if they compare
// the number with its limits before doing arithmetic on it.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::vector<double> Doubles(const com::Variant& v) {
  std::vector<double> out;
  VariantToDoubleVector(v, out);
  return out;
}

// The tolerance is relative above 1 and absolute below it: 1e-8 of 1.3e9 Hz allows 13 Hz, while a
// level of -20 dB must agree within 2e-7. A size mismatch ends this helper but not its caller, and
// keeps the loop from indexing past the shorter vector.
void ExpectNearly(const std::vector<double>& a, const std::vector<double>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-8 * std::max(1.0, std::fabs(b[i]))) << i;
}

// 11 points from 1 to 2 GHz: peaks at 1.3 GHz (-0.915 dB) and 1.7 GHz (-3.098 dB), the lowest
// point at 1 GHz (-20 dB).
constexpr double kMagnitudes[] = {0.1, 0.2, 0.5, 0.9, 0.5, 0.3, 0.6, 0.7, 0.4, 0.2, 0.15};

// Fixture with one LogMag trace of S21 over the 11 magnitudes above, point i lying at 1 + 0.1 * i
// GHz. The C++ accessors count channels, traces and markers from 0, whereas the automation objects
// and SCPI count from 1, so MarkerNode(5) and Marker(4) are the same marker, and index 15 is the
// reference marker, number 16.
class MarkerTree : public CalculateTree {
protected:
  MarkerTree() { Reset(); }
  // Puts back what the rows of the first test change. It is passed to RunMemberRows as the
  // restoring step, which is why a row there can read DISCrete as 0 straight after a row that
  // wrote 1.
  void Reset() {
    Channel(0).SetTraceCount(1);
    Trace(0, 0).SetMeasParameter(1, 1, 0);  // S21, LogMag
    Trace(0, 0).Scales().SetFormat(0);
    Trace(0, 0).Markers().SetBandwidthValue(-3);
    // Real and imaginary parts alternate. With the imaginary parts at 0 the level of a point is 20
    // * log10(m), so 0.5 reads -6.02 dB and 0.1 reads -20 dB.
    std::vector<double> v;
    for (const double m : kMagnitudes) {
      v.push_back(m);
      v.push_back(0);
    }
    SetS(0, 1, 0, v);
    SetMarkerCountTo(0);
    Channel(0).SetMarkersCoupled(true);
    Trace(0, 0).Markers().SetDiscrete(false);
  }
  // Sets all 16 markers one by one instead of going through COUNt, so the state does not depend on
  // the member being tested. The reference marker at index 15 comes on only for n = 16.
  void SetMarkerCountTo(int n) {
    for (int i = 0; i < 16; ++i) Trace(0, 0).Markers().Marker(i).SetEnabled(i < n);
  }
  TMarker& Marker(int i) { return Trace(0, 0).Markers().Marker(i); }
  // Getting the object succeeds for numbers outside 1..16 too; it is the members called on it that
  // refuse.
  com::ComPtr<ISCPI_CALCulate_SELected_MARKer> MarkerNode(std::int32_t mk) {
    return Child<ISCPI_CALCulate_SELected_MARKer>([&](auto** r) { return Selected(1)->get_MARKer(mk, r); });
  }
  std::vector<double> Scpi(const std::string& query) { return orbel::test::SplitReals(Ask(query)); }
  // A getter's array against the SCPI query of the same readout.
  RowCheck SameAs(std::string query) {
    // The query is captured by value because the returned check runs long after SameAs has ended.
    // It is sent only when the row runs, so both readings come from the same marker state.
    return [this, query](const com::Variant& v) { ExpectNearly(Doubles(v), Scpi(query)); };
  }
};

TEST_F(MarkerTree, MarkersOfTheActiveTrace) {
  const auto marker = MarkerNode(5);
  // Rows start with no marker on, hence the 204 refusals. COUNt clamps instead of refusing: -5 and
  // kMin give 0, 40 gives 16. A count of 15 leaves the reference marker off, and the lower-case
  // name finds the same member. DATA begins with the number of markers, so with none on it is a
  // single 0.
  const MemberRow rows[] = {
      Reads("STATe", Flag(0)),
      Refuses(Call::Get, "X", {}, 204, u"Marker not enabled"),
      Refuses(Call::Get, "Y", {}, 204, u"Marker not enabled"),
      Refuses(Call::Put, "_SET", {Str("CENT")}, 204, u"Marker not enabled"),
      Refuses(Call::Put, "POSition", {Str("STOP")}, 204, u"Marker not enabled"),
      Writes("STATe", Flag(1), [&](auto&) {
        // Turning on marker 5 also turns on markers 1 to 4, but leaves the reference marker alone.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(Marker(i).Enabled) << i;
        EXPECT_FALSE(Marker(15).Enabled);
      }),
      Runs("ACTivate", {}, [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().ActiveMarkerIndex(), 4); }),
      Writes("COUNt", I4(-5), [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().GetEnabledCount(), 0); }),
      Writes("COUNt", I4(40), [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().GetEnabledCount(), 16); }),
      Writes("count", I4(15), [&](auto&) { EXPECT_FALSE(Marker(15).Enabled); }),
      Writes("COUNt", I4(kMin), [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().GetEnabledCount(), 0); }),
      ReadsAs("DATA", [](const com::Variant& v) { EXPECT_EQ(Doubles(v), std::vector<double>{0}); }),
      Writes("DISCrete", Flag(1), [&](auto&) { EXPECT_TRUE(Trace(0, 0).Markers().Discrete); }),
      Reads("DISCrete", Flag(0)),
      Writes("COUPle", Flag(0), [&](auto&) { EXPECT_FALSE(Channel(0).MarkersCoupled); }),
  };
  RunMemberRows(*marker.Get(), ISCPI_CALCulate_SELected_MARKer::kInfo, rows, [&] { Reset(); });

  // Numbers outside 1..16: the marker's own members refuse, the set's members work.
  for (const std::int32_t mk : {0, 17, kMin, kMax}) {
    SCOPED_TRACE(mk);
    // COUNt, COUPle and DISCrete belong to the whole set of markers, so they answer whatever
    // number the object was made with. The other members need a real marker and refuse with 203
    // before any question of its being enabled.
    const MemberRow outside[] = {
        Refuses(Call::Get, "STATe", {}, 203, u"Marker index out of range"),
        Refuses(Call::Put, "STATe", {Flag(1)}, 203, u"Marker index out of range"),
        Refuses(Call::Get, "X", {}, 203, u"Marker index out of range"),
        Refuses(Call::Get, "Y", {}, 203, u"Marker index out of range"),
        Refuses(Call::Method, "ACTivate", {}, 203, u"Marker index out of range"),
        Refuses(Call::Put, "_SET", {Str("STAR")}, 203, u"Marker index out of range"),
        Refuses(Call::Put, "POSition", {Str("STAR")}, 203, u"Marker index out of range"),
        Reads("COUNt", I4(0)),
        Reads("COUPle", Flag(1)),
        Reads("DISCrete", Flag(0)),
    };
    RunMemberRows(*MarkerNode(mk).Get(), ISCPI_CALCulate_SELected_MARKer::kInfo, outside, [&] { Reset(); });
  }
  // Channel 17 does not exist. The objects are still handed out, and even the members that ignore
  // the marker number refuse, because they have to reach the channel first.
  const MemberRow channelRows[] = {Refuses(Call::Get, "COUNt", {}, 201, u"Channel index out of range"),
                                   Refuses(Call::Get, "COUPle", {}, 201, u"Channel index out of range")};
  RunMemberRows(*Child<ISCPI_CALCulate_SELected_MARKer>([&](auto** r) { return Selected(17)->get_MARKer(1, r); }).Get(),
                ISCPI_CALCulate_SELected_MARKer::kInfo, channelRows);
}

TEST_F(MarkerTree, ReferenceMarkerPlacesAndMarkerTo) {
  const auto reference = Child<ISCPI_CALCulate_SELected_MARKer_REFerence>(
      [&](auto** r) { return MarkerNode(1)->get_REFerence(r); });
  // Unlike an ordinary marker, the reference marker comes on without the lower-numbered ones.
  ASSERT_EQ(reference->put_STATe(1), com::S_OK);
  EXPECT_TRUE(Marker(15).Enabled);
  EXPECT_FALSE(Marker(0).Enabled) << "the reference marker alone";
  // The reference has its place before marker 1 is used, since marker 1 then reads and writes
  // offsets from it: 0.4e9 written to X means 1.3e9 + 0.4e9 = 1.7e9 on the axis.
  Marker(15).SetStimulus(1.3e9);
  const auto first = MarkerNode(1);
  const auto last = MarkerNode(16);
  ASSERT_EQ(first->put_STATe(1), com::S_OK);
  // GetStimulus answers the absolute place, X the offset. An offset of 1e12 stops at the end of
  // the axis, 2e9; a NaN is accepted without moving the marker; an unknown _SET word succeeds and
  // leaves the sweep centre at 1.5 GHz.
  const MemberRow rows[] = {
      Writes("X", R8(0.4e9), [&](auto&) { EXPECT_DOUBLE_EQ(Marker(0).GetStimulus(), 1.7e9); }),
      Reads("X", R8(0.4e9)),
      ReadsAs("Y", SameAs("CALC1:MARK1:Y?")),
      ReadsAs("DATA", [&](const com::Variant& v) {
        // The layout is the count followed by three values for each marker, starting with its
        // stimulus: 1 + 2 * 3 = 7, with marker 1 from index 1 and the reference from index 4.
        const std::vector<double> d = Doubles(v);
        ASSERT_EQ(d.size(), 7u);  // 2, marker 1 relative, the reference marker absolute
        EXPECT_EQ(d[0], 2);
        EXPECT_DOUBLE_EQ(d[1], 0.4e9);
        EXPECT_DOUBLE_EQ(d[4], 1.3e9);
        ExpectNearly(d, Scpi("CALC1:MARK:DATA?"));
      }),
      Writes("X", R8(1e12), [&](auto&) { EXPECT_DOUBLE_EQ(Marker(0).GetStimulus(), 2e9); }),
      Writes("X", R8(std::nan("")), [&](auto&) { EXPECT_DOUBLE_EQ(Marker(0).GetStimulus(), 1.7e9); }),
      Writes("_SET", Str("nothing"), [&](auto&) { EXPECT_EQ(Ask("SENS1:FREQ:CENT?"), "+1.5000000000E+09"); }),
  };
  // SetStimulus takes the offset as X does while the reference is on, so the restoring step puts
  // marker 1 back at 1.7e9. The NaN row relies on that place.
  RunMemberRows(*first.Get(), ISCPI_CALCulate_SELected_MARKer::kInfo, rows, [&] { Marker(0).SetStimulus(0.4e9); });
  double x = 0;
  ASSERT_EQ(last->get_X(&x), com::S_OK);
  EXPECT_DOUBLE_EQ(x, 1.3e9) << "the reference marker reads absolutely";
  // The centre goes to the marker's absolute 1.7 GHz, not to its offset of 0.4 GHz. This moves the
  // sweep axis that the expectations above are based on, so it has to follow them.
  ASSERT_EQ(first->put_m_SET(com::Bstr(u"center")), com::S_OK);
  EXPECT_EQ(Ask("SENS1:FREQ:CENT?"), "+1.7000000000E+09");
  ASSERT_EQ(reference->put_STATe(0), com::S_OK);
  EXPECT_EQ(Error(), "0,\"No error\"");
}

TEST_F(MarkerTree, SearchesBandwidthAndFlatness) {
  const auto search = Child<ISCPI_CALCulate_SELected_MARKer_FUNCtion>([&](auto** r) { return MarkerNode(1)->get_FUNCtion(r); });
  const MemberRow off[] = {Refuses(Call::Method, "EXECute", {}, 204, u"Marker not enabled"),
                           Refuses(Call::Get, "TYPE", {}, 204, u"Marker not enabled")};
  RunMemberRows(*search.Get(), ISCPI_CALCulate_SELected_MARKer_FUNCtion::kInfo, off);
  // Places the marker in the valley between the peaks, so a search that does nothing cannot pass
  // for one that found 1.3 GHz. The search settings are left alone on purpose of the rows below,
  // where a read expects the value written just before it.
  const auto on = [&] {
    SetMarkerCountTo(1);
    Marker(0).SetStimulus(1.5e9);
  };
  // The order matters: EXECute searches with the MAX written by the first row. The unknown word
  // "bogus" is accepted but leaves MAX in force, and long words are read back in their short form.
  const MemberRow rows[] = {
      Writes("TYPE", Str("MAXimum")),
      Reads("TYPE", Str("MAX")),
      Writes("TYPE", Str("bogus"), [&](auto&) { EXPECT_EQ(Marker(0).GetSearchTypeText(), "MAX"); }),
      Runs("EXECute", {}, [&](auto&) { EXPECT_DOUBLE_EQ(Marker(0).GetStimulus(), 1.3e9); }),
      Writes("PEXCursion", R8(8)),
      Reads("PEXCursion", R8(8)),
      Writes("TARGet", R8(-10)),
      Reads("TARGet", R8(-10)),
      Writes("TTRansition", Str("NEGative")),
      Reads("TTRansition", Str("NEG")),
      Writes("PPOLarity", Str("BOTH")),
      Reads("PPOLarity", Str("BOTH")),
      Writes("TRACking", Flag(1), [&](auto&) { EXPECT_TRUE(Marker(0).Tracking); }),
  };
  RunMemberRows(*search.Get(), ISCPI_CALCulate_SELected_MARKer_FUNCtion::kInfo, rows, on);
  on();
  ASSERT_EQ(search->put_TYPE(com::Bstr(u"MIN")), com::S_OK);
  ASSERT_EQ(search->EXECute(), com::S_OK);
  EXPECT_DOUBLE_EQ(Marker(0).GetStimulus(), 1e9);

  // The search range keeps a MAX search to its part of the axis.
  const auto range = Child<ISCPI_CALCulate_SELected_MARKer_FUNCtion_DOMain>([&](auto** r) { return search->get_DOMain(r); });
  // The part from 1.55 to 2 GHz leaves out the higher peak at 1.3 GHz, so the maximum found is the
  // 0.7 at 1.7 GHz. The marker stands at 1 GHz from the MIN search, so reaching it takes a real
  // move.
  ASSERT_EQ(range->put_STARt(1.55e9), com::S_OK);
  ASSERT_EQ(range->put_STOP(2e9), com::S_OK);
  ASSERT_EQ(range->put_STATe(1), com::S_OK);
  ASSERT_EQ(search->put_TYPE(com::Bstr(u"MAX")), com::S_OK);
  ASSERT_EQ(search->EXECute(), com::S_OK);
  EXPECT_DOUBLE_EQ(Marker(0).GetStimulus(), 1.7e9);
  ASSERT_EQ(range->put_STATe(0), com::S_OK);

  // Bandwidth about the maximum: centre at the 1.3 GHz peak, edges where the trace falls 3 dB.
  const auto bandwidth = Child<ISCPI_CALCulate_SELected_MARKer_BWIDth>([&](auto** r) { return MarkerNode(1)->get_BWIDth(r); });
  // DATA holds width, centre, Q and the level at the reference. Both neighbours of the peak are
  // 0.5, about 5.1 dB below it, so each 3 dB edge lies within one point of 1.3 GHz; the centre is
  // allowed half the 0.1 GHz spacing.
  const MemberRow bandwidthRows[] = {
      ReadsAs("DATA", [&](const com::Variant& v) {
        const std::vector<double> d = Doubles(v);
        ASSERT_EQ(d.size(), 4u);
        EXPECT_GT(d[0], 0.0);
        EXPECT_NEAR(d[1], 1.3e9, 0.05e9);
        EXPECT_NEAR(d[2], d[1] / d[0], 1e-9 * d[2]);
        EXPECT_NEAR(d[3], 20 * std::log10(0.9), 1e-9);
        ExpectNearly(d, Scpi("CALC1:MARK1:BWID:DATA?"));
      }),
      Writes("TYPE", Str("notch"), [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().GetBandwidthTypeText(), "NOTC"); }),
      Writes("THReshold", R8(-6), [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().BandwidthValue, -6); }),
      Reads("THReshold", R8(-3)),
      Writes("STATe", Flag(1), [&](auto&) { EXPECT_TRUE(Trace(0, 0).Markers().BandwidthSearch); }),
      Writes("REFerence", Str("MINimum"), [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().GetBandwidthRefText(), "MIN"); }),
      Reads("REFerence", Str("MAX")),
      Writes("REFerence", Str("marker"), [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().GetBandwidthRefText(), "MARK"); }),
  };
  // These rows change type, reference, threshold and state, so all four are restored as well as
  // the marker. That is why THReshold reads -3 after a row wrote -6, and REFerence reads MAX after
  // MIN.
  RunMemberRows(*bandwidth.Get(), ISCPI_CALCulate_SELected_MARKer_BWIDth::kInfo, bandwidthRows, [&] {
    on();
    Trace(0, 0).Markers().SetBandwidthTypeText("BPAS");
    Trace(0, 0).Markers().SetBandwidthRefText("MAX");
    Trace(0, 0).Markers().SetBandwidthValue(-3);
    Trace(0, 0).Markers().SetBandwidthSearch(false);
  });
  // With the marker as the reference, the readout of a marker that is off, or not there.
  on();
  // With MARK the object's own number chooses the reference. Only marker 1 is on, so number 2 is
  // refused with 204, worded "not active" here where the marker's own members say "not enabled",
  // and number 17 with 203.
  ASSERT_EQ(bandwidth->put_REFerence(com::Bstr(u"MARK")), com::S_OK);
  const MemberRow markerReference[] = {Refuses(Call::Get, "DATA", {}, 204, u"Marker not active")};
  RunMemberRows(*Child<ISCPI_CALCulate_SELected_MARKer_BWIDth>([&](auto** r) { return MarkerNode(2)->get_BWIDth(r); }).Get(),
                ISCPI_CALCulate_SELected_MARKer_BWIDth::kInfo, markerReference);
  const MemberRow markerOutside[] = {Refuses(Call::Get, "DATA", {}, 203, u"Marker index out of range")};
  RunMemberRows(*Child<ISCPI_CALCulate_SELected_MARKer_BWIDth>([&](auto** r) { return MarkerNode(17)->get_BWIDth(r); }).Get(),
                ISCPI_CALCulate_SELected_MARKer_BWIDth::kInfo, markerOutside);
  // Both edges on the marker's own point (the valley at 1.5 GHz, a threshold of 0): a bandwidth
  // of 0, and Q reads 0 rather than a division by zero.
  ASSERT_EQ(bandwidth->put_THReshold(0), com::S_OK);
  // Marker 1 still stands at 1.5 GHz from the last call of on, where the magnitude is 0.3, so the
  // level is about -10.46 dB. Moving the marker before this point would change the expected centre
  // and level.
  const MemberRow zeroWidth[] = {ReadsAs("DATA", [&](const com::Variant& v) {
    const std::vector<double> d = Doubles(v);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], 0);
    EXPECT_DOUBLE_EQ(d[1], 1.5e9);
    EXPECT_EQ(d[2], 0);
    EXPECT_NEAR(d[3], 20 * std::log10(0.3), 1e-9);
    ExpectNearly(d, Scpi("CALC1:MARK1:BWID:DATA?"));
  })};
  RunMemberRows(*bandwidth.Get(), ISCPI_CALCulate_SELected_MARKer_BWIDth::kInfo, zeroWidth);
  ASSERT_EQ(bandwidth->put_THReshold(-3), com::S_OK);

  // Flatness between markers 1 and 2: span, gain, slope; 200 while the readout is off.
  const auto math = Child<ISCPI_CALCulate_SELected_MARKer_MATH>([&](auto** r) { return MarkerNode(1)->get_MATH(r); });
  const auto flatness = Child<ISCPI_CALCulate_SELected_MARKer_MATH_FLATness>([&](auto** r) { return math->get_FLATness(r); });
  const auto flatRange =
      Child<ISCPI_CALCulate_SELected_MARKer_MATH_FLATness_DOMain>([&](auto** r) { return flatness->get_DOMain(r); });
  SetMarkerCountTo(0);
  // Without the two markers the write of STATe returns success but does not take effect, so the
  // readout stays off.
  const MemberRow offRows[] = {Refuses(Call::Get, "DATA", {}, 200, u"Execution error"),
                               Writes("STATe", Flag(1), [&](auto&) { EXPECT_FALSE(Trace(0, 0).Markers().Flatness); })};
  RunMemberRows(*flatness.Get(), ISCPI_CALCulate_SELected_MARKer_MATH_FLATness::kInfo, offRows);
  SetMarkerCountTo(2);
  Marker(0).SetStimulus(1.2e9);
  Marker(1).SetStimulus(1.6e9);
  // The markers stand on the magnitudes 0.5 and 0.6: a span of 0.4e9, a gain of -6.02 dB and a
  // slope of -4.44 + 6.02 = 1.58 dB. DATA needs the preceding row, which now turns the readout on.
  const MemberRow flatRows[] = {
      Writes("STATe", Flag(1)),
      ReadsAs("DATA", [&](const com::Variant& v) {
        const std::vector<double> d = Doubles(v);
        ASSERT_EQ(d.size(), 4u);
        EXPECT_DOUBLE_EQ(d[0], 0.4e9);
        EXPECT_NEAR(d[1], 20 * std::log10(0.5), 1e-9);
        EXPECT_NEAR(d[2], 20 * std::log10(0.6) - 20 * std::log10(0.5), 1e-9);
        EXPECT_GT(d[3], 0.0);
        ExpectNearly(d, Scpi("CALC1:MARK:MATH:FLAT:DATA?"));
      }),
  };
  RunMemberRows(*flatness.Get(), ISCPI_CALCulate_SELected_MARKer_MATH_FLATness::kInfo, flatRows);
  // Marker numbers are stored less one, so STOP 2 is FlatnessStop 1, and a refused number leaves
  // it unchanged. The last row makes both ends marker 1, which turns the flatness readout off, so
  // it has to follow the others.
  const MemberRow rangeRows[] = {
      Reads("STARt", I4(1)),
      Reads("STOP", I4(2)),
      Refuses(Call::Put, "STARt", {I4(17)}, 203, u"Marker index out of range"),
      Refuses(Call::Put, "STARt", {I4(kMin)}, 203, u"Marker index out of range"),
      Refuses(Call::Put, "STOP", {I4(0)}, 203, u"Marker index out of range",
              [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().FlatnessStop, 1); }),
      Writes("STOP", I4(1), [&](auto&) { EXPECT_FALSE(Trace(0, 0).Markers().Flatness); }),
  };
  RunMemberRows(*flatRange.Get(), ISCPI_CALCulate_SELected_MARKer_MATH_FLATness_DOMain::kInfo, rangeRows);
  EXPECT_EQ(Error(), "0,\"No error\"");
}

TEST_F(MarkerTree, MathSmoothingStatisticsAndAnalysis) {
  const auto selected = Selected(1);
  const auto math = Child<ISCPI_CALCulate_SELected_MATH>([&](auto** r) { return selected->get_MATH(r); });
  // The rows build on each other: DIVide needs the memory that MEMorize fills. Unlike the search
  // type, an unknown word is refused, with 210, and a leading space counts as unknown. NORM reads
  // back as OFF, which leaves the plain trace for the statistics below.
  const MemberRow mathRows[] = {
      Runs("MEMorize", {}, [&](auto&) { EXPECT_EQ(Trace(0, 0).Settings().TraceDisplay, kDisplayDataAndMemory); }),
      Writes("FUNCtion", Str("DIVide")),
      Reads("FUNCtion", Str("DIV")),
      ReadsAs("FUNCtion", [&](auto&) {
        // data / memory of the same data: 0 dB at every point
        for (const double v : Doubles(GetTraceFData(Trace(0, 0)))) EXPECT_NEAR(v, 0.0, 1e-9);
      }),
      Refuses(Call::Put, "FUNCtion", {Str("xyz")}, 210, u"Invalid data math specifier"),
      Refuses(Call::Put, "FUNCtion", {Str(" DIV")}, 210, u"Invalid data math specifier"),
      Writes("FUNCtion", Str("NORM")),
      Reads("FUNCtion", Str("OFF")),
  };
  RunMemberRows(*math.Get(), ISCPI_CALCulate_SELected_MATH::kInfo, mathRows);

  const auto smoothing = Child<ISCPI_CALCulate_SELected_SMOothing>([&](auto** r) { return selected->get_SMOothing(r); });
  // The aperture is clamped to 0.01..20, so 50 reads 20 and 0 reads 0.01; a NaN keeps the last
  // value. Smoothing ends switched off, since a smoothed trace would lower the spreads expected
  // below.
  const MemberRow smoothingRows[] = {
      Writes("APERture", R8(50)),
      Reads("APERture", R8(20)),
      Writes("APERture", R8(0)),
      Reads("APERture", R8(0.01)),
      Writes("APERture", R8(std::nan(""))),
      Reads("APERture", R8(0.01)),
      Writes("STATe", Flag(1)),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0)),
  };
  RunMemberRows(*smoothing.Get(), ISCPI_CALCulate_SELected_SMOothing::kInfo, smoothingRows);

  // Statistics over the axis, then over the range of markers 2..3.
  const auto statistics = Child<ISCPI_CALCulate_SELected_MSTatistics>([&](auto** r) { return selected->get_MSTatistics(r); });
  const auto statRange =
      Child<ISCPI_CALCulate_SELected_MSTatistics_DOMain>([&](auto** r) { return statistics->get_DOMain(r); });
  const auto statMarkers =
      Child<ISCPI_CALCulate_SELected_MSTatistics_DOMain_MARKer>([&](auto** r) { return statRange->get_MARKer(r); });
  const MemberRow statisticsRows[] = {
      Writes("STATe", Flag(1)),
      Reads("STATe", Flag(1)),
      ReadsAs("DATA", [&](const com::Variant& v) {
        const std::vector<double> d = Doubles(v);
        ASSERT_EQ(d.size(), 3u);
        // The third value is the spread between highest and lowest level: -0.92 + 20 = 19.08 dB
        // over the whole axis. The first two are checked only against the SCPI answer.
        EXPECT_NEAR(d[2], 20 * std::log10(0.9) - 20 * std::log10(0.1), 1e-9);
        ExpectNearly(d, Scpi("CALC1:MST:DATA?"));
      }),
  };
  RunMemberRows(*statistics.Get(), ISCPI_CALCulate_SELected_MSTatistics::kInfo, statisticsRows);
  SetMarkerCountTo(3);
  Marker(1).SetStimulus(1.2e9);
  Marker(2).SetStimulus(1.4e9);
  // The range ends at markers 2 and 3, which SetMarkerCountTo(3) has turned on. The refused
  // numbers must leave both ends as written, because the reading after these rows uses them.
  const MemberRow markerRows[] = {
      Writes("STARt", I4(2)),
      Writes("STOP", I4(3)),
      Reads("STARt", I4(2)),
      Refuses(Call::Put, "STARt", {I4(kMin)}, 203, u"Marker index out of range",
              [&](auto&) { EXPECT_EQ(Trace(0, 0).Markers().StatStart, 1); }),
      Refuses(Call::Put, "STOP", {I4(17)}, 203, u"Marker index out of range"),
  };
  RunMemberRows(*statMarkers.Get(), ISCPI_CALCulate_SELected_MSTatistics_DOMain_MARKer::kInfo, markerRows);
  ASSERT_EQ(statRange->put_STATe(1), com::S_OK);
  com::Variant within;
  ASSERT_EQ(statistics->get_DATA(&within), com::S_OK);
  // From 1.2 to 1.4 GHz the magnitudes are 0.5, 0.9 and 0.5, so the spread shrinks to about 5.11
  // dB.
  EXPECT_NEAR(Doubles(within)[2], 20 * std::log10(0.9) - 20 * std::log10(0.5), 1e-9);
  ExpectNearly(Doubles(within), Scpi("CALC1:MST:DATA?"));

  // The analysis functions with their result lists.
  const auto function = Child<ISCPI_CALCulate_SELected_FUNCtion>([&](auto** r) { return selected->get_FUNCtion(r); });
  const auto functionRange = Child<ISCPI_CALCulate_SELected_FUNCtion_DOMain>([&](auto** r) { return function->get_DOMain(r); });
  const double dB[] = {20 * std::log10(0.9), 20 * std::log10(0.7)};
  struct Case {
    const char* type;
    double excursion;
    std::vector<double> pairs;  // (value, stimulus) each
  };
  // A peak counts by its rise above the valleys on both sides. The one at 1.7 GHz stands 7.36 dB
  // above the 0.3 at 1.5 GHz, so it passes an excursion of 3 but not 8; the one at 1.3 GHz clears
  // the same valley by 9.54 dB. PTP has no place on the axis and gives 0 as its stimulus.
  const Case cases[] = {
      {"MAX", 3, {dB[0], 1.3e9}},
      {"minimum", 3, {-20, 1e9}},
      {"PTP", 3, {dB[0] + 20, 0}},
      {"APE", 3, {dB[0], 1.3e9, dB[1], 1.7e9}},
      {"APE", 8, {dB[0], 1.3e9}},
      {"PEAK", 3, {dB[0], 1.3e9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.excursion));
    ASSERT_EQ(function->put_TYPE(Utf8ToBstr(c.type)), com::S_OK);
    ASSERT_EQ(function->put_PEXCursion(c.excursion), com::S_OK);
    // The result list is filled by EXECute from the type and excursion set before it; DATA and
    // POINts then read that list.
    ASSERT_EQ(function->EXECute(), com::S_OK);
    com::Variant data;
    ASSERT_EQ(function->get_DATA(&data), com::S_OK);
    ExpectNearly(Doubles(data), c.pairs);
    std::int32_t points = 0;
    ASSERT_EQ(function->get_POINts(&points), com::S_OK);
    // POINts counts the pairs, so it is half the number of values in DATA.
    EXPECT_EQ(points, static_cast<std::int32_t>(c.pairs.size() / 2));
    ExpectNearly(Doubles(data), Scpi("CALC1:FUNC:DATA?"));
  }
  // Target crossings: both ways, then falling only, within a range of the axis.
  const auto crossing = [](double x0, double v0, double v1) { return x0 + (-10 - v0) / (v1 - v0) * 0.1e9; };
  // Levels by point, v[i] at 1 + 0.1 * i GHz. The point at 2 GHz is left out because the trace
  // stays below -10 dB after 1.9 GHz, so no crossing needs it.
  const double v[] = {-20, 20 * std::log10(0.2), 20 * std::log10(0.5), dB[0], 20 * std::log10(0.5), 20 * std::log10(0.3),
                      20 * std::log10(0.6), dB[1], 20 * std::log10(0.4), 20 * std::log10(0.2)};
  // No restoring step is passed, so ATAR, the target of -10 and the final NEG stay in force for
  // the search within a range further down. The NaN target and infinite excursion are accepted
  // without being stored.
  const MemberRow functionRows[] = {
      Writes("TYPE", Str("ATARget")),
      Reads("TYPE", Str("ATAR")),
      Writes("TARGet", R8(-10)),
      Writes("TTRansition", Str("BOTH")),
      Runs("EXECute", {}, [&](auto&) {
        com::Variant d;
        ASSERT_EQ(function->get_DATA(&d), com::S_OK);
        ExpectNearly(Doubles(d), {-10, crossing(1.1e9, v[1], v[2]), -10, crossing(1.4e9, v[4], v[5]), -10,
                                  crossing(1.5e9, v[5], v[6]), -10, crossing(1.8e9, v[8], v[9])});
      }),
      Writes("TTRansition", Str("NEG")),
      Writes("TARGet", R8(std::nan("")), [&](auto&) { EXPECT_EQ(Trace(0, 0).Searches().GetFuncTarget(), -10); }),
      Writes("PEXCursion", R8(INFINITY), [&](auto&) { EXPECT_TRUE(std::isfinite(Trace(0, 0).Searches().GetFuncPeakExcursion())); }),
  };
  RunMemberRows(*function.Get(), ISCPI_CALCulate_SELected_FUNCtion::kInfo, functionRows);
  // A non-finite limit is accepted but keeps the earlier one, so the search after these rows runs
  // from 1.45 to 2 GHz.
  const MemberRow rangeRows[] = {
      Writes("STARt", R8(1.45e9)),
      Writes("STOP", R8(2e9)),
      Writes("STARt", R8(std::nan("")), [&](auto&) { EXPECT_EQ(Trace(0, 0).Searches().GetFuncStart(), 1.45e9); }),
      Writes("STOP", R8(-INFINITY), [&](auto&) { EXPECT_EQ(Trace(0, 0).Searches().GetFuncStop(), 2e9); }),
      Writes("STATe", Flag(1)),
      Reads("STATe", Flag(1)),
      Writes("COUPle", Flag(1)),
      Reads("COUPle", Flag(1)),
  };
  RunMemberRows(*functionRange.Get(), ISCPI_CALCulate_SELected_FUNCtion_DOMain::kInfo, rangeRows);
  ASSERT_EQ(function->EXECute(), com::S_OK);
  com::Variant falling;
  ASSERT_EQ(function->get_DATA(&falling), com::S_OK);
  // The falling crossings lie at about 1.490 and 1.834 GHz. The first is kept although its segment
  // begins at 1.4 GHz, outside the range, because the crossing itself is inside. The rising one
  // near 1.508 GHz is in range too and is dropped by NEG alone.
  ExpectNearly(Doubles(falling), {-10, crossing(1.4e9, v[4], v[5]), -10, crossing(1.8e9, v[8], v[9])});

  // A flat trace: no peaks, zero spread.
  SetS(0, 1, 0, std::vector<double>(2 * kPoints, 0.5));
  ASSERT_EQ(functionRange->put_STATe(0), com::S_OK);
  for (const char* type : {"APE", "PTP"}) {
    ASSERT_EQ(function->put_TYPE(Utf8ToBstr(type)), com::S_OK);
    ASSERT_EQ(function->EXECute(), com::S_OK);
    com::Variant flat;
    ASSERT_EQ(function->get_DATA(&flat), com::S_OK);
    // Finding no peak is not a failure: EXECute still succeeds and DATA is empty. PTP keeps its
    // one pair, with a value of 0.
    ExpectNearly(Doubles(flat), std::string(type) == "PTP" ? std::vector<double>{0, 0} : std::vector<double>{});
  }
  // The refusals with 203 and 210 above went back to the caller, and none is left for Error to
  // report.
  EXPECT_EQ(Error(), "0,\"No error\"");
}

}  // namespace
}  // namespace marker_objects_test
}  // namespace orbel::automation::test
