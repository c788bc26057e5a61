// The open() and stat() families of this test program, put in front of the C library's: a chosen name
// waits.
// The program exports these symbols (ENABLE_EXPORTS), so Qt's own opens come here as well.
#undef _FORTIFY_SOURCE
#include "BlockingOpen.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

namespace blocking_open {
namespace {

// Plain C locking with static initializers: opens come before and after any C++ static's life.
pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t released = PTHREAD_COND_INITIALIZER;
char blockedName[256] = {};
unsigned long generation = 0; // bumped by every release
int waiting = 0;
int gaveUp = 0; // waits that ended by the safety bound, not by a release

constexpr time_t SafetySeconds = 30;

bool IsBlocked(const char* path)
{
    if (path == nullptr || blockedName[0] == '\0')
        return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash == nullptr ? path : slash + 1, blockedName) == 0;
}

void WaitIfBlocked(const char* path)
{
    pthread_mutex_lock(&lock);
    if (IsBlocked(path)) {
        const unsigned long mine = generation;
        timespec until{};
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += SafetySeconds;
        ++waiting;
        int failed = 0;
        while (generation == mine && failed != ETIMEDOUT)
            failed = pthread_cond_timedwait(&released, &lock, &until);
        if (generation == mine)
            ++gaveUp;
        --waiting;
    }
    pthread_mutex_unlock(&lock);
}

template <typename Function> Function Next(const char* symbol)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

void BlockOpensOf(const char* name)
{
    pthread_mutex_lock(&lock);
    std::strncpy(blockedName, name, sizeof blockedName - 1);
    pthread_mutex_unlock(&lock);
}

void ReleaseOpens()
{
    pthread_mutex_lock(&lock);
    blockedName[0] = '\0';
    ++generation;
    pthread_cond_broadcast(&released);
    pthread_mutex_unlock(&lock);
}

int OpensWaiting()
{
    pthread_mutex_lock(&lock);
    const int count = waiting;
    pthread_mutex_unlock(&lock);
    return count;
}

int WaitsThatGaveUp()
{
    pthread_mutex_lock(&lock);
    const int count = gaveUp;
    pthread_mutex_unlock(&lock);
    return count;
}

} // namespace blocking_open

using TOpen = int (*)(const char*, int, ...);
using TOpenAt = int (*)(int, const char*, int, ...);

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = blocking_open::ModeOf(flags, arguments);
    va_end(arguments);
    blocking_open::WaitIfBlocked(path);
    static const TOpen real = blocking_open::Next<TOpen>("open");
    return real(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = blocking_open::ModeOf(flags, arguments);
    va_end(arguments);
    blocking_open::WaitIfBlocked(path);
    static const TOpen real = blocking_open::Next<TOpen>("open64");
    return real(path, flags, mode);
}

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = blocking_open::ModeOf(flags, arguments);
    va_end(arguments);
    blocking_open::WaitIfBlocked(path);
    static const TOpenAt real = blocking_open::Next<TOpenAt>("openat");
    return real(folder, path, flags, mode);
}

extern "C" int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = blocking_open::ModeOf(flags, arguments);
    va_end(arguments);
    blocking_open::WaitIfBlocked(path);
    static const TOpenAt real = blocking_open::Next<TOpenAt>("openat64");
    return real(folder, path, flags, mode);
}

using TStat = int (*)(const char*, struct stat*);
using TStat64 = int (*)(const char*, struct stat64*);
using TStatAt = int (*)(int, const char*, struct stat*, int);
using TStatAt64 = int (*)(int, const char*, struct stat64*, int);

extern "C" int stat(const char* path, struct stat* facts)
{
    blocking_open::WaitIfBlocked(path);
    static const TStat real = blocking_open::Next<TStat>("stat");
    return real(path, facts);
}

extern "C" int stat64(const char* path, struct stat64* facts)
{
    blocking_open::WaitIfBlocked(path);
    static const TStat64 real = blocking_open::Next<TStat64>("stat64");
    return real(path, facts);
}

extern "C" int lstat(const char* path, struct stat* facts)
{
    blocking_open::WaitIfBlocked(path);
    static const TStat real = blocking_open::Next<TStat>("lstat");
    return real(path, facts);
}

extern "C" int fstatat(int folder, const char* path, struct stat* facts, int flags)
{
    blocking_open::WaitIfBlocked(path);
    static const TStatAt real = blocking_open::Next<TStatAt>("fstatat");
    return real(folder, path, facts, flags);
}

extern "C" int fstatat64(int folder, const char* path, struct stat64* facts, int flags)
{
    blocking_open::WaitIfBlocked(path);
    static const TStatAt64 real = blocking_open::Next<TStatAt64>("fstatat64");
    return real(folder, path, facts, flags);
}
