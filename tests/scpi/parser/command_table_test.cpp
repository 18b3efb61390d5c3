// The command table's invariants, the rule that every pattern is found by its own forms, and
// the handler table's rule that each row is registered once, by its own family.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>

#include "scpi/commands/command_handlers.h"
#include "scpi/parser/header_matching.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {
namespace {

// The root is the text before the first ':', '[' or '?', so "TRIGger[:SEQuence]:SOURce" gives
// "TRIGger". '#' does not end it, which keeps "SENSe#" and "SENSe" apart. Starred commands share
// the one root "*". The pattern must not be empty, because its first character is read unchecked.
std::string RootOf(std::string_view pattern) {
  if (pattern[0] == '*') return "*";
  const std::size_t end = pattern.find_first_of(":[?");
  return std::string(pattern.substr(0, end));
}

// These totals are pinned, so a new row must raise its root's count and the table size together,
// and the query count too if its pattern ends in '?'. The counts per root add up to 1233.
TEST(CommandTable, CountsPerRootAndQueries) {
  std::map<std::string, int> roots;
  int queries = 0;
  for (const CommandRow& row : kCommandRows) {
    ++roots[RootOf(row.pattern)];
    if (std::string_view(row.pattern).back() == '?') ++queries;
  }
  const std::map<std::string, int> expected = {
      {"CALCulate#", 477}, {"SENSe#", 331}, {"SENSe", 6},   {"SYSTem", 76},   {"DISPlay", 69},
      {"MMEMory", 59},     {"SERVice", 59}, {"STATus", 49}, {"SOURce#", 44},  {"TRIGger", 28},
      {"*", 14},           {"HCOPy", 8},    {"FORMat", 6},  {"INITiate#", 3}, {"INITiate", 1},
      {"OUTPut", 2},       {"ABORt", 1}};
  EXPECT_EQ(kCommandRows.size(), 1233u);
  EXPECT_EQ(roots, expected);
  EXPECT_EQ(queries, 581);
}

// There are more used buckets than the 1233 rows because one row is filed under the hash of each
// of its forms. Both numbers can move when a pattern or the hash function changes.
TEST(CommandTable, HashBuckets) {
  const CommandHash& hash = TheCommandHash();
  EXPECT_EQ(hash.UsedBuckets(), 1460u);
  EXPECT_EQ(hash.LongestBucket(), 5u);
}

// Each tail gains one for a selected-trace row and loses one for a numbered-trace row, so a pair
// cancels to zero. "CALCulate#:TRACe#:MARKer#:X?" leaves the tail "MARKer#:X?" at -1 until its
// "[:SELected]" twin is counted. Equal totals alone would miss one twin spelled differently from
// the other.
TEST(CommandTable, MirrorTwins) {
  const std::string selected = "CALCulate#[:SELected]:";
  const std::string trace = "CALCulate#:TRACe#:";
  std::map<std::string, int> tails;
  int selectedCount = 0, traceCount = 0;
  for (const CommandRow& row : kCommandRows) {
    const std::string p = row.pattern;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (p.rfind(selected, 0) == 0) {
      ++selectedCount;
      ++tails[p.substr(selected.size())];
    } else if (p.rfind(trace, 0) == 0) {
      ++traceCount;
      --tails[p.substr(trace.size())];
    }
  }
  EXPECT_EQ(selectedCount, 194);
  EXPECT_EQ(traceCount, 194);
  for (const auto& [tail, balance] : tails) EXPECT_EQ(balance, 0) << tail;
}

// A numeric entry's furtherUnits is a mask of these bits, while its defaultUnit holds the enum
// value itself. The two must not be compared with each other.
unsigned UnitBit(UnitKind k) { return 1u << static_cast<unsigned>(k); }

TEST(CommandTable, ParameterDescriptionsByKind) {
  std::map<ParamKind, int> kinds;
  std::map<UnitKind, int> numericUnits;
  int total = 0, optionalStrings = 0, optionalOthers = 0, minMax = 0;
  int withDbDegSU = 0, withHzSWDbmDbw = 0;
  std::map<std::string, int> minMaxFallbacks;
  const unsigned dbDegSU = UnitBit(UnitKind::Decibel) | UnitBit(UnitKind::Degree) | UnitBit(UnitKind::Second) |
                           UnitBit(UnitKind::Unitless);
  const unsigned hzSWDbmDbw = UnitBit(UnitKind::Hertz) | UnitBit(UnitKind::Second) | UnitBit(UnitKind::Watt) |
                              UnitBit(UnitKind::DBM) | UnitBit(UnitKind::DBW);
  for (const CommandRow& row : kCommandRows) {
    for (const ParameterEntry& e : row.parameters.entries) {
      // The first None entry ends a row's parameters; the entries behind it are not counted.
      if (e.kind == ParamKind::None) break;
      ++kinds[e.kind];
      ++total;
      // The conditional yields the chosen counter itself, so the increment lands on one of the
      // two.
      if (e.optional) ++(e.kind == ParamKind::String ? optionalStrings : optionalOthers);
      if (e.kind == ParamKind::Numeric) {
        ++numericUnits[static_cast<UnitKind>(e.numeric.defaultUnit)];
        // The comparison adds 0 or 1. The mask must match exactly, so an entry with one unit more
        // or less is not counted.
        withDbDegSU += e.numeric.defaultUnit == 0 && e.numeric.furtherUnits == dbDegSU;
        withHzSWDbmDbw += e.numeric.defaultUnit == 0 && e.numeric.furtherUnits == hzSWDbmDbw;
      }
      // The item text is compared whole: a list with a further word beside these two does not
      // count here.
      if (e.kind == ParamKind::CharData && std::string_view(e.items) == "MINimum|MAXimum") {
        ++minMax;
        EXPECT_EQ(e.alternative, ParamKind::Numeric) << row.pattern;
        const NumericSpec& alt = e.alternativeNumeric;
        // A combination outside these five goes into no group, but minMax has already counted it,
        // so the expected total of 26 below fails and shows it.
        if (alt.defaultUnit == 0 && alt.furtherUnits == 0) ++minMaxFallbacks["plain"];
        else if (alt.defaultUnit == 0 && alt.furtherUnits == hzSWDbmDbw) ++minMaxFallbacks["HZ S W DBM DBW"];
        else if (alt.defaultUnit == static_cast<unsigned>(UnitKind::Hertz) && alt.furtherUnits == 0) ++minMaxFallbacks["HZ"];
        else if (alt.defaultUnit == static_cast<unsigned>(UnitKind::Second) && alt.furtherUnits == 0) ++minMaxFallbacks["S"];
        else if (alt.defaultUnit == static_cast<unsigned>(UnitKind::DBM) &&
                 alt.furtherUnits == (UnitBit(UnitKind::Watt) | UnitBit(UnitKind::DBW))) ++minMaxFallbacks["DBM W DBW"];
      }
    }
  }
  // The tables cross-check each other: the kinds add up to 701, the numeric units to the 354
  // numeric entries, and the fallbacks to 26.
  EXPECT_EQ(total, 701);
  EXPECT_EQ(kinds, (std::map<ParamKind, int>{{ParamKind::Numeric, 354}, {ParamKind::Boolean, 121},
                                              {ParamKind::CharData, 119}, {ParamKind::String, 67},
                                              {ParamKind::List, 40}}));
  EXPECT_EQ(numericUnits, (std::map<UnitKind, int>{{UnitKind::None, 278}, {UnitKind::Second, 27},
                                                   {UnitKind::Hertz, 20}, {UnitKind::Ohm, 10},
                                                   {UnitKind::Farad, 5}, {UnitKind::Henry, 5},
                                                   {UnitKind::Decibel, 5}, {UnitKind::Degree, 2},
                                                   {UnitKind::Metre, 2}}));
  EXPECT_EQ(withDbDegSU, 14);
  EXPECT_EQ(withHzSWDbmDbw, 10);
  EXPECT_EQ(minMax, 26);
  EXPECT_EQ(minMaxFallbacks, (std::map<std::string, int>{{"HZ", 10}, {"DBM W DBW", 10}, {"S", 2},
                                                         {"plain", 2}, {"HZ S W DBM DBW", 2}}));
  EXPECT_EQ(optionalStrings, 6);
  EXPECT_EQ(optionalOthers, 1);  // FORMat:DATA's length
}

// The samples show how an id follows its pattern: optional nodes are named too, '?' becomes Query,
// '#' leaves no trace, and '*' becomes Common.
TEST(CommandTable, IdsAreNamedFromThePattern) {
  EXPECT_EQ(CommandPattern(CommandId::SystemErrorNextQuery), "SYSTem:ERRor[:NEXT]?");
  EXPECT_EQ(CommandPattern(CommandId::CommonIdnQuery), "*IDN?");
  EXPECT_EQ(CommandPattern(CommandId::CalculateTraceMarkerXQuery), "CALCulate#:TRACe#:MARKer#:X?");
  EXPECT_EQ(CommandPattern(CommandId::TriggerSequenceSource), "TRIGger[:SEQuence]:SOURce");
}

// One spelling of a pattern: the optional parts in `present`, short or long nodes, the case
// alternating, and the given digits at every "#".
struct Form {
  std::string text;
  // A suffix left out counts as 1, and so does a slot that the pattern does not use.
  HeaderSuffixes suffixes{1, 1, 1};
};

// Bit 0 of `present` stands for the first bracket from the left. "SYSTem:ERRor[:NEXT]?" with
// present 0, short and not upper gives "syst:err?"; with present 1, long and upper it gives
// "SYSTEM:ERROR:NEXT?". One flag tracks the omitted part, so brackets must not be nested.
Form MakeForm(std::string_view pattern, unsigned present, bool shortForm, bool upper, const char* digits) {
  Form form;
  unsigned optionalIndex = 0, suffixIndex = 0;
  bool skipping = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '[') {
      // The index advances for omitted parts as well, which keeps each bit tied to its own
      // bracket.
      skipping = (present & (1u << optionalIndex++)) == 0;
      continue;
    }
    if (c == ']') {
      skipping = false;
      continue;
    }
    // A '#' in an omitted part is dropped before it takes a suffix slot, so later suffixes move up
    // by one.
    if (skipping) continue;
    if (c == '#') {
      if (digits) {
        form.text += digits;
        form.suffixes[suffixIndex] = static_cast<std::uint32_t>(std::stoul(digits));
      }
      // The slot is used up even without digits, so it keeps its default of 1.
      ++suffixIndex;
      continue;
    }
    const bool lower = c >= 'a' && c <= 'z';
    // Lower-case letters in a pattern are the ones the short form leaves out.
    if (lower && shortForm) continue;
    char out = c;
    if (upper && lower) out = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') out = static_cast<char>(c - 'A' + 'a');
    form.text += out;
  }
  return form;
}

