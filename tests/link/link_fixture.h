#pragma once
// A connection on a scripted module behind a stand-in PXI transport: the boot and the uploads
// succeed, every transfer goes to the module.
#include "foundation/abort.h"
#include "link/device.h"
#include "link/pxi_transport.h"
#include "link/scanner_threads.h"
#include "support/link/link_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>

namespace orbel::test {

class TFakePxi final : public TPxiTransport {
public:
  explicit TFakePxi(std::shared_ptr<TScriptedModule> module) : inner_(module), module_(std::move(module)) {}
  bool Open(int& h, const std::string& n, bool f) override { return inner_.Open(h, n, f); }
  void Close(int h) override { inner_.Close(h); }
  bool IsDeviceReady(int) override { return false; }
  TBulkWriteResult BulkWrite(int h, const void* b, std::size_t c) override { return inner_.BulkWrite(h, b, c); }
  bool BulkRead(int h, void* b, std::size_t c, std::size_t& r) override { return inner_.BulkRead(h, b, c, r); }
  bool ControlTransfer(int h, std::uint8_t rq, std::uint16_t v, std::uint16_t i, std::uint8_t d, void* b,
                       std::uint16_t l, int* t) override {
    return inner_.ControlTransfer(h, rq, v, i, d, b, l, t);
  }
  bool AbortPipe(int h, int p) override { return inner_.AbortPipe(h, p); }
  bool GetIds(int, std::uint16_t&, std::uint16_t&, std::uint16_t&) override { return false; }
  bool WriteRam(int, const void*, std::size_t, std::uint16_t) override { return false; }
  bool Boot(const std::string&) override { return bootOk; }
  void FlushInput(int) override {}
  void SetCloseSession(bool) override {}
  int HardwareRevision() const override { return 1; }
  bool SetTriggerLines(int, std::uint32_t, std::uint32_t) override { return true; }

  bool bootOk = true;

private:
  TScriptedTransport inner_;
  std::shared_ptr<TScriptedModule> module_;
};

class LinkFixture : public ::testing::Test {
protected:
  LinkFixture() {
    env.resources["DSPFirmwareU7312_LP"] = "0x01\r\n0x02\r\n";
    env.resources["U7312FPGA"] = std::string(100, 'F');
  }

  // With a pacing loop the link posts to that loop and paces its data notices on its timers;
  // without one it posts to the test loop and every notice goes out at once.
  std::unique_ptr<TScannerThreads> MakeLink(platform::EventLoop* pacing = nullptr) {
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    if (pacing) {
      ctx.Poster = [pacing](std::function<void()> fn) { pacing->post(std::move(fn)); };
      ctx.PacingLoop = pacing;
    }
    auto module = this->module;
    ctx.Transports = [module] { return std::make_unique<TFakePxi>(module); };
    auto link = std::make_unique<TScannerThreads>(std::move(ctx));
    link->OnData = [this, l = link.get()] {
      ++dataNotices;
      if (l->LockReplies()) {
        for (const TReply& r : l->Replies()) received.push_back(r);
        l->ConsumeReplies();
      }
    };
    link->OnDisconnected = [this](TScannerThreads&) { ++disconnects; };
    link->OnClosed = [this](TScannerThreads&) { ++closes; };
    return link;
  }

  // Closes within the bound or fails the test.
  static bool ClosesPromptly(TScannerThreads& link) {
    auto done = std::async(std::launch::async, [&] { link.Close(); });
    return done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  }

  TDevice device;
  TTestEnvironment env;
  TTestLoop loop;
  std::shared_ptr<TScriptedModule> module = std::make_shared<TScriptedModule>();
  std::vector<TReply> received;
  int dataNotices = 0;
  int disconnects = 0;
  int closes = 0;
};

}  // namespace orbel::test
