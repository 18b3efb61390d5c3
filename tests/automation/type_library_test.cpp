#include "automation/type_library_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>

#include "automation/type_library.h"
#include "foundation/resource_file.h"
#include "support/child_process.h"
#include "support/oracle.h"
#include "support/temp_dir.h"

namespace orbel::automation {
namespace {

typelib::Library LoadProgramLibrary() {
  std::ifstream file(ORBEL_TYPE_LIBRARY, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  auto parsed = typelib::ParseDescription(text.str());
  if (auto* fault = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *fault;
  return std::get<typelib::Library>(std::move(parsed));
}

// The keywords of a path: short form in upper case (digits allowed), then the rest in lower case.
bool FollowsTheNamingRule(const std::string& name) {
  static const std::regex keyword("[A-Z][A-Z0-9]*[a-z0-9]*");
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('_', start), name.size());
    if (!std::regex_match(name.substr(start, end - start), keyword)) return false;
    start = end + 1;
  }
  return true;
}

TEST(AutomationTypeLibrary, NamesIdentifiersAndSlotsFollowTheLibrarysRules) {
  const typelib::Library lib = LoadProgramLibrary();
  EXPECT_EQ(lib.name, "OrbelLib");
  EXPECT_EQ(com::GuidToBracedText(lib.libid), "{6DF23ADF-467C-416A-9E3C-BD8CBF412423}");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.help, "Orbel Type Library");
  ASSERT_EQ(lib.interfaces.size(), kOrbelLibInterfaceCount);

  // The members whose DISPIDs are not their slot numbers, as the library fixes them.
  const std::map<std::string, std::vector<std::pair<std::string, int>>> irregular = {
      {"ISCPI_SOURce_POWer", {{"CENTer", 1}, {"LEVel", 2}, {"SPAN", 3}, {"STARt", 6}, {"STOP", 7}, {"PORT", 4}}},
      {"ISCPI_SOURce_POWer_PORT_CORRection_COLLect", {{"ACQuire", 1}, {"TABLe", 201}}},
      {"ISCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe", {{"LOSS", 201}}},
      {"ISCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe_LOSS", {{"STATe", 201}, {"DATA", 202}}},
  };
  std::set<std::array<std::uint8_t, 16>> identifiers{com::GuidBytes(lib.libid)};
  for (const auto& i : lib.interfaces) {
    SCOPED_TRACE(i.name);
    EXPECT_EQ(i.name, "I" + i.coclass);
    EXPECT_TRUE(i.coclass == "SCPI" || i.coclass.rfind("SCPI_", 0) == 0);
    EXPECT_TRUE(FollowsTheNamingRule(i.coclass));
    EXPECT_EQ(typelib::ClassNameOf(i), "T" + i.coclass + "Impl");
    EXPECT_TRUE(identifiers.insert(com::GuidBytes(i.iid)).second);
    EXPECT_TRUE(identifiers.insert(com::GuidBytes(i.clsid)).second);
    // The members in slot order: a property's get and put share one number.
    std::vector<std::pair<std::string, int>> numbered;
    for (const auto& m : i.members) {
      EXPECT_TRUE(FollowsTheNamingRule(m.name)) << m.name;
      if (numbered.empty() || numbered.back().first != m.name) numbered.emplace_back(m.name, m.dispid);
      EXPECT_EQ(numbered.back().second, m.dispid) << m.name;
    }
    const auto it = irregular.find(i.name);
    if (it != irregular.end()) {
      EXPECT_EQ(numbered, it->second);
    } else {
      for (std::size_t n = 0; n < numbered.size(); ++n) EXPECT_EQ(numbered[n].second, static_cast<int>(n) + 1);
    }
  }
  // The root's thirteen getters: four take the channel, optional, and none copies an index.
  const typelib::Interface* root = lib.FindByName("ISCPI");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->members.size(), 14u);
  EXPECT_EQ(root->members[0].name, "ABORt");
  int withChannel = 0;
  for (std::size_t n = 1; n < root->members.size(); ++n) {
    const auto& m = root->members[n];
    EXPECT_TRUE(m.node);
    EXPECT_EQ(m.copy, 0);
    if (m.indexed) {
      ++withChannel;
      EXPECT_EQ(m.params[0].name, "Ch");
      EXPECT_TRUE(m.params[0].optional);
      EXPECT_EQ(m.params[0].defaultValue, 1);
    }
  }
  EXPECT_EQ(withChannel, 4);
}

