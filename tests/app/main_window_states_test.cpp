// The main window's state and calibration files: a state recalled in a fresh window gives
// channels that save the same text, a state of defaults writes none of the window's keys,
// missing, damaged and cut files (a new save ends with a mark that tells a cut one), the
// calibration of one channel carried to another, the replace question and a save that cannot
// be written, the preset, the autorecall rule and the remote names.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "support/file_size_limit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/layout_cells.h"
#include "display/marker_properties.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/encrypted_settings.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/settings/security_level.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "support/expect_abort.h"
#include "support/foundation/queued_boxes.h"
#include "support/scoped_install.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// Every window a test makes comes from Make and borrows the fixture's modules and dialogs, so it
// must be gone before the fixture is. The tests keep their windows in locals, which end before the
// fixture's members do. Two windows of one test share the same display, marker and kit objects and
// the same files in the State folder; their channels and state keys are their own.
class StateFiles : public ::testing::Test {
protected:
  // The body runs once the members are built, so the presenter gets a live object. The destructor
  // takes it out again before the members go, or a later message box would reach a dead one.
  StateFiles() { SetMessageBoxPresenter(&boxes); }
  ~StateFiles() override { SetMessageBoxPresenter(nullptr); }

  // Startup failures are collected here instead of failing the test, because one test expects a
  // failure. Tests that expect none check that the list is empty.
  std::unique_ptr<TMain> Make() {
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    m.calKits = &kits;
    m.dialogs = &dialogs;
    // The callback holds the fixture's address and joins step and reason with a colon, the form
    // the autorecall test looks for.
    m.reportFailure = [this](const std::string& step, const std::string& what) { failures.push_back(step + ": " + what); };
    auto main = std::make_unique<TMain>(std::move(m), true);
    // Startup also recalls the autorecall state, so a test that wants such a file found must write
    // it before it calls Make.
    main->DelayedStartup();
    return main;
  }
  static std::string Path(const std::string& name, const char* ext = ".sta") {
    return GetDataFilePath(DataFolder::State, name, ext, true);
  }
  // The section's lines as a channel window saves them.
  static std::vector<std::string> Saved(TMain& main, int window, int saveType) {
    // The store has no file behind it, and the section has the same name for every window. The
    // lines of different windows, or of windows of two mains, can therefore be compared directly,
    // in order.
    TFastIni store;
    main.Controllers().ChannelWindows().View(window).Save(store, "Channel", saveType);
    std::vector<std::string> lines;
    store.ReadSectionValues("Channel", lines);
    return lines;
  }
  // Binary mode keeps line ends and raw bytes as given. The temporary stream closes at the end of
  // the statement, so the text is on disk before a recall reads it.
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Read in binary as well, since the tests compare whole files and cut them at byte offsets.
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The file cut to `length` is refused whole: single layout, first window active, and the
  // listed windows' sections as `before` holds them.
  static void ExpectCutRefused(TMain& main, const std::string& whole, std::size_t length, const std::vector<int>& windows,
                               const std::vector<std::vector<std::string>>& before) {
    // The length is what stays, not what is removed: a length of 5 leaves the first five bytes.
    // Each call overwrites the same cut.sta.
    WriteText(Path("cut"), whole.substr(0, length));
    ExpectAbort([&] { main.Analyzer().RecallState(Path("cut")); }, 200, "Cannot read file \"cut.sta\"");
    // Layout 0 and view 0 are what a window holds when its layout was not touched. Callers may
    // change channels beforehand, but not the layout or the active window.
    EXPECT_EQ(main.Analyzer().ChannelLayout(), 0);
    EXPECT_EQ(main.Analyzer().ActiveView(), 0);
    // The two lists run in parallel: before[i] must be the section of windows[i], taken with save
    // type 4 as here.
    for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(Saved(main, windows[i], 4), before[i]) << windows[i];
  }

  QueuedBoxes boxes;
  QueuedDialogs dialogs;
  TMarkerProperties markers;
  // Built from the markers, so it has to stay declared after them.
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  std::vector<std::string> failures;
};

