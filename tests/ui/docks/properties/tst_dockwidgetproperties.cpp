// The Properties dock in a main window on a real tour and controller. Panels
// are stand-ins registered as the panel libraries register theirs: each
// records the calls the dock makes, so the cases check which panel is shown,
// the title, which panels are refreshed and the shared solo mode.

#include "docktestfixture.h"
#include "propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhpanoramaelement.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "propertiespanelsignals.h"
#include "uitestsupport.h"

#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// QWidget comes first among the bases because moc needs the QObject side there. The panel does no
// work: it logs the dock's calls by name and keeps the last element and solo value it was given.
class StubPanel : public QWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    explicit StubPanel(int number, QWidget *parent) : QWidget(parent), number(number)
    {
        // Says which panel the dock shows, in its screenshot too.
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Stub panel %1").arg(number), this));
        layout->addStretch();
    }
    QWidget *panelWidget() override { return this; }
    // The relay is how the dock hears from a panel; this stub passes on the solo switch and
    // nothing else.
    void connectSignals(PropertiesPanelSignals *relay) override
    {
        connect(this, &StubPanel::signalToggleSoloMode, relay, &PropertiesPanelSignals::toggleSoloMode);
    }
    int number;
    // Calls in the order they came. setSoloMode is left out, so sharing the solo value does not
    // disturb comparisons of the whole list.
    QStringList calls;
    // Starts false while the dock's own default is true, so a true value here proves that the dock
    // handed it over.
    bool solo = false;
    // A QPointer, so it turns null if the element is deleted instead of dangling.
    QPointer<FhPanoramaElement> held;
    bool heldSet = false;

    // Plays the user's click on the solo switch. It leaves the panel's own value alone; that
    // changes just when the dock calls setSoloMode.
    void toggleSolo(bool v) { emit signalToggleSoloMode(v); }

public slots:
    void updateValues() override { calls << QStringLiteral("updateValues"); }
    void projectChanged() override { calls << QStringLiteral("projectChanged"); }
    void currentNodeChanged() override { calls << QStringLiteral("currentNodeChanged"); }
    void changeUnits() override { calls << QStringLiteral("changeUnits"); }
    void setSoloMode(bool v) override { solo = v; }
    void updateIfActive(FhPanoramaElement *element) override
    {
        held = element;
        heldSet = true;
        calls << QStringLiteral("updateIfActive");
    }

signals:
    void signalToggleSoloMode(bool);
};

// Stands in for the node tab switcher: records its tabs and, like the real
// one, reports the tab it turns to.
class StubTabs : public QWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QWidget *panelWidget() override { return this; }
    void connectSignals(PropertiesPanelSignals *relay) override
    {
        connect(this, &StubTabs::signalActivePanelChanged, relay, &PropertiesPanelSignals::activePanelChanged);
    }
    // Runs parallel to panels: entry i of both lists belongs to the same tab, in the order the
    // dock added them.
    QStringList tips;
    QList<int> panels;
    int current = 0;

    // Used directly as the user's click on a tab, and by activatePanel for a turn asked for by the
    // dock. The false tells the dock not to refresh the panel. current is set before the signal,
    // so a call coming back from the dock already sees the new tab.
    void chooseTab(int pp)
    {
        current = pp;
        emit signalActivePanelChanged(PropertiesPanel(pp), false);
    }

public slots:
    void addPanelTab(QWidget *panel, QIcon, QString title, PropertiesPanel value) override
    {
        // Takes over the page as a child, as a tab widget would, so it is deleted with the tabs.
        panel->setParent(this);
        tips << title;
        panels << value;
    }
    void activatePanel(PropertiesPanel value) override
    {
        // Ignores panels without a tab and the tab already showing. The second test ends the
        // circle in which the dock activates a tab, the tab reports it, and the dock activates it
        // again.
        if (panels.contains(value) && current != value)
            chooseTab(value);
    }

signals:
    void signalActivePanelChanged(PropertiesPanel p, bool updateValues);
};

