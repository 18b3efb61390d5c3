// The typed attribute functions on a recording server: the exact texts each row sends and how
// its replies read back, the selector scopes and value checks, the rows the engine answers or
// refuses itself, and every row's texts taken whole by the analyzer's parser.
#include "ividriver/zelna.h"

#include "ividriver/exact_texts.h"
#include "ividriver/recorded_session.h"
#include "ividriver/status_code.h"
#include "ividriver/tables/attributes.h"
#include "platform/visa/visa_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

using AttributeValuesTest = RecordedSessionTest;
using ExactTexts = ExactTextsTest;

// The call is only built here; Run makes it later. The lambda copies the selector pointer, not its
// characters, so the text must outlive the table. The string literals used in the tables do.
Call SetInt(const char* selector, ViAttr id, ViInt32 value) {
  return [=](ViSession s, double&) { return ZelNA_SetAttributeViInt32(s, selector, id, value); };
}
// The variable starts as kUntouched, which an integer can hold exactly, so a getter that writes
// nothing reports -777. A getter that really wrote -777 would look the same, so no case may expect
// that value as a reading.
Call GetInt(const char* selector, ViAttr id) {
  return [=](ViSession s, double& got) {
    ViInt32 v = static_cast<ViInt32>(kUntouched);
    const ViStatus st = ZelNA_GetAttributeViInt32(s, selector, id, &v);
    // The variable is copied out whatever the status is. That lets a refused or failed call be
    // checked for leaving the caller's variable alone.
    got = v;
    return st;
  };
}
Call SetReal(const char* selector, ViAttr id, ViReal64 value) {
  return [=](ViSession s, double&) { return ZelNA_SetAttributeViReal64(s, selector, id, value); };
}
// A double holds kUntouched as it is, so the getter writes straight into got and needs no variable
// in between.
Call GetReal(const char* selector, ViAttr id) {
  return [=](ViSession s, double& got) {
    got = kUntouched;
    return ZelNA_GetAttributeViReal64(s, selector, id, &got);
  };
}

// The value pointer goes on unchanged, null included; the null text case depends on this to reach
// the driver's own check. As with the selector, only the pointer is kept until the call runs.
Call SetText(const char* selector, ViAttr id, const char* value) {
  return [=](ViSession s, double&) { return ZelNA_SetAttributeViString(s, selector, id, value); };
}
// A text getter with a buffer of that size; got is 1 when it wrote exactly expected and zero
// bytes after it, 0 when it wrote something else, kUntouched when it wrote nothing.
Call GetText(const char* selector, ViAttr id, ViInt32 size, std::string expected) {
  // The expected text is a std::string, so the lambda owns a copy of it. The selector is still
  // only a pointer.
  return [=](ViSession s, double& got) {
    // The buffer has 8 bytes more than the size the getter is told, all filled with '#'. A write
    // past the stated size therefore lands in memory the test owns and shows up in the comparison.
    // A size of 0 or -1 leaves just these 8 bytes.
    std::vector<ViChar> buffer(static_cast<std::size_t>(std::max(size, 0)) + 8, '#');
    // The getter gets the size as the case gives it, so 0 and -1 reach the driver although the
    // buffer itself was made with at least 8 bytes.
    const ViStatus st = ZelNA_GetAttributeViString(s, selector, id, size, buffer.data());
    std::string wanted = expected;
    // Resizing fills the rest of the stated size with zero bytes. For size 5 and "Stel" the wanted
    // bytes are S, t, e, l and one zero, and the next line adds the 8 '#' that must have survived,
    // 13 bytes in all.
    wanted.resize(static_cast<std::size_t>(std::max(size, 0)), '\0');
    wanted += std::string(8, '#');
    // A buffer that is still all '#' counts as not written. This is tested first, because
    // otherwise an untouched buffer would be reported as 0, the result for a wrong text.
    if (buffer == std::vector<ViChar>(buffer.size(), '#')) got = kUntouched;
    else got = std::string(buffer.begin(), buffer.end()) == wanted ? 1 : 0;
    return st;
  };
}
// The value is not reduced to 0 or 1 on its way, so a case can pass 2 and see whether the row
// sends it, as the display update does, or refuses it, as the invert colour does.
Call SetBool(const char* selector, ViAttr id, ViBoolean value) {
  return [=](ViSession s, double&) { return ZelNA_SetAttributeViBoolean(s, selector, id, value); };
}
Call GetBool(const char* selector, ViAttr id) {
  return [=](ViSession s, double& got) {
    // ViBoolean is an unsigned 16-bit type and cannot hold -777, so 777 marks the untouched
    // variable here.
    ViBoolean v = 777;
    const ViStatus st = ZelNA_GetAttributeViBoolean(s, selector, id, &v);
    // The marker 777 is turned back into kUntouched, so the tables can use one constant for every
    // kind of getter. Other values pass as they are, such as the 3 of the display update case.
    got = v == 777 ? kUntouched : v;
    return st;
  };
}

