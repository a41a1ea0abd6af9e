// The "Lottie Animation" section: choosing the animation file (with its
// preview, which sends nothing), the playback settings, and refreshing or
// unlinking the linked file.
#include "paneltestsupport.h"
#include "skinpropertieslottie.h"

#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "skinelementlottie.h"
#include "skinelementresizable.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace PanelTest;

namespace {

// The cast gives null when the element is not a Lottie element, and callers dereference the result
// unchecked, so they pass only ids that the test skin defines as Lottie. The tests look the
// element up again after each edit or undo instead of keeping this pointer.
SkinElementLottie *lottie(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementLottie *>(e.data());
}

// Same contract as lottie(): null for an element of another kind, and no ownership of the element.
SkinElementImage *image(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementImage *>(e.data());
}

// A small animation `width` wide.
QByteArray animation(int width)
{
    // Only the width varies, so two animations differ in their bytes and a comparison tells which
    // one was loaded. Frames 0 to 30 at 30 frames per second make one second of animation without
    // layers.
    return QStringLiteral("{\"v\":\"5.5.2\",\"fr\":30,\"ip\":0,\"op\":30,\"w\":%1,\"h\":48,\"layers\":[]}")
        .arg(width)
        .toUtf8();
}

// QVERIFY returns from this helper only; on a failed open the test is marked as failed but the
// caller still runs on. The file is closed when f goes out of scope, so the bytes are on disk
// before the caller lets the panel read them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// What the row's control stored in the element, as text.
QString storedValue(const SkinElementLottie *e, const QString &control)
{
    // The names match the "control" column of playback_data(). Values are turned into text so that
    // one column can hold booleans, numbers and colours alike.
    if (control == "autoplay")
        return e->lottieAutoPlay ? "true" : "false";
    if (control == "loop")
        return QString::number(e->lottieLoop);
    if (control == "speed")
        return QString::number(e->lottieSpeed);
    if (control == "backwards")
        return e->lottieBackwards ? "true" : "false";
    if (control == "scaling")
        return QString::number(e->lottieScaling);
    if (control == "hover")
        return QString::number(e->lottieHoverAction);
    if (control == "alignment")
        return QString::number(e->lottieAlignment);
    // Any other name ends up here, which playback_data() uses for "background". The colour is
    // written as alpha, red, green, blue in hexadecimal: qRgba(10, 20, 30, 40) gives "280a141e",
    // so a lost alpha changes the text.
    return QString::number(e->lottieBackground.rgba(), 16);
}

} // namespace

class TestLottie : public WindowTestCase
{
    Q_OBJECT

private:
    // The skins are written to dir, while the animation to be chosen lies in other. That lets
    // chooseFile() tell from the next start path that the folder of the chosen file was
    // remembered.
    QTemporaryDir dir, other;
    int skins = 0;

    // Lottie elements "anim" and "anim2"; `setup` may change them.
    QString skin(const std::function<void(SkinElementLottie *, SkinElementLottie *)> &setup = {})
    {
        // The counter gives every call a new file name, so no data row opens a skin that an
        // earlier row has saved.
        const QString path = dir.filePath(QStringLiteral("lottie%1.fhsk").arg(++skins));
        // Only the two Lottie elements are added here. The element "pic" that
        // latePickChangesNoPicture() clicks comes from writePanelSkin() itself.
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            auto a = SkinDocTest::add<SkinElementLottie>(doc->root, SkinKind::Lottie, QStringLiteral("anim"), 20, 420,
                                                         64, 48);
            auto b = SkinDocTest::add<SkinElementLottie>(doc->root, SkinKind::Lottie, QStringLiteral("anim2"), 120,
                                                         420, 64, 48);
            // Calling an empty std::function throws, so the default argument has to be tested for
            // first. Both elements exist by then, so setup can make them differ.
            if (setup)
                setup(a.data(), b.data());
        });
        return path;
    }

