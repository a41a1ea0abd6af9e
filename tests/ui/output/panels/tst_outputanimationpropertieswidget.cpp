// The animation output panel in the real Properties dock on a tiny tour with
// a real controller: what a bare output shows, the size fix, values that the
// lists lack, and the irises this kind of output offers.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhapplicationservices.h"
#include "fhcollapseheader.h"
#include "fhiconlabels.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "outputanimationpropertieswidget.h"
#include "outputpanels.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QUndoCommand>

// The application's help, recorded instead of opened.
class HelpRecorder : public FhApplicationServices
{
public:
    QString buildRevision() const override { return QStringLiteral("20014"); }
    int units() const override { return 0; }
    void openHelp(const QString &topic, const QString &anchor) override { opened << topic + QLatin1Char('#') + anchor; }
    QStringList opened;
};

class TstOutputAnimationPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bareItemShowsDefaults();
    void warningIconFixesTheSize_data();
    void warningIconFixesTheSize();
    void unlistedValuesAreKeptByOtherEdits();
    void cornerIrisIsShownFromTheCentre();
    void ffmpegInfoIconOpensItsHelp();

private:
    void open(const QString &outputBody, const QString &masterMore = QString());
    HlvConfigPanoramaOutputAnimation *live() const
    {
        return qobject_cast<HlvConfigPanoramaOutputAnimation *>(
            m_tour->project()->masterNode()->config()->output()->items().value(0));
    }
    QString stored(const QString &key, const QString &child = QString()) const
    {
        QDomElement e = live()->element();
        if (!child.isEmpty())
            e = e.firstChildElement(child);
        const QDomElement k = e.firstChildElement(key);
        return k.isNull() ? QStringLiteral("<missing>") : k.text();
    }
    OutputAnimationPropertiesWidget *panel() const
    {
        return qobject_cast<OutputAnimationPropertiesWidget *>(m_dock->panel(PropertiesPanelAnimationOutput));
    }
    // The first control of type T in the row of a label.
    template<typename T> T *row(const QString &label) const
    {
        for (QLabel *l : panel()->findChildren<QLabel *>()) {
            if (l->text() != label)
                continue;
            for (QGridLayout *grid : panel()->findChildren<QGridLayout *>()) {
                const int idx = grid->indexOf(l);
                if (idx < 0)
                    continue;
                int r, c, rs, cs;
                grid->getItemPosition(idx, &r, &c, &rs, &cs);
                QLayoutItem *item = grid->itemAtPosition(r, c + 1);
                QWidget *w = item ? item->widget() : nullptr;
                if (auto *t = qobject_cast<T *>(w))
                    return t;
                return w ? w->findChild<T *>() : nullptr;
            }
            // A label inside a row box: the control beside it.
            return l->parentWidget()->findChild<T *>();
        }
        return nullptr;
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    DockWidgetProperties *m_dock = nullptr;
};

void TstOutputAnimationPropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
    registerOutputPanels(&DockWidgetProperties::registerPanel);
}

void TstOutputAnimationPropertiesWidget::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

void TstOutputAnimationPropertiesWidget::open(const QString &outputBody, const QString &masterMore)
{
    using namespace DockFixture;
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"))},
                                 QStringLiteral("<output><animation>%1</animation></output>"
                                                "<animation><title>Animation01</title></animation>%2")
                                     .arg(outputBody, masterMore))));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(520, 1100);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    QVERIFY(live());
    m_tour->project()->setActiveOutput(live(), true);
    QVERIFY(panel());
    for (FhCollapseHeader *h : panel()->collapseHeaders())
        h->setExpanded(true);
    QCoreApplication::processEvents();
}

void TstOutputAnimationPropertiesWidget::bareItemShowsDefaults()
{
    open(QString());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputanimationpropertieswidget"));
    QList<QSpinBox *> size = row<QSpinBox>(QStringLiteral("Resolution:"))->parentWidget()->findChildren<QSpinBox *>();
    QCOMPARE(size.size(), 2);
    QCOMPARE(size.at(0)->value(), 1080);
    QCOMPARE(size.at(1)->value(), 720);
    QCOMPARE(row<QSpinBox>(QStringLiteral("Frame Rate:"))->value(), 24);
    QCOMPARE(row<QSpinBox>(QStringLiteral("Samples:"))->value(), 3);
    QCOMPARE(row<QSpinBox>(QStringLiteral("Shutter Angle:"))->text(), QStringLiteral("180\u00b0"));
    QCOMPARE(row<QSpinBox>(QStringLiteral("Quality:"))->value(), 90);
    QCOMPARE(row<QComboBox>(QStringLiteral("Sequence:"))->currentText(), QStringLiteral("Default Sequence"));
    QVERIFY(!row<QSpinBox>(QStringLiteral("Samples:"))->isEnabled());
    // The delay and the sounds belong to the HTML5 player only.
    QVERIFY(!row<QComboBox>(QStringLiteral("Delay Transition:"))->isVisibleTo(panel()));
    QCOMPARE(m_tour->undo()->count(), 0);
}