namespace {

// Panels shown while the dock is being constructed. A QSignalSpy needs a finished dock and would
// come too late, so the project panel's factory hooks up the recording instead.
QList<int> g_shownAtConstruction;

void registerStubs(const QList<int> &numbers)
{
    // Each factory captures its number by value, because it is kept in the registry and runs long
    // after this loop has ended.
    for (int n : numbers)
        DockWidgetProperties::registerPanel(PropertiesPanel(n), [n](QSharedPointer<FhPanoProjectController>,
                                                                    QWidget *parent) -> PropertiesPanelInterface * {
            // The dock passes itself as the parent, which is what makes this cast valid.
            auto *dock = static_cast<DockWidgetProperties *>(parent);
            // Connected in one factory so that each switch is noted once. The dock is also the
            // context object, so the connection ends with it.
            if (n == PropertiesPanelProject)
                QObject::connect(dock, &DockWidgetProperties::signalActivePanelChanged, dock,
                                 [](PropertiesPanel pp) { g_shownAtConstruction << pp; });
            return new StubPanel(n, parent);
        });
}

} // namespace

class TstDockWidgetProperties : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void constructionEndsOnTheProjectTab();
    void activeElementShowsItsPanel_data();
    void activeElementShowsItsPanel();
    void clearingTheElementReturnsToTheNodeTabs();
    void backgroundSoundStaysInTheInputPanel();
    void ownValueDoesNothing();
    void soloModeIsShared();
    void soloModeIsKeptInTheSettings();
    void outputsSwitchOutputPanels();
    void panelsNotBuiltStayNull();
    void nodeTabsHoldTheNodePanels();
    void showingRefreshesTheShownPanel();

private:
    DockWidgetProperties *makeDock();
    // Null when the dock has not built the panel yet or when it is not a StubPanel; the cases use
    // that to check which panels exist. Needs a dock.
    StubPanel *stub(int pp) const { return qobject_cast<StubPanel *>(m_dock->panel(PropertiesPanel(pp))); }
    QString title() const { return m_dock->titleLabel()->text(); }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    DockWidgetProperties *m_dock = nullptr;
};

void TstDockWidgetProperties::init()
{
    using namespace DockFixture;
    m_settings.clear();
    g_shownAtConstruction.clear();
    m_tour = std::make_unique<Tour>();
    // The cases address n1's elements by index in this order: patch 0, point hotspot 1, polygon 2,
    // background sound 3, video 4. Inserting an element here shifts those numbers.
    const QString n1 = node(QStringLiteral("n1"),
                            patches({patch(0)}) + hotspots({point(QStringLiteral("H1"), QStringLiteral("{n2}")),
                                                            polygon(QStringLiteral("P1"))})
                                + sounds({backgroundSound(), media(QStringLiteral("V1"), QStringLiteral("video"))}));
    // Gives the master node two outputs, web first and thumbnail second, as
    // outputsSwitchOutputPanels expects.
    const QString master = QStringLiteral("<output><htmlcss><filename>out/index.html</filename></htmlcss>"
                                          "<thumb/></output>");
    QVERIFY(m_tour->load(tourXml({n1, node(QStringLiteral("n2"))}, master)));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    // Must come before makeDock, since the dock builds panels in its constructor. No tab switcher
    // is among them, so by default the dock shows the node panels directly;
    // nodeTabsHoldTheNodePanels registers one itself.
    registerStubs({2, 3, 4, 5, 6, 10, 11, 12, 13, 14});
}

void TstDockWidgetProperties::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    // The registry belongs to the class, not to a dock, so the factories would otherwise carry
    // over into the next case.
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

DockWidgetProperties *TstDockWidgetProperties::makeDock()
{
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(500, 600);
    m_tour->window.show();
    return m_dock;
}

void TstDockWidgetProperties::constructionEndsOnTheProjectTab()
{
    makeDock();
    QCOMPARE(m_dock->activePanel(), PropertiesPanelProject);
    // Four panels are built during construction, but just one switch may be reported, to the
    // project panel.
    QCOMPARE(g_shownAtConstruction, QList<int>{PropertiesPanelProject});
    QCOMPARE(title(), QStringLiteral(" - Project"));
    QCOMPARE(stub(2)->calls.first(), QStringLiteral("updateValues"));
    // The node tabs' panels exist from the start; the others wait for use.
    for (int pp : {2, 3, 10, 11})
        QVERIFY2(stub(pp), qPrintable(QString::number(pp)));
    for (int pp : {4, 5, 6, 12, 13, 14})
        QVERIFY2(!stub(pp), qPrintable(QString::number(pp)));
    QCOMPARE(m_dock->currentWidget(), stub(2));
    QCOMPARE(m_dock->objectName(), QStringLiteral("dockWidgetProperties"));
    // Gives the window time to paint before the screenshot.
    QTest::qWait(50);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("dockwidgetproperties"));
}

