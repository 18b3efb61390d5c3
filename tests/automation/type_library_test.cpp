/*
 * Holds the program's type library description to the names, numbers and identifiers that clients
 * of the library depend on. Most tests parse the description file afresh through
 * LoadProgramLibrary and walk the resulting interfaces and members against tables and counts
 * written out here. One test has uuidgen derive the identifiers independently, one ties the file
 * to the resource inside the program, and the last feeds short texts to the parser itself. Adding,
 * renaming or reordering anything in the library therefore means changing the matching table or
 * count here too.
 */
#include "automation/type_library_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "automation/type_library.h"
#include "foundation/files/resource_file.h"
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
  // ADD_FAILURE only records the fault, since a function that returns a value cannot use the
  // ASSERT macros. The std::get below then throws on the text alternative, which ends the calling
  // test before it looks at a library.
  if (auto* fault = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *fault;
  return std::get<typelib::Library>(std::move(parsed));
}

// The keywords of a path: short form in upper case (digits allowed), then the rest in lower case.
bool FollowsTheNamingRule(const std::string& name) {
  // One capital is required, then capitals and digits, then lower case and digits. SOLT1, FACTory2
  // and Path all match, while an empty piece or one starting in lower case does not.
  static const std::regex keyword("[A-Z][A-Z0-9]*[a-z0-9]*");
  std::size_t start = 0;
  // The condition is <= so that an empty last piece is still tested. "SCPI_" has size 5: after
  // "SCPI" start becomes 5, the piece is empty and the name is refused. For "SCPI_DATA" start ends
  // at 10, past the size of 9, and the loop stops.
  while (start <= name.size()) {
    // find returns npos for the last keyword, and min turns that into the end of the name. Without
    // it, end + 1 would wrap round to 0 and the loop would start over.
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
  // The HoldsEveryTypeOfTheFrozenLibrary test requires 209 interfaces, so the program's constant
  // has to be 209 as well. The two change together.
  ASSERT_EQ(lib.interfaces.size(), kOrbelLibInterfaceCount);

  // The 56 interfaces whose DISPIDs are not their slot numbers, as the library fixes them.
  const std::map<std::string, std::vector<std::pair<std::string, int>>> irregular = {
      {"ISCPI_CALCulate_SELected", {{"FORMat", 1}, {"DATA", 2}, {"LIMit", 3}, {"MARKer", 4}, {"MATH", 5},
        {"MSTatistics", 6}, {"SMOothing", 7}, {"RLIMit", 8}, {"CORRection", 9}, {"FILTer", 11}, {"FUNCtion", 12},
        {"TRANsform", 13}, {"CONVersion", 10}}},
      {"ISCPI_CALCulate_SELected_DATA", {{"FDATa", 1}, {"FMEMory", 2}, {"SDATa", 3}, {"SMEMory", 4}, {"XAXis", 201}}},
      {"ISCPI_CALCulate_SELected_MARKer_FUNCtion", {{"DOMain", 2}, {"EXECute", 3}, {"PEXCursion", 4}, {"PPOLarity", 5},
        {"TARGet", 6}, {"TRACking", 7}, {"TTRansition", 8}, {"TYPE", 9}}},
      {"ISCPI_CALCulate_SELected_MARKer", {{"ACTivate", 1}, {"BWIDth", 2}, {"COUPle", 3}, {"REFerence", 4},
        {"STATe", 5}, {"X", 6}, {"Y", 7}, {"FUNCtion", 8}, {"_SET", 9}, {"COUNt", 12}, {"MATH", 10}, {"DATA", 11},
        {"POSition", 13}, {"DISCrete", 201}}},
      {"ISCPI_CALCulate_SELected_RLIMit", {{"DATA", 1}, {"DISPlay", 2}, {"FAIL", 3}, {"REPort", 5}, {"STATe", 6}}},
      {"ISCPI_CALCulate_TRACe_DATA", {{"FDATa", 1}, {"FMEMory", 2}, {"SDATa", 3}, {"SMEMory", 4}, {"XAXis", 201}}},
      {"ISCPI_DISPlay", {{"SPLit", 1}, {"WINDow", 2}, {"ENABle", 3}, {"_UPDate", 4}, {"FSIGn", 5}, {"COLor", 7},
        {"IMAGe", 6}, {"MAXimize", 8}, {"HIDE", 9}, {"SHOW", 10}, {"GLABel", 15}, {"FLABel", 16}, {"MTABle", 17},
        {"BUTTons", 18}, {"MENU", 19}, {"TITLe", 20}, {"STATus", 21}, {"POSition", 11}, {"REFResh", 12}, {"FONT", 13},
        {"PARTition", 14}}},
      {"ISCPI_MMEMory", {{"LOAD", 2}, {"STORe", 3}, {"COPY", 1}, {"DELete", 4}, {"MDIRectory", 5}, {"CATalog", 6}}},
      {"ISCPI_MMEMory_LOAD", {{"STATe", 1}, {"CHANnel", 2}, {"LIMit", 5}, {"PLOSs", 6}, {"RLIMit", 7}, {"SEGMent", 8},
        {"CKIT", 3}, {"SNP", 4}}},
      {"ISCPI_MMEMory_STORe", {{"STATe", 1}, {"STYPe", 2}, {"IMAGe", 3}, {"CHANnel", 4}, {"LIMit", 6}, {"RLIMit", 8},
        {"SEGMent", 9}, {"FDATa", 10}, {"SNP", 11}, {"CKIT", 5}, {"PLOSs", 7}}},
      {"ISCPI_MMEMory_STORe_SNP", {{"DATA", 1}, {"FORMat", 2}, {"TYPE", 3}, {"SEParator", 201}}},
      {"ISCPI_SENSe", {{"AVERage", 1}, {"BANDwidth", 2}, {"CORRection", 3}, {"FREQuency", 4}, {"SEGMent", 5},
        {"SWEep", 7}, {"ROSCillator", 6}, {"OFFSet", 8}, {"DATA", 9}}},
      {"ISCPI_SENSe_CORRection", {{"STATe", 1}, {"COLLect", 2}, {"CLEar", 3}, {"COEFficient", 5}, {"EXTension", 4},
        {"IMPedance", 7}, {"TYPE", 8}, {"RECeiver", 9}, {"INFormation", 6}, {"OFFSet", 10}, {"TRANsform", 11},
        {"TRIGger", 201}}},
      {"ISCPI_SENSe_SWEep", {{"POINts", 1}, {"TYPE", 2}, {"POINt", 4}, {"REVerse", 201}}},
      {"ISCPI_SENSe_CORRection_COLLect_ACQuire", {{"ISOLation", 1}, {"LOAD", 2}, {"OPEN", 3}, {"SHORt", 4}, {"THRU", 6},
        {"SUBClass", 201}, {"TRLLine", 202}, {"TRLReflect", 203}, {"TRLThru", 204}}},
      {"ISCPI_SENSe_CORRection_COLLect_CKIT_ORDer", {{"LOAD", 1}, {"OPEN", 2}, {"SHORt", 3}, {"THRU", 4},
        {"SELect", 201}, {"TRLLine", 202}, {"TRLThru", 203}, {"TRLReflect", 204}}},
      {"ISCPI_SENSe_CORRection_COLLect_METHod", {{"RESPonse", 1}, {"ERESponse", 2}, {"SOLT1", 3}, {"SOLT2", 4},
        {"TYPE", 5}, {"TRL2", 201}}},
      {"ISCPI_SENSe_CORRection_COEFficient", {{"DATA", 3}, {"METHod", 4}, {"SAVE", 5}}},
      {"ISCPI_SENSe_CORRection_EXTension_PORT", {{"TIME", 1}, {"INCLude", 3}, {"LDC", 4}, {"LOSS", 2},
        {"FREQuency", 5}}},
      {"ISCPI_SENSe_CORRection_RECeiver", {{"COLLect", 1}, {"STATe", 2}, {"OFFSet", 201}}},
      {"ISCPI_SENSe_CORRection_RECeiver_COLLect", {{"ACQuire", 1}, {"RCHannel", 201}, {"TCHannel", 202}}},
      {"ISCPI_SENSe_CORRection_COLLect_ECAL", {{"ORIentation", 1}, {"UTHRu", 2}, {"INFormation", 3}, {"Path", 4},
        {"SOLT1", 5}, {"SOLT2", 6}, {"UCHar", 7}, {"ERESponse", 201}, {"CCHeck", 202}}},
      {"ISCPI_SENSe_CORRection_COLLect_ECAL_ORIentation", {{"STATe", 1}, {"EXECute", 201}}},
      {"ISCPI_SENSe_OFFSet", {{"STATe", 1}, {"PORT", 2}, {"ADJust", 3}, {"TYPE", 4}, {"SOURce", 6}, {"RECeiver", 7}}},
      {"ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire", {{"LOAD", 2}, {"OPEN", 3}, {"SHORt", 4}, {"THRU", 5},
        {"PMETer", 6}}},
      {"ISCPI_SENSe_OFFSet_RECeiver", {{"FREQuency", 2}}},
      {"ISCPI_SENSe_CORRection_TRANsform_TIME", {{"STATe", 2}, {"RVELocity", 3}, {"LOSS", 4}, {"FREQuency", 5}}},
      {"ISCPI_SOURce_POWer", {{"CENTer", 1}, {"LEVel", 2}, {"SPAN", 3}, {"STARt", 6}, {"STOP", 7}, {"PORT", 4}}},
      {"ISCPI_SOURce_POWer_PORT_CORRection_COLLect", {{"ACQuire", 1}, {"TABLe", 201}}},
      {"ISCPI_SYSTem", {{"PRESet", 1}, {"LOCal", 2}, {"REMote", 3}, {"RWLock", 4}, {"BEEPer", 5}, {"CORRection", 6},
        {"DATE", 7}, {"TIME", 8}, {"TEMPerature", 9}, {"COMMunicate", 10}, {"TERMinate", 11}, {"SHOW", 13},
        {"HIDE", 14}, {"PORT", 12}, {"CYCLe", 201}}},
      {"ISCPI_SYSTem_COMMunicate_ECAL", {{"TEMPerature", 1}, {"IMPedance", 2}, {"THRU", 4}, {"CHECk", 3}}},
      {"ISCPI_TRIGger_SEQuence", {{"SOURce", 1}, {"IMMediate", 2}, {"SINGle", 3}, {"POINt", 4}, {"EXTernal", 6},
        {"STATus", 7}, {"WAIT", 8}, {"SCOPe", 5}, {"AVERage", 201}}},
      {"ISCPI_HCOPy", {{"ABORt", 1}, {"IMAGe", 2}, {"IMMediate", 3}, {"PAINt", 5}, {"DATE", 7}}},
      {"ISCPI_SERVice", {{"CHANnel", 1}, {"PORT", 3}, {"SWEep", 4}, {"LOCTL", 201}, {"RFCTL", 202}, {"RECeiver", 203},
        {"SYNThesizer", 204}}},
      {"ISCPI_SERVice_SWEep_FREQuency", {{"MAXimum", 1}, {"MINimum", 2}, {"FACTory", 201}, {"FACTory2", 202}}},
      {"ISCPI_SERVice_LOCTL", {{"DAC", 201}, {"SLOPe", 202}, {"PWRCal", 203}}},
      {"ISCPI_SERVice_LOCTL_DAC", {{"STATe", 201}, {"Value", 202}}},
      {"ISCPI_SERVice_RFCTL", {{"FLTDAC", 201}, {"POWer", 203}, {"SLOPe", 202}}},
      {"ISCPI_SERVice_RFCTL_FLTDAC", {{"STATe", 201}, {"Value", 202}}},
      {"ISCPI_SERVice_RFCTL_POWer", {{"STATe", 201}, {"ATTen", 202}, {"DAC", 203}, {"ATTMeander", 204},
        {"ATTRamp", 205}, {"ATT2", 206}, {"DACMeander", 207}, {"DACRamp", 208}, {"DAC2", 209}}},
      {"ISCPI_SERVice_RECeiver", {{"CORRection", 201}, {"LINearization", 202}}},
      {"ISCPI_SERVice_RECeiver_CORRection", {{"STATe", 201}}},
      {"ISCPI_SERVice_RECeiver_LINearization", {{"STATe", 201}, {"DATA", 202}}},
      {"ISCPI_SENSe_CORRection_RECeiver_COLLect_RCHannel", {{"ACQuire", 201}}},
      {"ISCPI_SENSe_CORRection_RECeiver_COLLect_TCHannel", {{"ACQuire", 201}}},
      {"ISCPI_SENSe_CORRection_RECeiver_OFFSet", {{"AMPLitude", 201}}},
      {"ISCPI_SENSe_CORRection_TRIGger", {{"FREE", 201}}},
      {"ISCPI_SENSe_CORRection_TRIGger_FREE", {{"STATe", 201}}},
      {"ISCPI_SYSTem_CYCLe", {{"TIME", 201}}},
      {"ISCPI_SYSTem_CYCLe_TIME", {{"MEASurement", 201}, {"RESTart", 202}}},
      {"ISCPI_SERVice_SYNThesizer", {{"Delay", 201}}},
      {"ISCPI_SERVice_SYNThesizer_DELay", {{"STATe", 201}, {"Value", 202}}},
      {"ISCPI_SENSe_CORRection_COLLect_ECAL_CCHeck", {{"ACQuire", 201}}},
      {"ISCPI_SENSe_SWEep_REVerse", {{"STATe", 201}}},
      {"ISCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe", {{"LOSS", 201}}},
      {"ISCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe_LOSS", {{"STATe", 201}, {"DATA", 202}}},
  };
  // A map silently drops a second entry with the same key, so a name listed twice in the table
  // would show here as a size below 56.
  ASSERT_EQ(irregular.size(), 56u);
  int irregularSeen = 0;
  // The set starts with the library's own identifier, so an IID or CLSID that repeats it is caught
  // in the same way as two that repeat each other.
  std::set<std::array<std::uint8_t, 16>> identifiers{com::GuidBytes(lib.libid)};
  for (const auto& i : lib.interfaces) {
    SCOPED_TRACE(i.name);
    // Interface, coclass and implementation names all derive from one stem: SCPI_MMEMory gives
    // ISCPI_MMEMory and, further down, TSCPI_MMEMoryImpl.
    EXPECT_EQ(i.name, "I" + i.coclass);
    if (i.creatable) {
      EXPECT_EQ(i.progId, i.coclass + ".Application");  // the application classes
    } else {
      // rfind with position 0 is a prefix test: it looks at the start of the name only. The root
      // is plain SCPI, and the underscore in the prefix keeps out a name such as SCPIX.
      EXPECT_TRUE(i.coclass == "SCPI" || i.coclass.rfind("SCPI_", 0) == 0);
      EXPECT_TRUE(FollowsTheNamingRule(i.coclass));
      EXPECT_EQ(i.progId, "");
    }
    EXPECT_EQ(typelib::ClassNameOf(i), "T" + i.coclass + "Impl");
    // insert reports false when the identifier is already in the set, so uniqueness is checked
    // over IIDs and CLSIDs together, across the whole library.
    EXPECT_TRUE(identifiers.insert(com::GuidBytes(i.iid)).second);
    EXPECT_TRUE(identifiers.insert(com::GuidBytes(i.clsid)).second);
    // The members in slot order: a property's get and put share one number.
    std::vector<std::pair<std::string, int>> numbered;
    for (const auto& m : i.members) {
      // Two members keep a leading underscore before their keyword.
      EXPECT_TRUE(FollowsTheNamingRule(m.name) || m.name == "_SET" || m.name == "_UPDate") << m.name;
      // Only neighbours are merged, so a property's get and put must stand next to each other in
      // the library. If another member came between them, the name would be numbered twice and the
      // comparisons below would fail.
      if (numbered.empty() || numbered.back().first != m.name) numbered.emplace_back(m.name, m.dispid);
      // For a newly added name this holds trivially. It matters for the second accessor, whose
      // DISPID must equal the one recorded from the first.
      EXPECT_EQ(numbered.back().second, m.dispid) << m.name;
    }
    const auto it = irregular.find(i.name);
    if (it != irregular.end()) {
      ++irregularSeen;
      // The vectors are compared in order, so the table fixes the slot order as well as the
      // numbers. That is why CONVersion with DISPID 10 stands last in ISCPI_CALCulate_SELected,
      // after TRANsform with 13: sorting a row by number would break it.
      EXPECT_EQ(numbered, it->second);
    } else {
      // Elsewhere the nth distinct name has DISPID n, counted from 1. Three properties with both
      // get and put are six members but are numbered 1, 2, 3.
      for (std::size_t n = 0; n < numbered.size(); ++n) EXPECT_EQ(numbered[n].second, static_cast<int>(n) + 1);
    }
  }
  // A table row whose name matches no interface would never be compared. Counting the rows that
  // were met makes a misspelt or renamed entry fail.
  EXPECT_EQ(irregularSeen, 56);
  // The root's thirteen getters: four take the channel, optional, and none copies an index.
  const typelib::Interface* root = lib.FindByName("ISCPI");
  ASSERT_NE(root, nullptr);
  // The size is asserted, not just expected, because the fixed index and the loop below rely on
  // it: ABORt in place 0, then the thirteen getters.
  ASSERT_EQ(root->members.size(), 14u);
  EXPECT_EQ(root->members[0].name, "ABORt");
  int withChannel = 0;
  for (std::size_t n = 1; n < root->members.size(); ++n) {
    const auto& m = root->members[n];
    EXPECT_TRUE(m.node);
    EXPECT_EQ(m.copy, 0);
    // An indexed getter keeps its index as its first parameter, so params[0] is read only under
    // this condition.
    if (m.indexed) {
      ++withChannel;
      EXPECT_EQ(m.params[0].name, "Ch");
      EXPECT_TRUE(m.params[0].optional);
      EXPECT_EQ(m.params[0].defaultValue, 1);
    }
  }
  EXPECT_EQ(withChannel, 4);
}

// The counts the library is frozen with: its types, its classes, its node getters by index
// rule, its optional parameters and its checked getters.
TEST(AutomationTypeLibrary, HoldsEveryTypeOfTheFrozenLibrary) {
  const typelib::Library lib = LoadProgramLibrary();
  // The total is made up of the 8 applications, the root SCPI and the 200 node classes counted
  // below: 8 + 1 + 200 = 209.
  ASSERT_EQ(lib.interfaces.size(), 209u);  // each with its coclass: 418 types
  std::vector<std::string> applications;
  int nodeClasses = 0;
  int implemented = 0;
  std::vector<std::string> declared;
  for (const auto& i : lib.interfaces) {
    if (i.creatable) {
      applications.push_back(i.coclass);
    } else if (i.coclass != "SCPI") {
      ++nodeClasses;
      // An interface that is neither declared-only nor has members is counted in neither group.
      // Since 195 implemented and 5 declared-only make up all 200 node classes, the expectations
      // below also prove that no node class is empty.
      if (i.declaredOnly) declared.push_back(i.name);
      else if (!i.members.empty()) ++implemented;
    }
  }
  // The applications are compared in the order the library lists them, so moving one fails the
  // test. The declared-only names are sorted first, so their order in the library is free.
  EXPECT_EQ(applications, (std::vector<std::string>{"Orbel", "Kivar739", "C2683", "C2694", "Tessel617", "Tessel739",
                                                    "S7368", "S8147"}));
  EXPECT_EQ(nodeClasses, 200);
  EXPECT_EQ(implemented, 195);
  std::sort(declared.begin(), declared.end());
  EXPECT_EQ(declared, (std::vector<std::string>{"ISCPI_DISPlay_BUTTons", "ISCPI_DISPlay_MENU", "ISCPI_DISPlay_STATus",
                                                "ISCPI_DISPlay_TITLe", "ISCPI_DISPlay_WINDow_STATus"}));
  for (const auto& name : declared) {
    // The names were collected from this same library, so the lookup finds them. The reference
    // points into lib and stays valid because lib outlives the loop.
    const auto& members = lib.FindByName(name)->members;
    ASSERT_EQ(members.size(), 2u) << name;
    const char* const methods[] = {"HIDE", "SHOW"};  // DISPIDs 1 and 2, no parameters
    for (int n = 0; n < 2; ++n) {
      EXPECT_EQ(std::make_tuple(members[n].name, members[n].dispid, members[n].kind, members[n].params.size()),
                std::make_tuple(std::string(methods[n]), n + 1, typelib::MemberKind::Method, std::size_t{0}));
    }
  }

  // Node getters by what they copy and whether they store an index parameter.
  std::map<std::pair<int, bool>, int> getters;
  std::map<std::string, int> optionalIndices;
  std::set<std::string> otherOptional;
  std::map<std::string, std::string> checks;
  for (const auto& i : lib.interfaces) {
    for (const auto& m : i.members) {
      if (m.node) {
        // A node getter must never lead to a declared-only interface, so those five cannot be
        // reached through one. The child lookup can be dereferenced because the parser refuses a
        // node whose child is no interface of the library.
        EXPECT_FALSE(lib.FindByName(m.child)->declaredOnly) << i.name << "." << m.name;
        // The key pairs the number of index fields copied with whether the getter takes an index
        // of its own. operator[] starts a new pair at 0.
        ++getters[{m.copy, m.indexed}];
        if (m.indexed && m.params[0].optional) ++optionalIndices[m.params[0].name];
        if (m.check) {
          // The whole check is flattened into one text, so a single map comparison covers range,
          // number and message. Limits 1 and 2 with number 114 read "1..2 114 " followed by the
          // message. params[0] exists here because the parser refuses a check on a node without an
          // index.
          checks[i.name + "." + m.name + "(" + m.params[0].name + ")"] =
              std::to_string(m.check->low) + ".." + std::to_string(m.check->high) + " " +
              std::to_string(m.check->number) + " " + m.check->message;
        }
        // Node getters leave here so that their optional index, already counted above, does not
        // turn up among the other optional parameters too.
        continue;
      }
      for (const auto& p : m.params) {
        if (!p.optional) continue;
        EXPECT_EQ(p.defaultValue, 1);
        otherOptional.insert(i.name + "." + m.name + "(" + p.name + ")");
      }
    }
  }
  // The root's thirteen getters copy nothing, so they fall under the zero keys: nine of the 58
  // without an index and four of the 13 with one.
  const std::map<std::pair<int, bool>, int> expectedGetters = {{{1, false}, 89}, {{0, false}, 58}, {{2, false}, 24},
                                                               {{0, true}, 13},  {{1, true}, 12},  {{2, true}, 1}};
  EXPECT_EQ(getters, expectedGetters);  // 197 in all
  // Only the indices of node getters are counted here, 24 in all. Four of the nine Ch are the
  // root's, which the first test checks one by one.
  const std::map<std::string, int> expectedOptional = {{"Ch", 9}, {"Pt", 7},  {"Tr", 5},
                                                       {"Mk", 1}, {"Std", 1}, {"Il", 1}};
  EXPECT_EQ(optionalIndices, expectedOptional);  // with the two below, 26
  EXPECT_EQ(otherOptional,
            (std::set<std::string>{"ISCPI_SENSe_CORRection.TYPE(Tr)", "ISCPI_SYSTem_TEMPerature.SENSor(Idx)"}));
  const std::map<std::string, std::string> expectedChecks = {
      {"ISCPI_SOURce_POWer.PORT(Pt)", "1..2 114 Port index out of range"},
      {"ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed.PORT(Pt)", "1..2 114 Header suffix out of range"},
      {"ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit.PORT(Pt)", "1..2 114 Header suffix out of range"},
      {"ISCPI_CALCulate_FSIMulator_SENDed_ZCONversion.PORT(Pt)", "1..2 114 Header suffix out of range"},
      {"ISCPI_SENSe_CORRection_COLLect_CKIT.STAN(Std)", "1..30 114 Header suffix out of range"},
  };
  EXPECT_EQ(checks, expectedChecks);
  // The one getter that stores its parameter in the third field.
  const auto& include = lib.FindByName("ISCPI_SENSe_CORRection_EXTension_PORT")->members[2];
  EXPECT_EQ(std::make_tuple(include.name, include.copy, include.indexed),
            std::make_tuple(std::string("INCLude"), 2, true));
}

// No node class is generated as a stub any more (every leaf E_NOTIMPL): a new interface in the
// library must come with the branch that builds it.
TEST(AutomationTypeLibrary, GeneratesNoInterfaceAsAStub) {
  const typelib::Library lib = LoadProgramLibrary();
  std::vector<std::string> stubs;
  for (const auto& i : lib.interfaces) {
    // Two kinds of interface may pass unexamined: those the library only declares, and those that
    // name a header they are built in.
    if (i.declaredOnly || !i.builtHeader.empty()) continue;
    // An interface made of node getters alone needs no such header. A single method or property
    // accessor without one is enough to report the interface.
    if (std::any_of(i.members.begin(), i.members.end(), [](const typelib::Member& m) { return !m.node; }))
      stubs.push_back(i.name);
  }
  // Comparing with an empty list instead of checking empty() makes the failure print the names of
  // the interfaces concerned.
  EXPECT_EQ(stubs, std::vector<std::string>{});
}

// Every identifier but the library's is the name-based UUID (version 5) of its name in the
// library's namespace.
TEST(AutomationTypeLibrary, IdentifiersAreTheirNamesDerivations) {
  const bool haveUuidgen = std::filesystem::exists("/usr/bin/uuidgen");
  ORBEL_REQUIRE_ORACLE(haveUuidgen, "uuidgen (uuid-runtime) is not installed");
  const typelib::Library lib = LoadProgramLibrary();
  orbel::test::TempDir folder("orbel-uuid");
  // The braced text has 38 characters. Taking 36 from position 1 drops both braces, because
  // uuidgen expects the bare identifier as its namespace.
  const std::string ns = com::GuidToBracedText(lib.libid).substr(1, 36);
  // One shell runs the oracle for every name (418 processes of our own would cost seconds).
  std::vector<std::pair<std::string, com::Guid>> named;
  std::ostringstream script;
  for (const auto& i : lib.interfaces) {
    // The IID derives from the interface name and the CLSID from the coclass name, so ISCPI and
    // SCPI give two different identifiers. Each entry goes into named and into the script in the
    // same step, because the output is matched to the names by position alone.
    for (const auto& entry : {std::pair{i.name, i.iid}, std::pair{i.coclass, i.clsid}}) {
      named.push_back(entry);
      script << "/usr/bin/uuidgen --sha1 --namespace " << ns << " --name " << entry.first << "\n";
    }
  }
  const auto scriptPath = folder / "derive.sh";
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the script before the shell reads it.
  std::ofstream(scriptPath) << script.str();
  const std::string out = (folder / "uuid.txt").string();
  // The shell's exit status is that of the last command it ran. Earlier commands are judged by
  // their output lines below.
  ASSERT_EQ(orbel::test::RunTo({"/bin/sh", scriptPath.string()}, out), 0);
  std::istringstream derived(orbel::test::readFile(out));
  for (const auto& [name, guid] : named) {
    std::string line;
    // Running out of lines ends the test at once, since no later name could be matched either.
    ASSERT_TRUE(std::getline(derived, line)) << name;
    // uuidgen prints lower-case text without braces. Both sides are compared as parsed GUIDs, so
    // letter case plays no part.
    const auto expected = com::GuidFromBracedText("{" + line + "}");
    ASSERT_TRUE(expected) << line;
    EXPECT_EQ(guid, *expected) << name;
  }
}

// The other tests read the description from its file. Equality with the embedded resource carries
// their results over to the copy inside the program.
TEST(AutomationTypeLibrary, TheProgramCarriesTheDescriptionAsItsResource) {
  const TResourceFile resource("TYPELIB");
  ASSERT_TRUE(resource.Exists());
  // The string is built from pointer and size, so the comparison covers the exact length and does
  // not depend on a terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(resource.Data()), resource.Size()),
            orbel::test::readFile(ORBEL_TYPE_LIBRARY));
}

