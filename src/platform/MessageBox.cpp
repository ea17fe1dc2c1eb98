/*
 * Passes every message to the installed handler, or prints it to standard error when there is
 * none. The later variants queue the box on the context's thread. The once variant keeps a map
 * from key to waiting box: the entry is made before the box is queued and removed when the box has
 * been shown or its context is destroyed. Removing it runs the callbacks that AfterMessageOnce
 * stored for that key.
 */
#include "MessageBox.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace platform {

const char* const SiteCaption = "Morvatel Online";

namespace {
MessageHandler& handler() {
    static MessageHandler h;
    return h;
}
// A box of ShowMessageOnceLater that waits or is open, by key.
struct OnceBox {
    QMetaObject::Connection contextGone;
    std::vector<std::function<void()>> then;
};
std::map<std::string, OnceBox>& onceBoxes() {
    static std::map<std::string, OnceBox> boxes;
    return boxes;
}

// The box of that key is done (told, or dropped with its context): what waited for it runs.
void endOnceBox(const std::string& key) {
    auto it = onceBoxes().find(key);
    if (it == onceBoxes().end()) return;
    QObject::disconnect(it->second.contextGone);
    // The callbacks are moved out and the entry erased before any runs, so a callback that asks
    // for a box of the same key starts a new one.
    const std::vector<std::function<void()>> then = std::move(it->second.then);
    onceBoxes().erase(it);
    for (const auto& f : then) f();
}
} // namespace

MsgAnswer ShowMessage(const std::string& text, const std::string& caption, MsgButtons buttons) {
    MessageRequest request{text, caption, buttons};
    if (handler()) return handler()(request);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    // With no handler, a YesNo question is answered No.
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
}

void ShowMessageLater(QObject* context, const std::string& text, const std::string& caption) {
    ShowMessageLater(context, [text] { return text; }, caption);
}

void ShowMessageLater(QObject* context, std::function<std::string()> text, const std::string& caption) {
    QMetaObject::invokeMethod(
        context, [text = std::move(text), caption] { ShowMessage(text(), caption); }, Qt::QueuedConnection);
}

void ShowMessageOnceLater(QObject* context, const std::string& key, std::function<std::string()> text,
                          const std::string& caption) {
    // A key already in the map has a box waiting or open, so this text is dropped.
    if (onceBoxes().count(key)) return;
    if (!context) context = QCoreApplication::instance();
    if (!context) {
        // No application, so no event loop that a box could run under a handler.
        ShowMessage(text(), caption);
        return;
    }
    OnceBox& box = onceBoxes()[key];
    // A queued call to a destroyed context never runs, so without this the key would stay in the
    // map and block that key for good.
    box.contextGone = QObject::connect(context, &QObject::destroyed, [key] { endOnceBox(key); });
    QMetaObject::invokeMethod(
        context,
        [key, text = std::move(text), caption] {
            ShowMessage(text(), caption);
            // The entry goes only after ShowMessage returns, so requests of this key made while
            // the box is open are dropped too.
            endOnceBox(key);
        },
        Qt::QueuedConnection);
}

void AfterMessageOnce(const std::string& key, std::function<void()> then) {
    auto it = onceBoxes().find(key);
    if (it == onceBoxes().end()) then();
    else it->second.then.push_back(std::move(then));
}

MessageHandler SetMessageHandler(MessageHandler h) {
    MessageHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

} // namespace platform
