// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl.h"

namespace {

// Holds the function that answers boxes in place of the screen. MessageDlg asks it first, and the
// error report goes through MessageDlg, so one replacement covers both. The reference lets the
// same accessor set and read it.
MessageSeam& Seam() {
    static MessageSeam seam;
    return seam;
}

// Empty until SetAbortAction fills it; ShowErrorReport then ends the process itself.
std::function<void()>& AbortAction() {
    static std::function<void()> action;
    return action;
}

QMessageBox::Icon IconOf(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning:
            return QMessageBox::Warning;
        case MsgKind::Error:
            return QMessageBox::Critical;
        case MsgKind::Information:
            return QMessageBox::Information;
        case MsgKind::Confirmation:
            return QMessageBox::Question;
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return QMessageBox::NoIcon;
}

struct ButtonMap {
    MsgButton ours;
    QMessageBox::StandardButton qt;
};
// Read in both directions: from the request's bits to Qt's buttons, and from the clicked button
// back to ours.
constexpr ButtonMap kButtons[] = {{mbOK, QMessageBox::Ok},
                                  {mbYes, QMessageBox::Yes},
                                  {mbNo, QMessageBox::No},
                                  {mbAbort, QMessageBox::Abort}};

MsgButton ShowRealBox(const MessageRequest& request) {
    // Texts may carry CR LF line ends; Qt lays out LF.
    QString text = request.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(IconOf(request.kind), request.caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Without this Qt guesses the format, and a typed name holding tags could be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    // At 125 % the text's left edge may fall between two screen pixels, and the label's clip,
    // rounded the other way, cuts the first stroke of each line ("F6" reads "=6"). A little room
    // on that side keeps it whole.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // The label is found by a name internal to Qt; if it is not found, the box simply goes
        // without the extra room.
        label->setIndent(2);
    }
    for (const auto& b : kButtons) {
        // Each button is one bit: mbOK | mbAbort is 9, so 9 & 1 and 9 & 8 add OK and Abort, while
        // 9 & 2 and 9 & 4 give 0.
        if (request.buttons & b.ours) {
            QPushButton* button = box.addButton(b.qt);
            // A default of mbNone matches no entry, which leaves the choice to Qt.
            if (request.defaultButton == b.ours) {
                box.setDefaultButton(button);
            }
        }
    }
    // With OK among the buttons, Escape and the close box mean OK (Qt would pick Abort).
    if (request.buttons & mbOK) {
        box.setEscapeButton(box.button(QMessageBox::Ok));
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& b : kButtons) {
        // button() returns null for a button that was not added, so without the null test a box
        // closed with no click would match the first absent one.
        if (clicked != nullptr && clicked == box.button(b.qt)) {
            return b.ours;
        }
    }
    return mbNone;
}

}  // namespace

void SetMessageSeam(MessageSeam seam) {
    Seam() = std::move(seam);
}

MsgButton MessageDlg(const QString& caption, const QString& text, MsgKind kind, MsgButtons buttons,
                     MsgButton defaultButton) {
    const MessageRequest request{caption, text, kind, buttons, defaultButton};
    // The seam gets the request as the caller made it, before line ends are converted.
    if (Seam()) {
        return Seam()(request);
    }
    return ShowRealBox(request);
}

QString ApplicationTitle() {
    const QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) {
        // Only the last suffix goes: "game.v2.exe" gives "game.v2".
        return QFileInfo(args.first()).completeBaseName();
    }
    return QCoreApplication::applicationName();
}

QString ErrorReportText(const QString& message) {
    QString text = message;
    // "Disk full" gains a full stop, "Disk full." keeps its single one.
    if (!text.endsWith(QLatin1Char('.'))) {
        text += QLatin1Char('.');
    }
    return text + QStringLiteral("\n\n") +
           QCoreApplication::translate("ErrorReport",
                                       "Press OK to ignore and risk data corruption.") +
           QLatin1Char('\n') +
           QCoreApplication::translate("ErrorReport", "Press Abort to kill the program.");
}

QString ErrorMessage(const rtl::Error& error) {
    // Without a key there is nothing to look up, so the error's own text is shown.
    if (error.key() == nullptr) {
        return QString::fromUtf8(error.what());
    }
    const QString pattern = QCoreApplication::translate(rtl::kMessageContext, error.key());
    // The arguments go in after translation, so the lookup sees the bare key.
    return QString::fromStdString(rtl::FillArgs(pattern.toStdString(), error.args()));
}

void SetAbortAction(std::function<void()> action) {
    AbortAction() = std::move(action);
}

void ShowErrorReport(const QString& message) {
    const MsgButton answer = MessageDlg(ApplicationTitle(), ErrorReportText(message),
                                        MsgKind::Error, mbOK | mbAbort, mbOK);
    // Continuing is the answer to everything but Abort, mbNone included.
    if (answer != mbAbort) {
        return;
    }
    // A replaced action may return, and the caller then carries on as after OK.
    if (AbortAction()) {
        AbortAction()();
        return;
    }
    // _Exit runs no destructors or exit handlers and may leave stdio buffers unwritten, so they
    // are flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

// Rethrowing is how the stored exception's type is recovered. Guarded calls this from a noexcept
// function, so an exception that escapes from here terminates the program.
void ReportException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Error& e) {
        // Caught by its own type, which gives ErrorMessage the key and arguments it translates
        // from.
        ShowErrorReport(ErrorMessage(e));
    } catch (const std::exception& e) {
        ShowErrorReport(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorReport(QCoreApplication::translate("ErrorReport", "Unknown error"));
    }
}
