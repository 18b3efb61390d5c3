// The array reads: a channel's stimulus frequencies, a trace's X axis, its formatted,
// complex and memory data in pairs, and its analysis results. Each is one binary block read
// into the session's transfer buffer, bounded by the caller's sizes; the caller's arrays and
// counts are written only once the whole block has arrived as whole values.
#include "ividriver/zelna.h"

#include "ividriver/instrument_frame.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::ReceivedReals;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

// "CALCulate<n>:" + tail, or "CALCulate<n>:TRACe<m>:" + tail when the selector names a trace.
std::string calculateQuery(const InstrumentCall& c, const char* tail) {
  std::string text = "CALCulate" + std::to_string(c.Channel()) + ":";
  if (c.NamesTrace()) text += "TRACe" + std::to_string(c.Trace()) + ":";
  return text + tail;
}

// A trace's block read: the buffer reserved, then the named trace's range checked, then the
// query of its channel or trace form.
Status readTraceBlock(InstrumentCall& c, const char* tail, std::uint64_t maxReals, ReceivedReals& reals) {
  if (const Status st = c.Reserve(maxReals * 8); st != zelna::kSuccess) return st;
  if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
  return c.QueryReals(calculateQuery(c, tail), maxReals, reals);
}

// The size and pointer checks of a read into one array.
Status checkSingleArguments(InstrumentCall& c, ViInt32 bufferSize, const ViReal64* values, const ViInt32* size) {
  if (bufferSize == 0) return c.Fail(zelna::kInvalidParameter, "Zero value for both buffersSize");
  if (bufferSize < 0) return c.Fail(zelna::kInvalidParameter, "Negative value for bufferSize");
  if (const Status st = c.NeedPointer(values, "retValues"); st != zelna::kSuccess) return st;
  return c.NeedPointer(size, "returnSize");
}

// The received reals into one array of the caller's size.
void copySingle(const ReceivedReals& reals, ViInt32 bufferSize, ViReal64 values[], ViInt32* returnSize) {
  const std::size_t n = std::min(reals.count, static_cast<std::size_t>(bufferSize));
  std::memcpy(values, reals.bytes, 8 * n);
  *returnSize = static_cast<ViInt32>(reals.count);
}

// The first n pairs of the block into two arrays, in one pass the compiler vectorises: the
// block never overlaps the caller's arrays (it is the session's own buffer); the two arrays
// may be one.
void splitPairs(const unsigned char* __restrict block, std::size_t n, ViReal64 first[], ViReal64 second[]) {
  for (std::size_t i = 0; i < n; ++i) {
    double a, b;
    std::memcpy(&a, block + 16 * i, sizeof a);
    std::memcpy(&b, block + 16 * i + 8, sizeof b);
    first[i] = a;
    second[i] = b;
  }
}

// The pairs of the block into the caller's two arrays, each up to its own size.
void copyPairs(const ReceivedReals& reals, std::size_t pairs, std::size_t firstSize, ViReal64 first[],
               std::size_t secondSize, ViReal64 second[]) {
  const std::size_t both = std::min({pairs, firstSize, secondSize});
  splitPairs(reals.bytes, both, first, second);
  for (std::size_t i = both; i < std::min(pairs, firstSize); ++i) first[i] = reals[2 * i];
  for (std::size_t i = both; i < std::min(pairs, secondSize); ++i) second[i] = reals[2 * i + 1];
}

// A fetch of pairs (real and imaginary part) with the data query's tail.
ViStatus fetchPairs(ViSession vi, ViConstString selector, const char* tail, ViInt32 realBufferSize,
                    ViReal64 realValues[], ViInt32* realReturnSize, ViInt32 imagBufferSize, ViReal64 imagValues[],
                    ViInt32* imageReturnSize) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (realBufferSize == 0 && imagBufferSize == 0)
      return c.Fail(zelna::kInvalidParameter, "Zero value for both BuffersSize");
    if (realBufferSize < 0) return c.Fail(zelna::kInvalidParameter, "Negative value for realBufferSize");
    if (imagBufferSize < 0) return c.Fail(zelna::kInvalidParameter, "Negative value for imagBufferSize");
    for (const auto& [p, name] : {std::pair<const void*, const char*>{realValues, "realValues"},
                                  {imagValues, "imagValues"}, {realReturnSize, "realReturnSize"},
                                  {imageReturnSize, "imageReturnSize"}})
      if (const Status st = c.NeedPointer(p, name); st != zelna::kSuccess) return st;
    const std::uint64_t maxReals = 2 * static_cast<std::uint64_t>(std::max(realBufferSize, imagBufferSize));
    ReceivedReals reals;
    if (const Status st = readTraceBlock(c, tail, maxReals, reals); st != zelna::kSuccess) return st;
    if (reals.count % 2 != 0) return c.Fail(zelna::kUnexpectedResponse);
    const std::size_t pairs = reals.count / 2;
    copyPairs(reals, pairs, static_cast<std::size_t>(realBufferSize), realValues,
              static_cast<std::size_t>(imagBufferSize), imagValues);
    *realReturnSize = static_cast<ViInt32>(pairs);
    *imageReturnSize = static_cast<ViInt32>(pairs);
    return zelna::kSuccess;
  });
}

}  // namespace

