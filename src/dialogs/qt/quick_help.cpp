/*
 * Shows the mouse and key hints in a tool window of fixed size whose children are placed by hand,
 * without Qt layouts. A change of language or mouse scheme first stores its data, then calls
 * ShowScheme and then Relayout. That order is needed because Relayout measures the labels' current
 * texts and asks whether the modifier label is hidden. Key events that reach the window are handed
 * to the two callbacks when these are set.
 */
#include "dialogs/qt/quick_help.h"

#include "dialogs/qt/title_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace quorl {
namespace {

constexpr int kWidth = 340; // the window's width; the texts wrap inside it
constexpr int kMargin = 10; // inside the frame
constexpr int kTextLeft = 58;

// The height of the text wrapped to this width, but at least the label's size hint. A narrow
// column thus gets the extra lines it needs.
int TextHeight(QLabel* l, int width) {
    return std::max(l->heightForWidth(width), l->sizeHint().height());
}

// A text of the language in force; its English words when the language lacks the key.
QString Worded(const TDialogTexts& t, const char* key, const char* english) {
    // A result equal to the key counts as missing: "L_Or" coming back as "L_Or" shows the English
    // "or". Without a lookup the key itself is used, which leads to the English words too.
    const std::string s = t.lookup ? t.Text("Quick Help", key) : std::string(key);
    return s == key ? QString::fromUtf8(english) : QString::fromStdString(s);
}

// The words of each modifier bit of a mouse scheme (1 Shift, 2 Alt, 4 Ctrl): before the
// wheel ("+Ctrl or") and after a mouse button alone ("+Ctrl").
struct TModifierWords {
    uint8_t bit;
    const char *orKey, *orText, *plusKey, *plusText;
};
// The order of the entries is the order of the words on screen: Ctrl, Alt, Shift.
constexpr TModifierWords kModifiers[] = {{4, "L_Ctrl", "+Ctrl or", "L_MoveCtrl", "+Ctrl"},
                                         {2, "L_Alt", "+Alt or", "L_MoveAlt", "+Alt"},
                                         {1, "L_Shift", "+Shift or", "L_MoveShift", "+Shift"}};

// Joins the words of all bits that are set: 5 (4 + 1) gives "+Ctrl+Shift" in English. 0 gives an
// empty string, which makes ShowScheme hide the label for sending a piece across.
QString Plus(const TDialogTexts& t, uint8_t mods) {
    QString s;
    for (const TModifierWords& m : kModifiers)
        if (mods & m.bit) s += Worded(t, m.plusKey, m.plusText);
    return s;
}

// A single modifier has a phrase of its own, so 4 gives "+Ctrl or". Combinations are put together,
// so 6 gives "+Ctrl+Alt or", and 0 leaves just "or", as the wheel then works with the mouse button
// alone.
QString PlusOr(const TDialogTexts& t, uint8_t mods) {
    for (const TModifierWords& m : kModifiers)
        if (mods == m.bit) return Worded(t, m.orKey, m.orText);
    const QString plus = Plus(t, mods), orWord = Worded(t, "L_Or", "or");
    return plus.isEmpty() ? orWord : plus + ' ' + orWord;
}

} // namespace

