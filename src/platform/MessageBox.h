#pragma once
#include <functional>
#include <string>

class QObject;

// The one message-box function of both programs. A windowed program installs a handler
// over QMessageBox; tests install a responder that answers and records the text, so no
// modal box ever blocks a test. With no handler the text goes to standard error.
namespace platform {

enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct MessageRequest {
    std::string text;
    std::string caption;
    MsgButtons buttons = MsgButtons::Ok;
};

using MessageHandler = std::function<MsgAnswer(const MessageRequest&)>;

MsgAnswer ShowMessage(const std::string& text, const std::string& caption,
                      MsgButtons buttons = MsgButtons::Ok);
// The same once the running event handler has returned (queued on context's thread; nothing
// when context is gone by then). A box runs the event loop: opened from a handler, timers,
// sockets and replies would change what the handler is still working on.
void ShowMessageLater(QObject* context, const std::string& text, const std::string& caption);
// The same with the text made when the box opens (a text of the language in force then).
void ShowMessageLater(QObject* context, std::function<std::string()> text, const std::string& caption);
// The same, told once: while a box of that key waits or is open, another of the same key
// is not queued (the box tells them all). A context gone before the box opens drops it.
void ShowMessageOnceLater(QObject* context, const std::string& key, std::function<std::string()> text,
                          const std::string& caption);
// Runs `then` once no box of that key waits or is open: after the box, or at once.
void AfterMessageOnce(const std::string& key, std::function<void()> then);
// Installs a handler and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// The caption of every message box (the web site's name).
extern const char* const SiteCaption;

} // namespace platform
