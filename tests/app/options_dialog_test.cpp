#include "app/main_window.h"
#include "dialogs/qt/quick_help.h"
#include "effects/effects_preview.h"
#include "lang/qt/captions.h"
#include "main_window_fixture.h"
#include "recording_ui.h"
#include "settings/qt/color_picker.h"
#include "settings/qt/options_dialog.h"
#include "settings/qt/surface_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace quorl;

namespace {

// Makes the parent folders first, because ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed when the statement ends and can be read on the next
// line.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Finds a control by its object name. A wrong name or type ends the whole test program through
// qFatal, so callers use the result without a null check.
template <typename T>
T* Child(QObject* parent, const char* name) {
    T* c = parent->findChild<T*>(name);
    if (!c) qFatal("no control %s", name);
    return c;
}

// Notes which options page is in view when a warning comes up.
struct TPageAtMessageUi : test::RecordingUi {
    QTabWidget* pages = nullptr;
    // Stays -1 until a message comes up while pages is set, so -1 cannot be mistaken for a page.
    int pageAtMessage = -1;
    // Reads the page before handing on to the recording base, which keeps the message and supplies
    // the answer.
    TMsgAnswer MessageBox(const TUiText& t, TMsgIcon icon, TMsgButtons buttons) override {
        if (pages) pageAtMessage = pages->currentIndex();
        return RecordingUi::MessageBox(t, icon, buttons);
    }
};

// A main window on an empty home, its program folder the build's.
struct TMainFixture {
    // Removed from disk with the fixture, so the fixture is declared before the window that uses
    // its folders and outlives it.
    QTemporaryDir home;
    TPlatformFolders Folders() const { return test::FoldersIn(home); }
};

// Records what the table was asked to do.
struct TRecordingHooks : ITableHooks {
    // The defaults describe a game in play that rotates, with window 2 current; the background
    // test expects its picker to target that 2.
    bool loaded = true;
    bool rotates = true;
    int32_t current = 2;
    // One entry per changing call, in order of arrival. The const queries leave no entry, so a
    // whole list can be compared.
    std::vector<std::string> calls;
    TBackgroundState last;
    // Holds the texture's width, not its number.
    int32_t textureTag = 0;
    [[nodiscard]] bool GameLoaded() const override { return loaded; }
    [[nodiscard]] bool GameRotates() const override { return rotates; }
    [[nodiscard]] int32_t CurrentWindow() const override { return current; }
    // An unusual small size, so that a texture loaded to fit the table can be told by its width of
    // 64.
    void LargestTableArea(int32_t& w, int32_t& h) const override {
        w = 64;
        h = 48;
    }
    void ClearSelection() override { calls.emplace_back("clear"); }
    void RecomputeEmboss() override { calls.emplace_back("emboss"); }
    // The step comes by reference and is logged but left as it is: a step of 1 gives "wood@1".
    void RecomputeWoodEdges(int32_t& step) override {
        calls.emplace_back("wood@" + std::to_string(step));
    }
    void GatherIntoFirstWindow() override { calls.emplace_back("gather"); }
    void BackgroundsChanged(const TBackgroundState& st, const TMyBitmap& tex) override {
        last = st;
        textureTag = tex.Width();
        calls.emplace_back("bkg");
    }
    void BackgroundsAccepted() override { calls.emplace_back("accepted"); }
    void RedrawTable() override { calls.emplace_back("redraw"); }
};

} // namespace

