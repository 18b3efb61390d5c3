// AddressSanitizer's default options for every program of the sanitized tree (ASAN_OPTIONS set
// by hand still add to or override them). The leak check at a program's exit walks what it
// recorded of each thread's dynamic thread-local storage; with this C library that record can
// hold a stale block (seen as a crash of the check's tracer at exit, under load, one run in
// about twenty). The storage of the libraries loaded at start is scanned as before.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
