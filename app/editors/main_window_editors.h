#pragma once
// The table editors of the main window's bottom panel and its marker table, made once with the
// main window: the soft-key pages fill them and show them through the bottom panel's operation
// (CellarController::Show); the front end puts their widgets in the panel.
#include "app/editors/cable_table_edit.h"
#include "app/editors/cal_kits_edit.h"
#include "app/editors/cal_stds_edit.h"
#include "app/editors/icm_config_edit.h"
#include "app/editors/limit_edit.h"
#include "app/editors/loss_compen_edit.h"
#include "app/editors/marker_table.h"
#include "app/editors/plugin_edit.h"
#include "app/editors/segm_edit.h"
#include "app/editors/std_class_edit.h"
#include "app/editors/std_data_edit.h"
#include "app/editors/subclass_info.h"

#include <memory>

namespace orbel {

struct MainWindowEditors {
  // The trace and loss editors and the marker table work on the window's channels. The cable
  // table editor needs the program's cable table, the marker table the display and marker
  // settings, the in-line module editor the in-line configuration; without them they are not
  // made.
  MainWindowEditors(const ChannelViews& channels, const TDisplayProperties* display, const TMarkerProperties* markers,
                    TCableTable* cables, TIcmConfig* icmConfig)
      : LimitEdit1(channels), RippleLimitEdit1(channels), LossCompenEdit1(channels) {
    if (cables) CableTableEdit1 = std::make_unique<TCableTableEdit>(*cables);
    if (icmConfig) IcmConfigEdit1 = std::make_unique<TIcmConfigEdit>(*icmConfig);
    if (display && markers) MarkerTable1 = std::make_unique<TMarkerTable>(channels, *display, *markers);
  }

  TSegmEdit SegmEdit1;
  TLimitEdit LimitEdit1;
  TRippleLimitEdit RippleLimitEdit1;
  TLossCompenEdit LossCompenEdit1;
  TStdDataEdit StdDataEdit1;
  TCalKitsEdit CalKitsEdit1;
  TCalStdsEdit CalStdsEdit1;
  TStdClassEdit StdClassEdit1;
  TSubclassInfo SubclassInfo1;
  TPluginEdit PluginEdit1;
  std::unique_ptr<TCableTableEdit> CableTableEdit1;
  std::unique_ptr<TIcmConfigEdit> IcmConfigEdit1;
  std::unique_ptr<TMarkerTable> MarkerTable1;
};

}  // namespace orbel
