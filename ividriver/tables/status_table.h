#pragma once
// The status table: one text per status the library knows (UTF-8).
#include <span>

#include "ividriver/tables/status_codes.h"

namespace orbel::zelna {

struct StatusRow {
  Status status;
  const char* text;
};

std::span<const StatusRow> StatusRows();
// The row's text; null for a status without a row.
const char* StatusText(Status status);

}  // namespace orbel::zelna
