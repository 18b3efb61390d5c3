// Reading Touchstone files: scikit-rf's own sample files and files it writes in every form,
// the header syntax of both versions, and damaged or hostile texts whose bad rows are skipped.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "foundation/files/data_folders.h"
#include "model/touchstone_read.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/temp_dir.h"

namespace orbel {
namespace {

const std::filesystem::path kSkrf = "/usr/lib/python3/dist-packages/skrf";

TTouchstoneData ReadBytes(const std::string& bytes, int ports) {
  std::istringstream in(bytes);
  return ReadTouchstoneText(in, ports);
}

// Relative above 1 and absolute below: 1.5e9 may be off by 0.0015 and 0.3 by 1e-12, so parameters
// near zero are not held to a relative accuracy.
void ExpectSameValue(double got, double want, const std::string& where) {
  EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << where;
}

// The rows of a file in the order scikit-rf prints them: frequency, then the parameters'
// real and imaginary parts (S11, S21, S12, S22).
void ExpectRows(const TTouchstoneData& d, const std::vector<double>& want, std::size_t& at, const std::string& what) {
  // Pointers to the columns in file order, so that one loop serves both port counts; anything but
  // 1 port is taken as two.
  const std::vector<const std::vector<Complex>*> columns =
      d.Ports == 1 ? std::vector<const std::vector<Complex>*>{&d.S11}
                   : std::vector<const std::vector<Complex>*>{&d.S11, &d.S21, &d.S12, &d.S22};
  // A failed ASSERT leaves this helper, not the test that called it, and at then stays where it
  // was, so later comparisons from the same list start at the wrong number.
  ASSERT_LT(at, want.size()) << what;
  ASSERT_EQ(static_cast<std::size_t>(want[at++]), d.Frequencies.size()) << what;
  for (std::size_t i = 0; i < d.Frequencies.size(); ++i) {
    // Makes sure the whole row is there before the at++ reads below: 9 numbers for two ports, 3
    // for one.
    ASSERT_LE(at + 1 + 2 * columns.size(), want.size()) << what;
    ExpectSameValue(d.Frequencies[i], want[at++], what + " frequency " + std::to_string(i));
    for (const auto* c : columns) {
      ExpectSameValue((*c)[i].re, want[at++], what + " row " + std::to_string(i));
      ExpectSameValue((*c)[i].im, want[at++], what + " row " + std::to_string(i));
    }
  }
}

// Python that prints a network's rows as ExpectRows wants them; repeated frequencies keep
// their first row, as the reader does.
constexpr const char* kPrintRows = R"(
def rows(n):
    keep = [0] + [i for i in range(1, len(n.f)) if not np.isclose(n.f[i], n.f[i - 1], rtol=1e-14, atol=0)]
    print(len(keep))
    for i in keep:
        print(repr(float(n.f[i])))
        for r, s in ((0, 0), (1, 0), (0, 1), (1, 1))[:1 if n.nports == 1 else 4]:
            print(repr(float(n.s[i, r, s].real)), repr(float(n.s[i, r, s].imag)))
)";

TEST(TouchstoneRead, ScikitRfSampleFilesReadToItsValues) {
  const struct Case {
    const char* file;
    int ports;
    // Rows left after repeated frequencies and noise rows are dropped; 0 together with 0 ports
    // marks a file that must give nothing.
    std::size_t rows;
  } cases[] = {
      {"data/delay_short.s1p", 1, 201},     {"data/ring slot measured.s1p", 1, 101},
      {"data/ro,1.s1p", 1, 201},            {"data/ro,2.s1p", 1, 201},
      {"data/ro,3.s1p", 1, 201},            {"data/short.s1p", 1, 201},
      {"data/wr1p5,short.s1p", 1, 201},     {"data/wr2p2,delayshort.s1p", 1, 201},
      {"data/wr2p2,short.s1p", 1, 201},     {"data/line.s2p", 2, 201},
      {"data/ntwk1.s2p", 2, 91},            {"data/ring slot.s2p", 2, 201},
      {"data/wr1p5,line.s2p", 2, 201},      {"data/wr2p2,line.s2p", 2, 201},
      {"data/wr2p2,line1.s2p", 2, 101},
      // Two rows at 1.5 GHz, then noise parameters of five numbers a row.
      {"tests/ntwk_noise.s2p", 2, 11},
      // Three and four ports are recognised and give nothing.
      {"data/tee.s3p", 0, 0},               {"tests/Agilent_E5071B.s4p", 0, 0},
  };
  ORBEL_REQUIRE_ORACLE(std::filesystem::exists(kSkrf / "data/line.s2p"), "scikit-rf's sample files are not installed");
  // One Python run serves all the files: the script grows by one rows() call for each readable
  // file, in the order of cases, and the last loop must walk the cases in that same order to stay
  // in step with the output.
  std::string script = kPrintRows;
  for (const Case& c : cases) {
    const TTouchstoneData d = ReadTouchstoneFile((kSkrf / c.file).string());
    EXPECT_EQ(d.Ports, c.ports) << c.file;
    EXPECT_EQ(d.Frequencies.size(), c.rows) << c.file;
    EXPECT_EQ(d.ReferenceImpedance, 50) << c.file;
    if (c.ports) script += "rows(rf.Network(" + std::string("'") + (kSkrf / c.file).string() + "'))\n";
  }
  const TTouchstoneData noise = ReadTouchstoneFile((kSkrf / "tests/ntwk_noise.s2p").string());
  ASSERT_EQ(noise.Frequencies.size(), 11u);
  // The first row at 1.5 GHz has index 5 and 1.6 GHz follows at once, so the second 1.5 GHz row
  // was dropped. The last frequency of 2 GHz shows that no noise row was added behind it.
  EXPECT_EQ(noise.Frequencies[5], 1.5e9);
  EXPECT_EQ(noise.Frequencies[6], 1.6e9);
  EXPECT_EQ(noise.Frequencies.back(), 2e9);
  EXPECT_EQ(noise.S21.back(), (Complex{10, 0}));

  ORBEL_REQUIRE_ORACLE(test::HaveScikitRf(), "scikit-rf is not installed");
  const auto want = test::RunPythonNumbers(script);
  ASSERT_TRUE(want.has_value());
  std::size_t at = 0;
  for (const Case& c : cases)
    if (c.ports) ExpectRows(ReadTouchstoneFile((kSkrf / c.file).string()), *want, at, c.file);
  EXPECT_EQ(at, want->size());
}

TEST(TouchstoneRead, FilesScikitRfWritesInEveryFormAndUnit) {
  ORBEL_REQUIRE_ORACLE(test::HaveScikitRf(), "scikit-rf is not installed");
  test::TempDir dir;
  // A two-port with values across the circle and down to -120 dB, and its S11 as a one-port.
  const std::string script = std::string(kPrintRows) + "folder = '" + dir.path().string() + "'\n" + R"(
f = rf.Frequency(0.3, 7.5, 41, 'mhz')
k = np.arange(41)
s = np.zeros((41, 2, 2), dtype=complex)
s[:, 0, 0] = 0.3 * np.exp(1j * 0.7 * k)
s[:, 1, 0] = 10 ** (-k * 3 / 20) * np.exp(-1j * 1.3 * k)
s[:, 0, 1] = -0.9 + 0.05j * k
s[:, 1, 1] = 1e-6 * np.exp(1j * (2 * k - 40))
two = rf.Network(frequency=f, s=s, z0=50)
one = rf.Network(frequency=f, s=s[:, :1, :1], z0=50)
for unit in ('khz', 'mhz'):
    for form in ('db', 'ma', 'ri'):
        for n, name in ((two, 'two'), (one, 'one')):
            n.frequency.unit = unit
            n.write_touchstone('%s_%s_%s' % (name, form, unit), dir=folder, form=form)
rows(two)
rows(one)
)";
  // This run writes twelve files, two units by three forms by two networks, and prints each
  // network once, because unit and form must not change the values read.
  const auto want = test::RunPythonNumbers(script);
  ASSERT_TRUE(want.has_value());
  for (const char* unit : {"khz", "mhz"})
    for (const char* form : {"db", "ma", "ri"})
      for (const char* name : {"two", "one"}) {
        const std::string file = std::string(name) + "_" + form + "_" + unit + (name[0] == 't' ? ".s2p" : ".s1p");
        const TTouchstoneData d = ReadTouchstoneFile((dir / file).string());
        ASSERT_EQ(d.Ports, name[0] == 't' ? 2 : 1) << file;
        // rows(two) prints a count and 41 rows of 9 numbers, 370 in all, so the one-port list
        // starts at index 370.
        std::size_t at = name[0] == 't' ? 0 : 1 + 41 * 9;
        ExpectRows(d, *want, at, file);
      }
}

