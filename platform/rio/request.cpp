#include "platform/rio/request.h"

namespace orbel::rio {

tRequest MakeRequest(tIrp& irp) {
  tRequest r;
  r.irp = &irp;
  r.stack = irp.hasStackLocation ? &irp.stack : nullptr;
  r.fileObject = r.stack ? r.stack->fileObject : nullptr;
  r.context = r.fileObject ? r.fileObject->fsContext : nullptr;
  return r;
}

}  // namespace orbel::rio
