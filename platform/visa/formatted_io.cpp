/*
 * Builds messages from a printf-like format and reads responses by a scanf-like one. FormatMessage
 * and ScanResponse both walk the format and share parseSpec; the first appends padded text, the
 * second pulls characters through a Scanner, which looks one character ahead and holds the read
 * status. Numbers are first gathered as text and then converted with to_chars and from_chars,
 * which ignore the locale. Arguments are taken from the ArgList in format order, so their types
 * must match the conversions exactly. Block data goes to a BlockSink, by the same path for "%#b"
 * and ScanBlock.
 */
#include "platform/visa/formatted_io.h"

#include "platform/visa/visa_status.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace orbel::platform::visa {

namespace {

// One parsed conversion. Width and precision start at -1 for "not given"; the formatters test the
// precision's sign, so a negative one from a '*' argument also counts as not given.
struct Spec {
  bool left = false, plus = false, space = false, zero = false, alternate = false, comma = false, suppress = false;
  int width = -1;
  int precision = -1;
  int length = 0;  // -1 h, 0 none, 1 l, 2 ll, 3 L
  char conversion = 0;
};

// Parses flags, width, precision and length after the "%"; the conversion character too.
bool parseSpec(const char*& p, Spec& s, ArgList* args) {
  // Flags may come in any order and repeat. A leading 0 is taken here, so "%08d" yields the zero
  // flag and then width 8.
  for (;; ++p) {
    if (*p == '-') s.left = true;
    else if (*p == '+') s.plus = true;
    else if (*p == ' ') s.space = true;
    else if (*p == '0') s.zero = true;
    else if (*p == '#') s.alternate = true;
    else if (*p == ',') s.comma = true;
    else break;
  }
  // The star has two meanings: with arguments (formatting) it takes the width from an int, without
  // them (scanning) it marks the conversion as read but not stored.
  if (*p == '*') {
    ++p;
    if (args) s.width = va_arg(args->ap, int);
    else s.suppress = true;
  }
  if (*p >= '0' && *p <= '9') {
    s.width = 0;
    while (*p >= '0' && *p <= '9') {
      // The cap keeps the next step within int: 16777216 * 10 + 9 is still far below the limit,
      // however many digits the format holds.
      s.width = std::min(s.width * 10 + (*p - '0'), 1 << 24);
      ++p;
    }
  }
  if (*p == '.') {
    ++p;
    // A bare "." means precision 0, which differs from none: "%.0f" prints no decimals, "%f"
    // prints six.
    s.precision = 0;
    if (*p == '*') {
      ++p;
      if (!args) return false;
      s.precision = va_arg(args->ap, int);
    } else {
      while (*p >= '0' && *p <= '9') {
        s.precision = std::min(s.precision * 10 + (*p - '0'), 1 << 16);
        ++p;
      }
    }
  }
  if (*p == 'h') {
    s.length = -1;
    ++p;
  } else if (*p == 'l') {
    s.length = 1;
    ++p;
    if (*p == 'l') {
      s.length = 2;
      ++p;
    }
  } else if (*p == 'L') {
    s.length = 3;
    ++p;
  }
  // Tested before the increment, so that p does not step past the format's terminating zero.
  if (!*p) return false;
  s.conversion = *p++;
  return true;
}

// Widens body to the field width and never cuts it. Left alignment wins over zero fill, and zeros
// go after the sign: "%08.2f" of -3.5 has the body "-3.50" and becomes "-0003.50".
void pad(std::string& out, std::string_view body, const Spec& s, bool numeric) {
  const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
  if (body.size() >= width) {
    out.append(body);
    return;
  }
  const std::size_t fill = width - body.size();
  if (s.left) {
    out.append(body);
    out.append(fill, ' ');
  } else if (s.zero && numeric) {
    std::size_t sign = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    out.append(body.substr(0, sign));
    out.append(fill, '0');
    out.append(body.substr(sign));
  } else {
    out.append(fill, ' ');
    out.append(body);
  }
}

std::string formatInteger(const Spec& s, ArgList& args) {
  const bool isSigned = s.conversion == 'd' || s.conversion == 'i';
  int base = 10;
  if (s.conversion == 'x' || s.conversion == 'X') base = 16;
  if (s.conversion == 'o') base = 8;
  // Ample for 64 bits: the longest case, octal, takes 22 digits.
  char digits[72];
  std::to_chars_result r;
  bool negative = false;
  if (isSigned) {
    long long v = s.length >= 2 ? va_arg(args.ap, long long) : s.length == 1 ? va_arg(args.ap, long) : va_arg(args.ap, int);
    // A short reaches a variadic call as an int, so it is taken as one and narrowed afterwards.
    if (s.length == -1) v = static_cast<short>(v);
    negative = v < 0;
    // Negating in unsigned arithmetic also covers the smallest long long, whose magnitude has no
    // signed counterpart.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    r = std::to_chars(digits, digits + sizeof digits, magnitude, base);
  } else {
    unsigned long long v = s.length >= 2 ? va_arg(args.ap, unsigned long long)
                         : s.length == 1 ? va_arg(args.ap, unsigned long)
                                         : va_arg(args.ap, unsigned);
    if (s.length == -1) v = static_cast<unsigned short>(v);
    r = std::to_chars(digits, digits + sizeof digits, v, base);
  }
  std::string number(digits, r.ptr);
  if (s.conversion == 'X')
    for (char& c : number) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Precision is the least number of digits. The sign is joined only afterwards, so "%.5d" of -42
  // gives "-00042".
  if (s.precision >= 0 && number.size() < static_cast<std::size_t>(s.precision))
    number.insert(0, static_cast<std::size_t>(s.precision) - number.size(), '0');
  // As in C, zero with precision 0 prints no digits at all.
  if (s.precision == 0 && number == "0") number.clear();
  std::string body;
  if (negative) body = "-";
  else if (isSigned && s.plus) body = "+";
  else if (isSigned && s.space) body = " ";
  return body + number;
}

std::string formatReal(const Spec& s, double v) {
  std::string body;
  // signbit rather than v < 0, so that -0.0 keeps its minus.
  if (std::signbit(v) && !std::isnan(v)) body = "-";
  else if (s.plus) body = "+";
  else if (s.space) body = " ";
  const double magnitude = std::fabs(v);
  const bool upper = s.conversion == 'E' || s.conversion == 'G' || s.conversion == 'F';
  if (std::isnan(v) || std::isinf(v)) {
    body += std::isnan(v) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    return body;
  }
  const int precision = s.precision < 0 ? 6 : s.precision;
  // The precision caps below fit this buffer: the largest double in fixed form has 309 digits
  // before the point, and with the point and 100 decimals needs 410 characters.
  char digits[512];
  std::to_chars_result r{};
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s.conversion)));
  if (c == 'e') r = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::scientific, std::min(precision, 400));
  else if (c == 'f') r = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, std::min(precision, 100));
  else r = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::general, std::max(1, std::min(precision, 400)));
  if (r.ec != std::errc()) return body + "0";
  std::string number(digits, r.ptr);
  if (upper)
    for (char& ch : number) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return body + number;
}

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A reader and a deadline joined with one status, so parsing steps can run on and test failed()
// afterwards. A negative character while the status is still VI_SUCCESS is treated as the end of
// the response. Both references must outlive the scanner.
class Scanner {
public:
  Scanner(ResponseReader& reader, const Deadline& deadline) : reader_(reader), deadline_(deadline) {}

