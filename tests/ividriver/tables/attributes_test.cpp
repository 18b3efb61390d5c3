// The attribute translations: every name to its identifier and type and back, the keyword
// order on texts that hold the keywords of several rows, the cut copy of a name and the
// refused arguments.
#include "ividriver/zelna.h"

#include "ividriver/tables/attributes.h"
#include "platform/ivi/ivi_sessions.h"
#include "ividriver/status_code.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace orbel::test {
namespace {

// Returned both for a name that holds no row's keyword and for an identifier that has no row, so
// the tests of the two directions share it.
constexpr std::uint32_t kNotRecognized = 0xBFFA4004;

// The status and description the calling thread has stored (0 and "" when none).
std::pair<std::uint32_t, std::string> ThreadError() {
  // StatusCode turns the signed code into the unsigned form, so callers can compare it with
  // literals such as 0xBFFA0058u.
  platform::ivi::StoredError e;
  platform::ivi::GetError(VI_NULL, e);
  return {StatusCode(e.code), e.description};
}

// Takes each row through three calls: name to identifier, name to type, then the identifier just
// received back to the name. A row that an earlier keyword shadows fails here, because its name
// would come back with another row's identifier.
TEST(AttributeTableTest, EveryNameGivesItsIdentifierAndTypeAndBack) {
  std::set<std::int32_t> identifiers;
  for (const zelna::AttributeRow& row : zelna::AttributeRows()) {
    // insert reports false for an identifier already seen; two rows sharing one could not both get
    // their own name back.
    EXPECT_TRUE(identifiers.insert(row.identifier).second) << row.name;
    // Strictly less, because a buffer of kAttributeNameBytes must also hold the terminating zero;
    // the copy below would otherwise be cut.
    EXPECT_LT(std::strlen(row.name), zelna::kAttributeNameBytes) << row.name;
    ViAttr id = 0;
    ASSERT_EQ(ZelNA_GetAttributeValue(row.name, &id), 0) << row.name;
    EXPECT_EQ(id, static_cast<ViAttr>(row.identifier)) << row.name;
    ViInt32 type = -1;
    ASSERT_EQ(ZelNA_GetAttributeType(row.name, &type), 0) << row.name;
    EXPECT_EQ(type, static_cast<ViInt32>(row.type)) << row.name;
    ViChar name[zelna::kAttributeNameBytes];
    ASSERT_EQ(ZelNA_GetAttributeName(id, sizeof name, name), 0) << row.name;
    EXPECT_STREQ(name, row.name);
  }
  // The count is fixed, so adding or removing a row means changing this number too.
  EXPECT_EQ(identifiers.size(), 278u);
}

TEST(AttributeTableTest, KeywordOrderDecidesTextsHoldingSeveralRows) {
  const std::string longest = std::string(239, ' ') + "ZELNA_ATTR_CACHE";  // 255 characters
  const std::string tooLong = std::string(240, ' ') + "ZELNA_ATTR_CACHE";  // its end is cut away
  struct Case {
    std::string text;
    std::uint32_t id;  // 0: not recognized
  };
  // A row is found by a keyword inside the text, so the longer keyword must be tried first:
  // DEEMBEDDING also contains EMBEDDING, yet has to give 1150520 and not 1150537. Surrounding
  // spaces and extra words do no harm, but the ZELNA_ATTR_ prefix must be there and case counts.
  const Case cases[] = {
      {"ZELNA_ATTR_CALKIT_STANDARD_LABEL", 1150310},
      {"ZELNA_ATTR_CALKIT_LABEL", 1150306},
      {"ZELNA_ATTR_SUPPORTED_INSTRUMENT_MODELS", 1050327},
      {"ZELNA_ATTR_INSTRUMENT_MODEL", 1050512},
      {"ZELNA_ATTR_ANALYSIS_DEEMBEDDING", 1150520},
      {"ZELNA_ATTR_ANALYSIS_EMBEDDING", 1150537},
      {"ZELNA_ATTR_POWER_CALIBRATION_CORRECTION", 1150326},
      {"ZELNA_ATTR_CALIBRATION_CORRECTION", 1150301},
      {"  ZELNA_ATTR_CACHE ", 1050004},
      {"ZELNA_ATTR_CALKIT_CACHE", 1050004},
      {"ZELNA_ATTR_MEASUREMENT_VALUE", 1150104},
      {longest, 1050004},
      {"zelna_attr_cache", 0},
      {"CACHE", 0},
      {"ZELNA_ATTR_", 0},
      {"", 0},
      {"ZELNA_ATTR_DEVICE_SIMULATE", 0},
      {tooLong, 0},
  };
  for (const Case& c : cases) {
    // Cleared in each pass, so that an error found stored further down can only come from this
    // text.
    platform::ivi::ClearError(VI_NULL);
    // 77 is a marker: still finding it after a refused call shows that the output was not written.
    ViAttr id = 77;
    ViInt32 type = 77;
    const ViStatus value = ZelNA_GetAttributeValue(c.text.c_str(), &id);
    const ViStatus typed = ZelNA_GetAttributeType(c.text.c_str(), &type);
    if (c.id == 0) {
      EXPECT_EQ(StatusCode(value), kNotRecognized) << c.text;
      EXPECT_EQ(StatusCode(typed), kNotRecognized) << c.text;
      EXPECT_EQ(id, 77u) << c.text;
      EXPECT_EQ(type, 77) << c.text;
      // An unrecognized name is reported by the return value alone, unlike a null argument, which
      // also stores a description for the thread.
      EXPECT_EQ(ThreadError().first, 0u) << "stored for " << c.text;
      continue;
    }
    EXPECT_EQ(value, 0) << c.text;
    EXPECT_EQ(id, c.id) << c.text;
    ASSERT_EQ(typed, 0) << c.text;
    // The expected type comes from the row with the expected identifier, so both lookups by text
    // must have settled on the same row.
    const zelna::AttributeRow* row = zelna::FindAttribute(static_cast<std::int32_t>(c.id));
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_EQ(type, static_cast<ViInt32>(row->type)) << c.text;
  }
}

TEST(AttributeTableTest, NameCopyIsCutAndTerminatedInsideTheBuffer) {
  struct Case {
    ViAttr id;
    ViInt32 size;
    std::uint32_t status;
    const char* text;  // null: the buffer untouched
  };
  // The name has 16 characters, so 17 bytes hold it whole, 16 leave room for 15 and the zero, and
  // 1 holds the zero alone. A cut name still returns 0. Sizes below 1 are refused.
  const Case cases[] = {
      {1050004, 64, 0, "ZELNA_ATTR_CACHE"},
      {1050004, 17, 0, "ZELNA_ATTR_CACHE"},
      {1050004, 16, 0, "ZELNA_ATTR_CACH"},
      {1050004, 1, 0, ""},
      {1050004, 0, 0xBFFA000F, nullptr},
      {1050004, -1, 0xBFFA000F, nullptr},
      {1150000, 64, kNotRecognized, nullptr},
      {1150011, 64, kNotRecognized, nullptr},
      {1050001, 64, kNotRecognized, nullptr},
      {0, 64, kNotRecognized, nullptr},
      {0xFFFFFFFFu, 64, kNotRecognized, nullptr},
  };
  for (const Case& c : cases) {
    // Larger than the biggest size passed (64) and filled with x, so a write past the given size
    // shows up.
    ViChar buffer[80];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(StatusCode(ZelNA_GetAttributeName(c.id, c.size, buffer)), c.status) << c.id << " " << c.size;
    // A negative size becomes 0 before the cast, which would otherwise turn -1 into a huge number.
    const std::size_t size = c.size > 0 ? static_cast<std::size_t>(c.size) : 0;
    if (!c.text) {
      EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x')) << c.id << " " << c.size;
      continue;
    }
    // The text, zero bytes up to the size, nothing written beyond it.
    std::string want(c.text);
    // For size 16 this adds one zero to the 15 characters; for size 64 it adds 48 zeros to the 16.
    want.resize(size, '\0');
    // The rest of the 80 bytes must still be x: 64 of them for size 16, 16 for size 64.
    want.resize(sizeof buffer, 'x');
    EXPECT_EQ(std::string(buffer, sizeof buffer), want) << c.id << " " << c.size;
  }
}

TEST(AttributeTableTest, RefusedArgumentsWriteNothing) {
  platform::ivi::ClearError(VI_NULL);
  ViAttr id = 77;
  ViInt32 type = 77;
  EXPECT_EQ(StatusCode(ZelNA_GetAttributeValue(nullptr, &id)), 0xBFFA0058u);
  EXPECT_EQ(StatusCode(ZelNA_GetAttributeType(nullptr, &type)), 0xBFFA0058u);
  EXPECT_EQ(id, 77u);
  EXPECT_EQ(type, 77);
  // Both calls refuse the same parameter with the same text, so this one comparison fits whichever
  // stored last.
  EXPECT_EQ(ThreadError(), std::make_pair(0xBFFA0058u, std::string("Null address for attributeName")));
  EXPECT_EQ(StatusCode(ZelNA_GetAttributeName(1050004, 64, nullptr)), 0xBFFA0058u);
  ViChar buffer[4] = {'x', 'x', 'x', 'x'};
  // The buffer is valid here, so the size is what gets refused, and the stored description names
  // bufferSize.
  EXPECT_EQ(StatusCode(ZelNA_GetAttributeName(1050004, 0, buffer)), 0xBFFA000Fu);
  EXPECT_EQ(ThreadError(), std::make_pair(0xBFFA000Fu, std::string("Value below 1 for bufferSize")));
  EXPECT_EQ(std::string(buffer, 4), "xxxx");
  // Leaves no stored error behind for a later test on the same thread.
  platform::ivi::ClearError(VI_NULL);
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

// The generator takes attributes.txt and refuses each one-line change that makes a row's SCPI
// columns disagree with each other or with the engine's handlers.
TEST(AttributeGeneratorTest, RefusesRowsWhoseColumnsDisagree) {
  const std::string rows = readFile(ORBEL_ATTRIBUTES_TXT);
  ASSERT_FALSE(rows.empty());
  const TempDir dir;
  // Each call overwrites the same input file and runs the generator on it with two header paths as
  // outputs; 0 means the text was accepted.
  const auto generate = [&](const std::string& text) {
    writeFile(dir / "attributes.txt", text);
    return RunTo({ORBEL_ATTRIBUTE_GENERATOR, (dir / "attributes.txt").string(), (dir / "d.h").string(),
                  (dir / "r.h").string()},
                 (dir / "out").string());
  };
  // The unchanged text must pass first, or the refusals below would prove nothing about the
  // changes.
  EXPECT_EQ(generate(rows), 0);
  struct Case {
    const char* what;
    const char* from;
    const char* to;
  };
  // The excerpts are matched literally, column bars and spacing included, so reformatting
  // attributes.txt means adapting them here.
  const Case cases[] = {
      {"an unknown handler", "| rw | TriggerMode", "| rw | TriggerModes"},
      {"a handler no row names", "| rw | ActiveChannel", "| rw | ActiveTrace"},
      {"read-only with a set argument", "SENSe%d:SWEep:POINts | %ld | %ld |  |  | rw", "SENSe%d:SWEep:POINts | %ld | %ld |  |  | r"},
      {"write-only with a reply", "ADAPter:REMoval | %d | - |  |  | w", "ADAPter:REMoval | %d | %d |  |  | w"},
      {"places that do not fit the scope", "| Ch | SENSe%d:SWEep:POINts", "| Ch Tr | SENSe%d:SWEep:POINts"},
      {"a trace form without CALCulate", "| Ch[Tr] | CALCulate%d:FORMat", "| Ch[Tr] | CALC%d:FORMat"},
      {"a word set without words", " 0 LIN, 1 LOG, 2 SEGM, 3 POW ", " "},
      {"a word without its value", "0 LIN, 1 LOG, 2 SEGM", "LIN, 1 LOG, 2 SEGM"},
      {"an unknown scope", "| Ch | SENSe%d:SWEep:POINts", "| Chan | SENSe%d:SWEep:POINts"},
      {"an unknown reply format", "SENSe%d:SWEep:POINts | %ld | %ld", "SENSe%d:SWEep:POINts | %ld | %lu"},
      {"a real row with an integer set", "SENSe%d:FREQuency:STARt | %.16le", "SENSe%d:FREQuency:STARt | %d"},
      {"a check without its status", "1..64 0xBFFA004C Invalid CalKit index", "1..64 Invalid CalKit index"},
      {"an integer row without its SCPI columns", " | Ch | SENSe%d:SWEep:POINts | %ld | %ld |  |  | rw | ", ""},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so a refusal is due to one change and not to those before it.
    std::string text = rows;
    const auto at = text.find(c.from);
    // An excerpt that no longer occurs ends the test here, naming the case, since there would be
    // nothing to replace.
    ASSERT_NE(at, std::string::npos) << c.what;
    // Changes the first occurrence and no other; an empty replacement deletes the excerpt, as the
    // last case does with the SCPI columns.
    text.replace(at, std::strlen(c.from), c.to);
    EXPECT_NE(generate(text), 0) << c.what;
  }
}

}  // namespace
}  // namespace orbel::test
