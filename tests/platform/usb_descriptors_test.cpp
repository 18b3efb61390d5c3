/*
 * Feeds hand-built byte arrays to the descriptor readers and checks both what they extract and
 * what they refuse. Each reader takes a pointer and a size and returns an optional, so malformed
 * input shows as an empty result. No device is needed.
 */
#include "platform/usb/descriptors.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel::platform::usb {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(UsbDescriptors, DeviceDescriptorOnlyWhole) {
  // Two-byte fields are little endian: 0x26, 0x22 at offset 8 is vendor 0x2226.
  const Bytes good = {18, 1, 0, 2, 0xFF, 0, 0, 64, 0x26, 0x22, 0x38, 0, 0x00, 0x02, 1, 2, 3, 1};
  const auto ids = ReadDeviceDescriptor(good.data(), good.size());
  ASSERT_TRUE(ids);
  EXPECT_EQ(ids->vendor, 0x2226);
  EXPECT_EQ(ids->product, 0x0038);
  EXPECT_EQ(ids->release, 0x0200);
  Bytes wrongLength = good, wrongType = good;
  wrongLength[0] = 17;
  wrongType[1] = 2;
  for (const Bytes& b : {wrongLength, wrongType, Bytes(good.begin(), good.end() - 1), Bytes{}})
    EXPECT_FALSE(ReadDeviceDescriptor(b.data(), b.size()));
  // The size has to match exactly: one byte too many is refused even though the length byte still
  // says 18.
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_FALSE(ReadDeviceDescriptor(longer.data(), longer.size()));
}

TEST(UsbDescriptors, BulkEndpointsOfInterfaceZeroWithinTheBytes) {
  const Bytes config = {9, 2, 55, 0, 2, 1, 0, 0x80, 50,
                        9, 4, 0, 0, 3, 0xFF, 0, 0, 0,
                        7, 5, 0x81, 3, 8, 0, 1,      // interrupt in: not bulk
                        7, 5, 0x02, 2, 0, 2, 0,
                        7, 5, 0x86, 2, 0, 2, 0,
                        9, 4, 1, 0, 1, 0xFF, 0, 0, 0,
                        7, 5, 0x88, 2, 0, 2, 0};     // another interface's
  // Byte 2 of the configuration states this total: 9 + 9 + 3 * 7 + 9 + 7 = 55.
  ASSERT_EQ(config.size(), 55u);
  const auto eps = FindBulkEndpoints(config.data(), config.size());
  ASSERT_TRUE(eps);
  EXPECT_EQ(eps->out, 0x02);
  EXPECT_EQ(eps->in, 0x86);
  EXPECT_EQ(ConfigurationTotalLength(config.data(), 9), 55);

  struct Case { const char* what; Bytes bytes; };
  const Case hostile[] = {
      {"length zero", {9, 2, 18, 0, 1, 1, 0, 0x80, 50, 0, 4}},
      {"length one", {1}},
      {"runs past the end", {9, 2, 18, 0, 1, 1, 0, 0x80, 50, 9, 4, 0, 0}},
  };
  for (const auto& c : hostile) EXPECT_FALSE(FindBulkEndpoints(c.bytes.data(), c.bytes.size())) << c.what;
  // Short descriptors are stepped over, never read beyond their length.
  const Bytes truncatedEndpoint = {9, 4, 0, 0, 1, 0xFF, 0, 0, 0, 3, 5, 0x02};
  const auto none = FindBulkEndpoints(truncatedEndpoint.data(), truncatedEndpoint.size());
  // The 3-byte endpoint descriptor ends before its attributes, so it is skipped although its
  // address 0x02 is there. The result exists, with 0 standing for no endpoint found.
  ASSERT_TRUE(none);
  EXPECT_EQ(none->out, 0);

  // The total is the little-endian pair at offset 2, so 0x01, 0x04 is 1025. The last row has a
  // plausible total but only 4 of the 9 header bytes.
  const Case totals[] = {
      {"below 9", {9, 2, 8, 0, 1, 1, 0, 0x80, 50}},
      {"above the limit", {9, 2, 0x01, 0x04, 1, 1, 0, 0x80, 50}},
      {"not a configuration", {9, 4, 32, 0, 1, 1, 0, 0x80, 50}},
      {"too few bytes", {9, 2, 32, 0}},
  };
  for (const auto& c : totals) EXPECT_FALSE(ConfigurationTotalLength(c.bytes.data(), c.bytes.size())) << c.what;
}

}  // namespace
}  // namespace orbel::platform::usb