  int peek() { return reader_.Peek(deadline_, status_); }
  int get() { return reader_.Get(deadline_, status_); }
  bool failed() const { return status_ != VI_SUCCESS; }
  ViStatus status() const { return status_; }
  ResponseReader& reader() { return reader_; }
  const Deadline& deadline() const { return deadline_; }
  void fail(ViStatus s) { status_ = s; }

  void skipSpace() {
    while (!failed()) {
      const int c = peek();
      if (c < 0 || !isSpace(c)) return;
      get();
    }
  }

  // Up to `limit` characters for which accept holds.
  template <typename Accept>
  std::string token(std::size_t limit, Accept accept) {
    std::string text;
    while (text.size() < limit) {
      // The character is looked at before it is taken, so a refused one stays for the next
      // conversion. accept also gets the text so far, which lets it judge by position.
      const int c = peek();
      if (c < 0 || !accept(c, text)) break;
      text += static_cast<char>(get());
    }
    return text;
  }

private:
  ResponseReader& reader_;
  const Deadline& deadline_;
  ViStatus status_ = VI_SUCCESS;
};

// A sign counts only as the first character. An empty text or a lone sign can come back, and
// parseInteger refuses both.
std::string integerText(Scanner& in, std::size_t limit) {
  return in.token(limit, [](int c, const std::string& t) {
    if (t.empty() && (c == '+' || c == '-')) return true;
    return c >= '0' && c <= '9';
  });
}

