#pragma once
// A connection on a scripted module behind a stand-in PXI transport.
#include "foundation/abort.h"
#include "link/device.h"
#include "link/transports/pxi_transport.h"
#include "link/threads/scanner_threads.h"
#include "support/link/link_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>

namespace orbel::test {

class LinkFixture : public ::testing::Test {
protected:
  LinkFixture() { AddFakePxiImages(env); }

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
