// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What a screen reader does first, as far as the game can tell: it says that one runs, and asks
// the window for its UI Automation root, which is what turns Qt's accessibility on. Waits up to
// 30 s for a top-level window of exactly that title and prints its handle as the stand-in
// writes it. --no-screen-reader does what any other UI Automation client does (a touch
// keyboard, a password manager): it asks for the root and says no screen reader runs.
// --screen-reader on|off only sets the system's screen reader flag, as a screen reader that
// starts or ends does.
//   client.exe TITLE [--no-screen-reader]
//   client.exe --screen-reader on|off
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {
constexpr LPARAM kUiaRootObjectId = -25;
}

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"--screen-reader") == 0) {
        const bool on = std::wcscmp(argv[2], L"on") == 0;
        return SystemParametersInfoW(SPI_SETSCREENREADER, on, nullptr, SPIF_SENDCHANGE) ? 0 : 1;
    }
    const bool reader = argc == 2;
    if (argc != 2 && !(argc == 3 && std::wcscmp(argv[2], L"--no-screen-reader") == 0)) {
        std::fputs(
            "usage: client.exe TITLE [--no-screen-reader]\n"
            "       client.exe --screen-reader on|off\n",
            stderr);
        return 2;
    }
    HWND window = nullptr;
    for (int i = 0; i < 300 && window == nullptr; ++i) {
        window = FindWindowW(nullptr, argv[1]);
        if (window == nullptr) {
            Sleep(100);
        }
    }
    if (window == nullptr) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    SystemParametersInfoW(SPI_SETSCREENREADER, reader ? TRUE : FALSE, nullptr, SPIF_SENDCHANGE);
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_GETOBJECT, 0, kUiaRootObjectId, SMTO_ABORTIFHUNG, 10000,
                            &result) == 0) {
        std::fputs("the window did not answer WM_GETOBJECT\n", stderr);
        return 1;
    }
    std::printf("%p\n", static_cast<void*>(window));
    return 0;
}
