// The media panel inside the real Properties dock on a real tour: the user
// edits pinned sounds, videos, images and web elements; the cases check the
// rows shown per kind, the undo texts and merge ids, the stored element and
// undo.

#include "../../mainwindow/docktestfixture.h"
#include "dockwidgetproperties.h"
#include "fhaudiofilelabeledit.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "mediapropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

class TstMediaPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idEditTextFollowsTheKind_data();
    void idEditTextFollowsTheKind();
    void webElementRowsAndItsStoredFileIsKept();
    void fieldSizeMinusOneShowsFov();
    void directionalCircularShowsItsRows();
    void lockDisablesThePositionNotTheSize();
    void panStepsMergeIntoOneStep();

private:
    MediaPropertiesWidget *load(const QString &mediaXml);
    FhPanoramaElementPinnedMedia *element() const
    {
        return qobject_cast<FhPanoramaElementPinnedMedia *>(m_tour->element(QStringLiteral("n1"), 0));
    }
    QString stored(const QString &path) const;
    bool rowShown(const QString &label) const
    {
        QLabel *l = m_panel->rowLabel(label);
        return l && l->isVisibleTo(m_panel);
    }
    int lastCommandId() const
    {
        const QUndoCommand *c = m_tour->undo()->command(m_tour->undo()->count() - 1);
        return c ? c->id() : -2;
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    DockWidgetProperties *m_dock = nullptr;
    MediaPropertiesWidget *m_panel = nullptr;
};

void TstMediaPropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
}

void TstMediaPropertiesWidget::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    m_panel = nullptr;
    for (int n = 0; n <= 14; ++n)
        DockWidgetProperties::registerPanel(PropertiesPanel(n), {});
    m_tour.reset();
}

MediaPropertiesWidget *TstMediaPropertiesWidget::load(const QString &mediaXml)
{
    using namespace DockFixture;
    if (!m_tour->load(tourXml({node(QStringLiteral("n1"), sounds({mediaXml}))})))
        return nullptr;
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(520, 1100);
    m_tour->window.show();
    if (!QTest::qWaitForWindowExposed(&m_tour->window))
        return nullptr;
    m_tour->project()->setActivePanoramaElement(element(), true);
    m_panel = qobject_cast<MediaPropertiesWidget *>(m_dock->panel(PropertiesPanelMedia));
    return m_panel && m_dock->currentWidget() == m_panel ? m_panel : nullptr;
}

QString TstMediaPropertiesWidget::stored(const QString &path) const
{
    m_tour->project()->writeElementsToConfig();
    const QDomNodeList list = m_tour->project()->document().elementsByTagName(QStringLiteral("sound"));
    if (list.isEmpty())
        return QStringLiteral("<no media>");
    QDomElement e = list.at(0).toElement();
    for (const QString &part : path.split(QLatin1Char('/')))
        e = e.firstChildElement(part);
    return e.isNull() ? QStringLiteral("<none>") : e.text();
}

void TstMediaPropertiesWidget::idEditTextFollowsTheKind_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<bool>("modeShown");
    QTest::addColumn<bool>("rotationShown");
    QTest::newRow("sound") << "audio" << "Modify Pinned Sound" << true << false;
    QTest::newRow("video") << "video" << "Modify Pinned Video" << true << true;
    QTest::newRow("image") << "image" << "Modify Pinned Image" << false << true;
    QTest::newRow("unknown") << "unknown" << "Modify Unknown Media Element" << false << false;
}

void TstMediaPropertiesWidget::idEditTextFollowsTheKind()
{
    QFETCH(QString, type);
    QFETCH(QString, undoText);
    QFETCH(bool, modeShown);
    QFETCH(bool, rotationShown);
    QVERIFY(load(DockFixture::media(QStringLiteral("m1"), type)));
    QCOMPARE(rowShown(QStringLiteral("Mode:")), modeShown);
    QCOMPARE(rowShown(QStringLiteral("X Rotation:")), rotationShown);
    QVERIFY(rowShown(QStringLiteral("File:")));
    QVERIFY(!rowShown(QStringLiteral("Code:")));
    if (type == QLatin1String("video"))
        FhTest::saveScreenshot(&m_tour->window, QStringLiteral("mediapropertieswidget"));

    QLineEdit *id = m_panel->idEdit();
    id->setFocus();
    QTest::keyClick(id, Qt::Key_Return);
    QVERIFY(m_tour->undoTexts().isEmpty());
    QTest::keyClicks(id, QStringLiteral("x"));
    QTest::keyClick(id, Qt::Key_Return);
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    QCOMPARE(lastCommandId(), 39);
    QCOMPARE(stored(QStringLiteral("id")), QStringLiteral("m1x"));
    // Only the id changed: the file stays as stored.
    QCOMPARE(stored(QStringLiteral("filename")), QStringLiteral("media/m1.dat"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("id")), QStringLiteral("m1"));
    QCOMPARE(id->text(), QStringLiteral("m1"));
}

