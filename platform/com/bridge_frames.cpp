/*
 * Turns bridge requests and replies into byte frames and back. A frame is a 32-bit length that
 * does not count itself, a version, a code whose reply flag tells the direction, and then the
 * fields of that kind. FrameWriter appends fields and fills in the length last; FrameReader takes
 * them in the same order and keeps the first fault, after which reads yield zeros. The encoders
 * and decoders are therefore pairs of switches that must list the same fields in the same order.
 * Variants nest through arrays, and both directions hold them to the same depth limit.
 */
#include "platform/com/bridge_frames.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/com/safe_array.h"

namespace orbel::com {
namespace {

// The frames' own bound on one array's dimensions and names of one request.
constexpr std::uint32_t kMaxFrameNames = 4096;
// Applies separately to the arguments of an Invoke request and to its named ids.
constexpr std::uint32_t kMaxFrameArgs = 4096;

bool IsSignedNumber(VarType type) {
  switch (type) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT: case VT_BOOL: case VT_ERROR: return true;
    default: return false;
  }
}

bool IsCarriedScalar(VarType type) {
  switch (type) {
    case VT_EMPTY: case VT_NULL: case VT_R4: case VT_R8: case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN:
    case VT_BOOL: case VT_ERROR:
      return true;
    default: return IsIntegerType(type);
  }
}

// A number of the type in the frames' 8 bytes: the type's own width, sign-extended for the
// signed types (BOOL and ERROR among them), zero-extended for the others.
std::uint64_t Widened(VarType type, std::uint64_t bits) {
  // For the 16-bit VT_I2, 0xFFFF has its top bit set and becomes 64 one bits; for VT_UI2 it stays
  // 0xFFFF. Widths 0 and 64 leave early, because the shifts below are not defined for them.
  const std::size_t width = 8 * ElementSize(type);
  if (width == 0 || width == 64) return bits;
  const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
  const std::uint64_t low = bits & mask;
  return IsSignedNumber(type) && (low >> (width - 1)) != 0 ? low | ~mask : low;
}

// Tells whether a value can be framed, descending only into arrays of variants, as those elements
// bring types of their own. The top value has depth 1, so a greater depth means being inside an
// array.
bool Carried(const Variant& value, int depth) {
  if (depth > kMaxVariantDepth) return false;
  const VarType type = value.Type();
  // Handles name objects of the request or reply itself; inside an array only "no object" goes.
  if (type == VT_DISPATCH || type == VT_UNKNOWN) return depth == 1 || (!value.ObjectValue() && HandleOf(value) == 0);
  if ((type & ~VT_TYPEMASK) != VT_ARRAY) return IsCarriedScalar(type);
  const SafeArray* array = value.ArrayValue();
  if (!array || array->Validate() != S_OK) return false;
  if (array->ElementType() != VT_VARIANT) return true;
  const std::uint64_t count = array->ClaimedCount().value_or(0);
  Variant element;
  for (std::uint64_t i = 0; i < count; ++i) {
    array->GetFlat(i, element);
    if (!Carried(element, depth + 1)) return false;
  }
  return true;
}

class FrameWriter {
public:
  FrameWriter(std::uint16_t code) {
    // Room for the length, which is known only when Finish runs.
    bytes_.resize(4);
    U16(kBridgeVersion);
    U16(code);
  }
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) { Raw(&v, 2); }
  void U32(std::uint32_t v) { Raw(&v, 4); }
  void U64(std::uint64_t v) { Raw(&v, 8); }
  void I32(std::int32_t v) { Raw(&v, 4); }
  void GuidField(const Guid& g) {
    const auto b = GuidBytes(g);
    Raw(b.data(), b.size());
  }
  void Text(std::u16string_view t) {
    U32(static_cast<std::uint32_t>(t.size()));
    Raw(t.data(), t.size() * sizeof(char16_t));  // the units little-endian, as the host holds them
  }
  void Value(const Variant& v) {
    const VarType type = v.Type();
    U16(type);
    if (type & VT_ARRAY) {
      Array(type & VT_TYPEMASK, v.ArrayValue());
      return;
    }
    Scalar(type, v);
  }
  // Ends the writer's use, as the buffer is moved out. An AddRef request is 12 bytes in all: 4 for
  // the length, 2 for the version, 2 for the code and 4 for the handle, so the length written is
  // 8.
  std::vector<std::uint8_t> Finish() {
    const auto length = static_cast<std::uint32_t>(bytes_.size() - 4);
    std::memcpy(bytes_.data(), &length, 4);  // little-endian hosts only, as the frames are
    return std::move(bytes_);
  }

private:
  void Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void Scalar(VarType type, const Variant& v) {
    switch (type) {
      case VT_EMPTY: case VT_NULL: return;
      case VT_BSTR:
        // A null text is its flag alone; nothing follows it.
        U8(v.TextValue().IsNull() ? 0 : 1);
        if (!v.TextValue().IsNull()) Text(v.TextValue().Units());
        return;
      case VT_R4: {
        const float f = v.R4Value();
        Raw(&f, 4);
        return;
      }
      case VT_R8: {
        const double d = v.R8Value();
        Raw(&d, 8);
        return;
      }
      default: U64(Widened(type, v.UnsignedValue()));  // integers, BOOL, ERROR, handles
    }
  }
  void Array(VarType element, const SafeArray* array) {
    // A missing or invalid array is written with zero dimensions, a count the reader refuses;
    // FramesCarry answers false for such a value beforehand.
    if (!array || array->Validate() != S_OK) {
      U16(0);
      return;
    }
    U16(static_cast<std::uint16_t>(array->Dimensions()));
    for (std::size_t d = 0; d < array->Dimensions(); ++d) {
      I32(array->Bound(d).lowerBound);
      U32(array->Bound(d).count);
    }
    if (ElementSize(element) != 0) {
      // Numbers travel as the array stores them (each in its width, little-endian hosts only),
      // so a long array is one copy; the room for the reply's last fields comes with it.
      const std::span<const std::byte> stored = array->FixedBytes();
      bytes_.reserve(bytes_.size() + stored.size() + kTailReserve);
      Raw(stored.data(), stored.size());
      return;
    }
    const std::uint64_t count = array->ClaimedCount().value_or(0);
    Variant e;
    for (std::uint64_t i = 0; i < count; ++i) {
      array->GetFlat(i, e);
      // A variant element carries its own type in front. A text element does not, since the
      // array's type has already named it, so only its flag and text are written.
      if (element == VT_VARIANT) Value(e);
      else Scalar(VT_BSTR, e);
    }
  }

