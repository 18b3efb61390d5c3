/* A client of the driver library in C that runs one exported function a step, as its standard
   input says, so that a test can change the bench between steps. Usage: zelna_step_client
   <resource name>. Each line is a verb and its words (separated by spaces); each is answered by
   one line "<verb>=0x<status>" followed, on success, by what the call gave back and, on a
   refusal, by the stored error's description. Reals print with 17 significant digits.
     open <options>                         ZelNA_InitWithOptions (id query, no reset)
     close
     set-int|set-real|set-bool <sel> <ZELNA_ATTR_...> <value>
     get-int|get-real|get-bool <sel> <ZELNA_ATTR_...>
     cal-init <sel> <type> <port> <port>    ZelNA_InitUserCal
     cal-action <sel> <port> <port> <n>     ZelNA_PerformCalibrationAction
     cal-apply|cal-cancel|cal-reset <sel>
     cal-info <sel> <port> <port>           the text
     fetch-complex|fetch-formatted <sel>    "<n> <re>,<im>;..."
     marker-value <sel>                     "<first>,<second>"
     marker-search|marker-start|marker-stop|marker-center|marker-reference <sel>
     statistics|bandwidth|flatness <sel>    the values, commas between
     marker-table <sel> <size>              "<on> <stimulus>,<re>,<im>;..." (size entries)
     limit-set <sel> <t>,<b>,<e>,<bv>,<ev>;...   limit-get <sel> <size> (the same form)
     limit-status <sel>                     the result
     limit-report <sel> <size>              "<points> <value>,..." (size values)
     ripple-set <sel> <t>,<b>,<e>,<v>;...   ripple-get <sel> <size> (the same form)
     ripple-clear|ripple-status <sel>       ripple-report <sel> <size> "<n> <band>,<ripple>,<result>;..."
     limit-save|limit-restore|ripple-save|ripple-restore <sel> <file name>
     extension-short|extension-open <sel>   ZelNA_MeasurePortExtension...
     orientation                            ZelNA_ExecuteAutoOrientation
     module-cal <sel> <type> <port> <port>  ZelNA_ExecuteVoviZorCalibration
     confidence <sel>                       ZelNA_ExecuteVoviZorConfidenceCheck
   The client exits at the end of its input. */
#include "ividriver/zelna.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_POINTS 1601
#define MAX_SEGMENTS 128

static ViSession session = VI_NULL;
/* The answer's payload, built by the step. */
static char payload[64 * MAX_POINTS];

static void add(const char* format, double a) {
  const size_t used = strlen(payload);
  snprintf(payload + used, sizeof payload - used, format, a);
}

static ViAttr attribute(const char* name) {
  ViAttr id = 0;
  return name && ZelNA_GetAttributeValue(name, &id) == 0 ? id : 0;
}

/* Segments of a type and `reals` more values, ";" between them. */
static int parseSegments(char* text, int reals, ViInt32 types[], ViReal64 values[][MAX_SEGMENTS]) {
  int n = 0;
  char* segment = strtok(text, ";");
  while (segment && n < MAX_SEGMENTS) {
    double t = 0;
    if (sscanf(segment, "%lf,%lf,%lf,%lf,%lf", &t, &values[0][n], &values[1][n], &values[2][n], &values[3][n]) !=
        1 + reals)
      return -1;
    types[n++] = (ViInt32)t;
    segment = strtok(NULL, ";");
  }
  return n;
}

/* "<count> <type>,<value>,...;..." of the segments read (size at most). */
static void addSegments(ViInt32 count, ViInt32 size, const ViInt32 types[], ViReal64 values[][MAX_SEGMENTS], int reals) {
  ViInt32 i;
  int k;
  add("%.0f ", count);
  for (i = 0; i < count && i < size; ++i) {
    add(i ? ";%.0f" : "%.0f", types[i]);
    for (k = 0; k < reals; ++k) add(",%.17g", values[k][i]);
  }
}

