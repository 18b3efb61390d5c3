// The calibration kit functions: standards inserted and removed, the data of data-based
// standards written and read as lists, the standards of each role, the subclasses, the kit's
// defaults and its files.
#include "ividriver/zelna.h"

#include "ividriver/frame/instrument_frame.h"
#include "ividriver/frame/kit_data.h"

#include <initializer_list>
#include <span>
#include <string>
#include <utility>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

using Pointers = std::initializer_list<std::pair<const void*, const char*>>;

// Turns the standard parsed from the selector into a status. A selector without a standard and one
// with a number out of range give different errors, and the first is tested before the second.
// Callers run it before they put standard.number into a command.
Status CheckStandard(InstrumentCall& c) {
  const zelna::SelectorPart& s = c.Selector().standard;
  if (s.missing) return c.Fail(zelna::kMissingParameter);
  return s.outOfRange ? c.Fail(zelna::kInvalidStandard) : zelna::kSuccess;
}

// The port range that the order functions accept before they send; GetOrder alone does not use it.
bool IsPort(ViInt32 p) { return p >= 1 && p <= 4; }
// The standard range for the order functions, where the number comes as an argument. A standard
// named in a selector goes through CheckStandard instead.
bool IsStandard(ViInt32 s) { return s >= 1 && s <= 30; }

// Sends a command that needs nothing but the selector's standard. The format must hold exactly one
// %d, which takes the standard number.
ViStatus StandardCommand(ViSession vi, ViConstString selector, const char* format) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = CheckStandard(c); st != zelna::kSuccess) return st;
    return c.Send(format, c.Selector().standard.number);
  });
}

// The standard's data list of points of the given port count.
ViStatus SetData(ViSession vi, ViConstString selector, ViInt32 points, int ports, const zelna::KitDataArrays& arrays,
                 Pointers pointers) {
  // The arguments are judged in a fixed order, standard, size, then pointers, and the first
  // failure is the one reported. Nothing is built or sent until all three pass, so AppendKitData
  // can read the arrays without checks of its own.
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = CheckStandard(c); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedSize(points, "anyBuffersSize", true); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointers(pointers); st != zelna::kSuccess) return st;
    // The standard's number is part of the header, so standard 5 gives "...CKIT:STAN5:DATA " with
    // the trailing blank that separates the list from it.
    std::string text = ":SENSe:CORRection:COLLect:CKIT:STAN" + std::to_string(c.Selector().standard.number) + ":DATA ";
    // Room for the whole list is asked for before any of it is written, from the same points and
    // ports that AppendKitData gets below. The two calls must keep the same arguments, or the
    // estimate no longer fits the text.
    if (const Status st = c.ReserveText(text, zelna::KitDataBytes(points, ports)); st != zelna::kSuccess) return st;
    zelna::AppendKitData(text, points, ports, arrays);
    // The finished text goes in through %s rather than as the format, so nothing in it is read as
    // a conversion.
    return c.Send("%s\n", text.c_str());
  });
}

// The client's arrays of a read: S11 always, the other six (null) only in the two-port reader.
struct KitDataOutputs {
  // Receives the first value of each point.
  double* stimulus;
  // Real and imaginary parts in pairs, in the order S11, S21, S12, S22: s[0] and s[1] are S11,
  // s[6] and s[7] are S22. The one-port reader names two pointers and aggregate initialization
  // makes the rest null.
  double* s[8];
};

