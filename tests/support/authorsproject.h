#pragma once
// An author's project open in the real window with four unsaved edits, and
// the check that a road beside the author's open left every part of it:
// document, undo stack, unsaved state, title, picture and recent files.
// Header only: the test support library does not link the window; the
// tests that include it do.

#include "dlgpanomainwindow.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"

#include <QSettings>
#include <QTest>
#include <QUndoStack>

namespace FhTest {

struct AuthorsUnsavedProject
{
    HlvPanoramaProjectSPtr project;
    QString fileName;
    QString title;
    QString document;
    QStringList recent;

    // Shows the window, opens the file there with its picture and adds four
    // hotspots; a failure is the test's (check QTest::currentTestFailed()).
    void open(DlgPanoMainWindow *window, const QString &file)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->openProjectFile(file), 0);
        fileName = file;
        project = window->project();
        QTRY_VERIFY(!project->nodeAt(0)->isImageNull());
        for (int i = 0; i < 4; ++i) {
            auto *hotspot = new FhPanoramaElementPointHotspot;
            hotspot->setLinkType(HotspotLinkUrl);
            window->dockController()->slotCreatePanoramaElement(project->nodeAt(0), QStringLiteral("Add"), hotspot,
                                                                false);
        }
        QCOMPARE(window->dockController()->undoStack()->count(), 4);
        QVERIFY(window->isWindowModified());
        title = window->windowTitle();
        document = project->projectToString();
        recent = QSettings().value(QStringLiteral("general/recentfiles")).toStringList();
    }

    // The window still holds the project as open() left it.
    void verifyUntouched(DlgPanoMainWindow *window) const
    {
        QCOMPARE(window->project(), project);
        QCOMPARE(project->fileName(), fileName);
        QCOMPARE(project->projectToString(), document);
        const QUndoStack *stack = window->dockController()->undoStack();
        QCOMPARE(stack->count(), 4);
        QCOMPARE(stack->index(), 4);
        QVERIFY(!stack->isClean());
        QVERIFY(!window->dockController()->isSaved());
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(window->isWindowModified());
        QCOMPARE(project->nodeCount(), 1);
        QVERIFY(!project->nodeAt(0)->isImageNull());
        QCOMPARE(project->nodeAt(0)->elements().size(), 4);
        QCOMPARE(QSettings().value(QStringLiteral("general/recentfiles")).toStringList(), recent);
    }
};

} // namespace FhTest