void TstDockWidgetProperties::activeElementShowsItsPanel_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("activatePanel");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("title");
    QTest::newRow("point-hotspot") << 1 << true << 5 << " - Point Hotspot";
    QTest::newRow("polygon-hotspot") << 2 << true << 5 << " - Polygon Hotspot";
    QTest::newRow("patch") << 0 << true << 4 << " - Patch";
    QTest::newRow("video") << 4 << true << 6 << " - Video";
    // Point hotspot 1 is made active without asking for its panel, so the dock stays on panel 11,
    // with its title.
    QTest::newRow("without-activating-stays") << 1 << false << 11 << " - Viewing Parameters";
}

void TstDockWidgetProperties::activeElementShowsItsPanel()
{
    QFETCH(int, index);
    QFETCH(bool, activatePanel);
    QFETCH(int, panel);
    QFETCH(QString, title);
    makeDock();
    // Starts on a tab other than the default, so a panel that stays can be told from a return to
    // Project.
    m_dock->setActivePanel(PropertiesPanelViewingParameters, true);
    QCOMPARE(stub(11)->calls.last(), QStringLiteral("updateValues"));
    if (!activatePanel) {
        // A hotspot panel that exists still receives the element.
        m_dock->setActivePanel(PropertiesPanelHotspot, false);
        m_dock->setActivePanel(PropertiesPanelViewingParameters, false);
    }
    QSignalSpy shown(m_dock, &DockWidgetProperties::signalActivePanelChanged);
    FhPanoramaElement *element = m_tour->element(QStringLiteral("n1"), index);
    m_tour->project()->setActivePanoramaElement(element, activatePanel);
    QCOMPARE(int(m_dock->activePanel()), panel);
    // The fetched column hides the member function of the same name, hence this->.
    QCOMPARE(this->title(), title);
    QCOMPARE(shown.count(), activatePanel ? 1 : 0);
    // In the row that does not activate, the panel column names the one that stays shown, 11; the
    // element must still reach the hotspot panel, 5.
    const int kindPanel = activatePanel ? panel : 5;
    QVERIFY(stub(kindPanel));
    QCOMPARE(stub(kindPanel)->held.data(), element);
    if (activatePanel)
        QCOMPARE(m_dock->currentWidget(), stub(panel));
}

void TstDockWidgetProperties::clearingTheElementReturnsToTheNodeTabs()
{
    makeDock();
    // User Data is picked first because a return to it shows that the last tab is remembered,
    // which a return to the default Project tab would not.
    m_dock->setActivePanel(PropertiesPanelUserdata, true);
    m_tour->project()->setActivePanoramaElement(m_tour->element(QStringLiteral("n1"), 1), true);
    QCOMPARE(m_dock->activePanel(), PropertiesPanelHotspot);
    m_tour->project()->setActivePanoramaElement(nullptr, true);
    // The active panel names the group of node tabs, while the effective panel resolves it to the
    // tab in use.
    QCOMPARE(m_dock->activePanel(), PropertiesPanelNodeTabs);
    QCOMPARE(m_dock->effectivePanel(), PropertiesPanelUserdata);
    QCOMPARE(title(), QStringLiteral(" - User Data"));
    QCOMPARE(m_dock->currentWidget(), stub(10));
}

void TstDockWidgetProperties::backgroundSoundStaysInTheInputPanel()
{
    makeDock();
    FhPanoramaElement *sound = m_tour->element(QStringLiteral("n1"), 3);
    // A null element would mean clearing the selection, and the case would then test something
    // else.
    QVERIFY(sound);
    stub(3)->calls.clear();
    m_tour->project()->setActivePanoramaElement(sound, true);
    QCOMPARE(m_dock->activePanel(), PropertiesPanelProject);
    QVERIFY(!stub(6));
    QCOMPARE(title(), QStringLiteral(" - Project"));
    emit m_tour->project()->activePanoramaElementEdited();
    // The edit reaches the input panel although Project is showing. As the log was cleared before
    // the sound became active, the list also shows that selecting it caused no call there.
    QCOMPARE(stub(3)->calls, QStringList{QStringLiteral("updateValues")});

    // Once the media panel exists it is handed the sound, but still not shown.
    m_tour->project()->setActivePanoramaElement(m_tour->element(QStringLiteral("n1"), 4), true);
    QCOMPARE(m_dock->activePanel(), PropertiesPanelMedia);
    // Leaves the media panel, which stays built; the sound must now reach it without bringing it
    // back to the front.
    m_dock->setActivePanel(PropertiesPanelInput, false);
    m_tour->project()->setActivePanoramaElement(sound, true);
    QCOMPARE(m_dock->activePanel(), PropertiesPanelInput);
    QCOMPARE(stub(6)->held.data(), sound);
}

