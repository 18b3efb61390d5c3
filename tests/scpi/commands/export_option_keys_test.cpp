// The trace export's options by key and by MMEMory:STORe:FDATa alike: the commands' texts go
// through the main window's own text forms, so a key and a command leave the same option, the
// keys show what a command set, and a refused text is "Parameter error" on both ways.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/scpi/keyed_parser_window.h"

namespace orbel::test {
namespace {
namespace export_option_keys_test {

// Sets the same export options by command, by key and by direct calls on the window, then compares
// what remains. Commands go in through Ask, and their refusals are read from the error queue; the
// window's setters refuse by throwing EAbort with the same number and text. Table rows begin with
// a Preset, so they do not depend on each other.
class ExportOptions : public KeyedParserWindow {};

TEST_F(ExportOptions, CommandTextsAndTheWindowsTextFormsAgree) {
  struct Row {
    const char* command;  // the option's header
    const char* text;
    // The stored form, which may differ from the text sent: "db" reads back as "DB".
    const char* reads;  // "" when refused
    // A member pointer lets one loop call whichever window setter matches the row's header.
    void (CsvExportController::*set)(std::string_view);
  } const rows[] = {
      {"MMEM:STOR:FDAT:SCOP", "ALL", "ALL", &CsvExportController::SetCsvScopeStr},
      {"MMEM:STOR:FDAT:SCOP", "AL", "", &CsvExportController::SetCsvScopeStr},
      {"MMEM:STOR:FDAT:SEP", "LOC", "LOC", &CsvExportController::SetCsvSeparatorStr},
      {"MMEM:STOR:FDAT:SEP", "POIN", "POIN", &CsvExportController::SetCsvSeparatorStr},
      {"MMEM:STOR:FDAT:FORM", "db", "DB", &CsvExportController::SetCsvFormatStr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.command) + " " + r.text);
    main->Analyzer().Preset();
    // Kept because a refused text must leave exactly this value.
    const std::string preset = Ask(std::string(r.command) + "?");
    Ask(std::string(r.command) + " \"" + r.text + "\"");
    const std::string byCommand = Ask(std::string(r.command) + "?");
    const std::string error = Ask("SYST:ERR?");

    // A second Preset wipes the command's result; without it the window's reading could be just a
    // leftover.
    main->Analyzer().Preset();
    std::string refused;
    try {
      (main->Controllers().CsvExport().*r.set)(r.text);
    } catch (const EAbort& e) {
      // Number and text are joined to be compared in one go, as in "220 Parameter error"; the
      // string stays empty when the setter accepts.
      refused = std::to_string(e.HelpContext()) + " " + e.what();
    }
    const std::string byWindow = Ask(std::string(r.command) + "?");
    if (*r.reads) {
      EXPECT_EQ(byCommand, r.reads);
      EXPECT_EQ(error, "0,\"No error\"");
      EXPECT_EQ(refused, "");
    } else {
      EXPECT_EQ(byCommand, preset);
      EXPECT_EQ(error, "-220,\"Parameter error\"");
      EXPECT_EQ(refused, "220 Parameter error");
    }
    // Holds for accepted and refused rows alike: after a refusal both ways must still read the
    // preset value.
    EXPECT_EQ(byWindow, byCommand);
  }
}

TEST_F(ExportOptions, KeysShowWhatACommandSetAndCommandsReadWhatAKeySet) {
  // SEP and COMM carry on under MMEM:STOR:FDAT, the path of the first header in the message.
  Ask("MMEM:STOR:FDAT:SCOP \"ALL\";SEP \"LOC\";COMM OFF");
  EXPECT_EQ(Key(KeyId::btSourceCSV).SubCaption(), "All Traces of Chan");
  EXPECT_EQ(Key(KeyId::btLocalSepCSV).SubCaption(), "Local");
  EXPECT_EQ(Key(KeyId::btHeaderCSV).SubCaption(), "OFF");
  // From here the direction is reversed: keys change the options and queries read them.
  PressOn(PageId::bbFormatCSV, KeyId::btFormatCSV2);
  PressOn(PageId::bbSaveCSV, KeyId::btStimulusCSV);
  EXPECT_EQ(Ask("MMEM:STOR:FDAT:FORM?"), "RI");
  EXPECT_EQ(Ask("MMEM:STOR:FDAT:STIM?"), "0");
}

TEST_F(ExportOptions, ThreeAndFourPortTypesAreRefusedByTheWindowsSetterAlone) {
  struct Row {
    const char* command;
    // One less than the number of ports, so S3P is 2 and S4P is 3.
    int type;  // what the command hands the window
  } const rows[] = {
      {"MMEM:STOR:SNP:TYPE:S3P 1,2,3", 2},
      {"MMEM:STOR:SNP:TYPE:S4P 1,2,3,4", 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    main->Analyzer().Preset();
    // Starts from S2P, so a refused type has a known value to leave in place, read below both as
    // "S2P" and as TouchType 1.
    Ask("MMEM:STOR:SNP:TYPE:S2P 1,2");
    EXPECT_EQ(Ask(std::string(r.command) + ";:SYST:ERR?"), "-220,\"Parameter error\"");
    EXPECT_EQ(Ask("MMEM:STOR:SNP:TYPE?"), "S2P");
    std::string refused;
    try {
      // Calls the setter without the parser, showing that the refusal comes from the window
      // itself.
      main->Analyzer().SetTouchstoneType(r.type);
    } catch (const EAbort& e) {
      refused = std::to_string(e.HelpContext()) + " " + e.what();
    }
    EXPECT_EQ(refused, "220 Parameter error");
    EXPECT_EQ(main->Analyzer().StateKeys().TouchType, 1);
  }
}

}  // namespace export_option_keys_test
}  // namespace
}  // namespace orbel::test
