// The steering commands of emulator_control.h: one line, parsed and applied to the module.
#include "platform/fpga/emulator/emulated_module.h"
#include "platform/usb/emulator/module_standards.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace orbel::platform::fpga::emu {

namespace {

// The whole text must be the number: "5x", an empty text, a leading plus sign and an out-of-range
// value all fail. For a double, from_chars accepts "inf" and "nan", which is why callers test for
// finite values themselves.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// A complex number as "re,im" or a real one as "re".
bool parseComplex(const std::string& text, Complex& out) {
  // Without a comma, npos makes substr take the whole text and the imaginary part stays 0.
  // "0.5,-1" gives 0.5 - 1i, while "0.5," fails because nothing follows the comma.
  const auto comma = text.find(',');
  double re = 0, im = 0;
  if (!parseNumber(text.substr(0, comma), re) ||
      (comma != std::string::npos && !parseNumber(text.substr(comma + 1), im)) || !std::isfinite(re) ||
      !std::isfinite(im))
    return false;
  out = Complex(re, im);
  return true;
}

// Gives index 0 or 1 for the two port words and leaves port alone for any other, so command can
// call it inside its branch conditions.
bool parsePort(const std::string& text, int& port) {
  if (text != "port1" && text != "port2") return false;
  port = text == "port1" ? 0 : 1;
  return true;
}

// "key=value" with the key given; the value parsed as T.
template <typename T>
bool parseKeyed(const std::string& word, const std::string& key, T& out) {
  // rfind limited to position 0 is a prefix test, so the key must open the word and be followed
  // directly by the equals sign.
  return word.rfind(key + "=", 0) == 0 && parseNumber(word.substr(key.size() + 1), out);
}

// "connect mixer m=<int> d=<int> offset=<Hz> error=<Hz>": m a non-zero integer and d a
// positive one, both at most 1000 in size; offset and error finite.
bool parseConverter(const std::vector<std::string>& w, Converter& out) {
  if (w.size() != 6 || w[0] != "connect" || w[1] != "mixer") return false;
  // Filled locally, so out keeps its old value when the line is refused.
  Converter c;
  if (!parseKeyed(w[2], "m", c.multiplier) || !parseKeyed(w[3], "d", c.divider) ||
      !parseKeyed(w[4], "offset", c.offset) || !parseKeyed(w[5], "error", c.error))
    return false;
  if (c.multiplier == 0 || std::abs(c.multiplier) > 1000 || c.divider < 1 || c.divider > 1000 ||
      !std::isfinite(c.offset) || !std::isfinite(c.error))
    return false;
  out = c;
  return true;
}

// "remote port=.. type=.. standards=.. serial=.. dwell=.. [temperature=..] [facing=a|b]
// [cable=..] [fault=..]" (emulator_control.h), keys in any order, each once.
bool parseRemote(const std::vector<std::string>& w, RemoteModule& out) {
  std::map<std::string, std::string> keys;
  for (std::size_t i = 1; i < w.size(); ++i) {
    const auto eq = w[i].find('=');
    // emplace reports a key already present, which refuses a repeated key. The word is split at
    // its first equals sign, so the value may contain more of them.
    if (eq == std::string::npos || !keys.emplace(w[i].substr(0, eq), w[i].substr(eq + 1)).second) return false;
  }
  static const char* const kKnown[] = {"port", "type", "standards", "serial", "dwell",
                                       "temperature", "facing", "cable", "fault"};
  // An unknown key refuses the line, so a misspelt optional key is not passed over in silence.
  for (const auto& [key, value] : keys)
    if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) return false;
  // Must come before the lookups below, since keys[...] would insert an empty value for a missing
  // key.
  for (const char* required : {"port", "type", "standards", "serial", "dwell"})
    if (!keys.count(required)) return false;
  RemoteModule m;
  int port = 0, type = -1, dwell = 0;
  // The dwell has 16 bits in the frame word, hence the upper limit, and ShowsAt divides by it,
  // hence the lower one. The line counts ports from 1, the module from 0.
  if (!parseNumber(keys["port"], port) || (port != 1 && port != 2) || !parseNumber(keys["type"], type) ||
      !parseNumber(keys["serial"], m.serial) || !parseNumber(keys["dwell"], dwell) || dwell < 1 || dwell > 65535)
    return false;
  m.analyzerPort = port - 1;
  m.dwellMs = dwell;
  // Written as a negated range so that NaN is refused too.
  if (keys.count("temperature") &&
      (!parseNumber(keys["temperature"], m.temperature) || !(m.temperature > -128 && m.temperature < 128)))
    return false;
  if (keys.count("facing")) {
    if (keys["facing"] != "a" && keys["facing"] != "b") return false;
    m.facingPort = keys["facing"] == "b" ? 1 : 0;
  }
  if (keys.count("fault")) {
    static const std::pair<const char*, RemoteFault> kFaults[] = {
        {"none", RemoteFault::None},         {"check-byte", RemoteFault::CheckByte},
        {"unsteady", RemoteFault::Unsteady}, {"weak", RemoteFault::Weak},
        {"all-zero", RemoteFault::AllZero},  {"all-one", RemoteFault::AllOne}};
    const auto it = std::find_if(std::begin(kFaults), std::end(kFaults),
                                 [&](const auto& f) { return keys["fault"] == f.first; });
    if (it == std::end(kFaults)) return false;
    m.fault = it->second;
  }
  // The column count is checked first, so that only a two-port file of nine columns is taken as
  // the cable.
  if (keys.count("cable") && (TableFileColumns(keys["cable"]) != 9 || !ReadFrequencyTable(keys["cable"], m.cable)))
    return false;
  usb::emu::StandardsTable table;
  if (!usb::emu::ReadStandardsFile(keys["standards"], type, table)) return false;
  // The facing port's standards in the order the module shows them; the first three it must have.
  for (const char kind : {'S', 'O', 'L', 'l', 'o'}) {
    const std::vector<double> rows = usb::emu::PortStandardRows(type, m.facingPort, kind, &table, m.temperature);
    if (rows.empty()) {
      // Short, Open and Load come first in the loop, so an empty result with fewer than three
      // stored means one of them is missing. Load2 and Open2 may be absent and are skipped.
      if (m.standards.size() < 3) return false;
      continue;
    }
    OnePortTable standard;
    // The rows come as one flat list, three numbers to a row, so 30 numbers make 10 rows.
    if (!ReflectionOfRows(rows.data(), rows.size() / 3, standard)) return false;
    m.standards.push_back(std::move(standard));
  }
  out = std::move(m);
  return true;
}