static ViStatus pairs(ViStatus (*fetch)(ViSession, ViConstString, ViInt32, ViReal64[], ViInt32*, ViInt32, ViReal64[],
                                        ViInt32*),
                      const char* sel) {
  static ViReal64 re[MAX_POINTS], im[MAX_POINTS];
  ViInt32 realCount = 0, imagCount = 0, i;
  const ViStatus st = fetch(session, sel, MAX_POINTS, re, &realCount, MAX_POINTS, im, &imagCount);
  if (st != 0) return st;
  add("%.0f ", realCount);
  for (i = 0; i < realCount && i < MAX_POINTS; ++i) {
    add(i ? ";%.17g" : "%.17g", re[i]);
    add(",%.17g", im[i]);
  }
  return st;
}

static ViStatus step(const char* verb, char* sel, char* a, char* b, char* c) {
  const int n1 = a ? atoi(a) : 0, n2 = b ? atoi(b) : 0, n3 = c ? atoi(c) : 0;
  ViReal64 r[4] = {0};
  ViStatus st;
  if (strcmp(verb, "open") == 0) return ZelNA_InitWithOptions(sel, VI_TRUE, VI_FALSE, a ? a : "", &session);
  if (strcmp(verb, "close") == 0) return ZelNA_close(session);
  if (strcmp(verb, "set-int") == 0) return ZelNA_SetAttributeViInt32(session, sel, attribute(a), n2);
  if (strcmp(verb, "set-real") == 0) return ZelNA_SetAttributeViReal64(session, sel, attribute(a), b ? atof(b) : 0);
  if (strcmp(verb, "set-bool") == 0) return ZelNA_SetAttributeViBoolean(session, sel, attribute(a), (ViBoolean)n2);
  if (strcmp(verb, "get-int") == 0) {
    ViInt32 v = 0;
    if ((st = ZelNA_GetAttributeViInt32(session, sel, attribute(a), &v)) == 0) add("%.0f", v);
    return st;
  }
  if (strcmp(verb, "get-real") == 0) {
    if ((st = ZelNA_GetAttributeViReal64(session, sel, attribute(a), &r[0])) == 0) add("%.17g", r[0]);
    return st;
  }
  if (strcmp(verb, "get-bool") == 0) {
    ViBoolean v = 0;
    if ((st = ZelNA_GetAttributeViBoolean(session, sel, attribute(a), &v)) == 0) add("%.0f", v);
    return st;
  }
  if (strcmp(verb, "cal-init") == 0) return ZelNA_InitUserCal(session, sel, n1, n2, n3);
  if (strcmp(verb, "cal-action") == 0) return ZelNA_PerformCalibrationAction(session, sel, n1, n2, n3);
  if (strcmp(verb, "cal-apply") == 0) return ZelNA_ApplyCalibration(session, sel);
  if (strcmp(verb, "cal-cancel") == 0) return ZelNA_CancelCalibration(session, sel);
  if (strcmp(verb, "cal-reset") == 0) return ZelNA_ResetCalibration(session, sel);
  if (strcmp(verb, "cal-info") == 0) {
    ViChar text[256] = {0};
    if ((st = ZelNA_GetCalibrationInfo(session, sel, n1, n2, (ViInt32)sizeof text, text)) == 0)
      snprintf(payload, sizeof payload, "%s", text);
    return st;
  }
  if (strcmp(verb, "fetch-complex") == 0) return pairs(ZelNA_MeasurementFetchComplex, sel);
  if (strcmp(verb, "fetch-formatted") == 0) return pairs(ZelNA_MeasurementFetchFormatted, sel);
  if (strcmp(verb, "marker-value") == 0) {
    if ((st = ZelNA_GetMarkerValue(session, sel, &r[0], &r[1])) == 0) {
      add("%.17g", r[0]);
      add(",%.17g", r[1]);
    }
    return st;
  }
  if (strcmp(verb, "marker-search") == 0) return ZelNA_MarkerFunctionExecute(session, sel);
  if (strcmp(verb, "marker-start") == 0) return ZelNA_MarkerFunctionsMarkerStart(session, sel);
  if (strcmp(verb, "marker-stop") == 0) return ZelNA_MarkerFunctionsMarkerStop(session, sel);
  if (strcmp(verb, "marker-center") == 0) return ZelNA_MarkerFunctionsMarkerCenter(session, sel);
  if (strcmp(verb, "marker-reference") == 0) return ZelNA_MarkerFunctionsMarkerRefValue(session, sel);
  if (strcmp(verb, "statistics") == 0 || strcmp(verb, "bandwidth") == 0 || strcmp(verb, "flatness") == 0) {
    int i;
    const int count = verb[0] == 's' ? 3 : 4;
    st = verb[0] == 's'   ? ZelNA_QueryMarkerMathStatistics(session, sel, &r[0], &r[1], &r[2])
         : verb[0] == 'b' ? ZelNA_QueryMarkerMathBandwidth(session, sel, &r[0], &r[1], &r[2], &r[3])
                          : ZelNA_QueryMarkerMathFlatness(session, sel, &r[0], &r[1], &r[2], &r[3]);
    for (i = 0; st == 0 && i < count; ++i) add(i ? ",%.17g" : "%.17g", r[i]);
    return st;
  }
  if (strcmp(verb, "marker-table") == 0) {
    ViReal64 stimulus[16], re[16], im[16];
    ViInt32 on = -1, i;
    if (n1 < 0 || n1 > 16) return -1;
    if ((st = ZelNA_QueryMarkerTableData(session, sel, &on, n1, stimulus, re, im)) != 0) return st;
    add("%.0f ", on);
    for (i = 0; i < on && i < n1; ++i) {
      add(i ? ";%.17g" : "%.17g", stimulus[i]);
      add(",%.17g", re[i]);
      add(",%.17g", im[i]);
    }
    return st;
  }
  if (strcmp(verb, "limit-set") == 0) {
    static ViInt32 types[MAX_SEGMENTS];
    static ViReal64 values[4][MAX_SEGMENTS];
    const int count = a ? parseSegments(a, 4, types, values) : -1;
    if (count < 0) return -1;
    return ZelNA_SetLimitTestData(session, sel, count, types, values[0], values[1], values[2], values[3]);
  }
  if (strcmp(verb, "limit-get") == 0) {
    static ViInt32 types[MAX_SEGMENTS];
    static ViReal64 values[4][MAX_SEGMENTS];
    ViInt32 count = -1;
    if (n1 < 0 || n1 > MAX_SEGMENTS) return -1;
    st = ZelNA_GetLimitTestData(session, sel, &count, n1, types, values[0], values[1], values[2], values[3]);
    if (st == 0) addSegments(count, n1, types, values, 4);
    return st;
  }
  if (strcmp(verb, "limit-status") == 0) {
    ViInt16 result = -1;
    if ((st = ZelNA_GetLimitTestStatus(session, sel, &result)) == 0) add("%.0f", result);
    return st;
  }
  if (strcmp(verb, "limit-report") == 0) {
    static ViReal64 values[MAX_POINTS];
    ViInt32 points = -1, i;
    if (n1 < 0 || n1 > MAX_POINTS) return -1;
    if ((st = ZelNA_GetLimitTestReport(session, sel, &points, n1, values)) != 0) return st;
    add("%.0f ", points);
    for (i = 0; i < points && i < n1; ++i) add(i ? ",%.17g" : "%.17g", values[i]);
    return st;
  }
  if (strcmp(verb, "ripple-set") == 0) {
    static ViInt32 types[MAX_SEGMENTS];
    static ViReal64 values[4][MAX_SEGMENTS];
    const int count = a ? parseSegments(a, 3, types, values) : -1;
    if (count < 0) return -1;
    return ZelNA_SetRippleLimitData(session, sel, count, types, values[0], values[1], values[2]);
  }
  if (strcmp(verb, "ripple-get") == 0) {
    static ViInt32 types[MAX_SEGMENTS];
    static ViReal64 values[4][MAX_SEGMENTS];
    ViInt32 count = -1;
    if (n1 < 0 || n1 > MAX_SEGMENTS) return -1;
    st = ZelNA_GetRippleLimitData(session, sel, &count, n1, types, values[0], values[1], values[2]);
    if (st == 0) addSegments(count, n1, types, values, 3);
    return st;
  }
  if (strcmp(verb, "ripple-clear") == 0) return ZelNA_ClearRippleLimitTable(session, sel);
  if (strcmp(verb, "ripple-status") == 0) {
    ViInt16 result = -1;
    if ((st = ZelNA_GetRippleLimitTestStatus(session, sel, &result)) == 0) add("%.0f", result);
    return st;
  }
  if (strcmp(verb, "ripple-report") == 0) {
    ViInt32 numbers[MAX_SEGMENTS], results[MAX_SEGMENTS], bands = -1, i;
    ViReal64 ripple[MAX_SEGMENTS];
    if (n1 < 0 || n1 > MAX_SEGMENTS) return -1;
    if ((st = ZelNA_GetRippleLimitTestReport(session, sel, &bands, n1, numbers, ripple, results)) != 0) return st;
    add("%.0f ", bands);
    for (i = 0; i < bands && i < n1; ++i) {
      add(i ? ";%.0f" : "%.0f", numbers[i]);
      add(",%.17g", ripple[i]);
      add(",%.0f", results[i]);
    }
    return st;
  }
  if (strcmp(verb, "limit-save") == 0) return ZelNA_SaveLimitTable(session, sel, a);
  if (strcmp(verb, "limit-restore") == 0) return ZelNA_RestoreLimitTable(session, sel, a);
  if (strcmp(verb, "ripple-save") == 0) return ZelNA_SaveRippleLimitTable(session, sel, a);
  if (strcmp(verb, "ripple-restore") == 0) return ZelNA_RestoreRippleLimitTable(session, sel, a);
  if (strcmp(verb, "extension-short") == 0) return ZelNA_MeasurePortExtensionShort(session, sel);
  if (strcmp(verb, "extension-open") == 0) return ZelNA_MeasurePortExtensionOpen(session, sel);
  if (strcmp(verb, "orientation") == 0) return ZelNA_ExecuteAutoOrientation(session);
  if (strcmp(verb, "module-cal") == 0) return ZelNA_ExecuteVoviZorCalibration(session, sel, n1, n2, n3);
  if (strcmp(verb, "confidence") == 0) return ZelNA_ExecuteVoviZorConfidenceCheck(session, sel);
  return -1;
}

int main(int argc, char** argv) {
  static char line[16 * MAX_POINTS];
  if (argc != 2) {
    fprintf(stderr, "usage: zelna_step_client <resource name>\n");
    return 2;
  }
  while (fgets(line, sizeof line, stdin)) {
    char *verb, *sel, *a, *b, *c;
    ViStatus st;
    line[strcspn(line, "\n")] = 0;
    verb = strtok(line, " ");
    sel = strtok(NULL, " ");
    a = strtok(NULL, " ");
    b = strtok(NULL, " ");
    c = strtok(NULL, " ");
    payload[0] = 0;
    if (!verb) continue;
    /* open's first word is the resource's place: the command line's name. */
    if (strcmp(verb, "open") == 0) {
      a = sel;
      sel = argv[1];
    }
    st = step(verb, sel, a, b, c);
    if (st != 0) {
      ViStatus code = 0;
      ZelNA_GetError(session, &code, (ViInt32)sizeof payload, payload);
    }
    printf("%s=0x%08X%s%s\n", verb, (unsigned)st, payload[0] ? " " : "", payload);
    fflush(stdout);
  }
  return 0;
}