  // An Invoke reply without error information needs 5 bytes after its value, the 4-byte count and
  // the 1-byte flag, so this room spares the long array a second move.
  static constexpr std::size_t kTailReserve = 64;

  std::vector<std::uint8_t> bytes_;
};

// Reads fields from a body it does not copy, so the bytes and the fault object must outlive it.
// Failure is sticky: callers may read a whole run of fields and ask Failed once at the end, but
// must ask before a loop or an allocation that depends on what was read.
class FrameReader {
public:
  FrameReader(const std::uint8_t* p, std::size_t n, DecodeFault& fault) : p_(p), n_(n), fault_(fault) {}
  bool Failed() const { return failed_; }
  bool AtEnd() const { return at_ == n_; }
  bool Fail(std::string what, HRESULT hr = E_INVALIDARG) {
    // Only the first fault is kept; later ones are mostly its consequences, such as reads refused
    // because the reader has already failed.
    if (!failed_) {
      fault_.what = std::move(what);
      fault_.hr = hr;
    }
    failed_ = true;
    return false;
  }
  // The header read as a frame of this kind: whatever follows, the frame can be answered.
  void Known(BridgeRequest kind) { fault_.kind = kind; }
  std::size_t Left() const { return n_ - at_; }
  bool Raw(void* out, std::size_t k) {
    // Compared with what is left rather than by adding k to the position, so a huge k cannot wrap
    // round. Nothing is taken when the field does not fit.
    if (failed_ || k > Left()) return Fail("the frame ends inside a field");
    if (k == 0) return true;
    std::memcpy(out, p_ + at_, k);
    at_ += k;
    return true;
  }
  template <class T>
  T Get() {
    // Zeroed first, so a failed read returns 0 and not an undefined value.
    T v{};
    Raw(&v, sizeof v);
    return v;
  }
  std::uint8_t U8() { return Get<std::uint8_t>(); }
  std::uint16_t U16() { return Get<std::uint16_t>(); }
  std::uint32_t U32() { return Get<std::uint32_t>(); }
  std::int32_t I32() { return Get<std::int32_t>(); }
  std::uint64_t U64() { return Get<std::uint64_t>(); }
  Guid GuidField() {
    std::array<std::uint8_t, 16> b{};
    Raw(b.data(), b.size());
    return GuidFromBytes(b);
  }
  // A count of items of at least `each` bytes: refused when the frame cannot hold them.
  std::uint32_t Count(std::size_t each, std::uint32_t bound) {
    const std::uint32_t n = U32();
    if (failed_) return 0;
    // Dividing what is left avoids an overflowing product: with 12 bytes left and items of at
    // least 4 bytes, a count of 3 passes and 4 is refused. Callers can then loop or allocate by
    // the count.
    if (n > bound || (each > 0 && n > Left() / each)) {
      Fail("a count beyond what the frame holds");
      return 0;
    }
    return n;
  }
  std::u16string Text() {
    // The bound given here is the largest 32-bit number, so only the frame's size limits a text:
    // with 10 bytes left, 6 units are refused before the string is made.
    const std::uint32_t units = Count(2, 0xFFFFFFFFu);
    std::u16string t(units, u'\0');
    Raw(t.data(), std::size_t{units} * sizeof(char16_t));
    return t;
  }
  // A u8 that is 0 or 1.
  bool Flag(const char* what) {
    // After an earlier failure this reads 0 and returns false, so a caller skips the optional part
    // without a check of its own.
    const std::uint8_t flag = U8();
    if (flag > 1) Fail(std::string(what) + " is neither 0 nor 1");
    return flag == 1;
  }
  Variant Value(int depth) {
    if (depth > kMaxVariantDepth) {
      Fail("values nest too deep");
      return {};
    }
    const VarType type = U16();
    if (failed_) return {};
    // Tested before the array branch, so a reference to an array is refused as a reference too.
    if (type & VT_BYREF) {
      Fail("a reference does not cross the bridge", DISP_E_BADVARTYPE);
      return {};
    }
    if ((type & ~VT_TYPEMASK) == VT_ARRAY) return ArrayValue(type & VT_TYPEMASK, depth);
    return Scalar(type, depth);
  }

private:
  Variant Scalar(VarType type, int depth) {
    switch (type) {
      case VT_EMPTY: return {};
      case VT_NULL: return Variant::Null();
      case VT_BSTR: {
        // A null text is its flag alone; a present one its flag and then the text.
        const bool present = Flag("a text's flag");
        if (failed_) return {};
        // A null text stays distinct from a present text of no units, which travels as flag 1 and
        // a count of 0.
        if (!present) return Variant::Text(Bstr());
        std::u16string t = Text();
        if (failed_) return {};
        return Variant::Text(Bstr(std::move(t)));
      }
      case VT_R4: return Variant::R4(Get<float>());
      case VT_R8: return Variant::R8(Get<double>());
      case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
      case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT: case VT_BOOL: case VT_ERROR: {
        const std::uint64_t bits = U64();
        // Only the widened form is accepted, so each number has one encoding: a VT_UI1 of 256
        // narrows to 0 and is refused, and so is a VT_I2 sent as 0xFFFF instead of sign-extended.
        if (!failed_ && Widened(type, bits) != bits) Fail("a number beyond its type's range");
        if (failed_) return {};
        return IsSignedNumber(type) ? Variant::Integer(type, static_cast<std::int64_t>(bits))
                                    : Variant::Unsigned(type, bits);
      }
      case VT_DISPATCH: case VT_UNKNOWN: {
        const std::uint64_t handle = U64();
        if (handle > 0xFFFFFFFFu) Fail("a handle beyond 32 bits");
        // The same rule as in Carried: inside an array a handle may only be 0, meaning no object.
        if (handle != 0 && depth > 1) Fail("a handle inside an array", DISP_E_BADVARTYPE);
        return HandleVariant(type, static_cast<BridgeHandle>(handle));
      }
      default: {
        char what[80];
        std::snprintf(what, sizeof what, "the value type 0x%04X, which the bridge does not carry", type);
        Fail(what, DISP_E_BADVARTYPE);
        return {};
      }
    }
  }
  // Reads the dimensions, each dimension's lower bound and count, and then the elements. Every
  // claimed size is held against the bytes left before memory is taken for it.
  Variant ArrayValue(VarType element, int depth) {
    const std::uint16_t dims = U16();
    if (failed_) return {};
    if (dims == 0 || dims > kMaxArrayDimensions) {
      Fail("an array's dimensions out of range");
      return {};
    }
    std::vector<SafeArrayBound> bounds(dims);
    std::uint64_t count = 1;
    for (auto& b : bounds) {
      b.lowerBound = I32();
      b.count = U32();
      if (failed_) return {};
      // Holds the running product to the bytes left, as an element takes at least one, so the
      // multiplication below cannot overflow. With 1000 bytes left and 100 elements so far, a
      // further dimension of 20 is refused because 100 exceeds 1000 / 20. A count of 0 is allowed
      // and empties the whole array.
      if (b.count != 0 && count > Left() / b.count) {
        Fail("an array claims more elements than the frame holds");
        return {};
      }
      count *= b.count;
    }
    const std::size_t size = ElementSize(element);
    // The fewest bytes one element takes: a value's type, a null text's flag, a number.
    const std::size_t least = element == VT_VARIANT ? 2 : element == VT_BSTR ? 1 : size;
    if (least == 0) {
      Fail("an array of a type that arrays do not hold", DISP_E_BADVARTYPE);
      return {};
    }
    // Repeated with the real least size, now that all bounds have been read: 80 bytes left hold at
    // most 10 numbers of 8 bytes.
    if (count > Left() / least) {
      Fail("an array claims more elements than the frame holds");
      return {};
    }
    std::vector<std::byte> bytes;
    std::vector<Variant> variants;
    std::vector<Bstr> texts;
    if (element == VT_VARIANT) {
      variants.reserve(count);
      // Each element may be an array itself, so the depth grows here and Value stops the recursion
      // at the limit.
      for (std::uint64_t i = 0; i < count && !failed_; ++i) variants.push_back(Value(depth + 1));
    } else if (element == VT_BSTR) {
      texts.reserve(count);
      for (std::uint64_t i = 0; i < count && !failed_; ++i) texts.push_back(Scalar(VT_BSTR, depth + 1).TextValue());
    } else if (!failed_) {
      // Taken straight from the frame (the count was checked against it above): no
      // zero-filled buffer copied over.
      const auto* from = reinterpret_cast<const std::byte*>(p_ + at_);
      bytes.assign(from, from + count * size);
      // The copy went round Raw, so the position is moved on by hand; without this the next field
      // would be read from the array's own bytes.
      at_ += count * size;
    }
    if (failed_) return {};
    // At most one of the three stores has elements, the one that fits the element type.
    auto array = std::make_shared<SafeArray>(
        SafeArray::FromParts(element, std::move(bounds), std::move(bytes), std::move(variants), std::move(texts)));
    if (array->Validate() != S_OK) {
      Fail("an array whose bounds its data do not back");
      return {};
    }
    return Variant::Array(std::move(array));
  }

