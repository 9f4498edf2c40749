// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The accessibility bus's answer. Its status on the session bus gives ScreenReaderEnabled, the
// desktop's screen reader switch, and IsEnabled, which any client sets: Orca started by hand or
// by an autostart entry sets only that. So while IsEnabled holds, the registry of the
// accessibility bus is asked which connections listen to its events, and the bus which process
// each one is: a screen reader's process names itself. Changes come as signals: the status's
// PropertiesChanged, the registry's listeners registered and gone, the reader's connection
// closing. Every call is asynchronous, so the game never waits for the bus.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <functional>

#include "platform/screen_reader.h"

namespace {

const QString kBusService = QStringLiteral("org.a11y.Bus");
const QString kBusPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString kDBus = QStringLiteral("org.freedesktop.DBus");
const QString kDBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kConnectionName = QStringLiteral("keldro-screen-reader");

// What a process calls itself: the name it gave itself, else its program's file name.
QByteArray ProcessName(quint32 pid) {
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    QFile comm(QString::fromLatin1(dir + "/comm"));
    QByteArray name;
    if (comm.open(QIODevice::ReadOnly)) {
        name = comm.read(64).trimmed();
    }
    if (TScreenReader::IsScreenReaderName(name)) {
        return name;
    }
    QFile cmdline(QString::fromLatin1(dir + "/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray first = cmdline.read(4096).split('\0').value(0);
        return first.mid(first.lastIndexOf('/') + 1);
    }
    return name;
}

class AtSpiScreenReader : public TScreenReader {
    Q_OBJECT

public:
    explicit AtSpiScreenReader(QObject* parent)
        : TScreenReader(parent), session_(QDBusConnection::sessionBus()), bus_(QString()) {
        again_.setSingleShot(true);
        again_.setInterval(50);
        connect(&again_, &QTimer::timeout, this, &AtSpiScreenReader::AskListeners);
        if (!session_.isConnected()) {
            return;
        }
        session_.connect(kBusService, kBusPath, kProperties, QStringLiteral("PropertiesChanged"),
                         this, SLOT(StatusChanged(QString, QVariantMap, QStringList)));
        auto* launched = new QDBusServiceWatcher(kBusService, session_,
                                                 QDBusServiceWatcher::WatchForRegistration, this);
        connect(launched, &QDBusServiceWatcher::serviceRegistered, this,
                &AtSpiScreenReader::AskStatus);
        // Asked only of a bus that runs: a call would start one.
        Call(session_,
             QDBusMessage::createMethodCall(kDBus, kDBusPath, kDBus, QStringLiteral("NameHasOwner"))
                 << kBusService,
             [this](const QDBusMessage& reply) {
                 if (reply.arguments().value(0).toBool()) {
                     AskStatus();
                 }
             });
    }

    ~AtSpiScreenReader() override {
        if (bus_.isConnected()) {
            QDBusConnection::disconnectFromBus(kConnectionName);
        }
    }

private slots:
    void StatusChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == kStatus) {
            Status(changed);
        }
    }
    // A listener registered or gone: a burst of them comes as a screen reader starts.
    void ListenersChanged(const QDBusMessage&) { again_.start(); }

private:
    void Call(const QDBusConnection& bus, const QDBusMessage& call,
              std::function<void(const QDBusMessage&)> done) {
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [done = std::move(done)](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    const QDBusMessage reply = w->reply();
                    if (reply.type() == QDBusMessage::ReplyMessage) {
                        done(reply);
                    }
                });
    }

    void AskStatus() {
        Call(session_,
             QDBusMessage::createMethodCall(kBusService, kBusPath, kProperties,
                                            QStringLiteral("GetAll"))
                 << kStatus,
             [this](const QDBusMessage& reply) {
                 Status(qdbus_cast<QVariantMap>(reply.arguments().value(0)));
             });
    }

    void Status(const QVariantMap& status) {
        if (status.contains(QStringLiteral("ScreenReaderEnabled"))) {
            switchOn_ = status.value(QStringLiteral("ScreenReaderEnabled")).toBool();
        }
        if (status.contains(QStringLiteral("IsEnabled"))) {
            enabled_ = status.value(QStringLiteral("IsEnabled")).toBool();
        }
        if (enabled_ && !bus_.isConnected() && !opening_) {
            OpenBus();
        }
        Decide();
    }

    void OpenBus() {
        opening_ = true;
        Call(session_,
             QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService,
                                            QStringLiteral("GetAddress")),
             [this](const QDBusMessage& reply) {
                 opening_ = false;
                 const QString address = reply.arguments().value(0).toString();
                 if (address.isEmpty()) {
                     return;
                 }
                 bus_ = QDBusConnection::connectToBus(address, kConnectionName);
                 if (!bus_.isConnected()) {
                     return;
                 }
                 for (const char* signal :
                      {"EventListenerRegistered", "EventListenerDeregistered"}) {
                     bus_.connect(kRegistry, kRegistryPath, kRegistry, QString::fromLatin1(signal),
                                  this, SLOT(ListenersChanged(QDBusMessage)));
                 }
                 AskListeners();
             });
    }

    // The connections that listen, each looked up once: a connection's process never changes.
    void AskListeners() {
        if (!bus_.isConnected()) {
            return;
        }
        const int asked = ++asked_;
        Call(bus_,
             QDBusMessage::createMethodCall(kRegistry, kRegistryPath, kRegistry,
                                            QStringLiteral("GetRegisteredEvents")),
             [this, asked](const QDBusMessage& reply) {
                 if (asked != asked_) {
                     return;
                 }
                 QSet<QString> names;
                 const QDBusArgument events = reply.arguments().value(0).value<QDBusArgument>();
                 events.beginArray();
                 while (!events.atEnd()) {
                     QString name, event;
                     events.beginStructure();
                     events >> name >> event;
                     events.endStructure();
                     names.insert(name);
                 }
                 events.endArray();
                 listeners_ = names;
                 for (const QString& name : names) {
                     if (!known_.contains(name)) {
                         AskProcess(name, asked);
                     }
                 }
                 Decide();
             });
    }

    void AskProcess(const QString& name, int asked) {
        known_.insert(name, false);  // until the bus answers
        Call(bus_,
             QDBusMessage::createMethodCall(kDBus, kDBusPath, kDBus,
                                            QStringLiteral("GetConnectionUnixProcessID"))
                 << name,
             [this, name, asked](const QDBusMessage& reply) {
                 const quint32 pid = reply.arguments().value(0).toUInt();
                 const bool reader = pid > 0 && IsScreenReaderName(ProcessName(pid));
                 known_.insert(name, reader);
                 if (reader) {
                     WatchReader(name);
                 }
                 if (asked == asked_) {
                     Decide();
                 }
             });
    }

    // A screen reader that ends closes its connection, and may leave its listeners listed.
    void WatchReader(const QString& name) {
        auto* watcher =
            new QDBusServiceWatcher(name, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this, watcher](const QString& gone) {
                    watcher->deleteLater();
                    known_.remove(gone);
                    listeners_.remove(gone);
                    Decide();
                    again_.start();
                });
    }

    void Decide() {
        bool reader = false;
        for (const QString& name : listeners_) {
            reader = reader || known_.value(name);
        }
        setRuns(switchOn_ || (enabled_ && reader));
    }

    QDBusConnection session_;
    QDBusConnection bus_;  // the accessibility bus, once IsEnabled
    QTimer again_;
    bool switchOn_ = false;  // ScreenReaderEnabled
    bool enabled_ = false;   // IsEnabled
    bool opening_ = false;
    int asked_ = 0;               // the latest question to the registry; older answers are stale
    QSet<QString> listeners_;     // the connections listening, as the registry last said
    QHash<QString, bool> known_;  // connection: whether it is a screen reader's
};

}  // namespace

TScreenReader* MakeSystemScreenReader(QObject* parent) {
    return new AtSpiScreenReader(parent);
}

#include "screen_reader.moc"
