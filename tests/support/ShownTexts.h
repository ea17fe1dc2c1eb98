#pragma once
// Every text a person can read on a window and its children, and the sweep that finds the
// wording of another language among them.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "platform/Latin1.h"

// Captions, titles, hints, menu titles, group and tab titles, status texts, and the items of
// lists, drop-down lists, trees, table headings and table cells, of root and every widget
// below it.
inline std::vector<QString> ShownTexts(QObject* root) {
    std::vector<QString> texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    if (auto* w = qobject_cast<QWidget*>(root)) widgets.push_back(w);
    for (QWidget* w : widgets) {
        texts.push_back(w->toolTip());
        if (w->isWindow()) texts.push_back(w->windowTitle());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts.push_back(b->text());
        if (auto* l = qobject_cast<QLabel*>(w)) texts.push_back(l->text());
        if (auto* m = qobject_cast<QMenu*>(w)) texts.push_back(m->title());
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts.push_back(g->title());
        if (auto* s = qobject_cast<QStatusBar*>(w)) texts.push_back(s->currentMessage());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) texts.push_back(t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texts.push_back(c->itemText(i));
        if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) texts.push_back(l->item(i)->text());
        if (auto* t = qobject_cast<QTreeWidget*>(w))
            for (QTreeWidgetItemIterator it(t); *it; ++it) texts.push_back((*it)->text(0));
        if (auto* t = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < t->columnCount(); ++c)
                if (QTableWidgetItem* h = t->horizontalHeaderItem(c)) texts.push_back(h->text());
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (QTableWidgetItem* cell = t->item(r, c)) texts.push_back(cell->text());
        }
    }
    for (QAction* a : root->findChildren<QAction*>()) texts.push_back(a->text());
    return texts;
}

// The wordings of a language file's entries that differ from their English key: the
// English ones (keys) and the translated ones (texts). Entries are "English=translation".
struct Wordings {
    std::set<std::string> english, translated;
};
inline Wordings DifferingWordings(const std::vector<std::string>& entries) {
    Wordings w;
    for (const std::string& line : entries) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), text = line.substr(eq + 1);
        if (key != text && !text.empty()) {
            w.english.insert(key);
            w.translated.insert(text);
        }
    }
    return w;
}

// Fails for every shown text (less a leading blank and a "..." or " :" suffix, and read
// inside its brackets when it is one parenthesised item, "(None competition)" say) that is a
// wording of the other language. Returns how many non-empty texts were looked at.
inline int ExpectNoForeignText(const std::vector<QString>& shown, const std::set<std::string>& foreign,
                               const std::set<std::string>& own, const char* language) {
    int seen = 0;
    for (const QString& s : shown) {
        if (s.isEmpty()) continue;
        ++seen;
        std::string text = platform::S(s);
        if (text.size() > 1 && text.front() == ' ') text.erase(0, 1);
        if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
        for (const char* suffix : {"...", " :"})
            if (text.ends_with(suffix) && foreign.count(text.substr(0, text.size() - std::strlen(suffix))))
                text.resize(text.size() - std::strlen(suffix));
        // A wording both languages use (the same word in each) is no fault.
        EXPECT_FALSE(foreign.count(text) && !own.count(text)) << language << " window shows \"" << text << "\"";
    }
    return seen;
}
