// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Preloaded into the real game (LD_PRELOAD) to widen the moment a save takes: every rename waits
// KELDRO_SLOW_RENAME_MS first. It changes nothing else; it notes each lock attempt and each
// rename's start and end, with the process and the time, in the file KELDRO_SLOW_LOG, so that
// the test can tell that two saves did overlap.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Note(const char* what) {
    const char* log = std::getenv("KELDRO_SLOW_LOG");
    if (log == nullptr) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[96];
    const int size = std::snprintf(line, sizeof line, "%d %s %lld\n", int(getpid()), what,
                                   now.tv_sec * 1000000000LL + now.tv_nsec);
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)!write(fd, line, std::size_t(size));
        close(fd);
    }
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Wait() {
    const char* ms = std::getenv("KELDRO_SLOW_RENAME_MS");
    const long wait = ms != nullptr ? std::atol(ms) : 500;
    timespec span{wait / 1000, (wait % 1000) * 1000000};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

}  // namespace

extern "C" {

int fcntl(int fd, int command, ...) {
    static const auto next = Next<int (*)(int, int, ...)>("fcntl");
    va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    const bool locking = command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK ||
                         command == F_OFD_SETLKW;
    if (locking && static_cast<const struct flock*>(argument)->l_type != F_UNLCK) {
        Note("lock");
    }
    return next(fd, command, argument);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    Note("rename");
    Wait();
    const int saved = errno;
    const int result = next(fromDir, from, toDir, to);
    const int error = errno;
    Note("renamed");
    errno = result == 0 ? saved : error;
    return result;
}

int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    Note("rename");
    Wait();
    const int result = next(from, to);
    const int error = errno;
    Note("renamed");
    errno = error;
    return result;
}
}