struct Syntax {
  const char* what;
  int ports;
  std::string text;
  std::size_t rows;
  double z0 = 50, f0 = 0;  // the first row's frequency
  Complex s11 = {};        // and its S11
};

TEST(TouchstoneRead, HeaderAndRowSyntax) {
  const double deg = std::numbers::pi / 180;
  // Without an accepted option line the reader uses GHz, magnitude and angle, and 50 ohms, so a
  // row starting with 1 is at 1e9 Hz; this is how several cases show that a line was ignored. A
  // decibel value of -7000 means 10 to the power -350, which underflows to 0, while 7000 would
  // overflow and is held at 1e308. A two-port row needs exactly 9 numbers on its line, which is
  // why rows of 8 or 10, or one split into 5 and 4, give nothing.
  const Syntax cases[] = {
      {"byte-order mark and comment", 1, "\xEF\xBB\xBF! made by hand\r\n# MHz S RI R 75\r\n1 0.5 -0.5\r\n", 1, 75, 1e6,
       {0.5, -0.5}},
      {"lower-case option line", 1, "# mhz s ri r 75\n1 0.5 -0.5\n", 1, 75, 1e6, {0.5, -0.5}},
      {"impedance 0 is not taken", 1, "# Hz S RI R 0\n1 1 0\n", 1, 50, 1, {1, 0}},
      {"impedance 2000 is not taken", 1, "# Hz S RI R 2000\n1 1 0\n", 1, 50, 1, {1, 0}},
      {"R as the last item", 1, "# kHz S RI R\n1 1 0\n", 1, 50, 1e3, {1, 0}},
      {"a later item overrides", 1, "# Hz MHz S DB RI\n2 1 0\n", 1, 50, 2e6, {1, 0}},
      {"no option line: GHz and MA", 1, "2 0.5 90\n", 1, 50, 2e9, {0.5 * std::cos(90 * deg), 0.5}},
      {"# must stand apart", 1, "#GHz S RI\n1 1 0\n", 1, 50, 1e9, {1, 0}},
      {"decimal comma", 1, "# Hz S RI\n1,5 0,25 0\n", 1, 50, 1.5, {0.25, 0}},
      {"comment holding a number", 1, "# Hz S RI\n1 1 0 ! 7\n", 1, 50, 1, {1, 0}},
      {"DB below the double range", 1, "# Hz S DB\n1 -7000 0\n", 1, 50, 1, {0, 0}},
      {"DB above the double range", 1, "# Hz S DB\n1 7000 0\n", 1, 50, 1, {1e308, 0}},
      {"two-port rows of 8 and 10 numbers", 2, "# Hz S RI\n1 1 0 0 0 0 0 0\n2 2 0 0 0 0 0 0 0 0\n3 3 0 0 0 0 0 0 0\n", 1,
       50, 3, {3, 0}},
      {"repeated frequency keeps the first row", 1, "# Hz S RI\n1e9 1 0\n1e9 2 0\n1.000000000000001e9 3 0\n2e9 4 0\n", 2,
       50, 1e9, {1, 0}},
      {"a row split over two lines", 2, "# Hz S RI\n1 1 0 0 0\n0 0 0 0\n2 2 0 0 0 0 0 0 0\n", 1, 50, 2, {2, 0}},
      {"version line 1.0 is a skipped data line", 1, "[Version] 1.0\n# Hz S RI\n1 1 0\n", 1, 50, 1e9, {1, 0}},
      {"version 2 with keywords", 2,
       "[Version] 2.0\n# Hz S RI R 60\n[Number of Ports] 2\n[Number of Frequencies] 1\n[Reference] 50 50\n"
       "[Network Data]\n1 1 0 0 0 0 0 0 0\n[End]\n",
       1, 60, 1, {1, 0}},
      {"version 2: an option line among the keywords is not taken", 1,
       "[Version] 2.0\n[Number of Ports] 1\n# Hz S RI R 60\n[Network Data]\n1 1 0\n", 1, 50, 1e9, {1, 0}},
      {"version 2 without network data", 1, "[Version] 2.0\n# Hz S RI\n1 1 0\n", 0},
      {"lone CR line ends, last line without one", 1, "# Hz S RI\r1 1 0\r2 2 0", 2, 50, 1, {1, 0}},
      {"one-port rows in a two-port read", 2, "# Hz S RI\n1 1 0\n2 2 0\n", 0},
      {"two-port rows in a one-port read", 1, "# Hz S RI\n1 1 0 0 0 0 0 0 0\n", 0},
      {"options only", 2, "# GHz S MA R 50\n", 0},
      {"empty", 1, "", 0},
  };
  for (const Syntax& c : cases) {
    const TTouchstoneData d = ReadBytes(c.text, c.ports);
    // In the repeated-frequency case the third row differs from the first by one part in 1e15 and
    // still counts as the same frequency, so four rows give two.
    ASSERT_EQ(d.Frequencies.size(), c.rows) << c.what;
    // Ports falls to 0 when no row was kept, whatever count was asked for, so this one field tells
    // whether there is data.
    EXPECT_EQ(d.Ports, c.rows ? c.ports : 0) << c.what;
    EXPECT_EQ(d.S11.size(), c.rows) << c.what;
    EXPECT_EQ(d.S22.size(), c.ports == 2 ? c.rows : 0u) << c.what;
    if (!c.rows) continue;
    EXPECT_EQ(d.ReferenceImpedance, c.z0) << c.what;
    EXPECT_EQ(d.Frequencies[0], c.f0) << c.what;
    // The tolerance grows with the value because 1e308 cannot be held to 1e-15, and the cosine of
    // 90 degrees comes out near 6e-17, not 0.
    EXPECT_NEAR(d.S11[0].re, c.s11.re, 1e-15 * std::max(1.0, std::fabs(c.s11.re))) << c.what;
    EXPECT_NEAR(d.S11[0].im, c.s11.im, 1e-15) << c.what;
  }
}

