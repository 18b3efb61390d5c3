/*
 * Turns a receiver name such as S21 or A(1) into a kind and two port indexes, and reads that
 * quantity from a scan range for every point of its plan. Parsing settles the form only; both
 * readers check the ports before they index the two-port data. Raw values come from the stored
 * points, corrected ones from the range's own getters, and both leave as one flat list of real and
 * imaginary parts.
 */
#include "model/channel/receiver_data.h"

#include <cctype>
#include <cstddef>

#include "foundation/errors.h"

namespace orbel {

namespace {

// The parser lets port digits up to 4 and the letters C and D through, so T31 is well formed but
// stops here with an error of its own.
void CheckPorts(const ReceiverName& name) {
  if (name.receiver > 1 || name.source > 1) throw InvalidPortIndex();
}

// A port digit 1..4 as its index, or -1.
int PortDigit(char c) { return c >= '1' && c <= '4' ? c - '1' : -1; }

// "dd" or "d(d)" after the letter: the two indexes, or false.
bool TwoPorts(std::string_view rest, int& first, int& second) {
  // Both 21 and 2(1) give the indexes 1 and 0.
  if (rest.size() == 2) {
    first = PortDigit(rest[0]);
    second = PortDigit(rest[1]);
  } else if (rest.size() == 4 && rest[1] == '(' && rest[3] == ')') {
    first = PortDigit(rest[0]);
    second = PortDigit(rest[2]);
  } else {
    return false;
  }
  return first >= 0 && second >= 0;
}

template <typename Value>
std::vector<double> Interleaved(int n, Value value) {
  // Point i sits at 2i and 2i + 1, so the values 1+2j and 3+4j become 1, 2, 3, 4.
  std::vector<double> out(2 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const Complex v = value(i);
    out[2 * static_cast<std::size_t>(i)] = v.re;
    out[2 * static_cast<std::size_t>(i) + 1] = v.im;
  }
  return out;
}

}  // namespace

ReceiverName ParseReceiverName(std::string_view text) {
  if (text.size() < 3 || text.size() > 5) throw ParameterError();
  // A plain char may be negative, which toupper does not accept in general, hence the cast to
  // unsigned char.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const std::string_view rest = text.substr(1);
  ReceiverName name;
  switch (letter) {
    case 'S':
      // The bracket form is refused for S: S21 passes, S2(1) does not.
      if (rest.size() != 2 || !TwoPorts(rest, name.receiver, name.source)) throw ParameterError();
      name.kind = ReceiverKind::SParameter;
      return name;
    case 'T':
    case 'R':
      if (!TwoPorts(rest, name.receiver, name.source)) throw ParameterError();
      name.kind = letter == 'T' ? ReceiverKind::Test : ReceiverKind::Reference;
      return name;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      // The letter is the receiver and the digit the source: B(1) gives receiver 1 and source 0.
      if (rest.size() != 3 || rest[0] != '(' || rest[2] != ')') throw ParameterError();
      name.receiver = letter - 'A';
      name.source = PortDigit(rest[1]);
      if (name.source < 0) throw ParameterError();
      name.kind = ReceiverKind::Test;
      return name;
    default:
      throw ParameterError();
  }
}

std::vector<double> RawReceiverData(const TScanRange& range, const ReceiverName& name) {
  CheckPorts(name);
  const int r = name.receiver, s = name.source;
  switch (name.kind) {
    case ReceiverKind::SParameter:
      return Interleaved(range.Plan().Count(), [&](int i) { return MeasuredRatio(*range.Raw().RawPoint(i), r, s); });
    case ReceiverKind::Test:
      return Interleaved(range.Plan().Count(), [&](int i) { return range.Raw().RawPoint(i)->TestWave[r][s]; });
    case ReceiverKind::Reference:
      // Leaves the switch for the return below it, so the function ends in a return whatever the
      // kind.
      break;
  }
  return Interleaved(range.Plan().Count(), [&](int i) { return range.Raw().RawPoint(i)->RefWave[r][s]; });
}

std::vector<double> CorrectedReceiverData(TScanRange& range, const ReceiverName& name) {
  CheckPorts(name);
  const int r = name.receiver, s = name.source;
  switch (name.kind) {
    case ReceiverKind::SParameter: {
      // Fetched once for the whole path; the lambda then only indexes it.
      const Complex* values = range.PathValues(r, s);
      return Interleaved(range.Plan().Count(), [&](int i) { return values[i]; });
    }
    case ReceiverKind::Test:
      return Interleaved(range.Plan().Count(), [&](int i) { return range.GetTestWave(r, s, i); });
    case ReceiverKind::Reference:
      break;
  }
  return Interleaved(range.Plan().Count(), [&](int i) { return range.GetRefWave(r, s, i); });
}

}  // namespace orbel
