// LeakSanitizer's default options for the GUI suites: their suppression file. LSAN_OPTIONS set
// by hand still add to or override them.
extern "C" const char* __lsan_default_options() { return "suppressions=" ORBEL_LSAN_SUPPRESSIONS; }
