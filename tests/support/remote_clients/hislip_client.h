#pragma once
// Our HiSLIP test client (synchronized mode). It opens and pairs both channels, and hands them
// to the built-in VISA client's HiSLIP connection (platform/visa), which carries its ordinary
// writes and reads; beside them it has the steps of hostile cases: each step of the connect
// alone, raw bytes and single messages on either channel, a write with a chosen RMT flag, the
// asynchronous control messages. (The VISA client's own open also asks the server's maximum
// message size, which a server holding its input during start-up answers only later; the
// test client pairs without it, as a client may.) Every message
// it sends or receives is logged (channel, direction, type), and the raw streams are kept for
// a capture. Waits go through the idle callback, as with the line client: the VISA client
// waits through it too, so a test on the server's thread runs the server's loop meanwhile.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.h"
#include "platform/visa/hislip_messages.h"
#include "platform/visa/visa_connection.h"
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
  ~HislipClient();
  // Initialize and AsyncInitialize; false when either is not answered as it should.
  bool Connect(std::uint16_t port, const char vendor[2] = "ZZ", const char* address = "127.0.0.1");
  // Each step alone (hostile cases); once both channels are paired, they carry the ordinary
  // writes and reads as Connect's do.
  bool OpenSync(std::uint16_t port, const char* address = "127.0.0.1");
  bool OpenAsync(std::uint16_t port, const char* address = "127.0.0.1", const char* fromAddress = "");
  bool Initialize(const char vendor[2] = "ZZ");
  bool PairAsync(int maxWaits = 20000);
  std::uint16_t SessionId() const { return sessionId_; }
  // The AsyncInitialize parameter that pairs this session.
  std::uint32_t PairParameter() const { return pairParameter_; }
  int Fd(Channel c) const;
  // From now on each step below (a connect, a send, a write, a read) also gives up once limit
  // has passed; TimedOut tells whether the last one did.
  void SetTimeLimit(std::chrono::milliseconds limit) { deadline_.SetLimit(limit); }
  bool TimedOut() const { return deadline_.TimedOut(); }
  // The channel closes towards the server (later steps on it fail).
  void Close(Channel c);

  bool SendRaw(Channel c, std::string_view bytes);
  bool Send(Channel c, HislipType type, std::uint8_t control, std::uint32_t parameter, std::string_view payload = {});
  // A program message as the VISA client writes it (Data messages up to the server's maximum,
  // then DataEnd; RMT-delivered when the last response was read whole since the last message).
  // Before the channels are paired, one DataEnd (a hostile case).
  bool Write(std::string_view text);
  // One DataEnd with the next message ID and the RMT flag as asked (a hostile case).
  bool Write(std::string_view text, bool rmtDelivered);
  // Data and DataEnd up to the DataEnd, read by the VISA client; their payloads joined. Nothing
  // on failure, an Interrupted message or time-out (after maxWaits waits), or before pairing.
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
  platform::visa::WireHooks Hooks();
  // What the VISA client sent or received: logged, kept and decoded.
  void Tapped(Channel c, bool sent, std::string_view bytes);
  // A message decoded from either source: logged; the session and message ids it carries noted.
  void Note(Channel c, bool sent, const HislipMessage& m);
  bool WaitThroughIdle(int fd, bool forWrite);

  ClientIdle idle_;
  OperationDeadline deadline_;
  platform::UniqueFd sync_, async_;              // the channels the steps opened, until paired
  std::unique_ptr<platform::visa::Connection> visa_;  // the paired channels
  bool closed_[2] = {false, false};
  std::string syncIn_, asyncIn_;  // a message begun by a step's read (never more than one)
  std::string tapped_[2][2];      // a message begun by the VISA client, per channel and direction
  int waitsLeft_ = 0;
  bool collecting_ = false;   // a response is being read: its messages are its parts
  bool interrupted_ = false;  // Interrupted arrived while it was
  std::uint16_t sessionId_ = 0;
  std::uint32_t pairParameter_ = 0;
  bool responseRead_ = false;
  std::uint32_t messageId_ = 0xFFFFFEFE;  // the last one sent
  std::vector<HislipMessage> parts_;
  std::vector<LogEntry> log_;
  std::vector<StreamBytes> streams_;
};

}  // namespace orbel::test
