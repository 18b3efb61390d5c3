// The entry points of the emulated sensor library: VISA, the NRP-Z, NI 568x and LadyBug drivers
// (our own declarations, platform/visa and platform/powersensor) and the steering functions of
// platform/powersensor/emulator_control.h. A build with ORBEL_POWERSENSOR_EMU_OMIT_NI568X_READ
// leaves out ni568x_Read, standing in for an incomplete driver.
#include "platform/powersensor/emulator/sensor_bench.h"
#include "platform/powersensor/emulator_control.h"
#include "platform/powersensor/ladybug.h"
#include "platform/powersensor/ni568x.h"
#include "platform/powersensor/rsnrpz.h"
#include "platform/visa/visa.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace orbel::platform;
using namespace orbel::platform::visa;
using namespace orbel::platform::powersensor;
using orbel::platform::powersensor::emu::SensorBench;
using orbel::platform::powersensor::emu::Session;

namespace {

constexpr ViStatus kViErrorResource = static_cast<ViStatus>(0xBFFF0011);  // resource not found
constexpr ViStatus kViErrorSession = static_cast<ViStatus>(0xBFFF000E);   // invalid session
constexpr ViStatus kViErrorTimeout = static_cast<ViStatus>(0xBFFF0015);
constexpr ViStatus kViErrorFormat = static_cast<ViStatus>(0xBFFF00ED);    // format not supported
constexpr ViStatus kViErrorExpression = static_cast<ViStatus>(0xBFFF0010);
constexpr ViStatus kViErrorIo = static_cast<ViStatus>(0xBFFF003E);
// The NRP-Z and NI 568x entry points return this one code for each of their failures, so the
// status alone doesn't tell a bad session from a bad argument.
constexpr std::int32_t kDriverError = -1074118650;

// Compared as text and not used for scanning: VQueryf answers the identity query only when the
// caller passes exactly this format string.
const char* const kIdnFormat = "%100[^,],%100[^,],%100[^,]%*T";

// A resourceManager of 0 means no owner. Session ids start at 1, so closing a resource manager
// doesn't take such sessions with it.
Session MakeSession(Session::Kind kind, std::uint32_t resourceManager = 0) {
  Session s;
  s.kind = kind;
  s.resourceManager = resourceManager;
  return s;
}

// Every entry point holds the bench's lock and looks at the control file first.
struct Locked {
  // The order of the members matters: the lock's initializer uses bench, and the constructor body
  // runs with the lock already held, as RefreshControlFile requires. The mutex isn't recursive, so
  // an entry point that forwards to another one, such as ni568x_Read or viQueryf, must not create
  // a Locked of its own.
  SensorBench& bench = SensorBench::Instance();
  std::lock_guard<std::mutex> lock{bench.Mutex()};
  Locked() { bench.RefreshControlFile(); }
};

// Cuts the text to fit and still ends it with a NUL: "abcdef" with a capacity of 4 gives "abc". A
// null buffer or zero capacity writes nothing, which lets callers pass optional output pointers
// straight through.
void CopyText(const std::string& text, char* out, std::size_t capacity) {
  if (!out || capacity == 0) return;
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Fields count from 0, and a field the text doesn't have comes back empty.
std::string Field(const std::string& text, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  // For "A,B,C" and index 1, start is 2 and the next comma is at 3, so one character is taken. In
  // the last field find returns npos; npos - start is still larger than the text, and substr stops
  // at its end.
  return text.substr(start, text.find(',', start) - start);
}

// Removes line ends only, not spaces. The call log holds one entry per line, so a command's own
// newline has to go before it is logged.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A reading text read as %le reads it; false when no number starts it.
bool ScanReading(const std::string& text, double& value) { return std::sscanf(text.c_str(), "%le", &value) == 1; }

// Gives null for an unknown id and for a session of another kind. The pointer leads into the
// bench's session map, so it may be used only while the caller's Locked is alive.
Session* Usb(Locked& l, ViSession vi) {
  Session* s = l.bench.FindSession(vi);
  return s && s->kind == Session::Kind::Usb ? s : nullptr;
}

// Answers a fixed set of command and format pairs, matched character for character including the
// newline. Since nothing parses the format, the type given to va_arg in each branch has to agree
// with the format tested there: long* for %ld, double* for %le. An unmatched pair leaves args
// untouched.
ViStatus VQueryf(ViSession vi, const char* write, const char* format, va_list args) {
  Locked l;
  Session* s = Usb(l, vi);
  if (!s) return kViErrorSession;
  if (!write || !format) return kViErrorFormat;
  const auto& sensor = l.bench.Usb()[s->usbIndex];
  const std::string command = write;
  const std::string fmt = format;
  if (command == "*IDN?\n" && fmt == kIdnFormat) {
    // Takes three char* arguments in order. Each buffer must hold 101 bytes: the 100 characters
    // the format's width allows and the NUL. A field missing from the configured reply becomes an
    // empty string.
    for (int i = 0; i < 3; ++i) CopyText(Field(Trimmed(sensor.idn), i).substr(0, 100), va_arg(args, char*), 101);
    return VI_SUCCESS;
  }
  // Zeroing over USB finishes within this one query and ignores the configured number of polls.
  // The answer is 0 for success and 1 under the zero-fail fault; the call itself succeeds either
  // way.
  if ((command == "CAL?\n" || command == ":CALibration:ZERO:AUTO?\n") && fmt == "%ld%*T") {
    l.bench.Log("zero " + sensor.model);
    *va_arg(args, long*) = l.bench.Fault("zero-fail") ? 1 : 0;
    return VI_SUCCESS;
  }
  // Each query counts as one poll. With "complete 2", the first two queries after :INIT;*OPC
  // answer 0 and the third answers 1. The -1 of "complete fail" also becomes 0 here, so a USB
  // sensor then just looks unfinished.
  if (command == "*ESR?\n" && fmt == "%ld") {
    *va_arg(args, long*) = l.bench.CompletionStep(s->polls) == 1 ? 1 : 0;
    return VI_SUCCESS;
  }
  // Sensors marked as watts answer in watts, the others in dBm. A reply override that doesn't
  // start with a number makes the scan fail, which the caller sees as an I/O error.
  if (command == "FETC?\n" && fmt == "%le") {
    return ScanReading(l.bench.ReadingText(!sensor.watts, s->frequency), *va_arg(args, double*)) ? VI_SUCCESS
                                                                                                 : kViErrorIo;
  }
  return kViErrorFormat;
}

}  // namespace

namespace {
// An address is this base plus a sensor's index counted from 1, so the first sensor is at 101 and
// 0 stays free to mean failure.
constexpr std::int32_t kLadyBugAddressBase = 100;
// One frequency for all LadyBug addresses, because these calls carry an address and have no
// Session to keep it in. Read and write it only under the bench's lock.
double gLadyBugFrequency = 1e9;

// With two configured codes, 101 and 102 pass while 100 and 103 don't. The check follows the
// current list, so an address stops being valid when the list shrinks.
bool LadyBugAddress(const SensorBench& bench, std::int32_t address) {
  const std::int32_t index = address - kLadyBugAddressBase;
  return index >= 1 && index <= static_cast<std::int32_t>(bench.LadyBugCodes().size());
}
// A getter of a sensor setting the power meter never changes.
template <class T>
LbResult LadyBugAnswer(std::int32_t address, T* out, T value) {
  Locked l;
  // LadyBug calls return 1 for success and 0 for failure, the reverse of the VISA, NRP-Z and NI
  // 568x calls, where 0 is success.
  if (!LadyBugAddress(l.bench, address) || !out) return 0;
  *out = value;
  return 1;
}
}  // namespace

extern "C" {

// ---- VISA -------------------------------------------------------------------------------

ViStatus viOpenDefaultRM(ViSession* rm) {
  Locked l;
  if (!rm) return kViErrorSession;
  *rm = l.bench.NewSession(MakeSession(Session::Kind::ResourceManager));
  return VI_SUCCESS;
}

ViStatus viFindRsrc(ViSession rm, const char* expression, ViFindList* list, ViUInt32* count, char* description) {
  Locked l;
  Session* s = l.bench.FindSession(rm);
  if (!s || s->kind != Session::Kind::ResourceManager) return kViErrorSession;
  // The only search expression supported. The search goes through the USB sensors alone, so an
  // NRVS has to be opened by its GPIB name.
  if (!expression || std::string(expression) != "USB?*INSTR") return kViErrorExpression;
  if (l.bench.Usb().empty()) return kViErrorResource;
  Session found = MakeSession(Session::Kind::FindList, rm);
  // In a find list usbIndex is a cursor. The first resource is returned right here, so viFindNext
  // has to go on from index 1.
  found.usbIndex = 1;
  // Without a list pointer no session is made, as the caller would have no id to close it with.
  if (list) *list = l.bench.NewSession(found);
  if (count) *count = static_cast<ViUInt32>(l.bench.Usb().size());
  CopyText(l.bench.Usb()[0].resource, description, VI_FIND_BUFLEN);
  return VI_SUCCESS;
}

ViStatus viFindNext(ViFindList list, char* description) {
  Locked l;
  Session* s = l.bench.FindSession(list);
  if (!s || s->kind != Session::Kind::FindList) return kViErrorSession;
  // With three sensors, viFindRsrc returns number 0 and two calls here return 1 and 2. The next
  // call finds the cursor at 3 and reports that nothing is left.
  if (s->usbIndex >= l.bench.Usb().size()) return kViErrorResource;
  CopyText(l.bench.Usb()[s->usbIndex++].resource, description, VI_FIND_BUFLEN);
  return VI_SUCCESS;
}

// Looks for an exact match among the USB sensors first and then tries the name as a GPIB address.
// The access mode and timeout are ignored.
ViStatus viOpen(ViSession rm, const char* name, ViAccessMode, ViUInt32, ViSession* vi) {
  Locked l;
  Session* s = l.bench.FindSession(rm);
  if (!s || s->kind != Session::Kind::ResourceManager || !name || !vi) return kViErrorSession;
  const std::string resource = name;
  const auto& usb = l.bench.Usb();
  for (std::size_t i = 0; i < usb.size(); ++i) {
    if (usb[i].resource != resource) continue;
    Session opened = MakeSession(Session::Kind::Usb, rm);
    opened.usbIndex = i;
    *vi = l.bench.NewSession(opened);
    l.bench.Log("open " + resource);
    return VI_SUCCESS;
  }
  int board = -1, address = -1;
  char tail[16] = {};
  // "GPIB0::13::INSTR" gives board 0, address 13 and tail "INSTR". A name with a secondary
  // address, such as "GPIB0::13::5::INSTR", leaves "5::INSTR" in tail and is refused. The width of
  // 15 leaves room for the NUL in tail. The name opens only if an NRVS is configured at that
  // place.
  if (std::sscanf(name, "GPIB%d::%d::%15s", &board, &address, tail) == 3 && std::string(tail) == "INSTR" &&
      l.bench.NrvsReply(board, address)) {
    Session opened = MakeSession(Session::Kind::Nrvs, rm);
    // For an NRVS, usbIndex holds board and address packed together: board 1, address 5 becomes
    // 37, which viWrite splits into 37 / 32 = 1 and 37 % 32 = 5. This needs addresses below 32,
    // which GPIB primary addresses are. It must not be used as an index into Usb().
    opened.usbIndex = static_cast<std::size_t>(board * 32 + address);
    *vi = l.bench.NewSession(opened);
    l.bench.Log("open " + resource);
    return VI_SUCCESS;
  }
  return kViErrorResource;
}

ViStatus viClose(ViObject object) {
  Locked l;
  // Closing a resource manager also ends the find lists and instruments opened on it. Ids aren't
  // handed out again, so a second close of the same id gets the invalid session error.
  if (!l.bench.CloseSession(object)) return kViErrorSession;
  l.bench.Log("close " + std::to_string(object));
  return VI_SUCCESS;
}

ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState value) {
  Locked l;
  if (!l.bench.FindSession(object)) return kViErrorSession;
  // The timeout is logged but not stored, as no call here waits: viRead with nothing pending
  // reports a timeout at once.
  if (attribute == VI_ATTR_TMO_VALUE) l.bench.Log("timeout " + std::to_string(value));
  return VI_SUCCESS;
}

// Takes no lock and ignores the session, so it also describes the status of a failed viOpen. The
// buffer must hold VI_FIND_BUFLEN bytes.
ViStatus viStatusDesc(ViObject, ViStatus status, char* description) {
  CopyText("emulated VISA status " + std::to_string(status), description, VI_FIND_BUFLEN);
  return VI_SUCCESS;
}

ViStatus viGpibControlREN(ViSession vi, ViUInt16 mode) {
  Locked l;
  if (!l.bench.FindSession(vi)) return kViErrorSession;
  l.bench.Log("ren " + std::to_string(mode));
  return VI_SUCCESS;
}

ViStatus viFlush(ViSession vi, ViUInt16) {
  Locked l;
  return l.bench.FindSession(vi) ? VI_SUCCESS : kViErrorSession;
}

ViStatus viClear(ViSession vi) {
  Locked l;
  return l.bench.FindSession(vi) ? VI_SUCCESS : kViErrorSession;
}

// First half of an exchange with an NRVS: the command picks the reply, which waits in pendingRead
// for viRead. Commands other than the four below succeed and leave a waiting reply as it is.
ViStatus viWrite(ViSession vi, const unsigned char* buf, ViUInt32 count, ViUInt32* written) {
  Locked l;
  Session* s = l.bench.FindSession(vi);
  if (!s || s->kind != Session::Kind::Nrvs || !buf) return kViErrorSession;
  // The buffer needn't end in a NUL, so the string is built from count.
  const std::string command(reinterpret_cast<const char*>(buf), count);
  if (written) *written = count;
  if (command == "SP\n") {
    const int board = static_cast<int>(s->usbIndex / 32), address = static_cast<int>(s->usbIndex % 32);
    // An NRVS that was taken off the bench after opening leaves an empty reply, and the following
    // viRead times out.
    s->pendingRead = l.bench.NrvsReply(board, address).value_or("");
  } else if (command == "X1\n") {
    // The reading, in dBm, is fixed when it is asked for. A frequency set between this write and
    // the read no longer affects it.
    s->pendingRead = l.bench.ReadingText(true, s->frequency);
  } else if (command.rfind("DF ", 0) == 0) {
    // For "DF 2e9\n", the number starts after the three characters of "DF " and strtod stops at
    // the newline, giving 2e9.
    s->frequency = std::strtod(command.c_str() + 3, nullptr);
    l.bench.Log("frequency NRVS " + Trimmed(command.substr(3)));
  } else if (command == "O1\n") {
    l.bench.Log("zero NRVS");
  }
  return VI_SUCCESS;
}

ViStatus viRead(ViSession vi, unsigned char* buf, ViUInt32 count, ViUInt32* read) {
  Locked l;
  Session* s = l.bench.FindSession(vi);
  if (!s || s->kind != Session::Kind::Nrvs || !buf) return kViErrorSession;
  if (s->pendingRead.empty()) return kViErrorTimeout;
  // One read uses up the whole reply. If "-30.000000" is waiting and count is 4, the caller gets
  // "-30." and the rest is dropped. No NUL is added, so the caller needs the returned length.
  const std::size_t n = std::min<std::size_t>(count, s->pendingRead.size());
  std::memcpy(buf, s->pendingRead.data(), n);
  s->pendingRead.clear();
  if (read) *read = static_cast<ViUInt32>(n);
  return VI_SUCCESS;
}

ViStatus viPrintf(ViSession vi, const char* format, ...) {
  Locked l;
  Session* s = Usb(l, vi);
  if (!s) return kViErrorSession;
  // The variable arguments are never read, so a format with any '%' is refused rather than sent
  // with its placeholders unfilled.
  if (!format || std::strchr(format, '%')) return kViErrorFormat;
  const std::string command = format;
  const auto& sensor = l.bench.Usb()[s->usbIndex];
  if (command == ":INIT;*OPC\n") {
    // Starts the poll count again for the *ESR? queries that follow.
    s->polls = 0;
    l.bench.Log("measure " + sensor.model);
    return VI_SUCCESS;
  }
  // Accepted without a log entry: the zeroing query in VQueryf writes it and reports the result.
  if (command == ":CALibration:ZERO:AUTO ONCE\n") return VI_SUCCESS;
  // Tested after the measure and zero commands, so this fault refuses setup commands only.
  if (l.bench.Fault("refuse-setup")) return kViErrorIo;
  l.bench.Log("setup " + sensor.model + " " + Trimmed(command));
  return VI_SUCCESS;
}

ViStatus viScanf(ViSession, const char*, ...) { return kViErrorFormat; }

ViStatus viQueryf(ViSession vi, const char* writeFormat, const char* readFormat, ...) {
  va_list args;
  va_start(args, readFormat);
  const ViStatus status = VQueryf(vi, writeFormat, readFormat, args);
  va_end(args);
  return status;
}

ViStatus viVQueryf(ViSession vi, const char* writeFormat, const char* readFormat, va_list args) {
  return VQueryf(vi, writeFormat, readFormat, args);
}

// ---- NRP-Z ------------------------------------------------------------------------------

RsStatus rsnrpz_init(const char* resource, RsBoolean, RsBoolean, RsSession* session) {
  Locked l;
  // The null tests must come first, since building a std::string from a null pointer is undefined.
  // Only this wildcard resource is known, and without a configured NRP-Z type there is nothing to
  // open.
  if (!resource || !session || std::string(resource) != "USB::0x0aad::*::*" || !l.bench.NrpzType())
    return kDriverError;
  *session = l.bench.NewSession(MakeSession(Session::Kind::Nrpz));
  l.bench.Log("open NRPZ");
  return 0;
}

RsStatus rsnrpz_chan_info(RsSession session, std::int32_t channel, const char* infoType, std::int32_t size,
                          char* info) {
  Locked l;
  // A size of zero or less is refused before the cast to size_t, which would turn a negative size
  // into a huge capacity for CopyText.
  if (!l.bench.FindSession(session) || channel != 1 || !infoType || std::string(infoType) != "Type" || size <= 0)
    return kDriverError;
  CopyText(*l.bench.NrpzType(), info, static_cast<std::size_t>(size));
  return 0;
}

RsStatus rsnrpz_avg_configureAvgAuto(RsSession session, std::int32_t, std::int32_t resolution) {
  Locked l;
  if (!l.bench.FindSession(session)) return kDriverError;
  l.bench.Log("averaging NRPZ auto " + std::to_string(resolution));
  return 0;
}

RsStatus rsnrpz_close(RsSession session) {
  Locked l;
  if (!l.bench.CloseSession(session)) return kDriverError;
  l.bench.Log("close NRPZ");
  return 0;
}

RsStatus rsnrpz_chan_setCorrectionFrequency(RsSession session, std::int32_t, double frequency) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s) return kDriverError;
  // Kept in the session for rsnrpz_meass_fetchMeasurement, which looks up the power at this
  // frequency.
  s->frequency = frequency;
  char text[64];
  // Twelve significant digits keep usual frequencies free of an exponent: 2.4e9 is logged as
  // 2400000000.
  std::snprintf(text, sizeof text, "frequency NRPZ %.12g", frequency);
  l.bench.Log(text);
  return 0;
}

