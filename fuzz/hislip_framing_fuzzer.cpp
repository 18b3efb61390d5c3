// A HiSLIP byte stream cut into messages as a channel reads it: each 16-byte header is read
// from a buffer of exactly its size, a header that is not one ends the stream, and every
// message read encodes back to the bytes it came from, whatever its type and length.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "platform/visa/hislip_messages.h"

ORBEL_FUZZ_TARGET(hislip_framing, data, size) {
  using namespace orbel;
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  std::size_t pos = 0;
  while (stream.size() - pos >= kHislipHeaderBytes) {
    // Its own allocation, so that a read past the header is caught.
    const auto head = std::make_unique<char[]>(kHislipHeaderBytes);
    std::memcpy(head.get(), stream.data() + pos, kHislipHeaderBytes);
    const auto header = DecodeHislipHeader(head.get());
    const bool prologue = head[0] == 'H' && head[1] == 'S';
    fuzz::Check(header.has_value() == prologue, "a header is read exactly when it starts with \"HS\"");
    if (!header) return;

    const auto encoded = EncodeHislipHeader(*header);
    fuzz::Check(std::equal(encoded.begin(), encoded.end(), head.get()), "a header encodes back to its bytes");
    const std::uint32_t parameter = HislipParameter(header->parameter);
    fuzz::Check(HislipParameterBytes(parameter) == header->parameter, "the parameter reads back to its bytes");

    // The length is all 64 bits: one longer than the rest of the stream leaves the message
    // incomplete, never wraps around to a short one.
    const std::size_t rest = stream.size() - pos - kHislipHeaderBytes;
    if (header->payloadLength > rest) return;
    const std::size_t total = kHislipHeaderBytes + static_cast<std::size_t>(header->payloadLength);
    const std::string_view message = stream.substr(pos, total);
    const std::string again = EncodeHislipMessage(static_cast<HislipType>(header->type), header->control, parameter,
                                                  message.substr(kHislipHeaderBytes));
    fuzz::Check(again == message, "a message encodes back to its bytes");
    pos += total;
  }
}