void TstDockWidgetProperties::ownValueDoesNothing()
{
    makeDock();
    QSignalSpy shown(m_dock, &DockWidgetProperties::signalActivePanelChanged);
    stub(2)->calls.clear();
    m_dock->setActivePanel(PropertiesPanelProject, true);
    // Setting the panel that is already active neither reports a switch nor refreshes it, even
    // with the refresh flag set.
    QCOMPARE(shown.count(), 0);
    QVERIFY(stub(2)->calls.isEmpty());
    m_dock->setActivePanel(PropertiesPanelInput, true);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(stub(3)->calls.last(), QStringLiteral("updateValues"));
}

void TstDockWidgetProperties::soloModeIsShared()
{
    makeDock();
    // Output panels are built on first use; this makes panel 12 exist so that it takes part in the
    // sharing.
    m_dock->setActivePanel(PropertiesPanelWebOutput, false);
    for (int pp : {2, 3, 10, 11, 12})
        QVERIFY(stub(pp)->solo);
    stub(3)->toggleSolo(false);
    QCOMPARE(m_dock->soloMode(), false);
    for (int pp : {3, 10, 11, 12})
        QVERIFY2(!stub(pp)->solo, qPrintable(QString::number(pp)));
    // The project panel is not told of later changes; it gets the value when it is built, as
    // soloModeIsKeptInTheSettings shows.
    QVERIFY(stub(2)->solo);
    // An output panel made afterwards starts with the new value.
    m_dock->setActivePanel(PropertiesPanelAnimationOutput, false);
    QVERIFY(!stub(13)->solo);
}

void TstDockWidgetProperties::soloModeIsKeptInTheSettings()
{
    // Makes sure the value read back below was written by this case.
    QVERIFY(!QSettings().contains(QStringLiteral("output/solomode")));
    makeDock();
    stub(10)->toggleSolo(false);
    delete m_dock;
    m_dock = nullptr;
    // A missing key would read as false too, so the second dock carries the proof: without a
    // stored value it would start with solo mode on.
    QCOMPARE(QSettings().value(QStringLiteral("output/solomode")).toBool(), false);
    makeDock();
    QVERIFY(!m_dock->soloMode());
    QVERIFY(!stub(2)->solo);
}

void TstDockWidgetProperties::outputsSwitchOutputPanels()
{
    makeDock();
    const QList<HlvConfigPanoramaOutputItem *> items =
        m_tour->project()->masterNode()->config()->output()->items();
    QCOMPARE(items.size(), 2);
    HlvConfigPanoramaOutputItem *web = items.at(0);
    HlvConfigPanoramaOutputItem *thumb = items.at(1);

    m_tour->project()->setActiveOutput(web, false);
    // From a node panel, choosing an output without asking for activation leaves the panel alone.
    QCOMPARE(m_dock->activePanel(), PropertiesPanelProject);
    m_tour->project()->setActiveOutput(web, true);
    QCOMPARE(m_dock->activePanel(), PropertiesPanelWebOutput);
    QCOMPARE(title(), QStringLiteral(" - Web Output"));
    // With an output panel showing, another output switches even without asking.
    m_tour->project()->setActiveOutput(thumb, false);
    QCOMPARE(m_dock->activePanel(), PropertiesPanelTransformationOutput);
    stub(14)->calls.clear();
    // A refresh from outside goes to the panel showing, here the one for the thumbnail.
    m_dock->updateValues();
    QCOMPARE(stub(14)->calls, QStringList{QStringLiteral("updateValues")});
    // With no output left to show, the dock falls back from the output panel to the Project tab,
    // again without being asked.
    m_tour->project()->setActiveOutput(nullptr, false);
    QCOMPARE(m_dock->activePanel(), PropertiesPanelProject);
    QCOMPARE(title(), QStringLiteral(" - Project"));
}

