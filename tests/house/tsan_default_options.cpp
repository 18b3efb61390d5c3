// ThreadSanitizer's default options for the suites of build/tsan: the suppression file and a
// stop at the first report. TSAN_OPTIONS set by hand still add to or override them.
extern "C" const char* __tsan_default_options() {
  return "suppressions=" ORBEL_TSAN_SUPPRESSIONS " halt_on_error=1 second_deadlock_stack=1";
}
