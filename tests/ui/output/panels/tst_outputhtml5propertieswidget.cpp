// The HTML5 output panel in the real Properties dock on a tiny tour with a
// real controller: the user types, clicks and steps its controls; the cases
// check what the panel shows, the undo steps with their codes and the
// output's stored XML after undo and redo.

#include "../../mainwindow/docktestfixture.h"
#include "dockwidgetproperties.h"
#include "fhiconlabels.h"
#include "menulinksedittable.h"
#include "fhcollapseheader.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramauserdata.h"
#include "outputhtml5propertieswidget.h"
#include "outputpanels.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QUndoCommand>
#include <QVBoxLayout>

namespace {

// The three checkable groups of "Auto Rotation & Animation" switched on.
const char *const GroupsOn = "<autorotate><enabled>1</enabled><useAnimation>1</useAnimation></autorotate>"
                             "<flyintransition><enabled>1</enabled></flyintransition>";

} // namespace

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
    void motionAndControlChecksWriteTheirKeys_data();
    void motionAndControlChecksWriteTheirKeys();
    void steppedDecimalsMergeIntoOneUndoStep_data();
    void steppedDecimalsMergeIntoOneUndoStep();
    void sensitivitySliderDragsTheSpinBox();
    void roundedAndSpecialValuesOfAutoRotation();
    void nodeFilterTypingAndTagList();
    void unknownSequenceIsShownAndKept();
    void menuLinksAddAndDelete();
    void flyInInfoLeavesTheOutput();

private:
    void open(const QString &outputBody, const QString &masterMore = QString(),
              const QString &nodeBody = QString());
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

void TstOutputHtml5PropertiesWidget::open(const QString &outputBody, const QString &masterMore,
                                          const QString &nodeBody)
{
    using namespace DockFixture;
    QVERIFY(m_tour->load(tourXml({nodeBody.isEmpty() ? node(QStringLiteral("n1")) : nodeBody},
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

// A check, group check or radio button of the two sections, clicked as the
// user does: one undo step with the field's code, the stored 0/1, and the
// old text back after undo.
void TstOutputHtml5PropertiesWidget::motionAndControlChecksWriteTheirKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("code");
    const QString rot = QStringLiteral("autorotate");
    QTest::newRow("fly in group") << "group:Fly In" << "flyintransition" << "enabled" << "1" << 77;
    QTest::newRow("auto rotation group") << "group:Auto Rotation" << rot << "enabled" << "1" << 92;
    QTest::newRow("animation group") << "group:Animation" << rot << "useAnimation" << "1" << 102;
    QTest::newRow("default view radio") << "radio:Default View" << rot << "horizonfromdefview" << "1" << 99;
    QTest::newRow("after loaded") << "Start after fully loaded" << rot << "afterloaded" << "1" << 100;
    QTest::newRow("random node") << "Random" << rot << "noderandom" << "0" << 96;
    QTest::newRow("random clips") << "Randomize clips" << rot << "clipsrandom" << "1" << 104;
    QTest::newRow("sync video") << "Synchronize animation" << rot << "syncanimwithvideo" << "1" << 105;
    QTest::newRow("projection items") << "Add projection items" << QString() << "projectionscontext" << "1" << 39;
    QTest::newRow("fullscreen item") << "Add 'Fullscreen' item" << QString() << "fullscreencontext" << "0" << 37;
    QTest::newRow("vr item") << "Add 'VR' item" << QString() << "vrcontext" << "0" << 38;
    QTest::newRow("about item") << "Hide 'Created with Halvora'" << QString() << "hideaboutbox" << "1" << 36;
    QTest::newRow("inertia") << "Enable" << QString() << "masssimulation" << "0" << 80;
    QTest::newRow("drag mode") << "Drag Mode" << QString() << "invertcontrol" << "0" << 87;
    QTest::newRow("rubber band") << "Rubber band effect at limits" << QString() << "rubberband" << "1" << 88;
    QTest::newRow("zoom at cursor") << "Zoom center at cursor" << QString() << "zoomcentercursor" << "0" << 89;
    QTest::newRow("double click") << "Toggle fullscreen" << QString() << "dblclickfullscreen" << "1" << 79;
    QTest::newRow("wheel invert") << "Invert" << QString() << "invertwheel" << "1" << 85;
}

void TstOutputHtml5PropertiesWidget::motionAndControlChecksWriteTheirKeys()
{
    QFETCH(QString, control);
    QFETCH(QString, child);
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(int, code);
    // A group's controls take clicks only while its check is on.
    open(control.startsWith(QLatin1String("group:")) ? QString() : QLatin1String(GroupsOn));
    if (control.startsWith(QLatin1String("group:"))) {
        QGroupBox *group = nullptr;
        for (QGroupBox *g : panel()->findChildren<QGroupBox *>())
            if (g->title() == control.mid(6))
                group = g;
        QVERIFY(group && group->isCheckable());
        // The group's check sits at the left of its title.
        QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(10, 8));
    } else if (control.startsWith(QLatin1String("radio:"))) {
        QTest::mouseClick(radio(control.mid(6)), Qt::LeftButton);
    } else {
        clickCheck(check(control));
    }
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), code);
    QCOMPARE(stored(key, child), written);
    m_tour->undo()->undo();
    QCOMPARE(stored(key, child), QStringLiteral("<missing>"));
    m_tour->undo()->redo();
    QCOMPARE(stored(key, child), written);
}