void TstOutputAnimationPropertiesWidget::warningIconFixesTheSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("codes");
    QTest::newRow("height only") << 1000 << QList<int>{128};
    QTest::newRow("both") << 1001 << QList<int>{127, 128};
}

void TstOutputAnimationPropertiesWidget::warningIconFixesTheSize()
{
    QFETCH(int, width);
    QFETCH(QList<int>, codes);
    open(QStringLiteral("<width>%1</width><height>562</height>").arg(width));
    auto *icon = panel()->findChild<FhWarningIcon *>();
    QVERIFY(icon && icon->isVisible());
    QTest::mouseClick(icon, Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("width")), QString::number((width + 7) / 8 * 8));
    QCOMPARE(stored(QStringLiteral("height")), QStringLiteral("568"));
    QCOMPARE(m_tour->undo()->count(), codes.size());
    for (int i = 0; i < codes.size(); ++i) {
        QCOMPARE(m_tour->undo()->command(i)->id(), codes.at(i));
        QCOMPARE(m_tour->undo()->text(i), QStringLiteral("Modify Animation Output"));
    }
    QVERIFY(!icon->isVisible());
    while (m_tour->undo()->canUndo())
        m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("height")), QStringLiteral("562"));
}

void TstOutputAnimationPropertiesWidget::unlistedValuesAreKeptByOtherEdits()
{
    open(QStringLiteral("<videoquality>lossless</videoquality><animation>Gone</animation>"));
    QCOMPARE(row<QComboBox>(QStringLiteral("MPEG4 Quality:"))->currentIndex(), -1);
    QCOMPARE(row<QComboBox>(QStringLiteral("Sequence:"))->currentIndex(), -1);
    auto *rate = row<QSpinBox>(QStringLiteral("Frame Rate:"));
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("30"));
    QCOMPARE(stored(QStringLiteral("framerate")), QStringLiteral("30"));
    QCOMPARE(m_tour->undo()->command(m_tour->undo()->count() - 1)->id(), 129);
    QCOMPARE(stored(QStringLiteral("videoquality")), QStringLiteral("lossless"));
    QCOMPARE(stored(QStringLiteral("animation")), QStringLiteral("Gone"));
}

void TstOutputAnimationPropertiesWidget::cornerIrisIsShownFromTheCentre()
{
    open(QStringLiteral("<transition><transitiontype>irisround</transitiontype></transition>"));
    QCOMPARE(row<QComboBox>(QStringLiteral("Transition Type:"))->currentText(),
             QStringLiteral("Iris Round from Center"));
    auto *rate = row<QSpinBox>(QStringLiteral("Frame Rate:"));
    QTest::keyClick(rate, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(),
             (QStringList{QStringLiteral("Modify Animation Output"), QStringLiteral("Modify Animation Output")}));
    QCOMPARE(m_tour->undo()->command(0)->id(), 72);
    QCOMPARE(m_tour->undo()->command(1)->id(), 129);
    QCOMPARE(stored(QStringLiteral("transitiontype"), QStringLiteral("transition")), QStringLiteral("irisroundcenter"));
    QCOMPARE(stored(QStringLiteral("framerate")), QStringLiteral("25"));
}

void TstOutputAnimationPropertiesWidget::ffmpegInfoIconOpensItsHelp()
{
    // No FFmpeg executable is set up: the video check is off and the icon says why.
    HelpRecorder help;
    FhApplicationServices *before = FhApplicationServices::instance();
    FhApplicationServices::setInstance(&help);
    const auto restore = qScopeGuard([before] { FhApplicationServices::setInstance(before); });
    open(QString());
    QCheckBox *generate = nullptr;
    for (QCheckBox *c : panel()->findChildren<QCheckBox *>())
        if (c->text() == QLatin1String("Generate video file"))
            generate = c;
    QVERIFY(generate);
    QVERIFY(!generate->isEnabled());
    const QList<FhInfoIcon *> icons = generate->parentWidget()->findChildren<FhInfoIcon *>();
    QCOMPARE(icons.size(), 1);
    QVERIFY(icons.first()->isVisible());
    QVERIFY(icons.first()->toolTip().startsWith(QStringLiteral("FFmpeg must be installed")));
    QTest::mouseClick(icons.first(), Qt::LeftButton);
    QCOMPARE(help.opened, QStringList{QStringLiteral("glossary#ffmpeg")});
    QCOMPARE(m_tour->undo()->count(), 0);
}

QTEST_MAIN(TstOutputAnimationPropertiesWidget)
#include "tst_outputanimationpropertieswidget.moc"
