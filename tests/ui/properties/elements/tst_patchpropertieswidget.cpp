// The patch panel inside the real Properties dock on a real tour: the user
// steps the position, ticks Lock, picks types and formats; the cases check
// the undo steps and merge ids, the stored patch, the file name and undo.

#include "../../mainwindow/docktestfixture.h"
#include "dockwidgetproperties.h"
#include "fhfilelabel.h"
#include "fhpanoramaelementpatch.h"
#include "patchpropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

// An image patch the user can move (a fixture patch without the flag is locked).
QString movablePatch(double pan, double tilt = 0)
{
    return DockFixture::patch(pan, tilt).replace(QStringLiteral("</imagepatch>"),
                                                 QStringLiteral("<locked>0</locked></imagepatch>"));
}

} // namespace

class TstPatchPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void panStepsFoldUntilTheLockChanges();
    void typeChoosesTheRows();
    void formatChangesOnlyTheFileNamesSuffix_data();
    void formatChangesOnlyTheFileNamesSuffix();
    void suffixOfAPath_data();
    void suffixOfAPath();

private:
    PatchPropertiesWidget *load(const QString &patchXml);
    FhPanoramaElementPatch *patch() const
    {
        return qobject_cast<FhPanoramaElementPatch *>(m_tour->element(QStringLiteral("n1"), 0));
    }
    QString stored(const QString &key) const;
    int lastCommandId() const
    {
        const QUndoCommand *c = m_tour->undo()->command(m_tour->undo()->count() - 1);
        return c ? c->id() : -2;
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    DockWidgetProperties *m_dock = nullptr;
};

void TstPatchPropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
}

void TstPatchPropertiesWidget::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    for (int n = 0; n <= 14; ++n)
        DockWidgetProperties::registerPanel(PropertiesPanel(n), {});
    m_tour.reset();
}

PatchPropertiesWidget *TstPatchPropertiesWidget::load(const QString &patchXml)
{
    using namespace DockFixture;
    if (!m_tour->load(tourXml({node(QStringLiteral("n1"), patches({patchXml}))})))
        return nullptr;
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(480, 600);
    m_tour->window.show();
    if (!QTest::qWaitForWindowExposed(&m_tour->window))
        return nullptr;
    m_tour->project()->setActivePanoramaElement(patch(), true);
    auto *panel = qobject_cast<PatchPropertiesWidget *>(m_dock->panel(PropertiesPanelPatch));
    return panel && m_dock->currentWidget() == panel ? panel : nullptr;
}

QString TstPatchPropertiesWidget::stored(const QString &key) const
{
    m_tour->project()->writeElementsToConfig();
    const QDomNodeList list = m_tour->project()->document().elementsByTagName(QStringLiteral("imagepatch"));
    if (list.isEmpty())
        return QStringLiteral("<no patch>");
    const QDomElement e = list.at(0).toElement().firstChildElement(key);
    return e.isNull() ? QStringLiteral("<none>") : e.text();
}

void TstPatchPropertiesWidget::panStepsFoldUntilTheLockChanges()
{
    PatchPropertiesWidget *panel = load(movablePatch(10, 5));
    QVERIFY(panel);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("patchpropertieswidget"));
    QDoubleSpinBox *pan = panel->panBox();
    pan->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(pan, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Patch")});
    QCOMPARE(lastCommandId(), 2);
    QCOMPARE(patch()->pan(), 13.0);
    QCOMPARE(stored(QStringLiteral("pan")), QStringLiteral("13"));

    QTest::mouseClick(panel->lockBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(lastCommandId(), 8);
    QCOMPARE(m_tour->undoTexts().size(), 2);
    QVERIFY(!pan->isEnabled());
    QVERIFY(!panel->rollBox()->isEnabled());
    m_tour->undo()->undo();
    m_tour->undo()->undo();
    QCOMPARE(patch()->pan(), 10.0);
    QVERIFY(!patch()->locked());
    QCOMPARE(pan->value(), 10.0);
    QVERIFY(pan->isEnabled());
}

void TstPatchPropertiesWidget::typeChoosesTheRows()
{
    PatchPropertiesWidget *panel = load(DockFixture::patch(10));
    QVERIFY(panel);
    QVERIFY(panel->fileEdit()->isVisible());
    QVERIFY(!panel->intensitySlider()->isVisible());
    QComboBox *type = panel->typeBox();
    type->setFocus();
    type->setCurrentIndex(type->findText(QStringLiteral("Blurred Circle")));
    QCOMPARE(lastCommandId(), 9);
    QVERIFY(!panel->fileEdit()->isVisible());
    QVERIFY(panel->intensitySlider()->isVisible());
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("blurcircle"));
    // The file stays stored, though its row is hidden.
    QCOMPARE(stored(QStringLiteral("filename")), QStringLiteral("pics/p10.png"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("image"));
    QVERIFY(panel->fileEdit()->isVisible());
}

void TstPatchPropertiesWidget::formatChangesOnlyTheFileNamesSuffix_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("quality");
    QTest::newRow("tiff") << "tif" << "pics/p10.tif" << false;
    QTest::newRow("jpeg allows quality") << "jpg" << "pics/p10.jpg" << true;
}

void TstPatchPropertiesWidget::formatChangesOnlyTheFileNamesSuffix()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    QFETCH(bool, quality);
    PatchPropertiesWidget *panel = load(DockFixture::patch(10));
    QVERIFY(panel);
    QCOMPARE(panel->formatBox()->currentData().toString(), QStringLiteral("png"));
    QVERIFY(!panel->qualityBox()->isEnabled());
    const int index = panel->formatBox()->findData(format);
    QVERIFY(index >= 0);
    panel->formatBox()->setFocus();
    panel->formatBox()->setCurrentIndex(index);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Patch")});
    QCOMPARE(lastCommandId(), 11);
    QCOMPARE(stored(QStringLiteral("filename")), file);
    QCOMPARE(panel->qualityBox()->isEnabled(), quality);
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("filename")), QStringLiteral("pics/p10.png"));
    QCOMPARE(panel->formatBox()->currentData().toString(), QStringLiteral("png"));
}

void TstPatchPropertiesWidget::suffixOfAPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("file suffix") << "/p/a.tif" << "/p/a.png";
    QTest::newRow("dot only in a folder") << "/my.dir/patch" << "/my.dir/patch.png";
    QTest::newRow("hidden file name") << "/p/.patch" << "/p/.patch.png";
    QTest::newRow("two dots") << "/p/a.b.tif" << "/p/a.b.png";
}

void TstPatchPropertiesWidget::suffixOfAPath()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(PatchPropertiesWidget::withSuffix(path, QStringLiteral("png")), result);
}

QTEST_MAIN(TstPatchPropertiesWidget)
#include "tst_patchpropertieswidget.moc"