// The ports' model with new boxes: what the factory tables do not know stays.
PortModel withBoxesOf(const PortModel& boxes, const PortModel& old) {
  // Only the three fields copied back survive. The rest comes from the new model, switch terms
  // included, so an errors line that uses this also drops what an earlier switch line set.
  PortModel m = boxes;
  m.crosstalk = old.crosstalk;
  m.testGain = old.testGain;
  m.referenceGain = old.referenceGain;
  return m;
}

}  // namespace

// Does for a table in memory what "connect dut file=" does for a nine-column file: the whole
// connection is replaced and the remote module is taken away, both under one lock.
void EmulatedModule::connectNetwork(TwoPortTable network) {
  std::lock_guard lock(mutex_);
  connection_ = Connection{};
  connection_.mode = Connection::Mode::Table;
  connection_.network = std::move(network);
  remote_.reset();
}

void EmulatedModule::connectInLine(int port, OnePortTable reflection) {
  std::lock_guard lock(mutex_);
  // The mask keeps the index at 0 or 1 whatever port is passed.
  inLine_[port & 1] = std::move(reflection);
}

// Splits the line at white space and runs the first branch whose condition fits the words; false
// means that none did or that a value was refused. Values are parsed into locals and reach the
// members only after they have passed. Accepted branches run on to the common end, which wakes the
// waiting threads, so a new branch should not return true by itself.
bool EmulatedModule::command(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  // A blank line is accepted without taking the lock or waking a thread.
  if (w.empty()) return true;
  // Held to the end, so the member functions called from the branches run with the mutex already
  // locked, and table files are read under it.
  std::lock_guard lock(mutex_);
  auto standardOf = [](const std::string& s, Standard& out) {
    if (s == "open") out = Standard::Open;
    else if (s == "short") out = Standard::Short;
    else if (s == "load") out = Standard::Load;
    else return false;
    return true;
  };
  // A port's termination: a standard's name or "file=<path>" of a one-port table.
  auto terminationOf = [&](const std::string& s, Connection& c, int port) {
    // The path is what follows the five characters of "file=". As the line was split at white
    // space, a path with a space in it cannot be given.
    if (s.rfind("file=", 0) == 0) return ReadFrequencyTable(s.substr(5), c.reflections[port]);
    return standardOf(s, c.standards[port]);
  };
  if (w[0] == "connect" && w.size() == 2 && (w[1] == "dut" || w[1] == "thru")) {
    // Starting from a fresh Connection drops the tables, standards and converter of the one
    // before.
    connection_ = Connection{};
    connection_.mode = w[1] == "dut" ? Connection::Mode::Dut : Connection::Mode::Thru;
  } else if (w[0] == "connect" && w.size() == 3 && w[1] == "dut" && w[2].rfind("file=", 0) == 0) {
    // Rows of nine numbers: a two-port between the ports; of three: the one-port on both.
    const std::string path = w[2].substr(5);
    // Built aside, so a file that cannot be read leaves the present connection in place.
    Connection c;
    const int columns = TableFileColumns(path);
    if (columns == 9) {
      c.mode = Connection::Mode::Table;
      if (!ReadFrequencyTable(path, c.network)) return false;
    } else if (columns == 3) {
      c.mode = Connection::Mode::Standards;
      if (!ReadFrequencyTable(path, c.reflections[0])) return false;
      // The file is read once and its one-port copied, so both ports end in the same reflection.
      c.reflections[1] = c.reflections[0];
    } else {
      return false;
    }
    connection_ = std::move(c);
  } else if (w[0] == "connect" && w.size() >= 2 && w[1] == "mixer") {
    Converter converter;
    if (!parseConverter(w, converter)) return false;
    connection_ = Connection{};
    connection_.mode = Connection::Mode::Converter;
    connection_.converter = converter;
  } else if (w[0] == "connect" && w.size() == 3 && w[1].rfind("port1=", 0) == 0 && w[2].rfind("port2=", 0) == 0) {
    Connection c;
    c.mode = Connection::Mode::Standards;
    // Six characters go for the port prefix, so "port2=file=a.txt" hands on "file=a.txt". Both
    // ends must parse before the connection changes.
    if (!terminationOf(w[1].substr(6), c, 0) || !terminationOf(w[2].substr(6), c, 1)) return false;
    connection_ = std::move(c);
  } else if (w[0] == "fault" && w.size() == 2 && w[1] == "clear") {
    // This branch must stand before the general fault one, which would refuse "clear" as an
    // unknown fault name. The power state is read before the faults go, so that powerChanged can
    // compare.
    bool was = powered();
    faults_.clear();
    memoryFaults_.clear();
    powerChanged(was);
  } else if (w[0] == "fault" && (w.size() == 2 || w.size() == 3)) {
    static const char* const kFaults[] = {"drop-record", "garbage-record", "partial-record", "instant-timeout",
                                          "stall", "power-off", "wrong-signature", "flood", "extra-reply"};
    if (std::find(std::begin(kFaults), std::end(kFaults), w[1]) == std::end(kFaults)) return false;
    // "on" or no third word stores -1, "off" stores 0 and a number stores itself. Negative numbers
    // are refused, so -1 can only come from the unlimited forms.
    long count = -1;
    if (w.size() == 3 && w[2] == "off") count = 0;
    else if (w.size() == 3 && w[2] != "on" && (!parseNumber(w[2], count) || count < 0)) return false;
    // Taken before the map changes, as the log entry and powerChanged both need the state from
    // before the fault.
    const bool was = powered();
    faults_[w[1]] = count;
    if (was != powered()) log(powered() ? "power restored" : "power lost");
    powerChanged(was);
  } else if (w[0] == "sweep" && w.size() == 4) {
    double start, stop;
    std::uint32_t points;
    // At least one point is required, but the order of start and stop is not checked.
    if (!parseNumber(w[1], start) || !parseNumber(w[2], stop) || !parseNumber(w[3], points) || points == 0 ||
        !std::isfinite(start) || !std::isfinite(stop))
      return false;
    sweepStart_ = start;
    sweepStop_ = stop;
    sweepPoints_ = points;
  } else if (w[0] == "adc" && w.size() == 2 && (w[1] == "ideal" || w[1] == "factory")) {
    adcIdeal_ = w[1] == "ideal";
  } else if (w[0] == "noise" && w.size() == 2) {
    double factor;
    if (!parseNumber(w[1], factor) || !std::isfinite(factor) || factor < 0) return false;
    noiseFactor_ = factor;
  } else if (w[0] == "serial" && w.size() == 2 && w[1].size() == 8 &&
             w[1].find_first_not_of("0123456789") == std::string::npos) {
    serial_ = w[1];
    // The information block in the module's memory carries the serial as well, so it is written
    // again whenever the serial or the revision changes.
    WriteInformationBlock(memory_, serial_, infoRevision_);
  } else if (int revision = 0; w[0] == "revision" && w.size() == 2 && parseNumber(w[1], revision) &&
                                 revision >= 0 && revision <= 15) {
    infoRevision_ = revision;
    WriteInformationBlock(memory_, serial_, infoRevision_);
  } else if (TablesImage image; w[0] == "tables" && w.size() == 2 && ParseTablesImage(w[1], image)) {
    tables_.select(image);
    // Comes after select, so that what is rewritten follows the newly chosen tables.
    rewriteTables();
    log("tables " + w[1]);
  } else if (w[0] == "errors" && w.size() == 2 && (w[1] == "identity" || w[1] == "default")) {
    ports_ = withBoxesOf(w[1] == "identity" ? PortModel::Identity() : PortModel{}, ports_);
    rewriteTables();
  } else if (int port = 0; w[0] == "errors" && w.size() == 3 && parsePort(w[1], port) && w[2].rfind("file=", 0) == 0) {
    // The port was set by parsePort inside the condition. Names declared there stay in scope for
    // the later else branches, where each new declaration of port hides this one.
    ErrorBoxTable table;
    if (!ReadFrequencyTable(w[2].substr(5), table)) return false;
    ports_.boxTables[port] = std::move(table);
    rewriteTables();
  } else if (w[0] == "errors" && w.size() == 5 && (w[1] == "port1" || w[1] == "port2")) {
    ErrorBox e;
    Complex tracking;
    if (!parseComplex(w[2], e.e00) || !parseComplex(w[3], e.e11) || !parseComplex(w[4], tracking)) return false;
    // The line gives one tracking value for both directions, so it goes wholly into e10 with e01
    // as 1: a tracking of 0.9 gives the product 0.9 * 1.
    e.e10 = tracking;
    e.e01 = 1;
    // A model that is not constant is first swapped for the identity one, which leaves the other
    // port ideal. When it is constant already, the other port keeps the box an earlier line gave
    // it.
    if (!ports_.constant) ports_ = withBoxesOf(PortModel::Identity(), ports_);
    ports_.boxes[w[1] == "port1" ? 0 : 1] = e;
    // Empties a table that a file had set for this port, so that the constant box alone describes
    // it.
    ports_.boxTables[w[1] == "port1" ? 0 : 1] = {};
    rewriteTables();
  } else if (w[0] == "switch" && w.size() == 3) {
    Complex g1, g2;
    if (!parseComplex(w[1], g1) || !parseComplex(w[2], g2)) return false;
    if (!ports_.constant) ports_ = withBoxesOf(PortModel::Identity(), ports_);
    ports_.switchTerms = {g1, g2};
  } else if (w[0] == "voltmeter" && w.size() == 3 && w[1] == "block" && (w[2] == "on" || w[2] == "off")) {
    voltmeterBlock_ = w[2] == "on";
  } else if (w[0] == "voltmeter" && (w.size() == 3 || w.size() == 5) && (w[1] == "input1" || w[1] == "input2")) {
    VoltmeterInput& input = voltmeter_[w[1] == "input1" ? 0 : 1];
    double a = 0, b = 0;
    // Three words set the input's voltage; five set the scale of one range. The two forms do not
    // touch each other's fields.
    if (w.size() == 3) {
      if (!parseNumber(w[2], a) || !std::isfinite(a)) return false;
      input.volts = a;
    } else {
      // A scale of zero volts per code is refused, since no code could then stand for a voltage.
      if ((w[2] != "range0" && w[2] != "range1") || !parseNumber(w[3], a) || !parseNumber(w[4], b) ||
          !std::isfinite(a) || a == 0 || !std::isfinite(b))
        return false;
      const std::size_t r = w[2] == "range0" ? 0 : 1;
      input.voltsPerCode[r] = a;
      input.zeroCode[r] = b;
    }
  } else if (w[0] == "spur" && w.size() == 2 && w[1] == "off") {
    spurs_.clear();
  } else if (w[0] == "spur" && (w.size() == 3 || w.size() == 4)) {
    constexpr std::size_t kMaxSpurs = 16;
    constexpr double kDefaultSpurWidth = 5e6;
    Spur spur;
    spur.width = kDefaultSpurWidth;
    // Spurs add up over several lines; a seventeenth is refused until "spur off" empties the list.
    // A line without a width keeps the 5e6 set above.
    if (spurs_.size() >= kMaxSpurs || !parseNumber(w[1], spur.frequency) || !parseNumber(w[2], spur.levelDb) ||
        (w.size() == 4 && !parseNumber(w[3], spur.width)) || !std::isfinite(spur.frequency) ||
        !std::isfinite(spur.levelDb) || !(spur.width > 0 && std::isfinite(spur.width)))
      return false;
    spurs_.push_back(spur);
  } else if (w[0] == "crosstalk" && w.size() == 3) {
    Complex x21, x12;
    if (!parseComplex(w[1], x21) || !parseComplex(w[2], x12)) return false;
    // The line names the 21 term first, but the model holds the 12 term at index 0, hence the
    // swap.
    ports_.crosstalk = {x12, x21};
  } else if (int port = 0; w[0] == "gain" && w.size() == 4 && (w[1] == "test" || w[1] == "reference") &&
                           parsePort(w[2], port)) {
    Complex g;
    if (!parseComplex(w[3], g) || g == Complex(0)) return false;
    (w[1] == "test" ? ports_.testGain : ports_.referenceGain)[port] = g;
  } else if (int port = 0; w[0] == "high" && w.size() == 4 && (w[1] == "test" || w[1] == "reference") &&
                           parsePort(w[2], port)) {
    // high test|reference port1|port2 <ratio>|tables: the high range's ratio to the normal one
    const std::size_t receiver = static_cast<std::size_t>((w[1] == "test" ? 0 : 2) + port);
    Complex g;
    if (w[3] == "tables") {
      // An empty entry means that no ratio is forced, which gives the choice back to the tables.
      highRangeRatio_[receiver].reset();
    } else {
      if (!parseComplex(w[3], g) || g == Complex(0)) return false;
      highRangeRatio_[receiver] = g;
    }
  } else if (int port = 0; w[0] == "ifgain" && (w.size() == 5 || w.size() == 8) &&
                           (w[1] == "norm" || w[1] == "high") && parsePort(w[2], port) &&
                           (w[3] == "test" || w[3] == "reference")) {
    // ifgain norm|high port1|port2 test|reference <g1> <g2> <g3> <g4>|tables
    auto& set = ifPathGain_[static_cast<std::size_t>(4 * (w[1] == "high") + 2 * port + (w[3] == "reference"))];
    // The eight sets are numbered by range, then port, then receiver: high port2 reference is 4 +
    // 2 + 1 = 7. Five words can only be the "tables" form, eight carry the four gains.
    if (w.size() == 5) {
      if (w[4] != "tables") return false;
      set.reset();
    } else {
      // Collected aside, so one bad or zero gain leaves the earlier set whole.
      std::array<Complex, 4> g{};
      for (std::size_t k = 0; k < 4; ++k)
        if (!parseComplex(w[4 + k], g[k]) || g[k] == Complex(0)) return false;
      set = g;
    }
  } else if (std::uint32_t line = 0;
             w[0] == "edge" && w.size() == 3 && parseNumber(w[1], line) && (w[2] == "pos" || w[2] == "neg")) {
    // Here line is the number parsed in the condition, hiding the command text of the same name.
    injectEdge(line, w[2] == "pos");
  } else if (double d = 0; w[0] == "offset" && w.size() == 2 && parseNumber(w[1], d) && std::isfinite(d)) {
    offsetStep_ = d;
    // The count starts again with each offset line, even when the step is the same.
    programmesSinceOffset_ = 0;
  } else if (w[0] == "extender" && w.size() == 3 && w[1] == "temperatures" && (w[2] == "silent" || w[2] == "answer")) {
    extenderTemperaturesSilent_ = w[2] == "silent";
  } else if (int port = 0; w[0] == "extender" && w.size() == 4 && parsePort(w[1], port) && w[2] == "serial" &&
                           w[3].size() == 8) {
    // Eight characters of any kind pass here, unlike the module's own serial, which must be eight
    // digits.
    extenderSerials_[static_cast<std::size_t>(port)] = w[3];
  } else if (int port = 0; w[0] == "source" && w.size() >= 3 && w[1] == "error" && parsePort(w[2], port)) {
    // source error port1|port2 [step <s> <dB>]... [scale <k>] [offset <dB>]; none: no error
    SourceError e;
    // The loop has no step of its own: each branch moves i past the words it used. In "source
    // error port1 step 5 0.2 scale 1.1" i goes from 3 to 6 to 8, the end. An unknown word or a
    // missing value refuses the line.
    for (std::size_t i = 3; i < w.size();) {
      double v = 0;
      int step = 0;
      if (w[i] == "step" && i + 2 < w.size() && parseNumber(w[i + 1], step) && step >= 0 && step <= 255 &&
          parseNumber(w[i + 2], v) && std::isfinite(v)) {
        e.stepOffsets[step] = v;
        i += 3;
      } else if ((w[i] == "scale" || w[i] == "offset") && i + 1 < w.size() && parseNumber(w[i + 1], v) &&
                 std::isfinite(v)) {
        (w[i] == "scale" ? e.dacScale : e.offset) = v;
        i += 2;
      } else {
        return false;
      }
    }
    // The whole record is replaced, so a setting not repeated on this line returns to its default,
    // and a line with no settings clears the port's error.
    sourceErrors_[static_cast<std::size_t>(port)] = std::move(e);
  } else if (int port = 0; w[0] == "compression" && w.size() == 5 && (w[1] == "test" || w[1] == "reference") &&
                           parsePort(w[2], port)) {
    // compression test|reference port1|port2 <level dBm> <dB per dB>
    ReceiverCompression c;
    // A loss of zero is refused, as "compression off" is the way to have none; the negated range
    // refuses NaN as well.
    if (!parseNumber(w[3], c.levelDbm) || !parseNumber(w[4], c.lossPerDb) || !std::isfinite(c.levelDbm) ||
        !(c.lossPerDb > 0 && c.lossPerDb <= 1))
      return false;
    // Receivers are numbered test port1, test port2, reference port1, reference port2, the order
    // the high branch uses too: reference port2 is 2 + 1 = 3.
    compression_[static_cast<std::size_t>((w[1] == "test" ? 0 : 2) + port)] = c;
  } else if (w[0] == "compression" && w.size() == 2 && w[1] == "off") {
    compression_ = {};
  } else if (double t = 0; w[0] == "temperature" && w.size() == 2 && parseNumber(w[1], t) && std::isfinite(t) &&
                           t > -128 && t < 128) {
    temperature_ = t;
  } else if (double t = 0, k = 0; w[0] == "settle" && w.size() == 3 && parseNumber(w[1], t) && parseNumber(w[2], k) &&
                                  std::isfinite(t) && t >= 0 && std::isfinite(k) && k >= 0) {
    // A time of 0 turns the effect off, as no delay is below it.
    settle_ = SettleBench{t, k};
  } else if (TransientKind kind{}; w[0] == "transient" && w.size() == 3 && ParseTransientKind(w[1].c_str(), kind)) {
    double dB = 0;
    if (!parseNumber(w[2], dB) || !std::isfinite(dB)) return false;
    // Each kind keeps its own value, so a line changes one and leaves the other three; 0 takes a
    // kind out.
    transients_.dB[static_cast<std::size_t>(kind)] = dB;
  } else if (int port = 0; w[0] == "drift" && w.size() == 3 && parsePort(w[1], port)) {
    // drift port1|port2 <dB per degree>: from the present temperature on
    double v = 0;
    if (!parseNumber(w[2], v) || !std::isfinite(v) || std::fabs(v) > 10) return false;
    // The present temperature is stored as the starting point. Given at 25 degrees, a drift of 0.1
    // amounts to 0.5 dB once the temperature is set to 30.
    drift_[static_cast<std::size_t>(port)] = {v, temperature_};
  } else if (long k = 0; w[0] == "memory" && w.size() == 4 && w[1] == "fault" &&
                         (w[2] == "read-fail" || w[2] == "read-short" || w[2] == "write-fail" ||
                          w[2] == "bad-readback") &&
                         parseNumber(w[3], k) && k >= 1) {
    // There is no "off" form for these; "fault clear" is what empties the map.
    memoryFaults_[w[2]] = k;
  } else if (w[0] == "vco" && w.size() == 3 + VcoBench::kBands && (w[1] == "rf" || w[1] == "lo")) {
    VcoBench::Edges edges{};
    for (std::size_t i = 0; i < edges.size(); ++i)
      if (!parseNumber(w[i + 2], edges[i])) return false;
    // SetEdges can still refuse numbers that parsed, and its refusal fails the whole line.
    if (!vco_.SetEdges(w[1] == "rf" ? VcoBench::Block::Rf : VcoBench::Block::Lo, edges)) return false;
  } else if (w[0] == "remote" && w.size() == 2 && w[1] == "off") {
    // Must be tested before the general remote branch, where parseRemote would refuse "off" for
    // having no equals sign.
    remote_.reset();
  } else if (w[0] == "remote") {
    RemoteModule m;
    if (!parseRemote(w, m)) return false;
    // The connection is left as it is, so it is still there after "remote off".
    remote_ = std::move(m);
  } else if (w[0] == "log" && w.size() == 2 && w[1] == "clear") {
    log_.clear();
  } else if (w[0] == "log" && w.size() == 3 && w[1] == "points" && (w[2] == "on" || w[2] == "off")) {
    logPoints_ = w[2] == "on";
  } else {
    return false;
  }
  // Reached only by accepted lines, so a connect that was refused leaves the remote module in
  // place.
  if (w[0] == "connect") remote_.reset();
  // Any accepted command may have changed what a thread waits for, such as a fault or the power,
  // so both sides are woken to look again; otherwise a waiter could sleep on past the change.
  moduleCv_.notify_all();
  hostCv_.notify_all();
  return true;
}

}  // namespace orbel::platform::fpga::emu
