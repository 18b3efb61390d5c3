#include "link/transports/firmware_upload.h"
#include "link/threads/in_thread.h"
#include "support/link/firmware_text.h"
#include "support/link/link_test_support.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

// Records the control transfers and RAM writes (as request 0xA0, value the address, index 0)
// with their data; fails the one numbered failAt (1-based) when set.
class RecordingTransport final : public TScriptedTransport {
public:
  RecordingTransport() : TScriptedTransport(std::make_shared<TScriptedModule>()) {}
  struct Call { int request, value, index, length; };
  std::vector<Call> calls;
  std::vector<std::vector<std::uint8_t>> data;
  int failAt = 0;
  bool ControlTransfer(int, std::uint8_t r, std::uint16_t v, std::uint16_t i, std::uint8_t, void* buffer,
                       std::uint16_t len, int*) override {
    return Record({r, v, i, len}, buffer, len);
  }
  bool WriteRam(int, const void* buffer, std::size_t length, std::uint16_t address) override {
    return Record({0xA0, address, 0, static_cast<int>(length)}, buffer, length);
  }

private:
  bool Record(Call call, const void* buffer, std::size_t length) {
    calls.push_back(call);
    const auto* b = static_cast<const std::uint8_t*>(buffer);
    data.emplace_back(b, b + (b ? length : 0));
    return static_cast<int>(calls.size()) != failAt;
  }
};

std::vector<std::tuple<int, int, int, int>> Tuples(const std::vector<RecordingTransport::Call>& calls) {
  std::vector<std::tuple<int, int, int, int>> t;
  for (const auto& c : calls) t.emplace_back(c.request, c.value, c.index, c.length);
  return t;
}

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
  EXPECT_EQ(t.calls[0].request, 17);
}

TEST(FirmwareUpload, DspImageIsDecodedAndSentInPiecesOfAtMost1024) {
  std::string text;
  for (int i = 0; i < 2500; ++i) text += "0x" + std::string(i % 2 ? "A5" : "0f") + (i % 3 ? "\r\n" : "\n\n");
  const auto image = DecodeDspImage("DSPFirmwareU7312_LP", text);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->size(), 2500u);
  EXPECT_EQ((*image)[0], 0x0F);
  EXPECT_EQ((*image)[1], 0xA5);
  RecordingTransport t;
  EXPECT_TRUE(UploadDspImageBytes(t, 0, *image));
  EXPECT_EQ(Tuples(t.calls), (std::vector<std::tuple<int, int, int, int>>{
                                 {8, 0, 1024, 1024}, {8, 1024, 1024, 1024}, {8, 2048, 452, 452}}));
  // Binary images are taken as they are; a malformed line or an empty image fails.
  EXPECT_EQ(DecodeDspImage("DSPFirmware7614", "0x12")->size(), 4u);
  EXPECT_FALSE(DecodeDspImage("DSPFirmwareU7312_LP", "0x12\r\n0xZZ\r\n"));
  EXPECT_FALSE(DecodeDspImage("DSPFirmwareU7312_LP", "12\r\n"));
  // Blanks around a line are dropped, the digits read in either case; a sign, a third digit,
  // a character beside a digit or one digit alone is malformed.
  EXPECT_EQ(DecodeDspImage("DSPFirmwareU7312_LP", " \t0XaB \r\n0x9c\t")->at(0), 0xAB);
  EXPECT_EQ(DecodeDspImage("DSPFirmwareU7312_LP", "0XaB\r\n0x9c\t")->at(1), 0x9C);
  for (const char* bad : {"0x+1", "0x123", "0x1G", "0x1@", "0x1`", "0x1", "0x 1", "0y12"})
    EXPECT_FALSE(DecodeDspImage("DSPFirmwareU7312_LP", bad)) << bad;
  EXPECT_FALSE(UploadDspImageBytes(t, 0, {}));
}

using Calls = std::vector<std::tuple<int, int, int, int>>;

