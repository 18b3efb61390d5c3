/* A client of the driver library in C that shares an analyzer with other processes, one step
   at a time as its standard input says. Usage: zelna_share_client <resource name> <options>
   Steps, one a line, each answered by one line "<step>=<status>" on standard output:
     open         opens a session on the main thread
     close        closes it
     open-thread  opens a session on a thread of its own, which keeps it
     query        asks "*IDN?" on the thread's session (from the main thread)
     end-thread   lets that thread end without closing its session
   The client exits at the end of its input. */
#include "ividriver/zelna.h"

#include <pthread.h>
#include <stdio.h>
#include <string.h>

static ViRsrc resource;
static ViConstString options;

/* The thread's session and its steps: opened, then let go. */
static pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
static ViSession threadSession = VI_NULL;
static ViStatus threadStatus = 0;
static int opened = 0, letGo = 0;

static void* openAndKeep(void* unused) {
  ViSession vi = VI_NULL;
  const ViStatus status = ZelNA_InitWithOptions(resource, VI_TRUE, VI_FALSE, options, &vi);
  (void)unused;
  pthread_mutex_lock(&mutex);
  threadSession = vi;
  threadStatus = status;
  opened = 1;
  pthread_cond_broadcast(&changed);
  while (!letGo) pthread_cond_wait(&changed, &mutex);
  pthread_mutex_unlock(&mutex);
  return NULL; /* the session stays open: the thread's end tears it down */
}

static void answer(const char* step, ViStatus status) {
  printf("%s=0x%08X\n", step, (unsigned)status);
  fflush(stdout);
}

int main(int argc, char** argv) {
  char line[64];
  ViSession mainSession = VI_NULL;
  pthread_t thread;
  int threadRuns = 0;
  if (argc != 3) {
    fprintf(stderr, "usage: zelna_share_client <resource name> <options>\n");
    return 2;
  }
  resource = argv[1];
  options = argv[2];
  while (fgets(line, sizeof line, stdin)) {
    line[strcspn(line, "\n")] = 0;
    if (strcmp(line, "open") == 0) {
      answer(line, ZelNA_InitWithOptions(resource, VI_TRUE, VI_FALSE, options, &mainSession));
    } else if (strcmp(line, "close") == 0) {
      answer(line, ZelNA_close(mainSession));
    } else if (strcmp(line, "open-thread") == 0 && !threadRuns) {
      threadRuns = pthread_create(&thread, NULL, openAndKeep, NULL) == 0;
      pthread_mutex_lock(&mutex);
      while (threadRuns && !opened) pthread_cond_wait(&changed, &mutex);
      pthread_mutex_unlock(&mutex);
      answer(line, threadRuns ? threadStatus : -1);
    } else if (strcmp(line, "query") == 0) {
      ViChar id[256];
      answer(line, ZelNA_Queryf(threadSession, "*IDN?\n", "%255[^\n]", id));
    } else if (strcmp(line, "end-thread") == 0 && threadRuns) {
      pthread_mutex_lock(&mutex);
      letGo = 1;
      pthread_cond_broadcast(&changed);
      pthread_mutex_unlock(&mutex);
      pthread_join(thread, NULL);
      threadRuns = 0;
      answer(line, 0);
    } else {
      answer(line, -1);
    }
  }
  return 0;
}
