// The MMEMory branch on a keyed main window with the SCPI parser on the same session: the plain
// files and folders, the state, table, image and text files, the channel registers and the
// Touchstone files with their options. Every name goes through the shared rule of the data
// root, a sentinel file outside the root is never read, written or removed, and each change
// reads back over SCPI.
#include "automation/mmemory_objects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/com_text.h"
#include "automation/root_object.h"
#include "automation/variant_to_double_vector.h"
#include "foundation/files/remote_files.h"
#include "foundation/files/data_folders.h"
#include "display_branch_fixture.h"
#include "member_rows.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/calibration_inputs.h"
#include "instrument/session_operations.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"
#include "scpi/parser/response_buffer.h"
#include "support/app/signed_print_image.h"
#include "support/remote_clients/reply_values.h"
#include "support/scoped_install.h"
#include "support/scpi/keyed_parser_window.h"
#include "support/temp_dir.h"

namespace orbel::automation::test {
namespace mmemory_objects_test {

namespace fs = std::filesystem;

// The parent folders are made first because opening a stream does not create them. Binary mode
// keeps the bytes as given.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so comparing two files proves something
// only when one is known to have content.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A listing without its two leading figures, the file system's total and free bytes, which
// other programs of the machine change between two reads.
std::string Entries(const std::string& listing) {
  // With "100,50,b.txt,,10" the commas found are at 3 and 6, and the result is ",b.txt,,10", the
  // leading comma kept.
  const std::size_t first = listing.find(',');
  const std::size_t second = first == std::string::npos ? first : listing.find(',', first + 1);
  // With fewer than two commas there are no entries: "100,50", the listing of an empty folder,
  // gives an empty string.
  return second == std::string::npos ? std::string() : listing.substr(second);
}

// The order of the bases matters: DisplaySettingsOfTheWindow is built first, so the settings exist
// when their addresses are handed to KeyedParserWindow.
class MmemoryTree : protected DisplaySettingsOfTheWindow, public orbel::test::KeyedParserWindow {
protected:
  MmemoryTree() : KeyedParserWindow(Modules(displaySettings, markerSettings)) {
    // The registers are set in the context before the root object is made from it. The last step
    // of the register test takes them away again.
    context_.channelStore = &registers;
    ISCPI* raw = nullptr;
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    EXPECT_EQ(CreateRootObject(&context_, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
    mmem = Child<ISCPI_MMEMory>([&](auto** r) { return root->get_MMEMory(r); });
    load = Child<ISCPI_MMEMory_LOAD>([&](auto** r) { return mmem->get_LOAD(r); });
    store = Child<ISCPI_MMEMory_STORe>([&](auto** r) { return mmem->get_STORe(r); });
    WriteText(sentinel, "keep");
    // Ten bytes long, which is the size the listings of its copies are searched for.
    WriteText(Root() / "a.txt", "0123456789");
  }

  // The screen's settings, which the screen images paint with.
  static MainWindowModules Modules(TDisplayProperties& display, TMarkerProperties& markers) {
    // The function is static because it runs while the base is still being constructed, before
    // there is a complete object to call it on.
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    return m;
  }
  // Static, so that the checks in the rows can call it from lambdas that capture nothing.
  static fs::path Root() { return fs::path(GetDataRoot()); }
  // No reset is passed, so the second run of a row, by name, meets what the first run, through the
  // slot, left behind. A row added here must give the same result twice: a copy overwrites its own
  // target, and a delete finds the file already gone.
  void Run(std::span<const MemberRow> rows) { RunMemberRows(*mmem.Get(), ISCPI_MMEMory::kInfo, rows); }
  // The sentinel outside the root is as it was.
  RowCheck Untouched() {
    // The check holds this, so it may be used only while the fixture lives.
    return [this](const com::Variant&) { EXPECT_EQ(ReadText(sentinel), "keep"); };
  }

  TCalData& Cal() { return GetTCalData(GetActiveChannel(SessionChannels(&context_))); }

  TChannelStore registers;
  TCalKitsDM kits;  // the kit library of the CKIT members while it lives
  orbel::test::SignedPainter painter;
  // Declared after painter and so destroyed before it: the painter outlives its installation.
  orbel::test::ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  orbel::test::TempDir outside{"mmem-outside"};
  // Built from outside, so it has to stay below it in the declaration order.
  fs::path sentinel = fs::path(outside.path()) / "secret.txt";
  // The calls by name need the type library registered, so it stays so for the whole test.
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
  // The nodes are declared last and so released first, while the registers and the context they
  // were made with still exist.
  com::ComPtr<ISCPI> root;
  com::ComPtr<ISCPI_MMEMory> mmem;
  com::ComPtr<ISCPI_MMEMory_LOAD> load;
  com::ComPtr<ISCPI_MMEMory_STORe> store;
};

const std::u16string kNotFound = u"File not found";

// Names the shared rule refuses, for every member that takes one.
std::vector<std::string> RefusedNames(const fs::path& sentinel) {
  // The explicit length 3 keeps the NUL inside the name, where a plain literal would end at "a".
  // The control character is written as two literals because "\x01b" would be read as one longer
  // hex escape.
  return {"",
          "..",
          "../secret.txt",
          "C:x",
          sentinel.string(),
          std::string("a\0b", 3),
          "a\x01" "b",
          std::string(5000, 'n')};
}

TEST_F(MmemoryTree, RefusedNamesTouchNothingOutsideTheRoot) {
  for (const std::string& name : RefusedNames(sentinel)) {
    // The trace is cut to 40 characters so that the name of 5000 does not flood a failure message.
    SCOPED_TRACE(name.size() > 40 ? name.substr(0, 40) : name);
    // The same bad name gives 256 as a source or a file to delete, and 200 as a target or a new
    // folder. In the second row the source a.txt exists, so the refusal can come only from the
    // target.
    const MemberRow rows[] = {
        Refuses(Call::Method, "COPY", {Str(name), Str("copy.txt")}, 256, kNotFound, Untouched()),
        Refuses(Call::Method, "COPY", {Str("a.txt"), Str(name)}, 200, u"Execution error; file name refused", Untouched()),
        Refuses(Call::Method, "DELete", {Str(name)}, 256, kNotFound, Untouched()),
        Refuses(Call::Put, "MDIRectory", {Str(name)}, 200, u"Execution error; file name refused", Untouched()),
    };
    Run(rows);
  }
  // The copies with a refused source must not have created their valid target either.
  EXPECT_FALSE(fs::exists(Root() / "copy.txt"));
  EXPECT_TRUE(fs::exists(sentinel));
}

TEST_F(MmemoryTree, CopyAndDeleteInsideTheRoot) {
  // A folder and a named pipe exist under the root but are not regular files. Opening a pipe for
  // reading normally waits for a writer, so a copy that did not refuse it first could hang the
  // test.
  fs::create_directories(Root() / "folder");
  ::mkfifo((Root() / "pipe").c_str(), 0600);
  // An absolute path is accepted when it lies inside the root, a backslash separates folders like
  // a slash, and missing parents of the target, here sub, are made.
  const MemberRow rows[] = {
      Runs("COPY", {Str("a.txt"), Str("sub/b.txt")},
           [](const com::Variant&) { EXPECT_EQ(ReadText(Root() / "sub" / "b.txt"), "0123456789"); }),
      Runs("COPY", {Str((Root() / "a.txt").string()), Str("sub\\c.txt")},
           [](const com::Variant&) { EXPECT_EQ(ReadText(Root() / "sub" / "c.txt"), "0123456789"); }),
      Refuses(Call::Method, "COPY", {Str("missing.txt"), Str("d.txt")}, 256, kNotFound),
      Refuses(Call::Method, "COPY", {Str("folder"), Str("d.txt")}, 256, kNotFound),
      Refuses(Call::Method, "COPY", {Str("pipe"), Str("d.txt")}, 256, kNotFound),
      Refuses(Call::Method, "COPY", {Str("/a.txt"), Str("d.txt")}, 256, kNotFound),  // absolute: outside the root
      Refuses(Call::Method, "COPY", {Str("a.txt"), Str("folder")}, 200, u"Execution error; file name refused"),
      Runs("DELete", {Str("sub/c.txt")}, [](const com::Variant&) { EXPECT_FALSE(fs::exists(Root() / "sub" / "c.txt")); }),
      Runs("DELete", {Str("never-there.txt")}),  // the end state asked for already holds
  };
  Run(rows);
  // The refused copies into d.txt left no file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(Root() / "d.txt"));
  EXPECT_EQ(Entries(Ask("MMEM:CAT? \"sub\"")), Entries(Ask("MMEM:CAT? \"sub/\"")));
  // An entry is name, type and size: the type is empty for a file, and 10 is the length of a.txt.
  EXPECT_NE(Ask("MMEM:CAT? \"sub\"").find(",b.txt,,10"), std::string::npos);
}

TEST_F(MmemoryTree, MakesFoldersWithTheirParents) {
  // Making a folder that exists succeeds, which the second run of the first row relies on too. A
  // file of that name in the way is an error.
  const MemberRow rows[] = {
      Writes("MDIRectory", Str("x/y/z"), [](const com::Variant&) { EXPECT_TRUE(fs::is_directory(Root() / "x/y/z")); }),
      Writes("MDIRectory", Str("x/y")),  // already there
      Refuses(Call::Put, "MDIRectory", {Str("a.txt")}, 200, u"Execution error; the folder cannot be made"),
  };
  Run(rows);
  EXPECT_NE(Ask("MMEM:CAT? \"x\"").find(",y,<DIR>,0"), std::string::npos);
}

TEST_F(MmemoryTree, CatalogAnswersAsTheScpiQuery) {
  fs::create_directories(Root() / "listed" / "inner");
  WriteText(Root() / "listed" / "ten.bin", "0123456789");
  fs::create_directories(Root() / "empty");
  // Builds a check that asks the SCPI query when the row runs, not when the table is made. The
  // query is captured by value because the builder's parameter is gone by then.
  const auto asScpi = [this](const std::string& query) {
    return [this, query](const com::Variant& v) {
      const std::string reply = Ask(query);
      // The reply carries quotes around the listing, and the next line strips them. Without this
      // guard a shorter reply would make size() - 2 wrap around.
      ASSERT_GE(reply.size(), 2u);
      EXPECT_EQ(Entries(BstrToUtf8(v.TextValue())), Entries(reply.substr(1, reply.size() - 2)));
    };
  };
  MemberRow listed = ReadsAs("CATalog", asScpi("MMEM:CAT? \"listed\""));
  // ReadsAs takes no arguments for the member, so the folder name is added to the row afterwards.
  listed.args = {Str("listed")};
  MemberRow slash = ReadsAs("CATalog", asScpi("MMEM:CAT? \"listed/\""));
  slash.args = {Str("listed/")};
  MemberRow rootRow = ReadsAs("CATalog", asScpi("MMEM:CAT? \"\""));
  // A lone backslash names the root itself and must list what the empty name lists over SCPI.
  rootRow.args = {Str("\\")};
  MemberRow empty = ReadsAs("CATalog", [](const com::Variant& v) {
    const std::string text = BstrToUtf8(v.TextValue());
    EXPECT_EQ(Entries(text), "") << text;  // the two figures alone
  });
  empty.args = {Str("empty")};
  const MemberRow rows[] = {listed, slash, rootRow, empty,
                            Refuses(Call::Get, "CATalog", {Str("../")}, 256, kNotFound),
                            Refuses(Call::Get, "CATalog", {Str("missing")}, 256, kNotFound),
                            Refuses(Call::Get, "CATalog", {Str("listed/ten.bin")}, 256, kNotFound)};
  Run(rows);
  const std::string answer = Ask("MMEM:CAT? \"listed\"");
  // The folder comes with <DIR> and size 0, directly followed by the file with its 10 bytes.
  EXPECT_NE(answer.find(",inner,<DIR>,0,ten.bin,,10"), std::string::npos) << answer;
}

TEST_F(MmemoryTree, LargeFolderAnswersWithinTheBound) {
  fs::create_directories(Root() / "many");
  // Each stream is a temporary that creates an empty file and closes at once, so the loop does not
  // hold 5000 files open.
  for (int i = 0; i < 5000; ++i) std::ofstream(Root() / "many" / ("f" + std::to_string(i)));
  com::Bstr text;
  ASSERT_EQ(mmem->get_CATalog(Utf8ToBstr("many"), &text), com::S_OK);
  const std::string listing = BstrToUtf8(text);
  EXPECT_LE(listing.size(), ScpiResponseBuffer::kCapacity);
  // The last file made, of size 0, is in the listing, so the size bound above is met without
  // leaving it out.
  EXPECT_NE(listing.find(",f4999,,0"), std::string::npos);
  // A tight bound cuts the same listing instead of growing with the folder.
  EXPECT_LT(CatalogOfName("many", 1000).size(), 1100u);
}

TEST_F(MmemoryTree, ChannelRegistersOfTheActiveChannel) {
  auto loadChannel = Child<ISCPI_MMEMory_LOAD_CHANnel>([&](auto** r) { return load->get_CHANnel(r); });
  auto storeChannel = Child<ISCPI_MMEMory_STORe_CHANnel>([&](auto** r) { return store->get_CHANnel(r); });
  ASSERT_EQ(Ask("SENS:FREQ:STAR 2E9;*OPC?"), "1");
  // The register letter is taken in any case, and "b" fills register 1, counted from 0. "E" names
  // no register: the put returns S_OK and stores nothing.
  const MemberRow stores[] = {
      Writes("STATe", Str("b"), [this](const com::Variant&) { EXPECT_TRUE(registers.IsFilled(1)); }),
      Writes("STATe", Str("E"), [this](const com::Variant&) { EXPECT_FALSE(registers.IsFilled(0)); }),
  };
  RunMemberRows(*storeChannel.Get(), ISCPI_MMEMory_STORe_CHANnel::kInfo, stores);
  const std::string stored = Ask("SENS:FREQ:STAR?");
  ASSERT_EQ(Ask("SENS:FREQ:STAR 3E9;*OPC?"), "1");
  // "AB" is put first, while the start is still 3 GHz, so that an ignored word shows as no change.
  // "B" then brings back the 2 GHz setting stored above.
  const MemberRow loads[] = {
      Writes("STATe", Str("AB"), [&](const com::Variant&) { EXPECT_EQ(Ask("SENS:FREQ:STAR?"), "+3.0000000000E+09"); }),
      Writes("STATe", Str("B"), [&](const com::Variant&) { EXPECT_EQ(Ask("SENS:FREQ:STAR?"), stored); }),
  };
  RunMemberRows(*loadChannel.Get(), ISCPI_MMEMory_LOAD_CHANnel::kInfo, loads);
  // Fills register A beside B, so that clearing has two registers to empty.
  ASSERT_EQ(Ask("MMEM:STOR:CHAN:STAT A;*OPC?"), "1");
  const MemberRow clear[] = {Runs("CLEar", {}, [this](const com::Variant&) {
    EXPECT_FALSE(registers.IsFilled(0));
    EXPECT_FALSE(registers.IsFilled(1));
  })};
  RunMemberRows(*storeChannel.Get(), ISCPI_MMEMory_STORe_CHANnel::kInfo, clear);
  // Without the session's registers both members refuse.
  context_.channelStore = nullptr;
  // The letter is valid, so the refusal can come only from the absent registers. The same row
  // serves the load and the store node.
  const MemberRow none[] = {Refuses(Call::Put, "STATe", {Str("A")}, 200, u"No channel registers")};
  RunMemberRows(*storeChannel.Get(), ISCPI_MMEMory_STORe_CHANnel::kInfo, none);
  RunMemberRows(*loadChannel.Get(), ISCPI_MMEMory_LOAD_CHANnel::kInfo, none);
}


// A put of a member with a number before its name (CKIT's Ck, PLOSs' Pt).
MemberRow PutAt(std::string member, std::int32_t number, std::string_view name, RowCheck check = {}) {
  // Writes makes the name the sole argument. The number goes in front of it because the calling
  // code takes the last argument of a put as its value.
  MemberRow row = Writes(std::move(member), Str(name), std::move(check));
  row.args.insert(row.args.begin(), I4(number));
  return row;
}

// A refused put, its arguments as PutAt's when a number is given.
MemberRow RefusedPut(std::string member, std::optional<std::int32_t> number, std::string_view name, int error,
                     std::u16string text, RowCheck check = {}) {
  // Without a number the name is the sole argument, so one helper serves both shapes of member.
  std::vector<com::Variant> args;
  if (number) args.push_back(I4(*number));
  args.push_back(Str(name));
  return Refuses(Call::Put, std::move(member), std::move(args), error, std::move(text), std::move(check));
}

const std::u16string kNameRefused = u"Execution error; file name refused";

// Names that no loader or saver of a folder kind takes: they leave the data root, are empty,
// name a drive, hold a NUL or a control character, or are longer than the system takes.
std::vector<std::string> KindRefusedNames(const fs::path& sentinel) {
  // The bare names of these members land in folders below the root, so a single ".." could still
  // end inside it. The long chains climb far enough to leave it, once with slashes and once with
  // backslashes.
  return {"",
          "../../../../../../../../secret.txt",
          "..\\..\\..\\..\\..\\..\\..\\..\\x",
          sentinel.string(),
          "C:x",
          std::string("a\0b", 3),
          "a\x01" "b",
          std::string(5000, 'n')};
}

// Each member that takes a name, on its node: loads refuse with 256, stores with 200.
struct NamedMember {
  const char* member;
  // Empty for a member that takes the name alone. Otherwise it is put before the name, as CKIT and
  // PLOSs need.
  std::optional<std::int32_t> number;
};
// IMAGe and FDATa are missing here because they are stored but not loaded.
constexpr NamedMember kLoads[] = {{"STATe", {}}, {"LIMit", {}}, {"RLIMit", {}}, {"SEGMent", {}}, {"CKIT", 1}, {"PLOSs", 1}};
constexpr NamedMember kStores[] = {{"STATe", {}}, {"IMAGe", {}}, {"LIMit", {}}, {"RLIMit", {}}, {"SEGMent", {}},
                                   {"FDATa", {}}, {"CKIT", 1},    {"PLOSs", 1}};

TEST_F(MmemoryTree, EveryNamedLoadAndStoreKeepsToTheDataRoot) {
  auto loadSnp = Child<ISCPI_MMEMory_LOAD_SNP>([&](auto** r) { return load->get_SNP(r); });
  auto loadMemory = Child<ISCPI_MMEMory_LOAD_SNP_TRACe>([&](auto** r) { return loadSnp->get_TRACe(1, r); });
  auto storeSnp = Child<ISCPI_MMEMory_STORe_SNP>([&](auto** r) { return store->get_SNP(r); });
  fs::create_directories(Root() / "box.x");
  // This has to succeed: were the pipe not made, its name would be refused as missing, with the
  // same 256, and the case would prove nothing.
  ASSERT_EQ(::mkfifo((Root() / "pipe.x").c_str(), 0600), 0);
  std::vector<std::string> loadNames = KindRefusedNames(sentinel);
  // These are added as full paths, so that the names reach the folder and the pipe themselves
  // instead of something below a member's own folder.
  for (const char* extra : {"..", "box.x", "pipe.x"}) loadNames.push_back((Root() / extra).string());
  for (const std::string& name : loadNames) {
    SCOPED_TRACE(name.size() > 40 ? name.substr(0, 40) : name);
    std::vector<MemberRow> rows;
    for (const NamedMember& m : kLoads) rows.push_back(RefusedPut(m.member, m.number, name, 256, kNotFound, Untouched()));
    RunMemberRows(*load.Get(), ISCPI_MMEMory_LOAD::kInfo, rows);
    // The empty braces stand for no number. SNP and its trace memory are nodes of their own, so
    // they get their rows apart from the table.
    const MemberRow snp[] = {RefusedPut("DATA", {}, name, 256, kNotFound, Untouched())};
    RunMemberRows(*loadSnp.Get(), ISCPI_MMEMory_LOAD_SNP::kInfo, snp);
    const MemberRow memory[] = {RefusedPut("MEMory", {}, name, 256, kNotFound, Untouched())};
    RunMemberRows(*loadMemory.Get(), ISCPI_MMEMory_LOAD_SNP_TRACe::kInfo, memory);
  }
  // The folder, the pipe and the root's parent are tried on the loads alone. The stores get the
  // names that are refused by their form.
  for (const std::string& name : KindRefusedNames(sentinel)) {
    SCOPED_TRACE(name.size() > 40 ? name.substr(0, 40) : name);
    std::vector<MemberRow> rows;
    for (const NamedMember& m : kStores) rows.push_back(RefusedPut(m.member, m.number, name, 200, kNameRefused, Untouched()));
    RunMemberRows(*store.Get(), ISCPI_MMEMory_STORe::kInfo, rows);
    const MemberRow snp[] = {RefusedPut("DATA", {}, name, 200, kNameRefused, Untouched())};
    RunMemberRows(*storeSnp.Get(), ISCPI_MMEMory_STORe_SNP::kInfo, snp);
  }
  EXPECT_EQ(ReadText(sentinel), "keep");
  // Counts the entries of the outside folder. The sentinel's text alone would not reveal a file
  // written next to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1)
      << "nothing new beside the sentinel";
}

// One table a row: the store and the load of its member, where the bare name lands, two
// settings over SCPI and the query that shows which one holds.
struct TableCase {
  const char* member;
  std::optional<std::int32_t> number;
  // Given relative to the data root, with the folder and extension that the bare name "t" is
  // expected to get.
  const char* file;
  // 0 applies the first setting and any other value the second.
  std::function<void(int)> set;
  std::function<std::string()> shown;
};

TEST_F(MmemoryTree, TablesStoreAndLoadBackAsTheScpiCommandsDo) {
  // The returned lambda copies the two pointers, which stay valid because they point to string
  // literals. The trailing *OPC? gives a reply to check even though the setting itself has none.
  const auto ask = [this](const char* first, const char* second) {
    return [=, this](int v) { ASSERT_EQ(Ask(std::string(v ? second : first) + ";*OPC?"), "1"); };
  };
  const auto query = [this](const char* q) { return [=, this] { return Ask(q); }; };
  // The two settings of a row differ in what its query shows: the limit line starts at -3 in one
  // and at -5 in the other. Kit 64 is counted from 1 by the member and is GetKit(63) in the
  // library.
  const std::vector<TableCase> cases = {
      {"LIMit", {}, "Limit/t.lim", ask("CALC:LIM:DATA 1,1,1E9,2E9,-3,-4", "CALC:LIM:DATA 1,1,1E9,2E9,-5,-4"),
       query("CALC:LIM:DATA?")},
      {"RLIMit", {}, "Limit/t.rlm", ask("CALC:RLIM:DATA 1,1,1E9,2E9,0.5", "CALC:RLIM:DATA 1,1,1E9,2E9,1.5"),
       query("CALC:RLIM:DATA?")},
      {"SEGMent", {}, "Segment/t.seg", ask("SENS:SEGM:DATA 5,0,0,0,0,0,1,1E9,3E9,21", "SENS:SEGM:DATA 5,0,0,0,0,0,1,2E9,3E9,11"),
       query("SENS:SEGM:DATA?")},
      {"PLOSs", 2, "CalKit/t.lct",
       ask("SOUR:POW:PORT2:CORR:COLL:TABL:LOSS:DATA 1,1E9,0.5", "SOUR:POW:PORT2:CORR:COLL:TABL:LOSS:DATA 1,1E9,1.5"),
       query("SOUR:POW:PORT2:CORR:COLL:TABL:LOSS:DATA?")},
      {"CKIT", 64, "CalKit/t.ckd", [](int v) { CurrentKitLibrary().GetKit(63).SetLabel(v ? "two" : "one"); },
       [] { return CurrentKitLibrary().GetKit(63).Label; }},
  };
  const int powerCalPort = Cal().Setup().PowerCalPort;
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.member);
    c.set(0);
    const std::string before = c.shown();
    // Picks the form of the put by whether the case has a number, so that one loop serves both
    // kinds of member.
    const auto put = [&](const char* name, RowCheck check = {}) {
      return c.number ? PutAt(c.member, *c.number, name, std::move(check)) : Writes(c.member, Str(name), std::move(check));
    };
    const MemberRow stores[] = {put("t", [&](const com::Variant&) { EXPECT_TRUE(fs::is_regular_file(Root() / c.file)); })};
    RunMemberRows(*store.Get(), ISCPI_MMEMory_STORe::kInfo, stores);
    // The SCPI command writes the same file.
    const std::string scpiName = (Root() / "scpi.x").string();
    // The number is joined to the header as its suffix, giving for example MMEM:STOR:CKIT64, while
    // the automation member takes it as an argument.
    ASSERT_EQ(Ask(std::string("MMEM:STOR:") + c.member + (c.number ? std::to_string(*c.number) : "") + " \"" +
                  scpiName + "\";*OPC?"),
              "1");
    EXPECT_EQ(ReadText(Root() / c.file), ReadText(scpiName));
    c.set(1);
    // The second setting must really differ from the first. Otherwise the check after the load
    // would pass with nothing loaded.
    ASSERT_NE(c.shown(), before);
    // The row with the missing file comes after the good load, so what it must leave alone is the
    // restored table.
    const MemberRow loads[] = {
        put("t", [&](const com::Variant&) { EXPECT_EQ(c.shown(), before); }),
        // A missing file is refused before the loader could put defaults in the table's place.
        c.number ? RefusedPut(c.member, *c.number, "missing", 256, kNotFound,
                              [&](const com::Variant&) { EXPECT_EQ(c.shown(), before); })
                 : RefusedPut(c.member, {}, "missing", 256, kNotFound,
                              [&](const com::Variant&) { EXPECT_EQ(c.shown(), before); }),
    };
    RunMemberRows(*load.Get(), ISCPI_MMEMory_LOAD::kInfo, loads);
  }
  // The loss tables are reached directly: the power-calibration port never moves.
  EXPECT_EQ(Cal().Setup().PowerCalPort, powerCalPort);
  // Numbers out of range are refused before any file is touched.
  const std::u16string kSuffix = u"Header suffix out of range";
  const auto noFile = [](const com::Variant&) { EXPECT_FALSE(fs::exists(Root() / "CalKit" / "n.ckd")); };
  // Kits run from 1 to 64 and loss ports from 1 to 2, so the rows take the numbers just outside
  // both ends. The same rows go to the store and the load.
  const MemberRow numbers[] = {RefusedPut("CKIT", 0, "n", 114, kSuffix, noFile),
                               RefusedPut("CKIT", 65, "n", 114, kSuffix, noFile),
                               RefusedPut("PLOSs", 0, "n", 114, kSuffix, noFile),
                               RefusedPut("PLOSs", 3, "n", 114, kSuffix, noFile)};
  RunMemberRows(*store.Get(), ISCPI_MMEMory_STORe::kInfo, numbers);
  RunMemberRows(*load.Get(), ISCPI_MMEMory_LOAD::kInfo, numbers);
  EXPECT_FALSE(fs::exists(Root() / "CalKit" / "n.lct"));
  // The refusals above were reported to the automation caller alone and left nothing in the SCPI
  // error queue.
  EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
}

TEST_F(MmemoryTree, StatesSaveTypesImagesAndTraceText) {
  ASSERT_EQ(Ask("SENS:FREQ:STAR 2E9;*OPC?"), "1");
  const std::string stored = Ask("SENS:FREQ:STAR?");
  // The order matters for the save type. "CD" is refused and must leave the CDST set before it,
  // while a longer word that begins with STATE is taken as STAT. A picture name keeps its own
  // extension and gets ".bmp" when it has none, and the painter's output shows which format was
  // asked for.
  const MemberRow stores[] = {
      Writes("STATe", Str("st"), [](const com::Variant&) { EXPECT_TRUE(fs::is_regular_file(Root() / "State" / "st.sta")); }),
      Writes("STYPe", Str("cdst")), Reads("STYPe", Str("CDST")),
      Refuses(Call::Put, "STYPe", {Str("CD")}, 205, u"Invalid save type specifier",
              [this](const com::Variant&) { EXPECT_EQ(Ask("MMEM:STOR:STYP?"), "CDST"); }),
      Writes("STYPe", Str("STATEWITHMORE")), Reads("STYPe", Str("STAT")),
      Writes("IMAGe", Str("shot.PNG"),
             [](const com::Variant&) { EXPECT_EQ(ReadText(Root() / "Image" / "shot.PNG"), "\x89PNG"); }),
      Writes("IMAGe", Str("bare"), [](const com::Variant&) { EXPECT_EQ(ReadText(Root() / "Image" / "bare.bmp"), "BM"); }),
  };
  RunMemberRows(*store.Get(), ISCPI_MMEMory_STORe::kInfo, stores);
  EXPECT_EQ(Ask("MMEM:STOR:STYP?"), "STAT");

  // A missing state file is refused before anything is recalled: the changed setting stays.
  ASSERT_EQ(Ask("SENS:FREQ:STAR 3E9;*OPC?"), "1");
  // Kept as a reply from the instrument, so that the comparison does not depend on how the number
  // is formatted.
  const std::string changed = Ask("SENS:FREQ:STAR?");
  const MemberRow missing[] = {
      Refuses(Call::Put, "STATe", {Str("missing")}, 256, kNotFound,
              [&](const com::Variant&) { EXPECT_EQ(Ask("SENS:FREQ:STAR?"), changed); }),
  };
  RunMemberRows(*load.Get(), ISCPI_MMEMory_LOAD::kInfo, missing);
  const MemberRow recall[] = {
      Writes("STATe", Str("st"), [&](const com::Variant&) { EXPECT_EQ(Ask("SENS:FREQ:STAR?"), stored); }),
  };
  RunMemberRows(*load.Get(), ISCPI_MMEMory_LOAD::kInfo, recall);

  // The trace text with fixed choices, whatever the session's export options are.
  ASSERT_EQ(Ask("MMEM:STOR:FDAT:SCOP ALL;FORM RI;SEP LOC;COMM ON;:MMEM:STOR:FDAT:STIM OFF;*OPC?"), "1");
  const MemberRow text[] = {Writes("FDATa", Str("data"))};
  RunMemberRows(*store.Get(), ISCPI_MMEMory_STORe::kInfo, text);
  ASSERT_EQ(Ask("MMEM:STOR:FDAT:SCOP ACT;FORM DISP;SEP POIN;COMM OFF;:MMEM:STOR:FDAT:STIM ON;*OPC?"), "1");
  ASSERT_EQ(Ask("MMEM:STOR:FDAT \"scpi\";*OPC?"), "1");
  const std::string written = ReadText(Root() / "CSV" / "data.csv");
  // Two missing files would both read as empty and compare equal, so content is required first.
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, ReadText(Root() / "CSV" / "scpi.csv"));
  EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
}

// The Touchstone options, the store of the active trace and the loads into the channel and a
// trace memory.
TEST_F(MmemoryTree, TouchstoneFilesAndTheirOptions) {
  auto storeSnp = Child<ISCPI_MMEMory_STORe_SNP>([&](auto** r) { return store->get_SNP(r); });
  auto type = Child<ISCPI_MMEMory_STORe_SNP_TYPE>([&](auto** r) { return storeSnp->get_TYPE(r); });
  // Captures the two pointers by value: the check runs after this helper has returned.
  const auto shows = [this](const char* query, const char* reply) {
    return [=, this](const com::Variant&) { EXPECT_EQ(Ask(query), reply) << query; };
  };
  // An unknown word such as MAX or M is ignored with S_OK and the old format stays. The separator
  // reads back as "SPACe" here but as SPAC over SCPI. The put accepts "space" and not the short
  // "SPAC", which is why TAB is still there after it.
  const MemberRow options[] = {
      Writes("FORMat", Str("ma"), shows("MMEM:STOR:SNP:FORM?", "MA")), Reads("FORMat", Str("MA")),
      Writes("FORMat", Str("MAX"), shows("MMEM:STOR:SNP:FORM?", "MA")),
      Writes("FORMat", Str("M"), shows("MMEM:STOR:SNP:FORM?", "MA")),
      Writes("FORMat", Str("Db")), Reads("FORMat", Str("DB")),
      Writes("SEParator", Str("space"), shows("MMEM:STOR:SNP:SEP?", "SPAC")), Reads("SEParator", Str("SPACe")),
      Writes("SEParator", Str("tab")), Writes("SEParator", Str("SPAC"), shows("MMEM:STOR:SNP:SEP?", "TAB")),
      Reads("SEParator", Str("TAB")),
  };
  RunMemberRows(*storeSnp.Get(), ISCPI_MMEMory_STORe_SNP::kInfo, options);
  const std::u16string kRange = u"Data out of range";
  const RowCheck onePortOfPort2 = [this](const com::Variant&) {
    EXPECT_EQ(Ask("MMEM:STOR:SNP:TYPE?"), "S1P");
    EXPECT_EQ(Ask("MMEM:STOR:SNP:TYPE:S1P?"), "2");
  };
  // S2P is put with an empty value because it has no port to choose, and it still reads as ports 1
  // and 2 while S1P is selected. Ports 0 and 3 are refused and leave both the type and the chosen
  // port as they were.
  const MemberRow types[] = {
      Writes("S2P", com::Variant(), shows("MMEM:STOR:SNP:TYPE?", "S2P")),
      Writes("S1P", I4(2), onePortOfPort2),
      Reads("S1P", I4(2)),
      ReadsAs("S2P",
              [](const com::Variant& v) {
                std::vector<double> ports;
                VariantToDoubleVector(v, ports);
                EXPECT_EQ(ports, (std::vector<double>{1.0, 2.0}));
              }),
      Refuses(Call::Put, "S1P", {I4(3)}, 222, kRange, onePortOfPort2),
      Refuses(Call::Put, "S1P", {I4(0)}, 222, kRange, onePortOfPort2),
  };
  RunMemberRows(*type.Get(), ISCPI_MMEMory_STORe_SNP_TYPE::kInfo, types);

  // One-port files of port 2: the bare name gets ".s1p", the file is the SCPI command's.
  const MemberRow data[] = {Writes("DATA", Str("dut"))};
  // The type is still S1P with port 2 from the rows above, which is what decides the extension of
  // the bare name.
  RunMemberRows(*storeSnp.Get(), ISCPI_MMEMory_STORe_SNP::kInfo, data);
  ASSERT_EQ(Ask("MMEM:STOR:SNP \"scpi\";*OPC?"), "1");
  const std::string file = ReadText(fs::path(GetDataFolder(DataFolder::Touchstone, true)) / "dut.s1p");
  // The option line of a Touchstone file begins with "#". Finding it also rules out a missing
  // file, which would read as empty.
  EXPECT_NE(file.find("# "), std::string::npos) << file;
  EXPECT_EQ(file, ReadText(fs::path(GetDataFolder(DataFolder::Touchstone, true)) / "scpi.s1p"));
  // The same rows run again with the two-port type, so the one name "dut" now gives dut.s2p, the
  // file the loads below use.
  ASSERT_EQ(type->put_S2P(com::Variant()), com::S_OK);
  RunMemberRows(*storeSnp.Get(), ISCPI_MMEMory_STORe_SNP::kInfo, data);
  EXPECT_TRUE(fs::is_regular_file(fs::path(GetDataFolder(DataFolder::Touchstone, true)) / "dut.s2p"));

  // Loads: into trace 1's memory (the trace must be one of the active channel's), and into
  // the channel.
  auto loadSnp = Child<ISCPI_MMEMory_LOAD_SNP>([&](auto** r) { return load->get_SNP(r); });
  // Read before any load, as the reference for what the trace memory must hold afterwards.
  const std::vector<double> measured = orbel::test::SplitReals(Ask("CALC:TRAC1:DATA:SDAT?"));
  ASSERT_FALSE(measured.empty());
  // The trace node is handed out for a bad number too, and the put refuses. The file exists, so
  // 202 can only concern the trace.
  for (const std::int32_t tr : {0, 17}) {
    auto memory = Child<ISCPI_MMEMory_LOAD_SNP_TRACe>([&](auto** r) { return loadSnp->get_TRACe(tr, r); });
    const MemberRow refused[] = {Refuses(Call::Put, "MEMory", {Str("dut.s2p")}, 202, u"Trace index out of range")};
    RunMemberRows(*memory.Get(), ISCPI_MMEMory_LOAD_SNP_TRACe::kInfo, refused);
  }
  auto memory = Child<ISCPI_MMEMory_LOAD_SNP_TRACe>([&](auto** r) { return loadSnp->get_TRACe(1, r); });
  // The tolerance is 1e-6 times one plus the magnitude: about absolute near zero and relative for
  // large values, so 0.5 may differ by 1.5e-6. The lengths are asserted first because the loop
  // indexes both lists.
  const MemberRow intoMemory[] = {Writes("MEMory", Str("dut.s2p"), [&](const com::Variant&) {
    const std::vector<double> loaded = orbel::test::SplitReals(Ask("CALC:TRAC1:DATA:SMEM?"));
    ASSERT_EQ(loaded.size(), measured.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) EXPECT_NEAR(loaded[i], measured[i], 1e-6 * (1 + std::abs(measured[i]))) << i;
  })};
  RunMemberRows(*memory.Get(), ISCPI_MMEMory_LOAD_SNP_TRACe::kInfo, intoMemory);
  // The name is valid and the file exists, so what is left to fail is the reading of its content.
  WriteText(fs::path(GetDataFolder(DataFolder::Touchstone, true)) / "bad.s2p", "not a touchstone file\n");
  const MemberRow intoChannel[] = {
      Writes("DATA", Str("dut.s2p")),
      Refuses(Call::Put, "DATA", {Str("missing.s2p")}, 256, kNotFound),
  };
  RunMemberRows(*loadSnp.Get(), ISCPI_MMEMory_LOAD_SNP::kInfo, intoChannel);
  com::TakeErrorInfo();
  // Called directly because a row would also compare the description, and here the error number
  // alone is fixed: 200 for unreadable content against 256 for a missing file.
  EXPECT_EQ(loadSnp->put_DATA(Utf8ToBstr("bad.s2p")), Fails(200));
  EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
}

}  // namespace mmemory_objects_test
}  // namespace orbel::automation::test
