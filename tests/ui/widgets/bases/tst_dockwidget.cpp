// The dock base on a real main window: its title bar buttons, floating and
// docking, maximize and restore, the flash and the tab icons; and the project
// dock base that holds its controller weakly.

#include "fhcollapseheader.h"
#include "fhcolorbutton.h"
#include "fhdockwidget.h"
#include "fhedittable.h"
#include "fhiconlabels.h"
#include "fhpanodockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "uitestsupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

#include "waitingspinnerwidget.h"

// Clicks a dock's own buttons, or emits its signals by hand, and reads back its state, geometry,
// palette and icons. Most tests start from a fresh Window, a shown main window with one dock on
// the left; the project dock test builds its own objects. Changes that may arrive after the click
// are awaited with the QTRY macros, while plain checks demand the result at once. Theme tests
// store their setting before the dock is built, so that order must be kept.
class tst_DockWidget : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so a general/darktheme value
    // stored by one test cannot choose the icons of the next.
    void init() { m_settings.clear(); }
    void titleBar();
    void floatingShowsFullscreenButton();
    void detachMovesAndRecordsGeometry();
    void maximizedDockReturnsToRecordedGeometry();
    void flashFadesAndRestarts();
    void themeIcons_data();
    void themeIcons();
    void tabIconsFollowDocks();
    void projectDockLosesProjectWithController();
    void dockWithPanelWidgets();

private:
    FhTest::IsolatedSettings m_settings;
};

