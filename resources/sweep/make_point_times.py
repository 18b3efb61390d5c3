#!/usr/bin/python3
"""Writes the point-time resources "CWTimeData" (CWTimeData.ini) and "TypTimeData" (TypTimeData.ini).

One CW section and three typical sections (201, 401 and 1601 points) per analyzer time class.
The PXI module's CW and 201-point rows are its factory figures, kept as they are. The other
time classes are ours, from a simple model of a point: a fixed overhead t0 (settling, transfer,
computation) plus the measuring time k / IFBW of the IF filter; a swept point adds the
synthesizer's retuning ts, a little less per point in longer sweeps (0.8 ts at 401 points,
0.6 ts at 1601), whose settling overlaps more. CW sections carry "limit", set just below the
widest row's time so that the limit term never lifts the table. Rows exist up to the class's
widest IF bandwidth; the 401- and 1601-point sections only from 1 kHz up.

    CW:        t = t0 + k / bw
    typical:   t = t0 + c ts + 1.1 k / bw     (c = 1, 0.8, 0.6 for 201, 401, 1601 points)
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The IF bandwidths of the tables, widest first, as the value editor writes them.
BANDWIDTHS = [
    (2e6, "2_MHz"), (1.5e6, "1.5_MHz"), (1e6, "1_MHz"), (700e3, "700_kHz"), (500e3, "500_kHz"),
    (300e3, "300_kHz"), (200e3, "200_kHz"), (150e3, "150_kHz"), (100e3, "100_kHz"), (70e3, "70_kHz"),
    (50e3, "50_kHz"), (30e3, "30_kHz"), (20e3, "20_kHz"), (15e3, "15_kHz"), (10e3, "10_kHz"),
    (7e3, "7_kHz"), (5e3, "5_kHz"), (3e3, "3_kHz"), (2e3, "2_kHz"), (1.5e3, "1.5_kHz"), (1e3, "1_kHz"),
    (700, "700_Hz"), (500, "500_Hz"), (300, "300_Hz"), (200, "200_Hz"), (150, "150_Hz"), (100, "100_Hz"),
    (70, "70_Hz"), (50, "50_Hz"), (30, "30_Hz"), (20, "20_Hz"), (15, "15_Hz"), (10, "10_Hz"),
]

# Time class: overhead t0 (s), retuning ts (s), filter factor k (s Hz), widest IF bandwidth (Hz).
CLASSES = [
    ("7368.2", 300e-6, 220e-6, 1.22, 30e3),
    ("739.3", 380e-6, 260e-6, 1.22, 30e3),
    ("2694.1", 70e-6, 55e-6, 1.20, 1e6),
    ("2694.3", 55e-6, 45e-6, 1.20, 1e6),
    ("2683.1", 95e-6, 70e-6, 1.20, 1e6),
    ("2683.2", 80e-6, 60e-6, 1.20, 1e6),
    ("617.3", 450e-6, 300e-6, 1.25, 30e3),
    ("7397.2", 120e-6, 90e-6, 1.21, 30e3),
    ("s7614.1", 12e-6, 14e-6, 1.19, 2e6),
    ("s7459.1", 14e-6, 16e-6, 1.19, 2e6),
    ("7426.1", 30e-6, 25e-6, 1.19, 1e6),
    ("7426.2", 22e-6, 20e-6, 1.19, 1e6),
    ("sc7312.2", 8.4e-6, 13e-6, 1.1877, 1e6),
]

PXI_CW = [
    ("limit", "8.41482E-6"),
    ("ifbw_1_MHz", "8.42712E-6"),
    ("ifbw_700_kHz", "8.91616E-6"),
    ("ifbw_500_kHz", "9.60883E-6"),
    ("ifbw_300_kHz", "1.12748E-5"),
    ("ifbw_200_kHz", "1.31394E-5"),
    ("ifbw_150_kHz", "1.51115E-5"),
    ("ifbw_100_kHz", "1.90754E-5"),
    ("ifbw_70_kHz", "2.42003E-5"),
    ("ifbw_50_kHz", "3.09795E-5"),
    ("ifbw_30_kHz", "4.702E-5"),
    ("ifbw_20_kHz", "6.6593E-5"),
    ("ifbw_15_kHz", "8.63984E-5"),
    ("ifbw_10_kHz", "0.000125952"),
    ("ifbw_7_kHz", "0.000176801"),
    ("ifbw_5_kHz", "0.00024464"),
    ("ifbw_3_kHz", "0.00040288"),
    ("ifbw_2_kHz", "0.000601231"),
    ("ifbw_1.5_kHz", "0.000798605"),
    ("ifbw_1_kHz", "0.00119459"),
    ("ifbw_700_Hz", "0.00170294"),
    ("ifbw_500_Hz", "0.00238145"),
    ("ifbw_300_Hz", "0.00396396"),
    ("ifbw_200_Hz", "0.00594302"),
    ("ifbw_150_Hz", "0.00792042"),
    ("ifbw_100_Hz", "0.0118769"),
    ("ifbw_70_Hz", "0.0169632"),
    ("ifbw_50_Hz", "0.0237399"),
    ("ifbw_30_Hz", "0.0395667"),
    ("ifbw_20_Hz", "0.0593241"),
    ("ifbw_15_Hz", "0.0791789"),
    ("ifbw_10_Hz", "0.118765"),
]

PXI_TYP_201 = [
    ("ifbw_1_MHz", "2.16923E-5"),
    ("ifbw_700_kHz", "2.21944E-5"),
    ("ifbw_500_kHz", "2.29723E-5"),
    ("ifbw_300_kHz", "2.46959E-5"),
    ("ifbw_200_kHz", "2.67987E-5"),
    ("ifbw_150_kHz", "2.8897E-5"),
    ("ifbw_100_kHz", "3.31132E-5"),
    ("ifbw_70_kHz", "3.85269E-5"),
    ("ifbw_50_kHz", "4.591E-5"),
    ("ifbw_30_kHz", "6.29725E-5"),
    ("ifbw_20_kHz", "8.42211E-5"),
    ("ifbw_15_kHz", "0.000105684"),
    ("ifbw_10_kHz", "0.000148046"),
    ("ifbw_7_kHz", "0.000203243"),
    ("ifbw_5_kHz", "0.000276219"),
    ("ifbw_3_kHz", "0.000447018"),
    ("ifbw_2_kHz", "0.000661338"),
    ("ifbw_1.5_kHz", "0.000874248"),
    ("ifbw_1_kHz", "0.001302"),
    ("ifbw_700_Hz", "0.00185061"),
    ("ifbw_500_Hz", "0.00257036"),
    ("ifbw_300_Hz", "0.00418221"),
    ("ifbw_200_Hz", "0.00646019"),
    ("ifbw_150_Hz", "0.00862585"),
    ("ifbw_100_Hz", "0.013292"),
    ("ifbw_70_Hz", "0.0185288"),
    ("ifbw_50_Hz", "0.0267334"),
    ("ifbw_30_Hz", "0.0467921"),
    ("ifbw_20_Hz", "0.0593663"),
    ("ifbw_15_Hz", "0.110881"),
    ("ifbw_10_Hz", "0.166292"),
]


def number(x):
    """Six significant digits, the exponent form below 1e-4 ("8.41482E-6")."""
    if x < 1e-4:
        mantissa, exponent = f"{x:.5E}".split("E")
        mantissa = mantissa.rstrip("0").rstrip(".")
        return f"{mantissa}E{int(exponent)}"
    return f"{x:.6G}"


def rows(widest, time, lowest=0):
    return [(f"ifbw_{key}", number(time(bw))) for bw, key in BANDWIDTHS if lowest <= bw <= widest]


def section(name, entries):
    return [f"[{name}]"] + [f"{k}={v}" for k, v in entries] + [""]


def write(name, lines):
    with open(os.path.join(HERE, name), "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write("\n".join(lines).rstrip("\n") + "\n")


def main():
    cw = section("CW time id=pxi7312.2", PXI_CW)
    typ = section("Typ time 201 points id=pxi7312.2", PXI_TYP_201)
    for tid, t0, ts, k, widest in CLASSES:
        limit = 0.998 * (t0 + k / widest)
        cw += section(f"CW time id={tid}", [("limit", number(limit))] + rows(widest, lambda bw: t0 + k / bw))
        for points, c, lowest in ((201, 1.0, 0), (401, 0.8, 1e3), (1601, 0.6, 1e3)):
            typ += section(f"Typ time {points} points id={tid}",
                           rows(widest, lambda bw: t0 + c * ts + 1.1 * k / bw, lowest))
    write("CWTimeData.ini", cw)
    write("TypTimeData.ini", typ)


if __name__ == "__main__":
    main()