// QtTest runs each private slot as a test. Every slot builds its own settings and dialog or
// window, so no test depends on what an earlier one left.
class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Each control shows the record it was filled with and gives it back unchanged.
    void controlsRoundTripTheRecord() {
        // The dialog writes the live switches into this object later on, so it must be declared
        // before the dialog and outlive it.
        TSettings settings;
        test::RecordingUi ui;
        LANG_P lang;
        TF_Options dlg(settings, ui, lang);
        QTemporaryDir langDir;
        const std::string dir = langDir.path().toStdString() + "/";
        // English has no local name while German has one; the name label is checked against the
        // latter.
        Write(dir + "english.lng", "[Language Info]\n<engname> English\n");
        Write(dir + "german.lng", "[Language Info]\n<engname> German\n<localname> Deutsch\n");

        TOptionsRecord other;
        other.bAutoSave = false;
        other.iAutoInterval = 60;
        other.bSoundPlay = false;
        other.iRotCW = 6;
        other.iRotCCW = -1; // a list without a selection
        other.iMoveOW = 0;
        other.bSingleWin = true;
        other.bClickToDrag = true;
        other.iStuckKoef = 30;
        other.iEmboss = 3;
        other.iWood = 1;
        other.WoodColor = 0x0000E0;
        other.bShowJoin = false;
        other.sDnSrc = "club.example:8443";
        other.bUseSecure = true;
        other.iSecureMethod = 6;
        other.sThumbPath = "/t";
        other.sSiteJigsawsDir = "s/";
        // The defaults go first and the changed record last, so the checks after the loop see the
        // changed one. The language is set on the copy r only; other keeps its own.
        for (TOptionsRecord r : {FillOptions(TSettings{}), other}) {
            r.sLang = "german";
            dlg.Fill(r);
            dlg.Activate(dir, "German"); // the list entry is found ignoring case
            QCOMPARE(dlg.Record(), r);
        }
        // Fill wrote the live switches as it set their boxes.
        QCOMPARE(settings.bSoundPlay, false);
        // The record's bShowJoin and the setting's bVisualShowJoin are the same switch under two
        // names.
        QCOMPARE(settings.bVisualShowJoin, false);
        // Activate ran twice on the same folder, so a count of 2 also shows that the list is
        // rebuilt and not added to.
        QCOMPARE(Child<QListWidget>(&dlg, "LV_LangList")->count(), 2);
        QCOMPARE(Child<QLabel>(&dlg, "L_LangName")->text(), QString("Deutsch"));
        QVERIFY(!Child<QComboBox>(&dlg, "CB_PlayMoveOW")->isEnabled()); // single window
        QVERIFY(Child<QComboBox>(&dlg, "CB_SecureMethod")->isEnabled());
        // The interval follows the auto-save switch.
        auto* interval = Child<QSlider>(&dlg, "SB_AutoChange");
        // The last record filled had auto-save off. The click turns it on, and the later Fill must
        // turn the slider off again, so both ways of changing the box are covered.
        QVERIFY(!interval->isEnabled());
        QVERIFY(!Child<QLabel>(&dlg, "L_AutoInterval")->isEnabled());
        Child<QCheckBox>(&dlg, "CB_AutoSave")->click();
        QVERIFY(interval->isEnabled());
        QVERIFY(Child<QLabel>(&dlg, "L_AutoInterval")->isEnabled());
        dlg.Fill(other);
        QVERIFY(!interval->isEnabled());
    }

    // Translated lists must still work by position: the schemes and mouse combinations are chosen
    // by index, and only the shown text changes.
    void schemesAndLocalisedListsSelectByIndex() {
        TSettings settings;
        test::RecordingUi ui;
        LANG_P lang;
        TF_Options dlg(settings, ui, lang);
        TLangTexts german;
        // The number at the end of a key picks the list entry, so Key3 becomes the text at index 3
        // of the rotation list. The %d is filled with the current value, which gives "Einrasten:
        // 12" below.
        german.Parse("[Options]\n<CB_PlayModes1> Einfach\n<Key3> Rechts\n<L_StuckKoef> "
                     "Einrasten: %d\n");
        dlg.CaptionTable().Apply(german);
        dlg.Fill(FillOptions(settings));
        auto* modes = Child<QComboBox>(&dlg, "CB_PlayModes");
        auto* cw = Child<QComboBox>(&dlg, "CB_PlayRotCW");
        QCOMPARE(modes->currentIndex(), int(SCHEME_STANDARD));
        modes->setCurrentIndex(SCHEME_SIMPLE);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test
        // sends it to have the scheme carried out.
        emit modes->activated(SCHEME_SIMPLE);
        QCOMPARE(modes->currentText(), QString("Einfach"));
        // The scheme has filled in the other controls: indexes 3, 5 and 1 in the lists, and both
        // boxes checked.
        QCOMPARE(cw->currentIndex(), 3);
        QCOMPARE(cw->currentText(), QString("Rechts"));
        QCOMPARE(Child<QComboBox>(&dlg, "CB_PlayRotCCW")->currentIndex(), 5);
        QCOMPARE(Child<QComboBox>(&dlg, "CB_PlayMoveOW")->currentIndex(), 1);
        QVERIFY(Child<QCheckBox>(&dlg, "CB_PlaySingleWin")->isChecked());
        QVERIFY(Child<QCheckBox>(&dlg, "CB_PlayClickToDrag")->isChecked());
        // Here no activated signal is sent; the change of index alone must move the scheme to
        // "other", since the combination no longer fits the simple one.
        cw->setCurrentIndex(4);
        QCOMPARE(modes->currentIndex(), int(SCHEME_OTHER));
        QCOMPARE(Child<QLabel>(&dlg, "L_StuckKoef")->text(), QString("Einrasten: 12"));
    }

    // OK stays open on equal combinations and on a chosen language whose file went missing;
    // the language in force is never checked.
    void okChecksTheKeysAndAChangedLanguage() {
        TSettings settings;
        TPageAtMessageUi ui;
        LANG_P lang;
        TF_Options dlg(settings, ui, lang);
        // Without this the page at the time of the message would stay -1.
        ui.pages = dlg.Pages();
        QTemporaryDir langDir;
        const std::string dir = langDir.path().toStdString() + "/";

        TOptionsRecord r = FillOptions(settings);
        r.iRotCCW = r.iRotCW;
        dlg.Fill(r);
        dlg.Activate(dir, "english"); // no language files at all
        // Starts on another page, so that the move to the mouse page can be seen.
        dlg.Pages()->setCurrentIndex(OP_VISUAL);
        dlg.accept();
        // Rejected is also a dialog's initial result, so this means that accept() never finished
        // the dialog.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.Pages()->currentIndex(), int(OP_PLAY));
        QCOMPARE(ui.messages.back().key, std::string("MS_KeysMustBeDiff"));
        QCOMPARE(ui.pageAtMessage, int(OP_PLAY)); // the mouse settings behind the warning

        dlg.Fill(FillOptions(settings));
        dlg.Activate(dir, "english");
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        Write(dir + "english.lng", "[Language Info]\n<engname> English\n");
        Write(dir + "russian.lng", "[Language Info]\n<engname> Russian\n");
        // The last OK left Accepted behind; it is reset so that the next check cannot pass or fail
        // on the old result.
        dlg.setResult(QDialog::Rejected);
        dlg.Activate(dir, "english");
        Child<QListWidget>(&dlg, "LV_LangList")->setCurrentRow(1);
        // Removed only after the list was read and the row chosen, so the entry is still there to
        // select but its file is gone when OK looks for it.
        std::filesystem::remove(dir + "russian.lng");
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(ui.messages.back().key, std::string("MS_CantFindLangFile"));
    }

    // The server box is editable: a host from the settings shows as it stands and is offered
    // beside the placeholders; what the player types is saved on OK and offered next time; a
    // text that is no host keeps the dialog open on the download page.
    void downloadSourceIsTypedAndKept() {
        TMainFixture f;
        TF_Main w(f.Folders());
        // The warning is compared with English text further down.
        QVERIFY(w.ApplyLanguage("english"));
        w.Settings().Opt.sDnSrc = "Club.Example:8443";
        // The lambda stores what it sees and the test checks it afterwards: QVERIFY and QCOMPARE
        // contain a plain return, which does not compile in a lambda that returns a value.
        QString shown, warning;
        int offered = -1;
        bool editable = false;
        w.runOptions = [&](TF_Options& dlg) {
            auto* box = Child<QComboBox>(&dlg, "CB_DnSrc");
            shown = box->currentText();
            offered = box->count();
            editable = box->isEditable();
            // Selected first, so that the typing replaces the old host instead of adding to it.
            box->lineEdit()->selectAll();
            // Typed with spaces, a scheme and a closing slash; only "my-host.example:8080" may be
            // stored.
            QTest::keyClicks(box->lineEdit(), " https://my-host.example:8080/ ");
            dlg.accept();
            return dlg.result();
        };
        w.RunOptions();
        QVERIFY(editable);
        QCOMPARE(shown, QString("Club.Example:8443"));
        QCOMPARE(offered, 3);
        QCOMPARE(w.Settings().Opt.sDnSrc, std::string("my-host.example:8080"));

        w.runOptions = [&](TF_Options& dlg) {
            auto* box = Child<QComboBox>(&dlg, "CB_DnSrc");
            shown = box->currentText();
            // The position in the list this time, not the count. At least 2 means it was found (-1
            // if not) and stands behind the first two entries.
            offered = box->findText("my-host.example:8080");
            dlg.Pages()->setCurrentIndex(OP_PLAY);
            box->setEditText("not a host/..");
            dlg.setResult(QDialog::Rejected); // the dialog is kept from the last time
            // Must be set up before accept(), which does not return until the modal warning is
            // closed.
            test::OnNextModal([&](QWidget* m) {
                if (auto* message = qobject_cast<QMessageBox*>(m)) warning = message->text();
                static_cast<QDialog*>(m)->done(0);
            });
            dlg.accept();
            // Result and page are read now because the second accept() changes them.
            const int bad = dlg.result();
            const int page = dlg.Pages()->currentIndex();
            box->setCurrentIndex(0); // a placeholder is a host too
            dlg.accept();
            // The real result is handed back only if the bad text kept the dialog open on the
            // download page; otherwise -1, which is neither Accepted nor Rejected.
            return bad == int(QDialog::Rejected) && page == int(OP_DN) ? dlg.result() : -1;
        };
        w.RunOptions();
        QVERIFY2(warning.startsWith("\"not a host/..\" is not a server name."),
                 qPrintable(warning));
        QCOMPARE(shown, QString("my-host.example:8080"));
        QVERIFY(offered >= 2);
        QCOMPARE(w.Settings().Opt.sDnSrc, std::string(DN_SOURCES[0]));
    }

    void previewFollowsTheEffects() {
        TSettings settings;
        test::RecordingUi ui;
        LANG_P lang;
        TF_Options dlg(settings, ui, lang);
        dlg.Fill(FillOptions(settings));
        dlg.show();
        // Copies the pixels, because the preview is redrawn in place and a reference would always
        // compare equal to itself.
        auto snapshot = [&] {
            const TMyBitmap& p = dlg.Preview();
            return std::vector<uint8_t>(p.bits(), p.bits() + p.Size());
        };
        const auto paper = snapshot();
        Child<QRadioButton>(&dlg, "RB_VisualEmboss3")->setChecked(true);
        const auto fat = snapshot();
        QVERIFY(fat != paper);
        auto* swatch = Child<QToolButton>(&dlg, "S_ViewWoodColor");
        // isHidden asks for the swatch's own state; isVisible would also be false whenever its tab
        // is not in front.
        QVERIFY(swatch->isHidden());
        Child<QRadioButton>(&dlg, "RB_VisualWood1")->setChecked(true);
        QVERIFY(!swatch->isHidden());
        const auto wood = snapshot();
        // Colours keep red in the low byte, so 0x0000E0 is a red of 224.
        dlg.SetWoodColour(0x0000E0);
        QVERIFY(snapshot() != wood);
        // The preview's corner keeps the grey background.
        QCOMPARE(dlg.Preview().GetPixel(0, 0), PREVIEW_BACKGROUND);
    }

    // The wood colour picker: every choice shows at once, Cancel takes the old colour back.
    void woodColourPickerAppliesAndCancels() {
        TSettings settings;
        test::RecordingUi ui;
        LANG_P lang;
        TF_Options dlg(settings, ui, lang);
        dlg.Fill(FillOptions(settings));
        // Cancel goes first, while the default colour is still set. After an OK the colour would
        // already be 0x0000E0 and a Cancel that restored nothing would go unnoticed.
        for (const bool ok : {false, true}) {
            dlg.onPickerShown = [&](TF_ColorPicker& picker) {
                QCOMPARE(picker.Target(), PICK_WOOD_COLOUR);
                // A wood colour has a default to return to but cannot be a texture, so that panel
                // is not built.
                QVERIFY(picker.findChild<QWidget*>("I_BkgPics") == nullptr);
                QVERIFY(picker.findChild<QWidget*>("I_DefCol") != nullptr);
                // The palette's cells are 28 pixels apart: x = 206 and y = 122 fall 10 pixels
                // inside column 7, row 4, counted from 0.
                picker.PressPalette(7 * 28 + 10, 4 * 28 + 10); // "0000E0"
                // Checked before the picker closes: the choice is already in the record.
                QCOMPARE(dlg.Record().WoodColor, 0x0000E0);
                picker.done(ok ? QDialog::Accepted : QDialog::Rejected);
            };
            Child<QToolButton>(&dlg, "S_ViewWoodColor")->click();
            QCOMPARE(dlg.Record().WoodColor, ok ? 0x0000E0 : DEFAULT_WOOD_COLOR);
        }
    }

    void pickerChoosesFromEachPanel() {
        TLangTexts texts;
        std::array<TMyBitmap, TEXTURE_COUNT> buttons;
        TPickerInputs in;
        // Small values name textures and not colours; 12 is the texture at position 2, since the
        // numbers start at 10.
        in.value = 12;
        in.defaults = {0x989898};
        in.bTextures = true;
        TF_ColorPicker picker(in, texts, &buttons);
        std::vector<int32_t> applied;
        picker.onApply = [&](int32_t v) { applied.push_back(v); };
        auto* sel = Child<QFrame>(&picker, "I_SelCol");
        QVERIFY(sel->isHidden()); // a texture is selected

        // The buttons are 67 pixels apart after a margin of 6. x = 145 hits position 2, texture
        // 12; x = 346 on the next line hits position 5, texture 15.
        picker.PressTexture(6 + 67 * 2 + 5, 10); // the selected one again: nothing
        picker.PressTexture(6 + 67 * 5 + 5, 10);
        picker.PressDefault(10, 10);
        // As a colour, 14 would read as texture 14, so the picker hands on 9 instead, a dark red
        // that is no texture number.
        picker.PressChart(0, 292); // dark red 14: never a texture
        picker.PressChart(150, 150);
        // Five presses give four entries, because pressing the selected texture again applies
        // nothing.
        QCOMPARE(applied, (std::vector<int32_t>{15, 0x989898, 9, SquareChartColor(150, 150)}));
        QVERIFY(!sel->isHidden());
        QCOMPARE(sel->palette().color(QPalette::Window), QColor(0, 255, 255));

        picker.HoverChart(20, 20);
        QVERIFY(picker.PointColourVisible());
        picker.SetForm(CHART_CIRCLE);
        // The corner of the square lies outside the circle, so nothing is added to the four
        // entries.
        picker.PressChart(0, 0); // outside the circle
        QCOMPARE(applied.size(), size_t(4));
        picker.PressChart(150, 75);
        QCOMPARE(applied.back(), 0x0000FF);
        // The marker sits on the pure red, its outline inverted.
        QCOMPARE(picker.Chart().GetPixel(148, 73), 0xFFFFFF ^ CircleChartColor(148, 73));
    }

    // Backgrounds through the main window: every choice reaches the table at once; Cancel brings
    // back what was there, a texture included; the current-window picker offers no textures.
    void backgroundCommandsApplyAndRestore() {
        TMainFixture f;
        TF_Main w(f.Folders());
        TRecordingHooks hooks;
        w.SetTableHooks(&hooks);
        w.Backgrounds().aWin[1] = 13;
        w.Backgrounds().iCommon = 13;
        // A copy, taken before the picker changes the live state.
        const TBackgroundState before = w.Backgrounds();

        bool textures = false;
        int32_t first = 0, target = 0;
        std::vector<TBackgroundState> shown;
        // Makes two choices before cancelling, so Cancel must return to the state before the first
        // and not just undo the last.
        w.runPicker = [&](TF_ColorPicker& picker) -> int {
            textures = picker.findChild<QWidget*>("I_BkgPics") != nullptr;
            first = picker.Selected();
            picker.PressTexture(6 + 5, 10); // parquet
            // Taken while the picker is still open, which shows that the choice did not wait for
            // OK.
            shown.push_back(w.Backgrounds());
            picker.PressPalette(10, 10);
            return QDialog::Rejected;
        };
        // True sets the common background: window 4 and iCommon both become 10. False, further
        // down, changes the current window alone.
        w.RunBackgroundPicker(true);
        QVERIFY(textures);
        QCOMPARE(first, 13);
        QCOMPARE(shown.at(0).aWin[4], 10);
        QCOMPARE(shown.at(0).iCommon, 10);
        QCOMPARE(w.Backgrounds(), before);
        QCOMPARE(hooks.last, before);
        // The numbers alone are not enough: the bitmap of texture 13 must be loaded again after 10
        // replaced it.
        QCOMPARE(w.Textures().Tag(), 13);
        QCOMPARE(hooks.textureTag, 64); // loaded at the table's size

        w.runPicker = [&](TF_ColorPicker& picker) -> int {
            textures = picker.findChild<QWidget*>("I_BkgPics") != nullptr;
            target = picker.Target();
            picker.PressPalette(7 * 28 + 10, 4 * 28 + 10);
            return QDialog::Accepted;
        };
        hooks.calls.clear();
        w.RunBackgroundPicker(false);
        QVERIFY(!textures);
        QCOMPARE(target, 2);
        QCOMPARE(w.Backgrounds().aWin[2], 0x0000E0);
        QCOMPARE(w.Backgrounds().aWin[1], 13);
        // The selection is dropped before the first background change reaches the table.
        QCOMPARE(hooks.calls.front(), std::string("clear"));
        QVERIFY(std::find(hooks.calls.begin(), hooks.calls.end(), "accepted") != hooks.calls.end());
    }

    // Applying after OK: the effects recomputed under the progress panel, the scheme stored, the
    // language changed only when another was chosen.
    void applyReachesTheGameInPlay() {
        TMainFixture f;
        TF_Main w(f.Folders());
        TRecordingHooks hooks;
        w.SetTableHooks(&hooks);
        TOptionsRecord r = FillOptions(w.Settings());
        r.iEmboss = 3;
        r.bSingleWin = true;
        r.iStuckKoef = 25;
        r.iRotCW = MouseComboOf(1, 2); // right + Alt
        w.ApplyOptionsRecord(r);
        // The whole order matters: the selection is cleared before pieces are gathered for the
        // single window, both effects are recomputed next, and the table is redrawn once at the
        // end.
        QCOMPARE(hooks.calls,
                 (std::vector<std::string>{"clear", "gather", "emboss", "wood@1", "redraw"}));
        QCOMPARE(int(w.Settings().Opt.EmbossStyle), 3);
        QCOMPARE(w.Settings().Opt.iStuckKoef, 25);
        QCOMPARE(int(w.Settings().Play.bSingleWin), 1);
        // The quick help shows the new scheme.
        QCOMPARE(w.findChild<TF_Help*>()->findChild<QLabel*>("L_Ctrl")->text(), QString("+Alt or"));

        // Through the dialog: OK with nothing changed, and no language file for the one in
        // force, still applies (and the options dialog took the language's captions).
        w.runOptions = [](TF_Options& dlg) {
            dlg.accept();
            return dlg.result();
        };
        hooks.calls.clear();
        w.RunOptions();
        // Emboss, wood and single window are as they were applied above, so nothing is recomputed
        // or gathered again.
        QCOMPARE(hooks.calls, (std::vector<std::string>{"clear", "redraw"}));
        QCOMPARE(w.Lang().sCurLang, std::string("english"));

        // Cancel: only the two live switches keep what the player clicked.
        w.runOptions = [](TF_Options& dlg) {
            // Two live switches and two ordinary options are changed, so Cancel has something to
            // keep and something to drop.
            dlg.findChild<QCheckBox*>("CB_SoundPlay")->click();
            dlg.findChild<QCheckBox*>("CB_VisualShowJoin")->click();
            dlg.findChild<QRadioButton*>("RB_VisualEmboss0")->click();
            dlg.findChild<QCheckBox*>("CB_PlayClickToDrag")->click();
            QTest::mouseClick(&dlg, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier,
                              QPoint(2, 2)); // the hidden test panel
            return int(QDialog::Rejected);
        };
        // Taken after the first part stored emboss style 3, so the click on style 0 is a real
        // change that Cancel must drop.
        const TSettings before = w.Settings();
        hooks.calls.clear();
        w.RunOptions();
        QVERIFY(hooks.calls.empty());
        QCOMPARE(w.Settings().bSoundPlay, !before.bSoundPlay);
        QCOMPARE(w.Settings().bVisualShowJoin, !before.bVisualShowJoin);
        QCOMPARE(w.Settings().Opt, before.Opt);
        QCOMPARE(w.Settings().Play, before.Play);
        // Read from the dialog's own record, which still has the flag after Cancel although the
        // stored options are unchanged.
        QVERIFY(w.Options().Record().bTestPanel);
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
