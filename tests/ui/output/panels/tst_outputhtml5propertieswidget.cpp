// The HTML5 output panel in the real Properties dock on a tiny tour with a
// real controller: the user types, clicks and steps its controls; the cases
// check what the panel shows, the undo steps with their codes and the
// output's stored XML after undo and redo.

#include "../../mainwindow/docktestfixture.h"
#include "dockwidgetproperties.h"
#include "fhcollapseheader.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "outputhtml5propertieswidget.h"
#include "outputpanels.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoCommand>
#include <QVBoxLayout>

class TstOutputHtml5PropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refreshShowsStoredTransition();
    void missingZoomStartsAreFilledWithoutUndo_data();
    void missingZoomStartsAreFilledWithoutUndo();
    void softEdgeStepsMergeIntoOneCommand();
    void unlistedEffectIsKeptByOtherEdits();
    void hotspotMotionRadios();
    void advancedShowsClampedAndStoredValues();
    void storedTilePatternSendsNothing();

private:
    void open(const QString &outputBody, const QString &masterMore = QString());
    HlvConfigPanoramaOutputHtmlCss *live() const
    {
        return qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(
            m_tour->project()->masterNode()->config()->output()->items().value(0));
    }
    // The text of a key in the live output's element, or of key in child.
    QString stored(const QString &key, const QString &child = QString()) const
    {
        QDomElement e = live()->element();
        if (!child.isEmpty())
            e = e.firstChildElement(child);
        const QDomElement k = e.firstChildElement(key);
        return k.isNull() ? QStringLiteral("<missing>") : k.text();
    }
    // What the output dock does after undo and redo: it activates the live item.
    void reactivate() { m_tour->project()->setActiveOutput(live(), false); }
    OutputHtml5PropertiesWidget *panel() const
    {
        return qobject_cast<OutputHtml5PropertiesWidget *>(m_dock->panel(PropertiesPanelWebOutput));
    }
    // The control beside a label of the panel; the nth when the label repeats.
    template<typename T> T *beside(const QString &label, int nth = 0) const;
    QComboBox *combo(const QString &label) const { return beside<QComboBox>(label); }
    QCheckBox *check(const QString &text) const
    {
        for (QCheckBox *b : panel()->findChildren<QCheckBox *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // A check box takes clicks on its box and text, not on the space beside.
    static void clickCheck(QCheckBox *box)
    {
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    QRadioButton *radio(const QString &text) const
    {
        for (QRadioButton *b : panel()->findChildren<QRadioButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    DockWidgetProperties *m_dock = nullptr;
};

template<typename T> T *TstOutputHtml5PropertiesWidget::beside(const QString &label, int nth) const
{
    for (QLabel *l : panel()->findChildren<QLabel *>()) {
        if (l->text() != label || nth-- > 0)
            continue;
        for (QGridLayout *grid : panel()->findChildren<QGridLayout *>()) {
            const int idx = grid->indexOf(l);
            if (idx < 0)
                continue;
            int row, col, rs, cs;
            grid->getItemPosition(idx, &row, &col, &rs, &cs);
            QLayoutItem *item = grid->itemAtPosition(row, col + 1);
            QWidget *w = item ? item->widget() : nullptr;
            if (auto *t = qobject_cast<T *>(w))
                return t;
            return w ? w->findChild<T *>() : nullptr;
        }
    }
    return nullptr;
}

void TstOutputHtml5PropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
    registerOutputPanels(&DockWidgetProperties::registerPanel);
}

void TstOutputHtml5PropertiesWidget::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    for (int n = 0; n <= 14; ++n)
        DockWidgetProperties::registerPanel(PropertiesPanel(n), {});
    m_tour.reset();
}

void TstOutputHtml5PropertiesWidget::open(const QString &outputBody, const QString &masterMore)
{
    using namespace DockFixture;
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"))},
                                 QStringLiteral("<output><htmlcss><filename>out/index.html</filename>%1</htmlcss>"
                                                "</output>%2")
                                     .arg(outputBody, masterMore))));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(520, 900);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    m_tour->project()->setActiveOutput(live(), true);
    QVERIFY(panel());
    QCOMPARE(m_dock->activePanel(), PropertiesPanelWebOutput);
    for (FhCollapseHeader *h : panel()->collapseHeaders())
        h->setExpanded(true);
    QCoreApplication::processEvents();
}

