// The "Actions" and "Modifiers" sections: which element the tables show,
// jumping to either section and back, and commits that reach the skin.
#include "paneltestsupport.h"
#include "skinpropertiesactions.h"

#include "actionstable.h"
#include "modifierstable.h"

#include <QClipboard>
#include <QDomDocument>

using namespace PanelTest;

// The table-driven tests at the top call free functions and open no window. The others each open
// their own Fixture on one skin written in initTestCase, change it in memory and check the panel's
// tables, the open sections, the clipboard or the undo stack. None of them saves, so an edit in
// one test does not reach the next and their order does not matter.
class TestActions : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("actions.fhsk"); }

private slots:
    // Runs once before the other tests. The base class has an initTestCase of its own, which runs
    // because it is called by name here, ahead of any use of the skin.
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        // The callback runs before the skin is saved, so what it adds is in the file that the
        // tests open.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            for (const SkinElementSPtr &e : doc->root->children) {
                // Three elements get two modifiers each. The row counts in
                // tablesFollowTheSelection and the sizes after undo in deleteAllModifiersIsOneStep
                // depend on this.
                if (e->id == "red" || e->id == "blue" || e->id == "text") {
                    for (int i = 0; i < 2; ++i) {
                        auto m = SkinElementModifierSPtr::create(e);
                        m->modifierType = 1;
                        // The sources are 1 and 2, so the two modifiers of an element differ
                        // although they share a type.
                        m->modifierSource = 1 + i;
                        e->modifiers << m;
                    }
                }
                // "red" ends up with one action and two modifiers, "box" with one action and no
                // modifier. The opened container is expected to show exactly that: 1 row and 0
                // rows.
                if (e->id == "red" || e->id == "box") {
                    auto a = SkinElementActionSPtr::create(e);
                    a->actionType = 34;
                    a->actionSource = 3;
                    a->actionTarget = QStringLiteral("blue");
                    e->actions << a;
                }
            }
        });
    }

    void typeTakesElement_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("element");
        for (int t : {16, 24, 28, 35, 43, 45, 75, 79, 82, 85})
            QTest::newRow(qPrintable(QStringLiteral("takes %1").arg(t))) << t << true;
        // These codes sit right beside accepted ones, such as 25 after 24, 27 before 28, and 74
        // and 76 around 75. A range that is off by one at such an edge fails here.
        for (int t : {15, 25, 27, 36, 42, 46, 74, 76, 78, 83, 84, 86})
            QTest::newRow(qPrintable(QStringLiteral("not %1").arg(t))) << t << false;
    }
    void typeTakesElement()
    {
        QFETCH(int, type);
        QFETCH(bool, element);
        QCOMPARE(actionTypeTakesElement(type), element);
    }

    void typeTakesSound_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("sound");
        for (int t : {46, 51, 54, 58, 63})
            QTest::newRow(qPrintable(QStringLiteral("takes %1").arg(t))) << t << true;
        // Again the direct neighbours of accepted codes, such as 52 after 51 and 62 and 64 around
        // 63. Code 45 is refused here but takes an element, while 46 is the other way round.
        for (int t : {45, 52, 53, 59, 62, 64, 90})
            QTest::newRow(qPrintable(QStringLiteral("not %1").arg(t))) << t << false;
    }
    void typeTakesSound()
    {
        QFETCH(int, type);
        QFETCH(bool, sound);
        QCOMPARE(actionTypeTakesSound(type), sound);
    }

    void modifierNames_data()
    {
        QTest::addColumn<bool>("source");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("source zoom") << true << 8 << "Zoom";
        QTest::newRow("source cos pan") << true << 3 << "cos(Pan)";
        QTest::newRow("source loading") << true << 11 << "Loading";
        // A code past the end of its list gives an empty name: 11 is still "Loading", 12 is
        // nothing. For targets the same edge lies between 6 and 7.
        QTest::newRow("source past the list") << true << 12 << "";
        QTest::newRow("target none") << false << 0 << "None";
        QTest::newRow("target move y") << false << 6 << "Move Y";
        QTest::newRow("target past the list") << false << 7 << "";
    }
    void modifierNames()
    {
        QFETCH(bool, source);
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(source ? modifierSourceName(code) : modifierTargetName(code), name);
    }

    // One element fills the tables; two hide the sections; an opened
    // container shows its own actions.
    void tablesFollowTheSelection()
    {
        Fixture f(skinFile());
        f.click("red");
        QVERIFY(f.shown(SkinProperties::SectionActions));
        QCOMPARE(f.panel->section<SkinPropertiesActions>()->actionsTable->tableRowCount(), 1);
        QCOMPARE(f.panel->section<SkinPropertiesActions>()->modifiersTable->tableRowCount(), 2);
        f.click("blue", true);
        QVERIFY(!f.shown(SkinProperties::SectionActions));
        QVERIFY(!f.shown(SkinProperties::SectionModifiers));
        // Clears the two selected elements first, so that the opened container and not the
        // selection decides what the tables show.
        f.w()->deselect();
        f.w()->views().skinModel->setOpenedContainer(f.element("box"));
        f.w()->views().skinModel->containerOpened = true;
        // containerOpened is set by plain assignment, which sends no signal, so changed() is
        // emitted by hand before the panel is checked.
        emit f.w()->views().skinModel->changed();
        QVERIFY(f.shown(SkinProperties::SectionActions));
        QCOMPARE(f.panel->section<SkinPropertiesActions>()->actionsTable->tableRowCount(), 1);
        QCOMPARE(f.panel->section<SkinPropertiesActions>()->modifiersTable->tableRowCount(), 0);
    }

    // "Show Actions" shows it alone; again, the sections open before return.
    void showActionsTwiceRestores()
    {
        Fixture f(skinFile());
        f.click("red");
        for (int i = 0; i < SkinProperties::SectionCount; ++i)
            f.panel->header(i)->setExpanded(false, true);
        // With all sections closed just before, exactly Position and Appearance are open now. That
        // is the state the second slotShowActions has to bring back, with Actions closed again.
        f.panel->header(SkinProperties::SectionPosition)->setExpanded(true, true);
        f.panel->header(SkinProperties::SectionAppearance)->setExpanded(true, true);
        f.panel->slotShowActions();
        QVERIFY(f.open(SkinProperties::SectionActions));
        QVERIFY(!f.open(SkinProperties::SectionPosition));
        QVERIFY(!f.open(SkinProperties::SectionAppearance));
        FhTest::saveScreenshot(f.panel, "panel-actions");
        f.panel->slotShowActions();
        QVERIFY(!f.open(SkinProperties::SectionActions));
        QVERIFY(f.open(SkinProperties::SectionPosition));
        QVERIFY(f.open(SkinProperties::SectionAppearance));
    }

    // Delete-all over three elements is one step.
    void deleteAllModifiersIsOneStep()
    {
        Fixture f(skinFile());
        f.click("red");
        f.click("blue", true);
        f.click("text", true);
        // Emitting the table's own signal stands in for the user's request, so the test covers the
        // way from that signal to the skin and the undo stack.
        emit f.panel->section<SkinPropertiesActions>()->modifiersTable->signalDeleteActionsModifiers(true);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Delete All Modifiers"));
        for (const char *id : {"red", "blue", "text"})
            QVERIFY(f.element(id)->modifiers.isEmpty());
        // One undo has to give all three elements their two modifiers back, which fails if the
        // deletion was split up by element.
        f.stack()->undo();
        for (const char *id : {"red", "blue", "text"})
            QCOMPARE(f.element(id)->modifiers.size(), 2);
    }

    // A table's delete reaches the skin as one undoable step.
    void deleteActionReachesSkin()
    {
        Fixture f(skinFile());
        f.click("red");
        const SkinElementSPtr red = f.element("red");
        emit f.panel->section<SkinPropertiesActions>()->actionsTable->signalDeleteAction(red, red->actions.first());
        QCOMPARE(f.undoText(), QStringLiteral("Delete Action"));
        // The element is looked up by its id again, so the check reads what the skin holds after
        // the step.
        QVERIFY(f.element("red")->actions.isEmpty());
        QCOMPARE(f.panel->section<SkinPropertiesActions>()->actionsTable->tableRowCount(), 0);
        f.stack()->undo();
        // Nothing is selected anew after the undo, so the table has to follow the undo stack by
        // itself.
        QCOMPARE(f.panel->section<SkinPropertiesActions>()->actionsTable->tableRowCount(), 1);
    }

    // The window's Copy takes the rows selected in the actions table, not
    // the element: the controller asks the window for the panel's selection.
    void copyTakesTheSelectedActionRows()
    {
        Fixture f(skinFile());
        f.click("red");
        ActionsTable *table = f.panel->section<SkinPropertiesActions>()->actionsTable;
        QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(60, 24 + 12)); // the first row, below the header
        QCOMPARE(table->selectedRows(), QList<int>{0});
        f.w()->copy();
        QDomDocument copied;
        // An empty clipboard text is not valid XML, so this also fails when nothing was copied.
        // The root tag then tells rows of actions from a copied element.
        QVERIFY(copied.setContent(QApplication::clipboard()->text()));
        QCOMPARE(copied.documentElement().tagName(), QStringLiteral("actions"));
        // Copying must not leave an undo step behind.
        QCOMPARE(f.stack()->count(), 0);
    }
};

QTEST_MAIN(TestActions)
#include "tst_actions.moc"