TEST(AutomationTypeLibrary, DescriptionFaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const char* lib = "library L {6DF23ADF-467C-416A-9E3C-BD8CBF412423} 1.0 \"x\"\n";
  // A valid start that leaves interface IA open. Each tail below supplies the member lines and,
  // except in the case that tests its absence, the closing "end".
  const std::string head = std::string(lib) +
                           "interface IA {00000000-0000-0000-0000-000000000001} coclass A "
                           "{00000000-0000-0000-0000-000000000002}\n";
  // Each text breaks one rule on its first line. In the fourth, the last group of the identifier
  // has 11 digits where a GUID has 12.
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
    // Only the beginning of the message is compared, so the parser may add detail after it. The
    // line number is part of that beginning.
    EXPECT_EQ(std::get<std::string>(parsed).substr(0, std::strlen(c.fault)), c.fault) << c.text;
  }
  const std::string tails[] = {
      "  get X 1\nend\n",                       // a property without a type
      "  node C 1 IB copy 0\nend\n",            // a child that is no interface of the library
      "  node C 1 IA copy 3\nend\n",            // more index fields than a node has
      "  node C 1 IA copy 0 check 1 2 114 \"m\"\nend\n",  // a check without an index
      "  get X 1 R8\n",                         // no end
      "  get X 1 INone\nend\n",                 // an interface value that is no interface of the library
      "  put X 1 IA\nend\n",                    // only a get returns an interface
  };
  // Here it is enough that the parser refuses the text. The wording is left open, unlike in the
  // cases above.
  for (const auto& tail : tails) {
    EXPECT_TRUE(std::holds_alternative<std::string>(typelib::ParseDescription(head + tail))) << tail;
  }
  // The same start with a correct member parses, which shows that the tails above are refused for
  // their own lines and not for the start.
  EXPECT_TRUE(std::holds_alternative<typelib::Library>(typelib::ParseDescription(head + "  prop X 1 R8\nend\n")));
  // An interface may be the value of its own getter: IA is already known while its members are
  // being read.
  EXPECT_TRUE(std::holds_alternative<typelib::Library>(typelib::ParseDescription(head + "  get Self 1 IA\nend\n")));
}

}  // namespace
}  // namespace orbel::automation