// Two kinds of failure differ in their texts. A refusal by the driver has an empty list, since
// nothing may be sent. A reply that cannot be used (0xBFFA0059) still lists its query, and the
// variable must stay untouched: 2147483648 is one more than a ViInt32 holds. Some cases hold two
// faults to fix the order of the checks: marker 17 on trace 17 reports the marker, while marker 17
// with no channel reports the missing channel.
TEST_F(ExactTexts, IntegerRows) {
  // Several rows convert between the attribute's value and the number sent. The colour 0x7FFF8040
  // gives red 0x40 = 64 from the lowest byte, then green 0x80 = 128 and blue 0xFF = 255; reading
  // the three back gives 0xFF8040. Orientation is one higher on the wire: 2 is sent as path 3, and
  // a reply of 4 reads as 3. The trace type joins two flags, so memory 1 with state 0 reads as 1.
  // Marker position 2.5 reads as 3 and -2.7 as -2, which fits adding 0.5 and dropping the
  // fraction.
  Run({
      {"format on the channel", SetInt("Channel2", ZELNA_ATTR_MEASUREMENT_FORMAT, 8), 0, {"CALCulate2:FORMat SLOG\n"}},
      {"format on a named trace", SetInt("Channel2Trace3", ZELNA_ATTR_MEASUREMENT_FORMAT, 8), 0,
       {"CALCulate2:TRACe3:FORMat SLOG\n"}},
      {"format read on a named trace", GetInt("Channel2Trace3", ZELNA_ATTR_MEASUREMENT_FORMAT), 0,
       {"CALCulate2:TRACe3:FORMat?\n"}, {{"CALCulate2:TRACe3:FORMat?\n", "SMIT"}}, 11},
      {"a trace without its channel", SetInt("Trace3", ZELNA_ATTR_MEASUREMENT_FORMAT, 8), 0xBFFA5109, {}},
      {"channel 17", SetInt("Channel17", ZELNA_ATTR_STIMULUS_POINTS, 201), 0xBFFA5201, {}},
      {"channel 0", GetInt("Channel0", ZELNA_ATTR_STIMULUS_POINTS), 0xBFFA5201, {}, {}, kUntouched},
      {"trace 17 on an optional trace", SetInt("Channel1Trace17", ZELNA_ATTR_MEASUREMENT_FORMAT, 0), 0xBFFA5202, {}},
      {"a channel row ignores trace 99", SetInt("Channel1Trace99", ZELNA_ATTR_STIMULUS_POINTS, 201), 0,
       {"SENSe1:SWEep:POINts 201\n"}},
      {"points read", GetInt("Channel4", ZELNA_ATTR_STIMULUS_POINTS), 0, {"SENSe4:SWEep:POINts?\n"},
       {{"SENSe4:SWEep:POINts?\n", "1601"}}, 1601},
      {"points beyond 32 bits", GetInt("Channel4", ZELNA_ATTR_STIMULUS_POINTS), 0xBFFA0059, {"SENSe4:SWEep:POINts?\n"},
       {{"SENSe4:SWEep:POINts?\n", "2147483648"}}, kUntouched},
      {"trigger route 1", SetInt("", ZELNA_ATTR_EXTERNAL_TRIGGER_ROUTE, 1), 0, {"TRIGger:EXTernal:ROUte TRIG0\n"}},
      {"trigger route 10", SetInt("", ZELNA_ATTR_EXTERNAL_TRIGGER_ROUTE, 10), 0, {"TRIGger:EXTernal:ROUte STAR\n"}},
      {"trigger route 9 has no word", SetInt("", ZELNA_ATTR_EXTERNAL_TRIGGER_ROUTE, 9), 0xBFFA0013, {}},
      {"search type 3 has no word", SetInt("Channel1Marker1", ZELNA_ATTR_MARKER_SEARCH_TYPE, 3), 0xBFFA0013, {}},
      {"enumeration -1", SetInt("Channel1", ZELNA_ATTR_STIMULUS_SWEEP_TYPE, -1), 0xBFFA0013, {}},
      {"enumeration 2147483647", SetInt("Channel1", ZELNA_ATTR_STIMULUS_SWEEP_TYPE, 2147483647), 0xBFFA0013, {}},
      {"a reply that begins with a word", GetInt("Channel1", ZELNA_ATTR_STIMULUS_SWEEP_TYPE), 0,
       {"SENSe1:SWEep:TYPE?\n"}, {{"SENSe1:SWEep:TYPE?\n", "LINEAR"}}, 0},
      {"a reply that matches no word", GetInt("Channel1", ZELNA_ATTR_STIMULUS_SWEEP_TYPE), 0xBFFA0059,
       {"SENSe1:SWEep:TYPE?\n"}, {{"SENSe1:SWEep:TYPE?\n", "XYZ"}}, kUntouched},
      {"calibration type in its compare order", GetInt("Channel1", ZELNA_ATTR_CALIBRATION_TYPE), 0,
       {"SENSe1:CORRection:COLLect:METHod:TYPE?\n"}, {{"SENSe1:CORRection:COLLect:METHod:TYPE?\n", "NONE"}}, -1},
      {"kit 0", SetInt("", ZELNA_ATTR_CALKIT_SELECTED, 0), 0xBFFA004C, {}, {}, {}, "Invalid CalKit index"},
      {"kit 65", SetInt("", ZELNA_ATTR_CALKIT_SELECTED, 65), 0xBFFA004C, {}, {}, {}, "Invalid CalKit index"},
      {"kit 1", SetInt("", ZELNA_ATTR_CALKIT_SELECTED, 1), 0, {"SENSe:CORRection:COLLect:CKIT 1\n"}},
      {"kit 64", SetInt("", ZELNA_ATTR_CALKIT_SELECTED, 64), 0, {"SENSe:CORRection:COLLect:CKIT 64\n"}},
      {"statistics marker 0", SetInt("Channel1", ZELNA_ATTR_MARKER_MATH_STATISTIC_START, 0), 0xBFFA004C, {}, {}, {},
       "Invalid marker index"},
      {"statistics marker 17 checked before the trace",
       SetInt("Channel1Trace17", ZELNA_ATTR_MARKER_MATH_STATISTIC_STOP, 17), 0xBFFA004C, {}},
      {"statistics: the channel checked before the value", SetInt("", ZELNA_ATTR_MARKER_MATH_FLATNESS_START, 17),
       0xBFFA5109, {}},
      {"statistics marker 16", SetInt("Channel1", ZELNA_ATTR_MARKER_MATH_STATISTIC_START, 16), 0,
       {"CALCulate1:MSTatistics:DOMain:STARt 16\n"}},
      {"flatness marker 1", SetInt("Channel1", ZELNA_ATTR_MARKER_MATH_FLATNESS_STOP, 1), 0,
       {"CALCulate1:MARKer:MATH:FLATness:DOMain:STOP 1\n"}},
      {"colour: red, green, blue; the top byte ignored", SetInt("", ZELNA_ATTR_DISPLAY_BACKGROUND_COLOR, 0x7FFF8040), 0,
       {"DISPlay:COLor:BACK 64,128,255\n"}},
      {"colour read", GetInt("Trace2", ZELNA_ATTR_DISPLAY_DATA_TRACE_COLOR), 0, {"DISPlay:COLor:TRACe2:DATA?\n"},
       {{"DISPlay:COLor:TRACe2:DATA?\n", "64,128,255"}}, 0xFF8040},
      {"correction RC", GetInt("Channel1", ZELNA_ATTR_CORRECTION_STATE), 0, {"CALCulate1:CORRection:STATus?\n"},
       {{"CALCulate1:CORRection:STATus?\n", "RC"}}, 1},
      {"correction RC?", GetInt("Channel1", ZELNA_ATTR_CORRECTION_STATE), 0, {"CALCulate1:CORRection:STATus?\n"},
       {{"CALCulate1:CORRection:STATus?\n", "RC?"}}, 2},
      {"correction RC!", GetInt("Channel1", ZELNA_ATTR_CORRECTION_STATE), 0, {"CALCulate1:CORRection:STATus?\n"},
       {{"CALCulate1:CORRection:STATus?\n", "RC!"}}, 3},
      {"correction C?", GetInt("Channel1", ZELNA_ATTR_CORRECTION_STATE), 0, {"CALCulate1:CORRection:STATus?\n"},
       {{"CALCulate1:CORRection:STATus?\n", "C?"}}, 2},
      {"correction state is read-only", SetInt("Channel1", ZELNA_ATTR_CORRECTION_STATE, 1), 0xBFFA4006, {}, {}, {},
       "Attribute is read-only."},
      {"window shape sent as its number", SetInt("Channel1", ZELNA_ATTR_TIME_DOMAIN_WINDOW_SHAPE, 1), 0,
       {"CALCulate1:TRANsform:TIME:KBESsel 6\n"}},
      {"window shape 13", GetInt("Channel1Trace2", ZELNA_ATTR_TIME_DOMAIN_WINDOW_SHAPE), 0,
       {"CALCulate1:TRACe2:TRANsform:TIME:KBESsel?\n"}, {{"CALCulate1:TRACe2:TRANsform:TIME:KBESsel?\n", "13"}}, 0},
      {"window shape of another number", GetInt("Channel1", ZELNA_ATTR_TIME_DOMAIN_WINDOW_SHAPE), 0,
       {"CALCulate1:TRANsform:TIME:KBESsel?\n"}, {{"CALCulate1:TRANsform:TIME:KBESsel?\n", "12.5"}}, 3},
      {"a real identifier in the integer getter", GetInt("Channel1", ZELNA_ATTR_STIMULUS_FREQUENCY_START), 0xBFFA0012,
       {}, {}, kUntouched},
      {"an identifier of no row", SetInt("Channel1", 42, 1), 0xBFFA0012, {}},
      {"a string identifier", SetInt("Channel1", ZELNA_ATTR_ANALYSIS_DEEMBEDDING_PORT_FILE, 1), 0xBFFA0012, {}},
      {"null value before the selector",
       [](ViSession s, double&) { return ZelNA_GetAttributeViInt32(s, "", ZELNA_ATTR_STIMULUS_POINTS, nullptr); },
       0xBFFA0058, {}, {}, {}, "Null address for value"},
      {"hold", SetInt("Channel3", ZELNA_ATTR_STIMULUS_TRIGGER_MODE, 0), 0, {"INITiate3:CONTinuous 0\n"}},
      {"single", SetInt("Channel3", ZELNA_ATTR_STIMULUS_TRIGGER_MODE, 1), 0, {"INITiate3\n"}},
      {"continuous", SetInt("Channel3", ZELNA_ATTR_STIMULUS_TRIGGER_MODE, 2), 0, {"INITiate3:CONTinuous 1\n"}},
      {"trigger mode 3", SetInt("Channel3", ZELNA_ATTR_STIMULUS_TRIGGER_MODE, 3), 0xBFFA0013, {}},
      {"continuous reads 2", GetInt("Channel3", ZELNA_ATTR_STIMULUS_TRIGGER_MODE), 0, {"INITiate3:CONTinuous?\n"},
       {{"INITiate3:CONTinuous?\n", "1"}}, 2},
      {"trigger mode of another reply", GetInt("Channel3", ZELNA_ATTR_STIMULUS_TRIGGER_MODE), 0xBFFA0059,
       {"INITiate3:CONTinuous?\n"}, {{"INITiate3:CONTinuous?\n", "5"}}, kUntouched},
      {"active trace", SetInt("Channel2", ZELNA_ATTR_DISPLAY_ACTIVE_TRACE, 3), 0, {"CALCulate2:PARameter3:SELect\n"}},
      {"active trace read", GetInt("Channel2", ZELNA_ATTR_DISPLAY_ACTIVE_TRACE), 0,
       {"SERVice:CHANnel2:TRACe:ACTive?\n"}, {{"SERVice:CHANnel2:TRACe:ACTive?\n", "3"}}, 3},
      {"active channel", SetInt("", ZELNA_ATTR_DISPLAY_ACTIVE_CHANNEL, 4), 0, {"DISPlay:WINDow4:ACTivate\n"}},
      {"active channel read", GetInt("", ZELNA_ATTR_DISPLAY_ACTIVE_CHANNEL), 0, {"SERVice:CHANnel:ACTive?\n"},
       {{"SERVice:CHANnel:ACTive?\n", "4"}}, 4},
      {"data and memory", SetInt("Channel1Trace2", ZELNA_ATTR_DISPLAY_TRACE_TYPE, 2), 0,
       {"DISPlay:WINDow1:TRACe2:MEMory 1\n", "DISPlay:WINDow1:TRACe2:STATe 1\n"}},
      {"neither", SetInt("Channel1Trace2", ZELNA_ATTR_DISPLAY_TRACE_TYPE, 3), 0,
       {"DISPlay:WINDow1:TRACe2:MEMory 0\n", "DISPlay:WINDow1:TRACe2:STATe 0\n"}},
      {"trace type 4", SetInt("Channel1Trace2", ZELNA_ATTR_DISPLAY_TRACE_TYPE, 4), 0xBFFA0013, {}},
      {"memory only read", GetInt("Channel1Trace2", ZELNA_ATTR_DISPLAY_TRACE_TYPE), 0,
       {"DISPlay:WINDow1:TRACe2:MEMory?\n", "DISPlay:WINDow1:TRACe2:STATe?\n"},
       {{"DISPlay:WINDow1:TRACe2:MEMory?\n", "1"}, {"DISPlay:WINDow1:TRACe2:STATe?\n", "0"}}, 1},
      {"orientation path 3 of port 3", SetInt("Port3", ZELNA_ATTR_VOVIZOR_ORIENTATION_PORT, 2), 0,
       {"SENSe:CORRection:COLLect:ECAL:PATH 3,3\n"}},
      {"orientation 4", SetInt("Port3", ZELNA_ATTR_VOVIZOR_ORIENTATION_PORT, 4), 0xBFFA0013, {}},
      {"orientation read", GetInt("Port1", ZELNA_ATTR_VOVIZOR_ORIENTATION_PORT), 0,
       {"SENSe:CORRection:COLLect:ECAL:PATH? 1\n"}, {{"SENSe:CORRection:COLLect:ECAL:PATH? 1\n", "4"}}, 3},
      {"orientation of another reply", GetInt("Port1", ZELNA_ATTR_VOVIZOR_ORIENTATION_PORT), 0xBFFA0059,
       {"SENSe:CORRection:COLLect:ECAL:PATH? 1\n"}, {{"SENSe:CORRection:COLLect:ECAL:PATH? 1\n", "7"}}, kUntouched},
      {"orientation port 5", SetInt("Port5", ZELNA_ATTR_VOVIZOR_ORIENTATION_PORT, 0), 0xBFFA5221, {}},
      {"marker activated", SetInt("Channel2", ZELNA_ATTR_SELECTED_MARKER, 3), 0, {"CALCulate2:MARKer3:ACTivate\n"}},
      {"marker activated on a trace", SetInt("Channel2Trace4", ZELNA_ATTR_SELECTED_MARKER, 3), 0,
       {"CALCulate2:TRACe4:MARKer3:ACTivate\n"}},
      {"selected marker is write-only", GetInt("Channel2", ZELNA_ATTR_SELECTED_MARKER), 0xBFFA4007, {}, {}, kUntouched,
       "Attribute is write-only."},
      {"band-pass", SetInt("Channel1", ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE, 0), 0,
       {"CALCulate1:TRANsform:TIME BPAS\n"}},
      {"step", SetInt("Channel1Trace2", ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE, 1), 0,
       {"CALCulate1:TRACe2:TRANsform:TIME:STIMulus STEP\n"}},
      {"impulse through low-pass", SetInt("Channel1Trace2", ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE, 2), 0,
       {"CALCulate1:TRACe2:TRANsform:TIME LPAS;:CALCulate1:TRACe2:TRANsform:TIME:STIMulus IMP\n"}},
      {"transform 3", SetInt("Channel1", ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE, 3), 0xBFFA0013, {}},
      {"band-pass read", GetInt("Channel1", ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE), 0, {"CALCulate1:TRANsform:TIME?\n"},
       {{"CALCulate1:TRANsform:TIME?\n", "BPAS"}}, 0},
      {"impulse read", GetInt("Channel1", ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE), 0,
       {"CALCulate1:TRANsform:TIME?\n", "CALCulate1:TRANsform:TIME:STIMulus?\n"},
       {{"CALCulate1:TRANsform:TIME?\n", "LPAS"}, {"CALCulate1:TRANsform:TIME:STIMulus?\n", "IMP"}}, 2},
      {"transform of another reply", GetInt("Channel1", ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE), 0xBFFA0059,
       {"CALCulate1:TRANsform:TIME?\n"}, {{"CALCulate1:TRANsform:TIME?\n", "CHIR"}}, kUntouched},
      {"marker position 2.5", GetInt("Channel1Trace1", ZELNA_ATTR_MARKER_PROPERTIES_DATA_X_POSITION), 0,
       {"DISPlay:WINDow1:TRACe1:ANNotation:MARKer:POSition:X?\n"},
       {{"DISPlay:WINDow1:TRACe1:ANNotation:MARKer:POSition:X?\n", "2.5"}}, 3},
      {"marker position -2.7", GetInt("Channel1Trace1", ZELNA_ATTR_MARKER_PROPERTIES_DATA_Y_POSITION), 0,
       {"DISPlay:WINDow1:TRACe1:ANNotation:MARKer:POSition:Y?\n"},
       {{"DISPlay:WINDow1:TRACe1:ANNotation:MARKer:POSition:Y?\n", "-2.7"}}, -2},
      {"marker position 1e300", GetInt("Channel1Trace1", ZELNA_ATTR_MARKER_PROPERTIES_DATA_Y_POSITION), 0xBFFA0059,
       {"DISPlay:WINDow1:TRACe1:ANNotation:MARKer:POSition:Y?\n"},
       {{"DISPlay:WINDow1:TRACe1:ANNotation:MARKer:POSition:Y?\n", "1e300"}}, kUntouched},
      {"adapter removal port is write-only", GetInt("Channel1", ZELNA_ATTR_ADAPTER_REMOVAL_PORT), 0xBFFA4007, {}},
      {"adapter removal port set", SetInt("Channel1", ZELNA_ATTR_ADAPTER_REMOVAL_PORT, 2), 0,
       {"SENSe1:CORRection:COLLect:METHod:ADAPter:REMoval 2\n"}},
      {"limit test points are read-only", SetInt("Channel1", ZELNA_ATTR_ANALYSIS_LIMIT_TEST_POINTS, 2), 0xBFFA4006, {}},
      {"PXI chassis set", SetInt("", ZELNA_ATTR_DEVICE_PXI_CHASSIS, 1), 0xBFFA4006, {}},
      {"PXI slot read", GetInt("", ZELNA_ATTR_DEVICE_PXI_SLOT), 0xBFFA0012, {}, {}, kUntouched},
      {"class major version", GetInt("", ZELNA_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION), 0, {}, {}, 200300},
      {"class minor version", GetInt("", ZELNA_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION), 0, {}, {}, 0},
      {"trigger event 1", SetInt("", ZELNA_ATTR_STIMULUS_EXT_TRIGGER_EVENT, 1), 0, {"TRIGger:POINt 1\n"}},
      {"trigger event of another number", GetInt("", ZELNA_ATTR_STIMULUS_EXT_TRIGGER_EVENT), 0, {"TRIGger:POINt?\n"},
       {{"TRIGger:POINt?\n", "7"}}, 1},
      {"free calibration trigger", SetInt("Channel2", ZELNA_ATTR_CALIBRATION_TRIGGER_SOURCE, 0), 0,
       {"SENSe2:CORRection:TRIGger:FREE 1\n"}},
      {"calibration trigger read", GetInt("Channel2", ZELNA_ATTR_CALIBRATION_TRIGGER_SOURCE), 0,
       {"SENSe2:CORRection:TRIGger:FREE?\n"}, {{"SENSe2:CORRection:TRIGger:FREE?\n", "1"}}, 0},
      {"standard type of standard 30", SetInt("Standard30", ZELNA_ATTR_CALKIT_STANDARD_TYPE, -1), 0,
       {"SENSe:CORRection:COLLect:CKIT:STAN30:TYPE NONE\n"}},
  });
}

