// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Modal message boxes, the standard error report, and the guard every event handler runs in.
#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

enum class MsgKind { Warning, Error, Information, Confirmation };

enum MsgButton : int { mbNone = 0, mbOK = 1, mbYes = 2, mbNo = 4, mbAbort = 8 };
using MsgButtons = int;

struct MessageRequest {
    QString caption;
    QString text;
    MsgKind kind;
    MsgButtons buttons;
    MsgButton defaultButton;
};

// Shows a modal box, its texts always plain, and returns the button pressed. Escape and the close
// box mean OK where OK is offered; with Yes and No they give something other than Yes.
MsgButton MessageDlg(const QString& caption, const QString& text, MsgKind kind, MsgButtons buttons,
                     MsgButton defaultButton = mbNone);

// Every box goes through this when set (tests answer and record boxes here); empty: real boxes.
using MessageSeam = std::function<MsgButton(const MessageRequest&)>;
void SetMessageSeam(MessageSeam seam);

// The program file's name without directory and extension; the error report's caption.
QString ApplicationTitle();

// "<message>.\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program."
QString ErrorReportText(const QString& message);

namespace rtl {
class Error;
}
// A run-time failure's message in the player's language; the system's own words as they are.
QString ErrorMessage(const rtl::Error& error);

// The standard error report: OK, Escape and the close box continue; Abort ends the process at
// once with exit code 0.
void ShowErrorReport(const QString& message);

// What Abort does; tests replace the immediate exit.
void SetAbortAction(std::function<void()> action);

// Shows a failure in the error report; what the guard does with one that leaves a handler.
void ReportException(std::exception_ptr error);

// Runs one event handler; a failure that leaves it is shown in the error report.
template <class F>
void Guarded(F&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        ReportException(std::current_exception());
    }
}

// Connects `signal` of `sender` to the event handler `handler` of `receiver`, run in the guard.
// The handler gets the signal's arguments when it takes them (a mouse-down, editing done), and
// otherwise the sender alone (a click, a menu item, the clock).
template <class Sender, class Signal, class Receiver, class... Args>
void ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                    void (Receiver::*handler)(Args...)) {
    QObject::connect(sender, signal, receiver, [sender, receiver, handler](auto&&... args) {
        Guarded([&] {
            if constexpr (std::is_invocable_v<decltype(handler), Receiver*, decltype(args)...>) {
                (receiver->*handler)(args...);
            } else {
                (receiver->*handler)(sender);
            }
        });
    });
}
