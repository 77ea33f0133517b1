// Re-captioning windows from the language in force, driven by tables: each window registers its
// controls once, under the names the language files use for them, and applying a language walks
// every table. A window added later only registers its table.
#pragma once

#include "lang/lang.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QMenuBar;
class QObject;

namespace quorl {

// One window's controls: key → control and how its caption is set.
class TCaptionTable {
public:
    // `group` is the window's own group (LG_MAIN_FORM, LG_OPTIONS, ...).
    explicit TCaptionTable(int32_t group) : group_(group) {}

    // The caption of `target` becomes the text of `key`. What is set follows the control: a
    // menu's title, an action's or button's or label's text (labels as plain text), a group
    // box's title, a tab page's tab text, a window's title.
    TCaptionTable& Add(std::string key, QObject* target);
    // The same with the key taken from another group (the shared buttons of All, say).
    TCaptionTable& Add(int32_t group, std::string key, QObject* target);
    // The same with "$D" turned into line breaks.
    TCaptionTable& AddWithLineBreaks(std::string key, QObject* target);
    // A control's tooltip (a picture's hint).
    TCaptionTable& AddToolTip(std::string key, QObject* target);
    // Anything else a text goes to: a stored format, a list's items, a redraw.
    TCaptionTable& AddCustom(int32_t group, std::string key,
                             std::function<void(const QString&)> apply);
    // Every menu and action of the bar that has an object name, by that name; separators and
    // the recent-file commands (data 100..103) keep their captions.
    TCaptionTable& AddMenuBar(QMenuBar* bar);

    void Apply(const TLangTexts& texts) const;
    [[nodiscard]] size_t Size() const { return entries_.size(); }

private:
    enum class TKind { Caption, ToolTip, Custom };
    struct TEntry {
        int32_t group;
        std::string key;
        QPointer<QObject> target;
        TKind kind;
        bool lineBreaks;
        std::function<void(const QString&)> apply;
    };

    int32_t group_;
    std::vector<TEntry> entries_;
};

// The tables of every window that is alive; a window's table goes when the window does.
class TCaptionRegistry {
public:
    void Register(QObject* window, TCaptionTable table);
    // Re-captions every registered window.
    void ApplyAll(const TLangTexts& texts);
    [[nodiscard]] size_t WindowCount();

private:
    void DropDead();
    struct TWindow {
        QPointer<QObject> window;
        TCaptionTable table;
    };
    std::vector<TWindow> windows_;
};

// Sets a caption on a control by its kind (the rule TCaptionTable::Add follows).
void SetCaption(QObject* target, const QString& text);

} // namespace quorl
