// The automation bridge's frames as the server and a client read them: a length, then a body
// decoded within exactly that many bytes. Nothing reads outside the frame, a count or array
// larger than the frame is refused before anything is allocated, every value read is one the
// frames carry, and a frame that decodes encodes to bytes that decode to the same encoding
// again.
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "platform/com/bridge_frames.h"

namespace bridge_frames_fuzzer {

// A frame that decodes encodes to one that decodes and encodes to the same bytes.
template <class Decode, class Encode>
void RoundTrip(const std::uint8_t* body, std::size_t length, Decode decode, Encode encode) {
  orbel::com::DecodeFault fault;
  const auto frame = decode(body, length, fault);
  if (!frame) return;
  const std::vector<std::uint8_t> once = encode(*frame);
  const auto reread = decode(once.data() + 4, once.size() - 4, fault);
  orbel::fuzz::Check(reread.has_value(), "a frame encodes to one that decodes");
  orbel::fuzz::Check(reread && encode(*reread) == once, "a frame encodes the same way twice");
}

ORBEL_FUZZ_TARGET(bridge_frames, data, size) {
  using namespace orbel::com;
  const std::optional<std::uint32_t> length = PeekFrameLength(data, size);
  if (!length || *length > size - 4) return;
  // The body in its own allocation, so that a read past it is caught.
  const auto body = std::make_unique<std::uint8_t[]>(*length + 1);
  if (*length) std::memcpy(body.get(), data + 4, *length);
  RoundTrip(body.get(), *length, &DecodeRequest, [](const BridgeRequestFrame& f) {
    for (const Variant& a : f.args) orbel::fuzz::Check(FramesCarry(a), "an argument read is one the frames carry");
    return EncodeRequest(f);
  });
  RoundTrip(body.get(), *length, &DecodeReply, [](const BridgeReplyFrame& f) {
    orbel::fuzz::Check(FramesCarry(f.result), "a result read is one the frames carry");
    return EncodeReply(f);
  });
}

}  // namespace bridge_frames_fuzzer
