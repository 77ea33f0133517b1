/*
 * Keeps the visible texts of Qt windows in step with the language in force. A table records which
 * group and key belong to which menu, action, widget or function; applying it looks every text up
 * again and hands it to the setter that fits the target. The registry holds one table per
 * registered window and reapplies them all on request, first dropping windows that no longer
 * exist. Since tables store keys and not texts, they can be applied again after each language
 * change.
 */
#include "lang/qt/captions.h"

#include "game/player_ui.h"
#include "lang/qt/plain_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>

namespace quorl {

namespace {

QString ToQString(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The tab widget showing `page`, or null. Pages sit in the tab widget's inner stack.
QTabWidget* TabWidgetOf(QWidget* page) {
    QWidget* stack = page->parentWidget();
    // A page in a stacked widget outside a tab widget passes this test but fails the cast below,
    // so it also gives null.
    if (!stack || !qobject_cast<QStackedWidget*>(stack)) return nullptr;
    return qobject_cast<QTabWidget*>(stack->parentWidget());
}

void AddMenuActions(TCaptionTable& table, QMenu* menu) {
    if (!menu->objectName().isEmpty()) table.Add(menu->objectName().toStdString(), menu);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        if (QMenu* sub = a->menu()) {
            // The recursive call adds the submenu under its own object name, so the action that
            // opens it is not added too.
            AddMenuActions(table, sub);
            continue;
        }
        bool isTag = false;
        // Data that is not an integer leaves isTag false, and such an action is added like one
        // with a tag below 100.
        const int tag = a->data().toInt(&isTag);
        if (isTag && tag >= 100) continue; // a recent file shows its own name
        if (!a->objectName().isEmpty()) table.Add(a->objectName().toStdString(), a);
    }
}

} // namespace

// The order of the casts matters: menus, labels, buttons and group boxes are widgets too, so the
// plain widget case must come last. A null or unsupported target matches no case and is left
// alone.
void SetCaption(QObject* target, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(target)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setTextFormat(Qt::PlainText); // a text from a file is never markup
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(target)) {
        box->setTitle(text);
    } else if (auto* widget = qobject_cast<QWidget*>(target)) {
        if (QTabWidget* tabs = TabWidgetOf(widget))
            tabs->setTabText(tabs->indexOf(widget), text);
        else
            widget->setWindowTitle(text);
    }
}

TCaptionTable& TCaptionTable::Add(std::string key, QObject* target) {
    return Add(group_, std::move(key), target);
}

TCaptionTable& TCaptionTable::Add(int32_t group, std::string key, QObject* target) {
    entries_.push_back({group, std::move(key), target, TKind::Caption, false, {}});
    return *this;
}

TCaptionTable& TCaptionTable::AddWithLineBreaks(std::string key, QObject* target) {
    entries_.push_back({group_, std::move(key), target, TKind::Caption, true, {}});
    return *this;
}

TCaptionTable& TCaptionTable::AddToolTip(std::string key, QObject* target) {
    entries_.push_back({group_, std::move(key), target, TKind::ToolTip, false, {}});
    return *this;
}

TCaptionTable& TCaptionTable::AddCustom(int32_t group, std::string key,
                                        std::function<void(const QString&)> apply) {
    // There is no target to tell when the function is out of date, so whatever it captures must
    // live as long as this table may be applied.
    entries_.push_back({group, std::move(key), nullptr, TKind::Custom, false, std::move(apply)});
    return *this;
}

TCaptionTable& TCaptionTable::AddMenuBar(QMenuBar* bar) {
    for (QAction* a : bar->actions()) {
        if (QMenu* menu = a->menu())
            AddMenuActions(*this, menu);
        else if (!a->isSeparator() && !a->objectName().isEmpty())
            Add(a->objectName().toStdString(), a);
    }
    return *this;
}

void TCaptionTable::Apply(const TLangTexts& texts) const {
    // Entries run in the order they were added; if two set the same text of one target, the later
    // one wins.
    for (const TEntry& e : entries_) {
        std::string text = texts.Lookup(e.group, e.key);
        if (e.lineBreaks) text = ExpandLineBreaks(text);
        const QString q = ToQString(text);
        switch (e.kind) {
        case TKind::Custom:
            e.apply(q);
            break;
        case TKind::ToolTip:
            // Widgets and actions each have their own setToolTip, hence the two casts. A null
            // target fails both and is skipped.
            if (auto* w = qobject_cast<QWidget*>(e.target.data()))
                w->setToolTip(PlainToolTip(q));
            else if (auto* a = qobject_cast<QAction*>(e.target.data()))
                a->setToolTip(PlainToolTip(q));
            break;
        case TKind::Caption:
            if (e.target) SetCaption(e.target.data(), q);
            break;
        }
    }
}

void TCaptionRegistry::Register(QObject* window, TCaptionTable table) {
    // Registering does not apply the table; its texts appear with the next ApplyAll or a direct
    // Apply.
    DropDead();
    windows_.push_back({window, std::move(table)});
}

void TCaptionRegistry::ApplyAll(const TLangTexts& texts) {
    DropDead();
    // A custom function must not register a window from here, because that would change the vector
    // during the loop.
    for (const TWindow& w : windows_)
        w.table.Apply(texts);
}

size_t TCaptionRegistry::WindowCount() {
    DropDead();
    return windows_.size();
}

void TCaptionRegistry::DropDead() {
    std::erase_if(windows_, [](const TWindow& w) { return w.window.isNull(); });
}

} // namespace quorl
