/*
 * Makes chosen C library I/O calls fail, or reads wait, by defining functions with the same names,
 * which the dynamic linker binds ahead of the C library's. Each wrapper looks up the next
 * definition once with `dlsym(RTLD_NEXT)` and calls it unless the armed fault matches. Calls on
 * descriptors match by the path `/proc/self/fd` names for them; `rename` and `renameat2` match by
 * the path strings they are given. One global fault is armed either by an `InjectedFault` object
 * or by the environment variable when the library loads, and `HeldRead` sets a separate flag that
 * makes matching reads poll until it clears.
 */
#include "tests/support/InjectedFaults.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain data: armed from the environment before any constructor of this library may have run.
struct Fault {
    FaultyCall call;
    int error;
    // A fixed array, filled with `snprintf`, which cuts a longer part at `PATH_MAX - 1`
    // characters.
    char pathPart[PATH_MAX];
};

Fault g_fault;
// Atomic because wrappers run on whatever thread does the I/O, while tests arm and disarm from
// their own thread.
std::atomic<bool> g_armed = false;
char g_heldPathPart[PATH_MAX];
// Cleared by `Release()` on the test thread while reads on other threads poll it.
std::atomic<bool> g_held = false;

template <typename Function> Function Real(const char* name) {
    // `RTLD_NEXT` skips this library's own definition; calling the name directly would call the
    // wrapper again without end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool Hits(FaultyCall call, const char* path) {
    // A part is matched anywhere in the path, and a null path never matches.
    return g_armed && g_fault.call == call && path &&
           std::strstr(path, g_fault.pathPart) != nullptr;
}

bool PathHolds(int descriptor, const char* pathPart) {
    // Room for `/proc/self/fd/` and any `int`, and one byte past `PATH_MAX` for the terminator,
    // which `readlink` does not write.
    char link[32], path[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    // Fails for a descriptor that is not open; such calls are then never faulted.
    const ssize_t length = ::readlink(link, path, PATH_MAX);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return std::strstr(path, pathPart) != nullptr;
}

bool HitsDescriptor(FaultyCall call, int descriptor) {
    return g_armed && g_fault.call == call && PathHolds(descriptor, g_fault.pathPart);
}

void WaitWhileHeld(int descriptor) {
    // The path is checked once on entry; after that the read waits only for the flag, polling
    // every millisecond.
    if (g_held && PathHolds(descriptor, g_heldPathPart))
        while (g_held)
            ::usleep(1000);
}

int Failed() {
    // Like a failing libc call, the wrapper reports -1 and leaves the reason in `errno`.
    errno = g_fault.error;
    return -1;
}

void Arm(FaultyCall call, int error, const char* pathPart) {
    g_fault.call = call;
    g_fault.error = error;
    std::snprintf(g_fault.pathPart, sizeof g_fault.pathPart, "%s", pathPart);
    // Set last: a thread that sees `g_armed` true also sees the whole fault, because the atomic
    // store orders the writes before it.
    g_armed = true;
}

// KARVENNA_INJECT_FAULT for a program this library was preloaded into.
__attribute__((constructor)) void ArmFromEnvironment() {
    // Read in a constructor, so a program that was started with the library preloaded is armed
    // before its `main` runs.
    const char* text = std::getenv("KARVENNA_INJECT_FAULT");
    if (!text)
        return;
    static const struct {
        const char* name;
        FaultyCall call;
    } names[] = {{"read", FaultyCall::Read},   {"write", FaultyCall::Write},
                 {"fsync", FaultyCall::Fsync}, {"folder-sync", FaultyCall::FolderSync},
                 {"close", FaultyCall::Close}, {"rename", FaultyCall::Rename}};
    // Both colons are needed; any colons after the second belong to the path part. For
    // `fsync:5:/Config/`, `atoi` reads 5 and stops at the second colon.
    const char* first = std::strchr(text, ':');
    const char* second = first ? std::strchr(first + 1, ':') : nullptr;
    if (!second)
        return;
    // The length check keeps a prefix such as `re` from matching `read`; an unknown name arms
    // nothing.
    for (const auto& name : names)
        if (std::strlen(name.name) == size_t(first - text) &&
            std::strncmp(text, name.name, size_t(first - text)) == 0)
            Arm(name.call, std::atoi(first + 1), second + 1);
}

} // namespace