// Values are sent with 16 digits after the point, 17 in all, which is enough to give any double
// back unchanged. Run compares readings with plain equality and no tolerance, so a reply must
// parse to exactly the double named in its case.
TEST_F(ExactTexts, RealRows) {
  // The selector decides the shape of the text. The impedance goes without a port when the
  // selector names only a channel, and becomes PORT2 when it names port 2. The module temperature
  // takes two exchanges: the ready query comes first, and with a reply of 2 the call ends there
  // with its own status and description, so the temperature query must not appear among the texts.
  Run({
      {"start with every digit", SetReal("Channel1", ZELNA_ATTR_STIMULUS_FREQUENCY_START, 1234567891.0), 0,
       {"SENSe1:FREQuency:STARt 1.2345678910000000e+09\n"}},
      {"start read", GetReal("Channel1", ZELNA_ATTR_STIMULUS_FREQUENCY_START), 0, {"SENSe1:FREQuency:STARt?\n"},
       {{"SENSe1:FREQuency:STARt?\n", "1.234567891E+09"}}, 1234567891.0},
      {"marker stimulus on a trace", SetReal("Channel1Marker2Trace3", ZELNA_ATTR_MARKER_STIMULUS, 1e9), 0,
       {"CALCulate1:TRACe3:MARKer2:X 1.0000000000000000e+09\n"}},
      {"marker stimulus read on a trace", GetReal("Channel1Marker2Trace3", ZELNA_ATTR_MARKER_STIMULUS), 0,
       {"CALCulate1:TRACe3:MARKer2:X?\n"}, {{"CALCulate1:TRACe3:MARKer2:X?\n", "2E9"}}, 2e9},
      {"marker stimulus ignores a port", GetReal("Channel1Marker2Port1", ZELNA_ATTR_MARKER_STIMULUS), 0,
       {"CALCulate1:MARKer2:X?\n"}, {{"CALCulate1:MARKer2:X?\n", "3E9"}}, 3e9},
      {"marker 17", SetReal("Channel1Marker17", ZELNA_ATTR_MARKER_STIMULUS, 1e9), 0xBFFA5203, {}},
      {"no marker", SetReal("Channel1", ZELNA_ATTR_MARKER_STIMULUS, 1e9), 0xBFFA5109, {}},
      {"impedance of every port", SetReal("Channel3", ZELNA_ATTR_CALIBRATION_PORT_Z0, 75), 0,
       {"SENSe:CORRection:IMPedance 7.5000000000000000e+01\n"}},
      {"impedance of port 2", GetReal("Port2", ZELNA_ATTR_CALIBRATION_PORT_Z0), 0, {"SENSe:CORRection:PORT2:IMPedance?\n"},
       {{"SENSe:CORRection:PORT2:IMPedance?\n", "50"}}, 50},
      {"impedance of port 5", SetReal("Port5", ZELNA_ATTR_CALIBRATION_PORT_Z0, 50), 0xBFFA5221, {}},
      {"standard 31", SetReal("Standard31", ZELNA_ATTR_CALKIT_STANDARD_C0, 1), 0xBFFA5237, {}},
      {"standard 30", SetReal("Standard30", ZELNA_ATTR_CALKIT_STANDARD_C0, 1), 0,
       {"SENSe:CORRection:COLLect:CKIT:STAN30:C0 1.0000000000000000e+00\n"}},
      {"port power on port 2", SetReal("Channel1Port2", ZELNA_ATTR_STIMULUS_OUTPUT_POWER_PORT, -5), 0,
       {"SOURce1:POWer:PORT2 -5.0000000000000000e+00\n"}},
      {"module not ready", GetReal("", ZELNA_ATTR_VOVIZOR_TEMPERATURE), 0xBFFA5241,
       {"SYSTem:COMMunicate:ECAL:READy?\n"}, {{"SYSTem:COMMunicate:ECAL:READy?\n", "2"}}, kUntouched,
       "VoviZor Module not ready"},
      {"module temperature", GetReal("", ZELNA_ATTR_VOVIZOR_TEMPERATURE), 0,
       {"SYSTem:COMMunicate:ECAL:READy?\n", "SYSTem:COMMunicate:ECAL:TEMPerature:SENSor?\n"},
       {{"SYSTem:COMMunicate:ECAL:READy?\n", "1"}, {"SYSTem:COMMunicate:ECAL:TEMPerature:SENSor?\n", "31.5"}}, 31.5},
      {"maximum frequency is read-only", SetReal("", ZELNA_ATTR_STIMULUS_MAX_FREQUENCY, 1), 0xBFFA4006, {}},
      {"maximum frequency", GetReal("", ZELNA_ATTR_STIMULUS_MAX_FREQUENCY), 0, {"SERVice:SWEep:FREQuency:MAXimum?\n"},
       {{"SERVice:SWEep:FREQuency:MAXimum?\n", "8.5E9"}}, 8.5e9},
      {"cycle time is read-only", SetReal("", ZELNA_ATTR_DISPLAY_CYCLE_TIME_VALUE, 1), 0xBFFA4006, {}},
      {"an integer identifier in the real setter", SetReal("Channel1", ZELNA_ATTR_STIMULUS_POINTS, 1), 0xBFFA0012, {}},
  });
}