  const std::uint8_t* p_;
  std::size_t n_;
  std::size_t at_ = 0;
  DecodeFault& fault_;
  bool failed_ = false;
};

// The range spans the eight kinds handled below. A kind with a code beyond it needs this bound
// raised, and any new kind needs a case in both encoders and both decoders.
bool KnownKind(std::uint16_t code) { return code >= 1 && code <= 8; }

void WriteError(FrameWriter& w, const std::optional<ErrorInfo>& error) {
  w.U8(error ? 1 : 0);
  if (!error) return;
  w.GuidField(error->guid);
  w.Text(error->source);
  w.Text(error->description);
  w.U32(error->helpContext);
}

// The version and code; the kind when they are known.
std::optional<BridgeRequest> ReadHeader(FrameReader& r, bool reply) {
  const std::uint16_t version = r.U16();
  const std::uint16_t code = r.U16();
  if (r.Failed()) return std::nullopt;
  if (version != kBridgeVersion) {
    r.Fail("an unknown frame version");
    return std::nullopt;
  }
  // The reply flag must match the direction being decoded, so a request handed to DecodeReply is
  // refused, as is a reply handed to DecodeRequest.
  if (((code & kReplyFlag) != 0) != reply || !KnownKind(code & ~kReplyFlag)) {
    r.Fail("an unknown request code");
    return std::nullopt;
  }
  const auto kind = static_cast<BridgeRequest>(code & ~kReplyFlag);
  // Set only after both checks, so a fault in the version or the code leaves the caller's
  // fault.kind as it was.
  r.Known(kind);
  return kind;
}

}  // namespace

