#pragma once
// Adapter removal on a channel: the adapter fitted to a port is solved from the short, open
// and load measured at its far end through the installed calibration, and every table of that
// calibration involving the port is rewritten so that later sweeps are corrected at the far
// end. Every table is checked before the first term changes.
namespace orbel {

class TChannel;

// port 0..1, else "Invalid port index" (221). No table at the port: "Calibration is missed";
// a response calibration there: "Calibration type is invalid"; a sweep whose points are not
// the calibration's: "Calibration is interpolated"; a standard not measured: "Short is
// missed", "Open is missed", "Load is missed"; a partner table missing or of another length:
// an empty message; all 200. Standards that cannot be told apart: EAbort (238). The port's
// standards are cleared after success.
void ApplyAdapterRemoval(TChannel& channel, int port);

}  // namespace orbel
