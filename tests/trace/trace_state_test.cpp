// The trace's state section through the channel's state operations: a round trip per save
// type, memories only where the type carries data, the older parameter key, and refused or
// clamped stored values.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/text_format.h"
#include "model/scan_range.h"
#include "state_changes.h"
#include "support/temp_dir.h"
#include "trace_fixture.h"

namespace orbel {
namespace trace_state_test {

using test::TraceFixture;

// Section names nest with a backslash. Tests write keys into kTrace and then load through the
// channel, so this text must stay the name the channel gives to its trace 0 under kChannel.
const std::string kChannel = "Channel0";
const std::string kTrace = "Channel0\\Trace0";

// Memories whose S11 at point p is (k + p / 7, -k / 3), so 10 digits show in every value.
void StoreMemories(TraceFixture& f, int count) {
  // Must come before the first Memorize: with the stack on, each call adds a memory, and the
  // callers count on finding all of them.
  f.Trace().Memories().SetStackMemory(true);
  for (int k = 1; k <= count; ++k) {
    std::vector<Complex> v;
    for (int p = 0; p < f.Count(); ++p) v.push_back({k + p / 7.0, -k / 3.0});
    // Sets the trace's data before Memorize, which stores the data present at that moment, so
    // memory k - 1 holds the values made from k.
    f.SetS(0, 0, v);
    f.Trace().Memories().Memorize();
  }
}

// The literals mirror what test::ChangeTraceSettings sets, so the two have to change together. The
// trace passed in was a fresh one before its load, so a value that was not stored or not read
// shows up as its default. DataMath is left to the caller, because it is compared only where no
// memory was loaded.
void ExpectChanged(const TTrace& t) {
  EXPECT_EQ(t.Kind(), 1);
  EXPECT_EQ(t.Receiver(), 1);
  EXPECT_DOUBLE_EQ(t.Settings().PhaseOffset, 12.5);
  EXPECT_DOUBLE_EQ(t.Settings().ElectricalDelay, 1.5e-9);
  EXPECT_EQ(t.Settings().EDMedia, kMediaWaveguide);
  EXPECT_DOUBLE_EQ(t.Settings().EDCutoff, 3e8);
  EXPECT_TRUE(t.Settings().Conversion);
  EXPECT_EQ(t.Settings().ConvFunction, 3);
  EXPECT_EQ(t.Settings().FormatType, 2);
  // The scale belongs to a format and not to the trace, so it is read from format 2, the one
  // ChangeTraceSettings works on.
  EXPECT_DOUBLE_EQ(t.Format(2).ScaleDiv, 7.5);
  EXPECT_TRUE(t.Settings().Smoothing);
  EXPECT_DOUBLE_EQ(t.Settings().SmoAperture, 5);
  EXPECT_EQ(t.Settings().TransformUnit, 1);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStart, -0.5);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStop, 1.25);
  EXPECT_DOUBLE_EQ(t.Settings().TransformKiser, 9);
  EXPECT_EQ(t.Settings().TransformType, 1);
  EXPECT_FALSE(t.Settings().ExtrapolateDC);
  EXPECT_DOUBLE_EQ(t.Settings().DCValue, 0.25);
  EXPECT_TRUE(t.Settings().Transform);
  EXPECT_DOUBLE_EQ(t.Settings().GatingStart, 0.1);
  EXPECT_DOUBLE_EQ(t.Settings().GatingStop, 0.3);
  EXPECT_EQ(t.Settings().GatingShape, 3);
  EXPECT_EQ(t.Settings().GatingType, 1);
  EXPECT_TRUE(t.Settings().Gating);
  EXPECT_EQ(t.Settings().HoldType, 1);
  EXPECT_DOUBLE_EQ(t.Settings().MarkerXPos, 0.25);
}