TEST(TouchstoneRead, TwoPortColumnOrder) {
  // The file's columns S11 S21 S12 S22 land in their own vectors; version 2's 12_21 order
  // names the same network with the middle columns exchanged.
  const std::string row = "1 11 0 21 0 12 0 22 0\n";
  // The values spell the parameter they belong to, so 12 before 21 here is the same network as in
  // row once the reader obeys the 12_21 order.
  const std::string swapped = "1 11 0 12 0 21 0 22 0\n";
  const TTouchstoneData v1 = ReadBytes("# Hz S RI\n" + row, 2);
  const TTouchstoneData v2 =
      ReadBytes("[Version] 2.0\n# Hz S RI\n[Two-Port Data Order] 12_21\n[Network Data]\n" + swapped, 2);
  const TTouchstoneData other =
      ReadBytes("[Version] 2.0\n# Hz S RI\n[Two-Port Data Order] 21_12\n[Network Data]\n" + row, 2);
  for (const TTouchstoneData* d : {&v1, &v2, &other}) {
    ASSERT_EQ(d->Frequencies.size(), 1u);
    EXPECT_EQ(d->S11[0].re, 11);
    EXPECT_EQ(d->S21[0].re, 21);
    EXPECT_EQ(d->S12[0].re, 12);
    EXPECT_EQ(d->S22[0].re, 22);
    // Parameter takes row and column counted from 0, so (1, 0) is S21.
    EXPECT_EQ(d->Parameter(1, 0)[0].re, 21);
    EXPECT_EQ(d->Parameter(0, 1)[0].re, 12);
  }
}

