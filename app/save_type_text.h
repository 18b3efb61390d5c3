#pragma once
// The save types of state files as remote control names them: 0 "STAT", 1 "CST", 2 "DST",
// 3 "CDST", 4 "CMST". The main window's text setter and the MMEMory commands share them.
#include <string>
#include <string_view>

namespace orbel {

// The name of a save type 0..4; empty for any other.
std::string SaveTypeText(int type);
// The first type whose name the text begins with (any case), tested in the order above so that
// "CSTate" is 1; a text that begins with none raises "Invalid save type specifier" (205).
int SaveTypeOfText(std::string_view text);

}  // namespace orbel
