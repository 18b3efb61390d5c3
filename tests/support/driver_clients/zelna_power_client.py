"""A client of the driver library in Python through ctypes that calibrates the source power of
port 1 with the analyzer's power sensor, with every function's argument types set from the
table generated from ividriver/functions.txt.

Usage: python3 zelna_power_client.py <libzelna.so> <folder of zelna_ctypes.py> <resource name>
       <option string> <sensor control file>
It opens a session, zeroes the sensor, takes the power calibration sweep of channel 1, port 1
and reads the table it installed; sets and reads a power table; sets and reads loss tables of
1 and 500 pairs, exports one and imports it over another; then, steering the emulated sensor
by rewriting its control file, zeroes with the sensor refusing and with the sensor never
completing under a short time-out, and calls once more. It prints one "name=value" line for
each; a failed call prints "failed=<call> <status>" and exits with 1.
"""
import ctypes
import os
import sys

SESSION_TIME_OUT = 30000
SHORT_TIME_OUT = 500


def main():
    library, tables, resource, options, sensor_control = sys.argv[1:6]
    sys.path.insert(0, tables)
    import zelna_ctypes
    zelna = zelna_ctypes.bind(ctypes.CDLL(library))
    sensor_lines = open(sensor_control).read()

    def check(call, status):
        if status != 0:
            print(f"failed={call} 0x{status & 0xFFFFFFFF:08X} {error_text()}")
            sys.exit(1)

    def error_text():
        code = ctypes.c_int32(0)
        description = ctypes.create_string_buffer(256)
        zelna.ZelNA_GetError(vi, ctypes.byref(code), 256, description)
        return description.value.decode(errors="replace")

    def steer(extra):
        # Replaced whole, as the sensor reads it: the set-up and the extra line.
        with open(sensor_control + ".next", "w") as f:
            f.write(sensor_lines + extra)
        os.replace(sensor_control + ".next", sensor_control)

    def time_out(ms):
        check("time-out", zelna.ZelNA_SetAttributeViInt32(vi, b"", attribute, ms))

    def reals(values):
        return (ctypes.c_double * len(values))(*values)

    vi = ctypes.c_uint32(0)
    check("InitWithOptions", zelna.ZelNA_InitWithOptions(resource.encode(), 1, 0, options.encode(), ctypes.byref(vi)))
    attribute = ctypes.c_uint32(0)
    check("GetAttributeValue", zelna.ZelNA_GetAttributeValue(b"ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS",
                                                             ctypes.byref(attribute)))
    # The sweep and the zeroing are long procedures: the session waits long enough.
    time_out(SESSION_TIME_OUT)
    check("ConfigureSweep", zelna.ZelNA_ConfigureSweep(vi, b"Channel1", 11, 0))
    check("ConfigureFrequencyStartStop", zelna.ZelNA_ConfigureFrequencyStartStop(vi, b"Channel1", 1e9, 2e9))
    port = b"Channel1Port1"

    check("PowerSensorZeroing", zelna.ZelNA_PowerSensorZeroing(vi, b"Channel1"))
    check("TakePowerCalSweep", zelna.ZelNA_TakePowerCalSweep(vi, port))
    table = (ctypes.c_double * 32)()
    count = ctypes.c_int32(0)
    check("GetPowerCalibrationTable", zelna.ZelNA_GetPowerCalibrationTable(vi, port, 32, table, ctypes.byref(count)))
    print("measured table=" + ",".join(f"{table[i]:.6f}" for i in range(count.value)))

    wanted = [1.0 + 0.25 * i for i in range(11)]
    check("SetPowerCalibrationTable", zelna.ZelNA_SetPowerCalibrationTable(vi, port, 11, reals(wanted)))
    check("GetPowerCalibrationTable", zelna.ZelNA_GetPowerCalibrationTable(vi, port, 32, table, ctypes.byref(count)))
    print("power table=" + ("equal" if [table[i] for i in range(count.value)] == wanted else "differs"))

    def loss_table(size):
        frequencies, losses = (ctypes.c_double * size)(), (ctypes.c_double * size)()
        check("GetPowerLossCompensationTable",
              zelna.ZelNA_GetPowerLossCompensationTable(vi, port, size, frequencies, losses, ctypes.byref(count)))
        return [(frequencies[i], losses[i]) for i in range(min(count.value, size))]

    def near(got, pairs):
        return len(got) == len(pairs) and all(abs(a - c) <= 1e-9 * abs(c) and abs(b - d) <= 1e-9 * (1 + abs(d))
                                              for (a, b), (c, d) in zip(got, pairs))

    for size in (1, 500):
        pairs = [(1e9 + 2e6 * i, -0.5 - 0.01 * i) for i in range(size)]
        check("SetPowerLossCompensationTable",
              zelna.ZelNA_SetPowerLossCompensationTable(vi, port, size, reals([p[0] for p in pairs]),
                                                        reals([p[1] for p in pairs])))
        print(f"loss table {size}=" + ("equal" if near(loss_table(600), pairs) else "differs"))
    check("ExportLossTable", zelna.ZelNA_ExportLossTable(vi, port, b"driver_loss.txt"))
    check("SetPowerLossCompensationTable",
          zelna.ZelNA_SetPowerLossCompensationTable(vi, port, 1, reals([3e9]), reals([-9.0])))
    check("ImportLossTable", zelna.ZelNA_ImportLossTable(vi, port, b"driver_loss.txt"))
    print("imported loss table=" + ("equal" if near(loss_table(600), pairs) else "differs"))

    steer("fault zero-fail on\n")
    status = zelna.ZelNA_PowerSensorZeroing(vi, b"Channel1")
    print(f"refused zeroing=0x{status & 0xFFFFFFFF:08X} {error_text()}")

    # A zeroing that never completes ends at the session's time-out; the library's device
    # clear aborts it in the analyzer, and the next call gets its own answer.
    steer("complete never\n")
    time_out(SHORT_TIME_OUT)
    status = zelna.ZelNA_PowerSensorZeroing(vi, b"Channel1")
    print(f"endless zeroing=0x{status & 0xFFFFFFFF:08X}")
    steer("")
    time_out(SESSION_TIME_OUT)
    check("GetPowerCalibrationTable", zelna.ZelNA_GetPowerCalibrationTable(vi, port, 32, table, ctypes.byref(count)))
    print("after=" + ("equal" if [table[i] for i in range(count.value)] == wanted else "differs"))
    check("close", zelna.ZelNA_close(vi))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