TF_Help::TF_Help(QWidget* parent, const TDialogArt& art)
    : QWidget(parent, Qt::Tool), mouseLeft_(art.mouseLeft), mouseRight_(art.mouseRight) {
    // A tool window of the main window: the window manager keeps it over the table, and the
    // dialogs the main window opens come over it.
    setObjectName("TF_Help");
    setWindowTitle("Quick Help");
    P_Frame = new QFrame(this);
    P_Frame->setObjectName("P_Frame");
    P_Frame->setFrameShape(QFrame::StyledPanel);

    L_Click = Text("L_Click", "Click the buttons or press the keys:");
    QFont bold = L_Click->font();
    bold.setBold(true);
    L_Click->setFont(bold);
    I_F1 = Picture(art.keyF1);
    L_Contents = Text("L_Contents", "Help contents");
    I_Open = Picture(art.open);
    L_Open = Text("L_Open", "Open a jigsaw or a saved game (O)");
    I_Download = Picture(art.download);
    L_Download = Text("L_Download", "Download more jigsaws (D)");
    I_Menu = Picture(art.menu);
    L_Menu = Text("L_Menu", "The menu with all commands (M)");
    L_KeyN = Text("L_KeyN", "N");
    L_PlayTime = Text("L_PlayTime", "Playing time (Shift+N: statistics)");
    // The mouse pictures and modifier texts set here are only starting values; ShowScheme replaces
    // them at the end of the constructor.
    I_Mouse1 = Picture(art.mouseRight);
    I_Mouse1->setObjectName("I_Mouse1");
    L_Ctrl = Text("L_Ctrl", "+Ctrl or");
    I_Wheel1 = Picture(art.wheel);
    L_RotateCW = Text("L_RotateCW", "Rotate clockwise");
    I_Mouse2 = Picture(art.mouseLeft);
    I_Mouse2->setObjectName("I_Mouse2");
    L_Ctrl1 = Text("L_Ctrl1", "+Ctrl or");
    I_Wheel2 = Picture(art.wheel);
    L_RotateCCW = Text("L_RotateCCW", "Rotate counterclockwise");
    I_MouseMove = Picture(art.mouseRight);
    I_MouseMove->setObjectName("I_MouseMove");
    L_MoveMods = Text("L_MoveMods", "");
    L_MoveOW = Text("L_MoveOW", "Send a piece to the other side");
    L_History = Text("L_History", "A step too far? Ctrl+Z takes it back, Ctrl+Shift+Z gives it "
                                  "again; Shift+G shows a ghost of the picture.");
    I_Side1 = Picture(art.side1);
    I_Side2 = Picture(art.side2);
    L_Switch = Text("L_Switch", "Turn to the other side of the table:");
    L_Spacebar = Text("L_Spacebar", "Spacebar");
    L_Spacebar->setFont(bold);
    L_Tidy =
        Text("L_Tidy", "Lost a piece? F finds it, Shift+F spreads the loose pieces out, E puts "
                       "the edge pieces into a pocket, K sorts by colour.");
    // This label stands in the picture column, where Relayout reads its size but never sets it. It
    // therefore gets its final size here, after the bold font and with the wrapping from Text()
    // switched off.
    L_KeyN->setFont(bold);
    L_KeyN->setWordWrap(false);
    L_KeyN->resize(L_KeyN->sizeHint());

    CB_Show = new QCheckBox("Show this box at start", P_Frame);
    CB_Show->setObjectName("CB_Show");
    CB_Show->setChecked(true);
    // Connected after the box is ticked, so the initial state sends no signal.
    connect(CB_Show, &QCheckBox::toggled, this, &TF_Help::showAtStartChanged);
    B_Close = new QPushButton("Close", P_Frame);
    B_Close->setObjectName("B_Close");
    // Closing only hides the window; its texts, scheme and check box stay as they are for the next
    // time.
    connect(B_Close, &QPushButton::clicked, this, &QWidget::hide);
    ShowScheme();
    Relayout();
}

// No layout sizes the label, so it takes the picture's size here; Relayout centres it by that
// size.
QLabel* TF_Help::Picture(const QPixmap& pm) {
    auto* l = new QLabel(P_Frame);
    l->setPixmap(pm);
    l->resize(pm.size());
    return l;
}

QLabel* TF_Help::Text(const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), P_Frame);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// The texts are kept because a later SetMouseScheme has to word the modifiers without being given
// them again. The modifier labels are missing from the list below, as ShowScheme writes them.
void TF_Help::ApplyTexts(const TDialogTexts& t) {
    if (!t.lookup) return; // no language in force: the designed texts stay
    texts_ = t;
    // Serves labels and the check box alike: the cast that does not match gives null and is
    // skipped.
    auto set = [&t](QWidget* w, const char* key) {
        const QString text = QString::fromStdString(t.Text("Quick Help", key));
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
    };
    setWindowTitle(QString::fromStdString(t.Text("Quick Help", "FormCaption")));
    B_Close->setText(QString::fromStdString(t.Text("All", "B_Close")));
    set(L_Click, "L_Click");
    set(L_Contents, "L_Contents");
    set(L_Open, "L_Open");
    set(L_Download, "L_Download");
    set(L_Menu, "L_Menu");
    set(L_PlayTime, "L_PlayTime");
    set(L_RotateCW, "L_RotateCW");
    set(L_RotateCCW, "L_RotateCCW");
    set(L_MoveOW, "L_MoveOW");
    set(L_History, "L_History");
    set(L_Switch, "L_Switch");
    set(L_Spacebar, "L_Spacebar");
    set(L_Tidy, "L_Tidy");
    set(CB_Show, "CB_Show");
    ShowScheme();
    Relayout();
}

void TF_Help::SetMouseScheme(const PLAY_P& scheme) {
    scheme_ = scheme;
    ShowScheme();
    Relayout();
}

// Each mouse action shows its button and its modifiers; the wheel always rotates.
void TF_Help::ShowScheme() {
    // Button 0 is the left one; any other value shows the right one.
    auto mouse = [this](uint8_t button) { return button == 0 ? mouseLeft_ : mouseRight_; };
    // setPixmap does not resize the label: it keeps the size of its first picture, and Relayout
    // goes by that.
    I_Mouse1->setPixmap(mouse(scheme_.RotCW_Button));
    I_Mouse2->setPixmap(mouse(scheme_.RotCCW_Button));
    I_MouseMove->setPixmap(mouse(scheme_.MoveOW_Button));
    L_Ctrl->setText(PlusOr(texts_, scheme_.RotCW_Shift));
    L_Ctrl1->setText(PlusOr(texts_, scheme_.RotCCW_Shift));
    L_MoveMods->setText(Plus(texts_, scheme_.MoveOW_Shift));
    L_MoveMods->setVisible(!L_MoveMods->text().isEmpty());
}

