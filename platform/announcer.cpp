// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <functional>

#include "platform/screen_reader.h"

#ifdef Q_OS_WIN
#include <windows.h>  // with the COM and OLE automation declarations: IUnknown, BSTR
#endif

// One message: a notification node whose label says it.
class TNotice : public QWidget {
public:
    explicit TNotice(QWidget* parent) : QWidget(parent), label_(new QWidget(this)) {
        label_->setObjectName(QStringLiteral("notice_text"));
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setGeometry(0, 0, 1, 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
        hide();
    }
    QString text;
    QWidget* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QWidget* label_;
};

namespace {

class Node : public QAccessibleWidget {
public:
    Node(QWidget* widget, QAccessible::Role role, std::function<QString()> name)
        : QAccessibleWidget(widget, role), name_(std::move(name)) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && name_ ? name_() : QString();
    }

private:
    std::function<QString()> name_;
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    if (className != QLatin1String("TAnnouncer") && className != QLatin1String("QWidget")) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TAnnouncer")) {
        return new Node(widget, QAccessible::StatusBar, nullptr);
    }
    // The notice's own name stays empty: Orca would say a name and leave out a label that
    // repeats it, and the label is what reaches the braille line.
    if (auto* notice = dynamic_cast<TNotice*>(widget->parentWidget());
        notice != nullptr && widget == notice->label()) {
        return new Node(widget, QAccessible::StaticText, [notice] { return notice->text; });
    }
    if (dynamic_cast<TNotice*>(widget) != nullptr) {
        return new Node(widget, QAccessible::Notification, nullptr);
    }
    return nullptr;
}

#if defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Not in every SDK's headers (mingw-w64's do not compile as C++), and only in Windows 10 1709 and
// later: looked up at run time. The element provider is used only through IUnknown.
using RaiseNotification = HRESULT(WINAPI*)(IUnknown* provider, int kind, int processing, BSTR text,
                                           BSTR activityId);
using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown** provider);
constexpr int kNotificationKindOther = 4;
// Each message after what is being said, none dropped for a later one, as on X11.
constexpr int kNotificationProcessingAll = 2;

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
    raise(provider, kNotificationKindOther, kNotificationProcessingAll, said, activity);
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
    for (TNotice*& notice : ring_) {
        notice = new TNotice(this);
    }
    show();  // the status bar stays; its nodes come and go
}

void TAnnouncer::announce(const QString& text) {
    if (!ScreenReaderRuns()) {
        return;
    }
    text_ = text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(this, text);
    QAccessible::updateAccessibility(&event);
#elif defined(Q_OS_WIN)
    RaiseUiaNotification(reinterpret_cast<HWND>(window()->winId()), text);
#else
    TNotice* notice = ring_[std::size_t(next_)];
    next_ = (next_ + 1) % kRing;
    notice->text = text;
    // Hidden first, so that a node in use since the ring came round is shown again.
    notice->hide();
    notice->show();
#endif
}