// Arming replaces any fault already armed, including one taken from the environment.
InjectedFault::InjectedFault(FaultyCall call, int error, const char* pathPart) {
    Arm(call, error, pathPart);
}

InjectedFault::~InjectedFault() {
    // Disarms whatever is armed at the time, not only this object's fault.
    g_armed = false;
}

HeldRead::HeldRead(const char* pathPart) {
    std::snprintf(g_heldPathPart, sizeof g_heldPathPart, "%s", pathPart);
    // The part is written before the flag is raised, so a reader that sees the flag compares
    // against the new part.
    g_held = true;
}

HeldRead::~HeldRead() {
    Release();
}

void HeldRead::Release() {
    g_held = false;
}

extern "C" {

ssize_t read(int descriptor, void* buffer, size_t bytes) {
    static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
    // The wait comes before the fault check, so a held read can still fail once it is released.
    WaitWhileHeld(descriptor);
    // The read-side wrappers all share the same path check, so a fault on reads also covers
    // `pread`, `pread64`, `copy_file_range` and `sendfile`.
    return HitsDescriptor(FaultyCall::Read, descriptor) ? Failed()
                                                        : real(descriptor, buffer, bytes);
}

ssize_t pread(int descriptor, void* buffer, size_t bytes, off_t offset) {
    static const auto real = Real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    WaitWhileHeld(descriptor);
    return HitsDescriptor(FaultyCall::Read, descriptor) ? Failed()
                                                        : real(descriptor, buffer, bytes, offset);
}

ssize_t pread64(int descriptor, void* buffer, size_t bytes, off64_t offset) {
    static const auto real = Real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    WaitWhileHeld(descriptor);
    return HitsDescriptor(FaultyCall::Read, descriptor) ? Failed()
                                                        : real(descriptor, buffer, bytes, offset);
}

ssize_t write(int descriptor, const void* buffer, size_t bytes) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return HitsDescriptor(FaultyCall::Write, descriptor) ? Failed()
                                                         : real(descriptor, buffer, bytes);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t bytes,
                        unsigned int flags) {
    static const auto real =
        Real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int)>("copy_file_range");
    // Copies that bypass `read` and `write` fail as well, on the read side by the source and on
    // the write side by the target.
    if (HitsDescriptor(FaultyCall::Read, in) || HitsDescriptor(FaultyCall::Write, out))
        return Failed();
    return real(in, inOffset, out, outOffset, bytes, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t bytes) {
    static const auto real = Real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    if (HitsDescriptor(FaultyCall::Read, in) || HitsDescriptor(FaultyCall::Write, out))
        return Failed();
    return real(out, in, offset, bytes);
}

int fsync(int descriptor) {
    static const auto real = Real<int (*)(int)>("fsync");
    struct stat status;
    // `fstat` runs only while a fault is armed; a folder's descriptor is matched as a folder sync,
    // and any other as a file sync.
    if (g_armed && ::fstat(descriptor, &status) == 0 &&
        HitsDescriptor(S_ISDIR(status.st_mode) ? FaultyCall::FolderSync : FaultyCall::Fsync,
                       descriptor))
        return Failed();
    return real(descriptor);
}

int close(int descriptor) {
    static const auto real = Real<int (*)(int)>("close");
    // Decided before the real close, because the descriptor's `/proc` link is gone once it is
    // closed; the descriptor is closed either way.
    const bool fails = HitsDescriptor(FaultyCall::Close, descriptor);
    const int result = real(descriptor);
    return fails ? Failed() : result;
}

int rename(const char* from, const char* to) {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    // Either name matching fails the rename.
    if (Hits(FaultyCall::Rename, from) || Hits(FaultyCall::Rename, to))
        return Failed();
    return real(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static const auto real =
        Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    // Names relative to the folder descriptors are matched only as the strings given.
    if (Hits(FaultyCall::Rename, from) || Hits(FaultyCall::Rename, to))
        return Failed();
    return real(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
