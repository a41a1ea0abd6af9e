// The Properties dock with the real panels on a real tour and controller: the
// refreshes the dock passes to a panel and the announcements a panel passes
// through the dock reach their other end. The user edits, undoes, clicks a
// solo button or picks a file; the cases check what the panels show, the
// dock's signals and the shared solo mode.

#include "docktestfixture.h"
#include "propertypanelsfixture.h"
#include "animationpropertieswidget.h"
#include "dockwidgetproperties.h"
#include "fhcollapseheader.h"
#include "fhpanoramaelementclip.h"
#include "fhfilelabel.h"
#include "fhpropspanel.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "mainwindowresources.h"
#include "outputpanels.h"
#include "panoramapropertieswidget.h"
#include "projectpropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"
#include "viewingparameterspropertieswidget.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// Drives the dock the way the project window does. Each case calls open() for a tour of two nodes
// in a shown window, then show() to bring up a panel; control(), shown() and change() then treat a
// spin box and a line edit alike, so one test body serves several panels. Edits run from the
// keyboard through the panel to the undo stack, and from its index change back to the dock. init()
// registers the panel factories before open() makes a dock, and cleanup() takes the dock down
// before the tour it works on.
class TstDockWidgetPropertiesPanels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void undoShowsTheModelsValue_data();
    void undoShowsTheModelsValue();
    void soloModeReachesEveryPanel_data();
    void soloModeReachesEveryPanel();
    void newInputFileReachesTheWindow();
    void savingElsewhereMovesTheFileBase();
    void undoOfAClipEditShowsTheModelsValue();

private:
    // Call this before show(), which needs m_dock. n1More is added inside the first node only, so
    // a case can give the current node a clip and leave the second as it is.
    void open(const QString &n1More = QString());
    // Shows pp's panel as the user gets there: the node tabs' panels by their
    // tab, the web output by choosing the output.
    FhPropsPanel *show(PropertiesPanel pp);
    // The control of each row that the user changes, and what it shows.
    QWidget *control(PropertiesPanel pp) const;
    // Both helpers expect a QLineEdit or a QDoubleSpinBox, the kinds of editor that control()
    // hands out for the panels in the undo table.
    static QString shown(QWidget *control);
    static void change(QWidget *control);

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // A child of the tour's window, but deleted by cleanup() itself so that it goes before the
    // tour.
    DockWidgetProperties *m_dock = nullptr;
};

void TstDockWidgetPropertiesPanels::init()
{
    // Every case starts from empty settings, so nothing stored by an earlier one decides the
    // result; the solo case, for instance, expects the mode to be on at the start.
    m_settings.clear();
    // The panels' icons ship with the project window's pictures, which the
    // program loads with its first window.
    initMainWindowResources();
    m_tour = std::make_unique<DockFixture::Tour>();
    // Registered anew for every case because cleanup() forgets the registrations again. It has to
    // come before open(), where the dock is made.
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    registerOutputPanels(&DockWidgetProperties::registerPanel);
}