// Handles travel as plain numbers under an object type; HandleOf takes the number out again.
Variant HandleVariant(VarType type, BridgeHandle handle) { return Variant::Unsigned(type, handle); }
BridgeHandle HandleOf(const Variant& value) { return static_cast<BridgeHandle>(value.UnsignedValue()); }

bool FramesCarry(const Variant& value) { return Carried(value, 1); }

std::vector<std::uint8_t> EncodeRequest(const BridgeRequestFrame& f) {
  FrameWriter w(static_cast<std::uint16_t>(f.kind));
  switch (f.kind) {
    case BridgeRequest::CreateInstance:
      w.GuidField(f.clsid);
      w.GuidField(f.iid);
      break;
    case BridgeRequest::QueryInterface:
      w.U32(f.handle);
      w.GuidField(f.iid);
      break;
    case BridgeRequest::AddRef: case BridgeRequest::Release: case BridgeRequest::GetTypeInfoCount:
    case BridgeRequest::GetTypeInfo:
      w.U32(f.handle);
      break;
    case BridgeRequest::GetIDsOfNames:
      w.U32(f.handle);
      w.U32(static_cast<std::uint32_t>(f.names.size()));
      for (const auto& n : f.names) w.Text(n);
      break;
    case BridgeRequest::Invoke:
      w.U32(f.handle);
      w.I32(f.dispid);
      w.U16(f.flags);
      // Arguments and named ids each have a count of their own, as there may be fewer names than
      // arguments.
      w.U32(static_cast<std::uint32_t>(f.args.size()));
      for (const auto& a : f.args) w.Value(a);
      w.U32(static_cast<std::uint32_t>(f.named.size()));
      for (DispId d : f.named) w.I32(d);
      break;
  }
  return w.Finish();
}

