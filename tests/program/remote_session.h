#pragma once
// One remote session of the built program, whichever way it travels: the raw socket through
// our line client, HiSLIP through our HiSLIP client, or the raw socket through pyvisa with
// pyvisa-py (a small Python bridge that our line client talks to). A scripted scenario runs
// unchanged over each.
#include <poll.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ipc/process.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"
#include "support/temp_dir.h"

namespace orbel::test {

class RemoteSession {
public:
  virtual ~RemoteSession() = default;
  virtual bool Connected() const = 0;
  // Program messages, each ended by a line feed.
  virtual bool Send(std::string_view text) = 0;
  // The reply line without its line feed; nothing when none came.
  virtual std::optional<std::string> Query(std::string_view text) = 0;
  // The next response as a definite-length block, without its line feed.
  virtual std::optional<std::string> ReadBlock() = 0;
};

class LineSession : public RemoteSession {
public:
  explicit LineSession(std::uint16_t port) { connected_ = client_.Connect(port); }
  bool Connected() const override { return connected_ && client_.Connected(); }
  bool Send(std::string_view text) override { return client_.Send(text); }
  std::optional<std::string> Query(std::string_view text) override { return client_.Query(text); }
  std::optional<std::string> ReadBlock() override { return client_.ReadBlock(); }

private:
  LineClient client_;
  bool connected_ = false;
};

// HiSLIP carries whole messages: the line feeds of the line form come off on the way out, and
// the response's own line feed on the way in.
class HislipSession : public RemoteSession {
public:
  explicit HislipSession(std::uint16_t port) { connected_ = client_.Connect(port); }
  bool Connected() const override { return connected_; }
  bool Send(std::string_view text) override {
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return client_.Write(text);
  }
  std::optional<std::string> Query(std::string_view text) override {
    Send(text);
    return Response();
  }
  std::optional<std::string> ReadBlock() override {
    std::optional<std::string> block = Response();
    if (block && (block->empty() || (*block)[0] != '#')) return std::nullopt;
    return block;
  }

private:
  std::optional<std::string> Response() {
    std::optional<std::string> reply = client_.ReadResponse();
    if (reply && !reply->empty() && reply->back() == '\n') reply->pop_back();
    return reply;
  }
  HislipClient client_;
  bool connected_ = false;
};

// The bridge: one line per message from our client ("W" and the message, "Q" and a query,
// "B" for the next response as a block), each handed to pyvisa on the program's raw socket.
// A query's reply comes back as a line, a block as "#8", its size and its bytes. It ends
// when our client goes, or with pyvisa's own error (our client then sees the link end).
inline constexpr const char* kPyvisaBridge = R"(import os, socket, sys, pyvisa
rm = pyvisa.ResourceManager('@py')
s = rm.open_resource('TCPIP::127.0.0.1::%s::SOCKET' % sys.argv[1], read_termination='\n',
                     write_termination='\n', timeout=60000)
server = socket.socket()
server.bind(('127.0.0.1', 0))
server.listen(1)
with open(sys.argv[2] + '.next', 'w') as f:
    f.write(str(server.getsockname()[1]))
os.rename(sys.argv[2] + '.next', sys.argv[2])
conn, _ = server.accept()
link = conn.makefile('rwb')
for line in link:
    op, text = line[:1], line[1:].rstrip(b'\n').decode()
    if op == b'W':
        s.write(text)
    elif op == b'Q':
        link.write((s.query(text) + '\n').encode())
    elif op == b'B':
        data = s.read_binary_values(datatype='B', container=bytes)
        link.write(b'#8%08d' % len(data) + data + b'\n')
    link.flush()
)";

class PyvisaSession : public RemoteSession {
public:
  explicit PyvisaSession(std::uint16_t port) {
    const std::filesystem::path portFile = folder_ / "bridge_port";
    bridge_ = platform::ChildProcess::spawn(
        "/usr/bin/python3", {"python3", "-c", kPyvisaBridge, std::to_string(port), portFile.string()}, false);
    if (!bridge_) return;
    // The bridge names its port once pyvisa has connected; polled a bounded number of times.
    for (int round = 0; round < 1500 && !std::filesystem::exists(portFile) && bridge_->running(); ++round)
      ::poll(nullptr, 0, 20);
    if (!std::filesystem::exists(portFile)) return;
    const std::string text = readFile(portFile);
    connected_ = !text.empty() && client_.Connect(static_cast<std::uint16_t>(std::stoi(text)));
  }
  ~PyvisaSession() override {
    client_.Disconnect();
    if (bridge_) {
      bridge_->terminate();
      bridge_->wait();
    }
  }
  bool Connected() const override { return connected_ && client_.Connected(); }
  // Several messages in one text go one by one, as pyvisa writes each with its own end.
  bool Send(std::string_view text) override {
    bool ok = true;
    while (!text.empty()) {
      const std::size_t lf = text.find('\n');
      const std::string_view message = text.substr(0, lf);
      if (!message.empty()) ok = client_.Send("W" + std::string(message) + "\n") && ok;
      text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    }
    return ok;
  }
  std::optional<std::string> Query(std::string_view text) override {
    if (!client_.Send("Q" + std::string(text) + "\n")) return std::nullopt;
    return client_.ReadLine();
  }
  std::optional<std::string> ReadBlock() override {
    if (!client_.Send("B\n")) return std::nullopt;
    return client_.ReadBlock();
  }

private:
  TempDir folder_{"orbel-pyvisa-bridge"};
  std::optional<platform::ChildProcess> bridge_;
  LineClient client_;
  bool connected_ = false;
};

}  // namespace orbel::test
