/*
 * Checks how FPGA and DSP images are cut into control transfers, and how the input thread ends
 * when a read reports an impossible length. The transports derive from the scripted one and
 * override a single call each: one records the transfers and can fail a chosen one, the other
 * returns a false byte count.
 */
#include "link/firmware_upload.h"
#include "link/in_thread.h"
#include "support/link/link_test_support.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

// Records the control transfers; fails the one numbered failAt (1-based) when set.
class RecordingTransport final : public TScriptedTransport {
public:
  RecordingTransport() : TScriptedTransport(std::make_shared<TScriptedModule>()) {}
  struct Call { int request, value, index, length; };
  std::vector<Call> calls;
  // Zero never matches, because the count is at least 1 once a call has been recorded.
  int failAt = 0;
  bool ControlTransfer(int, std::uint8_t r, std::uint16_t v, std::uint16_t i, std::uint8_t, void*,
                       std::uint16_t len, int*) override {
    // Recorded before the result is decided, so a failed transfer appears in the list too.
    calls.push_back({r, v, i, len});
    return static_cast<int>(calls.size()) != failAt;
  }
};

// Call has no equality operator; tuples in the order request, value, index, length can be compared
// as whole lists.
std::vector<std::tuple<int, int, int, int>> Tuples(const std::vector<RecordingTransport::Call>& calls) {
  std::vector<std::tuple<int, int, int, int>> t;
  for (const auto& c : calls) t.emplace_back(c.request, c.value, c.index, c.length);
  return t;
}

// The value flags the first piece and the index the last. The last piece must be shorter than 4096
// bytes, so 8192 bytes need a third, empty transfer to carry the flag, while 10 bytes go out in
// one piece with both flags set.
TEST(FirmwareUpload, FpgaImagePiecesCarryFirstAndLastFlags) {
  struct Case { std::size_t size; std::vector<std::tuple<int, int, int, int>> calls; };
  const Case cases[] = {
      {8192, {{16, 1, 0, 4096}, {16, 0, 0, 4096}, {16, 0, 1, 0}}},
      {5000, {{16, 1, 0, 4096}, {16, 0, 1, 904}}},
      {10, {{16, 1, 1, 10}}},
  };
  for (const auto& c : cases) {
    RecordingTransport t;
    EXPECT_TRUE(UploadFpgaImageBytes(t, 0, 0, std::string(c.size, 'x')));
    EXPECT_EQ(Tuples(t.calls), c.calls) << c.size;
  }
  RecordingTransport t;
  EXPECT_FALSE(UploadFpgaImageBytes(t, 0, 1, ""));
  EXPECT_TRUE(t.calls.empty());
  t.failAt = 1;
  EXPECT_FALSE(UploadFpgaImageBytes(t, 0, 1, std::string(9000, 'x')));
  EXPECT_EQ(t.calls.size(), 1u);  // stops at the first failure
  // The third argument selects the request: 0 sends 16, as in the cases above, and 1 sends 17.
  EXPECT_EQ(t.calls[0].request, 17);
}

TEST(FirmwareUpload, DspImageIsDecodedAndSentInPiecesOfAtMost1024) {
  std::string text;
  // Mixes upper and lower case digits, CRLF ends and doubled LF ends. Blank lines must add no
  // byte, so 2500 values decode to 2500 bytes.
  for (int i = 0; i < 2500; ++i) text += "0x" + std::string(i % 2 ? "A5" : "0f") + (i % 3 ? "\r\n" : "\n\n");
  const auto image = DecodeDspImage("DSPFirmwareU7312_LP", text);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->size(), 2500u);
  EXPECT_EQ((*image)[0], 0x0F);
  EXPECT_EQ((*image)[1], 0xA5);
  RecordingTransport t;
  EXPECT_TRUE(UploadDspImageBytes(t, 0, *image));
  // The value is the offset and the index repeats the length: 2500 = 1024 + 1024 + 452, with the
  // last piece at 2048.
  EXPECT_EQ(Tuples(t.calls), (std::vector<std::tuple<int, int, int, int>>{
                                 {8, 0, 1024, 1024}, {8, 1024, 1024, 1024}, {8, 2048, 452, 452}}));
  // Binary images are taken as they are; a malformed line or an empty image fails.
  EXPECT_EQ(DecodeDspImage("DSPFirmware7614", "0x12")->size(), 4u);
  EXPECT_FALSE(DecodeDspImage("DSPFirmwareU7312_LP", "0x12\r\n0xZZ\r\n"));
  EXPECT_FALSE(DecodeDspImage("DSPFirmwareU7312_LP", "12\r\n"));
  EXPECT_FALSE(UploadDspImageBytes(t, 0, {}));
}

// A transport that claims more bytes than it was given room for.
class LyingTransport final : public TScriptedTransport {
public:
  LyingTransport() : TScriptedTransport(std::make_shared<TScriptedModule>()) {}
  bool BulkRead(int, void*, std::size_t capacity, std::size_t& received) override {
    received = capacity + 48;
    return true;
  }
};

TEST(InThreadInput, ImpossibleReadLengthEndsTheThreadWithAReport) {
  TTestLoop loop;
  int failures = -1;
  // The initial -1 means that no report has arrived, so the loop runs until the window's callback
  // delivers one.
  TThreadsWindow window(loop.Poster(), {[&](int w) { failures = w; }, {}});
  TInThread t("x", window, [] { return std::make_unique<LyingTransport>(); }, 48);
  ASSERT_TRUE(loop.RunUntil([&] { return failures >= 0; }));
  EXPECT_EQ(failures, kInThreadFailure);
  t.WaitFor();
  EXPECT_TRUE(t.Finished());
  // Replies() is read under the thread's lock. The claimed bytes must not have been turned into
  // records.
  std::lock_guard lock(t.Lock());
  EXPECT_TRUE(t.Replies().empty());
}

}  // namespace
}  // namespace orbel::test