void TstOutputHtml5PropertiesWidget::steppedDecimalsMergeIntoOneUndoStep_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("code");
    QTest::newRow("fly-in speed") << "Speed:" << 0 << "flyintransition" << "speed" << "5" << 78;
    QTest::newRow("pan speed") << "Pan Speed:" << 0 << "autorotate" << "speed" << "0.4" << 93;
    QTest::newRow("delay") << "Delay:" << 0 << "autorotate" << "delay" << "8" << 94;
    QTest::newRow("return to horizon") << "Return to Horizon:" << 0 << "autorotate" << "returntohorizon" << "3" << 98;
    QTest::newRow("change node") << "Change Node:" << 0 << "autorotate" << "nodedelay" << "3" << 95;
}

void TstOutputHtml5PropertiesWidget::steppedDecimalsMergeIntoOneUndoStep()
{
    QFETCH(QString, label);
    QFETCH(int, nth);
    QFETCH(QString, child);
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(int, code);
    open(QLatin1String(GroupsOn));
    auto *box = beside<QDoubleSpinBox>(label, nth);
    QVERIFY(box);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), code);
    QCOMPARE(stored(key, child), written);
    m_tour->undo()->undo();
    QCOMPARE(stored(key, child), QStringLiteral("<missing>"));
}

void TstOutputHtml5PropertiesWidget::sensitivitySliderDragsTheSpinBox()
{
    open(QString());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-control"));
    auto *spin = beside<QSpinBox>(QStringLiteral("Sensitivity:"));
    auto *slider = beside<QSlider>(QStringLiteral("Sensitivity:"));
    QVERIFY(spin && slider);
    QCOMPARE(slider->value(), 8);
    slider->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(spin->value(), 12);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 81);
    QCOMPARE(stored(QStringLiteral("sensitivity")), QStringLiteral("12"));
    // The wheel speed steps merge as well.
    auto *wheel = beside<QDoubleSpinBox>(QStringLiteral("Mouse Wheel:"));
    QVERIFY(wheel);
    QTest::keyClick(wheel, Qt::Key_Up);
    QTest::keyClick(wheel, Qt::Key_Up);
    QCOMPARE(m_tour->undo()->count(), 2);
    QCOMPARE(m_tour->undo()->command(1)->id(), 86);
    QCOMPARE(stored(QStringLiteral("speedwheel")), QStringLiteral("3"));
}

