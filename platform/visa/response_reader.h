#pragma once
// The read side of one VISA session: the bytes of the current response, taken from the
// transport as the conversions need them. A HiSLIP response ends with its DataEnd, a SOCKET
// reply at its LF. Memory stays bounded by one transport read whatever the peer announces.
#include <string>

#include "platform/visa/visa_connection.h"

namespace orbel::platform::visa {

// Where a read's bytes go: each piece as the transport delivered it, straight from the bytes
// the reader holds (a piece may end anywhere, inside a value too).
class PieceSink {
public:
  virtual void Piece(const char* bytes, std::size_t count) = 0;

protected:
  ~PieceSink() = default;
};

class ResponseReader {
public:
  explicit ResponseReader(Connection& connection)
      : connection_(connection), socket_(connection.RepliesEndAtLineFeed()) {}

  // The next byte of the response without taking it; -1 at its end (status VI_SUCCESS) or on a
  // failure (status set).
  int Peek(const Deadline& deadline, ViStatus& status);
  int Get(const Deadline& deadline, ViStatus& status);
  // Whether the response's end has been reached (HiSLIP: all of it taken; SOCKET: its LF).
  bool AtEnd() const;
  // Up to count bytes handed to sink (null: read away), as they are (a SOCKET's LF too); stops at
  // a HiSLIP response's end.
  ViStatus Take(std::size_t count, PieceSink* sink, std::size_t& got, const Deadline& deadline);
  // Reads away the rest of a response begun (nothing when none is begun).
  ViStatus Finish(const Deadline& deadline);
  // A read call ends: a response taken whole is forgotten, so the next read starts the next one.
  void EndRead();
  // Forgets every byte held (a device clear, a query that starts afresh).
  void Drop();
  // Forgets what a formatted read left held of its response, so that a raw read starts where
  // the transport stands: HiSLIP, every byte held (the whole rest when the response's end has
  // arrived); SOCKET, the held rest of the reply through its LF.
  void LeaveHeld();
  bool Begun() const { return begun_; }

private:
  ViStatus fill(const Deadline& deadline);

  Connection& connection_;
  std::string bytes_;
  std::size_t pos_ = 0;
  bool socket_ = false;
  bool endHeld_ = false;    // HiSLIP: the response's end is where the bytes held end
  bool lineEnded_ = false;  // SOCKET: the reply's LF has been taken
  bool begun_ = false;      // a response is being read and its end was not passed
};

}  // namespace orbel::platform::visa
