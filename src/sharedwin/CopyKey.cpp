#include "sharedwin/CopyKey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace client {

namespace {
class CopyKeyFilter : public QObject {
public:
    explicit CopyKeyFilter(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Accepting the override sends the key to the box instead of the short cut.
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            event->accept();
        return false;
    }
};
} // namespace

void CopyKeyCopies(QPlainTextEdit* memo) { memo->installEventFilter(new CopyKeyFilter(memo)); }

} // namespace client
