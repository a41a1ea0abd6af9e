// The dock kinds are one table in the factory: each dock of the program
// registers its maker by a name the table holds, and a name outside it is
// refused, so a kind cannot be described twice or made without its row.

#include "dockwidgetanimation.h"
#include "dockwidgetoutput.h"
#include "dockwidgetstreetview.h"
#include "fhdockfactory.h"
#include "fhwindowdocktable.h"
#include "outputpanels.h"
#include "tourmapdock.h"

#include <QApplication>
#include <QTest>

// Qt Test runs initTestCase first, so the dock makers are registered before a test looks one up;
// main has made one more registration by then. The expected rows are written out by hand and
// compared field by field with what FhDockFactory returns for each name. The other tests check the
// whole list, its order, the save order and the handling of an unlisted name. All of them read the
// factory's shared state, so a new dock kind means changing the rows, the name list and the final
// count together.
class TestDockKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The registrations the program's start-up makes.
        FhWindowDockTable::registerDocks();
        registerOutputPanels({});
        DockWidgetAnimation::registerDock();
        DockWidgetOutput::registerDock();
        DockWidgetStreetView::registerDock();
    }

    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once for each row added here.
    void everyKindIsOneRowWithItsMaker_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("area");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("toggle");
        // The name serves as both row tag and first column, so a failure report names the dock.
        // Values must be streamed in the order and types of the columns above, which is why the
        // area goes in as an int.
        const auto row = [](const char *name, const char *title, const char *icon, Qt::DockWidgetArea area, bool visible,
                            const char *toggle) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(title) << QString::fromLatin1(icon)
                                << int(area) << visible << QString::fromLatin1(toggle);
        };
        row("properties", "Properties", ":/images/Toolbar_Properties.png", Qt::LeftDockWidgetArea, true, "Main_Properties");
        row("tourbrowser", "Tour Browser", ":/images/Toolbar_TourBrowser.png", Qt::BottomDockWidgetArea, true, "Main_TourBrowser");
        row("floorplan", "Tour Map", ":/images/Toolbar_TourMap.png", Qt::RightDockWidgetArea, false, "Main_TourMap");
        row("history", "History", ":/images/Toolbar_History.png", Qt::LeftDockWidgetArea, false, "Main_History");
        row("overview", "Overview", ":/images/Toolbar_Overview.png", Qt::LeftDockWidgetArea, true, "Main_Overview");
        // This row has no icon path, and its toggle key is the plain title without the Main_
        // prefix the other rows use.
        row("batchprocessing", "Batch Processing", "", Qt::LeftDockWidgetArea, false, "Batch Processing");
        row("output", "Output", ":/images/Toolbar_Output.png", Qt::RightDockWidgetArea, true, "Main_Output");
        row("listview", "List View", ":/images/Toolbar_Listview.png", Qt::RightDockWidgetArea, true, "Main_ListView");
        row("streetview", "Google Street View", ":/images/Toolbar_Streetview.png", Qt::RightDockWidgetArea, false,
            "Main_StreetView");
        row("animation", "Animation", ":/images/Toolbar_Animation.png", Qt::BottomDockWidgetArea, false, "Main_Animation");
    }

    void everyKindIsOneRowWithItsMaker()
    {
        QFETCH(QString, name);
        const FhDockKind kind = FhDockFactory::kind(name);
        // An unknown name yields a kind with an empty name, so this comparison stops the test
        // before the other fields are checked.
        QCOMPARE(kind.name, name);
        QFETCH(QString, title);
        QCOMPARE(kind.title, title);
        QFETCH(QString, icon);
        QCOMPARE(kind.iconPath, icon);
        QFETCH(int, area);
        QCOMPARE(int(kind.area), area);
        QFETCH(bool, visible);
        QCOMPARE(kind.visibleByDefault, visible);
        QFETCH(QString, toggle);
        QCOMPARE(kind.toggleKey, toggle);
        QVERIFY2(FhDockFactory::hasMaker(name), qPrintable(name + " has no maker after the program's registrations"));
    }

    void theTableIsTheKinds()
    {
        QStringList names;
        for (const FhDockKind &kind : FhDockFactory::kinds())
            names << kind.name;
        // The order counts here: the same ten names in another sequence fail.
        QCOMPARE(names, (QStringList{"properties", "tourbrowser", "floorplan", "history", "overview", "batchprocessing",
                                      "output", "listview", "streetview", "animation"}));
        // Only membership counts for the save order, so both lists are sorted. A missing, extra or
        // repeated name still fails, such as "output" listed twice, giving 11 entries against 10.
        QStringList saved = FhDockFactory::saveOrder();
        QStringList sortedNames = names;
        sortedNames.sort();
        saved.sort();
        QCOMPARE(saved, sortedNames);
    }

    void aNameOutsideTheTableIsRefused()
    {
        // The expectation must be set before the call that warns, and the test fails if this exact
        // text never arrives.
        QTest::ignoreMessage(QtWarningMsg, "A dock of the unknown kind \"notes\" is not registered");
        QVERIFY(!FhDockFactory::registerDock(QStringLiteral("notes"), [](FhDockContext &) -> FhDockWidget * { return nullptr; }));
        QVERIFY(!FhDockFactory::hasMaker(QStringLiteral("notes")));
        QVERIFY(FhDockFactory::kind(QStringLiteral("notes")).name.isEmpty());
        // The refused registration must not have added a row.
        QCOMPARE(FhDockFactory::kinds().size(), 10);
    }
};

int main(int argc, char **argv)
{
    // The Tour Map's registration sets what the application must have before it starts.
    registerTourMapDock();
    QApplication app(argc, argv);
    TestDockKinds test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dockkinds.moc"
