#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include "platform/MessageBox.h"
#include "platform/QtMessageBox.h"

// The buttons of a real question box (Yes/No) as the toolkit labels them in the translation
// in force, sorted; the box is answered No.
inline QStringList QuestionBoxButtons() {
    QStringList texts;
    const platform::MessageHandler previous = platform::SetMessageHandler({});
    platform::InstallQtMessageBoxes();
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons()) texts << b->text().remove('&');
        box->button(QMessageBox::No)->click();
    });
    platform::ShowMessage("?", "caption", platform::MsgButtons::YesNo);
    platform::SetMessageHandler(previous);
    texts.sort();
    return texts;
}