void TstDockWidgetPropertiesPanels::cleanup()
{
    // The dock is connected to the undo stack and holds the controller, so it goes while both are
    // still there. Deleting a child also takes it out of its parent window, so the window does not
    // delete it a second time.
    delete m_dock;
    // A case that stops before open() makes a dock then leaves cleanup() a null pointer, on which
    // delete does nothing.
    m_dock = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

void TstDockWidgetPropertiesPanels::open(const QString &n1More)
{
    using namespace DockFixture;
    // Both nodes get the same view. The pan range of 0 to 360 matters to change(): the 45 it types
    // lies inside the range and differs from the start value 0, so the edit is neither clamped nor
    // without effect.
    const QString view = QStringLiteral("<viewingparameter><projection>rectilinear</projection>"
                                        "<pan><min>0</min><max>360</max><start>0</start></pan>"
                                        "<tilt><min>-90</min><max>90</max><start>0</start></tilt>"
                                        "<fov><min>5</min><max>120</max><start>90</start></fov>"
                                        "</viewingparameter>");
    // The one output of the project; show() makes it the active output to reach the web output
    // panel.
    const QString master = QStringLiteral("<output><htmlcss><filename>out/index.html</filename></htmlcss></output>");
    QVERIFY(m_tour->load(
        tourXml({node(QStringLiteral("n1"), view + n1More), node(QStringLiteral("n2"), view)}, master)));
    // The panels show the current node, and n1 is the one that carries n1More.
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(520, 900);
    m_tour->window.show();
    // The cases check visibility, set the focus and click at positions, all of which need a window
    // that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    // As the project window does after every push, undo and redo.
    connect(m_tour->undo(), &QUndoStack::indexChanged, m_dock, &DockWidgetProperties::updateValues);
}

// Returns null when the panel is of another type or when the dock ended up showing something else,
// so a caller only has to check the pointer.
FhPropsPanel *TstDockWidgetPropertiesPanels::show(PropertiesPanel pp)
{
    if (pp == PropertiesPanelWebOutput)
        m_tour->project()->setActiveOutput(m_tour->project()->masterNode()->config()->output()->items().value(0),
                                           true);
    else
        m_dock->setActivePanel(pp);
    auto *panel = qobject_cast<FhPropsPanel *>(m_dock->panel(pp));
    // Asking for a panel is not proof that it is shown, so the panel in effect is compared as
    // well.
    if (!panel || m_dock->effectivePanel() != pp)
        return nullptr;
    // Rows in a collapsed section are hidden and could not take the focus or the keys that
    // change() sends.
    for (FhCollapseHeader *h : panel->collapseHeaders())
        h->setExpanded(true);
    // Lets pending layout work run, so that the header positions used for a click are the final
    // ones.
    QCoreApplication::processEvents();
    return panel;
}

// Knows the panels of undoShowsTheModelsValue_data() and gives null for others or when the row is
// not found. Two panels hand out their editor directly; the viewing parameters are searched by
// label.
QWidget *TstDockWidgetPropertiesPanels::control(PropertiesPanel pp) const
{
    auto *panel = qobject_cast<FhPropsPanel *>(m_dock->panel(pp));
    if (!panel)
        return nullptr;
    if (auto *input = qobject_cast<PanoramaPropertiesWidget *>(panel))
        return input->pitch();
    if (auto *settings = qobject_cast<ProjectPropertiesWidget *>(panel))
        return settings->authorEdit();
    if (pp == PropertiesPanelViewingParameters) {
        // The pan box of the first section, Default View.
        auto *grid = qobject_cast<QGridLayout *>(panel->panelLayout()->itemAt(1)->widget()->layout());
        // The grid check sits in the loop condition: if the section has another kind of layout the
        // loop does not run and the method ends with null.
        for (int r = 0; grid && r < grid->rowCount(); ++r) {
            // A cell without an item gives null, and a row may start with something other than a
            // label; both are passed over.
            QLayoutItem *first = grid->itemAtPosition(r, 0);
            auto *l = first ? qobject_cast<QLabel *>(first->widget()) : nullptr;
            // The label stands in column 0 and its editor beside it in column 1. The text is
            // compared in full, colon included.
            if (l && l->text() == QLatin1String("Pan:"))
                return grid->itemAtPosition(r, 1)->widget();
        }
    }
    return nullptr;
}

QString TstDockWidgetPropertiesPanels::shown(QWidget *control)
{
    if (auto *line = qobject_cast<QLineEdit *>(control))
        return line->text();
    // The text rather than the value, so that a difference in decimals or suffix after undo would
    // show too.
    return qobject_cast<QDoubleSpinBox *>(control)->text();
}

// Real key events make the widget go through the same editing signals as for a user; Return ends
// the edit, on which both kinds of widget emit editingFinished.
void TstDockWidgetPropertiesPanels::change(QWidget *control)
{
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("Bo"));
        QTest::keyClick(line, Qt::Key_Return);
        return;
    }
    auto *spin = qobject_cast<QDoubleSpinBox *>(control);
    spin->setFocus();
    // Selecting first makes the typed digits replace the old number instead of being inserted into
    // it.
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("45"));
    QTest::keyClick(spin, Qt::Key_Return);
}

void TstDockWidgetPropertiesPanels::undoShowsTheModelsValue_data()
{
    QTest::addColumn<int>("panel");
    // The text of the single command that the edit must leave on the undo stack.
    QTest::addColumn<QString>("undoText");
    QTest::newRow("viewing-parameters") << int(PropertiesPanelViewingParameters) << "Modify Default Pan";
    QTest::newRow("panorama") << int(PropertiesPanelInput) << "Edit Leveling Pitch";
    QTest::newRow("project") << int(PropertiesPanelProject) << "Modify Project Settings";
}

void TstDockWidgetPropertiesPanels::undoShowsTheModelsValue()
{
    QFETCH(int, panel);
    QFETCH(QString, undoText);
    const auto pp = PropertiesPanel(panel);
    open();
    QVERIFY(show(pp));
    QWidget *c = control(pp);
    QVERIFY(c);
    const QString before = shown(c);
    change(c);
    // Several key presses and a Return make one undo step, not one for each key.
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    const QString after = shown(c);
    // Without this an edit that changed nothing would let both comparisons below pass.
    QVERIFY(after != before);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("dockwidgetpropertiespanels-%1")
                                                .arg(QString::fromLatin1(QTest::currentDataTag())));

    // Nothing refreshes the panel by hand here; the stack's index change reaches updateValues()
    // through the connection made in open(). The control is the one found before the edit, so a
    // refresh has to update it in place.
    m_tour->undo()->undo();
    QCOMPARE(shown(c), before);
    m_tour->undo()->redo();
    QCOMPARE(shown(c), after);
}

void TstDockWidgetPropertiesPanels::soloModeReachesEveryPanel_data()
{
    QTest::addColumn<int>("panel");
    QTest::newRow("panorama") << int(PropertiesPanelInput);
    QTest::newRow("user-data") << int(PropertiesPanelUserdata);
    QTest::newRow("web-output") << int(PropertiesPanelWebOutput);
}