RsStatus rsnrpz_chans_initiate(RsSession session) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s) return kDriverError;
  s->polls = 0;
  return 0;
}

// Reports only done or not done, so the -1 of "complete fail" reads as not done.
RsStatus rsnrpz_chan_isMeasurementComplete(RsSession session, std::int32_t, RsBoolean* complete) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s || !complete) return kDriverError;
  *complete = l.bench.CompletionStep(s->polls) == 1 ? 1 : 0;
  return 0;
}

// Reads in watts and doesn't ask whether the measurement has finished; keeping to that order is up
// to the caller.
RsStatus rsnrpz_meass_fetchMeasurement(RsSession session, std::int32_t, double* value) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s || !value) return kDriverError;
  return ScanReading(l.bench.ReadingText(false, s->frequency), *value) ? 0 : kDriverError;
}

RsStatus rsnrpz_chans_zero(RsSession session) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s) return kDriverError;
  // Zeroing and measuring share one poll counter, so starting either one restarts the count for
  // both.
  s->polls = 0;
  l.bench.Log("zero NRPZ");
  return l.bench.Fault("zero-fail") ? kDriverError : 0;
}

RsStatus rsnrpz_chans_isZeroingComplete(RsSession session, RsBoolean* complete) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s || !complete) return kDriverError;
  *complete = l.bench.CompletionStep(s->polls) == 1 ? 1 : 0;
  return 0;
}

