// The HTML5 output panel in the real Properties dock on a tiny tour with a
// real controller: the user types, clicks and steps its controls; the cases
// check what the panel shows, the undo steps with their codes and the
// output's stored XML after undo and redo.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhlibrarysettings.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhedittableeditors.h"
#include "levelsedittable.h"
#include "htmltemplateform.h"
#include "htmltemplatenames.h"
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
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QDialog>
#include <QFileSystemWatcher>
#include <QDialogButtonBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoCommand>
#include <QVBoxLayout>

namespace {

// Answers the file dialogs the panel opens, keeping each request.
struct FileDialogAnswers : FhApplicationServices
{
    QString buildRevision() const override { return QString(); }
    int units() const override { return 0; }
    bool chooseFile(const FhFileDialogRequest &request, QString &reply) override
    {
        requests << request;
        reply = answer;
        return true;
    }
    QString answer;
    QList<FhFileDialogRequest> requests;
};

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
    void hotspotAutoSizeDisablesTheHeight();
    void steppedIntegersMerge_data();
    void steppedIntegersMerge();
    void unlistedViewModeIsKeptByOtherEdits();
    void templateFormatsSetTheFileExtension();
    void droppedFileSelectsItsFormat_data();
    void droppedFileSelectsItsFormat();
    void storedTemplateValuesAreNotRewritten();
    void editTemplateDialogOkAndCancel();
    void failingFormScriptIsReported();
    void advancedFileWidgetsStoreSlashes_data();
    void advancedFileWidgetsStoreSlashes();
    void singleResShowsTheCubeFaceRows();
    void autoLevelsDeletesStoredLevels();
    void addingALevelIsOneStep();
    void optimalSizeLinkStoresTheTileSize();
    void cubeFaceQualityDialog();
    void dockGoesWithTheQualityDialogOpen();
    void previewTypeAndQuality_data();
    void previewTypeAndQuality();
    void vrChecksAndUnlistedFaceNames();
    void flyInSpeedKeepsTypedDecimals_data();
    void flyInSpeedKeepsTypedDecimals();
    void levelsStopAtTheNarrowestWritable();
    void cubeFaceSizeLeftToEachNodeStaysSo();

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

    // A template file in the user's template folder, which the panel lists.
    void writeTemplate(const QString &name, const QString &text)
    {
        QSettings().setValue(HtmlTemplateNames::templateDirKey(), m_templates.path());
        FhLibrarySettings::apply();
        QFile f(m_templates.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    FhFileLabelEdit *htmlFile() const { return beside<FhFileLabelEdit>(QStringLiteral("Output File:")); }
    // Drops a file onto a file widget as the desktop does.
    static void dropFile(QWidget *target, const QString &path)
    {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(4, 4), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        delete data;
    }

    FhTest::IsolatedSettings m_settings;
    QTemporaryDir m_templates;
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
    DockFixture::forgetPropertyPanels();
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
    QTest::newRow("inertia") << "beside:Inertia:" << QString() << "masssimulation" << "0" << 80;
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
    } else if (control.startsWith(QLatin1String("beside:"))) {
        clickCheck(beside<QCheckBox>(control.mid(7)));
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
    QTest::newRow("fly-in speed") << "Speed:" << 0 << "flyintransition" << "speed" << "2.3" << 78;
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

void TstOutputHtml5PropertiesWidget::hotspotAutoSizeDisablesTheHeight()
{
    open(QString());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-hotspots"));
    auto *height = beside<QSpinBox>(QStringLiteral("Size:"));
    QVERIFY(height && height->isEnabled());
    clickCheck(check(QStringLiteral("Auto")));
    QVERIFY(!height->parentWidget()->findChildren<QSpinBox *>().at(1)->isEnabled());
    QVERIFY(height->isEnabled());
    QCOMPARE(stored(QStringLiteral("auto"), QStringLiteral("hotspottext")), QStringLiteral("1"));
    QCOMPARE(m_tour->undo()->command(0)->id(), 42);
    clickCheck(check(QStringLiteral("Auto")));
    QVERIFY(height->parentWidget()->findChildren<QSpinBox *>().at(1)->isEnabled());
    QCOMPARE(stored(QStringLiteral("auto"), QStringLiteral("hotspottext")), QStringLiteral("0"));
}

// Spin boxes stepped three times: the merging codes give one undo step,
// the view mode's changes one each.
void TstOutputHtml5PropertiesWidget::steppedIntegersMerge_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("code");
    QTest::newRow("text box width") << "Size:" << 0 << "hotspottext" << "width" << "210" << 43;
    QTest::newRow("text box height") << "Size:" << 1 << "hotspottext" << "height" << "50" << 44;
    QTest::newRow("border radius") << "Border:" << 0 << "hotspottext" << "borderradius" << "4" << 50;
    QTest::newRow("window width") << "Window Size:" << 0 << QString() << "windowwidth" << "670" << 21;
    QTest::newRow("window height") << "Window Size:" << 1 << QString() << "windowheight" << "510" << 22;
}

void TstOutputHtml5PropertiesWidget::steppedIntegersMerge()
{
    QFETCH(QString, label);
    QFETCH(int, box);
    QFETCH(QString, child);
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(int, code);
    open(QString());
    QSpinBox *first = beside<QSpinBox>(label);
    QVERIFY(first);
    QSpinBox *spin = first->parentWidget()->findChildren<QSpinBox *>().at(box);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), code);
    QCOMPARE(stored(key, child), written);
    m_tour->undo()->undo();
    QCOMPARE(stored(key, child), QStringLiteral("<missing>"));
}

