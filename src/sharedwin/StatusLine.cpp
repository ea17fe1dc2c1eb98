#include "sharedwin/StatusLine.h"

#include <QEvent>
#include <QMainWindow>

namespace client {

namespace {
class StatusTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A tip reaches the window from its children too (menu bar, tool bar): it is taken
        // here and goes no further.
        if (event->type() == QEvent::StatusTip) return true;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void KeepStatusLine(QMainWindow* window) {
    if (!window) return;
    window->installEventFilter(new StatusTipFilter(window));
}

} // namespace client