// ---- NI 568x ----------------------------------------------------------------------------

NiStatus ni568x_init(const char* resource, NiBoolean, NiBoolean, NiSession* session) {
  Locked l;
  if (!resource || !session || !l.bench.Ni568xModel(resource)) return kDriverError;
  Session s = MakeSession(Session::Kind::Ni568x);
  // An NI 568x session has no pending reply, so this member holds the resource name, by which
  // ni568x_GetAttributeViString finds the model.
  s.pendingRead = resource;
  *session = l.bench.NewSession(s);
  l.bench.Log(std::string("open NI568x ") + resource);
  return 0;
}

NiStatus ni568x_InitWithOptions(const char* resource, NiBoolean q, NiBoolean r, const char*, NiSession* session) {
  return ni568x_init(resource, q, r, session);
}

NiStatus ni568x_close(NiSession session) {
  Locked l;
  if (!l.bench.CloseSession(session)) return kDriverError;
  l.bench.Log("close NI568x");
  return 0;
}

NiStatus ni568x_ConfigureUnits(NiSession session, std::int32_t units) {
  Locked l;
  if (!l.bench.FindSession(session)) return kDriverError;
  // The units are only logged; ni568x_Fetch reads in watts whatever is passed here.
  l.bench.Log("units NI568x " + std::to_string(units));
  return 0;
}

