// The transformation output panel in the real Properties dock on a tiny tour
// with a real controller: what it shows of stored values, which values an
// unrelated edit leaves alone, and the format that follows the file name.

#include "../../mainwindow/docktestfixture.h"
#include "dockwidgetproperties.h"
#include "fhcollapseheader.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "outputpanels.h"
#include "outputtransformationpropertieswidget.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QUndoCommand>

class TstOutputTransformationPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storedValuesAreShownAndKept_data();
    void storedValuesAreShownAndKept();
    void stripWidthFollowsTheHeight();
    void formatReplacesTheSuffix_data();
    void formatReplacesTheSuffix();

private:
    void open(const QString &outputBody);
    HlvConfigPanoramaOutputThumb *live() const
    {
        return qobject_cast<HlvConfigPanoramaOutputThumb *>(
            m_tour->project()->masterNode()->config()->output()->items().value(0));
    }
    QString stored(const QString &key) const
    {
        const QDomElement k = live()->element().firstChildElement(key);
        return k.isNull() ? QStringLiteral("<missing>") : k.text();
    }
    OutputTransformationPropertiesWidget *panel() const
    {
        return qobject_cast<OutputTransformationPropertiesWidget *>(
            m_dock->panel(PropertiesPanelTransformationOutput));
    }
    template<typename T> T *named(const QString &name) const { return panel()->findChild<T *>(name); }
    QCheckBox *check(const QString &text) const
    {
        for (QCheckBox *c : panel()->findChildren<QCheckBox *>())
            if (c->text() == text)
                return c;
        return nullptr;
    }
    // The box of an angle row: the column after its default check.
    QDoubleSpinBox *angle(const QString &label) const
    {
        for (QLabel *l : panel()->findChildren<QLabel *>()) {
            if (l->text().trimmed() != label)
                continue;
            for (QGridLayout *g : panel()->findChildren<QGridLayout *>()) {
                const int idx = g->indexOf(l);
                if (idx < 0)
                    continue;
                int r, c, rs, cs;
                g->getItemPosition(idx, &r, &c, &rs, &cs);
                return qobject_cast<QDoubleSpinBox *>(g->itemAtPosition(r, 2)->widget());
            }
        }
        return nullptr;
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    DockWidgetProperties *m_dock = nullptr;
};

void TstOutputTransformationPropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
    registerOutputPanels(&DockWidgetProperties::registerPanel);
}

void TstOutputTransformationPropertiesWidget::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    for (int n = 0; n <= 14; ++n)
        DockWidgetProperties::registerPanel(PropertiesPanel(n), {});
    m_tour.reset();
}

void TstOutputTransformationPropertiesWidget::open(const QString &outputBody)
{
    using namespace DockFixture;
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"))},
                                 QStringLiteral("<output><thumb>%1</thumb></output>").arg(outputBody))));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(560, 900);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    QVERIFY(live());
    m_tour->project()->setActiveOutput(live(), true);
    QVERIFY(panel());
    for (FhCollapseHeader *h : panel()->collapseHeaders())
        h->setExpanded(true);
    QCoreApplication::processEvents();
}

void TstOutputTransformationPropertiesWidget::storedValuesAreShownAndKept_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("typeShown");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kept");
    QTest::newRow("pan beyond half a turn")
        << QStringLiteral("<pan>270</pan><type>equirectangular</type>") << QStringLiteral("Equirectangular")
        << QStringLiteral("pan") << QStringLiteral("270");
    QTest::newRow("empty type") << QStringLiteral("<type></type>") << QStringLiteral("Rectilinear (default view)")
                                << QStringLiteral("type") << QString();
    QTest::newRow("unlisted type") << QStringLiteral("<type>flat</type>") << QString() << QStringLiteral("type")
                                   << QStringLiteral("flat");
}

void TstOutputTransformationPropertiesWidget::storedValuesAreShownAndKept()
{
    QFETCH(QString, body);
    QFETCH(QString, typeShown);
    QFETCH(QString, key);
    QFETCH(QString, kept);
    open(body + QStringLiteral("<defaultview>0</defaultview>"));
    QCOMPARE(named<QComboBox>(QStringLiteral("transformationtype"))->currentText(), typeShown);
    if (key == QLatin1String("pan"))
        QCOMPARE(angle(QStringLiteral("Pan:"))->text(), QStringLiteral("-90.0"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputtransformationpropertieswidget"));
    QTest::mouseClick(check(QStringLiteral("No oversampling")), Qt::LeftButton, {},
                      QPoint(6, check(QStringLiteral("No oversampling"))->height() / 2));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Transformation Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 123);
    QCOMPARE(stored(QStringLiteral("nooversampling")), QStringLiteral("1"));
    QCOMPARE(stored(key), kept);
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("nooversampling")), QStringLiteral("<missing>"));
}

void TstOutputTransformationPropertiesWidget::stripWidthFollowsTheHeight()
{
    open(QStringLiteral("<type>equirectangular</type><width>3000</width><height>1500</height>"
                        "<defaultview>0</defaultview>"));
    auto *type = named<QComboBox>(QStringLiteral("transformationtype"));
    type->setCurrentIndex(type->findText(QStringLiteral("Horizontal Strip")));
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 113);
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("hstrip"));
    QCOMPARE(stored(QStringLiteral("width")), QStringLiteral("9000"));
    QCOMPARE(stored(QStringLiteral("height")), QStringLiteral("1500"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("width")), QStringLiteral("3000"));
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("equirectangular"));
}

void TstOutputTransformationPropertiesWidget::formatReplacesTheSuffix_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("written");
    QTest::newRow("suffix") << QStringLiteral("D:/out/pano.jpg") << QStringLiteral("D:/out/pano.png");
    QTest::newRow("dot in folder") << QStringLiteral("D:/render.old/pano") << QStringLiteral("D:/render.old/pano.png");
}

void TstOutputTransformationPropertiesWidget::formatReplacesTheSuffix()
{
    QFETCH(QString, file);
    QFETCH(QString, written);
    open(QStringLiteral("<filename>%1</filename>").arg(file));
    auto *format = named<QComboBox>(QStringLiteral("transformationformat"));
    format->setCurrentIndex(format->findData(QStringLiteral("png")));
    QCOMPARE(stored(QStringLiteral("filename")), written);
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 1);
    QVERIFY(!check(QStringLiteral("Progressive"))->isEnabled());
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("filename")), file);
}

QTEST_MAIN(TstOutputTransformationPropertiesWidget)
#include "tst_outputtransformationpropertieswidget.moc"
