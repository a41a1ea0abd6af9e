// The animation panel on a real tour and controller: a clip is active, the
// user edits its duration and title, picks and renames sequences; the cases
// check the stored clip and sequences, the undo steps and the warnings.

#include "../../mainwindow/docktestfixture.h"
#include "animationclipstable.h"
#include "animationpropertieswidget.h"
#include "animsequencecombobox.h"
#include "fhanimationedits.h"
#include "fhasker.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the animation panel with simulated keys, clicks and direct calls against a tour loaded
// from XML afresh for each case. init() gives node n1 three clips and the project two sequences,
// then connects the project's two animation signals to refresh(), which hands the clip named by
// m_clipTitle to the panel. A case edits through the panel and compares the stored clip or
// sequence and the texts on the undo stack. Since refresh() finds the clip by title, a case that
// renames it has to change m_clipTitle as well.
class TstAnimationPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultSequenceIsFixed();
    void durationInMinutesAndSeconds();
    void duplicateSequenceTitleIsRefused_data();
    void duplicateSequenceTitleIsRefused();
    void clipTitleAndLoop();
    void longClipShowsAndKeepsItsLength_data();
    void longClipShowsAndKeepsItsLength();
    void clipsOfTheSequence();
    void sequencePickerRefillsOnOpen();
    void lengthTexts_data();
    void lengthTexts();

private:
    // Looks the clip up on n1 at each call, so a check after an undo or a rename reads the stored
    // clip and not a pointer held from before. The node is not tested for null, so a tour with n1
    // has to be loaded.
    HlvConfigPanoramaAnimationClip *clip(const QString &title) const
    {
        return m_tour->project()->nodeById(QStringLiteral("n1"))->config()->clipByTitle(title);
    }
    // As the dock does on the project's animation signals.
    void refresh() { m_panel->setActiveClip(clip(m_clipTitle)); }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    AnimationPropertiesWidget *m_panel = nullptr;
    // Has to match the stored title whenever one of the connected signals arrives, because
    // refresh() knows the clip by nothing else.
    QString m_clipTitle = QStringLiteral("Clip01");
};

void TstAnimationPropertiesWidget::init()
{
    using namespace DockFixture;
    m_settings.clear();
    // One test object runs all the cases, so a title left behind by a renaming case, such as
    // "Intro", is put back before anything looks it up.
    m_clipTitle = QStringLiteral("Clip01");
    m_tour = std::make_unique<Tour>();
    // Lengths are stored in tenths of a second: 100 is 10 s, 725 is 1 min 12.5 s and 6000 is 10
    // min.
    const QString clips = QStringLiteral(
        "<clip><title>Clip01</title><length>100</length></clip>"
        "<clip><title>Other</title><length>725</length></clip><clip><title>Long</title><length>6000</length></clip>");
    // Animation01 has no elements, while Walk lists the three clips of n1 in order, so table rows
    // 0, 1 and 2 of Walk are Clip01, Other and Long.
    const QString master = QStringLiteral(
        "<animation><title>Animation01</title></animation>"
        "<animation><title>Walk</title><sequenceelement><nodeid>n1</nodeid><cliptitle>Clip01</cliptitle>"
        "</sequenceelement><sequenceelement><nodeid>n1</nodeid><cliptitle>Other</cliptitle></sequenceelement>"
        "<sequenceelement><nodeid>n1</nodeid><cliptitle>Long</cliptitle></sequenceelement></animation>");
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"), clips), node(QStringLiteral("n2"))}, master)));
    // n1 is the node with clips; as the current node it is also the one whose clips the picker
    // offers in clipsOfTheSequence().
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_tour->project()->setActiveAnimation(QStringLiteral("Animation01"));
    m_panel = new AnimationPropertiesWidget(m_tour->controller, nullptr);
    // The panel is the context object, so both connections end when cleanup() deletes it.
    QObject::connect(m_tour->project().data(), &HlvPanoramaProject::animationChanged, m_panel,
                     [this] { refresh(); });
    QObject::connect(m_tour->project().data(), &HlvPanoramaProject::activeAnimationChanged, m_panel,
                     [this] { refresh(); });
    // The active sequence was set before the signals were connected, so the first fill has to be
    // asked for here.
    refresh();
    m_panel->resize(420, 500);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
}