// Every subset of the optional parts is tried in four spellings and with three suffix choices, so
// a pattern with two optional parts gives 4 * 4 * 3 = 48 forms.
TEST(CommandTable, EveryPatternMatchesItsOwnForms) {
  const CommandHash& hash = TheCommandHash();
  for (std::size_t index = 0; index < kCommandRows.size(); ++index) {
    const std::string_view pattern = kCommandRows[index].pattern;
    unsigned optionalParts = 0;
    for (char c : pattern) optionalParts += c == '[';
    for (unsigned present = 0; present < (1u << optionalParts); ++present) {
      for (int variant = 0; variant < 4; ++variant) {
        // Bit 0 picks short nodes and bit 1 picks upper case, so variant 2 is long and upper.
        const bool shortForm = variant & 1, upper = variant & 2;
        // The cast gives the list one element type; a bare nullptr beside the strings would not
        // deduce.
        for (const char* digits : {static_cast<const char*>(nullptr), "7", "42"}) {
          const Form form = MakeForm(pattern, present, shortForm, upper, digits);
          const HeaderText text{{}, form.text};
          const auto& bucket = hash.Bucket(HashHeader(text, 0));
          // The bucket is checked apart from the matcher: a form whose bucket lacks the row would
          // be missed by a lookup even though MatchHeader accepts it. Other rows may share the
          // bucket.
          EXPECT_NE(std::find(bucket.begin(), bucket.end(), index), bucket.end()) << form.text << " for " << pattern;
          // Starting from zeros proves that MatchHeader itself fills in the 1 for an absent
          // suffix.
          HeaderSuffixes suffixes{};
          EXPECT_TRUE(MatchHeader(pattern, text, suffixes)) << form.text << " for " << pattern;
          EXPECT_EQ(suffixes, form.suffixes) << form.text;
        }
      }
    }
  }
}