// Reads a standard's list into the transfer buffer, lets ReadKitData judge its shape, then spreads
// the points over the caller's arrays. The stored standard may have one or two ports whichever
// reader is used, so the port count comes from the reply and not from the function called. The
// caller's outputs stay untouched until the reply has been accepted.
ViStatus GetData(ViSession vi, ViConstString selector, ViInt32 bufferSize, const KitDataOutputs& out,
                 ViInt32* pointCount, Pointers pointers) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = CheckStandard(c); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedPointers(pointers); st != zelna::kSuccess) return st;
    if (const Status st = c.NeedSize(bufferSize, "bufferSize"); st != zelna::kSuccess) return st;
    // Nine values a point the caller has room for, and the port count.
    const std::uint64_t limit = 9 * static_cast<std::uint64_t>(bufferSize) + 1;
    // Eight bytes a value: for a bufferSize of 201 the limit is 1810 values, or 14480 bytes.
    if (const Status st = c.Reserve(8 * limit); st != zelna::kSuccess) return st;
    // Taken after Reserve has made the room, since the scan below writes straight into this
    // storage.
    auto* values = reinterpret_cast<double*>(c.Session().transfer.data());
    ViInt32 n = static_cast<ViInt32>(limit);
    // The # in the format takes the count from n. It goes in as the number of doubles that fit and
    // comes back as the number received, which is why the span below is built from n and not from
    // limit.
    if (const Status st = c.Query(":SENSe:CORRection:COLLect:CKIT:STAN%d:DATA?\n", "%,#lf",
                                  c.Selector().standard.number, &n, values);
        st < 0)
      return st;
    // bufferSize goes along so that the entries to copy can be held to the caller's arrays. An
    // empty result means the list is no valid table and becomes kUnexpectedResponse.
    const auto data = zelna::ReadKitData(std::span<const double>(values, static_cast<std::size_t>(n)), bufferSize);
    if (!data) return c.Fail(zelna::kUnexpectedResponse);
    *pointCount = data->points;
    // The pointer check above has already refused a null S21 array in the two-port reader, so a
    // null here can only mean the one-port reader.
    const bool twoPortReader = out.s[2] != nullptr;
    // The loop runs over entries, not over points: the reported count and the number of points
    // copied are separate values. The stride steps over the columns a reader does not want, so the
    // one-port reader can take S11 out of two-port data.
    for (std::size_t i = 0; i < data->entries; ++i) {
      const double* point = data->first + data->stride * i;
      out.stimulus[i] = point[0];
      out.s[0][i] = point[1];
      out.s[1][i] = point[2];
      if (!twoPortReader) continue;
      // The stimulus stands at point[0], so array k takes point[1 + k]: s[2], real S21, comes from
      // point[3] and s[7], imaginary S22, from point[8]. One-port data has no such columns, and
      // the two-port reader gets zeroes in place of values from the next point.
      for (int k = 2; k < 8; ++k) out.s[k][i] = data->ports == 2 ? point[1 + k] : 0.0;
    }
    return zelna::kSuccess;
  });
}

// A one-port role: port 1..4 and standard 1..30.
ViStatus SetOrder(ViSession vi, const char* format, ViInt32 port, ViInt32 standard) {
  // No selector is used; the port and standard arrive as arguments.
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (!IsPort(port) || !IsStandard(standard)) return c.Fail(zelna::kIllegalParameter);
    // The int{} gives the variadic %d exactly an int, and the braces would not compile if ViInt32
    // were a type that int cannot hold.
    return c.Send(format, int{port}, int{standard});
  });
}

// The role of a port pair, such as a thru: ports 1 and 2 with standard 7 send "1,2,7" after the
// header. The format must take three integers in the order first, second, standard.
ViStatus SetPairOrder(ViSession vi, const char* format, ViInt32 first, ViInt32 second, ViInt32 standard) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (!IsPort(first) || !IsPort(second) || !IsStandard(standard)) return c.Fail(zelna::kIllegalParameter);
    return c.Send(format, int{first}, int{second}, int{standard});
  });
}

// A one-port role's standard; the port is the analyzer's to judge.
ViStatus GetOrder(ViSession vi, const char* format, ViInt32 port, ViInt32* stdNumber) {
  // The number is read into a local and stored after the query has succeeded, so a failed query
  // leaves the caller's value as it was.
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointer(stdNumber, "stdNumber"); st != zelna::kSuccess) return st;
    int n = 0;
    if (const Status st = c.Query(format, "%d", int{port}, &n); st < 0) return st;
    *stdNumber = n;
    return zelna::kSuccess;
  });
}

// Works as GetOrder does, but both ports are held to 1..4 here, and that is tested before the
// output pointer.
ViStatus GetPairOrder(ViSession vi, const char* format, ViInt32 first, ViInt32 second, ViInt32* stdNumber) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (!IsPort(first) || !IsPort(second)) return c.Fail(zelna::kIllegalParameter);
    if (const Status st = c.NeedPointer(stdNumber, "stdNumber"); st != zelna::kSuccess) return st;
    int n = 0;
    if (const Status st = c.Query(format, "%d", int{first}, int{second}, &n); st < 0) return st;
    *stdNumber = n;
    return zelna::kSuccess;
  });
}

