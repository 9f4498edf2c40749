// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "support/boxes.h"

#include <QStringList>

// Renders a message box as one comparable line and answers boxes in place of the user. While a
// BoxRecorder lives, its two hooks record each request and count aborts.
QString BoxLook(MsgKind kind, const QString& caption, const QString& text, MsgButtons buttons) {
    static const char* const kKinds[] = {"Warning", "Error", "Information", "Confirmation"};
    QStringList names;
    for (const auto& [button, name] : {std::pair{mbOK, "OK"}, std::pair{mbYes, "Yes"},
                                       std::pair{mbNo, "No"}, std::pair{mbAbort, "Abort"}}) {
        if ((buttons & button) != 0) {
            names << QLatin1String(name);
        }
    }
    return QStringLiteral("%1 \"%2\": %3 [%4]")
        .arg(QLatin1String(kKinds[int(kind)]), caption, text, names.join('/'));
}

QString BoxLook(const MessageRequest& box) {
    return BoxLook(box.kind, box.caption, box.text, box.buttons);
}

BoxRecorder::BoxRecorder() {
    SetMessageSeam([this](const MessageRequest& request) {
        boxes.append(request);
        MsgButton answer = mbOK;
        if (!answers_.isEmpty()) {
            // Queued answers go first; answerAll_ serves only once the queue is empty.
            answer = answers_.takeFirst();
        } else if (answerAll_ != mbNone) {
            answer = answerAll_;
        } else {
            ++unexpected;
        }
        // The answer is already taken here, so a box opened inside whileOpen gets the next queued
        // one.
        if (whileOpen) {
            whileOpen(request);
        }
        return answer;
    });
    SetAbortAction([this] { ++aborts; });
}

BoxRecorder::~BoxRecorder() {
    // Both hooks capture this, so they must go before the members do.
    SetMessageSeam({});
    SetAbortAction({});
}
