// The lens flare panel inside the real Properties dock on a real tour: the
// user picks flare types, steps the position and ticks Lock; the cases check
// the undo steps, their merge ids, the stored lens flare and undo.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhcolorbutton.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "lensflarepropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

// The fixed values are the baselines the cases count from: pan 20 becomes 22 after two steps up,
// and alpha 100 becomes 99 after one step down. Changing them here means changing those
// expectations too.
QString flare(const QString &id, const QString &type, bool locked = false)
{
    return QStringLiteral("<lensflare><id>%1</id><lensflaretype>%2</lensflaretype><blinding>100</blinding>"
                          "<alpha>100</alpha><locked>%3</locked><position><pan>20</pan><tilt>5</tilt></position>"
                          "</lensflare>")
        .arg(id, type, locked ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

// Each case runs between init(), which builds a fresh tour, and cleanup(), which tears it down. In
// between, load() puts one flare in the tour, makes it the active element and hands back its
// panel; the case then drives the panel's widgets and compares the undo stack, the panel and
// stored().
class TstLensflarePropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typeShowsTheColourForGenericFlares_data();
    void typeShowsTheColourForGenericFlares();
    void unchangedIdSendsNothing();
    void panStepsFoldUntilTheLockChanges();
    void lockedFlareDisablesThePosition();
    void masterFlareIsEditedOnTheMasterNode();

private:
    // Callers pass either a node flare or a master flare. If both were given, the node flare would
    // be the one made active. The result is null when loading, showing or selecting the panel
    // fails, so callers check it first.
    LensflarePropertiesWidget *load(const QString &nodeFlare, const QString &masterFlare = QString());
    QString stored(const QString &id, const QString &path) const;
    // The merge id of the last step; an id change of a point hotspot is a
    // macro whose first step carries it.
    int lastCommandId() const
    {
        // With an empty stack the index is -1, for which QUndoStack returns null. The -2 returned
        // then cannot be confused with -1, the id of a QUndoCommand that does not merge.
        const QUndoCommand *c = m_tour->undo()->command(m_tour->undo()->count() - 1);
        if (!c)
            return -2;
        return c->childCount() > 0 ? c->child(0)->id() : c->id();
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Created by load() as a child of the tour's window, and deleted by cleanup() while that
    // window still exists.
    DockWidgetProperties *m_dock = nullptr;
};

void TstLensflarePropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
    // Panels are registered before load() constructs the dock; cleanup() drops the registration
    // again, so the next case registers from a clean start.
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
}

void TstLensflarePropertiesWidget::cleanup()
{
    // The dock goes before the tour because it was built on the tour's controller and window.
    // Deleting it also detaches it from the window, which therefore does not delete it a second
    // time. If load() was never reached, the pointer is null and the delete does nothing.
    delete m_dock;
    m_dock = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

LensflarePropertiesWidget *TstLensflarePropertiesWidget::load(const QString &nodeFlare, const QString &masterFlare)
{
    using namespace DockFixture;
    // An empty flare leaves its place in the tour empty instead of passing an empty entry to
    // sounds().
    const QString master = masterFlare.isEmpty() ? QString() : sounds({masterFlare});
    if (!m_tour->load(tourXml({node(QStringLiteral("n1"), nodeFlare.isEmpty() ? QString() : sounds({nodeFlare}))},
                              master)))
        return nullptr;
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(460, 500);
    m_tour->window.show();
    // isVisible() is true only for widgets inside a shown window, so the visibility checks in the
    // cases depend on this wait.
    if (!QTest::qWaitForWindowExposed(&m_tour->window))
        return nullptr;
    // The flare is the first element of whichever node received it, "master" when no node flare
    // was given, hence index 0.
    FhPanoramaElement *e = m_tour->element(nodeFlare.isEmpty() ? QStringLiteral("master") : QStringLiteral("n1"), 0);
    m_tour->project()->setActivePanoramaElement(e, true);
    auto *panel = qobject_cast<LensflarePropertiesWidget *>(m_dock->panel(PropertiesPanelLensflare));
    // The panel must exist and also be the one the dock currently shows. A non-null result
    // therefore already proves that activating the flare switched the dock to this panel.
    return panel && m_dock->currentWidget() == panel ? panel : nullptr;
}

QString TstLensflarePropertiesWidget::stored(const QString &id, const QString &path) const
{
    // Writes the live elements into the document before searching it; without this the lookup
    // could read the state from before the last edit.
    m_tour->project()->writeElementsToConfig();
    const QDomNodeList list = m_tour->project()->document().elementsByTagName(QStringLiteral("lensflare"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement f = list.at(i).toElement();
        // The search covers the whole document by id, so it finds flares of a node and of the
        // master alike.
        if (f.firstChildElement(QStringLiteral("id")).text() != id)
            continue;
        QDomElement e = f;
        for (const QString &part : path.split(QLatin1Char('/')))
            e = e.firstChildElement(part);
        return e.isNull() ? QStringLiteral("<none>") : e.text();
    }
    return QStringLiteral("<no lens flare>");
}

void TstLensflarePropertiesWidget::typeShowsTheColourForGenericFlares_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("colour");
    QTest::newRow("generic 2") << "Generic Lens Flare 2" << "genericlensflare2" << true;
    QTest::newRow("generic 1") << "Generic Lens Flare 1" << "genericlensflare1" << true;
    // The counterexample: without it, a panel that showed the colour button after any type change
    // would pass.
    QTest::newRow("warm sun") << "Warm Sun" << "warmsun" << false;
}

void TstLensflarePropertiesWidget::typeShowsTheColourForGenericFlares()
{
    QFETCH(QString, name);
    QFETCH(QString, keyword);
    QFETCH(bool, colour);
    LensflarePropertiesWidget *panel = load(flare(QStringLiteral("f1"), QStringLiteral("brightsun")));
    QVERIFY(panel);
    QCOMPARE(panel->typeBox()->currentText(), QStringLiteral("Bright Sun"));
    QVERIFY(!panel->colorButton()->isVisible());
    const int index = panel->typeBox()->findText(name);
    // findText() gives -1 for an unknown name, and selecting index -1 would clear the box instead
    // of picking a type.
    QVERIFY(index >= 0);
    panel->typeBox()->setFocus();
    panel->typeBox()->setCurrentIndex(index);
    QCOMPARE(panel->colorButton()->isVisible(), colour);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pinned Lens Flare")});
    QCOMPARE(lastCommandId(), 79);
    QCOMPARE(stored(QStringLiteral("f1"), QStringLiteral("lensflaretype")), keyword);
    if (colour)
        FhTest::saveScreenshot(&m_tour->window, QStringLiteral("lensflarepropertieswidget"));
    // Undo has to reach the panel as well as the stored flare: the type goes back to Bright Sun
    // and the colour button is hidden again.
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("f1"), QStringLiteral("lensflaretype")), QStringLiteral("brightsun"));
    QCOMPARE(panel->typeBox()->currentText(), QStringLiteral("Bright Sun"));
    QVERIFY(!panel->colorButton()->isVisible());
}