// Every identifier but the library's is the name-based UUID (version 5) of its name in the
// library's namespace.
TEST(AutomationTypeLibrary, IdentifiersAreTheirNamesDerivations) {
  const bool haveUuidgen = std::filesystem::exists("/usr/bin/uuidgen");
  ORBEL_REQUIRE_ORACLE(haveUuidgen, "uuidgen (uuid-runtime) is not installed");
  const typelib::Library lib = LoadProgramLibrary();
  orbel::test::TempDir folder("orbel-uuid");
  const std::string ns = com::GuidToBracedText(lib.libid).substr(1, 36);
  for (const auto& i : lib.interfaces) {
    for (const auto& [name, guid] : {std::pair{i.name, i.iid}, std::pair{i.coclass, i.clsid}}) {
      const std::string out = (folder / "uuid.txt").string();
      ASSERT_EQ(orbel::test::RunTo({"/usr/bin/uuidgen", "--sha1", "--namespace", ns, "--name", name}, out), 0);
      std::string derived = orbel::test::readFile(out);
      while (!derived.empty() && (derived.back() == '\n' || derived.back() == '\r')) derived.pop_back();
      const auto expected = com::GuidFromBracedText("{" + derived + "}");
      ASSERT_TRUE(expected) << derived;
      EXPECT_EQ(guid, *expected) << name;
    }
  }
}

TEST(AutomationTypeLibrary, TheProgramCarriesTheDescriptionAsItsResource) {
  const TResourceFile resource("TYPELIB");
  ASSERT_TRUE(resource.Exists());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource.Data()), resource.Size()),
            orbel::test::readFile(ORBEL_TYPE_LIBRARY));
}

TEST(AutomationTypeLibrary, DescriptionFaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const char* lib = "library L {6DF23ADF-467C-416A-9E3C-BD8CBF412423} 1.0 \"x\"\n";
  const std::string head = std::string(lib) +
                           "interface IA {00000000-0000-0000-0000-000000000001} coclass A "
                           "{00000000-0000-0000-0000-000000000002}\n";
  const Case cases[] = {
      {"", "line 1: no library line"},
      {"interface IA", "line 1: interface INAME {IID} coclass CNAME {CLSID} ..."},
      {"get X 1 R8", "line 1: member outside an interface"},
      {"library L {6DF23ADF-467C-416A-9E3C-BD8CBF41242} 1.0 \"x\"", "line 1: bad library identifier or version"},
      {"\"open", "line 1: unterminated text"},
  };
  for (const auto& c : cases) {
    const auto parsed = typelib::ParseDescription(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    EXPECT_EQ(std::get<std::string>(parsed).substr(0, std::strlen(c.fault)), c.fault) << c.text;
  }
  const std::string tails[] = {
      "  get X 1\nend\n",                       // a property without a type
      "  node C 1 IB copy 0\nend\n",            // a child that is no interface of the library
      "  node C 1 IA copy 3\nend\n",            // more index fields than a node has
      "  node C 1 IA copy 0 check 1 2 114 \"m\"\nend\n",  // a check without an index
      "  get X 1 R8\n",                         // no end
  };
  for (const auto& tail : tails) {
    EXPECT_TRUE(std::holds_alternative<std::string>(typelib::ParseDescription(head + tail))) << tail;
  }
  EXPECT_TRUE(std::holds_alternative<typelib::Library>(typelib::ParseDescription(head + "  prop X 1 R8\nend\n")));
}

}  // namespace
}  // namespace orbel::automation
