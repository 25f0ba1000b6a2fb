// Built into every program of the sanitized tree (OSTREL_SANITIZE), so that its options hold
// wherever it runs, a test that starts it with a clean environment included. The runtimes read
// these before any options given in the environment.
//
// The tests preload the parity library ahead of the sanitizer runtime; the library replaces no
// memory functions, so the runtime's check that it comes first is turned off. Leaks are
// reported and fail the program: the suite leaks nothing, Qt's part of it included. The one
// exception is the D-Bus library, which the window loads on a display (the platform's theme and
// accessibility) and which keeps memory of its own until the process ends, with none of our code
// on the stack: a leak with that library on its stack is not reported. The same holds for
// OpenSSL's libcrypto, which the PostgreSQL client library uses for TLS and a password's
// exchange: it keeps each thread's state (its error queue among it) until the process ends,
// also after the connection was closed.

extern "C" {

__attribute__((visibility("default"), used, no_sanitize("address", "undefined"))) const char *
__asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:verify_asan_link_order=0";
}

__attribute__((visibility("default"), used, no_sanitize("address", "undefined"))) const char *
__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libcrypto.so\n";
}

__attribute__((visibility("default"), used, no_sanitize("address", "undefined"))) const char *
__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

} // extern "C"