void TstOutputHtml5PropertiesWidget::refreshShowsStoredTransition()
{
    open(QStringLiteral("<transition><zoomfov>33.333</zoomfov><zoominenabled>1</zoominenabled>"
                        "<zoomoutenabled>1</zoomoutenabled><transitiontype>diptocolor</transitiontype>"
                        "</transition>"));
    QCOMPARE(beside<QDoubleSpinBox>(QStringLiteral("Zoom to FoV:"))->text(), QStringLiteral("33.33"));
    QCOMPARE(combo(QStringLiteral("Before:"))->currentText(), QStringLiteral("Zoom In"));
    QCOMPARE(combo(QStringLiteral("After:"))->currentText(), QStringLiteral("Zoom Out"));
    QCOMPARE(combo(QStringLiteral("Transition Type:"))->currentText(), QStringLiteral("Dip to Color"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-transitions"));

    // Another control's edit leaves the stored unnamed effects alone, but
    // writes the shown zoom values, which differ beyond the tolerance; the
    // zoom-out start, last of them in the order, names the command.
    clickCheck(check(QStringLiteral("Wait for transition")));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 67);
    QCOMPARE(stored(QStringLiteral("zoominenabled"), QStringLiteral("transition")), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("zoomoutenabled"), QStringLiteral("transition")), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("zoomfov"), QStringLiteral("transition")), QStringLiteral("33.33"));
    QCOMPARE(stored(QStringLiteral("zoomoutwait"), QStringLiteral("transition")), QStringLiteral("0"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("zoomfov"), QStringLiteral("transition")), QStringLiteral("33.333"));
    m_tour->undo()->redo();
    QCOMPARE(stored(QStringLiteral("zoomoutwait"), QStringLiteral("transition")), QStringLiteral("0"));
}

void TstOutputHtml5PropertiesWidget::missingZoomStartsAreFilledWithoutUndo_data()
{
    QTest::addColumn<QString>("fovMode");
    QTest::addColumn<QString>("zoomIn");
    QTest::newRow("vertical") << QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>")
                              << QStringLiteral("90");
    QTest::newRow("horizontal") << QStringLiteral("<projectsettings><fovmode>horizontal</fovmode></projectsettings>")
                                << QStringLiteral("120");
    QTest::newRow("unset") << QString() << QStringLiteral("120");
}

void TstOutputHtml5PropertiesWidget::missingZoomStartsAreFilledWithoutUndo()
{
    QFETCH(QString, fovMode);
    QFETCH(QString, zoomIn);
    open(QStringLiteral("<transition><zoomfov>20</zoomfov></transition>"), fovMode);
    QCOMPARE(stored(QStringLiteral("zoomafterinfov"), QStringLiteral("transition")), zoomIn);
    QCOMPARE(stored(QStringLiteral("zoomafteroutfov"), QStringLiteral("transition")), QStringLiteral("20"));
    QCOMPARE(m_tour->undo()->count(), 0);
}

void TstOutputHtml5PropertiesWidget::softEdgeStepsMergeIntoOneCommand()
{
    open(QStringLiteral("<transition><transitiontype>irisround</transitiontype></transition>"));
    auto *soft = beside<QSpinBox>(QStringLiteral("Soft Edge:"));
    QVERIFY(soft && soft->isEnabled());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(soft, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 73);
    QCOMPARE(stored(QStringLiteral("softedge"), QStringLiteral("transition")), QStringLiteral("30"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("softedge"), QStringLiteral("transition")), QStringLiteral("<missing>"));
    reactivate();
    QCOMPARE(soft->value(), 0);
    m_tour->undo()->redo();
    reactivate();
    QCOMPARE(soft->value(), 30);
    // "Cut" leaves no soft edge and no transition time to set.
    QComboBox *type = combo(QStringLiteral("Transition Type:"));
    type->setCurrentIndex(type->findData(0));
    QVERIFY(!soft->isEnabled());
    QVERIFY(!beside<QDoubleSpinBox>(QStringLiteral("Transition Time:"))->isEnabled());
    QCOMPARE(stored(QStringLiteral("transitiontype"), QStringLiteral("transition")), QStringLiteral("cut"));
    QCOMPARE(m_tour->undo()->command(1)->id(), 72);
}