// A setting at its default is left out of the store, so Load has to take a missing key as the
// default and not as "keep the present value". Both halves are needed: an empty section is only a
// complete save if loading it resets a changed trace.
TEST(TraceState, DefaultsWriteNoKeyAndLoadBackAsDefaults) {
  TraceFixture f(11);
  TFastIni store;
  f.channel->Save(store, kChannel, kSaveDataState);
  std::vector<std::string> lines;
  store.ReadSectionValues(kTrace, lines);
  // The streamed message is evaluated only when the check fails, which is when lines has an
  // element, so front() is never called on an empty vector.
  EXPECT_TRUE(lines.empty()) << lines.front();
  // The save type does carry data, but nothing was memorized, so there is no memory section
  // either.
  EXPECT_FALSE(store.SectionExists(kTrace + "\\Memory"));

  // Moves the settings away from their defaults first. Without this the checks below would pass
  // even if Load did nothing.
  test::ChangeTraceSettings(f.Trace());
  f.channel->Load(store, kChannel, kSaveDataState);
  const TTrace& t = f.Trace();
  // Kind is 1 both before and after the load. The receiver, which goes from 1 back to 0, is what
  // shows that the measured parameter was reset.
  EXPECT_EQ(t.Kind(), 1);
  EXPECT_EQ(t.Receiver(), 0);
  EXPECT_EQ(t.Settings().FormatType, 0);
  EXPECT_FALSE(t.Settings().Transform);
  EXPECT_FALSE(t.Settings().Gating);
  EXPECT_EQ(t.Settings().TransformUnit, 0);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStart, -1e-8);
  EXPECT_DOUBLE_EQ(t.Format(2).ScaleDiv, TraceFormatTable[2].scaleDiv);
  EXPECT_EQ(t.Settings().HoldType, 0);
}

// Every save type carries the settings; only 2, 3 and 4 the memories, to 10 digits.
TEST(TraceState, RoundTripPerSaveType) {
  // Relies on the save types being consecutive integers, with the settings-only type first.
  for (int type = kSaveState; type <= kSaveCalMemState; ++type) {
    SCOPED_TRACE(type);
    TraceFixture f(11);
    StoreMemories(f, 3);
    test::ChangeTraceSettings(f.Trace());
    // A copy, taken before saving, of what the second fixture must hold after its load.
    const std::deque<std::vector<Complex>> memories = f.Trace().Memories().GetRawMemories();
    TFastIni store;
    f.channel->Save(store, kChannel, type);

    TraceFixture g(11);
    // The loading trace starts with one memory of its own, so both outcomes are visible: three
    // when the file's memories replace it, none when the type carries no data.
    StoreMemories(g, 1);
    g.channel->Load(store, kChannel, type);
    const TTrace& t = g.Trace();
    ExpectChanged(t);
    // Holds only while every type that carries data is numbered at or above kSaveDataState.
    const bool carries = type >= kSaveDataState;
    // The first memory is stored in the plain Memory section, and the third has the zero-based
    // suffix 2. Its presence shows that the whole stack was written.
    EXPECT_EQ(store.SectionExists(kTrace + "\\Memory\\2"), carries);
    if (!carries) {
      EXPECT_EQ(t.Memories().MemoryCount(), 0) << "a state without data leaves no memory behind";
      EXPECT_EQ(t.Settings().DataMath, 4);
      continue;
    }
    // Fatal on purpose, since the loops below index three memories. It ends the whole test, not
    // just this save type.
    ASSERT_EQ(t.Memories().MemoryCount(), 3);
    EXPECT_TRUE(t.Settings().StackMemory) << "more than one memory switches the stack on";
    for (size_t k = 0; k < 3; ++k)
      for (size_t p = 0; p < memories[k].size(); ++p) {
        // The tolerance is relative because ten significant digits are kept. For k = 1, p = 1 the
        // value 1.142857142857 is stored as 1.142857143, off by about 1.4e-10, while 1.1e-9 is
        // allowed. No value made by StoreMemories is zero, so the tolerance never shrinks to
        // nothing.
        EXPECT_NEAR(t.Memories().GetRawMemories()[k][p].re, memories[k][p].re, 1e-9 * std::abs(memories[k][p].re));
        EXPECT_NEAR(t.Memories().GetRawMemories()[k][p].im, memories[k][p].im, 1e-9 * std::abs(memories[k][p].im));
      }
  }
}

TEST(TraceState, MemoryLinesAreSignedExponentPairs) {
  TraceFixture f(2);
  f.SetS(0, 0, {{0.5, -0.25}, {1, 0}});
  f.Trace().Memories().Memorize();
  TFastIni store;
  f.channel->Save(store, kChannel, kSaveDataState);
  std::vector<std::string> lines;
  store.ReadSectionValues(kTrace + "\\Memory", lines);
  // Stops the test before the lines are indexed; each of the two points has one line.
  ASSERT_EQ(lines.size(), 2u);
  // The real part comes first, then one space and the imaginary part, each with its sign and nine
  // digits after the point.
  EXPECT_EQ(lines[0], "+5.000000000E-01 -2.500000000E-01");
  EXPECT_EQ(lines[1], "1 0");
}