// Gathers the longest run that can still be a real. In "-1.5e-3V" the second minus passes because
// it follows the e, and V is refused because digits have been seen; "-INF" passes as a word.
// parseReal has the final say on the text.
std::string realText(Scanner& in, std::size_t limit) {
  return in.token(limit, [](int c, const std::string& t) {
    const char last = t.empty() ? 0 : t.back();
    if (c >= '0' && c <= '9') return true;
    if (c == '+' || c == '-') return t.empty() || last == 'e' || last == 'E';
    if (c == '.') return t.find_first_of(".eE") == std::string::npos;
    if (c == 'e' || c == 'E') return t.find_first_of("eE") == std::string::npos && t.find_first_of("0123456789") != std::string::npos;
    // NAN, INF and their words: letters after nothing but a sign.
    const bool word = t.find_first_of("0123456789.") == std::string::npos;
    return word && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  });
}

bool parseReal(const std::string& text, double& value) {
  std::string_view v = text;
  // from_chars does not accept a leading plus.
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  const auto r = std::from_chars(v.data(), v.data() + v.size(), value);
  // from_chars gives the same error for too large and too small and leaves value unset, so the
  // exponent's sign decides: "1e-400" becomes 0, "-1e400" becomes minus infinity.
  if (r.ec == std::errc::result_out_of_range) {
    value = (v.find("e-") != std::string_view::npos || v.find("E-") != std::string_view::npos) ? 0.0
            : (!v.empty() && v[0] == '-') ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity();
    return true;
  }
  // The whole text must be used up: "1e" converts as 1 but leaves the e, and is refused.
  return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

bool parseInteger(const std::string& text, long long& value) {
  std::string_view v = text;
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  const auto r = std::from_chars(v.data(), v.data() + v.size(), value);
  // Out-of-range integers saturate instead of failing: 99999999999999999999 becomes the largest
  // long long.
  if (r.ec == std::errc::result_out_of_range) {
    value = (!v.empty() && v[0] == '-') ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return true;
  }
  return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

// "%#b": '#', one digit n; n digits of the length, then that many bytes (n = 0: to the end).
// The sink is told the length before any payload and gets at most what it asked for; the rest
// is read away, so a short read never shifts the next answer.
void scanBlock(Scanner& in, BlockSink& sink, std::size_t& taken) {
  taken = 0;
  in.skipSpace();
  if (in.failed()) return;
  if (in.peek() != '#') {
    // A negative character may come from a read error, whose status must not be replaced by a
    // format error.
    if (!in.failed()) in.fail(VI_ERROR_INV_FMT);
    return;
  }
  in.get();
  const int n = in.get();
  if (n < '0' || n > '9') {
    if (!in.failed()) in.fail(VI_ERROR_INV_FMT);
    return;
  }
  if (n == '0') {
    // To the response's end (a SOCKET reply: its LF).
    const std::size_t capacity = sink.Begin(std::nullopt);
    while (!in.failed()) {
      const int c = in.peek();
      if (c < 0) break;
      in.get();
      if (in.reader().AtEnd()) break;  // the SOCKET's LF ends it, unstored
      // Bytes beyond the capacity are still read, only not stored.
      if (taken < capacity) {
        const char byte = static_cast<char>(c);
        sink.Piece(&byte, 1);
        ++taken;
      }
    }
    return;
  }
  // For "#3005HELLO", n is '3', the digits 005 give length 5 and the payload is HELLO. At most
  // nine digits are read, so the length stays below 10^9 and cannot overflow.
  std::uint64_t length = 0;
  for (int i = 0; i < n - '0'; ++i) {
    const int d = in.get();
    if (d < '0' || d > '9') {
      if (!in.failed()) in.fail(VI_ERROR_INV_FMT);
      return;
    }
    length = length * 10 + static_cast<std::uint64_t>(d - '0');
  }
  // With length 10 and a sink that takes 4, keep is 4 and the other 6 bytes are read away below.
  const std::size_t keep = static_cast<std::size_t>(std::min<std::uint64_t>(length, sink.Begin(length)));
  std::size_t got = 0;
  if (const ViStatus s = in.reader().Take(keep, &sink, got, in.deadline()); s != VI_SUCCESS) {
    in.fail(s);
    return;
  }
  taken = got;
  std::uint64_t rest = length - got;
  if (got < keep) rest = 0;  // the response ended early
  while (rest > 0) {
    std::size_t away = 0;
    // Discarding goes in steps of at most 1 MiB, each under the same deadline.
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(rest, 1u << 20));
    if (const ViStatus s = in.reader().Take(piece, nullptr, away, in.deadline()); s != VI_SUCCESS) {
      in.fail(s);
      return;
    }
    // No progress without an error means that the response has ended; without this break the loop
    // would not finish.
    if (away == 0) break;
    rest -= away;
  }
  // Comes after taken is set, so the caller can still see how many bytes arrived before the
  // response broke off.
  if (got < keep) in.fail(VI_ERROR_INV_FMT);
}

// "%#b" into a buffer of *count bytes (none when either is null: the block is read away).
class BufferSink final : public BlockSink {
public:
  // A capacity of 0 stands for "store nothing", which keeps Piece from being given bytes for a
  // null buffer. Piece itself does no bounds check: it relies on the total staying within what
  // Begin returned.
  BufferSink(ViInt32* count, unsigned char* buffer)
      : buffer_(buffer), capacity_(count && buffer && *count > 0 ? static_cast<std::size_t>(*count) : 0) {}
  std::size_t Begin(std::optional<std::uint64_t>) override { return capacity_; }
  void Piece(const char* bytes, std::size_t count) override {
    std::memcpy(buffer_ + stored_, bytes, count);
    stored_ += count;
  }

private:
  unsigned char* buffer_;
  std::size_t capacity_;
  std::size_t stored_ = 0;
};

// "%,#lf": reals separated by commas.
void scanList(Scanner& in, ViInt32* count, double* values) {
  // *count is the room in values on entry and the number stored on return. With room for 2,
  // "1,2,3" stores 1 and 2, reads the 3 without storing it and sets *count to 2. On a failure
  // *count keeps its entry value, though some values may already be written.
  const std::size_t capacity = count && *count > 0 ? static_cast<std::size_t>(*count) : 0;
  std::size_t stored = 0;
  while (true) {
    in.skipSpace();
    const std::string text = realText(in, 400);
    if (in.failed()) return;
    double v = 0;
    // A comma must be followed by another number: after "1,2," the text is empty and the list
    // fails.
    if (!parseReal(text, v)) {
      in.fail(VI_ERROR_INV_FMT);
      return;
    }
    if (stored < capacity && values) values[stored] = v;
    if (stored < capacity) ++stored;
    in.skipSpace();
    if (in.failed()) return;
    if (in.peek() != ',') break;
    in.get();
  }
  if (count) *count = static_cast<ViInt32>(stored);
}

// A scan set after "[": the characters listed (or not, after "^"); "]" first is one of them.
bool parseScanSet(const char*& p, bool set[256]) {
  bool negate = false;
  if (*p == '^') {
    negate = true;
    ++p;
  }
  std::fill(set, set + 256, false);
  bool first = true;
  // first lets "]" stand as a member, so "[]a]" holds ] and a. A '-' has no range meaning: "[a-z]"
  // lists just a, - and z.
  while (*p && (*p != ']' || first)) {
    set[static_cast<unsigned char>(*p)] = true;
    ++p;
    first = false;
  }
  if (*p != ']') return false;
  ++p;
  if (negate)
    for (int i = 0; i < 256; ++i) set[i] = !set[i];
  return true;
}

// A text conversion's result into the caller's char buffer, terminated.
void storeText(ArgList& args, const std::string& text) {
  // The argument is taken even when it is null, to keep later ones in step. The buffer needs room
  // for the text and its zero: "%10s" needs 11 bytes.
  char* target = va_arg(args.ap, char*);
  if (!target) return;
  std::memcpy(target, text.data(), text.size());
  target[text.size()] = 0;
}

}  // namespace

