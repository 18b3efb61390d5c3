/*
 * Checks the path from a family number to a working model. The first test feeds CreateSynthModel a
 * table of families and compares the dynamic type of what comes back; -1 and 29 are expected to
 * end at TSynt617 like family 0. The second starts at a device's model type, loads its row, turns
 * it into a TSynthHardware and lets the model built from that compute and decode a word.
 */
#include "sweep/synth/synt_2683.h"
#include "sweep/synth/synt_2694.h"
#include "sweep/synth/synt_617.h"
#include "sweep/synth/synt_7312.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synt_7397.h"
#include "sweep/synth/synt_7426.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_8156.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synt_x7312.h"
#include "sweep/synth/synth_model.h"

#include "link/device.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace orbel {
namespace {

TEST(SynthModelFactory, EachFamilyGetsTheObjectOfItsModel) {
  TSynthHardware h;
  h.IfFrequency = 4.6e6;
  h.HardwareRevision = 2;
  h.DelayStep = 1e-7;
  struct Case {
    int family;
    std::type_index type;
  };
  for (const Case& c : {Case{0, typeid(TSynt617)}, Case{7, typeid(TSynt617)}, Case{1, typeid(TSynt617)},
                        Case{2, typeid(TSynt617)}, Case{-1, typeid(TSynt617)}, Case{29, typeid(TSynt617)},
                        Case{6, typeid(TSynt2694)}, Case{13, typeid(TSynt2694)}, Case{14, typeid(TSynt2694)},
                        Case{17, typeid(TSynt2694)}, Case{8, typeid(TSynt7397)}, Case{10, typeid(TSynt7397)},
                        Case{18, typeid(TSynt7397)}, Case{19, typeid(TSynt7397)}, Case{24, typeid(TSynt7397)},
                        Case{25, typeid(TSynt7397)},
                        Case{12, typeid(TSynt7426)}, Case{20, typeid(TSynt7426)}, Case{26, typeid(TSynt8156)},
                        Case{27, typeid(TSyntX7312)}, Case{28, typeid(TSyntX7312)}, Case{21, typeid(TSyntU7312)},
                        Case{22, typeid(TSyntU7312)}, Case{16, typeid(TSynt7312)}, Case{3, typeid(TSynt7368)}, Case{4, typeid(TSynt7368)}, Case{5, typeid(TSynt2683)}, Case{9, typeid(TSynt2683)},
                        Case{11, typeid(TSynt2683)}, Case{15, typeid(TSynt2683)}, Case{23, typeid(TSynt7614)}}) {
    const std::unique_ptr<TSynthModel> model = CreateSynthModel(c.family, h);
    ASSERT_NE(model, nullptr) << c.family;
    // typeid on a reference to a polymorphic object yields the dynamic type; applied to the
    // unique_ptr it would name the pointer's own type.
    const TSynthModel& made = *model;
    EXPECT_EQ(std::type_index(typeid(made)), c.type) << c.family;
    // The searching models have alternatives of their own.
    if (c.type == std::type_index(typeid(TSynt7368)) || c.type == std::type_index(typeid(TSynt617))) continue;
    // These models offer no alternative settings: the word is left as it was.
    TSynthWord word{};
    // A non-zero marker shows whether a call that returns false still wrote to this byte.
    word[3] = 0x5A;
    EXPECT_FALSE(model->NextSourceWords(word, 1e9)) << c.family;
    EXPECT_EQ(word[3], 0x5A);
  }
}

TEST(SynthModelFactory, HardwareComesFromTheCurrentModelRow) {
  TDevice device;
  device.SetModelType(54);  // revision 2 of family 12
  // The row follows the type, so the load comes after SetModelType and before anything reads
  // IfFrequency, DelayStep or HardwareFamily.
  device.LoadModelRow();
  const TSynthHardware h = SynthHardwareOfDevice(device);
  EXPECT_EQ(h.IfFrequency, device.IfFrequency);
  EXPECT_EQ(h.DelayStep, device.DelayStep);
  EXPECT_EQ(h.HardwareRevision, 2);
  EXPECT_EQ(h.ModelType, 54);
  EXPECT_FALSE(h.ExtRfHarmonic);
  const std::unique_ptr<TSynthModel> model = CreateSynthModel(device.HardwareFamily, h);
  ASSERT_NE(model, nullptr);
  TSynthWord rf;
  model->CalcSourceWords(rf, 16e9);
  // A word holds whole register values, so the decoded frequency is compared within 1 Hz, not for
  // equality.
  EXPECT_NEAR(model->SourceFrequency(rf), 16e9, 1);
}

}  // namespace
}  // namespace orbel