std::vector<std::uint8_t> EncodeReply(const BridgeReplyFrame& f) {
  FrameWriter w(static_cast<std::uint16_t>(static_cast<std::uint16_t>(f.kind) | kReplyFlag));
  // The result code comes first for every kind, and the kind's own fields follow even when it is a
  // failure, so the layout depends on the kind alone.
  w.I32(f.hr);
  switch (f.kind) {
    case BridgeRequest::CreateInstance: case BridgeRequest::QueryInterface: w.U32(f.handle); break;
    case BridgeRequest::AddRef: case BridgeRequest::Release: case BridgeRequest::GetTypeInfoCount:
      w.U32(f.count);
      break;
    case BridgeRequest::GetTypeInfo:
      w.GuidField(f.iid);
      w.U32(static_cast<std::uint32_t>(f.members.size()));
      for (const auto& m : f.members) {
        w.I32(m.dispid);
        w.U16(m.kind);
        w.Text(m.name);
      }
      break;
    case BridgeRequest::GetIDsOfNames:
      w.U32(static_cast<std::uint32_t>(f.ids.size()));
      for (DispId d : f.ids) w.I32(d);
      break;
    case BridgeRequest::Invoke:
      w.Value(f.result);
      w.U32(f.count);
      break;
  }
  WriteError(w, f.error);
  return w.Finish();
}

// Looks at the length without judging it; the caller holds it against its own limits before
// reading the body.
std::optional<std::uint32_t> PeekFrameLength(const std::uint8_t* bytes, std::size_t size) {
  if (size < 4) return std::nullopt;
  std::uint32_t length = 0;
  std::memcpy(&length, bytes, 4);
  return length;
}