TEST(FirmwareUpload, EzFirmwareHoldsTheControllerInResetWhileItsRecordsGo) {
  const std::string firmware = IntelHexText({{0x0000, {0x02, 0x10, 0x00}}, {0x1000, {1, 2, 3, 4}}, {0, {}, 1}});
  std::string badChecksum = IntelHexText({{0x0100, {0x55}}});
  badChecksum[badChecksum.size() - 3] ^= 1;
  const Calls reset = {{0xA0, 0xE600, 0, 1}};
  struct Case { const char* what; std::string text; bool ok; Calls calls; };
  const Case cases[] = {
      // The end-of-file record goes as a write of no bytes at 0 before the release.
      {"firmware", firmware + "\r\n", true,
       {{0xA0, 0xE600, 0, 1}, {0xA0, 0, 0, 3}, {0xA0, 0x1000, 0, 4}, {0xA0, 0, 0, 0}, {0xA0, 0xE600, 0, 1}}},
      {"missing resource", "", false, {}},
      {"line shorter than its count", ":0401000001\r\n", false, reset},
      {"digit not hexadecimal", ":01010000G5A9\r\n", false, reset},
      {"bad checksum", badChecksum, false, reset},
      {"no colon", "01010000559A\r\n", false, reset},
  };
  for (const auto& c : cases) {
    RecordingTransport t;
    EXPECT_EQ(UploadEzFirmwareText(t, 0, c.text), c.ok) << c.what;
    EXPECT_EQ(Tuples(t.calls), c.calls) << c.what;
  }
  RecordingTransport t;
  ASSERT_TRUE(UploadEzFirmwareText(t, 0, firmware));
  EXPECT_EQ(t.data.front(), std::vector<std::uint8_t>{1});
  EXPECT_EQ(t.data[2], (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(t.data.back(), std::vector<std::uint8_t>{0});
  // A failed write stops the upload with the processor still held.
  RecordingTransport failing;
  failing.failAt = 2;
  EXPECT_FALSE(UploadEzFirmwareText(failing, 0, firmware));
  EXPECT_EQ(failing.calls.size(), 2u);
}

TEST(FirmwareUpload, BlockDspImageGoesInPiecesOf128WordsBetweenRequests7And10) {
  std::vector<std::uint8_t> words300(1200);
  for (std::size_t i = 0; i < words300.size(); ++i) words300[i] = static_cast<std::uint8_t>(i);
  struct Case { const char* what; std::string text; bool ok; Calls calls; };
  const Case cases[] = {
      {"end flag first", BlockDspImageText({}), true, {{7, 0, 0, 0}, {10, 0, 0, 0}}},
      {"300 words", BlockDspImageText({{0, 0x10000 + 0x100, 300, words300}}), true,
       {{7, 0, 0, 0}, {8, 0x100, 128, 512}, {8, 0x180, 128, 512}, {8, 0x200, 44, 176}, {10, 0, 0, 0}}},
      {"flags 5 not sent", BlockDspImageText({{5, 0x40, 1, {1, 2, 3, 4}}, {1, 0x50, 1, {5, 6, 7, 8}}}), true,
       {{7, 0, 0, 0}, {8, 0x50, 1, 4}, {10, 0, 0, 0}}},
      {"zero words", BlockDspImageText({{4, 0x20, 3, {}}, {0, 0x30, 0, {}}}), true,
       {{7, 0, 0, 0}, {8, 0x20, 3, 12}, {10, 0, 0, 0}}},
      {"no end flag", BlockDspImageText({{0, 0x50, 1, {5, 6, 7, 8}}}, false), false, {}},
      {"missing resource", "", false, {}},
      {"2501 words", BlockDspImageText({{4, 0, 2501, {}}}), false, {}},
      {"truncated block", BlockDspImageText({{0, 0x50, 2, {5, 6, 7, 8}}}, false), false, {}},
      {"line not a byte", "00\r\n00\r\n0x02\r\n", false, {}},
  };
  for (const auto& c : cases) {
    RecordingTransport t;
    EXPECT_EQ(UploadBlockDspImageText(t, 0, c.text), c.ok) << c.what;
    EXPECT_EQ(Tuples(t.calls), c.calls) << c.what;
  }
  RecordingTransport t;
  ASSERT_TRUE(UploadBlockDspImageText(t, 0, BlockDspImageText({{4, 0x20, 1, {}}, {0, 0x60, 300, words300}})));
  EXPECT_EQ(t.data[1], std::vector<std::uint8_t>(4, 0));
  EXPECT_EQ(t.data[4], std::vector<std::uint8_t>(words300.begin() + 1024, words300.end()));
  // A block whose last piece fails ends the image without request 10.
  RecordingTransport failing;
  failing.failAt = 2;
  EXPECT_FALSE(UploadBlockDspImageText(failing, 0, BlockDspImageText({{0, 0x60, 300, words300}})));
  EXPECT_EQ(Tuples(failing.calls), (Calls{{7, 0, 0, 0}, {8, 0x60, 128, 512}}));
}

TEST(FirmwareUpload, LoadersReadTheirResourcesThroughTheEnvironment) {
  TTestEnvironment env;
  env.resources["EzFw"] = IntelHexText({{0, {0x02}}, {0, {}, 1}});
  env.resources["BlockDsp"] = BlockDspImageText({});
  TUsbFirmwareLoaders loaders(env);
  RecordingTransport t;
  EXPECT_TRUE(loaders.UploadEzFirmware(t, 0, "EzFw"));
  EXPECT_TRUE(loaders.UploadBlockDspImage(t, 0, "BlockDsp"));
  EXPECT_EQ(t.calls.size(), 6u);
  RecordingTransport none;
  EXPECT_FALSE(loaders.UploadEzFirmware(none, 0, "NotShipped"));
  EXPECT_FALSE(loaders.UploadBlockDspImage(none, 0, "NotShipped"));
  EXPECT_TRUE(none.calls.empty());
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
  TThreadsWindow window(loop.Poster(), {[&](int w) { failures = w; }, {}});
  TInThread t("x", window, [] { return std::make_unique<LyingTransport>(); }, 48);
  ASSERT_TRUE(loop.RunUntil([&] { return failures >= 0; }));
  EXPECT_EQ(failures, kInThreadFailure);
  t.WaitFor();
  EXPECT_TRUE(t.Finished());
  std::lock_guard lock(t.Lock());
  EXPECT_TRUE(t.Replies().empty());
}

}  // namespace
}  // namespace orbel::test
