/*
 * Sends one HiSLIP message, header and payload together, over as many calls as the socket needs.
 * Begin sets it up, Send advances a single count over both parts, and Detach may move the unsent
 * payload in between.
 */
#include "scpi/servers/hislip_data_out.h"

#include <algorithm>

namespace orbel {

void HislipDataOut::Begin(HislipType type, std::uint32_t messageId, std::string_view payload) {
  HislipHeader h;
  h.type = static_cast<std::uint8_t>(type);
  h.parameter = HislipParameterBytes(messageId);
  h.payloadLength = payload.size();
  header_ = EncodeHislipHeader(h);
  payload_ = payload;
  type_ = type;
  sent_ = 0;
  pending_ = true;
}

void HislipDataOut::Detach() {
  if (!pending_ || detachedNow_) return;
  const std::size_t headerSent = std::min(sent_, kHislipHeaderBytes);
  detached_.assign(payload_.substr(sent_ - headerSent));
  payload_ = detached_;
  // The payload now starts at its first unsent byte, so only header bytes stay counted: after 20
  // bytes, 16 of them header, the 4 payload bytes drop out and the count becomes 16.
  sent_ = headerSent;
  detachedNow_ = true;
}

platform::IoResult HislipDataOut::Send(int fd) {
  if (!pending_) return {platform::IoResult::Kind::Done, 0};
  const std::size_t headerSent = std::min(sent_, kHislipHeaderBytes);
  const std::string_view header(header_.data() + headerSent, kHislipHeaderBytes - headerSent);
  const platform::IoResult r = platform::sendSomeOfTwo(fd, header, payload_.substr(sent_ - headerSent));
  if (r.kind != platform::IoResult::Kind::Done) return r;
  sent_ += r.bytes;
  if (sent_ == kHislipHeaderBytes + payload_.size()) End();
  return r;
}

void HislipDataOut::End() {
  pending_ = false;
  detachedNow_ = false;
  payload_ = {};
  sent_ = 0;
}

}  // namespace orbel