// Takes the body only, without the length in front. When nothing is returned, the fault tells why,
// and also the kind if the header was understood.
std::optional<BridgeRequestFrame> DecodeRequest(const std::uint8_t* body, std::size_t length, DecodeFault& fault) {
  FrameReader r(body, length, fault);
  const auto kind = ReadHeader(r, false);
  if (!kind) return std::nullopt;
  BridgeRequestFrame f;
  f.kind = *kind;
  switch (f.kind) {
    case BridgeRequest::CreateInstance:
      f.clsid = r.GuidField();
      f.iid = r.GuidField();
      break;
    case BridgeRequest::QueryInterface:
      f.handle = r.U32();
      f.iid = r.GuidField();
      break;
    case BridgeRequest::AddRef: case BridgeRequest::Release: case BridgeRequest::GetTypeInfoCount:
    case BridgeRequest::GetTypeInfo:
      f.handle = r.U32();
      break;
    case BridgeRequest::GetIDsOfNames: {
      f.handle = r.U32();
      // The least size of a name is its 4-byte unit count, which even an empty name has.
      const std::uint32_t n = r.Count(4, kMaxFrameNames);
      for (std::uint32_t i = 0; i < n && !r.Failed(); ++i) f.names.push_back(r.Text());
      break;
    }
    case BridgeRequest::Invoke: {
      f.handle = r.U32();
      f.dispid = r.I32();
      f.flags = r.U16();
      // The least size of an argument is its 2-byte type, all that an empty value takes.
      const std::uint32_t n = r.Count(2, kMaxFrameArgs);
      for (std::uint32_t i = 0; i < n && !r.Failed(); ++i) f.args.push_back(r.Value(1));
      const std::uint32_t m = r.Count(4, kMaxFrameArgs);
      for (std::uint32_t i = 0; i < m && !r.Failed(); ++i) f.named.push_back(r.I32());
      break;
    }
  }
  if (r.Failed()) return std::nullopt;
  // Leftover bytes mean the two sides disagree about the layout, so the request is refused even
  // though every field could be read.
  if (!r.AtEnd()) {
    r.Fail("bytes after the request");
    return std::nullopt;
  }
  return f;
}

std::optional<BridgeReplyFrame> DecodeReply(const std::uint8_t* body, std::size_t length, DecodeFault& fault) {
  FrameReader r(body, length, fault);
  const auto kind = ReadHeader(r, true);
  if (!kind) return std::nullopt;
  BridgeReplyFrame f;
  f.kind = *kind;
  f.hr = r.I32();
  switch (f.kind) {
    case BridgeRequest::CreateInstance: case BridgeRequest::QueryInterface: f.handle = r.U32(); break;
    case BridgeRequest::AddRef: case BridgeRequest::Release: case BridgeRequest::GetTypeInfoCount:
      f.count = r.U32();
      break;
    case BridgeRequest::GetTypeInfo: {
      f.iid = r.GuidField();
      // A member takes at least 10 bytes: 4 for the dispid, 2 for the kind and 4 for the unit
      // count of its name.
      const std::uint32_t n = r.Count(10, kMaxFrameNames);
      for (std::uint32_t i = 0; i < n && !r.Failed(); ++i) {
        BridgeMember m;
        m.dispid = r.I32();
        m.kind = r.U16();
        m.name = r.Text();
        f.members.push_back(std::move(m));
      }
      break;
    }
    case BridgeRequest::GetIDsOfNames: {
      const std::uint32_t n = r.Count(4, kMaxFrameNames);
      for (std::uint32_t i = 0; i < n && !r.Failed(); ++i) f.ids.push_back(r.I32());
      break;
    }
    case BridgeRequest::Invoke:
      f.result = r.Value(1);
      f.count = r.U32();
      break;
  }
  // The flag ends the reply of every kind, and its fields are read in the order WriteError puts
  // them.
  if (r.Flag("the error information's flag")) {
    ErrorInfo e;
    e.guid = r.GuidField();
    e.source = r.Text();
    e.description = r.Text();
    e.helpContext = r.U32();
    f.error = std::move(e);
  }
  if (r.Failed()) return std::nullopt;
  if (!r.AtEnd()) {
    r.Fail("bytes after the reply");
    return std::nullopt;
  }
  return f;
}

}  // namespace orbel::com