// Short, long and damaged memory sections: the points beyond what was read stay zero.
TEST(TraceState, MemorySectionsFitThePresentPoints) {
  // readPoints is the number of leading points expected to get a value from the lines; the rest
  // must be zero.
  struct Case {
    std::vector<std::string> lines;
    int points;
    int readPoints;
  };
  // In order: a surplus third line is ignored; two lines on four points leave points 2 and 3 zero;
  // a word or a third number on line two ends the reading there, so the good "5 6" after it is not
  // used; and a decimal comma is accepted.
  const Case cases[] = {
      {{"1 2", "3 4", "5 6"}, 2, 2},
      {{"1 2", "3 4"}, 4, 2},
      {{"1 2", "3 x", "5 6"}, 3, 1},
      {{"1 2", "3 4 5", "5 6"}, 3, 1},
      {{"1,5 2", "3 4"}, 2, 2},
  };
  for (const Case& c : cases) {
    TraceFixture f(c.points);
    TFastIni store;
    for (const std::string& l : c.lines) store.AddLine(kTrace + "\\Memory", l);
    // Loads the trace directly, without the channel, so the section name is passed in full.
    f.Trace().Load(store, kTrace, kSaveCalMemState);
    // Even a damaged section yields a memory, and one as long as the present sweep, not as long as
    // the section.
    ASSERT_EQ(f.Trace().Memories().MemoryCount(), 1);
    const auto& m = f.Trace().Memories().GetRawMemories()[0];
    ASSERT_EQ(m.size(), static_cast<size_t>(c.points));
    for (int p = 0; p < c.points; ++p) {
      const bool read = p < c.readPoints;
      // A zero real part stands for "not read". This works because every readable line in the
      // cases starts with a number other than zero, which a new case has to keep to.
      EXPECT_EQ(m[static_cast<size_t>(p)].re == 0, !read) << c.lines[0] << " point " << p;
    }
  }
}

TEST(TraceState, OlderParameterKeyDecidesAlone) {
  struct Case {
    int parameter;
    int kind, receiver, source;
  };
  // For 0 to 3 the low bit gives the receiver and the next bit the source: 2 is receiver 0, source
  // 1. The codes 257 and 258 select other kinds, each with its own ports.
  const Case cases[] = {{0, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 0, 1}, {3, 1, 1, 1}, {257, 2, 1, 1}, {258, 4, 0, 1}};
  for (const Case& c : cases) {
    TraceFixture f(3);
    TFastIni store;
    store.WriteInteger(kTrace, "Parameter", c.parameter);
    // The newer keys say kind 4, receiver 1, source 1. Every case expects something else in at
    // least one of the three, so none can pass if these keys are used.
    store.WriteInteger(kTrace, "MeasType", 4);
    store.WriteInteger(kTrace, "RPort", 1);
    store.WriteInteger(kTrace, "SPort", 1);
    f.Trace().Load(store, kTrace, kSaveState);
    EXPECT_EQ(f.Trace().Kind(), c.kind) << c.parameter;
    EXPECT_EQ(f.Trace().Receiver(), c.receiver) << c.parameter;
    EXPECT_EQ(f.Trace().Source(), c.source) << c.parameter;
  }
}