// Each family's registration alone, into a table of its own: it succeeds only when every row
// it sets is its own and set once, and together the families make the program's table.
TEST(CommandHandlerTable, EveryRowIsRegisteredOnceByItsOwnFamily) {
  // A family missing from this list shows up at the end, where its rows have a program handler but
  // no registration.
  const struct {
    CommandFamily family;
    void (*registration)(CommandHandlerTable&);
  } families[] = {
      {CommandFamily::Adapter, RegisterAdapterCommands},
      {CommandFamily::Analysis, RegisterAnalysisCommands},
      {CommandFamily::Calculate, RegisterCalculateCommands},
      {CommandFamily::Calkit, RegisterCalkitCommands},
      {CommandFamily::Coefficient, RegisterCoefficientCommands},
      {CommandFamily::Collect, RegisterCollectCommands},
      {CommandFamily::CommonTrigger, RegisterCommonTriggerCommands},
      {CommandFamily::Correction, RegisterCorrectionCommands},
      {CommandFamily::Display, RegisterDisplayCommands},
      {CommandFamily::Ecal, RegisterEcalCommands},
      {CommandFamily::Fixture, RegisterFixtureCommands},
      {CommandFamily::Format, RegisterFormatCommands},
      {CommandFamily::Limit, RegisterLimitCommands},
      {CommandFamily::Marker, RegisterMarkerCommands},
      {CommandFamily::Mixer, RegisterMixerCommands},
      {CommandFamily::Mmemory, RegisterMmemoryCommands},
      {CommandFamily::Offset, RegisterOffsetCommands},
      {CommandFamily::Service, RegisterServiceCommands},
      {CommandFamily::Source, RegisterSourceCommands},
      {CommandFamily::StandardData, RegisterStandardDataCommands},
      {CommandFamily::Status, RegisterStatusCommands},
      {CommandFamily::StatusRegisters, RegisterStatusRegisterCommands},
      {CommandFamily::Sweep, RegisterSweepCommands},
      {CommandFamily::System, RegisterSystemCommands},
      {CommandFamily::Transform, RegisterTransformCommands},
  };
  const CommandHandlerTable& program = CommandHandlers();
  std::array<int, kCommandCount> registrations{};
  for (const auto& f : families) {
    SCOPED_TRACE(kCommandFamilyNames[static_cast<std::size_t>(f.family)]);
    // With a fresh table for each family, a row set by two families does not throw here; its count
    // reaches 2 and fails the last loop.
    CommandHandlerTable table;
    // A throw leaves the table half filled, so the test stops instead of comparing it.
    ASSERT_NO_THROW(f.registration(table));
    for (std::size_t i = 0; i < kCommandCount; ++i) {
      const auto id = static_cast<CommandId>(i);
      if (!table.Get(id)) continue;
      EXPECT_EQ(CommandRowOf(id).family, f.family) << CommandPattern(id);
      EXPECT_EQ(table.Get(id), program.Get(id)) << CommandPattern(id);
      ++registrations[i];
    }
  }
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const auto id = static_cast<CommandId>(i);
    // A row without a program handler is accepted as long as no family registers it.
    EXPECT_EQ(registrations[i], program.Get(id) ? 1 : 0) << CommandPattern(id);
  }
}

