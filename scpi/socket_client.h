#pragma once
// CSocketClient: one raw-socket SCPI connection. It cuts the received bytes into lines, runs
// them one after the other through its own parser and sends each response back. A line runs
// only once the previous response has been handed to the socket, so a client that never reads
// stops being read.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/watched_socket.h"
#include "scpi/scpi_parser.h"

namespace orbel {

class CSocketClient {
public:
  // onEnded runs once the connection has closed and nothing of it is on the call stack any
  // more; the owner then destroys it (posted, never from inside that call).
  CSocketClient(platform::EventLoop& loop, platform::UniqueFd fd, const CommandHandlerTable& handlers,
                std::function<void(CSocketClient&)> onEnded);
  CSocketClient(const CSocketClient&) = delete;
  CSocketClient& operator=(const CSocketClient&) = delete;

  CScpiParser& Parser() { return parser_; }
  // Ends the connection; a running message is aborted and ends without a response.
  void Close();
  bool Ended() const { return ended_; }
  std::size_t BufferCapacity() const { return input_.size(); }

private:
  void OnReady(platform::IoReady ready);
  void OnReceive();
  bool MakeRoom();
  void ScanReceived(std::size_t from);
  void ProcessQueue();
  void OnMessageEnded();
  void SendPending();
  void OnResponse(std::string_view response);
  void UpdateInterest();
  void FinishIfEnded();

  platform::WatchedSocket socket_;
  CScpiParser parser_;
  std::function<void(CSocketClient&)> onEnded_;
  std::vector<char> input_;          // grows as used, up to the program message bound
  std::size_t begin_ = 0;            // first byte not yet run
  std::size_t filled_ = 0;
  std::deque<std::size_t> lineEnds_;  // line feeds of the complete lines, in order
  bool discarding_ = false;          // after an over-long line: dropping up to its line feed
  bool allocationFailed_ = false;
  std::string running_;              // the line being run (the input may move meanwhile)
  std::string_view pending_;         // unsent rest of the response, in the parser's buffer
  bool processing_ = false;
  bool ended_ = false;
  bool endReported_ = false;
};

}  // namespace orbel
