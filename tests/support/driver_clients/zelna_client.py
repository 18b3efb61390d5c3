"""A client of the driver library in Python through ctypes, as a user's script would be.

Usage: python3 zelna_client.py <libzelna.so> <resource name> <option string>
It opens a session (the library finds or starts the analyzer program), sets a sweep, runs
it once on a bus trigger and fetches its stimulus into a ctypes array, reads the stored error of a refused call and its
status's text, and prints one "name=value" line for each; it ends without closing, so the
library's unload ends what it started. A failed call prints "failed=<call> <status>" and
exits with 1.
"""
import ctypes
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