void TstOutputHtml5PropertiesWidget::unlistedViewModeIsKeptByOtherEdits()
{
    open(QStringLiteral("<hotspotstyle><viewmode>showid</viewmode></hotspotstyle>"));
    QComboBox *mode = combo(QStringLiteral("View Mode:"));
    QCOMPARE(mode->currentIndex(), -1);
    clickCheck(beside<QCheckBox>(QStringLiteral("Hand Cursor:")));
    QCOMPARE(m_tour->undo()->command(0)->id(), 56);
    QCOMPARE(stored(QStringLiteral("handcursor"), QStringLiteral("hotspotstyle")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("viewmode"), QStringLiteral("hotspotstyle")), QStringLiteral("showid"));
    // Its own box writes it; each change is its own step.
    mode->setCurrentIndex(mode->findData(PolygonViewVisible));
    mode->setCurrentIndex(mode->findData(PolygonViewDisabled));
    QCOMPARE(m_tour->undo()->count(), 3);
    QCOMPARE(m_tour->undo()->command(2)->id(), 55);
    QCOMPARE(stored(QStringLiteral("viewmode"), QStringLiteral("hotspotstyle")), QStringLiteral("disabled"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("viewmode"), QStringLiteral("hotspotstyle")), QStringLiteral("visible"));
}

namespace {

const char *const PageTemplate = "<?fhf form.addCheckBox(\"share\", \"Share\", true);\n"
                                 "form.addSpinBox(\"count\", \"Count\", 12, 0, 20);\n"
                                 "form.addOutputFormat(\"HTML (.html)\", \"html\");\n"
                                 "form.addOutputFormat(\"HTML (.htm)\", \"htm\"); ?><html></html>";

} // namespace