TEST_F(StateFiles, ARecalledStateGivesChannelsThatSaveTheSameText) {
  auto first = Make();
  // The layout is found by its number of cells, so the test does not depend on the order of the
  // layouts. It relies on one of them having exactly three.
  int three = 0;
  while (LayoutCellCount(three) != 3) ++three;
  first->Controllers().ChannelWindows().ChangeChannelLayout(three);
  ASSERT_EQ(first->Analyzer().ViewCount(), 3);
  for (int i = 0; i < 3; ++i) {
    TChannel& c = first->Controllers().ChannelWindows().View(i).Channel();
    // Each window gets its own values, 2, 3 and 4 traces and 1, 2 and 3 ns, so sections loaded
    // into the wrong window would show.
    c.SetTraceCount(i + 2);
    c.ScanRange->SetPortExtension(0, 1e-9 * (i + 1));
    c.ScanRange->SetPortExtensionsEnabled(true);
  }
  first->Controllers().ChannelWindows().View(1).SetXSpacingText("OBAS");
  first->Controllers().Arrangement().SetActiveView(2);
  // Both formats differ from their defaults, which are 2 for Touchstone and 0 for CSV. A recall
  // that skipped them could not pass.
  first->Analyzer().SetTouchstoneFormat(0);
  first->Analyzer().SetCsvFormat(2);
  // The last argument turns the replace question off; with it on, an existing file would bring up
  // a box.
  first->Analyzer().SaveState(Path("three"), 4, false);
  const TFastIni file(Path("three"));
  // Only windows of the current layout get a section. Those beyond it have none, and a recall has
  // to put them back to defaults by itself.
  for (int i = 0; i < kChannelWindowCount; ++i)
    EXPECT_EQ(file.SectionExists("Channel" + std::to_string(i)), i < 3) << i;

  auto second = Make();
  second->Controllers().ChannelWindows().View(5).Channel().SetTraceCount(4);  // beyond the saved layout: back to its defaults
  EXPECT_TRUE(second->Analyzer().RecallState(Path("three")));
  EXPECT_EQ(second->Analyzer().ChannelLayout(), three);
  EXPECT_EQ(second->Analyzer().ActiveView(), 2);
  EXPECT_EQ(second->Analyzer().StateKeys().TouchFormat, 0);
  EXPECT_EQ(second->Analyzer().StateKeys().FormatCSV, 2);
  // The first window is still alive and serves as the reference, so what is compared is the
  // channels themselves and not just the file.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Saved(*second, i, 4), Saved(*first, i, 4)) << i;
  auto fresh = Make();
  // An untouched window gives the defaults. Window 5, set to four traces above, must lose them
  // although the file says nothing about it.
  for (int i = 3; i < kChannelWindowCount; ++i) EXPECT_EQ(Saved(*second, i, 4), Saved(*fresh, i, 4)) << i;
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(StateFiles, AStateOfDefaultsWritesNoneOfTheWindowsKeys) {
  auto main = Make();
  main->Analyzer().SaveState(Path("defaults"), 1, false);
  const TFastIni file(Path("defaults"));
  // A key at its default is left out, so reading must supply the same default for an absent key.
  // Changing a default would change what such files mean.
  for (const char* key : {"SaveType", "SaveTypeSelect", "TouchFormat", "DisplayUpdate", "SecurityLevel",
                          "ChannelLayout", "ActiveViewIndex", "HeaderCSV", "LocalSepCSV"})
    EXPECT_FALSE(file.ValueExists(kStateSection, key)) << key;
  // The channel is written even when nothing differs from the defaults.
  EXPECT_TRUE(file.SectionExists("Channel0"));
}

TEST_F(StateFiles, MissingDamagedAndForeignStates) {
  auto main = Make();
  // Layout and save type are moved off their defaults first, so that the return to 0 and 1 after
  // the missing file can be seen.
  main->Controllers().ChannelWindows().ChangeChannelLayout(3);
  main->Analyzer().SetSaveType(3);
  // Missing: the preset state, and false.
  EXPECT_FALSE(main->Analyzer().RecallState(Path("absent")));
  EXPECT_EQ(main->Analyzer().ChannelLayout(), 0);
  EXPECT_EQ(main->Analyzer().StateKeys().SaveTypeSelect, 1);
  // Another program's text, and a file that does not decode: nothing changes.
  main->Controllers().ChannelWindows().ChangeChannelLayout(3);
  // In the second text the escape \x02 ends because g is no hex digit. A word starting with a to f
  // there would be read as part of the escape.
  for (const char* text : {"[Other]\nKey=1\n", "\x01\x02garbage\xff\xfe"}) {
    WriteText(Path("foreign"), text);
    ExpectAbort([&] { main->Analyzer().RecallState(Path("foreign")); }, 200, "Cannot read file \"foreign.sta\"");
    // Layout 3 was set again just before the loop, since the missing file had put it back to 0.
    // Unlike a missing file, an unreadable one does not preset.
    EXPECT_EQ(main->Analyzer().ChannelLayout(), 3);
  }
  // Stored codes outside their lists keep their defaults; the layout and index are clamped.
  TFastIni bad(Path("bad"));
  bad.WriteString("Channel0", "x", "1");
  const struct {
    const char* key;
    const char* value;
  } values[] = {{"SaveTypeSelect", "9"},  {"TouchFormat", "-1"}, {"TouchSeparator", "7"}, {"TouchType", "5"},
                {"S1PPort", "2"},         {"SecurityLevel", "3"}, {"SourceCSV", "4"},    {"FormatCSV", "abc"},
                {"ChannelLayout", "99"}, {"ActiveViewIndex", "-4"}};
  for (const auto& v : values) bad.WriteString(kStateSection, v.key, v.value);
  bad.Save();
  EXPECT_TRUE(main->Analyzer().RecallState(Path("bad")));
  // Each refused code falls back on its own without failing the recall: 9 gives save type 1, -1
  // gives Touchstone format 2, and the text abc gives CSV format 0.
  EXPECT_EQ(main->Analyzer().StateKeys().SaveTypeSelect, 1);
  EXPECT_EQ(main->Analyzer().StateKeys().TouchFormat, 2);
  EXPECT_EQ(main->Analyzer().StateKeys().TouchSeparator, 0);
  EXPECT_EQ(main->Analyzer().StateKeys().TouchType, 1);
  EXPECT_EQ(main->Analyzer().StateKeys().S1PPort, 0);
  EXPECT_EQ(main->Analyzer().StateKeys().SourceCSV, 0);
  EXPECT_EQ(main->Analyzer().StateKeys().FormatCSV, 0);
  // These two are moved to the nearest end instead of to a default: 99 becomes the last layout and
  // -4 the first window.
  EXPECT_EQ(main->Analyzer().ChannelLayout(), kLayoutCount - 1);
  EXPECT_EQ(main->Analyzer().ActiveView(), 0);
}

// A file cut inside its channel sections names windows it no longer holds: refused whole,
// whatever the cut, and the window as it was; the same file whole loads.
TEST_F(StateFiles, AStateCutInsideItsChannelSectionsChangesNothing) {
  auto first = Make();
  int three = 0;
  while (LayoutCellCount(three) != 3) ++three;
  first->Controllers().ChannelWindows().ChangeChannelLayout(three);
  for (int i = 0; i < 3; ++i) {
    first->Controllers().ChannelWindows().View(i).Channel().SetTraceCount(i + 2);
    first->Controllers().ChannelWindows().View(i).Channel().ScanRange->SetPortExtension(0, 1e-9 * (i + 1));
  }
  first->Controllers().Arrangement().SetActiveView(2);
  first->Analyzer().SaveState(Path("whole"), 4, false);
  const std::string whole = ReadText(Path("whole"));
  // A lambda that returns a value can use EXPECT but not ASSERT. When the text is absent it
  // returns the file's size, which keeps the sums and cuts below within the string.
  const auto at = [&](const std::string& text) {
    const std::size_t where = whole.find(text);
    EXPECT_NE(where, std::string::npos) << text;
    return where == std::string::npos ? whole.size() : where;
  };
  // The offsets point at the opening bracket of a heading, so the cut at [Channel2] plus 5 leaves
  // a last line that reads [Chan. The halfway cut takes the middle between two headings and falls
  // in the body of the second window.
  const struct {
    const char* where;
    std::size_t length;
  } cuts[] = {
      {"before the second window", at("[Channel1]")},
      {"after the second window's heading", at("[Channel1]") + std::string("[Channel1]\n").size()},
      {"inside the second window", (at("[Channel1]") + at("[Channel2]")) / 2},
      {"inside the third window's heading", at("[Channel2]") + 5},
  };

  auto main = Make();
  // Three traces and 7 ns match neither the defaults nor the file, which holds 2 traces for window
  // 0 and 2 ns for window 1. A partly applied load would therefore change the saved lines.
  main->Controllers().ChannelWindows().View(0).Channel().SetTraceCount(3);
  main->Controllers().ChannelWindows().View(1).Channel().ScanRange->SetPortExtension(0, 7e-9);
  // Taken once before all the cuts, so a small change left by one refused recall would also show
  // after the next ones.
  const std::vector<std::vector<std::string>> before = {Saved(*main, 0, 4), Saved(*main, 1, 4), Saved(*main, 2, 4)};
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.where);
    ExpectCutRefused(*main, whole, cut.length, {0, 1, 2}, before);
  }
  // The same window that refused every cut now takes the whole file, so a refusal leaves it able
  // to load.
  EXPECT_TRUE(main->Analyzer().RecallState(Path("whole")));
  EXPECT_EQ(main->Analyzer().ChannelLayout(), three);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Saved(*main, i, 4), Saved(*first, i, 4)) << i;
}