NiStatus ni568x_ConfigureAcquisitionMode(NiSession session, std::int32_t) {
  Locked l;
  return l.bench.FindSession(session) ? 0 : kDriverError;
}

NiStatus ni568x_ConfigureAveragingAutoEnabled(NiSession session, const char*, NiBoolean on) {
  Locked l;
  if (!l.bench.FindSession(session)) return kDriverError;
  l.bench.Log("averaging NI568x auto " + std::to_string(on));
  return 0;
}

NiStatus ni568x_ConfigureCorrectionFrequency(NiSession session, const char*, double frequency) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s) return kDriverError;
  s->frequency = frequency;
  char text[64];
  std::snprintf(text, sizeof text, "frequency NI568x %.12g", frequency);
  l.bench.Log(text);
  return 0;
}

NiStatus ni568x_ConfigureAveragingCount(NiSession session, const char*, std::int32_t) {
  Locked l;
  return l.bench.FindSession(session) ? 0 : kDriverError;
}

// Passes on all three results: 1 done, 0 still running, -1 failed. The failure appears only in
// status, while the call itself returns 0.
NiStatus ni568x_IsZeroComplete(NiSession session, std::int32_t* status) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s || !status) return kDriverError;
  *status = l.bench.CompletionStep(s->polls);
  return 0;
}