void TstMediaPropertiesWidget::webElementRowsAndItsStoredFileIsKept()
{
    QVERIFY(load(DockFixture::media(QStringLiteral("w1"), QStringLiteral("webelement"))));
    QVERIFY(rowShown(QStringLiteral("Code:")));
    QVERIFY(!rowShown(QStringLiteral("File:")));
    QVERIFY(!rowShown(QStringLiteral("Mode:")));
    QVERIFY(rowShown(QStringLiteral("Click Mode:")));
    QVERIFY(rowShown(QStringLiteral("Size:")));
    QVERIFY(!rowShown(QStringLiteral("Pop Back:")));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("mediapropertieswidget-web"));

    m_panel->codeEdit()->setFocus();
    QTest::keyClicks(m_panel->codeEdit(), QStringLiteral("<b>"));
    QCOMPARE(lastCommandId(), 73);
    QCOMPARE(m_tour->undoTexts().value(0), QStringLiteral("Modify Pinned Web Element"));
    QCOMPARE(stored(QStringLiteral("webcontent")), QStringLiteral("<b>"));
    // The hidden file row does not empty the stored name.
    QCOMPARE(stored(QStringLiteral("filename")), QStringLiteral("media/w1.dat"));
}

void TstMediaPropertiesWidget::fieldSizeMinusOneShowsFov()
{
    const QString xml = QStringLiteral("<sound><id>s1</id><type>audio</type><mode>directionalcircular</mode>"
                                       "<fieldsize>-1</fieldsize><filename>a.mp3</filename></sound>");
    QVERIFY(load(xml));
    QDoubleSpinBox *field = m_panel->box(QStringLiteral("fieldsize"));
    QCOMPARE(field->value(), -1.0);
    QCOMPARE(field->text(), QStringLiteral("FoV"));
}

void TstMediaPropertiesWidget::directionalCircularShowsItsRows()
{
    QVERIFY(load(DockFixture::media(QStringLiteral("s1"), QStringLiteral("audio"))));
    QVERIFY(!rowShown(QStringLiteral("Ambient:")));
    QComboBox *mode = m_panel->modeBox();
    mode->setFocus();
    mode->setCurrentIndex(mode->findData(5));
    QVERIFY(rowShown(QStringLiteral("Ambient:")));
    QVERIFY(rowShown(QStringLiteral("Horizontal Size:")));
    QVERIFY(rowShown(QStringLiteral("Field Size:")));
    QVERIFY(!rowShown(QStringLiteral("Vertical Size:")));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pinned Sound")});
    QCOMPARE(element()->mode(), 5);
    m_tour->undo()->undo();
    QVERIFY(element()->mode() != 5);
}

void TstMediaPropertiesWidget::lockDisablesThePositionNotTheSize()
{
    QVERIFY(load(DockFixture::media(QStringLiteral("v1"), QStringLiteral("image"))));
    QTest::mouseClick(m_panel->lockBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(lastCommandId(), 57);
    QVERIFY(element()->locked());
    for (const char *key : {"pan", "tilt", "fov", "rotx", "roty", "rotz", "stretch"})
        QVERIFY2(!m_panel->box(QLatin1String(key))->isEnabled(), key);
    QCOMPARE(stored(QStringLiteral("locked")), QStringLiteral("1"));
}

void TstMediaPropertiesWidget::panStepsMergeIntoOneStep()
{
    QVERIFY(load(DockFixture::media(QStringLiteral("v1"), QStringLiteral("video"), 30)));
    QDoubleSpinBox *pan = m_panel->box(QStringLiteral("pan"));
    pan->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(pan, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Pinned Video")});
    QCOMPARE(lastCommandId(), 65);
    QCOMPARE(element()->pan(), 34.0);
    QCOMPARE(stored(QStringLiteral("position/pan")), QStringLiteral("34"));
    m_tour->undo()->undo();
    QCOMPARE(element()->pan(), 30.0);
    QCOMPARE(pan->value(), 30.0);
    m_tour->undo()->redo();
    QCOMPARE(element()->pan(), 34.0);
}

QTEST_MAIN(TstMediaPropertiesWidget)
#include "tst_mediapropertieswidget.moc"
