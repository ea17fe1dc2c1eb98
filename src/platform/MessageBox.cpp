#include "MessageBox.h"

#include <QMetaObject>
#include <QObject>
#include <cstdio>
#include <utility>

namespace platform {

const char* const SiteCaption = "Morvatel Online";

namespace {
MessageHandler& handler() {
    static MessageHandler h;
    return h;
}
} // namespace

MsgAnswer ShowMessage(const std::string& text, const std::string& caption, MsgButtons buttons) {
    MessageRequest request{text, caption, buttons};
    if (handler()) return handler()(request);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
}

void ShowMessageLater(QObject* context, const std::string& text, const std::string& caption) {
    ShowMessageLater(context, [text] { return text; }, caption);
}

void ShowMessageLater(QObject* context, std::function<std::string()> text, const std::string& caption) {
    QMetaObject::invokeMethod(
        context, [text = std::move(text), caption] { ShowMessage(text(), caption); }, Qt::QueuedConnection);
}

MessageHandler SetMessageHandler(MessageHandler h) {
    MessageHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

} // namespace platform
