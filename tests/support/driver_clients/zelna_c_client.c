/* A client of the driver library written in C and linked against libzelna.so alone, as a test
   program of a user would be. Usage: zelna_c_client <resource name> <option string>
   It opens a session (the library finds or starts the analyzer program), drives it through
   the exported functions and prints one "name=value" line for each thing it got back; a call
   that fails prints "failed=<call> <status>" and the client closes and exits with 1. */
#include "ividriver/zelna.h"

#include <stdio.h>
#include <string.h>

static ViSession session = VI_NULL;

#define MAX_POINTS 64

/* Without the maths library: a real that is neither infinite nor NaN, and closeness. */
static int isFiniteReal(double x) { return x - x == 0; }
static int near(double a, double b) { return a - b <= 1e-5 && b - a <= 1e-5; }

static int check(const char* call, ViStatus status) {
  if (status == 0) return 1;
  printf("failed=%s 0x%08X\n", call, (unsigned)status);
  return 0;
}

/* One of the paired fetches of channel 1, trace 1, against a direct read of its data query
   through the pass-through: prints "<name>=<points> <finite|not finite> <equal|differ>" and
   "<name> values=<re>,<im>;..." (nine significant digits). */
static int fetchAndCompare(const char* name, ViStatus (*fetch)(ViSession, ViConstString, ViInt32, ViReal64[], ViInt32*,
                                                                ViInt32, ViReal64[], ViInt32*),
                           const char* query) {
  ViReal64 re[MAX_POINTS], im[MAX_POINTS], direct[2 * MAX_POINTS];
  ViInt32 realCount = 0, imagCount = 0, bytes = (ViInt32)sizeof direct, i;
  int finite = 1, equal = 1;
  if (!check(name, fetch(session, "Channel1Trace1", MAX_POINTS, re, &realCount, MAX_POINTS, im, &imagCount))) return 0;
  if (!check(query, ZelNA_Queryf(session, query, "%#b", &bytes, direct))) return 0;
  equal = realCount == imagCount && bytes == realCount * 16;
  for (i = 0; i < realCount && i < MAX_POINTS; ++i) {
    finite = finite && isFiniteReal(re[i]) && isFiniteReal(im[i]);
    if (equal) equal = near(re[i], direct[2 * i]) && near(im[i], direct[2 * i + 1]);
  }
  printf("%s=%d %s %s\n", name, (int)realCount, finite ? "finite" : "not finite", equal ? "equal" : "differ");
  printf("%s values=", name);
  for (i = 0; i < realCount && i < MAX_POINTS; ++i) printf("%s%.9g,%.9g", i ? ";" : "", re[i], im[i]);
  printf("\n");
  return 1;
}

