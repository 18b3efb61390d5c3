/* A client of the driver library written in C and linked against libzelna.so alone, as a test
   program of a user would be. Usage: zelna_c_client <resource name> <option string>
   It opens a session (the library finds or starts the analyzer program), drives it through
   the exported functions and prints one "name=value" line for each thing it got back; a call
   that fails prints "failed=<call> <status>" and the client closes and exits with 1. */
#include "ividriver/zelna.h"

#include <stdio.h>
#include <string.h>

static ViSession session = VI_NULL;

static int check(const char* call, ViStatus status) {
  if (status == 0) return 1;
  printf("failed=%s 0x%08X\n", call, (unsigned)status);
  return 0;
}

static int run(ViRsrc resource, ViConstString options) {
  ViChar text[256];
  ViInt32 points = 0;
  ViInt32 code = 0;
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

  /* A command the analyzer rejects: its error, then none. */
  if (!check("WriteString rejected", ZelNA_WriteString(session, ":SENSe1:BOGus 1\n"))) return 0;
  if (!check("error_query", ZelNA_error_query(session, &code, text))) return 0;
  printf("error=0x%08X %s\n", (unsigned)code, text);
  if (!check("error_query again", ZelNA_error_query(session, &code, text))) return 0;
  printf("error=0x%08X %s\n", (unsigned)code, text);
  if (!check("ClearError", ZelNA_ClearError(session))) return 0;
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
