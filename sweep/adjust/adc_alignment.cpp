/*
 * Loads the alignment programme as fixed-size command records and, from the four levels measured
 * after each pass, decides whether to repeat, finish or give up.
 */
#include "sweep/adjust/adc_alignment.h"

#include "foundation/files/resource_file.h"

#include <cmath>
#include <cstring>

namespace orbel {

TCommandList LoadAlignProgramme() {
  TResourceFile file("ADC_Align_Setup");
  TCommandList list;
  if (!file.Exists() || file.Data() == nullptr) return list;
  // Integer division drops a partial record at the end, so memcpy stays within the data.
  const std::size_t n = file.Size() / TCmdRequest::kSize;
  list.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    std::memcpy(list[i].Bytes.data(), file.Data() + i * TCmdRequest::kSize, TCmdRequest::kSize);
  return list;
}

double AlignLevel(float re, float im) {
  if (re == 0 && im == 0) return -200;
  return 10 * std::log10(double{re} * re + double{im} * im);
}

TAlignVerdict JudgeAlignPass(int passes, const std::array<double, 4>& l) {
  // This test comes first, so pass 21 gives up even with both differences above 40 dB.
  if (passes > 20 || l[1] < -60 || l[3] < -60) return TAlignVerdict::GiveUp;
  if (l[1] - l[0] > 40 && l[3] - l[2] > 40) return TAlignVerdict::Aligned;
  return TAlignVerdict::Again;
}

}  // namespace orbel
