// The MMEMory branch's plain files and folders on a keyed main window with the SCPI parser on
// the same session: every name through the shared rule of the data root, a sentinel file
// outside the root never read, written or removed, each change read back over SCPI.
#include "automation/mmemory_objects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/com_text.h"
#include "automation/root_object.h"
#include "foundation/files/remote_files.h"
#include "foundation/files/data_folders.h"
#include "member_rows.h"
#include "model/channel/channel_store.h"
#include "scpi/parser/response_buffer.h"
#include "support/scpi/keyed_parser_window.h"
#include "support/temp_dir.h"

namespace orbel::automation::test {
namespace mmemory_objects_test {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A listing without its two leading figures, the file system's total and free bytes, which
// other programs of the machine change between two reads.
std::string Entries(const std::string& listing) {
  const std::size_t first = listing.find(',');
  const std::size_t second = first == std::string::npos ? first : listing.find(',', first + 1);
  return second == std::string::npos ? std::string() : listing.substr(second);
}

class MmemoryTree : public orbel::test::KeyedParserWindow {
protected:
  MmemoryTree() {
    context_.channelStore = &registers;
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&context_, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
    mmem = Child<ISCPI_MMEMory>([&](auto** r) { return root->get_MMEMory(r); });
    WriteText(sentinel, "keep");
    WriteText(Root() / "a.txt", "0123456789");
  }

  static fs::path Root() { return fs::path(GetDataRoot()); }
  void Run(std::span<const MemberRow> rows) { RunMemberRows(*mmem.Get(), ISCPI_MMEMory::kInfo, rows); }
  // The sentinel outside the root is as it was.
  RowCheck Untouched() {
    return [this](const com::Variant&) { EXPECT_EQ(ReadText(sentinel), "keep"); };
  }

