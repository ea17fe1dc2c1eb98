#include "sharedwin/TypingLimit.h"

#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace client {
namespace {
constexpr const char* LimitProperty = "typingLimit";

int limitOf(const QLineEdit* edit) {
    const QVariant limit = edit->property(LimitProperty);
    return limit.isValid() ? limit.toInt() : edit->maxLength();
}

// The field takes no more than the limit, or than the text it holds when that is longer.
void allowUpTo(QLineEdit* edit, qsizetype length) {
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(limitOf(edit), length)));
}
} // namespace

void LimitTyping(QLineEdit* edit, int limit) {
    edit->setProperty(LimitProperty, limit);
    allowUpTo(edit, edit->text().size());
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { allowUpTo(edit, edit->text().size()); });
}

void SetStoredText(QLineEdit* edit, const QString& text) {
    allowUpTo(edit, text.size());
    edit->setText(text);
}

} // namespace client