// For the text getters the value column holds the verdict of GetText, not a reading: 1 means that
// the text, the zero bytes after it and the guard bytes all matched. For the boolean getters it is
// the value read.
TEST_F(ExactTexts, StringAndBooleanRows) {
  // The title is longer than the 256 characters the driver passes on. With a buffer of 300 the
  // case expects 256 times x and then 44 zero bytes, so the cut comes from the driver's limit and
  // not from the buffer.
  const std::string title300(300, 'x');
  // This is the form of the title on the wire: quotes around the whole, and each inner quote
  // doubled. The getter has to undo both and return say "hi" twice.
  const std::string doubled = "\"say \"\"hi\"\" twice\"";
  // Texts sent bare are refused with 0xBFFA0010 when they hold a semicolon, a quote or a line end,
  // since "1,2,3;*RST" would otherwise reach the analyzer as two commands. Quoted texts may hold
  // quotes, which are doubled, but no carriage return. The model is cut to 16 characters: V7312-
  // is 6 and ABCDEFGHIJ is 10. The range check and cache cases run as pairs on one session: the
  // set succeeds, yet the read after it shows the fixed value 1 or 0.
  Run({
      {"driver revision, zero bytes to the buffer's end", GetText("", ZELNA_ATTR_SPECIFIC_DRIVER_REVISION, 256, "20.3.0"),
       0, {}, {}, 1},
      {"vendor cut to the buffer", GetText("", ZELNA_ATTR_SPECIFIC_DRIVER_VENDOR, 5, "Stel"), 0, {}, {}, 1},
      {"a buffer of 0", GetText("", ZELNA_ATTR_SPECIFIC_DRIVER_VENDOR, 0, ""), 0xBFFA000F, {}, {}, kUntouched},
      {"a buffer of -1", GetText("", ZELNA_ATTR_SPECIFIC_DRIVER_VENDOR, -1, ""), 0xBFFA000F, {}, {}, kUntouched},
      {"an integer identifier in the text getter", GetText("", ZELNA_ATTR_STIMULUS_POINTS, 16, ""), 0xBFFA0012, {}, {},
       kUntouched},
      {"model: the second field, cut to 16", GetText("", ZELNA_ATTR_INSTRUMENT_MODEL, 64, "V7312-ABCDEFGHIJ"), 0,
       {"*IDN?\n"}, {{"*IDN?\n", "Stellwick,V7312-ABCDEFGHIJKLMN, 1234 , 20.3"}}, 1},
      {"firmware: the fourth field", GetText("", ZELNA_ATTR_INSTRUMENT_FIRMWARE_REVISION, 64, "20.3 build 7"), 0,
       {"*IDN?\n"}, {{"*IDN?\n", "Stellwick,V7312,1234,20.3 build 7"}}, 1},
      {"serial number of a two-field identification", GetText("", ZELNA_ATTR_DEVICE_SERIAL_NUMBER, 64, ""), 0xBFFA0059,
       {"*IDN?\n"}, {{"*IDN?\n", "Stellwick,V7312"}}, kUntouched},
      {"date sent bare", SetText("", ZELNA_ATTR_DISPLAY_SYSTEM_DATE, "2020,7,17"), 0, {"SYSTem:DATE 2020,7,17\n"}},
      {"date read without leading zeros", GetText("", ZELNA_ATTR_DISPLAY_SYSTEM_DATE, 32, "2020,7,17"), 0,
       {"SYSTem:DATE?\n"}, {{"SYSTem:DATE?\n", "2020,07,17"}}, 1},
      {"a date of two numbers", GetText("", ZELNA_ATTR_VERIFICATION_NEXT_DATE, 32, ""), 0xBFFA0059,
       {"SYSTem:SERVice:PVERify:NEXT?\n"}, {{"SYSTem:SERVice:PVERify:NEXT?\n", "2020,07"}}, kUntouched},
      {"a bare text with ;", SetText("", ZELNA_ATTR_DISPLAY_SYSTEM_TIME, "1,2,3;*RST"), 0xBFFA0010, {}},
      {"a bare text with a quote", SetText("", ZELNA_ATTR_VERIFICATION_LAST_DATE, "2020\",1,1"), 0xBFFA0010, {}},
      {"a bare text with a line end", SetText("", ZELNA_ATTR_DISPLAY_SYSTEM_TIME, "1,2,3\n"), 0xBFFA0010, {}},
      {"a null text", SetText("", ZELNA_ATTR_DISPLAY_SYSTEM_TIME, nullptr), 0xBFFA0058, {}, {}, {},
       "Null address for value"},
      {"a title with inner quotes", SetText("Channel2", ZELNA_ATTR_DISPLAY_TITLE_DATA, "say \"hi\""), 0,
       {"DISPlay:WINDow2:TITLe:DATA \"say \"\"hi\"\"\"\n"}},
      {"a quoted text with a carriage return", SetText("", ZELNA_ATTR_CALKIT_LABEL, "a\rb"), 0xBFFA0010, {}},
      {"a title read whole", GetText("Channel2", ZELNA_ATTR_DISPLAY_TITLE_DATA, 64, "say \"hi\" twice"), 0,
       {"DISPlay:WINDow2:TITLe:DATA?\n"}, {{"DISPlay:WINDow2:TITLe:DATA?\n", doubled}}, 1},
      {"a title of 300 cut at 256", GetText("Channel1", ZELNA_ATTR_DISPLAY_TITLE_DATA, 300, std::string(256, 'x')), 0,
       {"DISPlay:WINDow1:TITLe:DATA?\n"}, {{"DISPlay:WINDow1:TITLe:DATA?\n", "\"" + title300 + "\""}}, 1},
      {"a quoted reply without its quote", GetText("", ZELNA_ATTR_CALKIT_LABEL, 64, ""), 0xBFFA0059,
       {"SENSe:CORRection:COLLect:CKIT:LABel?\n"}, {{"SENSe:CORRection:COLLect:CKIT:LABel?\n", "plain"}}, kUntouched},
      {"standard 31", SetText("Standard31", ZELNA_ATTR_CALKIT_STANDARD_LABEL, "x"), 0xBFFA5237, {}},
      {"no standard", SetText("", ZELNA_ATTR_CALKIT_STANDARD_LABEL, "x"), 0xBFFA5109, {}},
      {"port 5", SetText("Channel1Port5", ZELNA_ATTR_ANALYSIS_DEEMBEDDING_PORT_FILE, "x.s2p"), 0xBFFA5221, {}},
      {"channel before port", SetText("Channel0Port5", ZELNA_ATTR_ANALYSIS_DEEMBEDDING_PORT_FILE, "x.s2p"), 0xBFFA5201,
       {}},
      {"correction type: the trace fills the second place",
       GetText("Channel2Trace3", ZELNA_ATTR_CORRECTION_TYPE, 64, "SOLT2 1,2"), 0, {"SENSe2:CORRection:TYPE3?\n"},
       {{"SENSe2:CORRection:TYPE3?\n", "SOLT2 1,2"}}, 1},
      {"smoothing on the channel", SetBool("Channel2", ZELNA_ATTR_MEASUREMENT_SMOOTHING, 1), 0,
       {"CALCulate2:SMOothing 1\n"}},
      {"smoothing on a trace", SetBool("Channel2Trace3", ZELNA_ATTR_MEASUREMENT_SMOOTHING, 1), 0,
       {"CALCulate2:TRACe3:SMOothing 1\n"}},
      {"a boolean of 2 goes as it is", SetBool("", ZELNA_ATTR_DISPLAY_UPDATE, 2), 0, {"DISPlay:ENABle 2\n"}},
      {"a boolean reply of 3", GetBool("", ZELNA_ATTR_DISPLAY_UPDATE), 0, {"DISPlay:ENABle?\n"},
       {{"DISPlay:ENABle?\n", "3"}}, 3},
      {"invert colour 2", SetBool("", ZELNA_ATTR_DISPLAY_INVERT_COLOR, 2), 0xBFFA0013, {}},
      {"inverted image", SetBool("", ZELNA_ATTR_PRINT_INVERT_IMAGE, 1), 0, {"HCOPy:IMAGe INV\n"}},
      {"invert read", GetBool("", ZELNA_ATTR_DISPLAY_INVERT_COLOR), 0, {"DISPlay:IMAGe?\n"},
       {{"DISPlay:IMAGe?\n", "INV"}}, 1},
      {"invert of another reply", GetBool("", ZELNA_ATTR_DISPLAY_INVERT_COLOR), 0xBFFA0059, {"DISPlay:IMAGe?\n"},
       {{"DISPlay:IMAGe?\n", "OFF"}}, kUntouched},
      {"remote lock", SetBool("", ZELNA_ATTR_SYSTEM_READ_WRITE_LOCK, 1), 0, {"SYST:RWL\n"}},
      {"local", SetBool("", ZELNA_ATTR_SYSTEM_READ_WRITE_LOCK, 0), 0, {"SYST:LOC\n"}},
      {"lock 2", SetBool("", ZELNA_ATTR_SYSTEM_READ_WRITE_LOCK, 2), 0xBFFA0013, {}},
      {"the lock is write-only", GetBool("", ZELNA_ATTR_SYSTEM_READ_WRITE_LOCK), 0xBFFA4007, {}, {}, kUntouched},
      {"range check set off reads 1", SetBool("", ZELNA_ATTR_RANGE_CHECK, 0), 0, {}},
      {"range check", GetBool("", ZELNA_ATTR_RANGE_CHECK), 0, {}, {}, 1},
      {"cache set on", SetBool("", ZELNA_ATTR_CACHE, 1), 0, {}},
      {"cache reads 0", GetBool("", ZELNA_ATTR_CACHE), 0, {}, {}, 0},
      {"simulate is read-only", SetBool("", ZELNA_ATTR_SIMULATE, 1), 0xBFFA4006, {}},
      {"device ready", GetBool("", ZELNA_ATTR_DEVICE_READY), 0, {"SYSTem:READy?\n"}, {{"SYSTem:READy?\n", "1"}}, 1},
  });
}

