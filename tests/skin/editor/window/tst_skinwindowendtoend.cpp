// One session as a user has it, offscreen: open a real skin through the
// File menu, Select All, align through the Edit menu, Save, see the title
// lose its mark, close, reopen from Recent Files in a new window and find
// the aligned skin. Screenshots of the window are kept.

#include "skinwindowtestsupport.h"

#include <QSettings>

using namespace SkinWindowTest;

class TestSkinWindowEndToEnd : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:

    void openAlignSaveReopen()
    {
        const QString file = dir.filePath("session.fhsk");
        writeSkin(file);
        QByteArray aligned;
        QStringList ids;
        {
            Window w;
            w.show();
            chooser.answers << file;
            QMenu *fileMenu = menuByTitle(w->commands().menuBar, "&File");
            QVERIFY(fileMenu);
            actionByText(fileMenu, "&Open...")->trigger();
            QCOMPARE(chooser.requests.last().caption, QStringLiteral("Open Skin"));
            QCOMPARE(w->windowTitle(), QStringLiteral("session.fhsk[*] - Skin Editor"));
            QVERIFY(!w->isWindowModified());
            FhTest::saveScreenshot(w.w.data(), "skin-window-opened");

            QMenu *editMenu = menuByTitle(w->commands().menuBar, "&Edit");
            actionByText(editMenu, "Select All")->trigger();
            QCOMPARE(w->views().skinModel->selectedElements.size(), 4);
            QVERIFY(w->commands().alignMenu->isEnabled());
            // Align the left edges with the active element ("box").
            actionByText(w->commands().alignMenu, "Left Edges")->trigger();
            const int left = int(w->views().skinModel->root->findById("box", false)->canvasLeft());
            for (const QString &id : {"red", "blue"})
                QCOMPARE(int(w->views().skinModel->root->findById(id, false)->canvasLeft()), left);
            QVERIFY(w->isWindowModified());
            QCOMPARE(w->commands().undoAct->text(), QStringLiteral("Undo Align Elements"));
            FhTest::saveScreenshot(w.w.data(), "skin-window-aligned");

            QTest::keyClick(w.w.data(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(!w->isWindowModified());
            QVERIFY(w->views().undoStack->isClean());
            QCOMPARE(w->windowTitle(), QStringLiteral("session.fhsk[*] - Skin Editor"));
            QCOMPARE(chooser.requests.size(), 1); // saved under its own name
            aligned = skinValue(w->views().skinModel);
            ids = elementIds(w->views().skinModel);

            // Closing a saved skin asks nothing.
            actionByText(fileMenu, "Close Window")->trigger();
            QTRY_VERIFY(!w.w);
        }
        QVERIFY(asker.asked.isEmpty());
        QCOMPARE(QSettings().value("skineditor/recentfiles").toStringList(), QStringList{file});

        Window again;
        again.show();
        QMenu *recent = again->commands().recentFilesMenu;
        QVERIFY(recent->isEnabled());
        QAction *entry = actionByText(recent, "session.fhsk");
        QVERIFY(entry);
        entry->trigger();
        QCOMPARE(again->currentSkinFile(), file);
        QCOMPARE(elementIds(again->views().skinModel), ids);
        QCOMPARE(skinValue(again->views().skinModel), aligned);
        QCOMPARE(again->windowTitle(), QStringLiteral("session.fhsk[*] - Skin Editor"));
        // The tree lists the front-most child first.
        QCOMPARE(again->views().tree->rows(), (QStringList{"blue", "red", "box", "  label"}));
        FhTest::saveScreenshot(again.w.data(), "skin-window-reopened");
    }
};

QTEST_MAIN(TestSkinWindowEndToEnd)
#include "tst_skinwindowendtoend.moc"
