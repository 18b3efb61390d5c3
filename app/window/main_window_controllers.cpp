/*
 * Defines the constructor and destructor where the controllers' headers are included, since the
 * class header only forward-declares the types and a unique_ptr can delete only a complete type. A
 * controller added to the class needs its header here too.
 */
#include "app/window/main_window_controllers.h"

#include "app/calibration/calibration_controller.h"
#include "app/editors/cellar_controller.h"
#include "app/export/csv_export_controller.h"
#include "app/keys/menu_controller.h"
#include "app/keys/soft_key_controller.h"
#include "app/meter/meter_keys_controller.h"
#include "app/print/print_controller.h"
#include "app/service/service_keys_controller.h"
#include "app/startup/startup_controller.h"
#include "app/touchstone/touchstone_controller.h"
#include "app/window/analyzer_window_part.h"
#include "app/window/channel_arrangement_controller.h"
#include "app/window/channel_windows_controller.h"
#include "app/window/display_look_controller.h"
#include "app/window/display_setup_controller.h"
#include "app/window/lock_controller.h"
#include "app/window/module_keys_controller.h"
#include "app/window/panels_controller.h"
#include "app/window/placement_controller.h"
#include "app/window/sections_controller.h"
#include "app/window/security_level_controller.h"
#include "app/window/status_controller.h"
#include "app/window/view_clock_controller.h"

namespace orbel {

// Each pointer starts null and the readers dereference without a check, so none may be called
// before TMain has made its controller.
MainWindowControllers::MainWindowControllers() = default;
MainWindowControllers::~MainWindowControllers() = default;

}  // namespace orbel
