#pragma once

// The sanitizers' settings of the test programs in the sanitizer build
// (KV_SANITIZE): every report ends the test that made it with a failure. The
// address sanitizer stops at its first error, finds stack use after return
// and leaks at exit; the undefined-behaviour sanitizer (built without
// recovery) prints its stack. The leak check does not follow glibc's
// dynamic TLS blocks (intercept_tls_get_addr=0): clang 14's runtime takes
// some of them for an older glibc's layout, by where the block happens to
// lie, and its tracer then crashes at exit after a test has passed. Only what
// a loaded library keeps in its own thread-local storage goes unscanned. The
// runtimes ask for these before main; an
// ASAN_OPTIONS or UBSAN_OPTIONS of the environment still overrides them.
// Included once, by each test program's main.
#ifdef KV_SANITIZE
extern "C" __attribute__((used, visibility("default"))) const char *__asan_default_options()
{
    return "halt_on_error=1:detect_stack_use_after_return=1:detect_leaks=1:strict_string_checks=1:"
           "check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0";
}

extern "C" __attribute__((used, visibility("default"))) const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
#endif
