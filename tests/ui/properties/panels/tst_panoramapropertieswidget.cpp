// The Panorama tab on a real tour and controller: the user switches the input
// type, edits the leveling, picks the video's end action and drops a video;
// the cases check the node's stored input, the undo steps and the refresh.

#include "../../mainwindow/docktestfixture.h"
#include "fhcollapseheader.h"
#include "fhfilelabel.h"
#include "fhtournodescombobox.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "panoramapropertieswidget.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Drives the Panorama tab on its own, without the dock, and checks what reaches the node's stored
// input and the undo stack. Each case calls makePanel() with the input XML it needs, acts on the
// widgets, looks at input() and undoTexts(), and calls refresh() where a dock would update the
// panel. What is stored is checked at once, what is shown mostly after the refresh. The video
// frame case also needs the ffmpeg program to make its clip.
class TstPanoramaPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void autoToCubeFacesIsOneStep();
    void levelingComparesHundredths();
    void endActionFromThePicker_data();
    void endActionFromThePicker();
    void specificTargetViewIsFreeText();
    void alternativeRowsOpenOneByOne();
    void videoFrameChoosesTheVideoType_data();
    void videoFrameChoosesTheVideoType();

private:
    void makePanel(const QString &inputXml);
    // Walks down from the current node on every call, so no pointer is kept across an edit or an
    // undo.
    HlvConfigPanoramaInput *input() const { return m_tour->project()->currentNode()->config()->input(); }
    // As the dock does after every step.
    void refresh() { m_panel->updateValues(); }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Has no parent, so cleanup() has to delete it.
    PanoramaPropertiesWidget *m_panel = nullptr;
};

void TstPanoramaPropertiesWidget::init()
{
    m_settings.clear();
    // Only creates the tour; the loading is left to makePanel(), as every case has its own input.
    m_tour = std::make_unique<DockFixture::Tour>();
}

void TstPanoramaPropertiesWidget::cleanup()
{
    // The panel goes before the tour whose controller it was given.
    delete m_panel;
    m_panel = nullptr;
    m_tour.reset();
}

void TstPanoramaPropertiesWidget::makePanel(const QString &inputXml)
{
    using namespace DockFixture;
    // The XML becomes part of n1. The plain n2 is there as a target for the end action.
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"), inputXml), node(QStringLiteral("n2"))})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_panel = new PanoramaPropertiesWidget(m_tour->controller, nullptr);
    // A widget in a closed section is not visible, so all sections are opened before the cases ask
    // isVisible().
    for (FhCollapseHeader *h : m_panel->collapseHeaders())
        h->setExpanded(true);
    m_panel->resize(460, 1000);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
}

void TstPanoramaPropertiesWidget::autoToCubeFacesIsOneStep()
{
    makePanel(QStringLiteral("<input><type>auto</type><filename>pics/room_f.jpg</filename></input>"));
    QVERIFY(m_panel->fileEdit()->isVisible());
    // A single file goes with the type auto, so the six faces stay hidden until the type changes.
    QVERIFY(!m_panel->faceEdit(0)->isVisible());
    FhTest::saveScreenshot(m_panel, QStringLiteral("panoramapropertieswidget"));
    QComboBox *type = m_panel->typeList();
    type->setCurrentIndex(type->findText(QStringLiteral("Cube Faces")));
    // The list has exactly this one entry, so all that the switch changes is a single step.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Change Input Type")});
    QCOMPARE(input()->inputType(), InputTypeCubeFaces);
    // The stored type has changed already; the file rows are judged once the panel has been
    // updated.
    refresh();
    QVERIFY(!m_panel->fileEdit()->isVisible());
    QVERIFY(m_panel->faceEdit(0)->isVisible());
    QCOMPARE(labelTextOrEmpty(m_panel->faceEdit(0)), input()->filenameFront());
    // One undo is enough to bring the old type back.
    m_tour->undo()->undo();
    QCOMPARE(input()->inputType(), InputTypeAuto);
    refresh();
    QVERIFY(m_panel->fileEdit()->isVisible());
}