TEST(TouchstoneRead, DamagedAndHostileTextsSkipTheirBadRows) {
  const std::string good = "1 1 0 1 0 1 0 1 0\n";
  const std::string good2 = "2 1 0 1 0 1 0 1 0\n";
  std::string binary(4096, '\0');
  // 131 is odd, so any 256 bytes in a row hold each byte value once, among them NUL, CR, LF, '#'
  // and '!'. The text is the same in each run, so a failure can be repeated.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 + 7);
  const struct Case {
    const char* what;
    std::string text;
    std::vector<double> frequencies;  // in GHz
  } cases[] = {
      {"binary garbage", binary, {}},
      {"good row then garbage", good + binary, {1}},
      {"truncated last row", good + "2 1 0 1 0 1", {1}},
      {"text among the numbers", "1 1 0 1 x 1 0 1 0\n" + good2, {2}},
      {"not-a-number and infinity", "1 nan 0 1 0 1 0 1 0\n2 1 0 inf 0 1 0 1 0\n3 1 0 1 0 1 0 1 0\n", {3}},
      {"number beyond the double range", "1 1e999 0 1 0 1 0 1 0\n" + good2, {2}},
      {"frequencies out of order are kept as they come", good2 + good, {2, 1}},
      {"ten-megabyte line", std::string(10 << 20, '7') + " 1 0 1 0 1 0 1 0\n" + good2, {2}},
      {"ten megabytes of blanks inside a row", "1 1 0 1 0 1 0 1 0" + std::string(10 << 20, ' ') + "5\n" + good2, {2}},
      {"a million empty lines", std::string(1 << 20, '\n') + good, {1}},
  };
  // The case with blanks carries a tenth number after its ten megabytes, so a reader that stopped
  // early would see a good row of nine and keep it. The line of sevens starts with one number
  // beyond the double range, so its row goes too.
  for (const Case& c : cases) {
    const TTouchstoneData d = ReadBytes(c.text, 2);
    ASSERT_EQ(d.Frequencies.size(), c.frequencies.size()) << c.what;
    // The rows kept follow no option line, so their frequencies are in GHz and 2 comes out as 2e9.
    for (std::size_t i = 0; i < d.Frequencies.size(); ++i) EXPECT_EQ(d.Frequencies[i], c.frequencies[i] * 1e9) << c.what;
    EXPECT_EQ(d.Ports, c.frequencies.empty() ? 0 : 2) << c.what;
    // A row is refused as a whole: a bad S21 must not leave its S11 behind, as the columns are
    // matched by index.
    EXPECT_TRUE(d.S11.size() == d.Frequencies.size() && d.S21.size() == d.Frequencies.size() &&
                d.S12.size() == d.Frequencies.size() && d.S22.size() == d.Frequencies.size())
        << c.what;
  }
}

