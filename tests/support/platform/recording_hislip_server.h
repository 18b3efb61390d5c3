#pragma once
// A HiSLIP server on a thread of its own for the VISA client's and the driver library's tests:
// it records every message exactly as it came (type, control, parameter, payload) and every
// program message's text, and answers each program message as the script says: a text (sent
// as Data messages of at most `replyPiece` bytes and a DataEnd), raw bytes (hostile headers),
// nothing (a stall), or a dropped connection. Queries without a scripted answer get the
// analyzer's usual ones (":SYSTem:READy?" 1, "*IDN?", ":SYST:ERR?" no error).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/unique_fd.h"
#include "platform/visa/hislip_messages.h"

namespace orbel::test {

struct HislipReply {
  std::optional<std::string> text;  // sent as the response
  std::string raw;                  // sent as it is (after the text, if any)
  bool drop = false;                // the connection closes after what is sent
  static HislipReply Text(std::string t) { return {std::move(t), {}, false}; }
  static HislipReply Silence() { return {}; }
};

class RecordingHislipServer {
public:
  struct Message {
    bool async = false;
    HislipHeader header;
    std::string payload;
  };
  // The answer to a program message; nothing gives the default answer.
  using Script = std::function<std::optional<HislipReply>(const std::string& text)>;

  explicit RecordingHislipServer(Script script = {}, std::uint64_t maximumMessage = 1 << 20);
  ~RecordingHislipServer();
  RecordingHislipServer(const RecordingHislipServer&) = delete;
  RecordingHislipServer& operator=(const RecordingHislipServer&) = delete;

  std::uint16_t Port() const { return port_; }
  std::string Resource() const;
  void SetScript(Script script);
  void SetReplyPiece(std::size_t bytes) { replyPiece_ = bytes; }
  // Called with each program message before it is answered (on the server's thread).
  void SetOnText(std::function<void(const std::string&)> onText);

  std::vector<std::string> Texts() const;
  std::vector<Message> Messages() const;
  // Connections accepted so far, and whether every one has closed again within the time.
  int Connections() const { return connections_; }
  bool WaitForNoOpenConnection(std::chrono::milliseconds timeout);
  int DeviceClears() const { return deviceClears_; }
  void ClearRecord();

private:
  void run();
  void serveSync(int fd);
  void handle(int fd, bool async, const HislipHeader& h, const std::string& payload);
  void answer(int fd, const std::string& text, std::uint32_t id);

  platform::UniqueFd listen_, wake_, wakeSend_;
  std::uint16_t port_ = 0;
  std::uint64_t maximumMessage_;
  std::atomic<std::size_t> replyPiece_{1 << 20};
  mutable std::mutex mutex_;
  Script script_;
  std::function<void(const std::string&)> onText_;
  std::vector<std::string> texts_;
  std::vector<Message> messages_;
  std::atomic<int> connections_{0};
  std::atomic<int> deviceClears_{0};
  int open_ = 0;  // under mutex_
  std::condition_variable openChanged_;
  std::string assembling_;
  bool dropNow_ = false;  // the server's thread only
  std::thread thread_;
};

}  // namespace orbel::test