// Kits 1 to 64, the file name by the quoted-text rule.
ViStatus KitFile(ViSession vi, const char* format, ViInt32 kit, ViConstString fileName) {
  // The kit index is tested before the file name, so a call with both wrong reports the index. It
  // becomes part of the command word: kit 3 gives CKIT3.
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (kit < 1 || kit > 64) return c.Fail(zelna::kInvalidIndexValue, "Invalid CalKit index");
    std::string name;
    // The name is checked and copied into name by Quoted, because the formats put it between
    // double quotes of their own. The caller's pointer is not used after this.
    if (const Status st = c.Quoted(fileName, "fileName", name); st != zelna::kSuccess) return st;
    return c.Send(format, int{kit}, name.c_str());
  });
}

}  // namespace

extern "C" {

// Acts on the standard number named in the selector, not on a kit; the command carries no kit
// index.
ViStatus ZelNA_CalStandardInsert(ViSession vi, ViConstString selector) {
  return StandardCommand(vi, selector, ":SENSe:CORRection:COLLect:CKIT:STAN%d:INSert\n");
}

ViStatus ZelNA_CalStandardRemove(ViSession vi, ViConstString selector) {
  return StandardCommand(vi, selector, ":SENSe:CORRection:COLLect:CKIT:STAN%d:REMove\n");
}

// The outer braces build the KitDataArrays and the list after it pairs the same pointers with
// their parameter names. An array added to one must be added to the other, or it is read without a
// null check.
ViStatus ZelNA_SetCalStandardS1PData(ViSession vi, ViConstString selector, ViInt32 anyBuffersSize,
                                     const ViReal64 stimulusValues[], const ViReal64 realS11Values[],
                                     const ViReal64 imageS11Values[]) {
  return SetData(vi, selector, anyBuffersSize, 1, {stimulusValues, {realS11Values, imageS11Values}},
                 {{stimulusValues, "stimulusValues"}, {realS11Values, "realS11Values"}, {imageS11Values, "imageS11Values"}});
}

// Leaves six of the eight S-parameter pointers null, which is how GetData knows to stop after S11.
ViStatus ZelNA_GetCalStandardS1PData(ViSession vi, ViConstString selector, ViInt32 bufferSize, ViReal64 stimulusValues[],
                                     ViReal64 realS11Values[], ViReal64 imageS11Values[], ViInt32* returnedPointCount) {
  return GetData(vi, selector, bufferSize, {stimulusValues, {realS11Values, imageS11Values}}, returnedPointCount,
                 {{stimulusValues, "stimulusValues"},
                  {realS11Values, "realS11Values"},
                  {imageS11Values, "imageS11Values"},
                  {returnedPointCount, "returnedPointCount"}});
}

// The arrays go in the order S11, S21, S12, S22, with S21 ahead of S12. GetData expects the same
// order, so a change here must be made in the reader too.
ViStatus ZelNA_SetCalStandardS2PData(ViSession vi, ViConstString selector, ViInt32 anyBuffersSize,
                                     const ViReal64 stimulusValues[], const ViReal64 realS11Values[],
                                     const ViReal64 imageS11Values[], const ViReal64 realS21Values[],
                                     const ViReal64 imageS21Values[], const ViReal64 realS12Values[],
                                     const ViReal64 imageS12Values[], const ViReal64 realS22Values[],
                                     const ViReal64 imageS22Values[]) {
  return SetData(vi, selector, anyBuffersSize, 2,
                 {stimulusValues,
                  {realS11Values, imageS11Values, realS21Values, imageS21Values, realS12Values, imageS12Values,
                   realS22Values, imageS22Values}},
                 {{stimulusValues, "stimulusValues"},
                  {realS11Values, "realS11Values"},
                  {imageS11Values, "imageS11Values"},
                  {realS21Values, "realS21Values"},
                  {imageS21Values, "imageS21Values"},
                  {realS12Values, "realS12Values"},
                  {imageS12Values, "imageS12Values"},
                  {realS22Values, "realS22Values"},
                  {imageS22Values, "imageS22Values"}});
}

// All nine arrays are required even when the standard turns out to hold one-port data; the last
// six are then filled with zeroes.
ViStatus ZelNA_GetCalStandardS2PData(ViSession vi, ViConstString selector, ViInt32 bufferSize, ViReal64 stimulusValues[],
                                     ViReal64 realS11Values[], ViReal64 imageS11Values[], ViReal64 realS21Values[],
                                     ViReal64 imageS21Values[], ViReal64 realS12Values[], ViReal64 imageS12Values[],
                                     ViReal64 realS22Values[], ViReal64 imageS22Values[], ViInt32* returnedPointCount) {
  return GetData(vi, selector, bufferSize,
                 {stimulusValues,
                  {realS11Values, imageS11Values, realS21Values, imageS21Values, realS12Values, imageS12Values,
                   realS22Values, imageS22Values}},
                 returnedPointCount,
                 {{stimulusValues, "stimulusValues"},
                  {realS11Values, "realS11Values"},
                  {imageS11Values, "imageS11Values"},
                  {realS21Values, "realS21Values"},
                  {imageS21Values, "imageS21Values"},
                  {realS12Values, "realS12Values"},
                  {imageS12Values, "imageS12Values"},
                  {realS22Values, "realS22Values"},
                  {imageS22Values, "imageS22Values"},
                  {returnedPointCount, "returnedPointCount"}});
}

// The setters from here on differ only in the role word of the command. Open, short, load and TRL
// reflect take one port; thru, TRL line and TRL thru take a pair.
ViStatus ZelNA_SetCalKitOrderOpen(ViSession vi, ViInt32 port, ViInt32 stdNumber) {
  return SetOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:OPEN %d,%d\n", port, stdNumber);
}
ViStatus ZelNA_SetCalKitOrderShort(ViSession vi, ViInt32 port, ViInt32 stdNumber) {
  return SetOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:SHORt %d,%d\n", port, stdNumber);
}
ViStatus ZelNA_SetCalKitOrderLoad(ViSession vi, ViInt32 port, ViInt32 stdNumber) {
  return SetOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:LOAD %d,%d\n", port, stdNumber);
}
ViStatus ZelNA_SetCalKitOrderTRLReflect(ViSession vi, ViInt32 port, ViInt32 stdNumber) {
  return SetOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:TRLReflect %d,%d\n", port, stdNumber);
}
// Both ports are passed on in the order given; they are neither sorted nor swapped.
ViStatus ZelNA_SetCalKitOrderThru(ViSession vi, ViInt32 firstPort, ViInt32 secondPort, ViInt32 stdNumber) {
  return SetPairOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:THRU %d,%d,%d\n", firstPort, secondPort, stdNumber);
}
ViStatus ZelNA_SetCalKitOrderTRLLine(ViSession vi, ViInt32 firstPort, ViInt32 secondPort, ViInt32 stdNumber) {
  return SetPairOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:TRLLine %d,%d,%d\n", firstPort, secondPort, stdNumber);
}
ViStatus ZelNA_SetCalKitOrderTRLThru(ViSession vi, ViInt32 firstPort, ViInt32 secondPort, ViInt32 stdNumber) {
  return SetPairOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:TRLThru %d,%d,%d\n", firstPort, secondPort, stdNumber);
}

// The query forms put the question mark before the port, as in "OPEN? 2", and the reply is the
// standard's number alone.
ViStatus ZelNA_GetCalKitOrderOpen(ViSession vi, ViInt32 port, ViInt32* stdNumber) {
  return GetOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:OPEN? %d\n", port, stdNumber);
}
ViStatus ZelNA_GetCalKitOrderShort(ViSession vi, ViInt32 port, ViInt32* stdNumber) {
  return GetOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:SHORt? %d\n", port, stdNumber);
}
ViStatus ZelNA_GetCalKitOrderLoad(ViSession vi, ViInt32 port, ViInt32* stdNumber) {
  return GetOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:LOAD? %d\n", port, stdNumber);
}
ViStatus ZelNA_GetCalKitOrderTRLReflect(ViSession vi, ViInt32 port, ViInt32* stdNumber) {
  return GetOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:TRLReflect? %d\n", port, stdNumber);
}
// The pair form of the query: "THRU? 1,2" asks for one standard number shared by the two ports.
ViStatus ZelNA_GetCalKitOrderThru(ViSession vi, ViInt32 firstPort, ViInt32 secondPort, ViInt32* stdNumber) {
  return GetPairOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:THRU? %d,%d\n", firstPort, secondPort, stdNumber);
}
ViStatus ZelNA_GetCalKitOrderTRLLine(ViSession vi, ViInt32 firstPort, ViInt32 secondPort, ViInt32* stdNumber) {
  return GetPairOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:TRLLine? %d,%d\n", firstPort, secondPort, stdNumber);
}
ViStatus ZelNA_GetCalKitOrderTRLThru(ViSession vi, ViInt32 firstPort, ViInt32 secondPort, ViInt32* stdNumber) {
  return GetPairOrder(vi, ":SENSe:CORRection:COLLect:CKIT:ORDer:TRLThru? %d,%d\n", firstPort, secondPort, stdNumber);
}

// Selects one of the subclasses 1..8. The header names no channel, unlike
// ZelNA_SetStdSubclassNumber, which sends a subclass for the selector's channel.
ViStatus ZelNA_SetSubclassStdOrder(ViSession vi, ViInt32 subclassNumber) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (subclassNumber < 1 || subclassNumber > 8) return c.Fail(zelna::kIllegalParameter);
    return c.Send(":SENSe:CORRection:COLLect:CKIT:ORDer:SELect %d\n", int{subclassNumber});
  });
}

