// The node tab switcher inside the real Properties dock on a real tour: the
// user clicks the icon tabs and the dock follows without a refresh.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "nodepropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// A panel that answers nothing, for the tabs this test does not look into.
class PlainPanel : public QWidget, public PropertiesPanelInterface
{
public:
    using QWidget::QWidget;
    // The object is both the widget and the interface, so it hands out itself.
    QWidget *panelWidget() override { return this; }
};

// Every case starts on a fresh dock at node n1 and reaches the switcher through tabs(). The checks
// compare three things that have to agree: the tab widget, the switcher's active panel and the
// dock.
class TstNodePropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabsAreIconsWithTips();
    void clickingATabSwitchesTheDock_data();
    void clickingATabSwitchesTheDock();
    void activatingAPanelWithoutTabChangesNothing();

private:
    // Asked of the dock on each call, so no pointer outlives a case. The result is null if another
    // class is registered for the id.
    NodePropertiesWidget *tabs() const
    {
        return qobject_cast<NodePropertiesWidget *>(m_dock->panel(PropertiesPanelNodeTabs));
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // A child of the tour's window, yet deleted by hand in cleanup().
    DockWidgetProperties *m_dock = nullptr;
};

void TstNodePropertiesWidget::init()
{
    using namespace DockFixture;
    m_settings.clear();
    m_tour = std::make_unique<Tour>();
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2"))})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    // Panels of the tabs this test does not look into.
    for (PropertiesPanel pp : {PropertiesPanelProject, PropertiesPanelInput, PropertiesPanelUserdata}) {
        // The cast is needed because PlainPanel has two bases: it moves the pointer to the
        // interface part, the type the dock works with.
        DockWidgetProperties::registerPanel(pp, [pp](QSharedPointer<FhPanoProjectController>, QWidget *parent) {
                auto *w = new PlainPanel(parent);
                w->setObjectName(QStringLiteral("panel%1").arg(int(pp)));
                return static_cast<PropertiesPanelInterface *>(w);
            });
    }
    // Built after the registrations, as it gets its panels from them.
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(500, 600);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
}

void TstNodePropertiesWidget::cleanup()
{
    // The dock goes first, as it uses the tour's controller and sits in the tour's window.
    // Deleting it also takes it off the window's list of children, so it is not deleted twice.
    delete m_dock;
    m_dock = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

void TstNodePropertiesWidget::tabsAreIconsWithTips()
{
    NodePropertiesWidget *t = tabs();
    QVERIFY(t);
    // The switcher itself is the dock's current widget; it stays so below while its tabs change.
    QCOMPARE(m_dock->currentWidget(), t);
    QTabWidget *w = t->tabWidget();
    QCOMPARE(w->iconSize(), QSize(30, 30));
    QCOMPARE(w->count(), 4);
    QStringList tips;
    for (int i = 0; i < w->count(); ++i) {
        // With no text on the tabs, the tool tip is the only name a user gets.
        QVERIFY(w->tabText(i).isEmpty());
        tips << w->tabToolTip(i);
    }
    QCOMPARE(tips, (QStringList{"Project", "Panorama", "User Data", "Viewing Parameters"}));
    QCOMPARE(t->activePanel(), PropertiesPanelProject);
    QCOMPARE(w->currentIndex(), 0);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("nodepropertieswidget"));
}

void TstNodePropertiesWidget::clickingATabSwitchesTheDock_data()
{
    // The tab is an index in the order of the tips above. Tab 0 has no row, as it is already open
    // at the start and a click would change nothing.
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("title");
    QTest::newRow("panorama") << 1 << int(PropertiesPanelInput) << QStringLiteral(" - Panorama");
    QTest::newRow("user data") << 2 << int(PropertiesPanelUserdata) << QStringLiteral(" - User Data");
    QTest::newRow("viewing parameters") << 3 << int(PropertiesPanelViewingParameters)
                                        << QStringLiteral(" - Viewing Parameters");
}

void TstNodePropertiesWidget::clickingATabSwitchesTheDock()
{
    QFETCH(int, tab);
    QFETCH(int, panel);
    QFETCH(QString, title);
    NodePropertiesWidget *t = tabs();
    QSignalSpy reported(t, &NodePropertiesWidget::signalActivePanelChanged);
    QTabBar *bar = t->tabWidget()->tabBar();
    // A click on the middle of the tab itself takes the same way as a user's; setting the index
    // from code would not.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).value<PropertiesPanel>(), PropertiesPanel(panel));
    // The second argument is false when the change comes from a click.
    QCOMPARE(reported.at(0).at(1).toBool(), false);
    QCOMPARE(t->activePanel(), PropertiesPanel(panel));
    // Dock, title and switcher have to agree straight after the click, with no refresh called
    // here.
    QCOMPARE(m_dock->activePanel(), PropertiesPanel(panel));
    QCOMPARE(m_dock->titleLabel()->text(), title);
    QCOMPARE(m_dock->currentWidget(), t);
    QCOMPARE(t->tabWidget()->currentIndex(), tab);
}

void TstNodePropertiesWidget::activatingAPanelWithoutTabChangesNothing()
{
    NodePropertiesWidget *t = tabs();
    // Starts on the last tab, so that a fall back to the first would be noticed.
    t->activatePanel(PropertiesPanelViewingParameters);
    QCOMPARE(t->tabWidget()->currentIndex(), 3);
    // Created after the first activation, so that only the two calls below could add to it.
    QSignalSpy reported(t, &NodePropertiesWidget::signalActivePanelChanged);
    // Neither this panel nor PropertiesPanelNone has a tab among the four.
    t->activatePanel(PropertiesPanelHotspot);
    t->activatePanel(PropertiesPanelNone);
    QCOMPARE(t->tabWidget()->currentIndex(), 3);
    QCOMPARE(t->activePanel(), PropertiesPanelViewingParameters);
    QVERIFY(reported.isEmpty());
}

QTEST_MAIN(TstNodePropertiesWidget)
#include "tst_nodepropertieswidget.moc"