// A new save says in its first line that it ends with the mark, and the mark, its last section,
// counts the windows. Cut anywhere from inside the last window to inside the mark's count it
// is refused whole, the window as it was (before the mark such a file loaded in part); cut
// after the mark's line it is whole. The largest layout gives a count of two digits.
TEST_F(StateFiles, ANewStateCutInsideItsLastWindowOrItsMarkChangesNothing) {
  // Looks for the layout with the most cells; with equal counts the first one is kept.
  int most = 0;
  for (int layout = 1; layout < kLayoutCount; ++layout)
    if (LayoutCellCount(layout) > LayoutCellCount(most)) most = layout;
  const int windows = LayoutCellCount(most);
  // A count of two digits is needed for the last cut. With 12 windows, say, it leaves Windows=1, a
  // readable number that is wrong. A count of one digit would be complete at that point.
  ASSERT_GE(windows, 10);
  const int last = windows - 1;
  auto first = Make();
  first->Controllers().ChannelWindows().ChangeChannelLayout(most);
  // The last window holds values of its own, so its section has lines that a cut can lose and the
  // final comparison can miss.
  first->Controllers().ChannelWindows().View(last).Channel().SetTraceCount(4);
  first->Controllers().ChannelWindows().View(last).Channel().ScanRange->SetPortExtension(0, 2e-9);
  first->Controllers().ChannelWindows().View(last).Channel().ScanRange->SetPortExtensionsEnabled(true);
  first->Controllers().Arrangement().SetActiveView(last);
  first->Analyzer().SaveState(Path("marked"), 4, false);
  const std::string whole = ReadText(Path("marked"));
  const std::string mark = "[State End]\r\nWindows=" + std::to_string(windows) + "\r\n\r\n";
  // Searching backwards from position 0 can match only at the start, so this is a test of the
  // prefix. The three leading bytes are the UTF-8 byte order mark, and the format key has to be
  // the first one after the heading.
  EXPECT_EQ(whole.rfind("\xEF\xBB\xBF[NWA State]\r\nStateFormat=2\r\n", 0), 0u);
  // Must hold before the next line, which finds the mark by subtracting its length from the end.
  ASSERT_TRUE(whole.ends_with(mark));
  const std::size_t markAt = whole.size() - mark.size();
  const std::string lastHeading = "[Channel" + std::to_string(last) + "]\r\n";
  const std::size_t lastAt = whole.find(lastHeading);
  ASSERT_NE(lastAt, std::string::npos);
  // Offset of the first digit of the count. A cut here leaves the key with an empty value, and a
  // cut one byte later leaves a single digit.
  const std::size_t countAt = markAt + std::string("[State End]\r\nWindows=").size();
  // The cut just before the mark leaves every channel section complete. Only the missing mark,
  // which the format line promises, can tell that the file is short.
  const struct {
    const char* where;
    std::size_t length;
  } cuts[] = {
      {"after the last window's heading", lastAt + lastHeading.size()},
      {"inside the last window", (lastAt + markAt) / 2},
      {"just before the mark", markAt},
      {"inside the mark's heading", markAt + 5},
      {"before the mark's count", countAt},
      {"inside the mark's count", countAt + 1},
  };

  auto main = Make();
  main->Controllers().ChannelWindows().View(0).Channel().SetTraceCount(3);
  // Window 0 was changed and the last window is the one the cuts damage, so these two stand for
  // the rest.
  const std::vector<std::vector<std::string>> before = {Saved(*main, 0, 4), Saved(*main, last, 4)};
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.where);
    ExpectCutRefused(*main, whole, cut.length, {0, last}, before);
  }
  // Dropping two bytes removes only the empty line after the mark; the count still has its own
  // line end. Each length gets a new window, so the second load gains nothing from the first.
  for (const std::size_t length : {whole.size() - 2, whole.size()}) {
    auto fresh = Make();
    WriteText(Path("cut"), whole.substr(0, length));
    EXPECT_TRUE(fresh->Analyzer().RecallState(Path("cut"))) << length;
    EXPECT_EQ(fresh->Analyzer().ChannelLayout(), most);
    EXPECT_EQ(fresh->Analyzer().ActiveView(), last);
    EXPECT_EQ(Saved(*fresh, last, 4), Saved(*first, last, 4));
  }
}