// The reply is passed on as received, without a test against 1..8.
ViStatus ZelNA_GetSubclassStdOrder(ViSession vi, ViInt32* subclassNumber) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointer(subclassNumber, "subclassNumber"); st != zelna::kSuccess) return st;
    int n = 0;
    if (const Status st = c.Query(":SENSe:CORRection:COLLect:CKIT:ORDer:SELect?\n", "%d", &n); st < 0) return st;
    *subclassNumber = n;
    return zelna::kSuccess;
  });
}

// Needs a channel in the selector, since its number goes into the header: channel 2 with subclass
// 3 sends ":SENSe2:CORRection:COLLect:SUBClass 3".
ViStatus ZelNA_SetStdSubclassNumber(ViSession vi, ViConstString selector, ViInt32 subclassNumber) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (subclassNumber < 1 || subclassNumber > 8) return c.Fail(zelna::kIllegalParameter);
    return c.Send(":SENSe%d:CORRection:COLLect:SUBClass %d\n", c.Channel(), int{subclassNumber});
  });
}

// The channel number fills the %d of the command; the "%d" after it is the format of the reply.
ViStatus ZelNA_GetStdSubclassNumber(ViSession vi, ViConstString selector, ViInt32* subclassNumber) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointer(subclassNumber, "subclassNumber"); st != zelna::kSuccess) return st;
    int n = 0;
    if (const Status st = c.Query(":SENSe%d:CORRection:COLLect:SUBClass?\n", "%d", c.Channel(), &n); st < 0) return st;
    *subclassNumber = n;
    return zelna::kSuccess;
  });
}

// Sends the reset without a kit number or any other argument.
ViStatus ZelNA_CalKitRestore(ViSession vi) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing,
                           [&](InstrumentCall& c) { return c.Send(":SENSe:CORRection:COLLect:CKIT:RESet\n"); });
}

// The file name stands between escaped quotes in the format, so KitFile must be given a name that
// passed Quoted and not a raw one.
ViStatus ZelNA_CalKitSaveToFile(ViSession vi, ViInt32 calKitIndex, ViConstString fileName) {
  return KitFile(vi, ":MMEMory:STORe:CKIT%d \"%s\"\n", calKitIndex, fileName);
}

ViStatus ZelNA_CalKitLoadFromFile(ViSession vi, ViInt32 calKitIndex, ViConstString fileName) {
  return KitFile(vi, ":MMEMory:LOAD:CKIT%d \"%s\"\n", calKitIndex, fileName);
}

}  // extern "C"
