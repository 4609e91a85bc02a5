// The child's kill points: every call that changes a file on disk (a write to a regular file, a sync, a
// rename, a removal) counts, and the n-th one waits for the parent's SIGKILL instead of being made. Defined
// here, the symbols take the place of the C library's for the whole process, the shared libraries
// included; each passes on to the library's own. Only this test program has them.
#include "FaultPoints.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>

#include <cstdio>
#include <cstring>

extern "C" long syscall(long number, ...);
extern "C" int pause();

namespace {

long g_events = 0;
long g_killAt = 0;
bool g_armed = false;

void countEvent()
{
    if (!g_armed)
        return;
    if (++g_events != g_killAt)
        return;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "at %ld\n", g_events);
    syscall(SYS_write, 1, line, n);
    for (;;)
        pause();
}

bool isRegularFile(int fd)
{
    struct stat st;
    return g_armed && syscall(SYS_fstat, fd, &st) == 0 && S_ISREG(st.st_mode);
}

template<typename F> F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

namespace tolvane::fault {

void armFaultPoints(long killAt)
{
    g_killAt = killAt;
    g_events = 0;
    g_armed = true;
}

long faultEvents()
{
    return g_events;
}

void writeLine(const char *text, long size)
{
    syscall(SYS_write, 1, text, size);
}

} // namespace tolvane::fault

extern "C" {

int fsync(int fd)
{
    countEvent();
    static const auto f = real<int (*)(int)>("fsync");
    return f(fd);
}

int fdatasync(int fd)
{
    countEvent();
    static const auto f = real<int (*)(int)>("fdatasync");
    return f(fd);
}

ssize_t write(int fd, const void *bytes, size_t size)
{
    if (isRegularFile(fd))
        countEvent();
    static const auto f = real<ssize_t (*)(int, const void *, size_t)>("write");
    return f(fd, bytes, size);
}

ssize_t pwrite(int fd, const void *bytes, size_t size, off_t offset)
{
    countEvent();
    static const auto f = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    return f(fd, bytes, size, offset);
}

ssize_t pwrite64(int fd, const void *bytes, size_t size, off_t offset)
{
    countEvent();
    static const auto f = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    return f(fd, bytes, size, offset);
}

int ftruncate(int fd, off_t length)
{
    countEvent();
    static const auto f = real<int (*)(int, off_t)>("ftruncate");
    return f(fd, length);
}

int ftruncate64(int fd, off_t length)
{
    countEvent();
    static const auto f = real<int (*)(int, off_t)>("ftruncate64");
    return f(fd, length);
}

int rename(const char *from, const char *to)
{
    countEvent();
    static const auto f = real<int (*)(const char *, const char *)>("rename");
    return f(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    countEvent();
    static const auto f = real<int (*)(int, const char *, int, const char *)>("renameat");
    return f(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    countEvent();
    static const auto f = real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return f(fromDir, from, toDir, to, flags);
}

int unlink(const char *path)
{
    countEvent();
    static const auto f = real<int (*)(const char *)>("unlink");
    return f(path);
}

int unlinkat(int dir, const char *path, int flags)
{
    countEvent();
    static const auto f = real<int (*)(int, const char *, int)>("unlinkat");
    return f(dir, path, flags);
}

int rmdir(const char *path)
{
    countEvent();
    static const auto f = real<int (*)(const char *)>("rmdir");
    return f(path);
}

} // extern "C"
