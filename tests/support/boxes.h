// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Answers and records every message box a test causes. A box with no answer queued for it is
// unexpected: it is answered OK (never hangs) and counted, and the test checks the count.
#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/dialogs.h"

// What a box shows, in one line, so that one comparison checks its kind, caption, text and
// buttons and a failure prints them side by side.
QString BoxLook(MsgKind kind, const QString& caption, const QString& text, MsgButtons buttons);
QString BoxLook(const MessageRequest& box);

class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    // Answers for the coming boxes, in order.
    void queue(MsgButton answer) { answers_.append(answer); }
    // Answers every box with `answer` (no box is then unexpected).
    void answerAll(MsgButton answer) { answerAll_ = answer; }
    // Runs while a box is open, as a real modal box's nested event loop would.
    std::function<void(const MessageRequest&)> whileOpen;

    QList<MessageRequest> boxes;  // every box shown, in order
    int unexpected = 0;           // boxes that found no queued answer
    int aborts = 0;               // Abort pressed in an error report

    const MessageRequest& last() const { return boxes.last(); }

private:
    QList<MsgButton> answers_;
    MsgButton answerAll_ = mbNone;
};