// A refused parameter fails before the memories go, for the settings-only types too.
TEST(TraceState, RefusedParameterKeepsTheTraceAndItsMemories) {
  // The refused Parameter codes lie close to accepted ones: 3 and 258 load in the test above,
  // while 4 and 260 do not.
  const std::pair<const char*, int> refused[] = {{"Parameter", 4}, {"Parameter", 260}, {"MeasType", 3}, {"RPort", 2}};
  for (const auto& [key, value] : refused) {
    for (int type : {kSaveState, kSaveDataState}) {
      TraceFixture f(5);
      StoreMemories(f, 2);
      f.Trace().Response().SetPhaseOffset(30);
      TFastIni store;
      f.channel->Save(store, kChannel, type);
      // Spoils a file that is otherwise a complete save of this trace, so the one bad key is the
      // only cause of the failure.
      store.WriteInteger(kTrace, key, value);
      // A valid value that differs from the trace's 30. If the load applied settings before
      // checking the parameter, the last check would find 45.
      store.WriteFloat(kTrace, "PhaseOffset", 45);
      f.Trace().Memories().EraseMemory(0);  // what the file holds differs from the trace
      try {
        f.channel->Load(store, kChannel, type);
        // Records the failure without leaving the test, so the checks on the trace still run when
        // nothing was thrown.
        ADD_FAILURE() << key << " " << value;
      } catch (const EAbort& e) {
        EXPECT_EQ(e.HelpContext(), 208);
      }
      // One memory tells all outcomes apart: a data load would have brought the file's two, and a
      // settings-only load would have left none.
      EXPECT_EQ(f.Trace().Memories().MemoryCount(), 1) << key << " " << value << " type " << type;
      EXPECT_DOUBLE_EQ(f.Trace().Settings().PhaseOffset, 30);
    }
  }
}

// What a channel shows and holds, to tell a failed load's channel from the one before it:
// its whole state text with the memories, every trace object, and each one's memories and
// displayed values bit for bit.
struct ChannelPicture {
  // Built once before and once after the load under test. It saves the channel with a type that
  // carries memories, whatever type the test itself loads, so lost memories also show in the text.
  explicit ChannelPicture(const TraceFixture& f) {
    const std::string path = GetDataFolder(DataFolder::State, true) + "picture.sta";
    // Both pictures use the same path. Because defaults write no key, a key left from the earlier
    // picture could otherwise pass for part of this one.
    std::filesystem::remove(path);
    TFastIni text(path);
    f.channel->Save(text, kChannel, kSaveCalDataState);
    // The text is compared as file content, so it has to reach the disk before readFile.
    text.Save();
    state = test::readFile(path);
    for (int i = 0; i < f.channel->TraceCount(); ++i) {
      const TTrace& t = f.Trace(i);
      // Only the address is kept, for comparison. It shows a load that replaced a trace with an
      // equal new object.
      traces.push_back(&t);
      raw.push_back(t.Memories().GetRawMemories());
      formatted.push_back(t.Memories().GetFormattedMemories());
      shown.push_back(t.GetDisplayData());
    }
  }
  // Compares member by member, the numbers with ==. A NaN among the values would make a picture
  // unequal even to itself, so the fixture's data must be free of them.
  bool operator==(const ChannelPicture&) const = default;
  std::string state;
  std::vector<const TTrace*> traces;
  std::vector<std::deque<std::vector<Complex>>> raw;
  std::vector<std::deque<std::vector<ValuePair>>> formatted;
  std::vector<std::vector<ValuePair>> shown;
};

// A load that fails part-way, after the range or some traces took the file's values, leaves
// the traces and their memories exactly as they were, whether or not the type carries data.
TEST(TraceState, AFailedChannelLoadLeavesTracesAndMemoriesAsTheyWere) {
  struct Case {
    const char* what;
    int helpContext;
    // A plain function pointer, so the lambdas cannot capture; they reach kChannel because it is
    // at namespace scope.
    void (*spoil)(TFastIni& file);
  };
  // The two cases fail at different depths and are told apart by their help context: 208 for a
  // refused parameter, 221 for the port.
  const Case cases[] = {
      // The present traces pass their check; the trace the file adds refuses its parameter
      // after the first two have loaded.
      {"a trace the load adds", 208,
       [](TFastIni& file) {
         file.WriteInteger(kChannel, "TraceCount", 3);
         file.WriteInteger(kChannel + "\\Trace2", "RPort", 2);
       }},
      {"the range's selected port", 221, [](TFastIni& file) { file.WriteInteger(kChannel, "ExtSelectPort", 5); }},
  };
  for (const Case& c : cases)
    for (int type : {kSaveState, kSaveDataState}) {
      TraceFixture f(5);
      // Two traces with different memory counts, two and one, so that a mix-up between them would
      // be noticed.
      f.channel->SetTraceCount(2);
      StoreMemories(f, 2);
      f.Trace(1).Memories().Memorize();
      test::ChangeMarkerSettings(f.Trace(0).Markers());
      TFastIni file;
      f.channel->Save(file, kChannel, type);
      // Valid new values for both present traces. They are what a load without a way back would
      // leave behind when it fails later on.
      file.WriteFloat(kTrace, "PhaseOffset", 45);
      file.WriteInteger(kChannel + "\\Trace1", "FormatType", 3);
      c.spoil(file);
      // What the file holds differs from the channel: different settings and memories.
      test::ChangeTraceSettings(f.Trace(1));
      f.Trace(0).Memories().EraseMemory(1);
      // Has to follow the last change to the channel and precede Load; a picture taken earlier
      // would differ for reasons that have nothing to do with the load.
      const ChannelPicture before(f);
      try {
        f.channel->Load(file, kChannel, type);
        ADD_FAILURE() << c.what << " loaded";
      } catch (const EAbort& e) {
        EXPECT_EQ(e.HelpContext(), c.helpContext) << c.what;
      }
      EXPECT_TRUE(ChannelPicture(f) == before) << c.what << ", type " << type;
      // The picture already covers the counts, but these lines say which trace lost or gained
      // memories. For trace 0 the file holds two.
      EXPECT_EQ(f.Trace(0).Memories().MemoryCount(), 1) << c.what << ", type " << type;
      EXPECT_EQ(f.Trace(1).Memories().MemoryCount(), 1) << c.what << ", type " << type;
    }
}

