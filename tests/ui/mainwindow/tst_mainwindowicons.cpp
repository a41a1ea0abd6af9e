// The icons of the project window as a user sees them: every action of the
// window, its tool bar buttons, its menus with icons and its docks' toggles
// show a picture, read from the real window as window mode builds it.

#include "dlgpanomainwindow.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhdockfactory.h"
#include "fhglobalshortcuts.h"
#include "halvoraapplication.h"
#include "uitestsupport.h"

#include <QAction>
#include <QDir>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>

namespace {

// An icon made from a path that cannot be read is still not null, so isNull() alone would accept
// it. Asking for a 32 by 32 pixmap makes the icon load its picture, and that pixmap is null when
// there is none.
bool shows(const QIcon &icon)
{
    return !icon.isNull() && !icon.pixmap(QSize(32, 32)).isNull();
}

// Searches depth first and compares a menu's own title before going into its submenus, so the
// first match in menu order wins. The title must match exactly, and nullptr means no menu at any
// depth has it.
QMenu *findMenu(const QList<QAction *> &actions, const QString &title)
{
    for (QAction *a : actions) {
        QMenu *menu = a->menu();
        if (!menu)
            continue;
        if (menu->title() == title)
            return menu;
        if (QMenu *inner = findMenu(menu->actions(), title))
            return inner;
    }
    return nullptr;
}

} // namespace

class TestMainWindowIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void actionShowsItsIcon_data();
    void actionShowsItsIcon();
    void menuShowsItsIcon_data();
    void menuShowsItsIcon();
    void everyToolBarButtonHasAPicture();
    void everyDockWithAnIconShowsIt();

private:
    // One window serves all the test functions. The QPointer turns null if the window is destroyed
    // earlier, and the delete in cleanupTestCase() then does nothing.
    QPointer<DlgPanoMainWindow> m_window;
};

void TestMainWindowIcons::initTestCase()
{
    // Cleared before the window is constructed, so that its constructor finds no stored values
    // from an earlier run.
    QSettings().clear();
    m_window = new DlgPanoMainWindow(0, nullptr);
    m_window->resize(1600, 900);
    m_window->show();
    // A failure here makes Qt Test skip the test functions, so none of them runs against a window
    // that never appeared.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestMainWindowIcons::cleanupTestCase()
{
    delete m_window.data();
}

void TestMainWindowIcons::actionShowsItsIcon_data()
{
    QTest::addColumn<QString>("key");
    // Every action of the window that carries an icon, by its key.
    for (const char *key :
         {"Main_NewProject", "Main_OpenProject", "Main_SaveProject", "Main_SaveProjectAs", "Main_Settings",
          "Main_ExitApplication", "Main_ElementPanorama", "Main_ElementPatches",
          "Main_ElementPointHotspots", "Main_ElementPolyHotspots", "Main_ElementSounds", "Main_ElementImages",
          "Main_ElementVideos", "Main_ElementWebElements", "Main_ElementLensFlare", "Main_SkinEditor",
          "Main_SkinEditorOutput", "Main_QuickShare", "Main_WebServer", "Main_NextPano", "Main_PreviousPano",
          "Add Panorama", "Main_MasterNode", "Main_AnimationPlayPause", "Main_AnimationBegin", "Main_AnimationEnd",
          "Main_AnimationMute", "Main_CloudBrowser", "Main_CloudDashboard", "Main_Animation", "Main_TourMap",
          "Main_StreetView", "Main_History", "Main_ListView", "Main_Output", "Main_Overview", "Main_Properties",
          "Main_TourBrowser", "Main_ViewerSettings", "About Halvora", "Main_Help", "Main_Input",
          "Main_GenerateOutput"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

void TestMainWindowIcons::actionShowsItsIcon()
{
    QFETCH(QString, key);
    QAction *action = m_window->action(key);
    // Checked before the icon is read: an unknown key fails under its own name instead of
    // dereferencing null.
    QVERIFY2(action, qPrintable(key));
    QVERIFY2(shows(action->icon()), qPrintable(key + QStringLiteral(" shows no icon")));
}

void TestMainWindowIcons::menuShowsItsIcon_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("Undo") << "action" << "undo";
    QTest::newRow("Redo") << "action" << "redo";
    QTest::newRow("Automatic Linking") << "menu" << "Automatic Linking";
    QTest::newRow("Add Track") << "menu" << "Add Track";
    QTest::newRow("Remove Track") << "menu" << "Remove Track";
}

void TestMainWindowIcons::menuShowsItsIcon()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QIcon icon;
    if (kind == QLatin1String("action")) {
        // Under the kind "action" just the name "undo" is told apart; any other name, such as
        // "redo", takes the redo action.
        QAction *a = name == QLatin1String("undo") ? m_window->undoAction() : m_window->redoAction();
        QVERIFY(a);
        icon = a->icon();
    } else {
        QMenu *menu = findMenu(m_window->menuBar()->actions(), name);
        QVERIFY2(menu, qPrintable(name));
        icon = menu->icon();
    }
    QVERIFY(shows(icon));
}

void TestMainWindowIcons::everyToolBarButtonHasAPicture()
{
    QToolBar *bar = m_window->findChild<QToolBar *>(QStringLiteral("maintoolbar"));
    QVERIFY(bar);
    QStringList missing;
    int buttons = 0;
    for (QAction *a : bar->actions()) {
        // widgetForAction() can also return a widget that is no tool button, such as an embedded
        // field. The cast gives null for it and the action is passed over.
        if (a->isSeparator() || !qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            continue;
        ++buttons;
        // Names are collected rather than checked one by one, so a single button without a picture
        // does not hide the ones after it.
        if (!shows(a->icon()))
            missing << a->text();
    }
    // Without this check a bar with no buttons would pass, since the list of missing pictures
    // would be empty too.
    QVERIFY(buttons > 0);
    QCOMPARE(missing, QStringList());
    // A drawn button differs from its empty background.
    QToolButton *input = qobject_cast<QToolButton *>(bar->widgetForAction(m_window->action("Main_Input")));
    QVERIFY(input);
    const QImage shot = input->grab().toImage();
    // The corner pixel stands for the background. The scan ends at the first pixel of another
    // colour; a button painted in one flat colour leaves drawn false.
    const QRgb corner = shot.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < shot.height() && !drawn; ++y)
        for (int x = 0; x < shot.width() && !drawn; ++x)
            drawn = shot.pixel(x, y) != corner;
    QVERIFY(drawn);
    QVERIFY(!FhTest::saveScreenshot(bar, QStringLiteral("mainwindow-toolbar")).isEmpty());
}

void TestMainWindowIcons::everyDockWithAnIconShowsIt()
{
    for (const FhDockKind &kind : FhDockFactory::kinds()) {
        // Kinds without an icon path are passed over. For the others the picture is loaded from
        // the path itself, and a failure names the kind.
        if (kind.iconPath.isEmpty())
            continue;
        QVERIFY2(shows(QIcon(kind.iconPath)), qPrintable(kind.name));
    }
}

int main(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("mainwindowicons");
    if (home.isEmpty())
        return 2;
    // Set before the application exists, so a question raised while it starts also gets its
    // default answer.
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    int result = 0;
    {
        // The inner scope destroys the test and the application before the home folder is removed
        // below.
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        // The window class keeps a pointer into app, so it is set before initTestCase() builds the
        // window and reset before app goes out of scope; otherwise it would dangle.
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        TestMainWindowIcons test;
        result = QTest::qExec(&test, argc, argv);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}

#include "tst_mainwindowicons.moc"
