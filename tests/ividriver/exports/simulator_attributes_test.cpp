// The attribute functions against the simulated analyzer program, started by the library in
// this process: every read-write row set to a value away from its default reads that value
// back, and the analyzer's own answer to the row's query agrees; read-only rows answer; the
// module rows without a module give the analyzer's "not ready".
#include "ividriver/zelna.h"

#include "ividriver/simulated_program_fixture.h"
#include "ividriver/status_code.h"
#include "ividriver/tables/attributes.h"
#include "platform/visa/visa_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace orbel::test {
namespace {

using Value = std::variant<long, double, std::string>;

// The kind held by value must suit the row's type: long for Int32 and Boolean rows, double for
// Real64, string for String. Write and the checks take it out with std::get, which throws
// std::bad_variant_access on a mismatch, so an integer literal without its L or a real one without
// its decimal point matters here.
struct RowValue {
  ViAttr id;
  Value value;
};

// In the order they are set: layouts before the active channel and trace, which come last with
// the sweep type, so that the rows before them address channel 1's trace 1.
const std::vector<RowValue> kValues = {
      {ZELNA_ATTR_STIMULUS_POINTS, 101L},
      {ZELNA_ATTR_STIMULUS_SEGMENT_DISPLAY_ORDER, 1L},
      {ZELNA_ATTR_STIMULUS_TRIGGER_MODE, 2L},
      {ZELNA_ATTR_STIMULUS_TRIGGER_SOURCE, 3L},
      {ZELNA_ATTR_STIMULUS_EXT_TRIGGER_EVENT, 1L},
      {ZELNA_ATTR_STIMULUS_EXT_TRIGGER_POLARITY, 1L},
      {ZELNA_ATTR_STIMULUS_EXT_TRIGGER_POSITION, 1L},
      {ZELNA_ATTR_STIMULUS_TRIGGER_OUTPUT_POLARITY, 1L},
      {ZELNA_ATTR_STIMULUS_TRIGGER_OUTPUT_FUNCTION, 1L},
      {ZELNA_ATTR_STIMULUS_TRIGGER_SCOPE, 1L},
      {ZELNA_ATTR_FREQUENCY_OFFSET_TYPE, 1L},
      {ZELNA_ATTR_EXTERNAL_TRIGGER_ROUTE, 3L},
      {ZELNA_ATTR_OUTPUT_TRIGGER_ROUTE, 2L},
      {ZELNA_ATTR_MEASUREMENT_FORMAT, 4L},
      {ZELNA_ATTR_MEASUREMENT_REF_POSITION, 4L},
      {ZELNA_ATTR_MEASUREMENT_DIVISIONS, 8L},
      {ZELNA_ATTR_MEASUREMENT_AVERAGING_FACTOR, 7L},
      {ZELNA_ATTR_FUNCTION_PEAK_POLARITY, 1L},
      {ZELNA_ATTR_FUNCTION_TRANSITION_TYPE, 0L},
      {ZELNA_ATTR_FUNCTION_TYPE, 2L},
      {ZELNA_ATTR_DISPLAY_CHANNEL_ALLOCATION, 2L},
      {ZELNA_ATTR_DISPLAY_TRACE_COUNT, 2L},
      {ZELNA_ATTR_DISPLAY_TRACE_ALLOCATION, 2L},
      {ZELNA_ATTR_DISPLAY_TRACE_TYPE, 1L},
      {ZELNA_ATTR_DISPLAY_TRACE_DATA_MATH, 2L},
      {ZELNA_ATTR_DISPLAY_TRACE_HOLD_TYPE, 1L},
      {ZELNA_ATTR_DISPLAY_DATA_TRACE_COLOR, 16744512L},
      {ZELNA_ATTR_DISPLAY_MEMORY_TRACE_COLOR, 4227327L},
      {ZELNA_ATTR_DISPLAY_BACKGROUND_COLOR, 2105376L},
      {ZELNA_ATTR_DISPLAY_GRID_COLOR, 8421504L},
      {ZELNA_ATTR_CALKIT_SELECTED, 2L},
      {ZELNA_ATTR_CALKIT_STANDARD_TYPE, 1L},
      {ZELNA_ATTR_AUTO_PORT_EXTENSION_METHOD, 2L},
      {ZELNA_ATTR_CALIBRATION_TRIGGER_SOURCE, 1L},
      {ZELNA_ATTR_VOVIZOR_CHARACTERIZATION, 1L},
      {ZELNA_ATTR_VOVIZOR_ORIENTATION_PORT, 1L},
      {ZELNA_ATTR_ADAPTER_REMOVAL_MEDIA, 1L},
      {ZELNA_ATTR_ADAPTER_REMOVAL_UNIT, 1L},
      {ZELNA_ATTR_THRU_ADDITION_UNIT, 0L},
      {ZELNA_ATTR_THRU_ADDITION_MEDIA, 0L},
      {ZELNA_ATTR_MARKERS_COUNT, 4L},
      {ZELNA_ATTR_MARKER_SEARCH_TYPE, 1L},
      {ZELNA_ATTR_MARKER_SEARCH_PEAK_POLARITY, 1L},
      {ZELNA_ATTR_MARKER_SEARCH_TARGET_TRANSITION, 0L},
      {ZELNA_ATTR_MARKER_MATH_STATISTIC_START, 2L},
      {ZELNA_ATTR_MARKER_MATH_STATISTIC_STOP, 3L},
      {ZELNA_ATTR_MARKER_MATH_BANDWIDTH_SEARCH_TYPE, 1L},
      {ZELNA_ATTR_MARKER_MATH_BANDWIDTH_SEARCH_REF, 0L},
      {ZELNA_ATTR_MARKER_MATH_FLATNESS_START, 2L},
      {ZELNA_ATTR_MARKER_MATH_FLATNESS_STOP, 3L},
      {ZELNA_ATTR_MARKER_PROPERTIES_ALIGN, 0L},
      {ZELNA_ATTR_MARKER_PROPERTIES_DATA_X_POSITION, 12L},
      {ZELNA_ATTR_MARKER_PROPERTIES_DATA_Y_POSITION, 7L},
      {ZELNA_ATTR_ANALYSIS_TIME_DOMAIN_UNITS, 1L},
      {ZELNA_ATTR_ANALYSIS_TIME_DOMAIN_REFLECTION_TYPE, 1L},
      {ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE, 1L},
      {ZELNA_ATTR_TIME_DOMAIN_WINDOW_SHAPE, 0L},
      {ZELNA_ATTR_TIME_DOMAIN_GATING_TYPE, 1L},
      {ZELNA_ATTR_TIME_DOMAIN_GATING_SHAPE, 0L},
      {ZELNA_ATTR_ANALYSIS_CONVERSION_FUNCTION, 2L},
      {ZELNA_ATTR_ANALYSIS_RIPPLE_VALUE_TYPE, 1L},
      {ZELNA_ATTR_SAVE_TYPE, 0L},
      {ZELNA_ATTR_SAVE_TOUCHSTONE_FILE_FORMAT, 0L},
      {ZELNA_ATTR_SAVE_TOUCHSTONE_FILE_COLUMN_SEPARATOR, 1L},
      {ZELNA_ATTR_PRINT_COLOR, 0L},
      {ZELNA_ATTR_REFERENCE_FREQUENCY_SOURCE, 1L},
      {ZELNA_ATTR_EXTERNAL_REFERENCE_ROUTE, 1L},
      {ZELNA_ATTR_POWER_SENSOR_TYPE, 1L},
      {ZELNA_ATTR_STIMULUS_FREQUENCY_START, 1234567891.0},
      {ZELNA_ATTR_STIMULUS_FREQUENCY_STOP, 8000000001.0},
      {ZELNA_ATTR_STIMULUS_FREQUENCY_CENTER, 4000000000.0},
      {ZELNA_ATTR_STIMULUS_FREQUENCY_SPAN, 2000000000.0},
      {ZELNA_ATTR_STIMULUS_IF_BANDWIDTH, 1000.0},
      {ZELNA_ATTR_STIMULUS_OUTPUT_POWER, -5.0},
      {ZELNA_ATTR_STIMULUS_OUTPUT_POWER_PORT, -7.0},
      {ZELNA_ATTR_STIMULUS_OUTPUT_POWER_SLOPE, 0.5},
      {ZELNA_ATTR_STIMULUS_POWER_CW_FREQUENCY, 2000000000.0},
      {ZELNA_ATTR_STIMULUS_POWER_START, -30.0},
      {ZELNA_ATTR_STIMULUS_POWER_STOP, 5.0},
      {ZELNA_ATTR_STIMULUS_POWER_CENTER, -10.0},
      {ZELNA_ATTR_STIMULUS_POWER_SPAN, 20.0},
      {ZELNA_ATTR_STIMULUS_SWEEP_MEASURE_DELAY, 0.001},
      {ZELNA_ATTR_STIMULUS_EXT_TRIGGER_DELAY, 0.002},
      {ZELNA_ATTR_FREQUENCY_MULTIPLIER, 2.0},
      {ZELNA_ATTR_FREQUENCY_DIVIDER, 3.0},
      {ZELNA_ATTR_FREQUENCY_OFFSET, 1000000.0},
      {ZELNA_ATTR_FREQUENCY_OFFSET_START, 2000000.0},
      {ZELNA_ATTR_FREQUENCY_OFFSET_STOP, 3000000000.0},
      {ZELNA_ATTR_FREQUENCY_RECEIVER_MULTIPLIER, 2.0},
      {ZELNA_ATTR_FREQUENCY_RECEIVER_DIVIDER, 3.0},
      {ZELNA_ATTR_FREQUENCY_RECEIVER_OFFSET, 1000000.0},
      {ZELNA_ATTR_FREQUENCY_RECEIVER_OFFSET_START, 2000000.0},
      {ZELNA_ATTR_FREQUENCY_RECEIVER_OFFSET_STOP, 3000000000.0},
      {ZELNA_ATTR_FREQUENCY_SOURCE_MULTIPLIER, 5.0},
      {ZELNA_ATTR_FREQUENCY_SOURCE_DIVIDER, 7.0},
      {ZELNA_ATTR_FREQUENCY_SOURCE_OFFSET, 3000000.0},
      {ZELNA_ATTR_FREQUENCY_SOURCE_OFFSET_START, 4000000.0},
      {ZELNA_ATTR_FREQUENCY_SOURCE_OFFSET_STOP, 4000000000.0},
      {ZELNA_ATTR_MEASUREMENT_SCALE_DIV, 5.0},
      {ZELNA_ATTR_MEASUREMENT_REF_VALUE, -20.0},
      {ZELNA_ATTR_MEASUREMENT_ELEC_DELAY, 1e-09},
      {ZELNA_ATTR_MEASUREMENT_PHASE_OFFSET, 45.0},
      {ZELNA_ATTR_MEASUREMENT_SMOOTHING_APERTURE, 3.0},
      {ZELNA_ATTR_FUNCTION_DOMAIN_START, 2000000000.0},
      {ZELNA_ATTR_FUNCTION_DOMAIN_STOP, 3000000000.0},
      {ZELNA_ATTR_FUNCTION_PEAK_EXCURSION, 2.0},
      {ZELNA_ATTR_FUNCTION_TARGET_LEVEL, -3.0},
      {ZELNA_ATTR_CALKIT_STANDARD_MIN_FREQUENCY, 1000000.0},
      {ZELNA_ATTR_CALKIT_STANDARD_MAX_FREQUENCY, 20000000000.0},
      {ZELNA_ATTR_CALKIT_STANDARD_OFFSET_DELAY, 1e-11},
      {ZELNA_ATTR_CALKIT_STANDARD_OFFSET_Z0, 75.0},
      {ZELNA_ATTR_CALKIT_STANDARD_OFFSET_LOSS, 1000000000.0},
      {ZELNA_ATTR_CALKIT_STANDARD_ARBITRARY, 25.0},
      {ZELNA_ATTR_CALKIT_STANDARD_C0, 10.0},
      {ZELNA_ATTR_CALKIT_STANDARD_C1, 20.0},
      {ZELNA_ATTR_CALKIT_STANDARD_C2, 30.0},
      {ZELNA_ATTR_CALKIT_STANDARD_C3, 40.0},
      {ZELNA_ATTR_CALKIT_STANDARD_L0, 1.0},
      {ZELNA_ATTR_CALKIT_STANDARD_L1, 2.0},
      {ZELNA_ATTR_CALKIT_STANDARD_L2, 3.0},
      {ZELNA_ATTR_CALKIT_STANDARD_L3, 4.0},
      {ZELNA_ATTR_AUTO_PORT_EXTENSION_USER_SPAN_START, 1000000000.0},
      {ZELNA_ATTR_AUTO_PORT_EXTENSION_USER_SPAN_STOP, 2000000000.0},
      {ZELNA_ATTR_CALIBRATION_PORT_Z0, 75.0},
      {ZELNA_ATTR_MARKER_STIMULUS, 3500000000.0},
      {ZELNA_ATTR_MARKER_SEARCH_PEAK_EXCURSION, 2.0},
      {ZELNA_ATTR_MARKER_SEARCH_TARGET_VALUE, -6.0},
      {ZELNA_ATTR_MARKER_SEARCH_START, 1500000000.0},
      {ZELNA_ATTR_MARKER_SEARCH_STOP, 3500000000.0},
      {ZELNA_ATTR_MARKER_MATH_BANDWIDTH_SEARCH_VALUE, -6.0},
      {ZELNA_ATTR_ANALYSIS_PORT_ZCONVERSION_Z0, 75.0},
      {ZELNA_ATTR_ANALYSIS_PORT_ZCONVERSION_REAL, 60.0},
      {ZELNA_ATTR_ANALYSIS_PORT_ZCONVERSION_IMAG, 5.0},
      {ZELNA_ATTR_TIME_DOMAIN_CABLE_VELOCITY_FACTOR, 0.66},
      {ZELNA_ATTR_TIME_DOMAIN_CABLE_LOSS, 0.5},
      {ZELNA_ATTR_TIME_DOMAIN_CABLE_FREQUENCY, 2000000000.0},
      {ZELNA_ATTR_TIME_DOMAIN_START, 1e-09},
      {ZELNA_ATTR_TIME_DOMAIN_STOP, 5e-09},
      {ZELNA_ATTR_TIME_DOMAIN_CENTER, 4e-09},
      {ZELNA_ATTR_TIME_DOMAIN_SPAN, 3e-09},
      {ZELNA_ATTR_TIME_DOMAIN_IMPULSE_WIDTH, 2.24e-10},
      {ZELNA_ATTR_TIME_DOMAIN_KAISER_BETA, 9.0},
      {ZELNA_ATTR_TIME_DOMAIN_GATING_START, 1e-09},
      {ZELNA_ATTR_TIME_DOMAIN_GATING_STOP, 4e-09},
      {ZELNA_ATTR_TIME_DOMAIN_GATING_CENTER, 2e-09},
      {ZELNA_ATTR_TIME_DOMAIN_GATING_SPAN, 1e-09},
      {ZELNA_ATTR_LIMIT_LINE_STIMULUS_OFFSET, 1000000.0},
      {ZELNA_ATTR_LIMIT_LINE_RESPONSE_OFFSET, 1.5},
      {ZELNA_ATTR_ADAPTER_REMOVAL_DELAY, 1e-10},
      {ZELNA_ATTR_ADAPTER_REMOVAL_LENGTH, 0.03},
      {ZELNA_ATTR_ADAPTER_REMOVAL_PERMITTIVITY, 2.1},
      {ZELNA_ATTR_ADAPTER_REMOVAL_CUTOFF_FREQ, 2000000000.0},
      {ZELNA_ATTR_THRU_ADDITION_DELAY, 1e-10},
      {ZELNA_ATTR_THRU_ADDITION_LENGTH, 0.03},
      {ZELNA_ATTR_THRU_ADDITION_PERMITTIVITY, 2.5},
      {ZELNA_ATTR_THRU_ADDITION_CUTOFF_FREQ, 2500000000.0},
      {ZELNA_ATTR_PORT_EXTENSIONS_TIME, 1e-10},
      {ZELNA_ATTR_PORT_EXTENSIONS_LOSS1_VALUE, 0.5},
      {ZELNA_ATTR_PORT_EXTENSIONS_FREQ1_VALUE, 2000000000.0},
      {ZELNA_ATTR_PORT_EXTENSIONS_LOSS2_VALUE, 0.7},
      {ZELNA_ATTR_PORT_EXTENSIONS_FREQ2_VALUE, 3000000000.0},
      {ZELNA_ATTR_PORT_EXTENSIONS_LDC_VALUE, 0.1},
      {ZELNA_ATTR_DISPLAY_TITLE_DATA, std::string("a \"quoted\" title")},
      {ZELNA_ATTR_CALKIT_LABEL, std::string("My \"best\" kit")},
      {ZELNA_ATTR_CALKIT_DESCRIPTION, std::string("Kit with \"inner\" quotes")},
      {ZELNA_ATTR_CALKIT_STANDARD_LABEL, std::string("Open \"A\"")},
      {ZELNA_ATTR_ANALYSIS_PORT_ZCONVERSION, 1L},
      {ZELNA_ATTR_ANALYSIS_CONVERSION, 1L},
      {ZELNA_ATTR_ANALYSIS_DEEMBEDDING, 1L},
      {ZELNA_ATTR_ANALYSIS_EMBEDDING, 1L},
      {ZELNA_ATTR_ANALYSIS_FIXTURE_SIMULATOR, 1L},
      {ZELNA_ATTR_ANALYSIS_LIMIT_LINE_DISPLAY, 1L},
      {ZELNA_ATTR_ANALYSIS_LIMIT_TEST_FAIL_SIGN, 1L},
      {ZELNA_ATTR_ANALYSIS_LIMIT_TEST, 1L},
      {ZELNA_ATTR_ANALYSIS_RIPPLE_LIMIT_DISPLAY, 1L},
      {ZELNA_ATTR_ANALYSIS_RIPPLE_LIMIT_FAIL_SIGN, 0L},
      {ZELNA_ATTR_ANALYSIS_RIPPLE_TEST, 1L},
      {ZELNA_ATTR_ANALYSIS_TIME_DOMAIN, 1L},
      {ZELNA_ATTR_VOVIZOR_AUTO_ORIENTATION, 0L},
      {ZELNA_ATTR_VOVIZOR_UNKNOWN_THRU, 1L},
      {ZELNA_ATTR_AUTO_PORT_EXTENSION_ADJUST_MISMATCH, 1L},
      {ZELNA_ATTR_AUTO_PORT_EXTENSION_INCLUDE_LOSS, 1L},
      {ZELNA_ATTR_POWER_CALIBRATION_CORRECTION, 1L},
      {ZELNA_ATTR_POWER_CALIBRATION_LOSS_COMPENSATION, 1L},
      {ZELNA_ATTR_POWER_TRIP_AT_OVERLOAD, 1L},
      {ZELNA_ATTR_CALIBRATION_AUTO_SELECT_Z0, 0L},
      {ZELNA_ATTR_CALIBRATION_CORRECTION, 1L},
      {ZELNA_ATTR_BEEP_COMPLETE_ON, 1L},
      {ZELNA_ATTR_BEEP_WARNING, 1L},
      {ZELNA_ATTR_STIMULUS_FREQUENCY_OFFSET, 1L},
      {ZELNA_ATTR_STIMULUS_TRIGGER_OUTPUT, 1L},
      {ZELNA_ATTR_STIMULUS_OUTPUT_POWER_PORT_COUPLE, 0L},
      {ZELNA_ATTR_STIMULUS_OUTPUT_POWER_RFOUT, 0L},
      {ZELNA_ATTR_STIMULUS_OUTPUT_POWER_SLOPE_STATE, 1L},
      {ZELNA_ATTR_DISPLAY_INVERT_COLOR, 1L},
      {ZELNA_ATTR_DISPLAY_MAXIMIZE_CHANNEL, 1L},
      {ZELNA_ATTR_DISPLAY_MAXIMIZE_TRACE, 1L},
      {ZELNA_ATTR_DISPLAY_TITLE_LABEL, 1L},
      {ZELNA_ATTR_DISPLAY_UPDATE, 0L},
      {ZELNA_ATTR_REFERENCE_MARKER, 1L},
      {ZELNA_ATTR_FUNCTION_DOMAIN_COUPLING, 1L},
      {ZELNA_ATTR_FUNCTION_DOMAIN_STATE, 1L},
      {ZELNA_ATTR_MARKER_MATH_BANDWIDTH_SEARCH, 1L},
      {ZELNA_ATTR_MARKER_MATH_FLATNESS, 1L},
      {ZELNA_ATTR_MARKER_MATH_STATISTIC_RANGE, 1L},
      {ZELNA_ATTR_MARKER_MATH_STATISTICS, 1L},
      {ZELNA_ATTR_MARKER_PROPERTIES_DISCRETE, 1L},
      {ZELNA_ATTR_MARKER_PROPERTIES_MARKER_ACTIVE_ONLY, 0L},
      {ZELNA_ATTR_MARKER_PROPERTIES_MARKER_COUPLE, 0L},
      {ZELNA_ATTR_MARKER_PROPERTIES_MARKER_TABLE, 1L},
      {ZELNA_ATTR_MARKER_SEARCH_COUPLE, 0L},
      {ZELNA_ATTR_MARKER_SEARCH_RANGE, 1L},
      {ZELNA_ATTR_MARKER_SEARCH_TRACKING, 1L},
      {ZELNA_ATTR_MEASUREMENT_AVERAGING, 1L},
      {ZELNA_ATTR_MEASUREMENT_AVG_TRIGGER, 1L},
      {ZELNA_ATTR_MEASUREMENT_SMOOTHING, 1L},
      {ZELNA_ATTR_PORT_EXTENSIONS_LOSS1_STATE, 1L},
      {ZELNA_ATTR_PORT_EXTENSIONS_LOSS2_STATE, 1L},
      {ZELNA_ATTR_PORT_EXTENSIONS, 1L},
      {ZELNA_ATTR_PRINT_DATE_AND_TIME, 0L},
      {ZELNA_ATTR_PRINT_INVERT_IMAGE, 0L},
      {ZELNA_ATTR_SYSTEM_CORRECTION, 0L},
      {ZELNA_ATTR_TIME_DOMAIN_CABLE_CORRECTION, 1L},
      {ZELNA_ATTR_TIME_DOMAIN_GATING, 1L},
      {ZELNA_ATTR_STIMULUS_SWEEP_TYPE, 1L},
      {ZELNA_ATTR_DISPLAY_ACTIVE_TRACE, 2L},
      {ZELNA_ATTR_DISPLAY_ACTIVE_CHANNEL, 2L},
};

// Rows that are the session's own or this machine's: the time-out (its own test), the option
// flags (driver state), the date and time (setting them would set this machine's clock); the
// port files and their switches need a fixture file, the verification dates a module's factory data.
const std::set<ViAttr> kNotRoundTripped = {
    ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS, ZELNA_ATTR_RANGE_CHECK,     ZELNA_ATTR_CACHE,
    ZELNA_ATTR_RECORD_COERCIONS,             ZELNA_ATTR_INTERCHANGE_CHECK, ZELNA_ATTR_QUERY_INSTRUMENT_STATUS,
    ZELNA_ATTR_DISPLAY_SYSTEM_DATE,          ZELNA_ATTR_DISPLAY_SYSTEM_TIME, ZELNA_ATTR_ANALYSIS_DEEMBEDDING_PORT_FILE,
    ZELNA_ATTR_ANALYSIS_EMBEDDING_PORT_FILE, ZELNA_ATTR_ANALYSIS_DEEMBEDDING_PORT, ZELNA_ATTR_ANALYSIS_EMBEDDING_PORT, ZELNA_ATTR_VERIFICATION_INTERVAL, ZELNA_ATTR_VERIFICATION_LAST_DATE};

// One selector serves all the rows of the round trip, whichever of its parts a row needs. Its
// numbers are all 1 to match DirectQuery; changing one here without the other would compare two
// different objects.
constexpr const char* kSelector = "Channel1Trace1Marker1Standard1Port1";

using SimulatorAttributes = SimulatedProgramTest;

// The row's query as the analyzer takes it with every number of the selector 1.
std::string DirectQuery(const zelna::AttributeRow& row) {
  // The row's header is a format with a %d for each number. A header of the form A%d:B%d becomes
  // A1:B1 and is sent as A1:B1? with a newline.
  std::string text = row.scpi.header;
  // The search starts again from the front after each replacement. It ends because the inserted 1
  // can't form a new %d.
  for (auto at = text.find("%d"); at != std::string::npos; at = text.find("%d")) text.replace(at, 2, "1");
  return text + "?\n";
}

// Reads the row through the typed getter its type calls for and returns the result as a Value of
// the same kind as in kValues, so that Same can compare the two. The status goes out through st,
// and the caller must check it: after a failed call the returned Value may be just the filler set
// before the call.
Value Read(ViSession vi, const zelna::AttributeRow& row, ViStatus& st) {
  switch (row.type) {
    case zelna::AttributeType::Int32: {
      // No entry of kValues is -777, so a getter that reports success without storing anything
      // can't pass the comparison after a write.
      ViInt32 v = -777;
      st = ZelNA_GetAttributeViInt32(vi, kSelector, row.identifier, &v);
      // The explicit long selects the variant's first alternative, the one the integer entries of
      // kValues use. Boolean rows do the same, so true compares as 1L.
      return long{v};
    }
    case zelna::AttributeType::Boolean: {
      // ViBoolean is an unsigned 16-bit type in VISA, so this filler is positive, and it differs
      // from both 0 and 1.
      ViBoolean v = 777;
      st = ZelNA_GetAttributeViBoolean(vi, kSelector, row.identifier, &v);
      return long{v};
    }
    case zelna::AttributeType::Real64: {
      ViReal64 v = -777;
      st = ZelNA_GetAttributeViReal64(vi, kSelector, row.identifier, &v);
      return v;
    }
    // String leaves the switch and is handled below it, which gives the function a return on every
    // path.
    case zelna::AttributeType::String: break;
  }
  // Zeroed, so a call that stores nothing yields an empty string and not stray bytes. The getter
  // is told the full size, terminator included.
  ViChar v[300] = {};
  st = ZelNA_GetAttributeViString(vi, kSelector, row.identifier, sizeof v, v);
  return std::string(v);
}

// The counterpart of Read: the row's type picks the setter, and the value must hold the matching
// kind. Booleans travel as long in the table and are narrowed here, which is harmless for 0 and 1.
ViStatus Write(ViSession vi, const zelna::AttributeRow& row, const Value& value) {
  switch (row.type) {
    case zelna::AttributeType::Int32:
      return ZelNA_SetAttributeViInt32(vi, kSelector, row.identifier, static_cast<ViInt32>(std::get<long>(value)));
    case zelna::AttributeType::Boolean:
      return ZelNA_SetAttributeViBoolean(vi, kSelector, row.identifier, static_cast<ViBoolean>(std::get<long>(value)));
    case zelna::AttributeType::Real64: return ZelNA_SetAttributeViReal64(vi, kSelector, row.identifier, std::get<double>(value));
    case zelna::AttributeType::String: break;
  }
  return ZelNA_SetAttributeViString(vi, kSelector, row.identifier, std::get<std::string>(value).c_str());
}

// Reals are compared with a relative tolerance, because they pass through decimal text on the way
// to the analyzer and back. At 8000000001.0 the allowance is about 0.008, so a lost last digit
// still fails. Two zeros are equal, zero and a nonzero value are not, and a NaN equals nothing.
// All else, including two values of different kinds, goes through the variant's own equality,
// which is exact.
bool Same(const Value& a, const Value& b) {
  if (a.index() == 1 && b.index() == 1) {
    const double x = std::get<double>(a), y = std::get<double>(b);
    // The tolerance scales with the larger magnitude so that it also works for tiny values: for
    // 1e-09 it is 1e-21, where a fixed allowance of 1e-12 would hide an error of a tenth of a
    // percent.
    return std::fabs(x - y) <= 1e-12 * std::max(std::fabs(x), std::fabs(y));
  }
  return a == b;
}

// Text for failure messages. Seventeen significant digits are enough to tell any two different
// doubles apart, so a mismatch that Same reports is visible in the output. The longest such text
// has 24 characters and fits the buffer.
std::string Show(const Value& v) {
  if (v.index() == 0) return std::to_string(std::get<long>(v));
  if (v.index() == 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", std::get<double>(v));
    return text;
  }
  return std::get<std::string>(v);
}

// Settings pile up over the test, since nothing is reset between rows. Each row is therefore
// checked straight after its own write, before a later row, such as the centre after the start and
// stop, can move it. Adding an entry in the wrong place can change what the following rows address
// or already hold.
TEST_F(SimulatorAttributes, EveryRowRoundTripsAndTheAnalyzerAgrees) {
  ViSession vi = 0;
  // The first flag skips the identity query and the second asks for a reset, so the rows start
  // from the analyzer's defaults. With the status query on, an error the analyzer raises for a
  // command can come back as the status of the call that caused it.
  ASSERT_EQ(ZelNA_InitWithOptions(const_cast<ViChar*>(resource.c_str()), VI_FALSE, VI_TRUE,
                                  "Simulate=true, QueryInstrStatus=true", &vi),
            0);
  // Closed however the test ends, so that the program the library started ends too.
  std::unique_ptr<ViSession, void (*)(ViSession*)> closing(&vi, [](ViSession* s) { ZelNA_close(*s); });
  // A second connection to the same program, which bypasses the attribute functions. A setter and
  // getter that agree with each other but use the wrong command would pass the first comparison;
  // the answer on this connection exposes them.
  const auto direct = DirectClient();
  ASSERT_TRUE(direct);
  // A swept trace, held, for the memory of the trace type and the data math.
  ASSERT_EQ(ZelNA_HoldAllChannels(vi, ""), 0);
  // The hold comes first, so that this starts the sweep, and the wait comes after, so that the
  // data is complete before it is copied to memory further down.
  ASSERT_EQ(ZelNA_TriggerInit(vi, "Channel1"), 0);
  ASSERT_EQ(ZelNA_WaitForOperationComplete(vi, 20000), 0);
  // Markers 1 to 3 on for the marker rows.
  for (const char* on : {"CALCulate1:MARKer1:STATe 1\n", "CALCulate1:MARKer2:STATe 1\n", "CALCulate1:MARKer3:STATe 1\n"})
    ASSERT_EQ(direct->Printf("%s", on), 0);
  // Collects the identifiers that kValues covers, for the completeness check after the loop.
  std::set<ViAttr> valued;
  for (const RowValue& rv : kValues) {
    // The test stops here if the table has no such row, because the pointer is dereferenced from
    // here on.
    const zelna::AttributeRow* row = zelna::FindAttribute(static_cast<std::int32_t>(rv.id));
    ASSERT_NE(row, nullptr) << rv.id;
    valued.insert(rv.id);
    // The copy to memory is made just before this row, so that a memory trace exists when the
    // trace type is set and still does for the data math row that follows it.
    if (rv.id == ZELNA_ATTR_DISPLAY_TRACE_TYPE) ASSERT_EQ(ZelNA_MeasurementDataToMemory(vi, "Channel1Trace1"), 0);
    ViStatus st = 0;
    // The value before the write is read to prove that the write changes something.
    const Value before = Read(vi, *row, st);
    ASSERT_EQ(st, 0) << row->name;
    // A setter that does nothing would go unnoticed if the row already held the target. This also
    // fails when an earlier row has moved this one to its target, in which case the entry needs
    // another value or another place.
    EXPECT_FALSE(Same(before, rv.value)) << row->name << " already holds " << Show(before);
    EXPECT_EQ(StatusCode(Write(vi, *row, rv.value)), 0u) << row->name;
    // The status is checked apart from the value, since the filler from a failed read would
    // otherwise be reported as a plain mismatch.
    const Value after = Read(vi, *row, st);
    EXPECT_EQ(st, 0) << row->name;
    EXPECT_TRUE(Same(after, rv.value)) << row->name << " reads " << Show(after) << " for " << Show(rv.value);
    // The analyzer's own answer, for the rows its header describes.
    if (row->scpi.handler != zelna::AttributeHandler::None || row->type == zelna::AttributeType::String) continue;
    // The scan takes at most 255 characters up to the newline, which leaves room for the
    // terminator. The two numbers must change together.
    char reply[256] = {};
    ASSERT_EQ(direct->Queryf(DirectQuery(*row).c_str(), "%255[^\n]", reply), 0) << row->name;
    const std::string answer = reply;
    // Here the analyzer answers with a word and not a number. The row's table pairs each word with
    // its attribute value, and the answer must begin with a word listed for the value just
    // written. A prefix is enough, so a longer form of the same word passes too.
    if (row->scpi.reply == zelna::ReplyForm::Text) {
      bool begins = false;
      for (const zelna::AttributeWord& w : row->scpi.words)
        begins = begins || (w.value == std::get<long>(rv.value) && answer.rfind(w.word, 0) == 0);
      EXPECT_TRUE(begins) << row->name << " answers " << answer;
    } else if (row->scpi.reply == zelna::ReplyForm::Colour) {
      // The attribute packs three bytes into one number and the analyzer lists them lowest byte
      // first. For 16744512 the bytes are 64, 128 and 255, so the answer must be exactly
      // 64,128,255.
      const long c = std::get<long>(rv.value);
      EXPECT_EQ(answer, std::to_string(c & 255) + "," + std::to_string((c >> 8) & 255) + "," + std::to_string((c >> 16) & 255))
          << row->name;
    } else if (row->type == zelna::AttributeType::Real64) {
      // The same tolerance as for the read-back, since the answer is decimal text.
      EXPECT_TRUE(Same(std::strtod(answer.c_str(), nullptr), rv.value)) << row->name << " answers " << answer;
    } else {
      // Integer and Boolean rows land here. Parsing as a real and rounding accepts an answer
      // written with a decimal point or exponent as well as a plain integer.
      EXPECT_EQ(std::lround(std::strtod(answer.c_str(), nullptr)), std::get<long>(rv.value)) << row->name << " answers " << answer;
    }
  }
  // Guards the table against gaps: a new read-write row fails here until it gets an entry in
  // kValues or is listed in kNotRoundTripped.
  for (const zelna::AttributeRow& row : zelna::AttributeRows())
    if (row.scpi.access == zelna::Access::ReadWrite && !kNotRoundTripped.count(row.identifier))
      EXPECT_TRUE(valued.count(row.identifier)) << row.name << " has no value to round-trip";

  // Read-only rows equal the analyzer's own answer; the module's temperature without a module
  // is the analyzer's "not ready".
  for (const zelna::AttributeRow& row : zelna::AttributeRows()) {
    // Rows with a handler of their own are passed over, because their header alone doesn't
    // describe the query.
    if (row.scpi.access != zelna::Access::ReadOnly || row.scpi.handler != zelna::AttributeHandler::None) continue;
    ViStatus st = 0;
    // The library and the direct connection ask one after the other, so the comparison below
    // relies on the value staying put between the two.
    const Value value = Read(vi, row, st);
    EXPECT_EQ(st, 0) << row.name;
    char reply[256] = {};
    ASSERT_EQ(direct->Queryf(DirectQuery(row).c_str(), "%255[^\n]", reply), 0) << row.name;
    const std::string answer = reply;
    // With nothing written, the library's value is the reference, and the reply form decides how
    // the raw answer is held against it.
    switch (row.scpi.reply) {
      // The word must belong to the value the library returned, so this checks the translation
      // from word to number.
      case zelna::ReplyForm::Text: {
        bool begins = false;
        for (const zelna::AttributeWord& w : row.scpi.words)
          begins = begins || (w.value == std::get<long>(value) && answer.rfind(w.word, 0) == 0);
        EXPECT_TRUE(begins) << row.name << " answers " << answer;
        break;
      }
      case zelna::ReplyForm::Line: EXPECT_EQ(std::get<std::string>(value), answer) << row.name; break;
      // The library returns a part of the identity answer, so it is enough that the part occurs
      // somewhere in the whole.
      case zelna::ReplyForm::Identity: EXPECT_NE(answer.find(std::get<std::string>(value)), std::string::npos) << row.name; break;
      // For a date just the two statuses above are checked; the texts are not compared.
      case zelna::ReplyForm::Date: break;
      case zelna::ReplyForm::Real: EXPECT_TRUE(Same(std::strtod(reply, nullptr), value)) << row.name << " answers " << answer; break;
      // The remaining forms are read as decimal integers and need a row whose Value holds a long.
      default: EXPECT_EQ(std::strtol(reply, nullptr, 10), std::get<long>(value)) << row.name << " answers " << answer;
    }
  }
  // The filler must survive the call: on this error the function may not store a number that a
  // caller could take for a temperature.
  ViReal64 temperature = -777;
  EXPECT_EQ(StatusCode(ZelNA_GetAttributeViReal64(vi, "", ZELNA_ATTR_VOVIZOR_TEMPERATURE, &temperature)), 0xBFFA5241u);
  EXPECT_EQ(temperature, -777);
  // Closed here, so that the program has ended before the next test reaps its own.
  closing.reset();
  // This must follow the close, which is what makes the program end.
  ExpectProgramEnded();
}

}  // namespace
}  // namespace orbel::test
