/*
 * Turns a registered module's image into a selected temporary calibration kit. Header and
 * frequency range are checked first, so these two failures leave the kit library untouched; then
 * the kit is cleared, labelled, filled and described, and selected last.
 */
#include "vovizor/remote/remote_kit.h"

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/procedures/vovizor_kit.h"
#include "vovizor/records/characterization_records.h"
#include "vovizor/remote/remote_image.h"
#include "vovizor/remote/remote_registration.h"

namespace orbel {

const ErrorKind* PrepareRemoteKit(TCalKitsDM& kits, const RemoteKitRequest& request) {
  RemoteModuleImage image(RemoteImagePath(request.name, false));
  if (!image.ReadHeader(request.type)) return &AkmError;
  const CharacterizationHeader& header = image.Header();
  const double start = HeaderStartFrequency(header), stop = CharacterizationStopFrequency(request.type, 0, header);
  // Both limits are inclusive: a channel that spans exactly the characterized range is accepted.
  if (request.firstFrequency < start || request.lastFrequency > stop) return &RemoteFrequencyRangeExceeds;
  std::vector<double> frequencies;
  CharacterizationFrequencies(header, frequencies);

  TCalKit& kit = kits.GetKit(kits.BeginTemporaryKit());
  kit.ClearStds(false);
  kit.SetLabel(ModuleTypeName(request.type));
  kit.ClearClasses(false);
  const int result = BuildRemoteOnePortStandards(image, request.type, kit, request.analyzerPort,
                                                 PortMask(request.modulePort), frequencies);
  kit.SetDescription(ModuleKitDescription(start, stop, image.Serial(), 0, request.temperature, false));
  // Checked after the description is set: on a failed block the temporary kit stays labelled and
  // described, but the selection below is skipped.
  if (result >= kReadFailed) return &AcmError;
  kits.SetSelectedKit(kTemporaryKitSlot);
  return nullptr;
}

}  // namespace orbel
