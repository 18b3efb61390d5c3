// The limit line and ripple limit functions: the tables written as lists and read as blocks,
// their files, the ripple table cleared, the response offset from the marker, and the results
// and reports. Counts that arrive as reals are truncated and checked; only whole entries within
// the caller's arrays are copied.
#include "ividriver/zelna.h"

#include "ividriver/frame/command_header.h"
#include "ividriver/frame/counted_list.h"
#include "ividriver/frame/instrument_frame.h"
#include "ividriver/frame/real_text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

// The largest count a ViInt32 output can hold. It serves as the bound where no smaller one is
// known, and makes the later casts to ViInt32 lossless even where long has 64 bits.
constexpr std::int64_t kAnyCount = std::numeric_limits<std::int32_t>::max();

// "CALCulate<n>:" + tail, the trace form when the selector names a trace.
std::string TraceText(const InstrumentCall& c, const char* tail) {
  // The trace is passed on only when the selector names one. Without it the header carries the
  // channel alone, so c.Trace() is not asked for a trace that was never given.
  const auto trace = c.NamesTrace() ? std::optional<int>(c.Trace()) : std::nullopt;
  // The %d is left in the text for ChannelTraceHeader to fill with the channel, so a tail must not
  // bring a percent sign of its own.
  return zelna::ChannelTraceHeader(std::string("CALCulate%d:") + tail, c.Channel(), trace);
}

// A block of at most maxReals reals, as a vector.
Status ReadBlock(InstrumentCall& c, const std::string& query, std::uint64_t maxReals, std::vector<double>& out) {
  // The vector takes the size of what arrived, which may be less than maxReals; callers must go by
  // out.size() and not by the number they asked for. On failure out is left as it was.
  zelna::ReceivedReals received;
  if (const Status st = c.QueryReals(query, maxReals, received); st != zelna::kSuccess) return st;
  out.resize(received.count);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = received[i];
  return zelna::kSuccess;
}

// Whether a real holds a 32-bit integer once truncated.
bool IsInteger(double v) { return std::fabs(v) < 2147483648.0; }

// A counted table block read into whatever the caller's copy takes; a table with an entry that
// valid refuses is no table (nothing written).
template <typename Valid, typename Copy>
Status ReadTable(InstrumentCall& c, const char* tail, std::uint64_t maxReals, std::size_t stride, std::int64_t maxCount,
                 ViInt32 capacity, ViInt32* count, Valid&& valid, Copy&& copy) {
  // The steps run from the whole to the parts: read the block, accept its count and shape, test
  // every entry, and only then write. Thus a refused table leaves both the count and the arrays of
  // the caller untouched.
  std::vector<double> reals;
  if (const Status st = ReadBlock(c, TraceText(c, tail), maxReals, reals); st != zelna::kSuccess) return st;
  // The first real is the count and the rest are entries of stride reals each. Both the table's
  // own maximum and the caller's capacity go in, so that the entries copied stay within the
  // arrays.
  const auto table = zelna::ReadCountedList(reals, stride, maxCount, capacity);
  if (!table) return c.Fail(zelna::kUnexpectedResponse);
  // A separate pass ahead of the copy: testing and copying in one loop would leave half a table
  // behind when a later entry fails.
  for (std::size_t i = 0; i < table->entries; ++i)
    if (!valid(table->first + stride * i)) return c.Fail(zelna::kUnexpectedResponse);
  *count = table->count;
  // The copy gets the index for the caller's arrays and a pointer to the entry's first real; it
  // may read stride reals from there.
  for (std::size_t i = 0; i < table->entries; ++i) copy(i, table->first + stride * i);
  return zelna::kSuccess;
}

// The check for tables whose entries need none, because their copies map or store every real
// without a cast that could overflow.
bool AnyEntry(const double*) { return true; }

// A segment type as received: the nearest of 0 off, 1 maximum, 2 minimum, 3 single point.
ViInt32 SegmentType(double v) { return v > 2.5 ? 3 : v > 1.5 ? 2 : v > 0.5 ? 1 : 0; }

}  // namespace