void TstPanoramaPropertiesWidget::levelingComparesHundredths()
{
    makePanel(QStringLiteral("<input><filename>a.jpg</filename><levelpitch>1.2349</levelpitch>"
                             "<levelroll>0</levelroll></input>"));
    // The editor shows two decimals, while the node keeps 1.2349.
    QCOMPARE(m_panel->pitch()->value(), 1.23);
    // Another control edited: the pitch shown as 1.23 is no change.
    m_panel->roll()->setValue(2);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Edit Leveling Roll")});
    QCOMPARE(input()->levelRoll(), 2.0);
    // All four decimals survive: 1.23 on view equals 1.2349 to the hundredth, so the pitch is not
    // written along with the roll.
    QCOMPARE(input()->levelPitch(), 1.2349);
    refresh();

    m_tour->undo()->undo();
    // An undone step stays on the stack for redo; clearing it leaves the next check with one step
    // to see.
    m_tour->undo()->clear();
    // Written past the undo stack, so it adds no step of its own.
    input()->setLevelPitch(1.234);
    refresh();
    // Rounds to 1.24, a hundredth away from the 1.23 that 1.234 is shown as, so this is a change,
    // and the rounded value is what gets stored.
    m_panel->pitch()->setValue(1.236);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Edit Leveling Pitch")});
    QCOMPARE(input()->levelPitch(), 1.24);
}

void TstPanoramaPropertiesWidget::endActionFromThePicker_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<bool>("targetShown");
    QTest::newRow("stop") << "Stop" << "stop" << "" << false;
    // The choice has the four trailing spaces of the picker's node rows, without which findText()
    // finds nothing.
    QTest::newRow("tour node") << "n2    " << "opennode" << "{n2}" << true;
}

void TstPanoramaPropertiesWidget::endActionFromThePicker()
{
    QFETCH(QString, choice);
    QFETCH(QString, stored);
    QFETCH(QString, nodeId);
    QFETCH(bool, targetShown);
    // The end action belongs to a video, so a video file has to be set for the picker to show.
    makePanel(QStringLiteral("<input><filename>a.jpg</filename><videofile>v.mp4</videofile></input>"));
    FhTourNodesCombobox *picker = m_panel->endActionPicker();
    QVERIFY(picker->isVisible());
    // No node is chosen yet, and so there is no view to aim at.
    QVERIFY(!m_panel->targetViewList()->isVisible());
    const int index = picker->findText(choice);
    QVERIFY(index >= 0);
    picker->setFocus();
    // Down the list to the choice, as with the keyboard.
    while (picker->currentIndex() < index)
        QTest::keyClick(picker, Qt::Key_Down);
    // Every row passed on the way down may leave a step, so only the last one is checked.
    QCOMPARE(m_tour->undoTexts().last(), QStringLiteral("Change Video End Action"));
    // Read in its numeric form: 1 for the row that stops, 100 for the row that opens a node.
    QCOMPARE(FhPanoInput(input()).videoEndAction, stored == QLatin1String("stop") ? 1 : 100);
    QCOMPARE(input()->nextNodeId(), nodeId);
    refresh();
    QCOMPARE(m_panel->targetViewList()->isVisible(), targetShown);
}

