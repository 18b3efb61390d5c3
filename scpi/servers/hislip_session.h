#pragma once
// THislipClient: one HiSLIP session (synchronized mode only): the synchronous and the
// asynchronous channel, the parser that runs the program messages, the queue of assembled
// messages and the response going out as Data/DataEnd messages.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/tcp_socket.h"
#include "platform/watched_socket.h"
#include "platform/visa/hislip_messages.h"
#include "scpi/servers/hislip_data_out.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

class THislipClient;

// One accepted connection of the HiSLIP server: before its Initialize or AsyncInitialize it
// belongs to no session.
struct HislipChannel {
  HislipChannel(platform::EventLoop& loop, platform::UniqueFd fd,
                std::function<void(HislipChannel&, platform::IoReady)> onReady)
      : socket(loop, std::move(fd), [this, fn = std::move(onReady)](platform::IoReady r) { fn(*this, r); }) {}
  HislipChannel(const HislipChannel&) = delete;
  HislipChannel& operator=(const HislipChannel&) = delete;
  platform::WatchedSocket socket;
  std::string peer;
  THislipClient* session = nullptr;
  bool isAsync = false;
  std::string initInput;  // the initialisation message being assembled
  platform::TimerId unpairedTimer = 0;
};

// What a session asks of its server.
class HislipSessionHost {
public:
  virtual ~HislipSessionHost() = default;
  // The one lock of the server.
  virtual bool Lock(THislipClient& session) = 0;
  virtual bool Unlock(THislipClient& session) = 0;
  virtual bool LockHeld() const = 0;
  virtual void RemoteState(int state) = 0;  // 0 local, 1 remote, 2 remote with local lockout
  // The session has ended and nothing of it is on the call stack any more.
  virtual void SessionEnded(THislipClient& session) = 0;
};

class THislipClient {
public:
  static constexpr std::size_t kSyncMaxPayload = 65536 / 2 - 16;  // 32,752
  static constexpr std::size_t kAsyncMaxPayload = 4096 / 2 - 16;  // 2,032
  static constexpr std::uint64_t kOutputMessageBytes = 1'048'576;

  THislipClient(HislipSessionHost& host, HislipChannel& sync, std::uint16_t sessionId, bool vendorFlag,
                const CommandHandlerTable& handlers = CommandHandlers());
  THislipClient(const THislipClient&) = delete;
  THislipClient& operator=(const THislipClient&) = delete;

  void SetAsyncSocket(HislipChannel& async);
  // A held session reads neither channel (the peer's messages wait in the sockets) until
  // released; it then handles what came, in order. Held is not idle: it waits for the program.
  void SetHeld(bool held);
  bool Held() const { return held_; }
  void OnSyncReady(platform::IoReady ready);
  void OnAsyncReady(platform::IoReady ready);
  // Either channel went away: the running message is aborted; the session reports its end
  // once nothing of it is on the call stack.
  void Close();

  CScpiParser& Parser() { return parser_; }
  std::uint16_t SessionId() const { return sessionId_; }
  bool Paired() const { return async_ != nullptr; }
  bool Ended() const { return ended_; }
  HislipChannel& SyncChannel() { return sync_; }
  HislipChannel* AsyncChannel() { return async_; }
  std::uint64_t MaximumMessageSize() const { return maxMessage_; }
  // What the queue of received messages holds against its bound (bookkeeping included), and
  // how many messages it holds.
  std::size_t QueuedBytes() const { return queuedBytes_; }
  std::size_t QueuedMessages() const { return queue_.size(); }
  // The most the session held at once (queue and response): a large one trims the allocator
  // when it ends.
  std::size_t PeakHeldBytes() const { return peakHeld_; }
  // When the paired session became idle, or nothing while it has a message, a reply or
  // output under way.
  std::optional<platform::TimePoint> IdleSince() const;

private:
  struct Message {
    std::string bytes;
    std::uint32_t id = 0xFFFFFFFF;
    bool complete = false;
    bool tooLarge = false;
    std::uint64_t arrival = 0;  // its place among the messages received, once complete
  };
  struct Input {
    std::string bytes;
    std::size_t pos = 0;
  };
  struct Received {
    HislipHeader header;
    std::string payload;
  };

  // Reads what the channel has; false when the session ended meanwhile.
  bool ReadChannel(HislipChannel& channel, Input& input);
  // The next complete message of the input, or nothing; ends the session on a bad header.
  std::optional<Received> NextMessage(Input& input, bool isAsync);
  void HandleSyncMessage(const Received& m);
  void HandleAsyncMessage(const Received& m);
  void AppendData(const Received& m, bool end);
  void Enqueue(Message message);
  void DropLastQueued();
  Message TakeFirstQueued();
  void NoteHeld();
  void CheckResponseRead(bool rmtDelivered);
  void ProcessQueue();
  void OnMessageEnded();
  void OnResponse(std::string_view response);
  void OnServiceRequest();
  bool ResponseInFlight() const;
  // A complete message that arrived after the response going out began: it interrupts that
  // response. Messages that were queued before it (held by the start-up, or sent together)
  // wait for it and are answered in order.
  bool HasInterruptingMessage() const;
  void MarkComplete(Message& message);
  void Interrupt();
  void KeepOnlyStartedMessage();
  void FlushOutput();
  // Sends what the socket takes of the response's message and then of the built messages;
  // false when it takes no more now or the session ended.
  bool SendSyncOutput();
  bool SyncSendWent(const platform::IoResult& r);
  std::size_t UnsentSyncBytes() const { return dataOut_.Unsent() + syncOut_.size() - syncSent_; }
  void SendSyncMessage(HislipType type, std::uint8_t control, std::uint32_t parameter, std::string_view payload = {});
  bool SendAsync(HislipType type, std::uint8_t control, std::uint32_t parameter, std::string_view payload = {});
  void FlushAsync();
  void SendFatalError(HislipFatal code, std::string_view text);
  void UpdateInterest();
  void FinishIfEnded();

  HislipSessionHost& host_;
  HislipChannel& sync_;
  HislipChannel* async_ = nullptr;
  CScpiParser parser_;
  const std::uint16_t sessionId_;
  const bool vendorFlag_;
  bool executing_ = false, ended_ = false, endReported_ = false, held_ = false;
  bool responseDelivered_ = false, deviceClear_ = false, assembling_ = false;
  bool responseOpen_ = false;  // a response is being packed or sent and was not interrupted
  std::uint64_t arrivals_ = 0;          // messages received complete so far
  std::uint64_t arrivalsAtResponse_ = 0;  // those received when the response going out began
  std::uint64_t maxMessage_ = kOutputMessageBytes;
  Input syncIn_, asyncIn_;
  std::deque<Message> queue_;
  // A queued message's bookkeeping: its entry and the heap block of its text.
  static constexpr std::size_t kQueuedMessageCost = sizeof(Message) + 16;
  std::size_t queuedBytes_ = 0;
  platform::EventLoop& loop_;
  platform::TimePoint lastActivity_;
  std::size_t peakHeld_ = 0;
  std::uint32_t runningId_ = 0xFFFFFFFF, currentId_ = 0xFFFFFFFF;
  std::string_view remaining_;  // response not yet packed, in the parser's buffer
  // The response's Data or DataEnd message going out, its payload in place; always ahead of
  // the built messages behind it.
  HislipDataOut dataOut_;
  // Built synchronous messages (control messages) not yet sent.
  std::string syncOut_;
  std::size_t syncSent_ = 0;
  std::string asyncOut_;
  std::size_t asyncSent_ = 0;
};

}  // namespace orbel