extern "C" {

// Sends the whole limit table as one list: the segment count, then for each segment its type,
// begin and end argument, begin and end value. Two segments therefore make 11 numbers.
ViStatus ZelNA_SetLimitTestData(ViSession vi, ViConstString selector, ViInt32 segmentCount, const ViInt32 limitLineType[],
                                const ViReal64 beginLimitArgument[], const ViReal64 endLimitArgument[],
                                const ViReal64 beginLimitValues[], const ViReal64 endLimitValues[]) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    // The arguments are judged first and the channel and trace after them, which is why the call
    // itself starts with Requires::Nothing. With a bad size and a bad channel, the size is
    // reported.
    if (const Status st = c.NeedSize(segmentCount, "segmentCount", true); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointers({{limitLineType, "limitLineType"},
                                           {beginLimitArgument, "beginLimitArgument"},
                                           {endLimitArgument, "endLimitArgument"},
                                           {beginLimitValues, "beginLimitValues"},
                                           {endLimitValues, "endLimitValues"}});
        st != zelna::kSuccess)
      return st;
    if (const Status st = c.Check(Requires::Channel); st != zelna::kSuccess) return st;
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    std::string text = TraceText(c, "LIMit:DATA ");
    // Grows by 95 a segment, 19 for each of its five values: 10 segments ask for 1001. The product
    // is formed in 64 bits, so a large segmentCount cannot overflow it.
    if (const Status st = c.ReserveText(text, 95 * static_cast<std::uint64_t>(segmentCount) + 51); st != zelna::kSuccess)
      return st;
    // The count leads the list without a comma; each value after it brings its own.
    zelna::AppendListReal(text, segmentCount);
    for (ViInt32 i = 0; i < segmentCount; ++i) {
      // A type outside 1..3 is sent as 0, off, rather than refused: a type of 7 turns its segment
      // off and the rest of the table still goes through.
      const ViInt32 t = limitLineType[i];
      for (const double v : {double(t >= 1 && t <= 3 ? t : 0), beginLimitArgument[i], endLimitArgument[i],
                             beginLimitValues[i], endLimitValues[i]}) {
        text += ',';
        zelna::AppendListReal(text, v);
      }
    }
    return c.Send("%s\n", text.c_str());
  });
}

// Reads the table back in the layout that ZelNA_SetLimitTestData writes. ReadTable stores the
// count and copies as many segments as the arrays allow.
ViStatus ZelNA_GetLimitTestData(ViSession vi, ViConstString selector, ViInt32* segmentCount, ViInt32 bufferSize,
                                ViInt32 limitLineType[], ViReal64 beginLimitArgument[], ViReal64 endLimitArgument[],
                                ViReal64 beginLimitValues[], ViReal64 endLimitValues[]) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointers({{segmentCount, "segmentCount"},
                                           {limitLineType, "limitLineType"},
                                           {beginLimitArgument, "beginLimitArgument"},
                                           {endLimitArgument, "endLimitArgument"},
                                           {beginLimitValues, "beginLimitValues"},
                                           {endLimitValues, "endLimitValues"}});
        st != zelna::kSuccess)
      return st;
    // One size covers all five arrays, so each of them must hold bufferSize entries.
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    if (const Status st = c.Check(Requires::Channel); st != zelna::kSuccess) return st;
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    // The count and at most 100 segments.
    return ReadTable(c, "LIMit:DATA?", 501, 5, kAnyCount, bufferSize, segmentCount, AnyEntry, [&](std::size_t i, const double* v) {
      // The type arrives as a real and is rounded, not truncated: 1.9 becomes 2. Values below the
      // range give 0 and values above it give 3, so every entry has a known type.
      limitLineType[i] = SegmentType(v[0]);
      beginLimitArgument[i] = v[1];
      endLimitArgument[i] = v[2];
      beginLimitValues[i] = v[3];
      endLimitValues[i] = v[4];
    });
  });
}

// The selector is accepted but not used; the command names a file and no channel or trace.
ViStatus ZelNA_SaveLimitTable(ViSession vi, ViConstString, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:STORe:LIMit \"%s\"\n", fileName);
}

