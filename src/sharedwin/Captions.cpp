/*
 * Translates user-visible texts through a replaceable source and tags controls with the English
 * keys behind their captions, hints, list items and table headings, stored as dynamic Qt
 * properties. Each Set function applies the current translation and records its key at once.
 * RetranslateCaptions later walks the object tree from a root, reads those properties back,
 * applies WindowText again, and then sends a LanguageChange event. ForgetCaption drops a caption
 * key so that later walks leave that text alone.
 */
#include "sharedwin/Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QWidget>

#include "settings/Language.h"
#include "sharedwin/QtColors.h"

namespace client {

namespace {
// A function-local static is built on its first call, so it exists before any SetTextSource or
// WindowText reaches it; it stays empty until a program installs a source.
std::function<std::string(const std::string&)>& textSource() {
    static std::function<std::string(const std::string&)> source;
    return source;
}
} // namespace

std::string WindowText(const std::string& key) {
    const auto& source = textSource();
    // An empty std::function tests false, so with no source installed the client's language
    // answers.
    return source ? source(key) : LanguageText(key);
}

void SetTextSource(std::function<std::string(const std::string&)> source) { textSource() = std::move(source); }

namespace {
// Dynamic property names under which keys and suffixes are kept on each control and read back by
// retranslate.
constexpr const char* CaptionKey = "captionKey";
constexpr const char* CaptionSuffix = "captionSuffix";
constexpr const char* HintKey = "hintKey";
constexpr const char* HintSuffix = "hintSuffix";
constexpr const char* ItemKeys = "itemKeys";

// Order matters: a QMenu is also a QWidget, so it is tested first to get a title rather than a
// window title; only a widget that matches none of the specific types gets its window title set,
// and a plain QObject is left unchanged.
void applyCaption(QObject* control, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(control)) a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(control)) m->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(text);
    else if (auto* w = qobject_cast<QWidget*>(control)) w->setWindowTitle(text);
}

// Actions and widgets both take a tool tip; any other object is ignored.
void applyHint(QObject* control, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(control)) a->setToolTip(text);
    else if (auto* w = qobject_cast<QWidget*>(control)) w->setToolTip(text);
}

// An unset suffix converts to an empty string, so a control with no suffix shows the bare
// translation.
QString shown(const QVariant& key, const QVariant& suffix) {
    return Q(WindowText(S(key.toString()))) + suffix.toString();
}
} // namespace

void SetCaption(QObject* control, const std::string& key, const std::string& suffix) {
    if (!control) return;
    // The key is stored untranslated, so the English wording remains the lookup for every later
    // language.
    control->setProperty(CaptionKey, Q(key));
    control->setProperty(CaptionSuffix, Q(suffix));
    applyCaption(control, Q(WindowText(key) + suffix));
}

void SetHint(QObject* control, const std::string& key, const std::string& suffix) {
    if (!control) return;
    control->setProperty(HintKey, Q(key));
    control->setProperty(HintSuffix, Q(suffix));
    applyHint(control, Q(WindowText(key) + suffix));
}

void SetItems(QComboBox* list, const std::vector<std::string>& keys) {
    if (!list) return;
    QStringList stored;
    // Clearing first keeps the stored keys and the items aligned by index: keys {"Easy", "Hard"}
    // give items 0 and 1 and a stored list in the same order.
    list->clear();
    for (const std::string& key : keys) {
        stored.push_back(Q(key));
        list->addItem(Q(WindowText(key)));
    }
    list->setProperty(ItemKeys, stored);
}

void SetHeaders(QTableWidget* table, const std::vector<std::string>& keys) {
    if (!table) return;
    QStringList stored;
    for (const std::string& key : keys) stored.push_back(Q(key));
    table->setProperty(ItemKeys, stored);
    QStringList shown;
    for (const std::string& key : keys) shown.push_back(Q(WindowText(key)));
    table->setHorizontalHeaderLabels(shown);
}

void ForgetCaption(QObject* control) {
    if (!control) return;
    control->setProperty(CaptionKey, QVariant());
    control->setProperty(CaptionSuffix, QVariant());
}

namespace {
// Recurses depth first through children(), so every object under root is visited, including
// non-widget children such as actions.
void retranslate(QObject* root) {
    const QVariant caption = root->property(CaptionKey);
    // isValid is false both for a property never set and for one ForgetCaption reset to an empty
    // QVariant, so forgotten captions are skipped.
    if (caption.isValid()) applyCaption(root, shown(caption, root->property(CaptionSuffix)));
    const QVariant hint = root->property(HintKey);
    if (hint.isValid()) applyHint(root, shown(hint, root->property(HintSuffix)));
    const QStringList keys = root->property(ItemKeys).toStringList();
    // Only item texts are replaced, so the current index survives; bounding by both sizes skips
    // items without keys and keys without items.
    if (auto* list = qobject_cast<QComboBox*>(root))
        for (int i = 0; i < keys.size() && i < list->count(); ++i) list->setItemText(i, Q(WindowText(S(keys[i]))));
    // An empty key list leaves the headings alone, so a table never given SetHeaders keeps its
    // own.
    if (auto* table = qobject_cast<QTableWidget*>(root); table && !keys.isEmpty()) {
        QStringList shown;
        for (const QString& key : keys) shown.push_back(Q(WindowText(S(key))));
        table->setHorizontalHeaderLabels(shown);
    }
    for (QObject* child : root->children()) retranslate(child);
}
} // namespace

void RetranslateCaptions(QObject* root) {
    if (!root) return;
    retranslate(root);
    // Widgets pass the event on to their children.
    QEvent changed(QEvent::LanguageChange);
    // sendEvent delivers synchronously and after the captions are already retranslated, so a
    // window's changeEvent sees the new texts.
    QCoreApplication::sendEvent(root, &changed);
}

} // namespace client
