#pragma once
// The frames of the automation bridge (docs/automation_bridge.md): a little-endian u32 length
// of what follows, a u16 version (kBridgeVersion), a u16 code, then the body. A request's code
// is its kind; a reply's code is the request's kind | 0x8000. Every read is bounded by the
// frame: a count that claims more than the frame holds is refused before anything is
// allocated, and values nest at most kMaxVariantDepth deep.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/error_info.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"

namespace orbel::com {

inline constexpr std::uint16_t kBridgeVersion = 1;
inline constexpr std::uint16_t kReplyFlag = 0x8000;
// The default bound of one frame (the length field's value); a setting of the server.
inline constexpr std::uint32_t kDefaultMaxFrameSize = 64u << 20;
inline constexpr std::size_t kFrameHeaderSize = 8;  // length, version, code

enum class BridgeRequest : std::uint16_t {
  CreateInstance = 1,   // Guid clsid, Guid iid                  -> u32 handle
  QueryInterface = 2,   // u32 handle, Guid iid                  -> u32 handle
  AddRef = 3,           // u32 handle                            -> u32 count
  Release = 4,          // u32 handle                            -> u32 count
  GetTypeInfoCount = 5, // u32 handle                            -> u32 count
  GetTypeInfo = 6,      // u32 handle                            -> Guid iid, u32 n, n × member
  GetIDsOfNames = 7,    // u32 handle, u32 n, n × text           -> n × i32
  Invoke = 8,           // u32 handle, i32 dispid, u16 flags, u32 n, n × value (last argument first),
                        // u32 m, m × i32 named DISPIDs          -> value, u32 argError
};

// A handle names an object of one connection; 0 is no object.
using BridgeHandle = std::uint32_t;

// One member of GetTypeInfo's list.
struct BridgeMember {
  DispId dispid = 0;
  std::uint16_t kind = 0;  // the Invoke flag of the member (method, get or put)
  std::u16string name;
};

// The fields of a request; which are used follows from its kind.
struct BridgeRequestFrame {
  BridgeRequest kind = BridgeRequest::AddRef;
  Guid clsid;
  Guid iid;
  BridgeHandle handle = 0;
  std::vector<std::u16string> names;
  DispId dispid = 0;
  std::uint16_t flags = 0;
  // Interface values carry their handle in the variant's integer field with type
  // VT_DISPATCH or VT_UNKNOWN, so that a decoder never makes objects.
  std::vector<Variant> args;
  std::vector<DispId> named;
};

struct BridgeReplyFrame {
  BridgeRequest kind = BridgeRequest::AddRef;
  HRESULT hr = S_OK;
  BridgeHandle handle = 0;
  std::uint32_t count = 0;  // AddRef, Release, GetTypeInfoCount; argError of Invoke
  Guid iid;
  std::vector<BridgeMember> members;
  std::vector<DispId> ids;
  Variant result;           // handles as in the request's arguments
  std::optional<ErrorInfo> error;
};

// A handle as a variant of the frames, and back.
Variant HandleVariant(VarType type, BridgeHandle handle);
BridgeHandle HandleOf(const Variant& value);  // for VT_DISPATCH and VT_UNKNOWN values of a frame

// Whole frames, length field included.
std::vector<std::uint8_t> EncodeRequest(const BridgeRequestFrame& frame);
std::vector<std::uint8_t> EncodeReply(const BridgeReplyFrame& frame);

// The length field at the start of bytes, when there are 4; frames are that + 4 bytes long.
std::optional<std::uint32_t> PeekFrameLength(const std::uint8_t* bytes, std::size_t size);

// Whether the frames carry the value: a type they list, an array sound in 1 to
// kMaxArrayDimensions dimensions of an element type they list, nesting within
// kMaxVariantDepth. A writer sends nothing else, so every frame it writes reads back.
bool FramesCarry(const Variant& value);

// The body after the length field (exactly `length` bytes). An error text for a wrong version,
// an unknown code, a frame cut short or trailing bytes, a value beyond its bounds.
struct DecodeFault {
  std::string what;
  // The frame's kind once its version and code were read as a request's (or a reply's): such
  // a frame can still be answered, whatever is wrong in its body.
  std::optional<BridgeRequest> kind;
  // DISP_E_BADVARTYPE for a value type the frames do not carry, else E_INVALIDARG.
  HRESULT hr = E_INVALIDARG;
};
std::optional<BridgeRequestFrame> DecodeRequest(const std::uint8_t* body, std::size_t length, DecodeFault& fault);
std::optional<BridgeReplyFrame> DecodeReply(const std::uint8_t* body, std::size_t length, DecodeFault& fault);

}  // namespace orbel::com