namespace {

// The dock is a child of main and is deleted with it, so the plain pointer is good for as long as
// the Window lives.
struct Window {
    QMainWindow main;
    FhDockWidget *dock;
    explicit Window(const QString &title = QStringLiteral("Tour Browser"))
    {
        main.setCentralWidget(new QLabel(QStringLiteral("centre")));
        main.resize(800, 600);
        dock = new FhDockWidget(title, QStringLiteral(":/images/about.png"), &main);
        dock->setObjectName(title);
        dock->setWidget(new QLabel(QStringLiteral("content")));
        main.addDockWidget(Qt::LeftDockWidgetArea, dock);
        main.show();
        // Clicks and isVisible() checks in the tests need a window that is really on screen, so
        // construction waits for the exposure.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
};

// A three-row table with fixed contents, enough to fill a panel for the screenshot; activating or
// deleting a row does nothing.
class LevelsTable : public FhEditTable
{
public:
    explicit LevelsTable(QWidget *parent) : FhEditTable(parent)
    {
        rowNoun = QStringLiteral("Level");
        addColumn(QStringLiteral("Level"), 80);
        addColumn(QStringLiteral("Width"), 60);
        addColumn(QStringLiteral("Visible"), 50);
        rowCount = 3;
        updateHeight();
    }

protected:
    QString cellText(int row, int column) override
    {
        if (column == 0)
            return QStringLiteral("Level %1").arg(row + 1);
        // The width doubles with each row: 512, 1024 and 2048 for rows 0, 1 and 2. The Visible
        // column gets no text.
        return column == 1 ? QString::number(512 << row) : QString();
    }
    // Only column 2 has a state: 0 for row 1 and 1 for rows 0 and 2. The other columns return -1.
    int cellCheckState(int row, int column) override { return column == 2 ? (row == 1 ? 0 : 1) : -1; }
    bool isRowMarked(int row) override { return row == 2; }
    void activateRow(int) override {}
    void deleteRow(int) override {}
};

// QIcon has no equality operator, so icons are compared as pixels. One size and one format on both
// sides keep a difference in storage from counting as a difference in picture.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void tst_DockWidget::titleBar()
{
    Window w;
    QWidget *bar = w.dock->titleBarWidget();
    QVERIFY(bar);
    QVERIFY(bar->findChildren<QLabel *>().size() >= 2);
    bool titleShown = false;
    for (QLabel *label : bar->findChildren<QLabel *>())
        titleShown |= label->text() == QStringLiteral("Tour Browser");
    QVERIFY(titleShown);
    QVERIFY(!w.dock->windowIcon().isNull());
    // value(0) yields an invalid size when the icon reports none, so an empty list fails the
    // comparison and is not indexed out of range.
    QCOMPARE(w.dock->windowIcon().availableSizes().value(0), QSize(32, 32));
    QVERIFY(w.dock->features().testFlag(QDockWidget::DockWidgetFloatable));
    QVERIFY(w.dock->closeButton()->isFlat());
    QCOMPARE(w.dock->detachButton()->styleSheet(), QStringLiteral("QPushButton{margin: 0px;}"));
    QTest::mouseClick(w.dock->closeButton(), Qt::LeftButton);
    // The dock is read again after its close button was clicked, so closing has to hide it and not
    // delete it.
    QVERIFY(w.dock->isHidden());
}

void tst_DockWidget::floatingShowsFullscreenButton()
{
    Window w;
    // isHidden() tells whether the button itself was hidden, whatever its parents do; isVisible()
    // below also needs all its parents to be shown.
    QVERIFY(w.dock->fullscreenButton()->isHidden());
    QTest::mouseClick(w.dock->detachButton(), Qt::LeftButton);
    QVERIFY(w.dock->isFloating());
    QVERIFY(w.dock->fullscreenButton()->isVisible());
    QTest::mouseClick(w.dock->detachButton(), Qt::LeftButton);
    QVERIFY(!w.dock->isFloating());
    QVERIFY(w.dock->fullscreenButton()->isHidden());
}

void tst_DockWidget::detachMovesAndRecordsGeometry()
{
    Window w;
    // Until a geometry is recorded, the dock reports this default of 400 x 600 at the origin.
    QCOMPARE(w.dock->normalGeometry(), QRect(0, 0, 400, 600));
    QTest::mouseClick(w.dock->detachButton(), Qt::LeftButton);
    QVERIFY(w.dock->isFloating());
    // Recorded 200 ms after the detach.
    QTRY_COMPARE(w.dock->normalGeometry(), w.dock->geometry());
    QVERIFY(w.dock->normalGeometry() != QRect(0, 0, 400, 600));
    // Each time the dock becomes floating it steps 15 pixels right and down.
    const QPoint before = w.dock->pos();
    // The signal is emitted by hand while the dock already floats, so only the handlers run and
    // the movement measured is theirs alone.
    emit w.dock->topLevelChanged(true);
    QTRY_COMPARE(w.dock->pos(), before + QPoint(15, 15));
    emit w.dock->topLevelChanged(false);
    // Going back to docked must not undo the step or add another, so the position stays at the
    // same 15 pixel offset.
    QCOMPARE(w.dock->pos(), before + QPoint(15, 15));
}

void tst_DockWidget::maximizedDockReturnsToRecordedGeometry()
{
    // Fixes the bright theme, since the icons compared below are the plain ones and a dark theme
    // would show the _bright files. It has to be stored before the Window is built.
    QSettings().setValue(QStringLiteral("general/darktheme"), false);
    Window w;
    QTest::mouseClick(w.dock->detachButton(), Qt::LeftButton);
    // The normal geometry is recorded with a delay, so the test waits for it before maximizing;
    // otherwise the dock could be maximized while the default was still on record.
    QTRY_COMPARE(w.dock->normalGeometry(), w.dock->geometry());
    QTest::mouseClick(w.dock->fullscreenButton(), Qt::LeftButton);
    QTRY_VERIFY(w.dock->isDockMaximized());
    QCOMPARE(iconImage(w.dock->fullscreenButton()->icon()), iconImage(QIcon(QStringLiteral(":/images/dockmin.png"))));
    QTest::mouseClick(w.dock->fullscreenButton(), Qt::LeftButton);
    QTRY_VERIFY(!w.dock->isDockMaximized());
    QCOMPARE(iconImage(w.dock->fullscreenButton()->icon()), iconImage(QIcon(QStringLiteral(":/images/dockmax.png"))));
    QTest::mouseClick(w.dock->fullscreenButton(), Qt::LeftButton);
    QTRY_VERIFY(w.dock->isDockMaximized());
    // Docking a maximized dock passes through normal first.
    QTest::mouseClick(w.dock->detachButton(), Qt::LeftButton);
    QVERIFY(!w.dock->isFloating());
    QVERIFY(!w.dock->isDockMaximized());
    QCOMPARE(iconImage(w.dock->fullscreenButton()->icon()), iconImage(QIcon(QStringLiteral(":/images/dockmax.png"))));

    // A dock maximized without ever being detached by its button keeps the default.
    Window fresh(QStringLiteral("Fresh"));
    fresh.dock->setFloating(true);
    fresh.dock->showMaximized();
    QTRY_VERIFY(fresh.dock->isDockMaximized());
    QCOMPARE(fresh.dock->normalGeometry(), QRect(0, 0, 400, 600));
}

void tst_DockWidget::flashFadesAndRestarts()
{
    Window w;
    const QColor window = w.dock->palette().color(QPalette::Window);
    const QColor highlight = w.dock->palette().color(QPalette::Highlight);
    // If both colours were equal, the flash would leave no trace in the palette and the checks
    // below would mean nothing.
    QVERIFY(window != highlight);
    w.dock->raiseAndFlash();
    // A short wait lets the flash begin but leaves it well short of its end, so the window colour
    // must still differ.
    QTest::qWait(30);
    const QColor early = w.dock->palette().color(QPalette::Window);
    QVERIFY(early != window);
    QTRY_COMPARE(w.dock->palette().color(QPalette::Window), window);
    // color(role) reads the palette's current group; the inactive group is checked separately
    // because the flash must restore that one too.
    QCOMPARE(w.dock->palette().color(QPalette::Inactive, QPalette::Window), window);
    w.dock->raiseAndFlash();
    QTest::qWait(200);
    w.dock->raiseAndFlash(); // restarts from the highlight colour
    QTest::qWait(20);
    const QColor restarted = w.dock->palette().color(QPalette::Window);
    // Adds up the differences of the three channels: (255, 0, 0) and (250, 10, 0) are 5 + 10 + 0 =
    // 15 apart.
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // The colour moves between the two ends, so soon after a restart it must lie nearer the
    // highlight than the window colour.
    QVERIFY(distance(restarted, highlight) < distance(restarted, window));
}

void tst_DockWidget::themeIcons_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("maximize");
    QTest::addColumn<QString>("close");
    QTest::newRow("dark-theme-bright-icons") << true << QStringLiteral(":/images/dockmax_bright.png")
                                             << QStringLiteral(":/images/dockclose_bright.png");
    QTest::newRow("bright-theme-plain-icons") << false << QStringLiteral(":/images/dockmax.png")
                                              << QStringLiteral(":/images/dockclose.png");
}

void tst_DockWidget::themeIcons()
{
    QFETCH(bool, dark);
    QFETCH(QString, maximize);
    QFETCH(QString, close);
    // Stored before the Window is built, so the dock finds the theme when it picks its icons.
    QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    Window w;
    QCOMPARE(iconImage(w.dock->fullscreenButton()->icon()), iconImage(QIcon(maximize)));
    QCOMPARE(iconImage(w.dock->closeButton()->icon()), iconImage(QIcon(close)));
}

void tst_DockWidget::tabIconsFollowDocks()
{
    Window w;
    auto *second = new FhDockWidget(QStringLiteral("Properties"), QStringLiteral(":/images/warning.png"), &w.main);
    second->setWidget(new QLabel(QStringLiteral("more")));
    w.main.addDockWidget(Qt::LeftDockWidgetArea, second);
    w.main.tabifyDockWidget(w.dock, second);
    // QMainWindow makes its tab bar only when docks are tabbed and laid out, so the search returns
    // null until a bar with both tabs exists and is repeated by QTRY_VERIFY.
    const auto tabBar = [&]() -> QTabBar * {
        for (QTabBar *bar : w.main.findChildren<QTabBar *>()) {
            if (bar->count() == 2)
                return bar;
        }
        return nullptr;
    };
    QTRY_VERIFY(tabBar());
    QTabBar *tabs = tabBar();
    // Wiping the icons first means that those counted later can only have been set in answer to
    // the signal.
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabIcon(i, QIcon());
    // A tab whose data is no dock of this window is left alone.
    emit second->dockLocationChanged(Qt::LeftDockWidgetArea);
    int withIcon = 0;
    for (int i = 0; i < tabs->count(); ++i)
        withIcon += tabs->tabIcon(i).isNull() ? 0 : 1;
    // One dock's signal must refresh the tabs of both docks, hence two icons and not one.
    QCOMPARE(withIcon, 2);
    emit second->dockLocationChanged(Qt::NoDockWidgetArea);
    FhTest::saveScreenshot(&w.main, QStringLiteral("dockwidget_tabs"));
}

void tst_DockWidget::projectDockLosesProjectWithController()
{
    FhPanoProjectControllerSPtr controller(new FhPanoProjectController);
    QMainWindow window;
    // The dock is on the stack and declared after its parent window, so it is destroyed first and
    // takes itself off the parent; in the opposite order the window would delete a stack object.
    FhPanoDockWidget dock(controller, QStringLiteral("Tour Browser"), QStringLiteral(":/images/about.png"), &window);
    QCOMPARE(dock.windowTitle(), QStringLiteral("Tour Browser"));
    QCOMPARE(dock.controller(), controller);
    QCOMPARE(dock.project(), controller->project());
    QVERIFY(dock.titleBarWidget());
    // Drops the test's only strong reference. A dock holding one of its own would keep the
    // controller alive and fail the two checks below.
    controller.reset();
    QVERIFY(!dock.controller());
    QVERIFY(!dock.project());
}

void tst_DockWidget::dockWithPanelWidgets()
{
    Window w(QStringLiteral("Output"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *table = new LevelsTable(content);
    auto *header = new FhCollapseHeader(QStringLiteral("Levels"), table);
    layout->addWidget(header);
    layout->addWidget(table);
    auto *switchRow = new QWidget;
    auto *switchLayout = new QHBoxLayout(switchRow);
    switchLayout->addWidget(new QLabel(QStringLiteral("Enabled")));
    auto *sw = new FhSwitchWidget;
    switchLayout->addWidget(sw);
    // Covers opaque red, half transparent red, full transparency and a mixed colour, so the
    // screenshot shows how the button paints alpha.
    for (const QColor &c : {QColor(Qt::red), QColor(255, 0, 0, 128), QColor(0, 0, 0, 0), QColor("#4570ad")}) {
        auto *button = new FhColorButton;
        button->setColor(c);
        switchLayout->addWidget(button);
    }
    switchLayout->addStretch();
    auto *closed = new FhCollapseHeader(QStringLiteral("Appearance"), switchRow);
    layout->addWidget(closed);
    layout->addWidget(switchRow);
    auto *closedBody = new QLabel(QStringLiteral("hidden body"));
    auto *third = new FhCollapseHeader(QStringLiteral("Closed Section"), closedBody);
    layout->addWidget(third);
    layout->addWidget(closedBody);
    // Only this third section is collapsed; the one whose header is held in closed stays as it was
    // constructed.
    third->setExpanded(false);
    auto *busy = new QWidget;
    // The widget has no contents to give it a height, so the layout could squeeze the spinner's
    // parent to nothing without this minimum.
    busy->setMinimumHeight(60);
    layout->addWidget(busy);
    layout->addStretch();
    w.dock->setWidget(content);
    w.main.resize(700, 520);
    auto *spinner = new WaitingSpinnerWidget(busy, true, false);
    QTest::mouseClick(sw, Qt::LeftButton);
    QVERIFY(sw->isSwitchedOn());
    spinner->start();
    // Runs the event loop for a while, so the layout settles and the spinner can turn before the
    // picture is taken.
    QTest::qWait(150);
    QVERIFY(table->isVisible() && closedBody->isHidden());
    const QString file = FhTest::saveScreenshot(&w.main, QStringLiteral("dock_panel_widgets"));
    QVERIFY(!file.isEmpty());
    QVERIFY(QFileInfo(file).size() > 0);
}

QTEST_MAIN(tst_DockWidget)
#include "tst_dockwidget.moc"