private slots:
    // Qt Test runs this slot once before the first test. It hides the slot of the base class,
    // which therefore has to be called by hand, and the variable is set first because Qt Quick
    // reads it when it picks its renderer.
    void initTestCase()
    {
        // The preview's Qt Quick view renders without a GPU here.
        qputenv("QT_QUICK_BACKEND", "software");
        WindowTestCase::initTestCase();
    }
    // Runs before each data row. Emptying the request list makes value(0) and value(1) in
    // chooseFile() the dialogs of the current row.
    void init()
    {
        WindowTestCase::init();
        chooser.requests.clear();
    }

    // "input" is the text to type or the row to pick in a list, and stays empty where a click does
    // the work. "stored" is the text storedValue() must return afterwards.
    void playback_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::newRow("auto play off") << "autoplay" << "" << "false";
        QTest::newRow("loop 0 is endless") << "loop" << "0" << "0";
        QTest::newRow("loop at its largest") << "loop" << "9999" << "9999";
        QTest::newRow("speed") << "speed" << "2.5" << "2.5";
        QTest::newRow("play backwards") << "backwards" << "" << "true";
        // The row in the list and the stored number are not the same: row 1 stores 2 and row 2
        // stores 5. Reading the row back as the value would fail here.
        QTest::newRow("scaling Max") << "scaling" << "1" << "2";
        QTest::newRow("scaling Fill") << "scaling" << "2" << "5";
        QTest::newRow("hover back on leave") << "hover" << "3" << "3";
        QTest::newRow("alignment bottom right") << "alignment" << "" << "8";
        QTest::newRow("background keeps alpha") << "background" << "" << QString::number(qRgba(10, 20, 30, 40), 16);
    }
    // Each setting is one step for the selected element, undone at once.
    void playback()
    {
        QFETCH(QString, control);
        QFETCH(QString, input);
        QFETCH(QString, stored);
        Fixture f(skin());
        SkinProperties *p = f.panel;
        // The section is expanded before anything is clicked, because the simulated mouse needs
        // controls that are laid out at their real size.
        p->header(SkinProperties::SectionLottie)->setExpanded(true);
        f.click("anim");
        QVERIFY(f.shown(SkinProperties::SectionLottie));
        QCOMPARE(p->section<SkinPropertiesLottie>()->lottieLoop->maximum(), 9999);
        QCOMPARE(p->section<SkinPropertiesLottie>()->lottieLoopInfo->toolTip(), QStringLiteral("Use 0 for endless."));
        QCOMPARE(p->section<SkinPropertiesLottie>()->lottieSpeed->minimum(), 0.1);
        QCOMPARE(p->section<SkinPropertiesLottie>()->lottieSpeed->maximum(), 99.9);
        QCOMPARE(p->section<SkinPropertiesLottie>()->lottieSpeed->singleStep(), 0.1);
        QCOMPARE(p->section<SkinPropertiesLottie>()->lottieScaling->count(), 3);
        // Both elements start with the same defaults, so the value read from "anim" also serves
        // below as the expected value of the untouched "anim2".
        const QString before = storedValue(lottie(f.element("anim")), control);

        // Picks the row from the open list, as a click on it would.
        auto keyDown = [](QComboBox *combo, int row) {
            // Going through the open list and Return makes the combo box report a choice by the
            // user. A plain setCurrentIndex() would not emit its activated signal.
            combo->showPopup();
            QAbstractItemView *list = combo->view();
            list->setCurrentIndex(list->model()->index(row, 0));
            QTest::keyClick(list, Qt::Key_Return);
        };
        // The check boxes are clicked 5 pixels from the left at half height, on the indicator. The
        // centre of a box stretched across the panel may lie beyond its text, where a click does
        // not toggle it.
        if (control == "autoplay")
            QTest::mouseClick(p->section<SkinPropertiesLottie>()->lottieAutoPlay, Qt::LeftButton, {}, QPoint(5, p->section<SkinPropertiesLottie>()->lottieAutoPlay->height() / 2));
        else if (control == "backwards")
            QTest::mouseClick(p->section<SkinPropertiesLottie>()->lottieBackwards, Qt::LeftButton, {}, QPoint(5, p->section<SkinPropertiesLottie>()->lottieBackwards->height() / 2));
        else if (control == "loop")
            typeInto(p->section<SkinPropertiesLottie>()->lottieLoop, input);
        else if (control == "speed")
            typeInto(p->section<SkinPropertiesLottie>()->lottieSpeed, input);
        else if (control == "scaling")
            keyDown(p->section<SkinPropertiesLottie>()->lottieScaling, input.toInt());
        else if (control == "hover")
            keyDown(p->section<SkinPropertiesLottie>()->lottieHover, input.toInt());
        else if (control == "alignment")
            QTest::mouseClick(p->section<SkinPropertiesLottie>()->lottieAlignment, Qt::LeftButton, {}, QPoint(20, 20));
        else {
            // The timer is armed before the click because a modal dialog can keep the click from
            // returning until it is closed. The timer still fires in the dialog's event loop and
            // answers it from there.
            QTimer::singleShot(50, this, [] {
                auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
                // The cast gives null both when no modal window is open and when the open one is
                // of another class.
                if (!dialog)
                    return;
                dialog->setCurrentColor(QColor(10, 20, 30, 40));
                dialog->accept();
            });
            QTest::mouseClick(p->section<SkinPropertiesLottie>()->lottieBackground, Qt::LeftButton);
        }
        // One step is required even where several keys were typed, as with "9999", so the edits of
        // one entry must not pile up on the stack.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"anim\""));
        QCOMPARE(storedValue(lottie(f.element("anim")), control), stored);
        QCOMPARE(storedValue(lottie(f.element("anim2")), control), before);
        f.stack()->undo();
        QCOMPARE(storedValue(lottie(f.element("anim")), control), before);
    }

    // "shown" is the row of the hover list, where -1 means no current entry. With actions 1 and 2
    // selected together the list shows nothing, and the playback settings stay enabled.
    void hoverDisablesPlayback_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no hover action") << 0 << 0 << 0 << true;
        QTest::newRow("play loop") << 2 << 2 << 2 << false;
        QTest::newRow("play once") << 1 << 1 << 1 << false;
        QTest::newRow("two that differ") << 1 << 2 << -1 << true;
    }
    // A hover action takes over the playback, so its settings are off.
    void hoverDisablesPlayback()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, shown);
        QFETCH(bool, enabled);
        Fixture f(skin([=](SkinElementLottie *a, SkinElementLottie *b) {
            a->lottieHoverAction = first;
            b->lottieHoverAction = second;
        }));
        SkinProperties *p = f.panel;
        f.click("anim");
        // The second argument adds "anim2" to the selection; without it the click would replace
        // "anim".
        f.click("anim2", true);
        QCOMPARE(p->section<SkinPropertiesLottie>()->lottieHover->currentIndex(), shown);
        // The controls are of different widget classes, so the list needs its element type spelled
        // out for the compiler to accept it.
        for (QWidget *w : std::initializer_list<QWidget *>{p->section<SkinPropertiesLottie>()->lottieLoopLabel, p->section<SkinPropertiesLottie>()->lottieLoop, p->section<SkinPropertiesLottie>()->lottieLoopInfo,
                                                          p->section<SkinPropertiesLottie>()->lottieAutoPlay, p->section<SkinPropertiesLottie>()->lottieBackwards})
            QCOMPARE(w->isEnabled(), enabled);
        // Filling the panel from the selection must not count as an edit.
        QCOMPARE(f.stack()->count(), 0);
        // Choosing "None" gives the settings back.
        p->section<SkinPropertiesLottie>()->lottieHover->setFocus();
        // In the row without a hover action the list is already at 0, so this changes nothing
        // there and the checks below hold from the start. Looking at "anim2" shows that the choice
        // reaches the whole selection, not just the element clicked first.
        p->section<SkinPropertiesLottie>()->lottieHover->setCurrentIndex(0);
        QVERIFY(p->section<SkinPropertiesLottie>()->lottieLoop->isEnabled());
        QCOMPARE(lottie(f.element("anim2"))->lottieHoverAction, 0);
    }

    void chooseFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("chosen") << "chosen";
        QTest::newRow("cancelled") << "cancelled";
        QTest::newRow("missing file") << "missing";
    }
    // A chosen file is stored with its link in one step; the preview that
    // follows sends nothing. Cancelling keeps the remembered folder.
    void chooseFile()
    {
        QFETCH(QString, answer);
        const QString file = other.filePath("walk.json");
        writeFile(file, animation(64));
        // The path outlives the block below, because the saved skin is opened again once the first
        // editor is gone.
        const QString path = skin();
        {
            Fixture f(path);
            SkinProperties *p = f.panel;
            p->header(SkinProperties::SectionLottie)->setExpanded(true);
            f.click("anim");
            // The answer is queued before the click that opens the chooser. An empty string stands
            // for cancelling, and the missing file lies in a folder that does not exist either.
            chooser.answers << (answer == "chosen"      ? file
                                : answer == "missing" ? other.filePath("gone/none.json")
                                                      : QString());
            QTest::mouseClick(p->section<SkinPropertiesLottie>()->lottieChange, Qt::LeftButton);
            // value(0) gives a default request when no dialog was opened, so the comparison fails
            // cleanly instead of reading past the end of the list.
            QCOMPARE(chooser.requests.value(0).caption, QStringLiteral("Change Lottie Animation"));
            QCOMPARE(chooser.requests.value(0).filter, QStringLiteral("JSON Files (*.json)"));
            const QString firstStart = chooser.requests.value(0).startPath;
            // The wait gives delayed work, such as the preview, time to run, so that an edit it
            // pushed by mistake would show in the count.
            QTest::qWait(200);
            QCOMPARE(f.stack()->count(), answer == "chosen" ? 1 : 0);
            // The frame arrives some time after the choice, so its size is polled. 64 x 48 is the
            // size written into animation(64).
            if (answer == "chosen") {
                // The preview frame is drawn by the animation's Qt Quick scene, at its size.
                QTRY_COMPARE(p->section<SkinPropertiesLottie>()->heldAnimation.image().size(), QSize(64, 48));
                QVERIFY(!p->section<SkinPropertiesLottie>()->lottiePreview->pixmap().isNull());
                QCOMPARE(f.stack()->count(), 1);
            }
            // The second dialog is opened only to read its start path, and is cancelled by the
            // empty answer.
            chooser.answers << QString();
            QTest::mouseClick(p->section<SkinPropertiesLottie>()->lottieChange, Qt::LeftButton);
            const QString nextStart = chooser.requests.value(1).startPath;
            if (answer == "cancelled") {
                // The first start path may already come from an earlier row, so the test compares
                // with it and not with a fixed folder.
                QCOMPARE(nextStart, firstStart);
                return;
            }
            // The folder is remembered even when the file could not be loaded: after
            // "gone/none.json" the next dialog starts in "gone".
            QCOMPARE(nextStart, answer == "chosen" ? other.path() : other.filePath("gone"));
            if (answer == "missing") {
                QVERIFY(lottie(f.element("anim"))->lottieData.isEmpty());
                return;
            }
            QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"anim\""));
            QCOMPARE(lottie(f.element("anim"))->lottieData, animation(64));
            QCOMPARE(lottie(f.element("anim"))->lottieSourceFile, file);
            // The refresh button shows only for a linked animation. isVisibleTo() asks whether it
            // is hidden within the panel, whatever the state of the window.
            QVERIFY(p->section<SkinPropertiesLottie>()->lottieRefresh->isVisibleTo(p));
            QCOMPARE(p->section<SkinPropertiesLottie>()->lottieRefresh->toolTip(),
                    QStringLiteral("Refresh from '%1'").arg(file));
            // A second, unrelated setting is changed so that the reload below covers a playback
            // value next to the file and its link.
            typeInto(p->section<SkinPropertiesLottie>()->lottieLoop, "3");
            FhTest::saveScreenshot(p, "panel-lottie");
            QCOMPARE(f.w()->views().skinModel->save(path, true), 0);
        }
        // A new editor on the same path proves that the data and link came from the saved file and
        // not from memory.
        Fixture g(path);
        g.click("anim");
        QCOMPARE(lottie(g.element("anim"))->lottieData, animation(64));
        QCOMPARE(lottie(g.element("anim"))->lottieSourceFile, file);
        QCOMPARE(g.panel->section<SkinPropertiesLottie>()->lottieLoop->value(), 3);
    }

    // The refresh button reloads the linked animation; its menu removes the
    // link and keeps the animation. Differing animations name no file.
    void refreshAndUnlink()
    {
        const QString file = dir.filePath("linked.json");
        writeFile(file, animation(64));
        // The elements differ in data and only "anim" has a link, which gives the mixed selection
        // checked first.
        Fixture f(skin([&](SkinElementLottie *a, SkinElementLottie *b) {
            a->lottieData = animation(64);
            a->lottieSourceFile = file;
            b->lottieData = animation(32);
        }));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionLottie)->setExpanded(true);
        f.click("anim");
        f.click("anim2", true);
        // One linked element in the selection is enough to show and enable the button, but its tip
        // names no file and the preview stays empty.
        QVERIFY(p->section<SkinPropertiesLottie>()->lottieRefresh->isVisibleTo(p));
        QVERIFY(p->section<SkinPropertiesLottie>()->lottieRefresh->isEnabled());
        QCOMPARE(p->section<SkinPropertiesLottie>()->lottieRefresh->toolTip(), QStringLiteral("Refresh"));
        QVERIFY(p->section<SkinPropertiesLottie>()->lottiePreview->pixmap().isNull());

        // Back to "anim" alone. The file is rewritten with another width after the skin was
        // loaded, so the element holds 64 until the button reads 128.
        f.click("anim");
        writeFile(file, animation(128));
        QTest::mouseClick(p->section<SkinPropertiesLottie>()->lottieRefresh, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Refresh Assets"));
        QCOMPARE(lottie(f.element("anim"))->lottieData, animation(128));

        chooseFromContextMenu(p->section<SkinPropertiesLottie>()->lottieRefresh, QStringLiteral("Remove Link to Source File"));
        // Unlinking is a step of its own, so undoing it brings back the link while the refreshed
        // data stays.
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(f.undoText(), QStringLiteral("Remove Link to Source File"));
        QVERIFY(lottie(f.element("anim"))->lottieSourceFile.isEmpty());
        QCOMPARE(lottie(f.element("anim"))->lottieData, animation(128));
        QVERIFY(!p->section<SkinPropertiesLottie>()->lottieRefresh->isVisibleTo(p));

        // The window's refresh leaves animations to their own button.
        f.stack()->undo();
        // The undo restored the link, so there is a file to read again. Had the window's refresh
        // included animations, the element would now hold the width 256.
        writeFile(file, animation(256));
        f.w()->deselect();
        emit f.w()->views().skinModel->changed();
        f.panel->slotRefreshAssets();
        QCOMPARE(lottie(f.element("anim"))->lottieData, animation(128));
    }

    // A pick from the toolbox that arrives once pictures are selected is
    // still sent, and changes none of them.
    void latePickChangesNoPicture()
    {
        const QString file = dir.filePath("late.json");
        writeFile(file, animation(64));
        Fixture f(skin());
        SkinProperties *p = f.panel;
        f.click("anim");
        // Setting the requester by hand stands for a pick begun while "anim" was selected. The
        // selection then moves to "pic" before the file arrives.
        p->pickRequester = p->section<SkinPropertiesLottie>()->lottiePick;
        f.click("pic");
        p->compToolboxGraphicPicked({file});
        // The edit still lands on the stack as one step, although the checks below find both
        // elements unchanged.
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(lottie(f.element("anim"))->lottieData.isEmpty());
        QCOMPARE(image(f.element("pic"))->images[0]->sourceFile, QString());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestLottie)
#include "tst_lottie.moc"