void TstAnimationPropertiesWidget::cleanup()
{
    // The panel has no parent and was built on the tour's controller, so it is deleted by hand and
    // before the tour. This also cuts the connections, so nothing the tour emits while it goes
    // down reaches refresh().
    delete m_panel;
    m_panel = nullptr;
    m_tour.reset();
}

void TstAnimationPropertiesWidget::defaultSequenceIsFixed()
{
    // Row 0 is the sequence stored as Animation01. The list shows it under a fixed name, and it
    // can be neither renamed nor removed.
    QCOMPARE(m_panel->sequenceList()->currentText(), QStringLiteral("Default Sequence"));
    QVERIFY(!m_panel->removeButton()->isEnabled());
    QVERIFY(!m_panel->sequenceTitle()->isEnabled());
    FhTest::saveScreenshot(m_panel, QStringLiteral("animationpropertieswidget"));
    m_panel->sequenceList()->setCurrentIndex(1);
    // Picking a row in the list changes the project's active sequence, not just the panel's
    // display.
    QCOMPARE(m_tour->project()->activeAnimation()->title(), QStringLiteral("Walk"));
    QVERIFY(m_panel->removeButton()->isEnabled());
    QCOMPARE(m_panel->sequenceTitle()->text(), QStringLiteral("Walk"));
    // Picking a sequence selects none of its elements.
    QVERIFY(!m_tour->project()->activeAnimationSequenceClip());
    QCOMPARE(m_panel->clipsTable()->text(1, 0), QStringLiteral("Other"));
}

void TstAnimationPropertiesWidget::durationInMinutesAndSeconds()
{
    // 100 tenths split into 0 min and 10.0 s.
    QCOMPARE(m_panel->minutes()->value(), 0.0);
    QCOMPARE(m_panel->seconds()->value(), 10.0);
    QDoubleSpinBox *sec = m_panel->seconds();
    sec->setFocus();
    sec->selectAll();
    QTest::keyClicks(sec, QStringLiteral("12.5"));
    // Return commits the typed text. With 0 in the minutes box, 12.5 s is stored as 125 tenths,
    // and the four typed characters together make one undo step.
    QTest::keyClick(sec, Qt::Key_Return);
    QCOMPARE(clip(QStringLiteral("Clip01"))->length(), 125);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Change Clip Duration")});
    m_tour->undo()->undo();
    QCOMPARE(clip(QStringLiteral("Clip01"))->length(), 100);

    // Both boxes 0: nothing is sent, and leaving the box warns.
    refresh();
    // Drops earlier requests, so that the last one recorded below comes from this edit.
    FhAsker::clearRecorded();
    sec->selectAll();
    QTest::keyClicks(sec, QStringLiteral("0"));
    QTest::keyClick(sec, Qt::Key_Return);
    QCOMPARE(m_tour->undo()->count(), 1);
    // The count alone would not show a sent edit: a push after an undo replaces the undone step
    // and leaves the count at 1. Only canUndo() tells the two apart.
    QVERIFY(!m_tour->undo()->canUndo());
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.last().text, QStringLiteral("The clip duration cannot be 0."));
    // The refused 0 gives way to the stored 10 s.
    QCOMPARE(sec->value(), 10.0);
}

void TstAnimationPropertiesWidget::duplicateSequenceTitleIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    // Animation01 is the stored title of the sequence the list calls Default Sequence; the check
    // goes by the stored title.
    QTest::newRow("taken") << "Animation01" << "Sequence titles must be unique!";
    QTest::newRow("empty") << "" << "The sequence title must not be empty!";
}