void TstOutputHtml5PropertiesWidget::templateFormatsSetTheFileExtension()
{
    writeTemplate(QStringLiteral("page.fht"), QLatin1String(PageTemplate));
    writeTemplate(QStringLiteral("plain.fht"), QStringLiteral("<html></html>"));
    open(QStringLiteral("<html><filename>out/index.php</filename><template>missing.fht</template></html>"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-html"));
    QComboBox *templates = combo(QStringLiteral("Template:"));
    QComboBox *formats = combo(QStringLiteral("Format:"));
    QCOMPARE(templates->count(), 2);
    QCOMPARE(templates->currentIndex(), -1);
    QVERIFY(!panel()->templateForm());
    QCOMPARE(htmlFile()->text(), QStringLiteral("out/index.php"));

    templates->setCurrentIndex(templates->findText(QStringLiteral("page.fht")));
    QVERIFY(panel()->templateForm());
    QCOMPARE(htmlFile()->text(), QStringLiteral("out/index.html"));
    QCOMPARE(formats->count(), 2);
    QCOMPARE(formats->currentData().toString(), QStringLiteral("html"));
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 109);
    const QDomElement html = live()->element().firstChildElement(QStringLiteral("html"));
    QCOMPARE(html.firstChildElement(QStringLiteral("template")).text(), QStringLiteral("page.fht"));
    QCOMPARE(html.firstChildElement(QStringLiteral("filename")).text(), QStringLiteral("out/index.html"));
    QCOMPARE(live()->html()->getMap("values").value(QStringLiteral("count")).toString(), QStringLiteral("12"));
    QCOMPARE(live()->html()->getMap("values").value(QStringLiteral("share")).toString(), QStringLiteral("true"));

    formats->setCurrentIndex(formats->findData(QStringLiteral("htm")));
    QCOMPARE(htmlFile()->text(), QStringLiteral("out/index.htm"));
    QCOMPARE(htmlFile()->fileFilter, QStringLiteral("Files (*.html *.htm);;Any (*.*)"));
    QCOMPARE(m_tour->undo()->count(), 2);
    QCOMPARE(m_tour->undo()->command(1)->id(), 109);
    QCOMPARE(stored(QStringLiteral("filename"), QStringLiteral("html")), QStringLiteral("out/index.htm"));

    // A template without formats offers "Any", which keeps the name.
    templates->setCurrentIndex(templates->findText(QStringLiteral("plain.fht")));
    QCOMPARE(formats->count(), 1);
    QCOMPARE(formats->currentData().toString(), QStringLiteral("*"));
    QCOMPARE(htmlFile()->text(), QStringLiteral("out/index.htm"));
    QCOMPARE(stored(QStringLiteral("template"), QStringLiteral("html")), QStringLiteral("plain.fht"));
    QCOMPARE(m_tour->undo()->command(2)->id(), 108);
    m_tour->undo()->undo();
    m_tour->undo()->undo();
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("filename"), QStringLiteral("html")), QStringLiteral("out/index.php"));
    QCOMPARE(stored(QStringLiteral("template"), QStringLiteral("html")), QStringLiteral("missing.fht"));
}

void TstOutputHtml5PropertiesWidget::droppedFileSelectsItsFormat_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<int>("format");
    QTest::newRow("upper-case suffix") << QString() << "/tmp/tour/PAGE.HTM" << 0;
    QTest::newRow("html") << QString() << "/tmp/tour/page.html" << 1;
    QTest::newRow("stored without suffix") << "out/page" << QString() << -1;
}

void TstOutputHtml5PropertiesWidget::droppedFileSelectsItsFormat()
{
    QFETCH(QString, storedName);
    QFETCH(QString, dropped);
    QFETCH(int, format);
    open(storedName.isEmpty() ? QString()
                              : QStringLiteral("<html><filename>%1</filename></html>").arg(storedName));
    if (dropped.isEmpty()) {
        QCOMPARE(combo(QStringLiteral("Format:"))->currentIndex(), format);
        QCOMPARE(m_tour->undo()->count(), 0);
        return;
    }
    dropFile(htmlFile(), dropped);
    QCOMPARE(combo(QStringLiteral("Format:"))->currentIndex(), format);
    QCOMPARE(stored(QStringLiteral("filename"), QStringLiteral("html")), dropped);
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 109);
}

void TstOutputHtml5PropertiesWidget::storedTemplateValuesAreNotRewritten()
{
    writeTemplate(QStringLiteral("page.fht"), QLatin1String(PageTemplate));
    open(QStringLiteral("<html><template>page.fht</template><values><value id=\"share\">false</value>"
                        "<value id=\"count\">7</value></values></html>"));
    QVERIFY(panel()->templateForm());
    QCOMPARE(panel()->templateForm()->values().value(QStringLiteral("count")).toInt(), 7);
    QCOMPARE(panel()->templateForm()->values().value(QStringLiteral("share")).toBool(), false);
    QTest::keyClick(beside<QSpinBox>(QStringLiteral("Size:")), Qt::Key_Up);
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 43);
    QCOMPARE(live()->html()->getMap("values").value(QStringLiteral("count")).toString(), QStringLiteral("7"));
}

