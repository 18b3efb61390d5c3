// The cable table: the built-in entries, what its file holds and how damaged files load, the
// setters' clamps, and the channels' selections when entries come and go.
#include "model/cable_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "channel_fixture.h"
#include "foundation/settings/fast_ini.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"

namespace orbel {
namespace cable_table_test {

namespace fs = std::filesystem;

// Counts up from Cable1 and stops at the first number that has no section, so anything behind a
// gap goes unseen. A result of 3 therefore says that Cable4 is absent, not that no higher number
// is left.
std::vector<std::string> Sections(const fs::path& path) {
  TFastIni store(path);
  store.Load();
  std::vector<std::string> names;
  for (int i = 1; store.SectionExists("Cable" + std::to_string(i)); ++i) names.push_back("Cable" + std::to_string(i));
  return names;
}

// Gives the section's lines as the store lists them after a fresh load from disk. Comparing the
// whole vector checks the order of the keys and also that no further key was written.
std::vector<std::string> Lines(const fs::path& path, const std::string& section) {
  TFastIni store(path);
  store.Load();
  std::vector<std::string> lines;
  store.ReadSectionValues(section, lines);
  return lines;
}

// The user's file lives at one fixed path that the tests share. Removing it on both ends keeps a
// leftover from leaking in or out, also when an ASSERT returns early; removing a file that isn't
// there is no error. Each test declares this first, so it is destroyed last.
struct UserFileGone {
  UserFileGone() { fs::remove(TCableTable::UserFilePath()); }
  ~UserFileGone() { fs::remove(TCableTable::UserFilePath()); }
};

// Runs each case on a table of its own: `run` acts, then `check` looks at the table and the files.
// An ASSERT inside a lambda leaves only that lambda, so the remaining cases still run. The
// temporary folder is shared by the cases, which is why each writes under its own file name.
TEST(CableTable, DefaultsFilesAndSettersFollowTheirRules) {
  UserFileGone clean;
  test::TempDir dir;
  const fs::path user = TCableTable::UserFilePath();
  struct Case {
    const char* what;
    std::function<void(TCableTable&)> run;
    std::function<void(TCableTable&)> check;
  };
  const std::vector<Case> cases = {
      {"13 defaults, no file at shut-down", [](TCableTable& t) { t.Save(); },
       [&](TCableTable& t) {
         ASSERT_EQ(t.Count(), 13);
         EXPECT_EQ(t.Entry(0).name, "RG142");
         EXPECT_EQ(t.Entry(12).name, "RG9, 9A");
         EXPECT_EQ(t.Entry(3).velocityFactor, 0.69);
         EXPECT_EQ(t.Entry(9).loss, 1.574);
         EXPECT_EQ(t.Entry(5).lossFrequency, 1e9);
         EXPECT_FALSE(t.Modified());
         EXPECT_FALSE(fs::exists(user));
       }},
      {"a changed loss marks it and saves without default keys",
       [](TCableTable& t) {
         t.SetLoss(0, 0.2);
         t.Save();
       },
       [&](TCableTable& t) {
         EXPECT_TRUE(t.Modified());
         // One edit writes the whole table, not just the changed row.
         EXPECT_EQ(Sections(user).size(), 13u);
         // A key is left out when it equals the value of a blank entry (velocity factor 1, loss 0,
         // frequency 1e9), not when it equals the built-in row. So 0.69 is written although RG142
         // came with it, while the frequency is missing.
         EXPECT_EQ(Lines(user, "Cable1"), (std::vector<std::string>{"Type=RG142", "VelocityFactor=0.69", "Loss=0.2"}));
       }},
      {"setters clamp and round",
       [](TCableTable& t) {
         t.SetVelocityFactor(1, 1.5);
         t.SetLoss(1, 0.1234567);
         t.SetFrequency(1, 5e12);
         t.SetLoss(2, -3);
       },
       [](TCableTable& t) {
         EXPECT_EQ(t.Entry(1).velocityFactor, 1);
         EXPECT_EQ(t.Entry(1).loss, 0.123457);
         EXPECT_EQ(t.Entry(1).lossFrequency, kCableFrequencyMax);
         EXPECT_EQ(t.Entry(2).loss, 0);
       }},
      {"appending on the last row", [](TCableTable& t) { t.InsertEntry(t.Count()); },
       [](TCableTable& t) {
         // An index equal to the count is valid for inserting: 13 rows fill 0 to 12, and the new
         // one becomes 13.
         ASSERT_EQ(t.Count(), 14);
         const CableEntry e = t.Entry(13);
         EXPECT_EQ(e.name, "");
         EXPECT_EQ(e.velocityFactor, 1);
         EXPECT_EQ(e.loss, 0);
         EXPECT_EQ(e.lossFrequency, 1e9);
       }},
      {"indices outside the table change nothing",
       [](TCableTable& t) {
         t.InsertEntry(-1);
         // One past the append position: with 13 rows, 13 would still insert but 14 is refused.
         // For deleting and setting, 12 is already the last valid index.
         t.InsertEntry(14);
         t.DeleteEntry(13);
         t.SetLoss(13, 2);
         t.SetType(-1, "x");
       },
       [](TCableTable& t) {
         EXPECT_EQ(t.Count(), 13);
         EXPECT_FALSE(t.Modified());
       }},
      {"sections 1, 2, 4 give two entries",
       [&](TCableTable& t) {
         // Loading ends at the missing Cable3, so Cable4 is never reached.
         test::writeFile(dir / "gap.dat", "[Cable1]\nType=a\n[Cable2]\nType=b\n[Cable4]\nType=d\n");
         t.LoadFromFile(dir / "gap.dat");
       },
       [](TCableTable& t) {
         ASSERT_EQ(t.Count(), 2);
         EXPECT_EQ(t.Entry(1).name, "b");
       }},
      {"3 entries over a file of 13 leave 3 sections",
       [&](TCableTable& t) {
         // The first save leaves 13 sections on disk for the second to shrink. If the old Cable4
         // stayed behind, the next load would bring deleted entries back.
         t.SaveToFile(dir / "over.dat");
         for (int i = 0; i < 10; ++i) t.DeleteEntry(0);
         t.SaveToFile(dir / "over.dat");
       },
       [&](TCableTable&) { EXPECT_EQ(Sections(dir / "over.dat").size(), 3u); }},
      {"an entry at every default keeps its place in the file",
       [&](TCableTable& t) {
         // The blank entry has no key worth writing, yet its section must be there: without a
         // Cable1 the load would stop at once and lose the 13 rows behind it.
         t.InsertEntry(0);
         t.SaveToFile(dir / "blank.dat");
         t.LoadFromFile(dir / "blank.dat");
       },
       [](TCableTable& t) {
         ASSERT_EQ(t.Count(), 14);
         EXPECT_EQ(t.Entry(1).name, "RG142");
       }},
      {"a chosen file does not mark it",
       [&](TCableTable& t) {
         test::writeFile(dir / "chosen.dat", "[Cable1]\nType=x\nLoss=1\n");
         t.LoadFromFile(dir / "chosen.dat");
         t.Save();
       },
       [&](TCableTable& t) {
         EXPECT_EQ(t.Count(), 1);
         EXPECT_FALSE(t.Modified());
         EXPECT_FALSE(fs::exists(user));
       }},
      {"damaged values are clamped, NaN takes the default",
       [&](TCableTable& t) {
         test::writeFile(dir / "damaged.dat",
                         "[Cable1]\nVelocityFactor=0\nLoss=1e9\nFrequency=-5\n"
                         "[Cable2]\nVelocityFactor=nan\nLoss=NaN\nFrequency=inf\n"
                         "[Cable3]\nVelocityFactor=7\nLoss=-1\nFrequency=x\n");
         t.LoadFromFile(dir / "damaged.dat");
       },
       [](TCableTable& t) {
         ASSERT_EQ(t.Count(), 3);
         // Zero is inside the table's range and stays, unlike in a channel, which has a higher
         // floor.
         EXPECT_EQ(t.Entry(0).velocityFactor, 0);
         EXPECT_EQ(t.Entry(0).loss, kCableLossMax);
         EXPECT_EQ(t.Entry(0).lossFrequency, 0);
         EXPECT_EQ(t.Entry(1).velocityFactor, 1);
         EXPECT_EQ(t.Entry(1).loss, 0);
         EXPECT_EQ(t.Entry(1).lossFrequency, 1e9) << "text the store doesn't read as a number";
         EXPECT_EQ(t.Entry(2).velocityFactor, 1);
         EXPECT_EQ(t.Entry(2).loss, 0);
         EXPECT_EQ(t.Entry(2).lossFrequency, 1e9);
       }},
      {"the user's file loads as modified and Reset takes the defaults",
       [&](TCableTable& t) {
         test::writeFile(user, "[Cable1]\nType=mine\n");
         t.Load();
         // Checked here rather than in `check`, because the Reset below clears both the mark and
         // the loaded entry.
         EXPECT_TRUE(t.Modified());
         EXPECT_EQ(t.Count(), 1);
         t.Reset();
       },
       [&](TCableTable& t) {
         EXPECT_EQ(t.Count(), 13);
         EXPECT_FALSE(t.Modified());
         EXPECT_FALSE(fs::exists(user));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have saved the user's file, so it goes before the next table is built.
    fs::remove(user);
    TCableTable table;
    int changes = 0;
    table.OnChange = [&](TCableTable&) { ++changes; };
    c.run(table);
    c.check(table);
  }
}

// The user's file of the built-in table with entries at and away from their defaults (a blank
// type, a blank entry, many digits) as an earlier build of this program wrote it
// (tests/model/fixtures/cable_table.dat): the same table saves the same bytes, and the file
// loads and saves back byte for byte. ORBEL_WRITE_TABLE_FIXTURES=<folder> writes it anew.
TEST(CableTable, FileFixtureByteForByte) {
  UserFileGone clean;
  const std::string fixture = std::string(ORBEL_SOURCE_DIR) + "/tests/model/fixtures/cable_table.dat";
  test::TempDir dir;
  TCableTable table;
  table.SetType(1, "");
  table.SetVelocityFactor(2, 1);
  table.SetLoss(3, 0.123456789);
  table.SetFrequency(4, 2.5e9);
  table.SetLoss(5, 1e-300);
  table.InsertEntry(6);
  table.SaveToFile(dir / "saved.dat");
  const std::string saved = test::readFile(dir / "saved.dat");
  // Written before the comparisons, so a fixture can be renewed even when it no longer matches.
  if (const char* out = std::getenv("ORBEL_WRITE_TABLE_FIXTURES")) test::writeFile(std::string(out) + "/cable_table.dat", saved);
  const std::string stored = test::readFile(fixture);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(saved, stored);

  // Starts from the stored file rather than the one just saved, so this checks reading and writing
  // back independently of the edits above.
  TCableTable back;
  back.LoadFromFile(fixture);
  back.SaveToFile(dir / "again.dat");
  EXPECT_EQ(test::readFile(dir / "again.dat"), stored);
}

TEST(CableTable, ADefaultsLoadLeavesTheUsersFolderAlone) {
  UserFileGone clean;
  const fs::path folder = TCableTable::UserFilePath().parent_path();
  // Counted after the user's file was removed, so a file created by the table or its Reset would
  // raise the number by one.
  const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator{});
  TCableTable table;
  table.Reset();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), before);
  EXPECT_EQ(table.Count(), 13);
}

TEST(CableTable, ChannelsFollowTheirEntriesWhenOthersComeAndGo) {
  UserFileGone clean;
  TCableTable table;
  test::ChannelFixture a{&table}, b{&table}, c{&table};
  ChannelsInUse views({a.channel.get(), b.channel.get(), c.channel.get()});
  table.AttachChannels(&views);
  // Passes every table change on to the channels; the checks below rely on it to see edits of an
  // entry.
  table.OnChange = [&](TCableTable&) {
    for (TChannel* ch : views.Views()) ch->CableTableChanged();
  };
  a.channel->SelectCable(5);  // RG213/U
  b.channel->SelectCable(2);  // RG174
  c.channel->SelectCable(1);
  // Row 2 goes: a moves from 5 to 4, b loses its entry and gets -1, and c at 1 lies before it and
  // stays. The name checks show that a channel still has the same cable, not just a plausible
  // index.
  table.DeleteEntry(2);
  EXPECT_EQ(a.channel->SelectedCable, 4);
  EXPECT_EQ(a.channel->CableName, "RG213/U");
  EXPECT_EQ(b.channel->SelectedCable, -1) << "its entry went";
  EXPECT_EQ(b.channel->CoaxLoss, 0.984) << "it keeps the values it had";
  EXPECT_EQ(c.channel->SelectedCable, 1);
  // A row at the front pushes both remaining selections down by one, a from 4 to 5 and c from 1 to
  // 2.
  table.InsertEntry(0);
  EXPECT_EQ(a.channel->SelectedCable, 5);
  EXPECT_EQ(c.channel->SelectedCable, 2);
  EXPECT_EQ(c.channel->CableName, "RG17, 17A");
  // An edit of the entry reaches its channel, within the channel's own ranges.
  table.SetVelocityFactor(5, 0);
  // The table accepts 0, but the channel raises it to its own minimum of 0.01.
  EXPECT_EQ(a.channel->VelocityFactor, 0.01);
  table.SetLoss(5, 3);
  EXPECT_EQ(a.channel->CoaxLoss, 3);
}

}  // namespace cable_table_test
}  // namespace orbel