// The zero-fail fault has no effect here. A failed zeroing is produced with "complete fail", which
// ni568x_IsZeroComplete reports as -1.
NiStatus ni568x_Zero(NiSession session, const char*) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s) return kDriverError;
  s->polls = 0;
  l.bench.Log("zero NI568x");
  return 0;
}

NiStatus ni568x_GetAttributeViString(NiSession session, const char*, NiAttr attribute, std::int32_t size,
                                     char* value) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s || attribute != kNi568xInstrumentModelAttribute || size <= 0) return kDriverError;
  CopyText(*l.bench.Ni568xModel(s->pendingRead), value, static_cast<std::size_t>(size));
  return 0;
}

NiStatus ni568x_SetAttributeViInt32(NiSession session, const char*, NiAttr, std::int32_t) {
  Locked l;
  return l.bench.FindSession(session) ? 0 : kDriverError;
}

NiStatus ni568x_Fetch(NiSession session, double* value) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s || !value) return kDriverError;
  return ScanReading(l.bench.ReadingText(false, s->frequency), *value) ? 0 : kDriverError;
}

NiStatus ni568x_Abort(NiSession session) {
  Locked l;
  return l.bench.FindSession(session) ? 0 : kDriverError;
}

NiStatus ni568x_Initiate(NiSession session) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s) return kDriverError;
  s->polls = 0;
  return 0;
}

