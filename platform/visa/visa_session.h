#pragma once
// The built-in VISA client's session on one instrument resource: the operations and
// attributes the driver library uses (viOpen, viWrite, viRead, the formatted I/O, viClear,
// viFlush, the time-out, TCP no-delay and the termination-character attributes). Each call has
// one deadline from the time-out (VI_TMO_INFINITE: none). Calls on one session are serialised
// by its own mutex; Close ends the transport, and later calls give VI_ERROR_CONN_LOST.
#include <cstdarg>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/visa/formatted_io.h"
#include "platform/visa/response_reader.h"
#include "platform/visa/visa.h"
#include "platform/visa/visa_connection.h"

namespace orbel::platform::visa {

class VisaSession {
public:
  // VI_ERROR_INV_RSRC_NAME for a text that is no resource this client opens.
  static ViStatus Open(std::string_view resource, std::unique_ptr<VisaSession>& out);
  explicit VisaSession(std::unique_ptr<Connection> connection);
  ~VisaSession();
  VisaSession(const VisaSession&) = delete;
  VisaSession& operator=(const VisaSession&) = delete;

  ViStatus SetAttribute(ViAttr attribute, ViAttrState value);
  ViStatus GetAttribute(ViAttr attribute, ViAttrState& value);
  // The formatted I/O buffers: accepted, as messages go out whole anyway.
  ViStatus SetBuffer(ViUInt16 mask, ViUInt32 size);

  // One message of exactly these bytes.
  ViStatus Write(const void* data, ViUInt32 count, ViUInt32* written);
  // At most count bytes of the response; VI_SUCCESS at its end, VI_SUCCESS_TERM_CHAR at a SOCKET
  // reply's LF, VI_SUCCESS_MAX_CNT when count was reached first. As VISA's read bypasses the
  // formatted I/O buffer, what a formatted read left of its response is not read here.
  ViStatus Read(void* data, ViUInt32 count, ViUInt32* got);
  ViStatus VPrintf(const char* format, va_list args);
  ViStatus VScanf(const char* format, va_list args);
  // Reads away what is left of earlier replies, writes, then reads this query's own answer.
  ViStatus VQueryf(const char* writeFormat, const char* readFormat, va_list args);
  // A query of these bytes whose answer is a block, as VQueryf with "%#b" reads it, its payload
  // handed to sink as it arrives; taken is how many bytes the sink got.
  ViStatus QueryBlock(std::string_view message, BlockSink& sink, std::size_t& taken);
  ViStatus Printf(const char* format, ...);
  ViStatus Scanf(const char* format, ...);
  ViStatus Queryf(const char* writeFormat, const char* readFormat, ...);
  // Device clear: the instrument's input and output and what this side holds are dropped.
  ViStatus Clear();
  ViStatus Flush(ViUInt16 mask);
  void Close();

private:
  Deadline deadline() const { return DeadlineAfter(timeout_); }
  // A query's steps, the lock held: what is left of earlier replies read away, the message
  // made and written, and its own answer read.
  template <typename MakeStep, typename ReadStep>
  ViStatus query(const Deadline& until, MakeStep&& make, ReadStep&& read);

  std::mutex mutex_;
  std::unique_ptr<Connection> connection_;
  ResponseReader reader_;
  std::string message_;  // the formatted text, reused
  ViUInt32 timeout_ = 2000;
  bool noDelay_ = false;
  ViAttrState termChar_ = '\n';
  bool termCharEnabled_ = false;
  bool formattedHeld_ = false;  // the last read was formatted: what it left is no raw read's
};

}  // namespace orbel::platform::visa
