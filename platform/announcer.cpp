// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#ifdef Q_OS_WIN
#include <windows.h>  // with the COM and OLE automation declarations: IUnknown, BSTR
#endif

namespace {

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(TAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<TAnnouncer*>(widget())->text() : QString();
    }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TAnnouncer") && object != nullptr && object->isWidgetType()) {
        return new AnnouncerAccessible(static_cast<TAnnouncer*>(object));
    }
    return nullptr;
}

#ifdef Q_OS_WIN
// Not in every SDK's headers (mingw-w64's do not compile as C++), and only in Windows 10 1709 and
// later: looked up at run time. The element provider is used only through IUnknown.
using RaiseNotification = HRESULT(WINAPI*)(IUnknown* provider, int kind, int processing, BSTR text,
                                           BSTR activityId);
using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown** provider);
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingMostRecent = 3;

// NVDA drops a notification from an element that names no window: the window's own element
// names it.
void RaiseUiaNotification(HWND window, const QString& text) {
    static const HMODULE uia = LoadLibraryW(L"UIAutomationCore.dll");
    if (uia == nullptr) {
        return;
    }
    static const auto raise = reinterpret_cast<RaiseNotification>(
        reinterpret_cast<void*>(GetProcAddress(uia, "UiaRaiseNotificationEvent")));
    static const auto host = reinterpret_cast<HostProvider>(
        reinterpret_cast<void*>(GetProcAddress(uia, "UiaHostProviderFromHwnd")));
    IUnknown* provider = nullptr;
    if (raise == nullptr || host == nullptr || FAILED(host(window, &provider)) ||
        provider == nullptr) {
        return;
    }
    BSTR said = SysAllocString(reinterpret_cast<const wchar_t*>(text.utf16()));
    BSTR activity = SysAllocString(L"Keldro");
    raise(provider, kNotificationKindOther, kNotificationProcessingMostRecent, said, activity);
    SysFreeString(activity);
    SysFreeString(said);
    provider->Release();
}
#endif

}  // namespace

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
    static const bool installed = (QAccessible::installFactory(&AnnouncerFactory), true);
    Q_UNUSED(installed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

void TAnnouncer::announce(const QString& text) {
    if (!QAccessible::isActive()) {
        return;
    }
    text_ = text;
#ifdef Q_OS_WIN
    RaiseUiaNotification(reinterpret_cast<HWND>(window()->winId()), text);
#else
    // Hidden and shown again, so that a message equal to the last one is said again.
    hide();
    show();
#endif
}
