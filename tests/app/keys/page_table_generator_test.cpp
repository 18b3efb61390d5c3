// The page table's generator run on small tables: a good one gives the ids, and each kind of
// bad table stops the build with the line and the row it names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace orbel::test {
namespace {
namespace page_table_generator_test {

// Writes a small page table into a temporary folder, runs the generator on it as a separate
// process, and judges the run by its exit code, its printed messages and the ids header it wrote.
// The tables are put together from helper-built lines, and both tests send them through the same
// run function. Most bad tables extend one good table of seven lines, so the line number expected
// in a message follows from where the bad line is appended.
struct GeneratorRun {
  int exitCode = -1;
  std::string errors;
  std::string header;
};

GeneratorRun RunGenerator(const std::string& table) {
  TempDir dir("orbel-pages");
  const auto input = writeFile(dir / "pages.txt", table);
  // The generator takes the table first and then the two files it writes. The 2>&1 folds its error
  // output into standard output, the one stream popen reads here.
  const std::string command = std::string(ORBEL_PAGE_TABLE_GENERATOR) + " " + input.string() + " " +
                              (dir / "ids.h").string() + " " + (dir / "rows.cpp").string() + " 2>&1";
  GeneratorRun run;
  if (FILE* out = popen(command.c_str(), "r")) {
    // A message longer than 511 characters arrives in several pieces, which the loop joins again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) run.errors += buffer;
    // pclose waits for the process to end, so ids.h is no longer being written when it is read
    // below. A process ended by a signal has no exit status and gives -1, the value also left when
    // popen fails, so neither passes for a success.
    const int status = pclose(out);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  run.header = readFile(dir / "ids.h");
  return run;
}

// A page line and a key line of the file's format, tab-separated.
std::string Page(const std::string& name, const std::string& parent, const std::string& events = "-") {
  return "page\t" + name + "\t" + parent + "\t" + name + " title\t-\t" + events + "\n";
}
// The arguments do not follow the column order: flags is the fourth argument but the tenth column,
// brk the sixth argument but the ninth column.
std::string Key(const std::string& name, const std::string& kind = "click", const std::string& link = "-",
                const std::string& flags = "-", const std::string& action = "-", const std::string& brk = "-",
                const std::string& tag = "0", const std::string& mouseDown = "-") {
  return "key\t" + name + "\t" + kind + "\t" + name + "\t-\t-\t" + tag + "\t" + link + "\t" + brk + "\t" + flags +
         "\t" + action + "\t" + mouseDown + "\n";
}

const std::string kGoodStart = "# comment\n\n" + Page("bbMain", "-") + Key("btFormat", "click", "bbFormat") +
                               Page("bbFormat", "bbMain", "show=bbFormatShow@measurement") +
                               Key("btLogMag", "click", "-", "radio,checked", "FormatClick@measurement") +
                               Key("btStart", "value", "-", "big,delayed,nosi", "SweepStart@stimulus", "top", "-1",
                                   "StepSize@stepping");

TEST(PageTableGenerator, AGoodTableGivesTheIdsOfPagesKeysAndActions) {
  // A UTF-8 mark before the first line and Windows line ends are read as well.
  std::string table = "\xEF\xBB\xBF" + kGoodStart;
  // The insertion moves the newline from at to at + 1, so the search goes on at at + 2; from at +
  // 1 it would find the same newline forever.
  for (std::size_t at = table.find('\n'); at != std::string::npos; at = table.find('\n', at + 2)) table.insert(at, "\r");
  const GeneratorRun run = RunGenerator(table);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* text : {"enum class PageId", "  bbMain,\n  bbFormat,\n", "  btFormat,\n  btLogMag,\n  btStart,\n",
                           "  None,\n  bbFormatShow,\n  FormatClick,\n  SweepStart,\n  StepSize,\n",
                           "enum class KeyFeature", "kPageCount = 2;", "kKeyCount = 3;"})
    EXPECT_NE(run.header.find(text), std::string::npos) << text;
}

TEST(PageTableGenerator, RefusesABadTableNamingItsLine) {
  struct Case {
    const char* what;
    std::string table;
    const char* named;  // "pages.txt:LINE: ..." and a fragment naming the row
  };
  const Case cases[] = {
      {"key link to no page", kGoodStart + Key("btNowhere", "click", "bbNowhere"), "pages.txt:8: the link of btNowhere names no page: bbNowhere"},
      {"title link to no page", kGoodStart + Page("bbLost", "bbGone"), "pages.txt:8: the title link of bbLost names no page: bbGone"},
      {"page twice", kGoodStart + Page("bbFormat", "bbMain"), "pages.txt:8: the page bbFormat appears twice"},
      {"key repeated on its page", kGoodStart + Key("btLogMag"), "pages.txt:8: the key btLogMag appears twice"},
      {"key on two pages", kGoodStart + Page("bbOther", "bbMain") + Key("btFormat"),
       "pages.txt:9: the key btFormat stands on two pages: bbOther and bbMain"},
      {"action without feature", kGoodStart + Key("btSWR", "click", "-", "-", "SwrClick"), "pages.txt:8: the action SwrClick names no feature"},
      {"unknown feature", kGoodStart + Key("btSWR", "click", "-", "-", "SwrClick@nowhere"), "pages.txt:8: the action SwrClick names the unknown feature"},
      {"action with two features", kGoodStart + Key("btSWR", "click", "-", "-", "FormatClick@display"),
       "pages.txt:8: the action FormatClick has the feature display here and measurement on line 6"},
      {"page columns", kGoodStart + "page\tbbShort\tbbMain\tShort\n", "pages.txt:8: a page line has 6 columns, not 4"},
      {"key columns", kGoodStart + "key\tbtShort\tclick\tShort\n", "pages.txt:8: a key line has 12 columns, not 4"},
      {"unknown flag", kGoodStart + Key("btSWR", "click", "-", "radio,shiny"), "pages.txt:8: unknown flag \"shiny\""},
      {"value flag on a click key", kGoodStart + Key("btSWR", "click", "-", "big"), "pages.txt:8: the flag big on a click key"},
      {"unknown kind", kGoodStart + Key("btSWR", "slider"), "pages.txt:8: unknown key kind \"slider\""},
      {"unknown break", kGoodStart + Key("btSWR", "click", "-", "-", "-", "middle"), "pages.txt:8: unknown break \"middle\""},
      {"tag not a number", kGoodStart + Key("btSWR", "click", "-", "-", "-", "-", "two"), "pages.txt:8: the tag \"two\" is no integer"},
      {"unknown page event", Page("bbMain", "-", "open=bbMainOpen@display"), "pages.txt:1: unknown page event \"open\""},
      {"key before a page", Key("btFirst"), "pages.txt:1: a key before any page"},
      {"cycle of title links", Page("bbMain", "-") + Page("bbA", "bbB") + Page("bbB", "bbA"), "pages.txt:2: the title links of bbA run in a cycle"},
      {"neither page nor key", kGoodStart + "menu\tmiFormat\n", "pages.txt:8: the line is neither a page nor a key"},
  };
  for (const Case& c : cases) {
    const GeneratorRun run = RunGenerator(c.table);
    EXPECT_NE(run.exitCode, 0) << c.what;
    // The exit code alone would not do, since a generator that could not be run gives a nonzero
    // code as well.
    EXPECT_NE(run.errors.find(c.named), std::string::npos) << c.what << ": " << run.errors;
  }
}

}  // namespace page_table_generator_test
}  // namespace
}  // namespace orbel::test