// The counterpart of ZelNA_SaveLimitTable, and it ignores its selector in the same way.
ViStatus ZelNA_RestoreLimitTable(ViSession vi, ViConstString, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:LOAD:LIMit \"%s\"\n", fileName);
}

// The offset itself is not passed: the command carries no value and the analyzer takes it from the
// marker.
ViStatus ZelNA_MarkerSetLimitLineResponseOffset(ViSession vi, ViConstString selector) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    // The channel has been checked by Requires::Channel, but a trace named in the selector has
    // not; this must come before TraceText puts it in the header.
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    return c.Send("%s\n", TraceText(c, "LIMit:OFFSet:MARKer").c_str());
  });
}

ViStatus ZelNA_GetLimitTestStatus(ViSession vi, ViConstString selector, ViInt16* result) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (!result) return c.Fail(zelna::kInvalidParameter, "Null address for result");
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    // A short, as the %hd of the reply format writes exactly that type; the caller's value is set
    // after the query has succeeded.
    short r = 0;
    if (const Status st = c.Query("%s\n", "%hd", TraceText(c, "LIMit:FAIL?").c_str(), &r); st < 0) return st;
    *result = r;
    return zelna::kSuccess;
  });
}

// Takes two queries: the first gives the number of points, the second their values. The full
// number goes to points even when the array is smaller, so a caller can tell that the report was
// cut.
ViStatus ZelNA_GetLimitTestReport(ViSession vi, ViConstString selector, ViInt32* points, ViInt32 bufferSize,
                                  ViReal64 dataValues[]) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointers({{points, "points"}, {dataValues, "dataValues"}}); st != zelna::kSuccess)
      return st;
    // Must precede the std::min below, where a negative bufferSize would turn into a huge unsigned
    // number and lift the bound on the copy.
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    long d = 0;
    if (const Status st = c.Query("%s\n", "%ld", TraceText(c, "LIMit:REPort:POINts?").c_str(), &d); st < 0) return st;
    // Tested while still a long, before the cast to ViInt32 could change the value.
    if (d < 0 || d > kAnyCount) return c.Fail(zelna::kUnexpectedResponse);
    *points = static_cast<ViInt32>(d);
    // An empty report ends here with success; no block is requested and dataValues is not touched.
    if (d == 0) return zelna::kSuccess;
    // No more than the caller's array takes is kept; the rest of the block is read away.
    std::vector<double> reals;
    // With 201 points and a bufferSize of 100, points says 201 and 100 values are kept. If this
    // second query fails, points already holds the number from the first.
    if (const Status st = ReadBlock(c, TraceText(c, "LIMit:REPort?"), std::min<std::uint64_t>(d, bufferSize), reals);
        st != zelna::kSuccess)
      return st;
    // The vector holds no more reals than were asked for, so the copy stays within bufferSize.
    std::copy(reals.begin(), reals.end(), dataValues);
    return zelna::kSuccess;
  });
}