void TstOutputHtml5PropertiesWidget::editTemplateDialogOkAndCancel()
{
    writeTemplate(QStringLiteral("page.fht"), QLatin1String(PageTemplate));
    open(QStringLiteral("<html><template>page.fht</template><values><value id=\"share\">true</value>"
                        "<value id=\"count\">12</value></values></html>"));
    QPushButton *edit = nullptr;
    for (QPushButton *b : panel()->findChildren<QPushButton *>())
        if (b->toolTip() == QLatin1String("Edit Template"))
            edit = b;
    QVERIFY(edit);
    // Changes a parameter in the dialog, then presses the button.
    auto answer = [](QDialogButtonBox::StandardButton which) {
        QTimer::singleShot(0, [which] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("HTML Template"));
            auto *share = dialog->findChild<QCheckBox *>(QStringLiteral("share"));
            QVERIFY(share && share->isChecked());
            share->click();
            dialog->findChild<QDialogButtonBox *>()->button(which)->click();
        });
    };
    answer(QDialogButtonBox::Cancel);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(m_tour->undo()->count(), 0);
    QCOMPARE(panel()->templateForm()->values().value(QStringLiteral("share")).toBool(), true);
    answer(QDialogButtonBox::Ok);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 108);
    QCOMPARE(live()->html()->getMap("values").value(QStringLiteral("share")).toString(), QStringLiteral("false"));
    QCOMPARE(live()->html()->getMap("values").value(QStringLiteral("count")).toString(), QStringLiteral("12"));
}

void TstOutputHtml5PropertiesWidget::failingFormScriptIsReported()
{
    writeTemplate(QStringLiteral("broken.fht"), QStringLiteral("<?fhf form.addLine(); nosuchcall(); ?>page"));
    open(QStringLiteral("<html><template>broken.fht</template></html>"));
    QVERIFY(!FhAsker::recorded().isEmpty());
    // One message per run of the form script: a refresh runs it once.
    FhAsker::clearRecorded();
    panel()->updateOutput();
    QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).title, QStringLiteral("Template Error"));
    QVERIFY(asked.at(0).text.contains(QLatin1String("nosuchcall")));
    QVERIFY(!panel()->templateForm());
    QCOMPARE(combo(QStringLiteral("Format:"))->count(), 2);
    clickCheck(check(QStringLiteral("Word wrap")));
    QCOMPARE(m_tour->undo()->command(0)->id(), 52);
    QCOMPARE(stored(QStringLiteral("values"), QStringLiteral("html")), QStringLiteral("<missing>"));
}

// The output file and the skin image folder, chosen in their dialogs: both
// store "/" separators; the command carries the field's code.
void TstOutputHtml5PropertiesWidget::advancedFileWidgetsStoreSlashes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::newRow("output file") << "File:" << "/tmp/elsewhere/tour/index.html" << "filename"
                                 << "/tmp/elsewhere/tour/index.html" << 1 << int(FhFileDialogRequest::SaveFile);
    QTest::newRow("image folder") << "Image Output Path:" << "/tmp/elsewhere/pics/skin" << "skinimagepath"
                                  << "/tmp/elsewhere/pics/skin" << 32 << int(FhFileDialogRequest::Folder);
}

void TstOutputHtml5PropertiesWidget::advancedFileWidgetsStoreSlashes()
{
    QFETCH(QString, label);
    QFETCH(QString, answer);
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(int, code);
    QFETCH(int, kind);
    FhApplicationServices *before = FhApplicationServices::instance();
    FileDialogAnswers dialogs;
    dialogs.answer = answer;
    FhApplicationServices::setInstance(&dialogs);
    open(QString());
    // "File:" of the skin is a line edit; the output's is the second label.
    FhFileLabelEdit *edit = nullptr;
    for (int nth = 0; !edit && nth < 2; ++nth)
        edit = beside<FhFileLabelEdit>(label, nth);
    QVERIFY(edit && edit->openButton);
    QCOMPARE(edit->openButton->text(), QString());
    QTest::mouseClick(edit->openButton, Qt::LeftButton);
    FhApplicationServices::setInstance(before);
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(int(dialogs.requests.at(0).kind), kind);
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), code);
    QCOMPARE(stored(key), written);
    m_tour->undo()->undo();
    reactivate();
    QCOMPARE(edit->text(), key == QLatin1String("filename") ? QStringLiteral("out/index.html")
                                                           : QStringLiteral("images"));
}

