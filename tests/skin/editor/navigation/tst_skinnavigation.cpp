// Finding one's way in the editor: the breadcrumbs of the opened container,
// the search window's modes as the commands open it, revealing the active
// element, and the project's custom properties added as skin variables.

#include "../window/skinwindowtestsupport.h"

#include "breadcrumbswidget.h"
#include "fhpanoramanode.h"
#include "fhenumtables.h"
#include "hlvpanoramaproject.h"
#include "treescrollarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace SkinWindowTest;

namespace {

// Returns the labels' raw text, including the link markup. This lets a test tell a crumb that can
// be clicked from the last one, which is plain text.
QStringList crumbTexts(BreadcrumbsWidget *bar)
{
    QStringList texts;
    for (QLabel *label : bar->crumbLabels())
        texts << label->text();
    return texts;
}

// Builds a small project in memory and puts the given properties into the panorama with the id
// "master", outside the tour. The text is inserted as it is, so it must be well-formed XML. If
// loading fails the result is a null pointer, which callers have to check before use.
HlvPanoramaProjectSPtr projectWith(const QString &properties)
{
    const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
                                       "<panorama><id>node1</id></panorama></tour>"
                                       "<panorama><id>master</id>%1</panorama></halvoraconfig>")
                            .arg(properties);
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    if (project->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return HlvPanoramaProjectSPtr();
    return project;
}

// Makes the XML of one property. The name is used twice, so "b" also gives the description "About
// b", which the test relies on later. Passing all three texts to one arg() call fills the places
// in a single pass, so a "%2" inside a name would not be replaced again.
QString customProperty(const QString &name, const QString &type = QStringLiteral("number"),
                 const QString &value = QStringLiteral("5"))
{
    return QStringLiteral("<customproperty><variablename>%1</variablename><type>%2</type>"
                          "<description>About %1</description><propertytype>userdata</propertytype>"
                          "<defaultvalue>%3</defaultvalue></customproperty>")
        .arg(name, type, value);
}

} // namespace

class TestSkinNavigation : public WindowTestCase
{
    Q_OBJECT

private slots:
    // The base class has a setup of its own that must still run, so it is called explicitly, after
    // the enum tables have been filled.
    void initTestCase()
    {
        initEnumTables();
        WindowTestCase::initTestCase();
    }

    void breadcrumbs()
    {
        Window w;
        w.show();
        // Builds the chain outer, scroller, plain, cloner, each inside the one before, to find out
        // which ancestors get a crumb.
        auto outer = SkinDocTest::add(w->views().skinModel->root, SkinKind::Container, "outer", 10, 10, 400, 300);
        auto scroll = SkinDocTest::add(outer, SkinKind::Scrollarea, "scroller", 10, 10, 300, 200);
        auto plain = SkinDocTest::add(scroll, SkinKind::Container, "plain", 5, 5, 200, 150);
        auto cloner = SkinDocTest::add(plain, SkinKind::Cloner, "cloner", 5, 5, 100, 100);
        w->views().skinModel->refresh();
        BreadcrumbsWidget *bar = w->views().breadcrumbs;
        QVERIFY(bar->isHidden());

        w->views().skinModel->setOpenedContainer(cloner);
        QVERIFY(bar->isVisible());
        // Of the ancestors only the scroll area is listed. The ordinary containers "outer" and
        // "plain" are left out, although they lie on the path. The opened element comes last and
        // has no link.
        QCOMPARE(crumbTexts(bar), (QStringList{"<a href = '#'>Skin</a>", "<a href = '#'>scroller</a>", "cloner"}));
        // Plain text format makes the label show the element's name literally, even if it contains
        // characters that look like markup.
        QCOMPARE(bar->crumbLabels().last()->textFormat(), Qt::PlainText);
        QStringList shown = FhTest::labelTexts(bar);
        // Separators stand only between crumbs, so three crumbs have two.
        QCOMPARE(shown.count(" > "), 2);
        FhTest::saveScreenshot(w.w.data(), "skin-breadcrumbs");

        // The scroll area's crumb opens it.
        emit bar->crumbLabels().at(1)->linkActivated("#");
        // QCOMPARE needs the same type on both sides, hence the conversion to the general element
        // pointer.
        QCOMPARE(w->views().skinModel->openedContainer(), SkinElementSPtr(scroll));
        // After the jump the scroll area is the opened element, so its crumb has moved to the end
        // and lost its link.
        QCOMPARE(crumbTexts(bar), (QStringList{"<a href = '#'>Skin</a>", "scroller"}));

        // "Skin" closes every container and hides the bar.
        emit bar->crumbLabels().at(0)->linkActivated("#");
        QVERIFY(!w->views().skinModel->openedContainer());
        QVERIFY(bar->isHidden());

        w->views().skinModel->setOpenedContainer(outer);
        // An ordinary container does get a crumb when it is the opened one. It is only left out as
        // an ancestor.
        QCOMPARE(crumbTexts(bar), (QStringList{"<a href = '#'>Skin</a>", "outer"}));
    }