// A recalled state saves the same bytes again; the same file as saves before the mark wrote it
// (without the first line and the mark) still loads, to the same windows.
TEST_F(StateFiles, AStateSavesBackTheSameBytesAndAnOlderOneWithoutTheMarkStillLoads) {
  int three = 0;
  while (LayoutCellCount(three) != 3) ++three;
  auto first = Make();
  first->Controllers().ChannelWindows().ChangeChannelLayout(three);
  for (int i = 0; i < 3; ++i) first->Controllers().ChannelWindows().View(i).Channel().SetTraceCount(i + 2);
  first->Controllers().ChannelWindows().View(2).Channel().ScanRange->SetPortExtension(1, 4e-9);
  first->Controllers().Arrangement().SetActiveView(1);
  first->Analyzer().SetCsvFormat(1);
  first->Analyzer().SaveState(Path("trip"), 4, false);
  const std::string whole = ReadText(Path("trip"));

  auto second = Make();
  ASSERT_TRUE(second->Analyzer().RecallState(Path("trip")));
  second->Analyzer().SaveState(Path("trip again"), 4, false);
  // Equal bytes need the same order of keys and numbers that survive being read and written again,
  // such as the 4 ns port extension. The second save goes to another name to keep the first for
  // comparison.
  EXPECT_EQ(ReadText(Path("trip again")), whole);

  std::string older = whole;
  const std::string format = "StateFormat=2\r\n";
  const std::string mark = "[State End]\r\nWindows=3\r\n\r\n";
  // Without a match the erase below would get an invalid position and throw.
  ASSERT_NE(older.find(format), std::string::npos);
  ASSERT_TRUE(older.ends_with(mark));
  // Both parts have to go. A format line without the mark is what the cut files look like, and
  // those are refused.
  older.erase(older.find(format), format.size());
  // The size is read again after the first erase; a size taken earlier would be too large by the
  // length of the format line.
  older.erase(older.size() - mark.size());
  WriteText(Path("older"), older);
  auto third = Make();
  ASSERT_TRUE(third->Analyzer().RecallState(Path("older")));
  EXPECT_EQ(third->Analyzer().ChannelLayout(), three);
  EXPECT_EQ(third->Analyzer().ActiveView(), 1);
  EXPECT_EQ(third->Analyzer().StateKeys().FormatCSV, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Saved(*third, i, 4), Saved(*first, i, 4)) << i;
}