// Splits the report into four arrays, each with a size of its own. The sizes may differ, and an
// array with a size of 0 or less receives nothing, yet its pointer must not be null. No count is
// returned.
ViStatus ZelNA_GetLimitTestReportAll(ViSession vi, ViConstString selector, ViInt32 stimulusSize, ViReal64 stimulusValues[],
                                     ViInt32 resultSize, ViInt32 resultValues[], ViInt32 upperLimitSize,
                                     ViReal64 upperLimitValues[], ViInt32 lowerLimitSize, ViReal64 lowerLimitValues[]) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointers({{stimulusValues, "stimulusValues"},
                                           {resultValues, "resultValues"},
                                           {upperLimitValues, "upperLimitValues"},
                                           {lowerLimitValues, "lowerLimitValues"}});
        st != zelna::kSuccess)
      return st;
    long n = 0;
    // The channel's sweep points tell how many points the report can have; the report block itself
    // is read without a count in front.
    if (const Status st = c.Query("SENSe%d:SWEep:POINts?\n", "%ld", c.Channel(), &n); st < 0) return st;
    if (n < 0 || n > kAnyCount) return c.Fail(zelna::kUnexpectedResponse);
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    // Four values a point, no more points than the largest array takes (a negative size takes none).
    const std::int64_t room = std::max<std::int64_t>({0, stimulusSize, resultSize, upperLimitSize, lowerLimitSize});
    std::vector<double> reals;
    // With 201 sweep points and sizes of 100, 50, 50 and 0, room is 100 and 400 reals are kept.
    // Points beyond the largest array would have nowhere to go.
    if (const Status st = ReadBlock(c, TraceText(c, "LIMit:REPort:ALL?"), 4 * static_cast<std::uint64_t>(std::min<std::int64_t>(n, room)), reals);
        st != zelna::kSuccess)
      return st;
    // Whole points only; a result that is no integer makes the report no report.
    const std::size_t whole = reals.size() / 4;
    // All results are tested before anything is written. A NaN fails the test too, as it compares
    // false, and so never reaches the cast to ViInt32.
    for (std::size_t i = 0; i < whole; ++i)
      if (!IsInteger(reals[4 * i + 1])) return c.Fail(zelna::kUnexpectedResponse);
    // Each point is four reals: stimulus, result, upper limit, lower limit. A remainder of one to
    // three reals at the end is left out.
    for (std::size_t i = 0; i < whole; ++i) {
      const auto index = static_cast<std::int64_t>(i);
      const double* v = reals.data() + 4 * i;
      // Each array is held to its own size. The comparison is signed, so a negative size is below
      // every index; an unsigned one would let it pass as huge.
      if (index < stimulusSize) stimulusValues[i] = v[0];
      if (index < resultSize) resultValues[i] = static_cast<ViInt32>(v[1]);
      if (index < upperLimitSize) upperLimitValues[i] = v[2];
      if (index < lowerLimitSize) lowerLimitValues[i] = v[3];
    }
    return zelna::kSuccess;
  });
}

// The ripple table has four values a band where the limit table has five: on or off, begin
// argument, end argument and a single limit. Here the channel is required from the start, so a
// missing one is reported ahead of any bad argument.
ViStatus ZelNA_SetRippleLimitData(ViSession vi, ViConstString selector, ViInt32 segmentCount,
                                  const ViInt32 rippleLimitType[], const ViReal64 beginLimitArgument[],
                                  const ViReal64 endLimitArgument[], const ViReal64 limitValues[]) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedSize(segmentCount, "segmentCount", true); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointers({{rippleLimitType, "rippleLimitType"},
                                           {beginLimitArgument, "beginLimitArgument"},
                                           {endLimitArgument, "endLimitArgument"},
                                           {limitValues, "limitValues"}});
        st != zelna::kSuccess)
      return st;
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    std::string text = TraceText(c, "RLIMit:DATA ");
    // 19 for each of the four values makes 76 a band; 12 bands ask for 964.
    if (const Status st = c.ReserveText(text, 76 * static_cast<std::uint64_t>(segmentCount) + 52); st != zelna::kSuccess)
      return st;
    zelna::AppendListReal(text, segmentCount);
    // Any nonzero type is sent as 1, so a type of 5 switches the band on just as 1 does.
    for (ViInt32 i = 0; i < segmentCount; ++i)
      for (const double v : {rippleLimitType[i] ? 1.0 : 0.0, beginLimitArgument[i], endLimitArgument[i], limitValues[i]}) {
        // The separator goes before each value, since the count already stands at the head of the
        // list; this way no comma is left at the end.
        text += ',';
        zelna::AppendListReal(text, v);
      }
    // The status check runs: a table the analyzer refuses is no success.
    return c.Send("%s\n", text.c_str());
  });
}

