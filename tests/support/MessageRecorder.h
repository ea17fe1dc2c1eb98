#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"

// Answers every message box while it lives and records the texts.
//
// By default a box is answered at once and no event loop runs. After RunEventLoopWhileOpen
// a box behaves as QMessageBox::exec() does: while it is "open" the event loop runs (timers,
// sockets and replies go on), so a test can change the state under the handler that opened
// it. `during` runs first (the opponent leaves, the game is dropped ...), then events are
// processed until `until` holds or `maxMs` have passed; only then is the box answered.
// A box opened while another is open is answered at once.
class MessageRecorder {
public:
    explicit MessageRecorder(platform::MsgAnswer answer = platform::MsgAnswer::Ok) : answer_(answer) {
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) { return respond(r); });
    }
    ~MessageRecorder() { platform::SetMessageHandler(std::move(previous_)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void RunEventLoopWhileOpen(int maxMs, std::function<void()> during = {}, std::function<bool()> until = {}) {
        openMs_ = maxMs;
        during_ = std::move(during);
        until_ = std::move(until);
    }
    // Back to answering at once.
    void AnswerAtOnce() { RunEventLoopWhileOpen(0); }
    void SetAnswer(platform::MsgAnswer answer) { answer_ = answer; }

    std::vector<std::string> texts;
    // How many boxes were open at the same time, at most.
    int deepest = 0;

private:
    platform::MsgAnswer respond(const platform::MessageRequest& r) {
        texts.push_back(r.text);
        ++depth_;
        if (depth_ > deepest) deepest = depth_;
        if (depth_ == 1 && (openMs_ > 0 || during_)) {
            if (during_) during_();
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < openMs_ && !(until_ && until_()))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        --depth_;
        return r.buttons == platform::MsgButtons::Ok ? platform::MsgAnswer::Ok : answer_;
    }

    platform::MsgAnswer answer_;
    int openMs_ = 0;
    std::function<void()> during_;
    std::function<bool()> until_;
    int depth_ = 0;
    platform::MessageHandler previous_;
};