void TstDockWidgetProperties::panelsNotBuiltStayNull()
{
    // Undoes the registration made in init(), so the dock finds no factory at all.
    DockFixture::forgetPropertyPanels();
    makeDock();
    QCOMPARE(m_dock->activePanel(), PropertiesPanelProject);
    QCOMPARE(title(), QStringLiteral(" - Project"));
    QVERIFY(!m_dock->currentWidget());
    m_tour->project()->setActivePanoramaElement(m_tour->element(QStringLiteral("n1"), 1), true);
    // The active panel is a state of its own and changes even when there is no widget to show for
    // it.
    QCOMPARE(m_dock->activePanel(), PropertiesPanelHotspot);
    // No hotspot panel holds the hotspot, so the title has nothing to name.
    QCOMPARE(title(), QStringLiteral(" - Project"));
    // With no panel built, these calls have nobody to pass on to and must simply return.
    m_dock->updateValues();
    m_dock->changeUnits();
    m_dock->openTargetPointing();
    emit m_tour->project()->panoramaProjectInitialized();
    // A newly initialized project takes the dock away from the hotspot panel and back to the node
    // tabs.
    QCOMPARE(m_dock->activePanel(), PropertiesPanelNodeTabs);
}

void TstDockWidgetProperties::nodeTabsHoldTheNodePanels()
{
    // Registered before the dock is made, because the dock fills the switcher with its four pages
    // while it is constructed.
    DockWidgetProperties::registerPanel(PropertiesPanelNodeTabs,
                                        [](QSharedPointer<FhPanoProjectController>,
                                           QWidget *parent) -> PropertiesPanelInterface * {
                                            return new StubTabs(parent);
                                        });
    makeDock();
    auto *tabs = qobject_cast<StubTabs *>(m_dock->panel(PropertiesPanelNodeTabs));
    QVERIFY(tabs);
    // The parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE(tabs->tips, (QStringList{"Project", "Panorama", "User Data", "Viewing Parameters"}));
    QCOMPARE(tabs->panels, (QList<int>{2, 3, 10, 11}));
    // With a switcher the dock's widget is the switcher itself, not the panel in its current tab
    // as in the other cases.
    QCOMPARE(m_dock->currentWidget(), tabs);
    QCOMPARE(tabs->current, int(PropertiesPanelProject));

    // Turning to a tab from the dock reports the switch once.
    QSignalSpy shown(m_dock, &DockWidgetProperties::signalActivePanelChanged);
    m_dock->setActivePanel(PropertiesPanelViewingParameters, true);
    // The dock turns the tab and the tab reports back to the dock; that echo must not count as a
    // second switch.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(tabs->current, int(PropertiesPanelViewingParameters));

    // A tab the user picks shows without a refresh.
    stub(10)->calls.clear();
    tabs->chooseTab(PropertiesPanelUserdata);
    QCOMPARE(m_dock->activePanel(), PropertiesPanelUserdata);
    QCOMPARE(title(), QStringLiteral(" - User Data"));
    // The tab's signal carried false, so the panel is shown without updateValues.
    QVERIFY(stub(10)->calls.isEmpty());
    QCOMPARE(m_dock->currentWidget(), tabs);
}

void TstDockWidgetProperties::showingRefreshesTheShownPanel()
{
    makeDock();
    // The false avoids a refresh now, and the logs are cleared after hiding, so what follows comes
    // from showing the dock again.
    m_dock->setActivePanel(PropertiesPanelUserdata, false);
    m_dock->hide();
    stub(10)->calls.clear();
    stub(2)->calls.clear();
    m_dock->show();
    QCOMPARE(stub(10)->calls, QStringList{QStringLiteral("updateValues")});
    QVERIFY(stub(2)->calls.isEmpty());
    // The project window refreshes the dock after every undo step the same way.
    m_dock->updateValues();
    // One call from show() and one from this update make two.
    QCOMPARE(stub(10)->calls.size(), 2);
}

QTEST_MAIN(TstDockWidgetProperties)
#include "tst_dockwidgetproperties.moc"
