// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Start-up of a Windows program, watched from outside: the clock starts just before
// CreateProcess and stops when the process has a visible top-level window. SETTLE ms later the
// process's peak working set is read and the process ended. Prints "<ms> <peak kB>".
//   bench_win_startup SETTLE PROGRAM [ARGUMENTS...]
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
    DWORD pid;
    bool found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// The command line as CreateProcess wants it: every argument quoted.
std::wstring CommandLine(int argc, wchar_t** argv) {
    std::wstring line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) {
            line += L' ';
        }
        line += L'"';
        line += argv[i];
        line += L'"';
    }
    return line;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_win_startup SETTLE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const DWORD settle = DWORD(std::wcstoul(argv[1], nullptr, 10));
    std::wstring line = CommandLine(argc - 2, argv + 2);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
        return 1;
    }
    Search search{process.dwProcessId, false};
    while (!search.found) {
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "the program ended before showing a window\n");
            return 1;
        }
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Sleep(settle);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const bool measured =
        GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters) != FALSE;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("%.1f %ld\n", ms, measured ? long(counters.PeakWorkingSetSize / 1024) : -1L);
    return measured ? 0 : 1;
}