extern "C" {

ViStatus ZelNA_ChannelFrequencyData(ViSession vi, ViConstString selector, ViInt32 bufferSize, ViReal64 retValues[],
                                    ViInt32* returnSize) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = checkSingleArguments(c, bufferSize, retValues, returnSize); st != zelna::kSuccess) return st;
    ReceivedReals reals;
    const std::string query = "SENSe" + std::to_string(c.Channel()) + ":FREQuency:DATA?";
    if (const Status st = c.QueryReals(query, static_cast<std::uint64_t>(bufferSize), reals); st != zelna::kSuccess)
      return st;
    copySingle(reals, bufferSize, retValues, returnSize);
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_MeasurementFetchX(ViSession vi, ViConstString selector, ViInt32 bufferSize, ViReal64 retValues[],
                                 ViInt32* returnSize) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = checkSingleArguments(c, bufferSize, retValues, returnSize); st != zelna::kSuccess) return st;
    ReceivedReals reals;
    if (const Status st = readTraceBlock(c, "DATA:XAXis?", static_cast<std::uint64_t>(bufferSize), reals);
        st != zelna::kSuccess)
      return st;
    copySingle(reals, bufferSize, retValues, returnSize);
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_MeasurementFetchFormatted(ViSession vi, ViConstString selector, ViInt32 realBufferSize,
                                         ViReal64 realValues[], ViInt32* realReturnSize, ViInt32 imagBufferSize,
                                         ViReal64 imagValues[], ViInt32* imageReturnSize) {
  return fetchPairs(vi, selector, "DATA:FDATa?", realBufferSize, realValues, realReturnSize, imagBufferSize,
                    imagValues, imageReturnSize);
}

ViStatus ZelNA_MeasurementFetchComplex(ViSession vi, ViConstString selector, ViInt32 realBufferSize,
                                       ViReal64 realValues[], ViInt32* realReturnSize, ViInt32 imagBufferSize,
                                       ViReal64 imagValues[], ViInt32* imageReturnSize) {
  return fetchPairs(vi, selector, "DATA:SDATa?", realBufferSize, realValues, realReturnSize, imagBufferSize,
                    imagValues, imageReturnSize);
}

ViStatus ZelNA_MeasurementFetchMemoryFormatted(ViSession vi, ViConstString selector, ViInt32 realBufferSize,
                                               ViReal64 realValues[], ViInt32* realReturnSize,
                                               ViInt32 imagBufferSize, ViReal64 imagValues[],
                                               ViInt32* imageReturnSize) {
  return fetchPairs(vi, selector, "DATA:FMEMory?", realBufferSize, realValues, realReturnSize, imagBufferSize,
                    imagValues, imageReturnSize);
}

ViStatus ZelNA_MeasurementFetchMemoryComplex(ViSession vi, ViConstString selector, ViInt32 realBufferSize,
                                             ViReal64 realValues[], ViInt32* realReturnSize, ViInt32 imagBufferSize,
                                             ViReal64 imagValues[], ViInt32* imageReturnSize) {
  return fetchPairs(vi, selector, "DATA:SMEMory?", realBufferSize, realValues, realReturnSize, imagBufferSize,
                    imagValues, imageReturnSize);
}

ViStatus ZelNA_GetCalculatedFunctionData(ViSession vi, ViConstString selector, ViInt32 bufferSize,
                                         ViReal64 responseValues[], ViReal64 stimulusValues[], ViInt32* returnSize) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (bufferSize == 0) return c.Fail(zelna::kInvalidParameter, "Zero value for bufferSize");
    if (bufferSize < 0) return c.Fail(zelna::kInvalidParameter, "Negative value for bufferSize");
    for (const auto& [p, name] : {std::pair<const void*, const char*>{responseValues, "responseValues"},
                                  {stimulusValues, "stimulusValues"}, {returnSize, "returnSize"}})
      if (const Status st = c.NeedPointer(p, name); st != zelna::kSuccess) return st;
    ReceivedReals reals;
    if (const Status st = readTraceBlock(c, "FUNCtion:DATA?", 2 * static_cast<std::uint64_t>(bufferSize), reals);
        st != zelna::kSuccess)
      return st;
    if (reals.count % 2 != 0) return c.Fail(zelna::kUnexpectedResponse);
    const std::size_t pairs = reals.count / 2;
    const std::size_t size = static_cast<std::size_t>(bufferSize);
    copyPairs(reals, pairs, size, responseValues, size, stimulusValues);
    *returnSize = static_cast<ViInt32>(pairs);
    return zelna::kSuccess;
  });
}

}  // extern "C"
