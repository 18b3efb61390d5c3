#pragma once
// CSocketClient: one raw-socket SCPI connection. It cuts the received bytes into lines, runs
// them one after the other through its own parser and sends each response back. A line runs
// only once the previous response has been handed to the socket, so a client that never reads
// stops being read. A burst runs in slices of lines, the loop serving the others in between.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/watched_socket.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

class KeptResponseMemory;

class CSocketClient {
public:
  // onEnded runs once the connection has closed and nothing of it is on the call stack any
  // more; the owner then destroys it (posted, never from inside that call). A large response
  // takes its memory from keptResponse and leaves it there (none when null; it outlives this).
  CSocketClient(platform::EventLoop& loop, platform::UniqueFd fd, const CommandHandlerTable& handlers,
                std::function<void(CSocketClient&)> onEnded, KeptResponseMemory* keptResponse);
  CSocketClient(const CSocketClient&) = delete;
  CSocketClient& operator=(const CSocketClient&) = delete;

  CScpiParser& Parser() { return parser_; }
  // A held connection reads nothing (the peer's input waits in the socket) until released;
  // it then runs what came, in order. Held is not idle: it waits for the program.
  void SetHeld(bool held);
  bool Held() const { return held_; }
  // Ends the connection; a running message is aborted and ends without a response.
  void Close();
  bool Ended() const { return ended_; }
  std::size_t BufferCapacity() const { return input_.size(); }
  // Memory held for the peer's input and the line being run, bookkeeping included.
  std::size_t HeldInputBytes() const { return input_.capacity() + running_.capacity(); }
  // The most this connection held at once (input and response): a large one trims the
  // allocator when it ends.
  std::size_t PeakHeldBytes() const { return peakHeld_; }
  // When the connection became idle, or nothing while it has a line, a message or a reply
  // under way.
  std::optional<platform::TimePoint> IdleSince() const;

private:
  void OnReady(platform::IoReady ready);
  void OnReceive();
  bool MakeRoom();
  void ScanReceived(std::size_t from);
  bool HasCompleteLine() const { return lastLineEnd_ != kNoLine; }
  void ProcessQueue();
  void OnMessageEnded();
  void RunNextLine();
  void ContinueLater();
  void CloseIfPeerGone();
  void NoteHeld(std::size_t responseBytes);
  void SendPending();
  void OnResponse(std::string_view response);
  void UpdateInterest();
  void FinishIfEnded();

  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

  platform::EventLoop& loop_;
  platform::WatchedSocket socket_;
  CScpiParser parser_;
  std::function<void(CSocketClient&)> onEnded_;
  std::vector<char> input_;          // grows as used, up to the program message bound
  std::size_t begin_ = 0;            // first byte not yet run
  std::size_t filled_ = 0;
  // The last line feed received (kNoLine when no complete line waits). Only it is kept: each
  // line's own end is found when it runs, so a flood of line ends costs no memory.
  std::size_t lastLineEnd_ = kNoLine;
  bool discarding_ = false;          // after an over-long line: dropping up to its line feed
  bool allocationFailed_ = false;
  std::string running_;              // the line being run (the input may move meanwhile)
  std::string_view pending_;         // unsent rest of the response, in the parser's buffer
  bool processing_ = false;
  bool held_ = false;
  bool ended_ = false;
  bool peerClosed_ = false;  // the peer sent its last byte: no more reading
  bool endReported_ = false;
  bool continuePosted_ = false;      // the rest of a burst runs from a posted callback
  platform::TimePoint lastActivity_;
  std::size_t peakHeld_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orbel