void TstOutputHtml5PropertiesWidget::unlistedEffectIsKeptByOtherEdits()
{
    open(QStringLiteral("<transition><zoomoutenabled>5</zoomoutenabled></transition>"));
    QComboBox *after = combo(QStringLiteral("After:"));
    QCOMPARE(after->currentIndex(), -1);
    auto *time = beside<QDoubleSpinBox>(QStringLiteral("Transition Time:"));
    time->selectAll();
    QTest::keyClicks(time, QStringLiteral("2"));
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 69);
    QCOMPARE(stored(QStringLiteral("transitiontime"), QStringLiteral("transition")), QStringLiteral("2"));
    QCOMPARE(stored(QStringLiteral("zoomoutenabled"), QStringLiteral("transition")), QStringLiteral("5"));
    // Its own box still writes it.
    after->setCurrentIndex(after->findData(2));
    QCOMPARE(stored(QStringLiteral("zoomoutenabled"), QStringLiteral("transition")), QStringLiteral("2"));
    QCOMPARE(m_tour->undo()->command(1)->id(), 63);
}

void TstOutputHtml5PropertiesWidget::hotspotMotionRadios()
{
    open(QString());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-advanced"));
    QTest::mouseClick(radio(QStringLiteral("Smooth Motion")), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("smoothhsmovement")), QStringLiteral("1"));
    QCOMPARE(m_tour->undo()->command(0)->id(), 112);
    QTest::mouseClick(radio(QStringLiteral("Sharp")), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("smoothhsmovement")), QStringLiteral("0"));
    QCOMPARE(m_tour->undoTexts(), (QStringList{QStringLiteral("Modify Web Output"), QStringLiteral("Modify Web Output")}));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("smoothhsmovement")), QStringLiteral("1"));
}

void TstOutputHtml5PropertiesWidget::advancedShowsClampedAndStoredValues()
{
    open(QStringLiteral("<skinMaxInlineSize>250000</skinMaxInlineSize><levelswitchbias>0.123</levelswitchbias>"));
    auto *inline_ = beside<QSpinBox>(QStringLiteral("Inline Image Size:"));
    QCOMPARE(inline_->value(), 100000);
    QCOMPARE(beside<QDoubleSpinBox>(QStringLiteral("Switch Bias:"))->value(), 0.12);
    // The next edit writes the shown values; the later field names the code.
    clickCheck(check(QStringLiteral("1 pixel overlap")));
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 11);
    QCOMPARE(stored(QStringLiteral("leveltileoverlap")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("skinMaxInlineSize")), QStringLiteral("100000"));
    QCOMPARE(stored(QStringLiteral("levelswitchbias")), QStringLiteral("0.12"));
}

void TstOutputHtml5PropertiesWidget::storedTilePatternSendsNothing()
{
    open(QStringLiteral("<leveltilefilename>tiles/$n/c%c_l%r_%y_%x.jpg</leveltilefilename>"));
    QComboBox *pattern = combo(QStringLiteral("Filename:"));
    QCOMPARE(pattern->currentText(), QStringLiteral("tiles/$n/c%c_l%r_%y_%x.jpg"));
    pattern->setCurrentIndex(pattern->findText(QStringLiteral("tiles/$n/c%c_l%r_%y_%x.jpg")));
    QCOMPARE(m_tour->undo()->count(), 0);
    pattern->setCurrentIndex(0);
    QCOMPARE(stored(QStringLiteral("leveltilefilename")), OutputHtml5PropertiesWidget::tilePatterns().at(0));
    QCOMPARE(m_tour->undo()->command(0)->id(), 9);
}

QTEST_MAIN(TstOutputHtml5PropertiesWidget)
#include "tst_outputhtml5propertieswidget.moc"
