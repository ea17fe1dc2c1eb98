/*
 * Keeps a field's typing limit in a dynamic property beside Qt's maximum length, so SetStoredText
 * can widen that maximum for a long stored text and still know the limit.
 */
#include "sharedwin/TypingLimit.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace client {
namespace {
constexpr const char* LimitProperty = "typingLimit";
} // namespace

void LimitTyping(QLineEdit* edit, int limit) {
    edit->setProperty(LimitProperty, limit);
    edit->setMaxLength(limit);
}

void SetStoredText(QLineEdit* edit, const QString& text) {
    const QVariant limit = edit->property(LimitProperty);
    // A field never given LimitTyping has no property, and its current maximum length serves as
    // the limit.
    const int typed = limit.isValid() ? limit.toInt() : edit->maxLength();
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(typed, text.size())));
    edit->setText(text);
}

} // namespace client