// The encrypted form holds the same text, mark last; cut by a byte or more it does not decode,
// so it is refused whole too.
TEST_F(StateFiles, AnEncryptedStateEndsWithTheMarkAndACutOneChangesNothing) {
  // The security level is global and outlasts the windows. This object resets it on every way out,
  // also when an ASSERT returns early, and being declared first it is destroyed after the windows.
  struct Plain {
    ~Plain() { SetSecurityLevel(Security::None); }
  } plain;
  int three = 0;
  while (LayoutCellCount(three) != 3) ++three;
  auto first = Make();
  first->Controllers().ChannelWindows().ChangeChannelLayout(three);
  first->Analyzer().SetSecurityLevel(static_cast<int>(Security::High));
  first->Analyzer().SaveState(Path("secret"), 4, false);
  const std::string whole = ReadText(Path("secret"));
  ASSERT_TRUE(HasEncryptedSettingsSignature(whole));
  // The signature stands in front of the encrypted part and is not part of it, so it is cut off
  // before decoding.
  const std::optional<std::string> text =
      DecryptSettingsText(whole.substr(kEncryptedSettingsSignature.size()));
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->ends_with("[State End]\r\nWindows=3\r\n\r\n"));

  auto main = Make();
  // The level has to be None at this point, or the checks in the loop could not show that a
  // refused file leaves it alone.
  ASSERT_EQ(SecurityLevel(), Security::None);
  // Here the numbers are bytes taken off the end, not lengths kept as in the tests above.
  for (const std::size_t cut : {std::size_t{1}, std::size_t{8}, whole.size() / 2}) {
    SCOPED_TRACE(cut);
    WriteText(Path("cut"), whole.substr(0, whole.size() - cut));
    ExpectAbort([&] { main->Analyzer().RecallState(Path("cut")); }, 200, "Cannot read file \"cut.sta\"");
    EXPECT_EQ(main->Analyzer().ChannelLayout(), 0);
    EXPECT_EQ(SecurityLevel(), Security::None);
  }
  EXPECT_TRUE(main->Analyzer().RecallState(Path("secret")));
  EXPECT_EQ(main->Analyzer().ChannelLayout(), three);
  // The level travels inside the state: recalling the file raises it from None to High.
  EXPECT_EQ(SecurityLevel(), Security::High);
}