void TF_Help::Relayout() {
    // Wide enough for the title in every language: a window manager cuts it otherwise.
    const int panelW = std::max(kWidth, TitleBarWidth(*this));
    // At the usual width of 340 this leaves 340 - 58 - 10 = 272 pixels for the texts.
    const int textW = panelW - kTextLeft - kMargin;
    int y = kMargin;

    L_Click->setGeometry(kMargin, y, panelW - 2 * kMargin,
                         TextHeight(L_Click, panelW - 2 * kMargin));
    // bottom() is the last pixel row inside the label, so adding 10 leaves a gap of 9.
    y = L_Click->geometry().bottom() + 10;

    // A picture with its text beside it, centred on each other.
    auto row = [&](QLabel* pic, QLabel* text) {
        // The taller of the two sets the row's height. With a picture 32 high and a text 48 high
        // the row is 48 and the picture starts 8 pixels down.
        const int h = std::max(pic->height(), TextHeight(text, textW));
        // The picture column runs from 10 to 58; a picture 32 wide is moved 8 pixels in, to 18.
        pic->move(kMargin + (kTextLeft - kMargin - pic->width()) / 2, y + (h - pic->height()) / 2);
        text->setGeometry(kTextLeft, y + (h - TextHeight(text, textW)) / 2, textW,
                          TextHeight(text, textW));
        // y is captured by reference, so each call moves it on and the order of the calls is the
        // order on screen.
        y += h + 8;
    };
    row(I_F1, L_Contents);
    row(I_Open, L_Open);
    row(I_Download, L_Download);
    row(I_Menu, L_Menu);
    row(L_KeyN, L_PlayTime);

    // Mouse, "+Ctrl or", wheel 5 pixels further, the rotation text 18 pixels after the wheel
    // up to 10 pixels before the frame's right edge.
    auto rotationRow = [&](QLabel* mouse, QLabel* ctrl, QLabel* wheel, QLabel* text) {
        const int ctrlW = ctrl->sizeHint().width();
        const int wheelLeft = kTextLeft + ctrlW + 5;
        const int textLeft = wheelLeft + wheel->width() + 18;
        // Long modifier words push the text to the right, but it keeps at least 40 pixels. With
        // modifiers 60 wide and a wheel 30 wide, the text starts at 171 and gets 340 - 10 - 171 =
        // 159.
        const int w = std::max(40, panelW - 10 - textLeft);
        const int h = std::max({mouse->height(), wheel->height(), TextHeight(text, w)});
        mouse->move(kMargin + (kTextLeft - kMargin - mouse->width()) / 2,
                    y + (h - mouse->height()) / 2);
        ctrl->setGeometry(kTextLeft, y + (h - ctrl->sizeHint().height()) / 2, ctrlW,
                          ctrl->sizeHint().height());
        wheel->move(wheelLeft, y + (h - wheel->height()) / 2);
        text->setGeometry(textLeft, y + (h - TextHeight(text, w)) / 2, w, TextHeight(text, w));
        y += h + 8;
    };
    rotationRow(I_Mouse1, L_Ctrl, I_Wheel1, L_RotateCW);
    rotationRow(I_Mouse2, L_Ctrl1, I_Wheel2, L_RotateCCW);
    // isHidden() tells the label's own state, which ShowScheme has set. isVisible() would be false
    // for every child until the window is shown.
    if (L_MoveMods->isHidden()) {
        row(I_MouseMove, L_MoveOW);
    } else {
        // The modifiers after the mouse, the text after them.
        const int modsW = L_MoveMods->sizeHint().width();
        const int textLeft = kTextLeft + modsW + 8;
        const int w = std::max(40, panelW - kMargin - textLeft);
        const int h = std::max(I_MouseMove->height(), TextHeight(L_MoveOW, w));
        I_MouseMove->move(kMargin + (kTextLeft - kMargin - I_MouseMove->width()) / 2,
                          y + (h - I_MouseMove->height()) / 2);
        L_MoveMods->setGeometry(kTextLeft, y + (h - L_MoveMods->sizeHint().height()) / 2, modsW,
                                L_MoveMods->sizeHint().height());
        L_MoveOW->setGeometry(textLeft, y + (h - TextHeight(L_MoveOW, w)) / 2, w,
                              TextHeight(L_MoveOW, w));
        y += h + 8;
    }
    L_History->setGeometry(kMargin, y, panelW - 2 * kMargin,
                           TextHeight(L_History, panelW - 2 * kMargin));
    y = L_History->geometry().bottom() + 12;

    // The two sides, the switch text beside them and the key's name below them.
    const int sidesW = I_Side1->width() + 6 + I_Side2->width();
    const int switchLeft = kMargin + sidesW + 12;
    const int switchW = panelW - kMargin - switchLeft;
    const int h = std::max(I_Side1->height(), TextHeight(L_Switch, switchW));
    I_Side1->move(kMargin, y + (h - I_Side1->height()) / 2);
    I_Side2->move(kMargin + I_Side1->width() + 6, y + (h - I_Side2->height()) / 2);
    L_Switch->setGeometry(switchLeft, y + (h - TextHeight(L_Switch, switchW)) / 2, switchW,
                          TextHeight(L_Switch, switchW));
    y += h + 2;
    // As wide as both pictures together, so the centred key name stands under the middle of the
    // pair.
    L_Spacebar->setGeometry(kMargin, y, sidesW, L_Spacebar->sizeHint().height());
    L_Spacebar->setAlignment(Qt::AlignHCenter);
    y = L_Spacebar->geometry().bottom() + 14;
    L_Tidy->setGeometry(kMargin, y, panelW - 2 * kMargin, TextHeight(L_Tidy, panelW - 2 * kMargin));
    y = L_Tidy->geometry().bottom() + 14;

    // The check box and the close button share a line when the caption fits, otherwise the
    // box takes the whole width and the button goes 9 pixels below it.
    const QSize closeSize(std::max(80, B_Close->sizeHint().width()), B_Close->sizeHint().height());
    const int boxLeft = 8;
    const int closeLeft = panelW - 8 - closeSize.width();
    // With a width of 340 and a button 80 wide, the button starts at 252 and the room is 252 - 8 -
    // 16 = 228. A box that needs 228 still shares the line; one that needs 229 does not.
    const int room = closeLeft - boxLeft - 16;
    const int needed = CB_Show->sizeHint().width();
    const int boxH = CB_Show->sizeHint().height();
    if (room < needed) {
        CB_Show->setGeometry(boxLeft, y, panelW - 16, boxH);
        B_Close->setGeometry(closeLeft, y + boxH + 9, closeSize.width(), closeSize.height());
    } else {
        const int lineH = std::max(boxH, closeSize.height());
        CB_Show->setGeometry(boxLeft, y + (lineH - boxH) / 2, room, boxH);
        B_Close->setGeometry(closeLeft, y + (lineH - closeSize.height()) / 2, closeSize.width(),
                             closeSize.height());
    }
    // bottom() + 1 is the first row below the button; 9 more pixels form the lower margin,
    // whichever branch placed the button.
    const int panelH = B_Close->geometry().bottom() + 1 + 9;
    P_Frame->setGeometry(0, 0, panelW, panelH);
    // The user cannot resize the window, so the children need placing only when texts or scheme
    // change.
    setFixedSize(panelW, panelH);
}