void TstAnimationPropertiesWidget::duplicateSequenceTitleIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    m_panel->sequenceList()->setCurrentIndex(1);
    QLineEdit *title = m_panel->sequenceTitle();
    title->setFocus();
    title->selectAll();
    // Typing an empty string sends no keys and would leave the selected "Walk" in place, so the
    // empty row deletes the selection instead.
    if (typed.isEmpty())
        QTest::keyClick(title, Qt::Key_Delete);
    else
        QTest::keyClicks(title, typed);
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().at(0).text, warning);
    // After a refusal the field shows the stored title again.
    QCOMPARE(title->text(), QStringLiteral("Walk"));
    QVERIFY(m_tour->undoTexts().isEmpty());

    // A new name goes through.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Run"));
    QTest::keyClick(title, Qt::Key_Return);
    // The list holds this one step only, so the refused title before it left none.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Change Sequence Title")});
}

void TstAnimationPropertiesWidget::clipTitleAndLoop()
{
    QLineEdit *title = m_panel->clipTitle();
    title->setFocus();
    title->selectAll();
    // Other is a second clip of the same node, so its title is taken.
    QTest::keyClicks(title, QStringLiteral("Other"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().at(0).text, QStringLiteral("Clip titles must be unique!"));
    QCOMPARE(title->text(), QStringLiteral("Clip01"));
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Intro"));
    // Set before Return is pressed: if the commit raises animationChanged during the key press,
    // refresh() already has to look for the new title.
    m_clipTitle = QStringLiteral("Intro");
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Animation Clip")});
    QVERIFY(clip(QStringLiteral("Intro")));
    refresh();
    QTest::mouseClick(m_panel->loop(), Qt::LeftButton);
    // The rename and the loop click stay two steps and are not merged into one.
    QCOMPARE(m_tour->undo()->count(), 2);
    QVERIFY(clip(QStringLiteral("Intro"))->loop());
}

// A clip past the boxes' old ten minutes shows as it is, and an edit of
// another field (Loop, the title) leaves its length as stored.
void TstAnimationPropertiesWidget::longClipShowsAndKeepsItsLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("loopClicked");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("seconds");
    // 10000 tenths are 1000 s, which is 16 min and 40 s.
    QTest::newRow("ten-thousand-tenths-loop") << 10000 << true << 16.0 << 40.0;
    QTest::newRow("an-hour-loop") << 36000 << true << 60.0 << 0.0;
    // 36001 tenths are 3600.1 s. The odd tenth would be lost if the length were rounded to whole
    // seconds on the way.
    QTest::newRow("an-hour-and-a-tenth-title") << 36001 << false << 60.0 << 0.1;
}

void TstAnimationPropertiesWidget::longClipShowsAndKeepsItsLength()
{
    QFETCH(int, length);
    QFETCH(bool, loopClicked);
    QFETCH(double, minutes);
    QFETCH(double, seconds);
    // Written straight to the stored clip, past the undo stack, so the edit below is the only step
    // in the list.
    clip(QStringLiteral("Long"))->setLength(length);
    m_clipTitle = QStringLiteral("Long");
    refresh();
    QCOMPARE(m_panel->minutes()->value(), minutes);
    QCOMPARE(m_panel->seconds()->value(), seconds);
    if (loopClicked) {
        QTest::mouseClick(m_panel->loop(), Qt::LeftButton);
        QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Animation Clip")});
        QVERIFY(clip(QStringLiteral("Long"))->loop());
        // The panel's edit must not write back a length cut to what its boxes can hold.
        QCOMPARE(clip(QStringLiteral("Long"))->length(), length);
    } else {
        QLineEdit *title = m_panel->clipTitle();
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Longer"));
        // Changed before the commit for the same reason as in clipTitleAndLoop().
        m_clipTitle = QStringLiteral("Longer");
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Animation Clip")});
        QCOMPARE(clip(QStringLiteral("Longer"))->length(), length);
    }
    refresh();
    QCOMPARE(m_panel->minutes()->value(), minutes);
}