// Every row's command and query, filled for every scope from a selector that
// names everything (and from one without a trace), as the analyzer's parser takes them.
TEST_F(AttributeValuesTest, EveryRowsTextsAreProgramMessages) {
  // The script knows no attribute, it only has to keep the getters going. A reply of 1 also passes
  // the module's ready query, so the temperature query after it is sent and checked too.
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    // Only texts with a question mark get the reply, because an answer to a plain command would be
    // left over and read by the next query. The error query is kept out, as 1 is no error entry.
    if (t.find('?') != std::string::npos && t != ":SYST:ERR?\n") return HislipReply::Text("1\n");
    return std::nullopt;
  });
  // The loop runs over the driver's own table, so a new row is covered without a change here. The
  // statuses of the calls are not checked: a read-only row refuses the set, a write-only row
  // refuses the get, and a reply of 1 does not suit every getter. Only the texts count.
  for (const zelna::AttributeRow& row : zelna::AttributeRows()) {
    // The time-out keeps its value: a sample of 2 ms would starve the exchanges after it.
    const ViInt32 sample = row.scpi.handler == zelna::AttributeHandler::Timeout ? 2000
                           : row.scpi.words.empty()                           ? 2
                                                                              : row.scpi.words.front().value;
    // In these two scopes the trace is optional and changes the text: a marker's stimulus is
    // CALCulate1:MARKer2:X without a trace and CALCulate1:TRACe3:MARKer2:X with one. Both forms
    // have to be parsed, so these rows run with both selectors.
    const bool traceOptional =
        row.scpi.scope == zelna::Scope::ChannelTraceOptional || row.scpi.scope == zelna::Scope::ChannelMarker;
    // The numbers stay inside the limits the tables above test (channel, trace and marker up to
    // 16, standard up to 30, port up to 4), so no row is refused because of its selector.
    for (const char* selector : {"Channel1Trace2Marker3Standard4Port2", "Channel1Marker3Standard4Port2"}) {
      // "Channel1" fills the places 0 to 7, so place 8 holds the T of Trace or the M of Marker. A
      // channel number of two digits in these selectors would shift this test and the one at the
      // end of the loop.
      if (selector[8] != 'T' && !traceOptional) continue;
      // The record is cleared for each row and selector, so that a text that fails can be blamed
      // on the row named in the message.
      server.ClearRecord();
      // These variables only give the getters somewhere to write; their values are not looked at.
      ViInt32 i = 0;
      ViReal64 r = 0;
      ViChar text[300];
      ViBoolean b = 0;
      switch (row.type) {
        case zelna::AttributeType::Int32:
          // The sample is the value of the row's first word where it has words, so that an
          // enumerated row accepts it and sends something. Rows without words get 2, which is a
          // valid kit, marker and port number.
          ZelNA_SetAttributeViInt32(vi, selector, row.identifier, sample);
          ZelNA_GetAttributeViInt32(vi, selector, row.identifier, &i);
          break;
        case zelna::AttributeType::Real64:
          ZelNA_SetAttributeViReal64(vi, selector, row.identifier, 1.5);
          ZelNA_GetAttributeViReal64(vi, selector, row.identifier, &r);
          break;
        case zelna::AttributeType::String:
          // This text suits bare and quoted rows alike: it has no semicolon, quote or line end,
          // and it is three numbers, as the date rows read them.
          ZelNA_SetAttributeViString(vi, selector, row.identifier, "2020,7,17");
          ZelNA_GetAttributeViString(vi, selector, row.identifier, sizeof text, text);
          break;
        // A sample of 2 is sent as 1, since some boolean rows take only 0 and 1; any other sample
        // is the value of a word and goes as it is.
        case zelna::AttributeType::Boolean:
          // The status check stays off, so that the rows after it send what they alone send.
          ZelNA_SetAttributeViBoolean(vi, selector, row.identifier,
                                      row.identifier == ZELNA_ATTR_QUERY_INSTRUMENT_STATUS ? 0 : sample == 2 ? 1 : sample);
          ZelNA_GetAttributeViBoolean(vi, selector, row.identifier, &b);
          break;
      }
      ViChar idn[256];
      // The format reads at most 255 characters, which leaves room for the closing zero in the
      // buffer of 256.
      ZelNA_Queryf(vi, "*IDN?\n", "%255[^\n]", idn);  // the texts before it have all arrived
      auto texts = server.Texts();
      // The last text is the *IDN? sent just above and belongs to no row. Without this step a row
      // that sends nothing would seem to have sent something.
      texts.pop_back();
      for (const std::string& text : texts) EXPECT_TRUE(IsKnownProgramMessage(text)) << row.name << " " << text;
      // With everything named, only the rows the driver answers itself send nothing.
      const zelna::AttributeHandler h = row.scpi.handler;
      // The handlers listed here are answered inside the driver. A new handler that sends nothing
      // has to be added, or its rows fail the comparison below.
      const bool sends = h != zelna::AttributeHandler::ClassSpecMajor && h != zelna::AttributeHandler::ClassSpecMinor &&
                         h != zelna::AttributeHandler::Timeout && h != zelna::AttributeHandler::PxiLocation &&
                         h != zelna::AttributeHandler::DriverIdentity && h != zelna::AttributeHandler::DriverSetup &&
                         h != zelna::AttributeHandler::LogicalName && h != zelna::AttributeHandler::OptionFlag;
      // The comparison works both ways: a row that should send must have sent at least one text,
      // and a row the driver answers itself must have sent none. It is made only with the selector
      // that names the trace, because a row that needs a trace could refuse the other one.
      if (selector[8] == 'T') EXPECT_EQ(!texts.empty(), sends) << row.name;
    }
  }
  server.ClearRecord();
}