NiStatus ni568x_IsMeasurementComplete(NiSession session, std::int32_t* status) {
  Locked l;
  Session* s = l.bench.FindSession(session);
  if (!s || !status) return kDriverError;
  *status = l.bench.CompletionStep(s->polls);
  return 0;
}

// The message buffer must hold 256 bytes.
NiStatus ni568x_error_message(NiSession, NiStatus status, char* message) {
  CopyText("emulated NI 568x status " + std::to_string(status), message, 256);
  return 0;
}

#ifndef ORBEL_POWERSENSOR_EMU_OMIT_NI568X_READ
// Ignores the maximum time and starts no measurement of its own: it returns what a fetch would.
NiStatus ni568x_Read(NiSession session, std::int32_t, double* value) { return ni568x_Fetch(session, value); }
#endif

// ---- LadyBug ----------------------------------------------------------------------------

LbResult LB_SensorCnt() {
  Locked l;
  // Hides only the count; LB_GetAddress_Idx still finds the sensors under this fault.
  if (l.bench.Fault("no-ladybug-count")) return 0;
  return static_cast<LbResult>(l.bench.LadyBugCodes().size());
}

// Indexes start at 1. With two sensors, 1 gives 101, 2 gives 102, and 0 or 3 gives 0.
LbResult LB_GetAddress_Idx(std::int32_t index) {
  Locked l;
  const auto count = static_cast<std::int32_t>(l.bench.LadyBugCodes().size());
  return index >= 1 && index <= count ? kLadyBugAddressBase + index : 0;
}