// out is cleared first and filled as the format is walked, so after an error it may hold the part
// already formatted.
ViStatus FormatMessage(const char* format, ArgList& args, std::string& out) {
  out.clear();
  if (!format) return VI_ERROR_INV_FMT;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    ++p;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    Spec s;
    if (!parseSpec(p, s, &args)) return VI_ERROR_INV_FMT;
    if (s.width < 0 && s.left) s.width = -1;
    switch (s.conversion) {
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
        pad(out, formatInteger(s, args), s, true);
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
        // A float arrives as a double in a variadic call, so only the L length changes the type
        // taken.
        pad(out, formatReal(s, s.length == 3 ? static_cast<double>(va_arg(args.ap, long double)) : va_arg(args.ap, double)), s,
            true);
        break;
      case 's': {
        const char* text = va_arg(args.ap, const char*);
        if (!text) return VI_ERROR_INV_FMT;
        // The length is measured up to the terminating zero before the precision cuts it, so the
        // text must be terminated even with "%.3s".
        std::string_view view(text);
        if (s.precision >= 0) view = view.substr(0, static_cast<std::size_t>(s.precision));
        pad(out, view, s, false);
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(args.ap, int));
        pad(out, std::string_view(&c, 1), s, false);
        break;
      }
      default:
        return VI_ERROR_INV_FMT;
    }
  }
  return VI_SUCCESS;
}

