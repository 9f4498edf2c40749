// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What a screen reader does first, as far as the game can tell: it says that one runs, and asks
// the window for its UI Automation root, which is what turns Qt's accessibility on. Waits up to
// 30 s for a top-level window of exactly that title and prints its handle as the stand-in
// writes it.
//   client.exe TITLE
#include <windows.h>

#include <cstdio>

namespace {
constexpr LPARAM kUiaRootObjectId = -25;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: client.exe TITLE\n", stderr);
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
    SystemParametersInfoW(SPI_SETSCREENREADER, TRUE, nullptr, SPIF_SENDCHANGE);
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_GETOBJECT, 0, kUiaRootObjectId, SMTO_ABORTIFHUNG, 10000,
                            &result) == 0) {
        std::fputs("the window did not answer WM_GETOBJECT\n", stderr);
        return 1;
    }
    std::printf("%p\n", static_cast<void*>(window));
    return 0;
}
