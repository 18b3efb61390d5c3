#include "platform/visa/visa_session.h"

#include "platform/visa/formatted_io.h"
#include "platform/visa/visa_resource.h"
#include "platform/visa/visa_status.h"

namespace orbel::platform::visa {

namespace {
// How long opening a resource may take.
constexpr ViUInt32 kOpenTimeoutMs = 2000;
}  // namespace

VisaSession::VisaSession(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)), reader_(*connection_) {}

VisaSession::~VisaSession() = default;

ViStatus VisaSession::Open(std::string_view resource, std::unique_ptr<VisaSession>& out) {
  const auto parsed = ParseVisaResource(resource);
  if (!parsed) return VI_ERROR_INV_RSRC_NAME;
  std::unique_ptr<Connection> connection;
  if (const ViStatus s = OpenConnection(*parsed, DeadlineAfter(kOpenTimeoutMs), connection); s != VI_SUCCESS) return s;
  out = std::make_unique<VisaSession>(std::move(connection));
  return VI_SUCCESS;
}

ViStatus VisaSession::SetAttribute(ViAttr attribute, ViAttrState value) {
  std::lock_guard lock(mutex_);
  switch (attribute) {
    case VI_ATTR_TMO_VALUE:
      timeout_ = static_cast<ViUInt32>(value);
      return VI_SUCCESS;
    case VI_ATTR_TCPIP_NODELAY:
      noDelay_ = value != 0;
      return connection_->SetNoDelay(noDelay_) ? VI_SUCCESS : VI_ERROR_CONN_LOST;
    case VI_ATTR_TERMCHAR:
      termChar_ = value & 0xFF;
      return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN:
      termCharEnabled_ = value != 0;
      return VI_SUCCESS;
    default:
      return VI_ERROR_NSUP_OPER;
  }
}

ViStatus VisaSession::GetAttribute(ViAttr attribute, ViAttrState& value) {
  std::lock_guard lock(mutex_);
  switch (attribute) {
    case VI_ATTR_TMO_VALUE: value = timeout_; return VI_SUCCESS;
    case VI_ATTR_TCPIP_NODELAY: value = noDelay_; return VI_SUCCESS;
    case VI_ATTR_TERMCHAR: value = termChar_; return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN: value = termCharEnabled_; return VI_SUCCESS;
    default: return VI_ERROR_NSUP_OPER;
  }
}

ViStatus VisaSession::SetBuffer(ViUInt16 mask, ViUInt32) {
  return (mask & ~(VI_READ_BUF | VI_WRITE_BUF)) ? VI_ERROR_INV_MASK : VI_SUCCESS;
}

ViStatus VisaSession::Write(const void* data, ViUInt32 count, ViUInt32* written) {
  std::lock_guard lock(mutex_);
  if (written) *written = 0;
  const ViStatus s = connection_->WriteMessage(std::string_view(static_cast<const char*>(data), count), deadline());
  if (s == VI_SUCCESS && written) *written = count;
  return s;
}

ViStatus VisaSession::Read(void* data, ViUInt32 count, ViUInt32* got) {
  std::lock_guard lock(mutex_);
  if (got) *got = 0;
  const Deadline until = deadline();
  if (formattedHeld_) reader_.LeaveHeld();
  formattedHeld_ = false;
  char* out = static_cast<char*>(data);
  ViUInt32 n = 0;
  ViStatus status = VI_SUCCESS_MAX_CNT;
  while (n < count) {
    ViStatus s;
    const int c = reader_.Get(until, s);
    if (s != VI_SUCCESS) {
      if (got) *got = n;
      return s;
    }
    if (c < 0) {
      status = VI_SUCCESS;
      break;
    }
    out[n++] = static_cast<char>(c);
    if (connection_->RepliesEndAtLineFeed() && c == '\n') {
      status = VI_SUCCESS_TERM_CHAR;
      break;
    }
    if (reader_.AtEnd()) {
      status = VI_SUCCESS;
      break;
    }
  }
  reader_.EndRead();
  if (got) *got = n;
  return status;
}

ViStatus VisaSession::VPrintf(const char* format, va_list args) {
  std::lock_guard lock(mutex_);
  ArgList list;
  va_copy(list.ap, args);
  ViStatus s = FormatMessage(format, list, message_);
  va_end(list.ap);
  if (s == VI_SUCCESS) s = connection_->WriteMessage(message_, deadline());
  return s;
}

ViStatus VisaSession::VScanf(const char* format, va_list args) {
  std::lock_guard lock(mutex_);
  ArgList list;
  va_copy(list.ap, args);
  const ViStatus s = ScanResponse(reader_, format, list, deadline());
  va_end(list.ap);
  reader_.EndRead();
  formattedHeld_ = true;
  return s;
}

template <typename MakeStep, typename ReadStep>
ViStatus VisaSession::query(const Deadline& until, MakeStep&& make, ReadStep&& read) {
  ViStatus s = reader_.Finish(until);
  if (s == VI_SUCCESS) {
    reader_.Drop();
    connection_->DropArrived();
    s = make();
  }
  if (s == VI_SUCCESS) s = connection_->WriteMessage(message_, until);
  if (s == VI_SUCCESS) {
    connection_->SkipEarlierResponses();
    s = read();
    reader_.EndRead();
    formattedHeld_ = true;
  }
  return s;
}

ViStatus VisaSession::VQueryf(const char* writeFormat, const char* readFormat, va_list args) {
  std::lock_guard lock(mutex_);
  const Deadline until = deadline();
  ArgList list;
  va_copy(list.ap, args);
  const ViStatus s = query(
      until, [&] { return FormatMessage(writeFormat, list, message_); },
      [&] { return ScanResponse(reader_, readFormat, list, until); });
  va_end(list.ap);
  return s;
}

ViStatus VisaSession::QueryBlock(std::string_view message, BlockSink& sink, std::size_t& taken) {
  std::lock_guard lock(mutex_);
  const Deadline until = deadline();
  taken = 0;
  return query(
      until,
      [&] {
        message_.assign(message);
        return VI_SUCCESS;
      },
      [&] { return ScanBlock(reader_, sink, taken, until); });
}

ViStatus VisaSession::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const ViStatus s = VPrintf(format, args);
  va_end(args);
  return s;
}

ViStatus VisaSession::Scanf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const ViStatus s = VScanf(format, args);
  va_end(args);
  return s;
}

ViStatus VisaSession::Queryf(const char* writeFormat, const char* readFormat, ...) {
  va_list args;
  va_start(args, readFormat);
  const ViStatus s = VQueryf(writeFormat, readFormat, args);
  va_end(args);
  return s;
}

ViStatus VisaSession::Clear() {
  std::lock_guard lock(mutex_);
  reader_.Drop();
  formattedHeld_ = false;
  return connection_->DeviceClear(deadline());
}

ViStatus VisaSession::Flush(ViUInt16 mask) {
  std::lock_guard lock(mutex_);
  if (mask & ~(VI_READ_BUF | VI_WRITE_BUF | VI_READ_BUF_DISCARD | VI_WRITE_BUF_DISCARD)) return VI_ERROR_INV_MASK;
  if (mask & VI_READ_BUF_DISCARD) reader_.Drop();
  return VI_SUCCESS;
}

void VisaSession::Close() {
  std::lock_guard lock(mutex_);
  connection_->Close();
  reader_.Drop();
}

}  // namespace orbel::platform::visa