// The time-out row: no SCPI; a negative value waits without limit, the same value changes
// nothing, the reset restores 2000.
TEST_F(AttributeValuesTest, TheTimeOutIsTheSessionsOwn) {
  namespace visa = platform::visa;
  ASSERT_EQ(ZelNA_SetAttributeViInt32(vi, "", ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS, -1), 0);
  visa::ViAttrState timeout = 0;
  // The time-out is read from the link itself and not through the driver, which shows that -1 was
  // really turned into VISA's infinite value and not just stored.
  record()->link->GetAttribute(visa::VI_ATTR_TMO_VALUE, timeout);
  EXPECT_EQ(timeout, visa::VI_TMO_INFINITE);
  ViInt32 value = 0;
  ASSERT_EQ(ZelNA_GetAttributeViInt32(vi, "", ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS, &value), 0);
  EXPECT_EQ(value, -1);
  // The link is changed behind the driver's back, so that its time-out and the driver's stored
  // value differ. Only then can a skipped write be told from one that repeats the same value.
  record()->link->SetAttribute(visa::VI_ATTR_TMO_VALUE, 1234);  // the stored value still -1
  ASSERT_EQ(ZelNA_SetAttributeViInt32(vi, "", ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS, -1), 0);
  record()->link->GetAttribute(visa::VI_ATTR_TMO_VALUE, timeout);
  // Had the second -1 been written through, the link would be infinite again. 1234 proves that the
  // driver compared with its stored value and left the link alone.
  EXPECT_EQ(timeout, 1234u);
  // This check stands before the reset, so it covers only the time-out calls and says nothing
  // about what a reset sends.
  EXPECT_TRUE(server.Texts().empty());
  ASSERT_EQ(ZelNA_ResetWithDefaults(vi), 0);
  ASSERT_EQ(ZelNA_GetAttributeViInt32(vi, "", ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS, &value), 0);
  EXPECT_EQ(value, 2000);
  // Both sides are checked after the reset: the stored value through the getter and the link
  // directly, which still held 1234 until then.
  record()->link->GetAttribute(visa::VI_ATTR_TMO_VALUE, timeout);
  EXPECT_EQ(timeout, 2000u);
}

