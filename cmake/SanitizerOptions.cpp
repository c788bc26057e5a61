// Run-time defaults of the sanitizer builds, read by the sanitizer runtimes at start-up.
// The environment (ASAN_OPTIONS and the like) still overrides each of them.

#define QUORVEL_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

QUORVEL_SANITIZER_HOOK __asan_default_options()
{
    return "detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:detect_leaks=1";
}

QUORVEL_SANITIZER_HOOK __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

QUORVEL_SANITIZER_HOOK __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1";
}

// Leaks found inside system libraries that our code cannot free are listed here, one library per
// line, each with the reason; nothing of our own belongs in this list.
QUORVEL_SANITIZER_HOOK __lsan_default_suppressions()
{
    // fontconfig keeps its configuration and caches until the process ends unless FcFini() is called,
    // and Qt's font database never calls it.
    // libdbus likewise keeps what it allocated for its connections until dbus_shutdown(), which Qt's
    // D-Bus support (accessibility, themes) never calls; it shows up only under a real X server.
    // libwayland-client keeps the proxies of the Wayland connection that Qt's Wayland plugin leaves to the
    // process's end; it shows up only when the window runs natively under a Wayland compositor.
    // Mesa's EGL starts its software driver there; on AMD processors the driver notes the cache topology
    // in a global of its own and is unloaded with it still held.
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libwayland-client.so\n"
           "leak:libEGL_mesa.so\n";
}