TEST_F(StateFiles, ACalibrationOfChannelZeroCorrectsChannelTwoAndADamagedOneKeepsIt) {
  auto main = Make();
  main->Controllers().ChannelWindows().ChangeChannelLayout(3);
  ASSERT_GE(main->Analyzer().ViewCount(), 3);
  main->Controllers().ChannelWindows().View(0).Channel().ScanRange->SetPortExtension(1, 2.5e-9);
  main->Analyzer().SaveChannelCal(Path("cal0", ".cal"), 0, false);
  const TFastIni file(Path("cal0", ".cal"));
  // Channel 0 is the default and is left out, so a file without the key is read as channel 0.
  EXPECT_FALSE(file.ValueExists("VNA Calibration", "Channel Number"));
  EXPECT_FALSE(file.ValueExists("VNA Calibration", "Serial Number")) << "not connected";
  // The target is the channel in the call, not the one the file was saved from.
  EXPECT_TRUE(main->Analyzer().RecallChannelCal(Path("cal0", ".cal"), 2));
  EXPECT_EQ(main->Controllers().ChannelWindows().View(2).Channel().ScanRange->GetPortExtension(1), 2.5e-9);
  // A file saved from channel 1 names it.
  main->Analyzer().SaveChannelCal(Path("cal1", ".cal"), 1, false);
  // The fallback is 0, so a result of 1 can only come from the key in the file.
  EXPECT_EQ(TFastIni(Path("cal1", ".cal")).ReadInteger("VNA Calibration", "Channel Number", 0), 1);

  // A missing calibration returns false and keeps what the channel has, whereas a missing state
  // presets the window. The last line of the test confirms the 2.5 ns are still there.
  EXPECT_FALSE(main->Analyzer().RecallChannelCal(Path("absent", ".cal"), 2));
  WriteText(Path("broken", ".cal"), "\x01\x02garbage");
  ExpectAbort([&] { main->Analyzer().RecallChannelCal(Path("broken", ".cal"), 2); }, 200, "Cannot read file \"broken.cal\"");
  EXPECT_EQ(main->Controllers().ChannelWindows().View(2).Channel().ScanRange->GetPortExtension(1), 2.5e-9);
}

TEST_F(StateFiles, TheCalibrationKeysUseTheDialogsFileAndRememberItsFolder) {
  auto main = Make();
  main->Controllers().ChannelWindows().ChangeChannelLayout(3);
  // Taken before the first dialog, to have the folder used while none is remembered.
  const std::string defaultFolder = GetHistoryFolder(DataFolder::State, true);
  const fs::path folder = fs::path(GetDataFolder(DataFolder::State, true)) / "keys";
  fs::create_directories(folder);
  const std::string file = (folder / "k.cal").string();
  main->Controllers().ChannelWindows().View(0).Channel().ScanRange->SetPortExtension(1, 3.5e-9);
  // Cancel: nothing written, no folder remembered.
  main->Controllers().Calibration().SaveChannelCalibrationKey();
  // No answer was queued for the first dialog, and that counts as Cancel.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(GetHistoryFolder(DataFolder::State, false), defaultFolder);
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  const FileDialogRequest& save = dialogs.FileRequests()[0];
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.filter, "Calibration files (*.cal)|*.cal|All files (*.*)|*.*");
  EXPECT_EQ(save.defaultExtension, "cal");
  EXPECT_EQ(save.initialFolder, defaultFolder);
  EXPECT_EQ(save.fileName, "");
  // A chosen file takes the active channel's calibration, and its folder is the next dialog's.
  dialogs.QueueFile(file);
  main->Controllers().Calibration().SaveChannelCalibrationKey();
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::path(GetHistoryFolder(DataFolder::State, false)), folder);
  // The keys work on the active channel. Window 2 still has an extension of 0, so the 3.5 ns saved
  // from window 0 can get there only through the file.
  main->Controllers().Arrangement().SetActiveView(2);
  dialogs.QueueFile(std::nullopt);
  main->Controllers().Calibration().RecallChannelCalibrationKey();
  EXPECT_EQ(main->Controllers().ChannelWindows().View(2).Channel().ScanRange->GetPortExtension(1), 0) << "Cancel recalls nothing";
  dialogs.QueueFile(file);
  main->Controllers().Calibration().RecallChannelCalibrationKey();
  EXPECT_EQ(main->Controllers().ChannelWindows().View(2).Channel().ScanRange->GetPortExtension(1), 3.5e-9);
  const FileDialogRequest& open = dialogs.FileRequests().back();
  EXPECT_FALSE(open.save);
  EXPECT_EQ(open.defaultExtension, "");
  EXPECT_EQ(fs::path(open.initialFolder), folder);
  EXPECT_TRUE(boxes.texts.empty());
  // A damaged file under the key keeps the calibration and shows why in a box.
  WriteText((folder / "bad.cal").string(), "\x01garbage");
  dialogs.QueueFile((folder / "bad.cal").string());
  main->Controllers().Calibration().RecallChannelCalibrationKey();
  EXPECT_EQ(main->Controllers().ChannelWindows().View(2).Channel().ScanRange->GetPortExtension(1), 3.5e-9);
  // The key shows the error in a box and returns, while the same recall called directly raises an
  // abort with this text.
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Cannot read file \"bad.cal\""}));
}