namespace {

bool shown(QWidget *w)
{
    return w && w->isVisibleTo(w->window());
}

} // namespace

void TstOutputHtml5PropertiesWidget::singleResShowsTheCubeFaceRows()
{
    open(QStringLiteral("<leveltile><width>4000</width></leveltile>"));
    QGroupBox *multiGroup = nullptr;
    for (QGroupBox *g : panel()->findChildren<QGroupBox *>())
        if (g->title() == QLatin1String("Multi Resolution"))
            multiGroup = g;
    auto *cubeSize = beside<QSpinBox>(QStringLiteral("Cube Face Size:"));
    auto *tileSize = beside<QSpinBox>(QStringLiteral("Level Tile Size:"));
    QVERIFY(multiGroup && cubeSize && tileSize);
    QVERIFY(shown(multiGroup) && shown(tileSize) && !shown(cubeSize));
    QVERIFY(radio(QStringLiteral("Manual"))->isChecked());
    QVERIFY(shown(panel()->levelsTable()));
    QTest::mouseClick(radio(QStringLiteral("Single Res")), Qt::LeftButton);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-image"));
    QVERIFY(!shown(multiGroup) && !shown(tileSize) && !shown(panel()->levelsTable()));
    QVERIFY(shown(cubeSize) && shown(check(QStringLiteral("Use progressive JPG"))));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 6);
    QCOMPARE(stored(QStringLiteral("leveltileenabled")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("width"), QStringLiteral("leveltile")), QStringLiteral("4000"));
    clickCheck(check(QStringLiteral("Use progressive JPG")));
    QCOMPARE(m_tour->undo()->command(1)->id(), 4);
    QCOMPARE(stored(QStringLiteral("progressivejpeg")), QStringLiteral("1"));
    // Stored single resolution with levels: "Manual", the table hidden
    // until "Multi Res" is chosen.
    m_tour->undo()->undo();
    m_tour->undo()->undo();
    reactivate();
    QTest::mouseClick(radio(QStringLiteral("Single Res")), Qt::LeftButton);
    m_tour->undo()->undo();
    m_tour->undo()->redo();
    reactivate();
    QVERIFY(radio(QStringLiteral("Manual"))->isChecked());
    QVERIFY(!shown(panel()->levelsTable()));
    QTest::mouseClick(radio(QStringLiteral("Multi Res")), Qt::LeftButton);
    QVERIFY(shown(panel()->levelsTable()));
}

void TstOutputHtml5PropertiesWidget::autoLevelsDeletesStoredLevels()
{
    open(QStringLiteral("<leveltile><width>4000</width></leveltile><leveltile><width>2000</width></leveltile>"));
    QVERIFY(radio(QStringLiteral("Manual"))->isChecked());
    QTest::mouseClick(radio(QStringLiteral("Auto")), Qt::LeftButton);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Delete Multi Res Levels")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 14);
    QCOMPARE(stored(QStringLiteral("leveltile")), QStringLiteral("<missing>"));
    QVERIFY(!shown(panel()->levelsTable()));
    m_tour->undo()->undo();
    reactivate();
    QCOMPARE(live()->levelTiles().size(), 2);
    QVERIFY(radio(QStringLiteral("Manual"))->isChecked());
    // "Manual" changes nothing; "Auto" without levels sends nothing.
    m_tour->undo()->redo();
    reactivate();
    QTest::mouseClick(radio(QStringLiteral("Manual")), Qt::LeftButton);
    QTest::mouseClick(radio(QStringLiteral("Auto")), Qt::LeftButton);
    QCOMPARE(m_tour->undo()->count(), 1);
}