TEST(CommandHandlerTable, SetRefusesASecondRegistrationAnotherFamilysRowAndNoOpenFamily) {
  const CommandHandler first = [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) {};
  // The body differs from the first, so the two handlers stay distinct when compared.
  const CommandHandler second = [](CScpiParser& p, const ParsedParameters&, const HeaderSuffixes&) { p.WriteInt(2); };
  CommandHandlerTable table;
  EXPECT_THROW(table.Set(CommandId::FormatData, first), std::logic_error);  // no family open
  table.BeginFamily(CommandFamily::Format);
  table.Set(CommandId::FormatData, first);
  // The row's own family is still open, so only the earlier registration can cause this refusal.
  EXPECT_THROW(table.Set(CommandId::FormatData, second), std::logic_error);
  EXPECT_THROW(table.Set(CommandId::CommonCls, second), std::logic_error);  // the status family's
  // A null handler would look the same as an unregistered row, for which Get returns null.
  EXPECT_THROW(table.Set(CommandId::FormatBorder, nullptr), std::logic_error);
  // The refused calls changed nothing: the first handler stays and the other family's row is still
  // empty.
  EXPECT_EQ(table.Get(CommandId::FormatData), first);
  EXPECT_EQ(table.Get(CommandId::CommonCls), nullptr);
  // Tests put their own handlers over the program's.
  table.Replace(CommandId::FormatData, second);
  // Unlike Set, Replace overwrites a row that already has a handler.
  EXPECT_EQ(table.Get(CommandId::FormatData), second);
}

}  // namespace
}  // namespace orbel