void TstAnimationPropertiesWidget::clipsOfTheSequence()
{
    m_panel->sequenceList()->setCurrentIndex(1);
    HlvConfigPanoramaAnimation *walk = m_tour->project()->activeAnimation();
    QCOMPARE(walk->sequenceElements().size(), 3);
    // The add row opens the picker; the current node's clips are offered.
    QStringList offered;
    // Armed before addClipRow(), since a modal dialog holds that call until it is closed; the
    // handler runs while the dialog is open and closes it with OK.
    auto watcher = FhTest::onNextModal([&](QWidget *modal) {
        const QList<QComboBox *> pickers = modal->findChildren<QComboBox *>();
        // The second box is the one with the clips. The test for two boxes keeps at(1) in range;
        // with another number the list stays empty and the comparison below fails.
        if (pickers.size() == 2) {
            for (int i = 0; i < pickers.at(1)->count(); ++i)
                offered << pickers.at(1)->itemText(i);
            pickers.at(1)->setCurrentText(QStringLiteral("Other"));
        }
        FhTest::clickButton(modal, QStringLiteral("OK"));
    });
    m_panel->clipsTable()->addClipRow();
    QVERIFY(watcher.fired());
    QCOMPARE(offered, (QStringList{"Clip01", "Other", "Long"}));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Append Animation Sequence Element")});
    QCOMPARE(walk->sequenceElements().size(), 4);
    QCOMPARE(walk->sequenceElements().last()->clipTitle(), QStringLiteral("Other"));
    // Row 0 dragged below row 1.
    m_panel->clipsTable()->moveRowTo(0, 2);
    // The target 2 is counted before the row is taken out, so it means the gap below row 1.
    // Clip01, Other, Long, Other becomes Other, Clip01, Long, Other, with Clip01 now at index 1.
    QCOMPARE(m_tour->undoTexts().last(), QStringLiteral("Rearrange Animation Sequence Elements"));
    QCOMPARE(walk->sequenceElements().at(1)->clipTitle(), QStringLiteral("Clip01"));
    m_panel->clipsTable()->deleteRowAt(0);
    QCOMPARE(m_tour->undoTexts().last(), QStringLiteral("Remove Animation Sequence Element"));
    QCOMPARE(walk->sequenceElements().size(), 3);
}

void TstAnimationPropertiesWidget::sequencePickerRefillsOnOpen()
{
    AnimSequenceComboBox picker(m_tour->controller);
    picker.show();
    picker.showPopup();
    picker.hidePopup();
    // The picker is filled when its popup opens; it then has Default Sequence and Walk.
    QCOMPARE(picker.count(), 2);
    picker.setCurrentIndex(1);
    // Added behind the closed picker, which has to take it in at the next opening.
    m_tour->controller->animationEdits().slotAnimationAddAnimation(QStringLiteral("Fly"));
    picker.showPopup();
    picker.hidePopup();
    QCOMPARE(picker.count(), 3);
    QCOMPARE(picker.itemText(0), QStringLiteral("Default Sequence"));
    // The refill keeps the user's choice. It is compared by the item's data, which holds the
    // sequence title, not by the shown text.
    QCOMPARE(picker.currentData().toString(), QStringLiteral("Walk"));
}

void TstAnimationPropertiesWidget::lengthTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("100") << 0 << "00:10";
    // 725 tenths are 72.5 s, shown as 01:12.5; the tenth appears only when it is not zero, as the
    // other two rows show.
    QTest::newRow("725") << 1 << "01:12.5";
    QTest::newRow("6000") << 2 << "10:00";
}

void TstAnimationPropertiesWidget::lengthTexts()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    // The default sequence has no rows, so Walk is picked before the table is read.
    m_panel->sequenceList()->setCurrentIndex(1);
    QCOMPARE(m_panel->clipsTable()->text(row, 2), text);
}

QTEST_MAIN(TstAnimationPropertiesWidget)
#include "tst_animationpropertieswidget.moc"
