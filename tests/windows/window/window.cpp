// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What Windows itself says of a top-level window, and what is done to it from outside, for the
// tests that check the game's window as Windows places it: the whole window with its frame, not
// only what X draws of it. Waits up to 30 s for a window of exactly
// that title. In screen pixels: the program is DPI aware, as the game is.
//   window.exe geometry TITLE   prints "window L T R B client L T R B work L T R B zoomed Z"
//                               (right and bottom exclusive; work is the free area of the
//                               window's screen, zoomed 1 when it is maximised)
//   window.exe maximize TITLE   maximises it, as another program may (the game's window has no
//                               maximise button)
//   window.exe close TITLE      closes it, as the close box does, and waits until it is gone
//   window.exe exit-code TITLE  prints "watching" once it holds the window's process, then, when
//                               that process has ended (within 2 minutes), its exit code: an
//                               uninstaller runs on from a copy of itself, which only its window
//                               leads to
//   window.exe field TITLE      prints the text of its first edit field, as the player reads it
//                               (nothing when it has none)
//   window.exe texts TITLE      prints the text of each of its shown controls, a line each
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {
HWND FindTopLevel(const wchar_t* title) {
    for (int i = 0; i < 300; ++i) {
        if (HWND window = FindWindowW(nullptr, title)) {
            return window;
        }
        Sleep(100);
    }
    return nullptr;
}

void PrintRect(const char* what, const RECT& r) {
    std::printf("%s %ld %ld %ld %ld ", what, r.left, r.top, r.right, r.bottom);
}

int Geometry(HWND window) {
    RECT whole{};
    RECT client{};
    GetWindowRect(window, &whole);
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        std::fputs("no screen for the window\n", stderr);
        return 1;
    }
    PrintRect("window", whole);
    PrintRect("client", client);
    PrintRect("work", monitor.rcWork);
    std::printf("zoomed %d\n", IsZoomed(window) ? 1 : 0);
    return 0;
}

int Field(HWND window) {
    HWND field = nullptr;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            if (std::wcscmp(name, L"Edit") != 0 || !IsWindowVisible(child)) {
                return TRUE;
            }
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&field));
    if (field == nullptr) {
        return 0;
    }
    // Asked of the control itself: GetWindowText reads no other process's edit field.
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(field, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &length);
    char utf8[4096] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%s\n", utf8);
    return 0;
}

int Texts(HWND window) {
    EnumChildWindows(
        window,
        [](HWND child, LPARAM) -> BOOL {
            if (!IsWindowVisible(child)) {
                return TRUE;
            }
            wchar_t text[2048] = {};
            DWORD_PTR length = 0;
            SendMessageTimeoutW(child, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text),
                                SMTO_ABORTIFHUNG, 5000, &length);
            if (text[0] != 0) {
                char utf8[8192] = {};
                WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
                for (char* c = utf8; *c; ++c) {
                    if (*c == '\r' || *c == '\n') {
                        *c = ' ';
                    }
                }
                std::printf("%s\n", utf8);
            }
            return TRUE;
        },
        0);
    return 0;
}

// Waits up to 10 s for the window to reach the state asked for.
bool Await(HWND window, bool (*done)(HWND)) {
    for (int i = 0; i < 100; ++i) {
        if (done(window)) {
            return true;
        }
        Sleep(100);
    }
    return false;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: window.exe geometry|maximize|close|exit-code|field|texts TITLE\n", stderr);
        return 2;
    }
    SetProcessDPIAware();
    HWND window = FindTopLevel(argv[2]);
    if (window == nullptr) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    const wchar_t* command = argv[1];
    if (std::wcscmp(command, L"geometry") == 0) {
        return Geometry(window);
    }
    if (std::wcscmp(command, L"maximize") == 0) {
        PostMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        if (!Await(window, [](HWND w) { return IsZoomed(w) != FALSE; })) {
            std::fputs("the window was not maximised\n", stderr);
            return 1;
        }
        return 0;
    }
    if (std::wcscmp(command, L"close") == 0) {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (!Await(window, [](HWND w) { return IsWindow(w) == FALSE; })) {
            std::fputs("the window is still there\n", stderr);
            return 1;
        }
        return 0;
    }
    if (std::wcscmp(command, L"field") == 0) {
        return Field(window);
    }
    if (std::wcscmp(command, L"texts") == 0) {
        return Texts(window);
    }
    if (std::wcscmp(command, L"exit-code") == 0) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        if (process == nullptr) {
            std::fputs("cannot open the window's process\n", stderr);
            return 1;
        }
        std::puts("watching");
        std::fflush(stdout);
        DWORD code = 0;
        if (WaitForSingleObject(process, 120000) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process, &code)) {
            std::fputs("the window's process did not end\n", stderr);
            return 1;
        }
        std::printf("%lu\n", code);
        return 0;
    }
    std::fputs("unknown command\n", stderr);
    return 2;
}
