// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Windows' own answer: the screen reader flag that NVDA, JAWS and Narrator set, asked again
// whenever the system says it changed.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include "platform/screen_reader.h"
#include "platform/win32.h"

namespace {

class Win32ScreenReader : public TScreenReader, public QAbstractNativeEventFilter {
public:
    explicit Win32ScreenReader(QObject* parent) : TScreenReader(parent) {
        Ask();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Win32ScreenReader() override {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeNativeEventFilter(this);
        }
    }

    // The change is sent to every top-level window; asking again is cheap.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "windows_generic_MSG") {
            const MSG* msg = static_cast<const MSG*>(message);
            if (msg->message == WM_SETTINGCHANGE && msg->wParam == SPI_SETSCREENREADER) {
                Ask();
            }
        }
        return false;
    }

private:
    void Ask() {
        BOOL on = FALSE;
        setRuns(SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) && on);
    }
};

}  // namespace

TScreenReader* MakeSystemScreenReader(QObject* parent) {
    return new Win32ScreenReader(parent);
}