// ReadTable is given 12 as the highest count to accept, unlike the limit table, where only the
// block's length bounds it.
ViStatus ZelNA_GetRippleLimitData(ViSession vi, ViConstString selector, ViInt32* segmentCount, ViInt32 bufferSize,
                                  ViInt32 rippleLimitType[], ViReal64 beginLimitArgument[], ViReal64 endLimitArgument[],
                                  ViReal64 limitValues[]) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointers({{segmentCount, "segmentCount"},
                                           {rippleLimitType, "rippleLimitType"},
                                           {beginLimitArgument, "beginLimitArgument"},
                                           {endLimitArgument, "endLimitArgument"},
                                           {limitValues, "limitValues"}});
        st != zelna::kSuccess)
      return st;
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    // The count and at most 12 bands.
    return ReadTable(c, "RLIMit:DATA?", 49, 4, 12, bufferSize, segmentCount, AnyEntry, [&](std::size_t i, const double* v) {
      // Anything above 0 counts as on, so the caller gets exactly 0 or 1 whatever real was
      // received.
      rippleLimitType[i] = v[0] > 0 ? 1 : 0;
      beginLimitArgument[i] = v[1];
      endLimitArgument[i] = v[2];
      limitValues[i] = v[3];
    });
  });
}

// Empties the ripple table of the active trace of the active channel (the trace the analyzer's
// table file commands address).
ViStatus ZelNA_ClearRippleLimitTable(ViSession vi, ViConstString) {
  // The selector is ignored: the channel is asked from the analyzer, and the command then
  // addresses that channel.
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    int channel = 0;
    if (const Status st = c.Query("SERVice:CHANnel:ACTive?\n", "%d", &channel); st < 0) return st;
    // The reply is checked before it becomes part of the next command's header; outside 1..16
    // nothing is cleared.
    if (channel < 1 || channel > 16) return c.Fail(zelna::kUnexpectedResponse);
    // The table is emptied by writing one with a count of 0 and no bands, the same list form that
    // ZelNA_SetRippleLimitData sends.
    return c.Send("CALCulate%d:RLIMit:DATA 0\n", channel);
  });
}

// As with the limit tables, the selector has no effect and the file name alone is passed on.
ViStatus ZelNA_SaveRippleLimitTable(ViSession vi, ViConstString, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:STORe:RLIMit \"%s\"\n", fileName);
}

ViStatus ZelNA_RestoreRippleLimitTable(ViSession vi, ViConstString, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:LOAD:RLIMit \"%s\"\n", fileName);
}

// Asks for the ripple result with RLIMit where ZelNA_GetLimitTestStatus asks with LIMit; the reply
// is passed on as a number and not reduced to 0 or 1.
ViStatus ZelNA_GetRippleLimitTestStatus(ViSession vi, ViConstString selector, ViInt16* result) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointer(result, "result"); st != zelna::kSuccess) return st;
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    short r = 0;
    if (const Status st = c.Query("%s\n", "%hd", TraceText(c, "RLIMit:FAIL?").c_str(), &r); st < 0) return st;
    *result = r;
    return zelna::kSuccess;
  });
}

// Reads a counted table of three reals a band: number, ripple value, result. Two bands come as
// seven reals, and with a bufferSize of 1 only the first band is copied.
ViStatus ZelNA_GetRippleLimitTestReport(ViSession vi, ViConstString selector, ViInt32* bandsCount, ViInt32 bufferSize,
                                        ViInt32 bandNumbers[], ViReal64 bandRippleValues[], ViInt32 bandResults[]) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointers({{bandsCount, "bandsCount"},
                                           {bandNumbers, "bandNumbers"},
                                           {bandRippleValues, "bandRippleValues"},
                                           {bandResults, "bandResults"}});
        st != zelna::kSuccess)
      return st;
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    // The count and at most 12 bands; band numbers and results are small integers.
    return ReadTable(
        c, "RLIMit:REPort?", 37, 3, 12, bufferSize, bandsCount,
        [](const double* v) { return IsInteger(v[0]) && IsInteger(v[2]); },
        [&](std::size_t i, const double* v) {
          // The casts here and for the result rely on the check passed to ReadTable, which has
          // refused reals outside the 32-bit range. A fraction is dropped: 2.7 becomes 2.
          bandNumbers[i] = static_cast<ViInt32>(v[0]);
          bandRippleValues[i] = v[1];
          bandResults[i] = static_cast<ViInt32>(v[2]);
        });
  });
}

}  // extern "C"