TEST(FileDialogFilters, PairsOfDescriptionAndPatterns) {
  // The text is split at the bars and read in pairs. A description with an empty or absent pattern
  // gets *, so both Odd one| and Lonely give one pair. A pair with neither is dropped, as the two
  // leading bars in the last row show. Several patterns in one part stay together.
  const struct {
    const char* filter;
    std::vector<FileDialogFilter> pairs;
  } cases[] = {
      {"Calibration files (*.cal)|*.cal|All files (*.*)|*.*",
       {{"Calibration files (*.cal)", "*.cal"}, {"All files (*.*)", "*.*"}}},
      {"States|*.sta;*.cfg", {{"States", "*.sta;*.cfg"}}},
      {"Odd one|", {{"Odd one", "*"}}},
      {"Lonely", {{"Lonely", "*"}}},
      {"", {}},
      {"||A|*.a", {{"A", "*.a"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(FileDialogFilters(c.filter), c.pairs) << c.filter;
}

TEST_F(StateFiles, AReplaceAnsweredNoOrAnUnwritableFolderKeepsTheOldFile) {
  auto main = Make();
  const std::string path = Path("kept");
  WriteText(path, "old");
  // One answer is supplied for each question, so the list is set again before the second save.
  boxes.answers = {IDNO};
  main->Analyzer().SaveState(path, 1, true);
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_EQ(boxes.captions, (std::vector<std::string>{"Save State"}));
  boxes.answers = {IDNO};
  main->Analyzer().SaveChannelCal(path, 0, true);
  EXPECT_EQ(ReadText(path), "old");
  // No question without the flag; a folder that cannot be written raises and keeps the file.
  const fs::path folder = fs::path(path).parent_path();
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // Permissions do not stop every user, so a trial file shows whether the folder really refuses
  // writing.
  const bool canWrite = std::ofstream((folder / "probe").string()).good();
  if (!canWrite) {  // not when running as root
    EXPECT_THROW(main->Analyzer().SaveState(path, 1, false), EAbort);
  }
  // Write access has to return before the test ends, because other tests write to the same folder.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(ReadText(path), "old");
  // Still the two questions from above: the saves without the flag asked nothing.
  EXPECT_EQ(boxes.captions.size(), 2u);
}

TEST_F(StateFiles, ThePresetPutsEverySettingBackToItsDefault) {
  auto main = Make();
  // Made before the changes and left alone, as the reference for every window, including those
  // outside the layout.
  auto fresh = Make();
  main->Controllers().ChannelWindows().ChangeChannelLayout(3);
  main->Controllers().ChannelWindows().View(0).Channel().SetTraceCount(5);
  main->Analyzer().SetCsvSource(1);
  main->Controllers().Arrangement().SetChannelMaximize(true);
  main->Analyzer().Preset();
  EXPECT_EQ(main->Analyzer().ChannelLayout(), 0);
  EXPECT_FALSE(main->Controllers().Arrangement().GetChannelMaximize());
  EXPECT_EQ(main->Analyzer().StateKeys().SourceCSV, 0);
  for (int i = 0; i < kChannelWindowCount; ++i) EXPECT_EQ(Saved(*main, i, 4), Saved(*fresh, i, 4)) << i;
}

TEST(Autorecall, TheShutdownsSaveTypeFollowsRestartSwitchAndFile) {
  // All eight combinations. Without a restart the switch alone decides and gives type 4. On a
  // restart the type is 0 if the switch is on or a file already exists, otherwise nothing is
  // saved. Type 0 is a save of its own kind and must not be confused with the empty value.
  const struct {
    bool restart, saveAtClose, exists;
    std::optional<int> type;
  } cases[] = {
      {false, false, false, std::nullopt}, {false, false, true, std::nullopt}, {false, true, false, 4},
      {false, true, true, 4},              {true, false, false, std::nullopt}, {true, false, true, 0},
      {true, true, false, 0},              {true, true, true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartupController::AutorecallSaveType(c.restart, c.saveAtClose, c.exists), c.type)
        << c.restart << c.saveAtClose << c.exists;
}

TEST_F(StateFiles, ADamagedAutorecallStillShowsAndConnectsWithThePreset) {
  // Has to be in place before Make, since startup reads it.
  WriteText(Path(kAutorecallName), "\x01\x02garbage");
  auto main = Make();
  ASSERT_EQ(failures.size(), 1u);
  // A prefix check: the step's name, then the reason; the rest of the message is left open.
  EXPECT_EQ(failures[0].rfind("autorecall state: Cannot read file", 0), 0u) << failures[0];
  EXPECT_EQ(main->Analyzer().PresetCount(), 1);
  main->Controllers().Sections().SetSaveAtClose(true);
  main->Shutdown();
  // The unreadable file was replaced at shutdown by a proper state, so the next start can load it.
  EXPECT_TRUE(TFastIni(Path(kAutorecallName)).SectionExists("Channel0")) << "saved with type 4 at close";
}

TEST_F(StateFiles, RemoteStatesUseTheStateFolderAskNothingAndStayInsideTheRoot) {
  auto main = Make();
  const std::unique_ptr<MainWindowServices> window = WindowServicesOf(*main);
  // The remote commands reach the states through the session's analyzer.
  TAnalyzer& analyzer = main->Analyzer();
  WriteText(Path("remote"), "old");
  analyzer.SaveRemoteState("remote");
  EXPECT_TRUE(boxes.captions.empty());
  // The old text is gone, so a remote save replaces an existing file without a question. The bare
  // name went to the State folder with the .sta extension.
  EXPECT_TRUE(TFastIni(Path("remote")).SectionExists("Channel0"));
  EXPECT_TRUE(analyzer.RecallRemoteState("remote"));
  EXPECT_FALSE(analyzer.RecallRemoteState("nothing"));
  // From the State folder one level up is still the data root; two leave it.
  for (const char* name : {"../../x", "/etc/x"}) {
    // The name is refused with its own code, 257, while a file that cannot be read gives 200.
    ExpectAbort([&] { analyzer.SaveRemoteState(name); }, 257, "File name error");
    ExpectAbort([&] { analyzer.RecallRemoteState(name); }, 257, "File name error");
  }
  EXPECT_FALSE(analyzer.TouchLoadFrequency());
  analyzer.SetTouchLoadFrequency(true);
  EXPECT_TRUE(main->Analyzer().TouchLoadFrequency());
  main->Controllers().ChannelWindows().ChangeChannelLayout(1);
  EXPECT_FALSE(window->GetChannelMaximize());
  window->SetChannelMaximize(true);
  EXPECT_TRUE(main->Controllers().Arrangement().GetChannelMaximize());
  EXPECT_TRUE(window->GetChannelMaximize());
}

// The analyzer's options and files that the remote MMEMory commands reach; a state
// whose save fails after writing began (the file-size limit stops it part-way) leaves the old
// file byte for byte.
TEST_F(StateFiles, TheFileRowsReachTheWindowAndAFailedSaveKeepsTheOldFile) {
  auto main = Make();
  // The remote commands reach the options and files through the session's analyzer.
  TAnalyzer& analyzer = main->Analyzer();
  // The type, port, format, separator and CSV codes set here differ from the defaults seen in the
  // recall of bad codes, so a setter that did nothing would be noticed.
  analyzer.SetSaveType(3);
  analyzer.SetTouchstoneType(0);
  analyzer.SetS1PPort(1);
  analyzer.SetTouchstoneFormat(0);
  analyzer.SetTouchstoneSeparator(1);
  analyzer.SetTouchIncludeTrace(true);
  analyzer.SetCsvSource(1);
  analyzer.SetCsvFormat(2);
  analyzer.SetCsvLocalSeparator(true);
  analyzer.SetCsvHeader(false);
  analyzer.SetCsvStimulus(false);
  const AnalyzerStateKeys& k = analyzer.StateKeys();
  EXPECT_EQ(k.SaveTypeSelect, 3);
  EXPECT_EQ(k.SaveTypeSelect, 3);
  EXPECT_EQ(std::vector<int>({k.TouchType, k.S1PPort, k.TouchFormat, k.TouchSeparator, k.SourceCSV, k.FormatCSV}),
            std::vector<int>({0, 1, 0, 1, 1, 2}));
  EXPECT_EQ(std::vector<bool>({k.TouchIncludeTrace, k.LocalSepCSV, k.HeaderCSV, k.StimulusCSV}),
            std::vector<bool>({true, true, false, false}));
  EXPECT_EQ(k.TouchType + k.S1PPort + k.TouchFormat + k.TouchSeparator, 2);

  // The calibration rows are the window's own recall and save (a channel without correction
  // has nothing to write, so no file is expected of it here).
  EXPECT_FALSE(analyzer.RecallChannelCal(Path("none", ".cal"), 1));
  WriteText(Path("foreign", ".cal"), "[Other]\nx=1\n");
  ExpectAbort([&] { analyzer.RecallChannelCal(Path("foreign", ".cal"), 1); }, 200, "Cannot read file \"foreign.cal\"");
  EXPECT_NO_THROW(analyzer.SaveChannelCal(Path("rows", ".cal"), 0, false));
  EXPECT_TRUE(boxes.captions.empty());

  // A full path is accepted as a remote name as long as it lies inside the data root.
  const std::string state = Path("limited");
  WriteText(state, "old state");
  bool stateRaised = false;
  // The limit is well above the nine bytes of the old text but too small for a state, so the save
  // starts and then fails.
  WithFileSizeLimit(64, [&] {
    try {
      analyzer.SaveRemoteState(state);
    } catch (const EAbort&) {
      // The flag carries the outcome out, and the checks run after the limit has ended. Only
      // EAbort is caught; another exception would pass through and fail the test.
      stateRaised = true;
    }
  });
  EXPECT_TRUE(stateRaised);
  // This holds only if the old file is not written over in place while the new text can still
  // fail.
  EXPECT_EQ(ReadText(state), "old state");
}

}  // namespace
}  // namespace orbel::test