static int run(ViRsrc resource, ViConstString options) {
  ViChar text[256];
  ViInt32 points = 0;
  ViInt32 code = 0;
  ViReal64 start = 0;
  const ViReal64 starts[] = {1e9, 3e9}, stops[] = {2e9, 4e9}, ifbws[] = {1000, 3000};
  const ViInt32 segmentPoints[] = {11, 21};
  ViReal64 unused[4] = {0}, readStarts[4] = {0}, readStops[4] = {0}, readIfbws[4] = {0};
  ViInt32 readPoints[4] = {0}, count = 0, i;
  ViBoolean flags[4] = {0};
  ViInt32 type = -1, receiver = -1, source = -1;
  ViReal64 frequencies[MAX_POINTS];
  ViAttr attribute = 0;
  ViInt32 attributeType = -1;
  if (!check("InitWithOptions", ZelNA_InitWithOptions(resource, VI_TRUE, VI_TRUE, options, &session))) return 0;
  if (!check("Queryf *IDN?", ZelNA_Queryf(session, "*IDN?\n", "%255[^\n]", text))) return 0;
  printf("identification=%s\n", text);

  /* Pass-through: the client's own texts. */
  if (!check("Printf", ZelNA_Printf(session, ":SENSe1:SWEep:POINts %d\n", 21))) return 0;
  if (!check("Queryf points", ZelNA_Queryf(session, ":SENSe1:SWEep:POINts?\n", "%d", &points))) return 0;
  printf("points=%d\n", (int)points);
  if (!check("WriteString", ZelNA_WriteString(session, ":SENSe1:SWEep:TYPE?\n"))) return 0;
  if (!check("ReadString", ZelNA_ReadString(session, (ViInt32)sizeof text, text))) return 0;
  printf("sweep type=%s\n", text);

  /* A sweep and a segment table, read back. */
  if (!check("ConfigureSweep", ZelNA_ConfigureSweep(session, "Channel1", 11, 0))) return 0;
  if (!check("ConfigureFrequencyStartStop",
             ZelNA_ConfigureFrequencyStartStop(session, "Channel1", 1234567891.0, 2e9)))
    return 0;
  if (!check("Queryf start", ZelNA_Queryf(session, ":SENSe1:FREQuency:STARt?\n", "%le", &start))) return 0;
  printf("start=%.1f\n", start);
  if (!check("SetSegmentData", ZelNA_SetSegmentData(session, "Channel1", 2, starts, stops, segmentPoints, VI_TRUE, ifbws,
                                                    VI_FALSE, unused, VI_FALSE, unused, VI_FALSE, unused)))
    return 0;
  if (!check("GetSegmentData", ZelNA_GetSegmentData(session, "Channel1", 4, &count, readStarts, readStops, readPoints,
                                                    &flags[0], readIfbws, &flags[1], unused, &flags[2], unused,
                                                    &flags[3])))
    return 0;
  printf("segment flags=%d,%d,%d,%d\n", flags[0], flags[1], flags[2], flags[3]);
  for (i = 0; i < count && i < 4; ++i)
    printf("segment=%.0f,%.0f,%d,%.0f\n", readStarts[i], readStops[i], (int)readPoints[i], readIfbws[i]);

  /* What trace 1 measures, read back. */
  if (!check("MeasurementSetParameter", ZelNA_MeasurementSetParameter(session, "Channel1Trace1", 0, 2, 1))) return 0;
  if (!check("MeasurementGetParameter",
             ZelNA_MeasurementGetParameter(session, "Channel1Trace1", &type, &receiver, &source)))
    return 0;
  printf("parameter=%d,%d,%d\n", (int)type, (int)receiver, (int)source);
  if (!check("GetMaxChannelCount", ZelNA_GetMaxChannelCount(session, &count))) return 0;
  printf("channels=%d\n", (int)count);

  /* One sweep on a bus trigger, waited for. */
  if (!check("HoldAllChannels", ZelNA_HoldAllChannels(session, ""))) return 0;
  if (!check("Printf source", ZelNA_Printf(session, ":TRIGger:SOURce BUS\n"))) return 0;
  if (!check("TriggerInit", ZelNA_TriggerInit(session, "Channel1"))) return 0;
  if (!check("WaitForTriggerState", ZelNA_WaitForTriggerState(session, 2, 20000))) return 0;
  if (!check("TriggerSingleAndWait", ZelNA_TriggerSingleAndWait(session, "", 20000))) return 0;
  if (!check("WaitForSweepComplete", ZelNA_WaitForSweepComplete(session, 20000))) return 0;
  if (!check("WaitForOperationComplete", ZelNA_WaitForOperationComplete(session, -1))) return 0;
  if (!check("error_query after the sweep", ZelNA_error_query(session, &code, text))) return 0;
  printf("sweep error=0x%08X %s\n", (unsigned)code, text);

  /* The swept data: stimulus, formatted and complex, each against a direct read. */
  if (!check("ChannelFrequencyData", ZelNA_ChannelFrequencyData(session, "Channel1", MAX_POINTS, frequencies, &count)))
    return 0;
  printf("frequencies=%d %.0f %.0f\n", (int)count, frequencies[0], frequencies[count > 0 ? count - 1 : 0]);
  if (!fetchAndCompare("formatted", ZelNA_MeasurementFetchFormatted,
                       ":FORMat:PUSH REAL,SWAP;:CALCulate1:TRACe1:DATA:FDATa?;:FORMat:POP\n"))
    return 0;
  if (!fetchAndCompare("complex", ZelNA_MeasurementFetchComplex,
                       ":FORMat:PUSH REAL,SWAP;:CALCulate1:TRACe1:DATA:SDATa?;:FORMat:POP\n"))
    return 0;

  /* A command the analyzer rejects: its error, then none. */
  if (!check("WriteString rejected", ZelNA_WriteString(session, ":SENSe1:BOGus 1\n"))) return 0;
  if (!check("error_query", ZelNA_error_query(session, &code, text))) return 0;
  printf("error=0x%08X %s\n", (unsigned)code, text);
  if (!check("error_query again", ZelNA_error_query(session, &code, text))) return 0;
  printf("error=0x%08X %s\n", (unsigned)code, text);
  if (!check("ClearError", ZelNA_ClearError(session))) return 0;

  /* The attribute translations, by the header's identifiers. */
  if (!check("GetAttributeValue", ZelNA_GetAttributeValue("ZELNA_ATTR_SIMULATE", &attribute))) return 0;
  if (!check("GetAttributeType", ZelNA_GetAttributeType("ZELNA_ATTR_SIMULATE", &attributeType))) return 0;
  if (!check("GetAttributeName",
             ZelNA_GetAttributeName(ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS, (ViInt32)sizeof text, text)))
    return 0;
  printf("attribute=%s %d %s\n", attribute == ZELNA_ATTR_SIMULATE ? "defined" : "differs", (int)attributeType, text);
  return 1;
}

int main(int argc, char** argv) {
  int ok;
  ViStatus closed;
  if (argc != 3) {
    fprintf(stderr, "usage: zelna_c_client <resource name> <option string>\n");
    return 2;
  }
  ok = run(argv[1], argv[2]);
  if (session != VI_NULL) {
    closed = ZelNA_close(session);
    ok = check("close", closed) && ok;
  }
  fflush(stdout);
  return ok ? 0 : 1;
}