void TstOutputHtml5PropertiesWidget::addingALevelIsOneStep()
{
    open(QStringLiteral("<leveltile><width>4000</width></leveltile>"));
    LevelsEditTable *table = panel()->levelsTable();
    QVERIFY(shown(table));
    const QPoint add(table->width() - 8, 2 * 24 + 12);
    QTest::mouseMove(table, add);
    QTest::mouseClick(table, Qt::LeftButton, {}, add);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Add Multi Res Level")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 14);
    QCOMPARE(live()->levelTiles().size(), 2);
    QCOMPARE(live()->levelTiles().at(1)->width(), 2000);
    m_tour->undo()->undo();
    QCOMPARE(live()->levelTiles().size(), 1);
}

void TstOutputHtml5PropertiesWidget::optimalSizeLinkStoresTheTileSize()
{
    open(QStringLiteral("<leveltileenabled>0</leveltileenabled><windowheight>600</windowheight>"), QString(),
         QStringLiteral("<id>n1</id><userdata><title>n1</title></userdata>"
                        "<viewingparameter><fov><start>90</start></fov></viewingparameter>"));
    QLabel *optimal = nullptr;
    for (QLabel *l : panel()->findChildren<QLabel *>())
        if (l->toolTip().startsWith(QLatin1String("Optimal resolution")))
            optimal = l;
    QVERIFY(shown(optimal));
    QCOMPARE(optimal->text(), QStringLiteral("<a href=\"600\">600</a> px"));
    // The height box steers the label.
    auto *height = beside<QSpinBox>(QStringLiteral("Window Size:"))->parentWidget()->findChildren<QSpinBox *>().at(1);
    QTest::keyClick(height, Qt::Key_Up);
    QCOMPARE(optimal->text(), QStringLiteral("<a href=\"610\">610</a> px"));
    m_tour->undo()->undo();
    reactivate();
    QCOMPARE(optimal->text(), QStringLiteral("<a href=\"600\">600</a> px"));
    QTest::mouseClick(optimal, Qt::LeftButton, {}, QPoint(4, optimal->height() / 2));
    QCOMPARE(beside<QSpinBox>(QStringLiteral("Cube Face Size:"))->value(), 600);
    QCOMPARE(m_tour->undo()->command(m_tour->undo()->count() - 1)->id(), 19);
    QCOMPARE(stored(QStringLiteral("tilesize")), QStringLiteral("600"));
}