// Matches the response against the format from left to right and stops at the first mismatch or
// read error. Targets filled before that keep their values, and what was not consumed stays in the
// reader.
ViStatus ScanResponse(ResponseReader& reader, const char* format, ArgList& args, const Deadline& deadline) {
  if (!format) return VI_ERROR_INV_FMT;
  Scanner in(reader, deadline);
  for (const char* p = format; *p && !in.failed();) {
    if (isSpace(static_cast<unsigned char>(*p))) {
      while (isSpace(static_cast<unsigned char>(*p))) ++p;
      // White space in the format matches any amount in the response, including none.
      in.skipSpace();
      continue;
    }
    if (*p != '%' || p[1] == '%') {
      const char want = *p;
      p += (*p == '%') ? 2 : 1;
      const int c = in.peek();
      if (in.failed()) break;
      // At the response's end c is negative and equals no character, so a missing literal is a
      // mismatch too.
      if (c != static_cast<unsigned char>(want)) return VI_ERROR_INV_FMT;
      in.get();
      continue;
    }
    ++p;
    Spec s;
    if (*p == '*') {
      s.suppress = true;
      ++p;
    }
    const bool suppress = s.suppress;
    // A set right after the % is caught here; one with a width, such as "%10[abc]", comes back
    // from parseSpec with the conversion '['. Either way p now stands on the set's first
    // character.
    if (*p == '[') {
      ++p;
      s.conversion = '[';
    } else if (!parseSpec(p, s, nullptr)) {
      return VI_ERROR_INV_FMT;
    }
    // The star may stand before the flags, as in "%*#b", or after them, as in "%#*b".
    s.suppress = suppress || s.suppress;
    const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : std::numeric_limits<std::size_t>::max();
    if (s.conversion == '[') {
      bool set[256];
      if (!parseScanSet(p, set)) return VI_ERROR_INV_FMT;
      // Unlike the number and %s conversions, a set skips no leading white space, since blanks may
      // be members.
      const std::string text = in.token(width, [&set](int c, const std::string&) { return set[c]; });
      if (in.failed()) break;
      if (text.empty()) return VI_ERROR_INV_FMT;
      if (!s.suppress) storeText(args, text);
      continue;
    }
    switch (s.conversion) {
      case 'd': case 'i': {
        in.skipSpace();
        const std::string text = integerText(in, width);
        // This break leaves only the switch; the loop condition then ends the scan and the read
        // status is returned after it.
        if (in.failed()) break;
        long long v = 0;
        if (!parseInteger(text, v)) return VI_ERROR_INV_FMT;
        // A suppressed number must still parse; it merely takes no argument.
        if (s.suppress) break;
        // Short and int targets saturate as well: 70000 read with "%hd" stores 32767.
        if (s.length == -1) {
          auto* t = va_arg(args.ap, short*);
          if (t) *t = static_cast<short>(std::clamp<long long>(v, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
        } else if (s.length == 1) {
          auto* t = va_arg(args.ap, long*);
          if (t) *t = static_cast<long>(v);
        } else if (s.length == 2) {
          auto* t = va_arg(args.ap, long long*);
          if (t) *t = v;
        } else {
          auto* t = va_arg(args.ap, int*);
          if (t) *t = static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        }
        break;
      }
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': {
        if (s.comma && s.alternate) {
          // Both pointers are taken before anything is read, count first and then the array.
          ViInt32* count = s.suppress ? nullptr : va_arg(args.ap, ViInt32*);
          double* values = s.suppress ? nullptr : va_arg(args.ap, double*);
          scanList(in, count, values);
          break;
        }
        in.skipSpace();
        const std::string text = realText(in, width);
        if (in.failed()) break;
        double v = 0;
        if (!parseReal(text, v)) return VI_ERROR_INV_FMT;
        if (s.suppress) break;
        // As with scanf, "%lf" stores a double and plain "%f" a float.
        if (s.length >= 1) {
          auto* t = va_arg(args.ap, double*);
          if (t) *t = v;
        } else {
          auto* t = va_arg(args.ap, float*);
          if (t) *t = static_cast<float>(v);
        }
        break;
      }
      case 's': {
        in.skipSpace();
        const std::string text = in.token(width, [](int c, const std::string&) { return !isSpace(c); });
        if (in.failed()) break;
        if (text.empty()) return VI_ERROR_INV_FMT;
        if (!s.suppress) storeText(args, text);
        break;
      }
      case 'c': {
        // Takes exactly n characters, blanks included, and adds no terminating zero; a response
        // that ends sooner is a format error.
        const std::size_t n = s.width > 0 ? static_cast<std::size_t>(s.width) : 1;
        const std::string text = in.token(n, [](int, const std::string&) { return true; });
        if (in.failed()) break;
        if (text.size() != n) return VI_ERROR_INV_FMT;
        if (!s.suppress) {
          char* target = va_arg(args.ap, char*);
          if (target) std::memcpy(target, text.data(), n);
        }
        break;
      }
      case 't': {
        // The rest of the response: read away (%*t) or into a buffer bounded by the width.
        const std::size_t keep = s.width > 0 ? static_cast<std::size_t>(s.width) : 1024;
        std::string text;
        while (!in.failed()) {
          const int c = in.get();
          if (c < 0) break;
          // The + 1 leaves room for the terminating zero: width 5 keeps 4 characters, and no width
          // keeps 1023. Reading goes on past that, so the response is used up.
          if (text.size() + 1 < keep) text += static_cast<char>(c);
        }
        if (in.failed()) break;
        if (!s.suppress) storeText(args, text);
        break;
      }
      case 'b': {
        if (!s.alternate) return VI_ERROR_INV_FMT;
        ViInt32* count = s.suppress ? nullptr : va_arg(args.ap, ViInt32*);
        unsigned char* buffer = s.suppress ? nullptr : va_arg(args.ap, unsigned char*);
        // With "%*#b" both pointers are null, so the capacity is 0 and the whole block is read
        // away.
        BufferSink sink(count, buffer);
        std::size_t taken = 0;
        scanBlock(in, sink, taken);
        if (!in.failed() && count) *count = static_cast<ViInt32>(taken);
        break;
      }
      default:
        return VI_ERROR_INV_FMT;
    }
  }
  if (in.failed()) return in.status();
  return VI_SUCCESS;
}

// Reads one block without a format, straight into the caller's sink. When the response ends before
// the bytes the sink wanted, the result is VI_ERROR_INV_FMT and taken tells how many were
// delivered.
ViStatus ScanBlock(ResponseReader& reader, BlockSink& sink, std::size_t& taken, const Deadline& deadline) {
  Scanner in(reader, deadline);
  scanBlock(in, sink, taken);
  return in.status();
}

}  // namespace orbel::platform::visa