bool TF_Help::ShowAtStart() const {
    return CB_Show->isChecked();
}

// A real change of state also emits showAtStartChanged, just as a click does; setting the same
// state again emits nothing.
void TF_Help::SetShowAtStart(bool on) {
    CB_Show->setChecked(on);
}

void TF_Help::PlaceBeside(const QRect& mainFrame, int tableTop) {
    // The frame is included, because move() places a top-level window by its frame.
    const QSize size = frameGeometry().size();
    // Take a main window from 100 to 900 and a table that begins at 180. A box 700 high would be
    // centred at 150 and moves down to 180. One 760 high can go no lower than 900 - 760 = 140. One
    // 900 high starts at the window's top, 100.
    int top = mainFrame.top() + (mainFrame.height() - size.height()) / 2;
    // A box as tall as the window would cover the toolbar's buttons: it starts below them
    // when the window has the room.
    if (top < tableTop)
        top = std::max(mainFrame.top(), std::min(tableTop, mainFrame.bottom() + 1 - size.height()));
    move(mainFrame.left() + mainFrame.width() - size.width() - 10, top);
}

void TF_Help::keyPressEvent(QKeyEvent* e) {
    // Escape hides the window only while its Close button has the focus; otherwise it is passed on
    // like any other key.
    if (e->key() == Qt::Key_Escape && focusWidget() == B_Close) {
        hide();
        return;
    }
    if (onKeyPress)
        onKeyPress(e);
    else
        QWidget::keyPressEvent(e);
}

void TF_Help::keyReleaseEvent(QKeyEvent* e) {
    if (onKeyRelease)
        onKeyRelease(e);
    else
        QWidget::keyReleaseEvent(e);
}

} // namespace quorl
