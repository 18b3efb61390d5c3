// The logic of the user characterization dialog and of the characterization information form
// and description, on plain values.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vovizor/front_end/characterization_info.h"
#include "vovizor/front_end/user_characterization_dialog.h"

namespace orbel::test {
namespace characterization_forms_test {

// Empty fields are kept, so positions stay fixed: a text with n commas gives n + 1 fields, and an
// empty text gives one empty field. It knows no quoting, so no field may hold a comma itself.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(text.substr(start, comma - start));
  fields.push_back(text.substr(start));
  return fields;
}

// All four rows are filled whatever the number of ports, so the dialog itself has to blank the
// rows beyond its own.
CharacterizationHeader Stored(int n) {
  CharacterizationHeader h;
  h.operatorName = "op" + std::to_string(n);
  h.connectors = {1, 2, 5, 6};
  h.adapters = {"a", "b", "c", "d"};
  return h;
}

TEST(UserCharacterizationDialogLogic, ANumberShowsItsStoredHeaderWithinThePortRows) {
  // Records each number asked for, so the test can tell a header read again from one left alone.
  std::vector<int> read;
  const auto reader = [&](int n, CharacterizationHeader& h) {
    read.push_back(n);
    if (n == 3) return false;
    h = Stored(n);
    return true;
  };
  UserCharacterizationDialog two(2, 2, reader);
  EXPECT_EQ(two.Number(), 2);
  EXPECT_EQ(two.Name(), "User2");
  EXPECT_EQ(two.Texts().operatorName, "op2");
  // Two ports keep rows 0 and 1; the stored connectors 5 and 6 give way to -1, which stands for no
  // connector.
  EXPECT_EQ(two.Texts().connectors, (std::array<int, 4>{1, 2, -1, -1}));
  EXPECT_EQ(two.Texts().adapters[2], "");
  EXPECT_FALSE(two.RowShown(2));
  two.SelectIndex(2);  // User3 does not read: a cleared header
  EXPECT_EQ(two.Texts().operatorName, "");
  EXPECT_EQ(two.Texts().connectors[0], -1);
  two.SelectIndex(3);  // outside the list
  EXPECT_EQ(two.Number(), 3);
  // User2 was read on construction and User3 on selection. The choice outside the list neither
  // changed the number nor caused a read.
  EXPECT_EQ(read, (std::vector<int>{2, 3}));
  // Row 3 does not exist on two ports and connector 13 is past the end of the names, so both calls
  // are ignored. Connector 12 is accepted, and the header becomes {-1, 12, -1, -1}, with row 0
  // still clear from the failed read.
  two.SetConnector(3, 4);
  two.SetConnector(0, 13);
  two.SetConnector(1, 12);
  CharacterizationHeader h;
  two.FillHeader(h);
  EXPECT_EQ(h.connectors, (std::array<std::int16_t, 4>{-1, 12, -1, -1}));

  UserCharacterizationDialog four(4, 1, reader);
  EXPECT_EQ(four.Texts().connectors, (std::array<int, 4>{1, 2, 5, 6}));
  EXPECT_EQ(four.Texts().adapters[3], "d");
  EXPECT_EQ(ConnectorName(12), "APC-7");
  EXPECT_EQ(ConnectorName(-1), "");
  EXPECT_EQ(ConnectorName(13), "");
}

// A segment sweep whose parts agree: 11 + 21 + 2 points make the 34 in the header, and the
// segments run without a gap from 1 to 4 GHz. No temperature is set in the header. Connectors and
// adapters are filled for four ports, so the same input serves both port counts.
CharacterizationInfoInput Input(int ports) {
  CharacterizationInfoInput in;
  in.portCount = ports;
  in.characterization = 2;
  in.typeName = "ACM9200T";
  in.serial = "BN000001";
  in.currentTemperature = 26.5;
  in.thermalData = true;
  CharacterizationHeader& h = in.header;
  h.date = "2024/06/30";
  h.time = "12:00:01";
  h.sweepKind = kSweepSegments;
  h.segmentCount = 3;
  h.segments[0] = {11, 1e9, 2e9};
  h.segments[1] = {21, 2e9, 3e9};
  h.segments[2] = {2, 3e9, 4e9};
  h.points = 34;
  h.connectors = {0, 3, 12, -1};
  h.adapters = {"a", "b", "c", "d"};
  h.operatorName = "me";
  return in;
}

TEST(CharacterizationInfoLogic, TheFormShowsTheHeaderAndTheSegmentGrid) {
  CharacterizationInfoForm f = MakeCharacterizationInfoForm(Input(2));
  EXPECT_EQ(f.characterization, "User2");
  EXPECT_EQ(f.dateTime, "2024/06/30 12:00:01");
  EXPECT_EQ(f.points, "34");
  EXPECT_EQ(f.characterizationTemperature, "");  // 0: not recorded
  EXPECT_NE(f.currentTemperature, "");
  EXPECT_EQ(f.sweepType, "Segment");
  EXPECT_TRUE(f.segmentButtonVisible);
  EXPECT_EQ(f.segments[2].points, "2");
  EXPECT_NE(f.segments[0].start, "");
  // Three segments are stored, so the grid's rows from index 3 on stay blank.
  EXPECT_EQ(f.segments[3].start, "");
  EXPECT_EQ(f.segments[4].points, "");
  EXPECT_EQ(f.connectors[0], "Type-N50 -M-");
  EXPECT_EQ(f.connectors[2], "");  // no row C on two ports
  EXPECT_FALSE(f.RowShown(2));
  EXPECT_EQ(f.thermalData, "Ok");
  // The same header on four ports shows row C, where connector 12 is the APC-7.
  EXPECT_EQ(MakeCharacterizationInfoForm(Input(4)).connectors[2], "APC-7");

  CharacterizationInfoInput linear = Input(2);
  // An empty header must show blanks and not zeros for points and frequencies. The current
  // temperature lies outside the header, so it is still shown.
  linear.header = {};
  linear.header.sweepKind = kSweepLinear;
  linear.thermalData = false;
  f = MakeCharacterizationInfoForm(linear);
  EXPECT_EQ(f.sweepType, "Linear");
  EXPECT_FALSE(f.segmentButtonVisible);
  EXPECT_EQ(f.minimumFrequency, "");
  EXPECT_EQ(f.points, "");
  EXPECT_EQ(f.segments[0].start, "");
  EXPECT_EQ(f.thermalData, "None");
  EXPECT_NE(f.currentTemperature, "");
}

// Twelve common fields come first, then two connectors and two adapters for ports A and B, 16 in
// all. Four ports append the same four for C and D, making 20, so the first 16 keep their
// positions.
TEST(CharacterizationInfoLogic, TheDescriptionHas16FieldsOnTwoPortsAnd20OnFour) {
  const std::vector<std::string> two = Fields(CharacterizationDescription(Input(2)));
  ASSERT_EQ(two.size(), 16u);
  EXPECT_EQ(two[0], "ACM9200T");
  EXPECT_EQ(two[3], "CHAR2");
  // The range of a segment sweep spans its segments: the start of the first and the end of the
  // last.
  EXPECT_EQ(two[5], "1 GHz");
  EXPECT_EQ(two[6], "4 GHz");
  EXPECT_EQ(two[7], "34");
  EXPECT_EQ(two[8], "");  // field 9: no recorded temperature
  EXPECT_EQ(two[11], "me");
  EXPECT_EQ(two[12], "Type-N50 -M-");
  EXPECT_EQ(two[15], "b");
  const std::vector<std::string> four = Fields(CharacterizationDescription(Input(4)));
  ASSERT_EQ(four.size(), 20u);
  EXPECT_EQ(four[16], "APC-7");
  // Port D has connector -1; its field is left empty but kept, so the adapters after it do not
  // shift.
  EXPECT_EQ(four[17], "");
  EXPECT_EQ(four[18], "c");
  EXPECT_EQ(four[19], "d");
  CharacterizationInfoInput recorded = Input(2);
  recorded.header.temperature = 24.5;
  EXPECT_NE(Fields(CharacterizationDescription(recorded))[8], "");
}

}  // namespace characterization_forms_test
}  // namespace orbel::test
