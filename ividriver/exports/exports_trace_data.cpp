// The array reads: a channel's stimulus frequencies, a trace's X axis, its formatted,
// complex and memory data in pairs, and its analysis results. Each is one binary block read
// straight into the caller's arrays as it arrives, bounded by the caller's sizes; a block that
// fails puts the arrays back as they were, and the counts are written only from a whole block
// of whole values.
#include "ividriver/zelna.h"

#include "ividriver/frame/array_split.h"
#include "ividriver/frame/instrument_frame.h"

#include <algorithm>
#include <array>
#include <string>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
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

// A block read into the caller's arrays, width reals a record and at most capacity records:
// the transfer buffer reserved (it keeps what the arrays held until the whole block is in),
// then, for a trace's data, the named trace's range checked, then the query.
enum class Range { Channel, Trace };
Status readArrays(InstrumentCall& c, Range range, const std::string& query, int width, std::size_t capacity,
                  std::array<double*, 2> arrays, std::array<std::size_t, 2> sizes, std::size_t& records) {
  if (const Status st = c.Reserve(8 * static_cast<std::uint64_t>(width) * capacity); st != zelna::kSuccess) return st;
  if (range == Range::Trace)
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
  zelna::ArraySplit split(width, capacity, arrays, sizes, c.Session().transfer.data());
  if (const Status st = c.QueryIntoArrays(query, split); st != zelna::kSuccess) return st;
  records = split.Records();
  return zelna::kSuccess;
}

// A read into one array: its size and pointers checked, then the block.
Status readSingle(InstrumentCall& c, Range range, const std::string& query, ViInt32 bufferSize, ViReal64 values[],
                  ViInt32* returnSize) {
  if (bufferSize == 0) return c.Fail(zelna::kInvalidParameter, "Zero value for both buffersSize");
  if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
  if (const Status st = c.NeedPointer(values, "retValues"); st != zelna::kSuccess) return st;
  if (const Status st = c.NeedPointer(returnSize, "returnSize"); st != zelna::kSuccess) return st;
  const auto size = static_cast<std::size_t>(bufferSize);
  std::size_t records = 0;
  if (const Status st = readArrays(c, range, query, 1, size, {values, nullptr}, {size, 0}, records);
      st != zelna::kSuccess)
    return st;
  *returnSize = static_cast<ViInt32>(records);
  return zelna::kSuccess;
}

// A fetch of pairs (real and imaginary part) with the data query's tail.
ViStatus fetchPairs(ViSession vi, ViConstString selector, const char* tail, ViInt32 realBufferSize,
                    ViReal64 realValues[], ViInt32* realReturnSize, ViInt32 imagBufferSize, ViReal64 imagValues[],
                    ViInt32* imageReturnSize) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (realBufferSize == 0 && imagBufferSize == 0)
      return c.Fail(zelna::kInvalidParameter, "Zero value for both BuffersSize");
    if (const Status st = c.NeedSize(realBufferSize, "realBufferSize"); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedSize(imagBufferSize, "imagBufferSize"); st != zelna::kSuccess) return st;
    // Every pointer is checked, that of an array of size 0 too.
    if (const Status st = c.NeedPointers({{realValues, "realValues"},
                                  {imagValues, "imagValues"}, {realReturnSize, "realReturnSize"},
                                  {imageReturnSize, "imageReturnSize"}}); st != zelna::kSuccess) return st;
    const auto realSize = static_cast<std::size_t>(realBufferSize), imagSize = static_cast<std::size_t>(imagBufferSize);
    std::size_t pairs = 0;
    if (const Status st = readArrays(c, Range::Trace, calculateQuery(c, tail), 2, std::max(realSize, imagSize),
                                     {realValues, imagValues}, {realSize, imagSize}, pairs);
        st != zelna::kSuccess)
      return st;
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
    return readSingle(c, Range::Channel, "SENSe" + std::to_string(c.Channel()) + ":FREQuency:DATA?", bufferSize,
                      retValues, returnSize);
  });
}

ViStatus ZelNA_MeasurementFetchX(ViSession vi, ViConstString selector, ViInt32 bufferSize, ViReal64 retValues[],
                                 ViInt32* returnSize) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    return readSingle(c, Range::Trace, calculateQuery(c, "DATA:XAXis?"), bufferSize, retValues, returnSize);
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
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointers({{responseValues, "responseValues"},
                                  {stimulusValues, "stimulusValues"}, {returnSize, "returnSize"}}); st != zelna::kSuccess) return st;
    const auto size = static_cast<std::size_t>(bufferSize);
    std::size_t pairs = 0;
    if (const Status st = readArrays(c, Range::Trace, calculateQuery(c, "FUNCtion:DATA?"), 2, size,
                                     {responseValues, stimulusValues}, {size, size}, pairs);
        st != zelna::kSuccess)
      return st;
    *returnSize = static_cast<ViInt32>(pairs);
    return zelna::kSuccess;
  });
}

}  // extern "C"