  TChannelStore registers;
  orbel::test::TempDir outside{"mmem-outside"};
  fs::path sentinel = fs::path(outside.path()) / "secret.txt";
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
  com::ComPtr<ISCPI> root;
  com::ComPtr<ISCPI_MMEMory> mmem;
};

const std::u16string kNotFound = u"File not found";

// Names the shared rule refuses, for every member that takes one.
std::vector<std::string> RefusedNames(const fs::path& sentinel) {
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
    SCOPED_TRACE(name.size() > 40 ? name.substr(0, 40) : name);
    const MemberRow rows[] = {
        Refuses(Call::Method, "COPY", {Str(name), Str("copy.txt")}, 256, kNotFound, Untouched()),
        Refuses(Call::Method, "COPY", {Str("a.txt"), Str(name)}, 200, u"Execution error; file name refused", Untouched()),
        Refuses(Call::Method, "DELete", {Str(name)}, 256, kNotFound, Untouched()),
        Refuses(Call::Put, "MDIRectory", {Str(name)}, 200, u"Execution error; file name refused", Untouched()),
    };
    Run(rows);
  }
  EXPECT_FALSE(fs::exists(Root() / "copy.txt"));
  EXPECT_TRUE(fs::exists(sentinel));
}

TEST_F(MmemoryTree, CopyAndDeleteInsideTheRoot) {
  fs::create_directories(Root() / "folder");
  ::mkfifo((Root() / "pipe").c_str(), 0600);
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
  EXPECT_FALSE(fs::exists(Root() / "d.txt"));
  EXPECT_EQ(Entries(Ask("MMEM:CAT? \"sub\"")), Entries(Ask("MMEM:CAT? \"sub/\"")));
  EXPECT_NE(Ask("MMEM:CAT? \"sub\"").find(",b.txt,,10"), std::string::npos);
}

TEST_F(MmemoryTree, MakesFoldersWithTheirParents) {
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
  const auto asScpi = [this](const std::string& query) {
    return [this, query](const com::Variant& v) {
      const std::string reply = Ask(query);
      ASSERT_GE(reply.size(), 2u);
      EXPECT_EQ(Entries(BstrToUtf8(v.TextValue())), Entries(reply.substr(1, reply.size() - 2)));
    };
  };
  MemberRow listed = ReadsAs("CATalog", asScpi("MMEM:CAT? \"listed\""));
  listed.args = {Str("listed")};
  MemberRow slash = ReadsAs("CATalog", asScpi("MMEM:CAT? \"listed/\""));
  slash.args = {Str("listed/")};
  MemberRow rootRow = ReadsAs("CATalog", asScpi("MMEM:CAT? \"\""));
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
  EXPECT_NE(answer.find(",inner,<DIR>,0,ten.bin,,10"), std::string::npos) << answer;
}

TEST_F(MmemoryTree, LargeFolderAnswersWithinTheBound) {
  fs::create_directories(Root() / "many");
  for (int i = 0; i < 5000; ++i) std::ofstream(Root() / "many" / ("f" + std::to_string(i)));
  com::Bstr text;
  ASSERT_EQ(mmem->get_CATalog(Utf8ToBstr("many"), &text), com::S_OK);
  const std::string listing = BstrToUtf8(text);
  EXPECT_LE(listing.size(), ScpiResponseBuffer::kCapacity);
  EXPECT_NE(listing.find(",f4999,,0"), std::string::npos);
  // A tight bound cuts the same listing instead of growing with the folder.
  EXPECT_LT(CatalogOfName("many", 1000).size(), 1100u);
}

TEST_F(MmemoryTree, ChannelRegistersOfTheActiveChannel) {
  auto load = Child<ISCPI_MMEMory_LOAD>([&](auto** r) { return mmem->get_LOAD(r); });
  auto store = Child<ISCPI_MMEMory_STORe>([&](auto** r) { return mmem->get_STORe(r); });
  auto loadChannel = Child<ISCPI_MMEMory_LOAD_CHANnel>([&](auto** r) { return load->get_CHANnel(r); });
  auto storeChannel = Child<ISCPI_MMEMory_STORe_CHANnel>([&](auto** r) { return store->get_CHANnel(r); });
  ASSERT_EQ(Ask("SENS:FREQ:STAR 2E9;*OPC?"), "1");
  const MemberRow stores[] = {
      Writes("STATe", Str("b"), [this](const com::Variant&) { EXPECT_TRUE(registers.IsFilled(1)); }),
      Writes("STATe", Str("E"), [this](const com::Variant&) { EXPECT_FALSE(registers.IsFilled(0)); }),
  };
  RunMemberRows(*storeChannel.Get(), ISCPI_MMEMory_STORe_CHANnel::kInfo, stores);
  const std::string stored = Ask("SENS:FREQ:STAR?");
  ASSERT_EQ(Ask("SENS:FREQ:STAR 3E9;*OPC?"), "1");
  const MemberRow loads[] = {
      Writes("STATe", Str("AB"), [&](const com::Variant&) { EXPECT_EQ(Ask("SENS:FREQ:STAR?"), "+3.0000000000E+09"); }),
      Writes("STATe", Str("B"), [&](const com::Variant&) { EXPECT_EQ(Ask("SENS:FREQ:STAR?"), stored); }),
  };
  RunMemberRows(*loadChannel.Get(), ISCPI_MMEMory_LOAD_CHANnel::kInfo, loads);
  ASSERT_EQ(Ask("MMEM:STOR:CHAN:STAT A;*OPC?"), "1");
  const MemberRow clear[] = {Runs("CLEar", {}, [this](const com::Variant&) {
    EXPECT_FALSE(registers.IsFilled(0));
    EXPECT_FALSE(registers.IsFilled(1));
  })};
  RunMemberRows(*storeChannel.Get(), ISCPI_MMEMory_STORe_CHANnel::kInfo, clear);
  // Without the session's registers both members refuse.
  context_.channelStore = nullptr;
  const MemberRow none[] = {Refuses(Call::Put, "STATe", {Str("A")}, 200, u"No channel registers")};
  RunMemberRows(*storeChannel.Get(), ISCPI_MMEMory_STORe_CHANnel::kInfo, none);
  RunMemberRows(*loadChannel.Get(), ISCPI_MMEMory_LOAD_CHANnel::kInfo, none);
}

}  // namespace mmemory_objects_test
}  // namespace orbel::automation::test