void TstLensflarePropertiesWidget::unchangedIdSendsNothing()
{
    LensflarePropertiesWidget *panel = load(flare(QStringLiteral("f1"), QStringLiteral("brightsun")));
    QVERIFY(panel);
    panel->idEdit()->setFocus();
    // Finishing the edit without typing must not create a step; the same key does create one
    // below, once the text differs.
    QTest::keyClick(panel->idEdit(), Qt::Key_Return);
    QVERIFY(m_tour->undoTexts().isEmpty());
    QTest::keyClicks(panel->idEdit(), QStringLiteral("x"));
    QTest::keyClick(panel->idEdit(), Qt::Key_Return);
    QCOMPARE(lastCommandId(), 77);
    // The typed x turns f1 into f1x. Looking the flare up under the new id proves the rename, and
    // its unchanged type shows that nothing else was touched.
    QCOMPARE(stored(QStringLiteral("f1x"), QStringLiteral("lensflaretype")), QStringLiteral("brightsun"));
}

void TstLensflarePropertiesWidget::panStepsFoldUntilTheLockChanges()
{
    LensflarePropertiesWidget *panel = load(flare(QStringLiteral("f1"), QStringLiteral("brightsun")));
    QVERIFY(panel);
    auto *f = qobject_cast<FhPanoramaElementPinnedLensflare *>(m_tour->element(QStringLiteral("n1"), 0));
    QDoubleSpinBox *pan = panel->panBox();
    pan->setFocus();
    // Two key presses take the pan from 20 to 22 but must leave a single undo entry, because steps
    // of the same value fold together.
    QTest::keyClick(pan, Qt::Key_Up);
    QTest::keyClick(pan, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pinned Lens Flare")});
    QCOMPARE(lastCommandId(), 75);
    QCOMPARE(f->pan(), 22.0);
    // The click is aimed at the left edge because a check box reacts only within its hit area, and
    // the centre of a wide one can lie outside it.
    QTest::mouseClick(panel->lockBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(lastCommandId(), 74);
    QVERIFY(!pan->isEnabled());
    QCOMPARE(m_tour->undoTexts().size(), 2);
    // The first undo takes back the lock, the second both pan steps at once, so the pan drops from
    // 22 straight to 20.
    m_tour->undo()->undo();
    m_tour->undo()->undo();
    QCOMPARE(f->pan(), 20.0);
    QCOMPARE(stored(QStringLiteral("f1"), QStringLiteral("position/pan")), QStringLiteral("20"));
    QCOMPARE(pan->value(), 20.0);
    QVERIFY(pan->isEnabled());
}

void TstLensflarePropertiesWidget::lockedFlareDisablesThePosition()
{
    LensflarePropertiesWidget *panel = load(flare(QStringLiteral("f1"), QStringLiteral("warmsun"), true));
    QVERIFY(panel);
    QVERIFY(panel->lockBox()->isChecked());
    // Here the lock comes from the loaded tour and not from a click, so the disabled fields must
    // follow from filling the panel alone, without an undo step.
    QVERIFY(!panel->panBox()->isEnabled());
    QVERIFY(!panel->tiltBox()->isEnabled());
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstLensflarePropertiesWidget::masterFlareIsEditedOnTheMasterNode()
{
    // The empty first argument makes load() take the flare from the master.
    LensflarePropertiesWidget *panel = load(QString(), flare(QStringLiteral("m1"), QStringLiteral("brightsun")));
    QVERIFY(panel);
    panel->alphaBox()->setFocus();
    QTest::keyClick(panel->alphaBox(), Qt::Key_Down);
    QCOMPARE(lastCommandId(), 81);
    QCOMPARE(stored(QStringLiteral("m1"), QStringLiteral("alpha")), QStringLiteral("99"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("m1"), QStringLiteral("alpha")), QStringLiteral("100"));
}

QTEST_MAIN(TstLensflarePropertiesWidget)
#include "tst_lensflarepropertieswidget.moc"