// Codes outside their tables keep the present value; scales are clamped as their setters do.
TEST(TraceState, StoredValuesOutsideTheirTablesAreRefusedOrClamped) {
  // A fresh trace, so the "present value" that a refused code leaves in place is the default.
  TraceFixture f(5);
  TFastIni store;
  store.WriteInteger(kTrace, "GatingShape", 7);
  store.WriteInteger(kTrace, "FormatType", 16);
  store.WriteInteger(kTrace, "ConvFunction", -1);
  store.WriteInteger(kTrace, "TransformType", 3);
  store.WriteInteger(kTrace, "EDMedia", 2);
  store.WriteInteger(kTrace, IndexedKey("BalMeas", 0), 1000);
  // A valid entry next to a refused one: each index is judged by itself, and 1000 at index 0 does
  // not discard this one.
  store.WriteInteger(kTrace, IndexedKey("BalMeas", 1), 1);
  store.WriteFloat(kTrace, IndexedKey("ScaleDiv", 3), 1e30);
  store.WriteFloat(kTrace, IndexedKey("ScaleDiv", 4), -5);
  store.WriteInteger(kTrace, IndexedKey("ReferencePosition", 5), 99);
  store.WriteInteger(kTrace, IndexedKey("ReferencePosition", 6), -3);
  f.Trace().Load(store, kTrace, kSaveState);
  const TTrace& t = f.Trace();
  // The kept value is 1, this setting's default, so a refusal is not the same as a reset to zero.
  EXPECT_EQ(t.Settings().GatingShape, 1);
  EXPECT_EQ(t.Settings().FormatType, 0);
  EXPECT_EQ(t.Settings().ConvFunction, 0);
  EXPECT_EQ(t.Settings().TransformType, 0);
  EXPECT_EQ(t.Settings().EDMedia, kMediaCoaxial);
  EXPECT_EQ(t.Settings().BalMeas[0], 0);
  EXPECT_EQ(t.Settings().BalMeas[1], 1);
  // Scales are pulled to the nearest limit instead of being refused: 1e30 becomes 1e20, and the
  // negative -5 becomes the smallest scale, 1e-17.
  EXPECT_DOUBLE_EQ(t.Format(3).ScaleDiv, 1e20);
  EXPECT_DOUBLE_EQ(t.Format(4).ScaleDiv, 1e-17);
  // The upper limit is the window's number of divisions, so 99 ends at the top line and -3 at 0.
  EXPECT_EQ(t.Format(5).ReferencePosition, f.window.divisions);
  EXPECT_EQ(t.Format(6).ReferencePosition, 0);
  EXPECT_DOUBLE_EQ(t.Format(2).ScaleDiv, TraceFormatTable[2].scaleDiv) << "only the named format changes";
}

// The key is read past without an error, but its value is not taken over.
TEST(TraceState, BalunKeyLeavesTheTraceUnbalanced) {
  TraceFixture f(3);
  TFastIni store;
  store.WriteBool(kTrace, "Balun", true);
  f.Trace().Load(store, kTrace, kSaveState);
  EXPECT_FALSE(f.Trace().Settings().Balun);
}

}  // namespace trace_state_test
}  // namespace orbel