void TstOutputHtml5PropertiesWidget::roundedAndSpecialValuesOfAutoRotation()
{
    open(QStringLiteral("<autorotate><enabled>1</enabled><returntohorizon>2.27</returntohorizon><nodedelay>0</nodedelay>"
                        "</autorotate>"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-autorotation"));
    auto *node = beside<QDoubleSpinBox>(QStringLiteral("Change Node:"));
    QCOMPARE(node->text(), QStringLiteral("Never"));
    QCOMPARE(beside<QDoubleSpinBox>(QStringLiteral("Return to Horizon:"))->text(), QStringLiteral("2.3"));
    QTest::keyClick(node, Qt::Key_Up);
    QCOMPARE(node->text(), QStringLiteral("1.00s"));
    // The shown horizon value goes along; the later field names the command.
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 95);
    QCOMPARE(stored(QStringLiteral("returntohorizon"), QStringLiteral("autorotate")), QStringLiteral("2.3"));
    QCOMPARE(stored(QStringLiteral("nodedelay"), QStringLiteral("autorotate")), QStringLiteral("1"));
}

void TstOutputHtml5PropertiesWidget::nodeFilterTypingAndTagList()
{
    open(QLatin1String(GroupsOn), QString(),
         QStringLiteral("<id>n1</id><userdata><title>n1</title><tags>beach|city</tags></userdata>"));
    QComboBox *filter = nullptr;
    for (QComboBox *c : panel()->findChildren<QComboBox *>())
        if (c->isEditable() && c->findText(QStringLiteral("beach")) >= 0)
            filter = c;
    QVERIFY(filter);
    QCOMPARE(filter->count(), 3);
    QCOMPARE(filter->itemText(0), QString());
    QTest::keyClicks(filter->lineEdit(), QStringLiteral("ab"));
    // Each change of the text is its own step.
    QCOMPARE(m_tour->undoTexts(), (QStringList{QStringLiteral("Modify Web Output"), QStringLiteral("Modify Web Output")}));
    QCOMPARE(m_tour->undo()->command(1)->id(), 97);
    QCOMPARE(stored(QStringLiteral("nodefilter"), QStringLiteral("autorotate")), QStringLiteral("ab"));
    filter->setCurrentIndex(filter->findText(QStringLiteral("city")));
    QCOMPARE(m_tour->undo()->count(), 3);
    QCOMPARE(stored(QStringLiteral("nodefilter"), QStringLiteral("autorotate")), QStringLiteral("city"));
    // A rebuilt tag list keeps the text shown, even for a tag gone.
    m_tour->project()->nodeAt(0)->config()->userdata()->setTags(QStringLiteral("forest"));
    emit m_tour->project()->tagsUpdated();
    QCOMPARE(filter->currentText(), QStringLiteral("city"));
    QCOMPARE(filter->findText(QStringLiteral("forest")), 1);
    QCOMPARE(m_tour->undo()->count(), 3);
}

void TstOutputHtml5PropertiesWidget::unknownSequenceIsShownAndKept()
{
    open(QStringLiteral("<autorotate><useAnimation>1</useAnimation><animsequence>Tour B</animsequence></autorotate>"));
    QComboBox *sequence = beside<QComboBox>(QStringLiteral("Sequence:"));
    QVERIFY(sequence);
    QCOMPARE(sequence->currentText(), QStringLiteral("Tour B"));
    QCOMPARE(sequence->currentData().toString(), QStringLiteral("Tour B"));
    clickCheck(check(QStringLiteral("Randomize clips")));
    QCOMPARE(m_tour->undo()->command(0)->id(), 104);
    QCOMPARE(stored(QStringLiteral("animsequence"), QStringLiteral("autorotate")), QStringLiteral("Tour B"));
}

void TstOutputHtml5PropertiesWidget::menuLinksAddAndDelete()
{
    open(QStringLiteral("<menulink><text>Home</text><url>https://example.org</url></menulink>"));
    MenuLinksEditTable *table = panel()->menuLinksTable();
    QVERIFY(table && table->isVisible());
    // The add row's button, then the first row's delete button, at the right.
    const int x = table->width() - 8;
    QTest::mouseMove(table, QPoint(x, 2 * 24 + 12));
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(x, 2 * 24 + 12));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Add Menu Link")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 40);
    QCOMPARE(live()->menuLinks().size(), 2);
    QTest::mouseMove(table, QPoint(x, 24 + 12));
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(x, 24 + 12));
    QCOMPARE(m_tour->undoTexts(), (QStringList{QStringLiteral("Add Menu Link"), QStringLiteral("Delete Menu Link")}));
    QCOMPARE(live()->menuLinks().size(), 1);
    QCOMPARE(live()->menuLinks().at(0)->text(), QString());
    m_tour->undo()->undo();
    QCOMPARE(live()->menuLinks().at(0)->text(), QStringLiteral("Home"));
    QCOMPARE(live()->menuLinks().size(), 2);
}

void TstOutputHtml5PropertiesWidget::flyInInfoLeavesTheOutput()
{
    open(QLatin1String(GroupsOn));
    QSignalSpy flyIn(m_dock, &DockWidgetProperties::signalFlyInView);
    FhInfoIcon *info = panel()->flyInInfoIcon();
    QVERIFY(info);
    QTest::mouseClick(info, Qt::LeftButton);
    QCOMPARE(flyIn.count(), 1);
    QVERIFY(!m_tour->project()->activeOutput());
    QCOMPARE(m_tour->undo()->count(), 0);
}

QTEST_MAIN(TstOutputHtml5PropertiesWidget)
#include "tst_outputhtml5propertieswidget.moc"