TEST(TouchstoneRead, FilesByNameAndExtension) {
  const std::string folder = GetDataFolder(DataFolder::Touchstone, true);
  test::writeFile(folder + "net.s2p", "# Hz S RI R 75\n1 1 0 2 0 3 0 4 0\n");
  test::writeFile(folder + "one.S1P", "# Hz S RI\n1 1 0\n");
  test::writeFile(folder + "three.s3p", "# Hz S RI\n1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  // The content is a valid two-port row, so net.txt is refused for its extension alone.
  test::writeFile(folder + "net.txt", "# Hz S RI\n1 1 0 2 0 3 0 4 0\n");
  test::writeFile(folder + "empty.s2p", "! nothing\n");

  const TTouchstoneData two = ReadTouchstone2Port("net");  // a bare name: the folder and ".s2p"
  EXPECT_EQ(two.Ports, 2);
  EXPECT_EQ(two.ReferenceImpedance, 75);
  EXPECT_EQ(two.S12[0].re, 3);
  EXPECT_EQ(ReadTouchstone1Port(folder + "one.S1P").Ports, 1);
  test::writeFile(folder + "plain", "# Hz S RI\n1 1 0 2 0 3 0 4 0\n");
  EXPECT_EQ(ReadTouchstone2Port(folder + "plain").Ports, 2);  // a path is used as it is
  EXPECT_EQ(ReadTouchstone2Port("plain").Ports, 0);          // a bare name gets ".s2p"
  // ReadTouchstoneFile takes the port count from the extension, in small or capital letters, and
  // looks for a bare name in the Touchstone folder without adding an extension, so "net" below
  // gives nothing although net.s2p exists.
  EXPECT_EQ(ReadTouchstoneFile("net.s2p").Ports, 2);
  EXPECT_EQ(ReadTouchstoneFile("one.S1P").Ports, 1);
  EXPECT_EQ(ReadTouchstoneFile(folder + "one.S1P").Parameter(1, 0).size(), 0u);
  for (const char* name : {"three.s3p", "net.txt", "net", "empty.s2p", "missing.s2p", "missing.s4p"}) {
    const TTouchstoneData d = ReadTouchstoneFile(name);
    EXPECT_EQ(d.Ports, 0) << name;
    EXPECT_TRUE(d.Frequencies.empty()) << name;
  }
  // Ports is 0 in both cases; OpenError tells a file that could not be opened from one that opened
  // and held no rows.
  EXPECT_EQ(ReadTouchstone2Port("missing").OpenError, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(ReadTouchstone2Port("empty").OpenError);
  EXPECT_TRUE(ReadTouchstone2Port(folder).OpenError);  // a folder
  // A FIFO is refused before it is opened: the open would wait for a writer.
  ASSERT_EQ(::mkfifo((folder + "pipe.s2p").c_str(), 0600), 0);
  EXPECT_EQ(ReadTouchstone2Port("pipe").OpenError, std::errc::not_supported);
}

}  // namespace
}  // namespace orbel