// With QueryInstrStatus on every exchange ends with the status check, also a getter the
// driver answers itself; a refusal before the exchange sends nothing at all.
TEST_F(AttributeValuesTest, TheStatusCheckFollowsAndRefusalsSendNothing) {
  // The fixture's session is replaced by one opened with the status check on. The calls below use
  // vi, so it has to take the new session.
  platform::ivi::DisposeSession(vi);
  vi = makeSession("QueryInstrStatus=true");
  // The script is set after the session is open, so a status check made while opening cannot meet
  // this error.
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    // The same error is returned for every query and never runs out, so each call that makes the
    // check must fail.
    if (t == ":SYST:ERR?\n") return HislipReply::Text("-222,\"Data out of range\"\n");
    return std::nullopt;
  });
  // The driver does not judge 99999 itself: the command goes out and the analyzer's error decides
  // the status. Error -222 comes back as 0xBFFA5222.
  EXPECT_EQ(StatusCode(ZelNA_SetAttributeViInt32(vi, "Channel1", ZELNA_ATTR_STIMULUS_POINTS, 99999)), 0xBFFA5222u);
  ViInt32 value = 0;
  EXPECT_EQ(StatusCode(ZelNA_GetAttributeViInt32(vi, "", ZELNA_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION, &value)),
            0xBFFA5222u);
  // The value was written although the call returned an error, because the check runs after the
  // getter has done its work.
  EXPECT_EQ(value, 200300);
  EXPECT_EQ(StatusCode(ZelNA_SetAttributeViInt32(vi, "", ZELNA_ATTR_CALKIT_SELECTED, 0)), 0xBFFA004Cu);
  EXPECT_EQ(StatusCode(ZelNA_SetAttributeViInt32(vi, "", ZELNA_ATTR_EXTERNAL_TRIGGER_ROUTE, 9)), 0xBFFA0013u);
  // The first two texts belong to the points. The last is the check after the class version, which
  // sends no query of its own. The two refusals add nothing, not even a check.
  EXPECT_EQ(server.Texts(),
            (std::vector<std::string>{"SENSe1:SWEep:POINts 99999\n", ":SYST:ERR?\n", ":SYST:ERR?\n"}));
}