    void findCommands()
    {
        Window w;
        w.show();
        auto button = SkinDocTest::add(w->views().skinModel->root, SkinKind::Button, "button_1", 10, 10, 40, 40);
        w->views().skinModel->refresh();

        // Without an active element: an empty search.
        w->commands().findAct->trigger();
        QVERIFY(w->searchDialog() && w->searchDialog()->isVisible());
        QVERIFY(!w->searchDialog()->warningsMode());
        // The pointer is fetched once and used to the end of the test, so all the commands below
        // have to reuse this one dialog instead of making a new one.
        auto *category = w->searchDialog()->findChild<QComboBox *>();
        QVERIFY(category);
        QCOMPARE(category->currentData().toInt(), 0);

        w->views().skinModel->selectOnly(button);
        // The window is told about the new selection by hand, so that the commands that follow
        // work with the button as the active element.
        w->slotSelectionChanged();
        w->commands().findWarningsAct->trigger();
        QVERIFY(w->searchDialog()->warningsMode());
        w->commands().findAct->trigger();
        // The dialog is still in warnings mode from the previous command, so an ordinary search
        // has to switch that mode off again.
        QVERIFY(!w->searchDialog()->warningsMode());
        QCOMPARE(category->currentData().toInt(), 0);
        // Looks through all the line edits because the test doesn't know which of them holds the
        // search text. It is enough that one was filled with the active element's name.
        bool found = false;
        for (QLineEdit *edit : w->searchDialog()->findChildren<QLineEdit *>())
            found = found || edit->text() == QStringLiteral("button_1");
        QVERIFY(found);

        QVERIFY(w->commands().renameElementAct->isEnabled());
        w->commands().renameElementAct->trigger();
        // The commands differ in the category they preselect: 0 for an ordinary search, 3 for
        // renaming an element and 4 for the use of a variable. The item data is compared, so the
        // visible texts may change.
        QCOMPARE(category->currentData().toInt(), 3);
        QVERIFY(w->searchDialog()->replaceMode());
        FhTest::saveScreenshot(w->searchDialog(), "skin-search-rename");

        w->findVariableUsage("speed");
        QCOMPARE(category->currentData().toInt(), 4);
    }

    void revealInCanvas()
    {
        Window w;
        w.show();
        w->resize(900, 700);
        // At 200 % this canvas measures 4000 by 3000 pixels, far more than the window of 900 by
        // 700, so there is room to scroll in both directions.
        w->views().skinModel->setSize(2000, 1500);
        auto e = SkinDocTest::add(w->views().skinModel->root, SkinKind::Rectangle, "far", 500, 300, 20, 20);
        w->views().skinModel->refresh();
        const int index = w->toolBarWidgets().zoomCombo->findText("200%");
        // findText() gives -1 for a missing entry. Setting that index would only clear the box,
        // and the zoom check below would then fail with a less clear message.
        QVERIFY(index >= 0);
        w->toolBarWidgets().zoomCombo->setCurrentIndex(index);
        QCOMPARE(w->views().canvas->zoomFactor, 2.0);
        w->views().skinModel->selectOnly(e);
        w->slotSelectionChanged();
        w->commands().revealCanvasAct->trigger();
        // Lets pending layout and scroll events finish before the scroll bars are read.
        QApplication::processEvents();
        const QScrollBar *h = w->views().canvasScrollArea->horizontalScrollBar();
        const QScrollBar *v = w->views().canvasScrollArea->verticalScrollBar();
        // The scroll values are the top left corner of the visible part in zoomed canvas pixels,
        // so the element's position has to be scaled too: 500, 300 becomes 1000, 600.
        const QRect visible(h->value(), v->value(), w->views().canvasScrollArea->viewport()->width(),
                            w->views().canvasScrollArea->viewport()->height());
        // The point at 200 % with its margins (centred when the viewport is
        // narrower than them).
        QVERIFY(visible.contains(QPoint(1000, 600)));
        // Makes sure that the view really moved on both axes and that the point wasn't just
        // visible from the start.
        QVERIFY(h->value() > 0 && v->value() > 0);
    }

    void revealInTree()
    {
        Window w;
        w.show();
        // Thirty rows make the tree long enough that its last one needs scrolling.
        for (int i = 0; i < 30; ++i)
            SkinDocTest::add(w->views().skinModel->root, SkinKind::Rectangle, QStringLiteral("r%1").arg(i), i, i, 10, 10);
        auto box = SkinDocTest::add(w->views().skinModel->root, SkinKind::Container, "box", 0, 0, 100, 100);
        // Closes the container in the tree, so that its child has no row of its own at first.
        box->guiTreeClose = true;
        auto inside = SkinDocTest::add(box, SkinKind::Rectangle, "inside", 0, 0, 10, 10);
        w->views().skinModel->refresh();
        // The first child is listed last: far down in the tree; the child
        // of the closed container has no row until revealed.
        auto first = w->views().skinModel->root->children.first();
        w->views().skinModel->selectOnly(first);
        w->slotSelectionChanged();
        w->commands().revealTreeAct->trigger();
        QApplication::processEvents();
        int y = w->views().tree->rowCenterY(first);
        QVERIFY(y >= 0);
        int top = w->views().treeScrollArea->verticalScrollBar()->value();
        // The row's centre and the scroll value share the tree's coordinates, so the row is in
        // view when its centre lies between the top and the top plus the viewport's height.
        QVERIFY(y >= top && y <= top + w->views().treeScrollArea->viewport()->height());
        // A result of -1 means that the element has no row. This confirms the starting point,
        // because otherwise the reveal below would prove nothing about opening the container.
        QCOMPARE(w->views().tree->rowCenterY(inside), -1);
        w->views().skinModel->selectOnly(inside);
        w->slotSelectionChanged();
        w->commands().revealTreeAct->trigger();
        QApplication::processEvents();
        y = w->views().tree->rowCenterY(inside);
        // Revealing has to open the closed container first, and only then is there a row to scroll
        // to.
        QVERIFY(y >= 0);
        top = w->views().treeScrollArea->verticalScrollBar()->value();
        QVERIFY(y >= top && y <= top + w->views().treeScrollArea->viewport()->height());
    }