LbResult LB_InitializeSensor_Addr(std::int32_t address) {
  Locked l;
  if (!LadyBugAddress(l.bench, address)) return 0;
  // Only the log records the opening. The other LadyBug calls check the address alone and don't
  // depend on this one.
  l.bench.Log("open LB " + std::to_string(address));
  return 1;
}

LbResult LB_MeasureCW(std::int32_t address, double* value) {
  Locked l;
  if (!LadyBugAddress(l.bench, address) || !value) return 0;
  return ScanReading(l.bench.ReadingText(false, gLadyBugFrequency), *value) ? 1 : 0;
}

LbResult LB_SetAverages(std::int32_t address, std::int32_t averages) {
  Locked l;
  if (!LadyBugAddress(l.bench, address)) return 0;
  l.bench.Log("averages LB " + std::to_string(averages));
  return 1;
}

LbResult LB_GetAverages(std::int32_t address, std::int32_t* averages) { return LadyBugAnswer<std::int32_t>(address, averages, 1); }

LbResult LB_SetFrequency(std::int32_t address, double frequency) {
  Locked l;
  if (!LadyBugAddress(l.bench, address)) return 0;
  gLadyBugFrequency = frequency;
  char text[64];
  std::snprintf(text, sizeof text, "frequency LB %.12g", frequency);
  l.bench.Log(text);
  return 1;
}

LbResult LB_SetMeasurementPowerUnits(std::int32_t address, std::int32_t units) {
  Locked l;
  if (!LadyBugAddress(l.bench, address)) return 0;
  l.bench.Log("units LB " + std::to_string(units));
  return 1;
}

// A fixed answer that agrees with LB_MeasureCW, which reads in watts whatever units were set.
LbResult LB_GetMeasurementPowerUnits(std::int32_t address, std::int32_t* units) { return LadyBugAnswer<std::int32_t>(address, units, kLadyBugUnitsWatts); }

LbResult LB_GetModelNumber_Addr(std::int32_t address, std::int32_t* model) {
  Locked l;
  // The address check also guards the index below: address 101 becomes index 0, and the highest
  // valid address becomes the last code.
  if (!LadyBugAddress(l.bench, address) || !model) return 0;
  *model = l.bench.LadyBugCodes()[static_cast<std::size_t>(address - kLadyBugAddressBase - 1)];
  return 1;
}

LbResult LB_GetOffset(std::int32_t address, double* offset) { return LadyBugAnswer<double>(address, offset, 0.0); }

LbResult LB_GetOffsetEnabled(std::int32_t address, std::int32_t* enabled) { return LadyBugAnswer<std::int32_t>(address, enabled, 0); }

LbResult LB_GetDutyCycleEnabled(std::int32_t address, std::int32_t* enabled) { return LadyBugAnswer<std::int32_t>(address, enabled, 0); }

LbResult StartSocketExplicit(const char* folder, const char* port) {
  Locked l;
  l.bench.Log(std::string("server ") + (folder ? folder : "") + " " + (port ? port : ""));
  return l.bench.Fault("server-fail") ? 0 : 1;
}

LbResult StopSocket() {
  Locked l;
  l.bench.Log("server stop");
  return 1;
}

// ---- steering ---------------------------------------------------------------------------

int OrbelPowerSensorEmu_Command(const char* command) {
  // No Locked here, because Command takes the bench's lock and refreshes the control file itself.
  if (!command) return -1;
  return SensorBench::Instance().Command(command) ? 0 : -1;
}

// Returns the full length without the NUL, even when the copy was cut. A caller can ask with a
// null buffer first and then pass one of that length plus 1; the log may have grown between the
// two calls.
std::size_t OrbelPowerSensorEmu_CallLog(char* buffer, std::size_t capacity) {
  const std::string log = SensorBench::Instance().CallLog();
  CopyText(log, buffer, capacity);
  return log.size();
}

}  // extern "C"