// The status check switched on through its flag already runs in the same call; 2 is no 1.
TEST_F(AttributeValuesTest, TheStatusCheckFlagAndTheSessionPair) {
  ASSERT_EQ(ZelNA_SetAttributeViBoolean(vi, "", ZELNA_ATTR_QUERY_INSTRUMENT_STATUS, 1), 0);
  // The flag is looked up in the session's options as well, because these are what the later calls
  // go by.
  EXPECT_TRUE(record()->options.queryInstrStatus);
  ViBoolean flag = 0;
  ASSERT_EQ(ZelNA_GetAttributeViBoolean(vi, "", ZELNA_ATTR_QUERY_INSTRUMENT_STATUS, &flag), 0);
  EXPECT_EQ(flag, 1);
  // Only the value 1 switches the check on, so 2 is accepted with status 0 and switches it off.
  ASSERT_EQ(ZelNA_SetAttributeViBoolean(vi, "", ZELNA_ATTR_QUERY_INSTRUMENT_STATUS, 2), 0);
  EXPECT_FALSE(record()->options.queryInstrStatus);
  // The first query comes from switching the flag on, the second from reading it. The set with 2
  // adds none, so the flag is already off when that call reaches its end.
  EXPECT_EQ(server.Texts(), (std::vector<std::string>{":SYST:ERR?\n", ":SYST:ERR?\n"}));
  // 77 marks the variable, so that a getter which returns 0 without writing can be told from one
  // that stores a 0.
  ViSession value = 77;
  // The set returns 0 for a handle this test never opened, so its status says nothing about
  // whether the session exists.
  EXPECT_EQ(ZelNA_SetAttributeViSession(0x7FFF0001, "", 1, 5), 0);
  EXPECT_EQ(ZelNA_GetAttributeViSession(vi, "", 1, &value), 0);
  EXPECT_EQ(value, 77u);
  // A null address is the one thing the getter is shown to refuse here, with the same status and
  // description as the other typed getters.
  EXPECT_EQ(StatusCode(ZelNA_GetAttributeViSession(vi, "", 1, nullptr)), 0xBFFA0058u);
  EXPECT_EQ(description(), "Null address for value");
}

// The revision query: the driver's constant and the identification's fourth field, under the
// session lock; a refused argument sends nothing.
TEST_F(AttributeValuesTest, RevisionQuery) {
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == "*IDN?\n") return HislipReply::Text("Stellwick,V7312,1234,7.2.1\n");
    return std::nullopt;
  });
  ViChar driver[256], firmware[256];
  // The first buffer is valid and only the second is null, so the description must name the
  // parameter at fault.
  EXPECT_EQ(StatusCode(ZelNA_revision_query(vi, driver, nullptr)), 0xBFFA0058u);
  EXPECT_EQ(description(), "Null address for firmwareRevision");
  // This has to stand before the good call below, which sends *IDN? and would fill the record.
  EXPECT_TRUE(server.Texts().empty());
  ASSERT_EQ(ZelNA_revision_query(vi, driver, firmware), 0);
  EXPECT_STREQ(driver, "20.3.0");
  // The identification is split at its commas: Stellwick, V7312 and 1234 are passed over, and the
  // fourth field is copied without the line end.
  EXPECT_STREQ(firmware, "7.2.1");
}

// A query the analyzer leaves unanswered: VISA's time-out, the link cleared, the variable as it
// was; the next call reads its own answer.
TEST_F(AttributeValuesTest, AnUnansweredQueryTimesOut) {
  // The new session's server stays silent on the points query, so the read can end only through
  // the time-out.
  RenewSessionAnswering("SWEep:POINts?", HislipReply::Silence());
  ViInt32 value = 5;
  // 0xBFFF0015 is VISA's own time-out error, passed on unchanged and not turned into one of the
  // driver's 0xBFFA codes.
  EXPECT_EQ(StatusCode(ZelNA_GetAttributeViInt32(vi, "Channel1", ZELNA_ATTR_STIMULUS_POINTS, &value)), 0xBFFF0015u);
  EXPECT_EQ(value, 5);
  // One clear is expected for the one failed query. It removes what is left of the broken
  // exchange, so that a late answer cannot be taken for the reply to the next query.
  EXPECT_EQ(server.DeviceClears(), 1);
  // The new script answers only the sweep type, so a correct reading below can come from no other
  // query.
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == "SENSe1:SWEep:TYPE?\n") return HislipReply::Text("SEGM\n");
    return std::nullopt;
  });
  EXPECT_EQ(ZelNA_GetAttributeViInt32(vi, "Channel1", ZELNA_ATTR_STIMULUS_SWEEP_TYPE, &value), 0);
  // SEGM is the word for 2. The variable still held 5 from before, so 2 shows that this call read
  // its own answer on the same session after the time-out.
  EXPECT_EQ(value, 2);
}

}  // namespace
}  // namespace orbel::test