    // An empty undo text marks the rows in which nothing may be added. The other two cover the
    // singular and the plural form of the command's name.
    void customProperties_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("afterwards");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("none defined") << QString() << QStringList{"speed"} << QStringList{"speed"} << QString();
        QTest::newRow("all present") << customProperty("speed") << QStringList{"speed"} << QStringList{"speed"} << QString();
        // Names are compared with case, so "Speed" counts as missing beside "speed" and the skin
        // ends up with both.
        QTest::newRow("one missing, case counts")
            << customProperty("Speed") << QStringList{"speed"} << QStringList{"speed", "Speed"}
            << "Add Custom Property Variable";
        QTest::newRow("three missing") << customProperty("a") + customProperty("b", "text", "hi") + customProperty("c", "boolean")
                                       << QStringList{} << QStringList{"a", "b", "c"}
                                       << "Add Custom Property Variables";
    }
    void customProperties()
    {
        QFETCH(QString, properties);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, afterwards);
        QFETCH(QString, undoText);
        const HlvPanoramaProjectSPtr project = projectWith(properties);
        QVERIFY(project);
        asker.asked.clear(); // the version note of the project file
        QPointer<DialogSkin2> w = new DialogSkin2(nullptr, project, false, false);
        for (const QString &name : existing) {
            auto *v = new SkinVariable;
            v->name = name;
            // Added directly to the model, past the undo stack, so that the count of 0 checked
            // below isn't disturbed by this preparation.
            w->views().skinModel->variables << v;
        }
        w->addCustomPropertyVariables();
        QStringList names;
        for (const SkinVariable *v : w->views().skinModel->variables)
            names << v->name;
        // The order matters too: existing variables stay in front, and new ones follow in the
        // order of the project.
        QCOMPARE(names, afterwards);
        if (undoText.isEmpty()) {
            QCOMPARE(w->views().undoStack->count(), 0);
            QVERIFY(asker.asked.isEmpty());
        } else {
            QCOMPARE(w->views().undoStack->undoText(), undoText);
            // The command can be undone, yet the stack counts as clean and the window as
            // unmodified, so adding the variables alone doesn't turn the skin into a changed
            // document.
            QVERIFY(w->views().undoStack->isClean());
            QVERIFY(!w->isWindowModified());
            // There is one message for the whole batch, even when three variables were added.
            QCOMPARE(asker.asked.size(), 1);
            QCOMPARE(asker.asked.first().text,
                     QStringLiteral("Custom properties from the project have been added as variables to the skin."));
            const SkinVariable *added = w->views().skinModel->findVariable(afterwards.last());
            QCOMPARE(added->description, QStringLiteral("About ") + afterwards.last());
            // The property's type "userdata" becomes source number 0 of the variable.
            QCOMPARE(added->propertyType, 0);
            w->views().undoStack->undo();
            // One undo removes all the added variables. In the row with three missing ones the
            // count goes from 3 back to 0.
            QCOMPARE(w->views().skinModel->variables.size(), existing.size());
        }
        // The undo above moved the stack away from its clean state, so it is marked clean again
        // before the dialog is deleted.
        w->views().undoStack->setClean();
        delete w.data();
    }

    void customPropertyMessageOnlyOnce()
    {
        // Must be set before the variables are added, since it suppresses the message. The setting
        // affects only the message, and the variable itself is still added.
        QSettings().setValue("ignoremessage/addskinprops", true);
        const HlvPanoramaProjectSPtr project = projectWith(customProperty("speed"));
        // Loading the project may already have recorded a message, so the list is emptied before
        // the part that must stay silent.
        asker.asked.clear();
        QPointer<DialogSkin2> w = new DialogSkin2(nullptr, project, false, false);
        w->addCustomPropertyVariables();
        QCOMPARE(w->views().skinModel->variables.size(), 1);
        QVERIFY(asker.asked.isEmpty());
        w->views().undoStack->setClean();
        delete w.data();
    }
};

QTEST_MAIN(TestSkinNavigation)
#include "tst_skinnavigation.moc"
