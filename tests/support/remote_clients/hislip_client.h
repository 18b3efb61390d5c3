#pragma once
// Our HiSLIP client (synchronized mode): opens both channels, sends program messages as
// Data/DataEnd, reads responses, and speaks the asynchronous control messages. Every message
// it sends or receives is logged (channel, direction, type), and the raw streams are kept for
// a capture. Waits go through the idle callback, as with the line client.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.h"
#include "platform/visa/hislip_messages.h"
#include "support/remote_clients/client_wait.h"

namespace orbel::test {

struct HislipMessage {
  HislipHeader header;
  std::string payload;
  HislipType Type() const { return static_cast<HislipType>(header.type); }
  std::uint32_t Parameter() const { return HislipParameter(header.parameter); }
};

class HislipClient {
public:
  enum class Channel { Sync, Async };

  explicit HislipClient(ClientIdle idle = PollIdle) : idle_(std::move(idle)) {}
  // Initialize and AsyncInitialize; false when either is not answered as it should.
  bool Connect(std::uint16_t port, const char vendor[2] = "ZZ", const char* address = "127.0.0.1");
  // Each step alone (hostile cases).
  bool OpenSync(std::uint16_t port, const char* address = "127.0.0.1");
  bool OpenAsync(std::uint16_t port, const char* address = "127.0.0.1", const char* fromAddress = "");
  bool Initialize(const char vendor[2] = "ZZ");
  bool PairAsync(int maxWaits = 20000);
  std::uint16_t SessionId() const { return sessionId_; }
  // The AsyncInitialize parameter that pairs this session.
  std::uint32_t PairParameter() const { return pairParameter_; }
  int Fd(Channel c) const { return c == Channel::Sync ? sync_.get() : async_.get(); }
  void Close(Channel c) { (c == Channel::Sync ? sync_ : async_).reset(); }

  bool SendRaw(Channel c, std::string_view bytes);
  bool Send(Channel c, HislipType type, std::uint8_t control, std::uint32_t parameter, std::string_view payload = {});
  // A program message as one DataEnd with the next message ID, RMT-delivered when the last
  // response was read whole since the last message (or as asked).
  bool Write(std::string_view text) { return Write(text, responseRead_); }
  bool Write(std::string_view text, bool rmtDelivered);
  // Data and DataEnd up to the DataEnd; their payloads joined. Nothing on failure or time-out.
  std::optional<std::string> ReadResponse(int maxWaits = 20000);
  std::optional<std::string> Query(std::string_view text, int maxWaits = 20000);
  std::optional<HislipMessage> Read(Channel c, int maxWaits = 20000);
  // True once the server has closed the channel.
  bool WaitClosed(Channel c, int maxWaits = 20000);
  // The message IDs this client used last.
  std::uint32_t LastMessageId() const { return messageId_ - 2; }
  // The Data/DataEnd messages of the last response.
  const std::vector<HislipMessage>& LastResponseParts() const { return parts_; }

  struct LogEntry {
    Channel channel;
    bool sent;
    HislipType type;
  };
  const std::vector<LogEntry>& Log() const { return log_; }
  // The bytes as they went out and came in, one entry per send or receive.
  struct StreamBytes {
    Channel channel;
    bool sent;
    std::string bytes;
  };
  const std::vector<StreamBytes>& Streams() const { return streams_; }

private:
  bool ReadHeaderAnswer(Channel c, HislipType expected, HislipHeader& out);

  ClientIdle idle_;
  platform::UniqueFd sync_, async_;
  std::string syncIn_, asyncIn_;
  std::uint16_t sessionId_ = 0;
  std::uint32_t pairParameter_ = 0;
  bool responseRead_ = false;
  std::uint32_t messageId_ = 0xFFFFFF00;
  std::vector<HislipMessage> parts_;
  std::vector<LogEntry> log_;
  std::vector<StreamBytes> streams_;
};

}  // namespace orbel::test
