#pragma once
// The table editors of the main window's bottom panel that the calibration-kit, limit and loss
// pages follow. The main window owns them for as long as it lives; their widgets and the bottom
// panel show them.
#include "app/cal_kits_edit.h"
#include "app/cal_stds_edit.h"
#include "app/limit_edit.h"
#include "app/loss_compen_edit.h"
#include "app/std_class_edit.h"
#include "app/std_data_edit.h"
#include "app/subclass_info.h"

namespace orbel {

struct MainWindowEditors {
  TLimitEdit LimitEdit1;
  TRippleLimitEdit RippleLimitEdit1;
  TLossCompenEdit LossCompenEdit1;
  TCalKitsEdit CalKitsEdit1;
  TCalStdsEdit CalStdsEdit1;
  TStdClassEdit StdClassEdit1;
  TStdDataEdit StdDataEdit1;
  TSubclassInfo SubclassInfo1;
};

// What the last standard key pressed left for the sub-pages it leads to: the class (0 open,
// 1 short, 2 load, 3 thru, 4 isolation, 5 TRL thru, 6 TRL reflect, 7 TRL line), the source port
// and the receiving port, the thru direction (0 as given, 1 reversed, 2 both), the mixer
// context and the subclass being measured.
struct CalKeyState {
  int CalClass = 0;
  int CalPort = 0;
  int CalOtherPort = 0;
  int CalThruMode = 0;
  bool CalScalarMixer = false;
  bool CalVectorMixer = false;
  int CalSubclass = 0;
};

}  // namespace orbel
