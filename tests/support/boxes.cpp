#include "support/boxes.h"

BoxRecorder::BoxRecorder() {
    SetMessageSeam([this](const MessageRequest& request) {
        boxes.append(request);
        MsgButton answer = mbOK;
        if (!answers_.isEmpty()) {
            answer = answers_.takeFirst();
        } else if (answerAll_ != mbNone) {
            answer = answerAll_;
        } else {
            ++unexpected;
        }
        if (whileOpen) {
            whileOpen(request);
        }
        return answer;
    });
    SetAbortAction([this] { ++aborts; });
}

BoxRecorder::~BoxRecorder() {
    SetMessageSeam({});
    SetAbortAction({});
}