void TstOutputHtml5PropertiesWidget::dockGoesWithTheQualityDialogOpen()
{
    open(QStringLiteral("<leveltileenabled>0</leveltileenabled><quality>80</quality>"));
    QPushButton *button = nullptr;
    for (QPushButton *b : panel()->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Tile Quality..."))
            button = b;
    QVERIFY(shown(button));
    QTest::mouseClick(button, Qt::LeftButton);
    QPointer<DialogCubefaceQuality> dialog = panel()->cubefaceQualityDialog();
    QVERIFY(dialog && dialog->isVisible());
    // The window closes with the dialog still open: the dialog goes with the
    // panel, and nothing is edited on the way.
    delete m_dock;
    m_dock = nullptr;
    QVERIFY(!dialog);
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstOutputHtml5PropertiesWidget::cubeFaceQualityDialog()
{
    open(QStringLiteral("<leveltileenabled>0</leveltileenabled><quality>80</quality>"
                        "<facequality><front>70</front></facequality>"));
    QCOMPARE(panel()->faceQualities(), (std::array<int, 6>{70, 80, 80, 80, 80, 80}));
    QPushButton *button = nullptr;
    for (QPushButton *b : panel()->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Tile Quality..."))
            button = b;
    QVERIFY(shown(button));
    QTest::mouseClick(button, Qt::LeftButton);
    DialogCubefaceQuality *dialog = panel()->cubefaceQualityDialog();
    QVERIFY(dialog && dialog->isVisible());
    // Every face opens checked with its effective value.
    QVERIFY(dialog->faceCheckBox(4)->isChecked());
    QCOMPARE(dialog->faceSpinBox(4)->value(), 80);
    QCOMPARE(m_tour->undo()->count(), 0);
    // A second click leaves the open dialog alone.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(panel()->cubefaceQualityDialog(), dialog);
    dialog->faceCheckBox(4)->click();
    dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    QTRY_VERIFY(!panel()->cubefaceQualityDialog());
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 5);
    QCOMPARE(stored(QStringLiteral("top"), QStringLiteral("facequality")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("front"), QStringLiteral("facequality")), QStringLiteral("70"));
    // Faces equal to the quality stay unwritten.
    QCOMPARE(stored(QStringLiteral("right"), QStringLiteral("facequality")), QStringLiteral("<missing>"));
    reactivate();
    QCOMPARE(panel()->faceQualities(), (std::array<int, 6>{70, 80, 80, 80, 80, 80}));
}

void TstOutputHtml5PropertiesWidget::previewTypeAndQuality_data()
{
    QTest::addColumn<QString>("storedPreview");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("kept");
    QTest::newRow("blur") << "<preview>blur</preview>" << "Gaussian Blur" << "blur";
    QTest::newRow("missing") << QString() << "Color" << "<missing>";
    QTest::newRow("unlisted") << "<preview>neon</preview>" << "None" << "neon";
}

void TstOutputHtml5PropertiesWidget::previewTypeAndQuality()
{
    QFETCH(QString, storedPreview);
    QFETCH(QString, shownText);
    QFETCH(QString, kept);
    open(storedPreview);
    QComboBox *type = combo(QStringLiteral("Type:"));
    QCOMPARE(type->currentText(), shownText);
    // Quality steps merge into one undo step and keep the stored keyword.
    QSpinBox *quality = nullptr;
    for (QSpinBox *s : type->window()->findChildren<QSpinBox *>())
        if (s->value() == 25 && s->maximum() == 100)
            quality = s;
    QVERIFY(quality);
    QTest::keyClick(quality, Qt::Key_Up);
    QTest::keyClick(quality, Qt::Key_Up);
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 26);
    QCOMPARE(stored(QStringLiteral("previewquality")), QStringLiteral("27"));
    QCOMPARE(stored(QStringLiteral("preview")), kept);
    type->setCurrentIndex(type->findText(QStringLiteral("Sepia")));
    QCOMPARE(m_tour->undo()->count(), 2);
    QCOMPARE(m_tour->undo()->command(1)->id(), 23);
    QCOMPARE(stored(QStringLiteral("preview")), QStringLiteral("sepia"));
}

void TstOutputHtml5PropertiesWidget::vrChecksAndUnlistedFaceNames()
{
    open(QStringLiteral("<leveltileenabled>0</leveltileenabled><cubefacenaming>_x</cubefacenaming>"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-vr"));
    QComboBox *names = combo(QStringLiteral("Face Names:"));
    QCOMPARE(names->currentIndex(), -1);
    clickCheck(check(QStringLiteral("Enabled")));
    QCOMPARE(m_tour->undo()->command(0)->id(), 57);
    QCOMPARE(stored(QStringLiteral("enabled"), QStringLiteral("webvr")), QStringLiteral("1"));
    clickCheck(check(QStringLiteral("Floating skin menu button")));
    QCOMPARE(m_tour->undo()->command(1)->id(), 60);
    QCOMPARE(stored(QStringLiteral("toggleskinbutton"), QStringLiteral("webvr")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("cubefacenaming")), QStringLiteral("_x"));
    names->setCurrentIndex(names->findData(QStringLiteral("dn")));
    QCOMPARE(m_tour->undo()->command(2)->id(), 31);
    QCOMPARE(stored(QStringLiteral("cubefacenaming")), QStringLiteral("dn"));
    QVERIFY(panel()->folderWatcher());
    QVERIFY(!panel()->folderWatcher()->directories().isEmpty());
}

void TstOutputHtml5PropertiesWidget::flyInSpeedKeepsTypedDecimals_data()
{
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("committed-by-return") << true;
    QTest::newRow("committed-by-focus-loss") << false;
}

void TstOutputHtml5PropertiesWidget::flyInSpeedKeepsTypedDecimals()
{
    QFETCH(bool, byReturn);
    open(QLatin1String(GroupsOn));
    // As in the project window: the output dock activates the edited output,
    // then every step refreshes the Properties dock.
    connect(m_tour->project().data(), &HlvPanoramaProject::activeOutputEdited, this, [this] { reactivate(); });
    connect(m_tour->undo(), &QUndoStack::indexChanged, m_dock, &DockWidgetProperties::updateValues);
    auto *box = beside<QDoubleSpinBox>(QStringLiteral("Speed:"));
    QVERIFY(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3.5"));
    if (byReturn)
        QTest::keyClick(box, Qt::Key_Return);
    else
        beside<QDoubleSpinBox>(QStringLiteral("Pan Speed:"))->setFocus();
    QTRY_VERIFY(m_tour->undo()->count() > 0);
    QCOMPARE(stored(QStringLiteral("speed"), QStringLiteral("flyintransition")), QStringLiteral("3.5"));
    QCOMPARE(box->value(), 3.5);
    // One step, sent when the typing is done.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 78);
    // The arrows step by a tenth, so 2.5 can be reached.
    box->setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(stored(QStringLiteral("speed"), QStringLiteral("flyintransition")), QStringLiteral("2.5"));
    QCOMPARE(box->text(), QStringLiteral("2.50"));
}

void TstOutputHtml5PropertiesWidget::levelsStopAtTheNarrowestWritable()
{
    // With the default colour preview at 1:4, a level under 4 pixels leaves
    // the preview strip without a face.
    open(QStringLiteral("<leveltile><width>16</width></leveltile>"));
    LevelsEditTable *table = panel()->levelsTable();
    QVERIFY(shown(table));
    for (int i = 0; i < 4; ++i) {
        const QPoint add(table->width() - 8, (int(live()->levelTiles().size()) + 1) * 24 + 12);
        QTest::mouseMove(table, add);
        QTest::mouseClick(table, Qt::LeftButton, {}, add);
    }
    QList<int> widths;
    for (HlvConfigPanoramaOutputLevelTile *level : live()->levelTiles())
        widths << level->width();
    QCOMPARE(widths, (QList<int>{16, 8, 4}));
    QCOMPARE(m_tour->undoTexts(),
             (QStringList{QStringLiteral("Add Multi Res Level"), QStringLiteral("Add Multi Res Level")}));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-levels"));
    // Typing a smaller width into the last level keeps it writable.
    const QPoint last(20, 3 * 24 + 12);
    QTest::mouseClick(table, Qt::LeftButton, {}, last);
    QVERIFY(table->spinBox()->isVisible());
    QTest::keyClicks(table->spinBox(), QStringLiteral("2"));
    QTest::keyClick(table->spinBox(), Qt::Key_Return);
    QCOMPARE(live()->levelTiles().last()->width(), 4);
    QCOMPARE(m_tour->undo()->count(), 2);
}

void TstOutputHtml5PropertiesWidget::cubeFaceSizeLeftToEachNodeStaysSo()
{
    // Nodes get their panorama objects and pictures as in the application.
    FhNodeImageBackend::install();
    QTemporaryDir pictures;
    const QString file = pictures.filePath(QStringLiteral("hall.png"));
    QImage picture(1024, 512, QImage::Format_RGB32);
    picture.fill(qRgb(90, 120, 150));
    QVERIFY(picture.save(file));
    open(QStringLiteral("<leveltileenabled>0</leveltileenabled>"), QString(),
         DockFixture::node(QStringLiteral("n1"),
                           QStringLiteral("<input><type>auto</type><filename>%1</filename></input>").arg(file)));
    FhNodeImageLoader::loadNodeImages(*m_tour->project(), false, FhProgressSPtr());
    FhNodeImageLoader::waitForAllImages(*m_tour->project(), FhProgressSPtr());
    reactivate();
    auto *cubeSize = beside<QSpinBox>(QStringLiteral("Cube Face Size:"));
    QVERIFY(shown(cubeSize));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputhtml5propertieswidget-cubefacesize"));
    // An edit of another control writes that control alone.
    clickCheck(check(QStringLiteral("Rubber band effect at limits")));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Web Output")});
    QCOMPARE(stored(QStringLiteral("rubberband")), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("tilesize")), QStringLiteral("<missing>"));
    QCOMPARE(m_tour->undo()->command(0)->id(), 88);
    // The box says the size is left to each node rather than showing one node's.
    reactivate();
    QCOMPARE(cubeSize->text(), QStringLiteral("Each node's own"));
}

QTEST_MAIN(TstOutputHtml5PropertiesWidget)
#include "tst_outputhtml5propertieswidget.moc"
