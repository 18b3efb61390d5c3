#include "platform/visa/response_reader.h"

#include "platform/visa/visa_status.h"

#include <algorithm>

namespace orbel::platform::visa {

namespace {
constexpr std::size_t kReadPiece = 65536;
}

ViStatus ResponseReader::fill(const Deadline& deadline) {
  if (pos_ == bytes_.size()) {
    bytes_.clear();
    pos_ = 0;
  }
  begun_ = true;
  bool ended = false;
  const ViStatus s = connection_.ReadResponse(bytes_, kReadPiece, ended, deadline);
  if (ended) endHeld_ = true;
  return s;
}

bool ResponseReader::AtEnd() const { return socket_ ? lineEnded_ : endHeld_ && pos_ == bytes_.size(); }

int ResponseReader::Peek(const Deadline& deadline, ViStatus& status) {
  status = VI_SUCCESS;
  while (true) {
    if (socket_ && lineEnded_) return -1;
    if (pos_ < bytes_.size()) return static_cast<unsigned char>(bytes_[pos_]);
    if (!socket_ && endHeld_) return -1;
    status = fill(deadline);
    if (status != VI_SUCCESS) return -1;
  }
}

int ResponseReader::Get(const Deadline& deadline, ViStatus& status) {
  const int c = Peek(deadline, status);
  if (c < 0) return c;
  ++pos_;
  if (socket_ && c == '\n') lineEnded_ = true;
  return c;
}

ViStatus ResponseReader::Take(std::size_t count, PieceSink* sink, std::size_t& got, const Deadline& deadline) {
  got = 0;
  while (got < count) {
    if (pos_ == bytes_.size()) {
      if (!socket_ && endHeld_) break;
      if (const ViStatus s = fill(deadline); s != VI_SUCCESS) return s;
      continue;
    }
    const std::size_t n = std::min(count - got, bytes_.size() - pos_);
    if (sink) sink->Piece(bytes_.data() + pos_, n);
    pos_ += n;
    got += n;
  }
  return VI_SUCCESS;
}

ViStatus ResponseReader::Finish(const Deadline& deadline) {
  if (socket_) {
    while (begun_ && !lineEnded_) {
      ViStatus s;
      if (Get(deadline, s) < 0) return s;
    }
  } else if (begun_ || pos_ < bytes_.size() || endHeld_) {
    while (true) {
      pos_ = bytes_.size();
      if (endHeld_) break;
      if (const ViStatus s = fill(deadline); s != VI_SUCCESS) return s;
    }
  }
  EndRead();
  begun_ = false;
  return VI_SUCCESS;
}

void ResponseReader::EndRead() {
  if (socket_) {
    if (lineEnded_) {
      lineEnded_ = false;
      begun_ = pos_ < bytes_.size();
    }
    return;
  }
  if (endHeld_ && pos_ == bytes_.size()) {
    endHeld_ = false;
    bytes_.clear();
    pos_ = 0;
    begun_ = false;
  }
}

void ResponseReader::LeaveHeld() {
  if (!socket_) {
    if (endHeld_) {
      Drop();
      return;
    }
    bytes_.clear();
    pos_ = 0;
    return;
  }
  if (lineEnded_) return;
  const auto lf = bytes_.find('\n', pos_);
  if (lf == std::string::npos) {
    bytes_.clear();
    pos_ = 0;
    return;
  }
  pos_ = lf + 1;
  begun_ = pos_ < bytes_.size();
}

void ResponseReader::Drop() {
  bytes_.clear();
  pos_ = 0;
  endHeld_ = false;
  lineEnded_ = false;
  begun_ = false;
}

}  // namespace orbel::platform::visa