void TstPanoramaPropertiesWidget::specificTargetViewIsFreeText()
{
    makePanel(QStringLiteral("<input><filename>a.jpg</filename><videofile>v.mp4</videofile>"
                             "<videoendaction>opennode</videoendaction><nextnodeid>{n2}</nextnodeid>"
                             "<targetview>30/10/90</targetview></input>"));
    QComboBox *target = m_panel->targetViewList();
    QVERIFY(target->isVisible());
    // The stored view is no entry of the list, so it is shown as text and the combo is editable.
    QCOMPARE(target->currentText(), QStringLiteral("30/10/90"));
    QVERIFY(target->isEditable());
    target->setFocus();
    // The selection makes the typed view replace the old one; Return then ends the edit as a
    // single step.
    target->lineEdit()->selectAll();
    QTest::keyClicks(target->lineEdit(), QStringLiteral("45/0/70"));
    QTest::keyClick(target->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Change Target View")});
    QCOMPARE(input()->targetView(), QStringLiteral("45/0/70"));
    refresh();
    // A choice from the list stores the entry's data, and the combo stops being editable.
    target->setCurrentIndex(2);
    QCOMPARE(input()->targetView(), QStringLiteral("$(fwd)"));
    QVERIFY(!target->isEditable());
}

void TstPanoramaPropertiesWidget::alternativeRowsOpenOneByOne()
{
    makePanel(QStringLiteral("<input><filename>a.jpg</filename></input>"));
    QVERIFY(m_panel->altVideoEdit(0)->isVisible());
    // The first row is on view but locked while there is no main video to be an alternative to.
    QVERIFY(!m_panel->altVideoEdit(0)->isEnabled());
    QVERIFY(!m_panel->altVideoEdit(1)->isVisible());
    m_panel->videoEdit()->setFile(QStringLiteral("v.mp4"));
    // Setting the file from code is not the end of an edit, so the signal that the panel waits for
    // is sent by hand.
    emit m_panel->videoEdit()->editingFinished();
    refresh();
    QVERIFY(m_panel->altVideoEdit(0)->isEnabled());
    QVERIFY(!m_panel->altVideoEdit(1)->isVisible());
    m_panel->altVideoEdit(0)->setFile(QStringLiteral("v.webm"));
    emit m_panel->altVideoEdit(0)->editingFinished();
    // Asked before the refresh: the next row opens on the edit itself. The same check after the
    // refresh shows that the update does not close it again.
    QVERIFY(m_panel->altVideoEdit(1)->isVisible());
    QCOMPARE(m_tour->undoTexts().last(), QStringLiteral("Change Alternative Video File"));
    refresh();
    QVERIFY(m_panel->altVideoEdit(1)->isVisible());
    // One filled row opens just one more.
    QVERIFY(!m_panel->altVideoEdit(2)->isVisible());
}

void TstPanoramaPropertiesWidget::videoFrameChoosesTheVideoType_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("type");
    // 3840 by 2560 is 3 to 2, while 3840 by 1920 below is 2 to 1, the shape of an equirectangular
    // picture.
    QTest::newRow("3840x2560") << "3840x2560" << "Video 3x2";
    QTest::newRow("3840x1920") << "3840x1920" << "Equirectangular";
}

void TstPanoramaPropertiesWidget::videoFrameChoosesTheVideoType()
{
    QFETCH(QString, size);
    QFETCH(QString, type);
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("pano.mp4"));
    QProcess make;
    // On one encoder thread (the same frames): on two cores its pool spins over these few small frames.
    make.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                                          QStringLiteral("color=c=gray:size=%1:rate=1:duration=1").arg(size),
                                          "-frames:v", "1", "-c:v", "mpeg4", "-threads", "1", "-y", video});
    // False if the program cannot be started or needs more than a minute; the exit code is looked
    // at only after that.
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    makePanel(QStringLiteral("<input><filename>a.jpg</filename></input>"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(video)});
    QWidget *field = m_panel->videoEdit();
    const QPoint at = field->rect().center();
    // The field sees the drag enter before the drop, as in a real drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    // The file and the type found from its frame are one step together.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Change Input Video File")});
    QCOMPARE(m_panel->videoTypeList()->currentText(), type);
    // Only the end is compared, as the folder is a temporary one.
    QVERIFY(input()->videoFile().endsWith(QStringLiteral("pano.mp4")));
    refresh();
    // The type still stands after the panel has read the node again, so it was stored and not just
    // shown.
    QCOMPARE(m_panel->videoTypeList()->currentText(), type);
}

QTEST_MAIN(TstPanoramaPropertiesWidget)
#include "tst_panoramapropertieswidget.moc"
