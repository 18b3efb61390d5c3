// Writing two-port Touchstone files in dB and degrees: the exact text, the read-back through
// the one reader, and failures that touch no file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/abort.h"
#include "model/touchstone_read.h"
#include "support/random_values.h"
#include "support/temp_dir.h"
#include "trace/values/display_formats.h"
#include "trace/export/touchstone_write.h"

namespace orbel {
namespace {

// Writes two-port data with WriteTouchstone2Port and checks the exact text, the values that
// ReadTouchstone2Port gets back, and that failures leave existing files as they were. The four
// lists go in as S11, S21, S12 and S22, and a row holds the frequency followed by dB and degrees
// for each in that order. Comparisons after reading are made in dB and degrees, the numbers the
// file really holds.
TEST(TouchstoneWrite, ExactText) {
  test::TempDir dir;
  const std::string path = (dir / "net.s2p").string();
  // The frequencies fall from 1e9 to 2.5e3 and are written in the given order. An exact 0 becomes
  // -200 dB at 0 degrees, 0.5 becomes -6.02 dB, and 1+1j becomes 3.01 dB at 45 degrees.
  WriteTouchstone2Port(path, 50, {1e9, 2.5e3}, {{0, 0}, {0.001, 0}}, {{-1, 0}, {0, 1}}, {{0.5, 0}, {0, -0.5}},
                       {{1, 1}, {-0.001, 0}});
  EXPECT_EQ(test::readFile(path),
            "# Hz S DB R 50\r\n"
            "1.00000000000E+09\t-2.00000000000E+02\t0.00000000000E+00\t0.00000000000E+00\t1.80000000000E+02"
            "\t-6.02059991328E+00\t0.00000000000E+00\t3.01029995664E+00\t4.50000000000E+01\r\n"
            "2.50000000000E+03\t-6.00000000000E+01\t0.00000000000E+00\t0.00000000000E+00\t9.00000000000E+01"
            "\t-6.02059991328E+00\t-9.00000000000E+01\t-6.00000000000E+01\t1.80000000000E+02\r\n");
  // Empty lists are equally long and therefore accepted. The file then holds just the option line,
  // with the impedance's fraction kept.
  WriteTouchstone2Port(path, 50.5, {}, {}, {}, {}, {});
  EXPECT_EQ(test::readFile(path), "# Hz S DB R 50.5\r\n");
}

TEST(TouchstoneWrite, ReadsBackWithin12Digits) {
  test::TempDir dir;
  const std::size_t n = 300;
  std::vector<double> f(n);
  for (std::size_t i = 0; i < n; ++i) f[i] = 300e3 + 1234567.891 * static_cast<double>(i * i);
  std::vector<Complex> s11 = test::RandomComplexValues(n, 1), s21 = test::RandomComplexValues(n, 2),
                       s12 = test::RandomComplexValues(n, 3), s22 = test::RandomComplexValues(n, 4);
  for (std::size_t i = 0; i < n; ++i) s22[i] = s22[i] * std::pow(10.0, -static_cast<double>(i % 9));  // to -160 dB
  // This 0 is written as -200 dB and so cannot come back as 0. The comparison below expects 1e-10
  // in its place.
  s11[7] = {0, 0};
  const std::string path = (dir / "net.s2p").string();
  WriteTouchstone2Port(path, 75, f, s11, s21, s12, s22);

  const TTouchstoneData d = ReadTouchstone2Port(path);
  ASSERT_EQ(d.Frequencies.size(), n);
  EXPECT_EQ(d.ReferenceImpedance, 75);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(d.Frequencies[i], f[i], 5e-12 * f[i]) << i;
    // Pointers pair the lists without copying them, and the address then tells which pair is S11,
    // the one with the replaced point.
    const std::pair<const std::vector<Complex>*, const std::vector<Complex>*> pairs[] = {
        {&d.S11, &s11}, {&d.S21, &s21}, {&d.S12, &s12}, {&d.S22, &s22}};
    for (const auto& [got, want] : pairs) {
      // The written numbers, dB and degrees, come back within 12 significant digits.
      const Complex w = i == 7 && want == &s11 ? Complex{1e-10, 0} : (*want)[i];  // -200 dB
      // The small absolute part covers values near 0 dB or 0 degrees, where the relative part
      // shrinks to nothing.
      EXPECT_NEAR(LogMagnitude((*got)[i]), LogMagnitude(w), 6e-12 * std::fabs(LogMagnitude(w)) + 1e-13) << i;
      EXPECT_NEAR(PhaseDegrees((*got)[i]), PhaseDegrees(w), 6e-12 * std::fabs(PhaseDegrees(w)) + 1e-13) << i;
    }
  }
}

TEST(TouchstoneWrite, FailuresRaiseAndKeepTheOldFile) {
  test::TempDir dir;
  // The plain file serves twice: as the old content to be kept, and below as a "folder" that
  // cannot contain a file.
  const std::string path = test::writeFile(dir / "old.s2p", "old").string();
  const std::vector<Complex> one = {{1, 0}}, none;
  try {
    WriteTouchstone2Port(path, 50, {1e9}, one, none, one, one);  // S21 one value short
    ADD_FAILURE() << "unequal lists were written";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 200);
  }
  EXPECT_EQ(test::readFile(path), "old");
  // A target that is a folder, and one below a plain file, cannot be created.
  std::filesystem::create_directory(dir / "folder.s2p");
  for (const std::string& bad : {(dir / "folder.s2p").string(), path + "/net.s2p"}) {
    try {
      WriteTouchstone2Port(bad, 50, {1e9}, one, one, one, one);
      ADD_FAILURE() << bad << " was written";
    } catch (const EAbort& e) {
      // Searching backwards from position 0 matches only at the start, so the message may go on
      // after the file name.
      EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + bad + "\"", 0), 0u) << e.what();
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.s2p"));
  EXPECT_EQ(test::readFile(path), "old");
}

}  // namespace
}  // namespace orbel