void TstDockWidgetPropertiesPanels::soloModeReachesEveryPanel()
{
    QFETCH(int, panel);
    open();
    // The click below toggles the mode, so the case only means something if it starts switched on.
    QVERIFY(m_dock->soloMode());
    // Every panel that shares the mode exists before the click.
    QVERIFY(show(PropertiesPanelWebOutput));
    FhPropsPanel *source = show(PropertiesPanel(panel));
    QVERIFY(source);
    FhCollapseHeader *header = source->collapseHeaders().value(0);
    QVERIFY(header && header->isVisible());
    // The position is in the header's own coordinates, at the middle of the zone that reacts to a
    // solo click.
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, header->soloZone().center());
    // The check follows the path of the change: first the clicked panel, then the dock, then the
    // other panels and each of their headers.
    QVERIFY(!source->soloMode());

    QVERIFY(!m_dock->soloMode());
    // The viewing parameters are not a source in the data table, but they must follow the mode as
    // well.
    for (PropertiesPanel pp : {PropertiesPanelInput, PropertiesPanelUserdata, PropertiesPanelViewingParameters,
                               PropertiesPanelWebOutput}) {
        auto *p = qobject_cast<FhPropsPanel *>(m_dock->panel(pp));
        QVERIFY2(p && !p->soloMode(), qPrintable(QString::number(pp)));
        for (FhCollapseHeader *h : p->collapseHeaders())
            QVERIFY2(!h->isSoloMode(), qPrintable(QString::number(pp)));
    }
}

void TstDockWidgetPropertiesPanels::newInputFileReachesTheWindow()
{
    open();
    auto *panel = qobject_cast<PanoramaPropertiesWidget *>(show(PropertiesPanelInput));
    QVERIFY(panel);
    // Made after the panel is shown, so that signals from loading and showing are not counted.
    QSignalSpy changed(m_dock, &DockWidgetProperties::signalInputImageChanged);
    panel->fileEdit()->setFile(QStringLiteral("other.jpg"));
    // The file is set from code, so the signal that ends a user's choice is sent by hand; the
    // panel's handling of it is what the checks below see.
    emit panel->fileEdit()->editingFinished();
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Change Input File")});
    QCOMPARE(m_tour->project()->currentNode()->config()->input()->filename(), QStringLiteral("other.jpg"));
    QCOMPARE(changed.count(), 1);
}

void TstDockWidgetPropertiesPanels::savingElsewhereMovesTheFileBase()
{
    open();
    auto *panel = qobject_cast<PanoramaPropertiesWidget *>(show(PropertiesPanelInput));
    QVERIFY(panel);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The base must lie outside the new folder beforehand, or the check after saving would prove
    // nothing.
    QVERIFY(!panel->fileEdit()->basePath.startsWith(dir.path()));
    // Saving under a new name in another folder moves the base of relative files.
    QCOMPARE(m_tour->project()->save(dir.filePath(QStringLiteral("tour.hlvr")), FhProgressSPtr()), 0);
    QVERIFY2(panel->fileEdit()->basePath.startsWith(dir.path()), qPrintable(panel->fileEdit()->basePath));
    // The panel must agree with the project on the whole path, not just on the folder it starts
    // with.
    QCOMPARE(panel->fileEdit()->basePath, m_tour->project()->basePath(true));
}

void TstDockWidgetPropertiesPanels::undoOfAClipEditShowsTheModelsValue()
{
    // In this tour a length of 100 shows as 10.0 seconds in the panel.
    open(QStringLiteral("<clip><title>Clip01</title><length>100</length></clip>"));
    FhPanoramaElementClip *element = nullptr;
    // Keeps the first clip element found; later elements leave it unchanged.
    for (FhPanoramaElement *e : m_tour->project()->currentNode()->elements())
        element = element ? element : qobject_cast<FhPanoramaElementClip *>(e);
    QVERIFY(element);
    m_tour->project()->setActivePanoramaElement(element, true);
    // The dock changes to the animation panel by itself when the element becomes active; the case
    // does not ask for it.
    QCOMPARE(m_dock->activePanel(), PropertiesPanelAnimation);
    auto *panel = qobject_cast<AnimationPropertiesWidget *>(m_dock->currentWidget());
    QVERIFY(panel);
    QDoubleSpinBox *seconds = panel->seconds();
    QCOMPARE(seconds->value(), 10.0);
    seconds->setFocus();
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("12.5"));
    QTest::keyClick(seconds, Qt::Key_Return);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Change Clip Duration")});

    // The clip's own change signal refreshes the panel; the window's refresh
    // after undo leaves element panels alone.
    m_tour->undo()->undo();
    // Model and panel are checked separately, so a failure tells whether the undo or the refresh
    // went wrong.
    QCOMPARE(m_tour->project()->currentNode()->config()->clipByTitle(QStringLiteral("Clip01"))->length(), 100);
    QCOMPARE(seconds->value(), 10.0);
    m_tour->undo()->redo();
    QCOMPARE(seconds->value(), 12.5);
}

QTEST_MAIN(TstDockWidgetPropertiesPanels)
#include "tst_dockwidgetpropertiespanels.moc"
