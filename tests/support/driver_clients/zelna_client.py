"""A client of the driver library in Python through ctypes, as a user's script would be.

Usage: python3 zelna_client.py <libzelna.so> <resource name> <option string>
It opens a session (the library finds or starts the analyzer program), sets a sweep, runs
it once on a bus trigger, reads its stimulus through the pass-through and fetches it and the
formatted data into ctypes arrays, reads the stored error of a refused call and its status's
text, and prints one "name=value" line for each; it ends without closing, so the
library's unload ends what it started. A failed call prints "failed=<call> <status>" and
exits with 1.
"""
import ctypes
import math
import sys


def main():
    library, resource, options = sys.argv[1:4]
    zelna = ctypes.CDLL(library)

    def check(call, status):
        if status != 0:
            print(f"failed={call} 0x{status & 0xFFFFFFFF:08X}")
            sys.exit(1)

    vi = ctypes.c_uint32(0)
    check("InitWithOptions",
          zelna.ZelNA_InitWithOptions(resource.encode(), 1, 1, options.encode(), ctypes.byref(vi)))
    check("ConfigureSweep", zelna.ZelNA_ConfigureSweep(vi, b"Channel1", 5, 0))
    check("ConfigureFrequencyStartStop",
          zelna.ZelNA_ConfigureFrequencyStartStop(vi, b"Channel1", ctypes.c_double(1e9), ctypes.c_double(2e9)))
    check("HoldAllChannels", zelna.ZelNA_HoldAllChannels(vi, b""))
    check("Printf", zelna.ZelNA_Printf(vi, b":TRIGger:SOURce BUS\n"))
    check("TriggerInit", zelna.ZelNA_TriggerInit(vi, b"Channel1"))
    check("TriggerSingleAndWait", zelna.ZelNA_TriggerSingleAndWait(vi, b"", 20000))
    count = ctypes.c_int32(8)
    values = (ctypes.c_double * 8)()
    check("Queryf", zelna.ZelNA_Queryf(vi, b":SENSe1:FREQuency:DATA?\n", b"%,#lf", ctypes.byref(count), values))
    print("frequencies=" + ",".join(f"{values[i]:.0f}" for i in range(count.value)))
    fetched = (ctypes.c_double * 8)()
    check("ChannelFrequencyData",
          zelna.ZelNA_ChannelFrequencyData(vi, b"Channel1", 8, fetched, ctypes.byref(count)))
    print("fetched frequencies=" + ",".join(f"{fetched[i]:.0f}" for i in range(count.value)))
    real, imag = (ctypes.c_double * 8)(), (ctypes.c_double * 8)()
    real_count, imag_count = ctypes.c_int32(0), ctypes.c_int32(0)
    check("MeasurementFetchFormatted",
          zelna.ZelNA_MeasurementFetchFormatted(vi, b"Channel1", 8, real, ctypes.byref(real_count), 8, imag,
                                                ctypes.byref(imag_count)))
    finite = all(math.isfinite(real[i]) and math.isfinite(imag[i]) for i in range(real_count.value))
    print(f"formatted={real_count.value},{imag_count.value} {'finite' if finite else 'not finite'}")

    text = ctypes.create_string_buffer(256)
    refused = zelna.ZelNA_ReadString(vi, 256, None)
    code = ctypes.c_int32(0)
    description = ctypes.create_string_buffer(256)
    check("GetError", zelna.ZelNA_GetError(vi, ctypes.byref(code), 256, description))
    print(f"error=0x{code.value & 0xFFFFFFFF:08X} {description.value.decode()}")
    check("error_message", zelna.ZelNA_error_message(vi, refused, text))
    print("message=" + text.value.decode())
    sys.stdout.flush()


main()
