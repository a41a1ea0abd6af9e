// The "Render Animation" range dialog: time texts, the choices it leaves
// for the caller, and how the range entries hold each other in bounds.

#include "fhanimationrangedialog.h"
#include "fhasker.h"
#include "fhenumtables.h"
#include "fhtimecodeedit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// A tour with just the nodes n1 and n2, whose titles supply the first half of the clip names in
// the dialog.
HlvPanoramaProjectSPtr project()
{
    HlvPanoramaProjectSPtr p(new HlvPanoramaProject);
    p->loadProjectXml(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
                                     "<panorama><id>n1</id><userdata><title>Hall</title></userdata></panorama>"
                                     "<panorama><id>n2</id><userdata><title>Garden</title></userdata></panorama>"
                                     "</tour><panorama><id>master</id></panorama></halvoraconfig>"),
                      FhProgressSPtr());
    return p;
}

// Node n9 is missing from the project on purpose. The order matters too: the dialog offers the
// clips in this order, not in that of the tour.
const QList<QPair<QString, QString>> clips{{QStringLiteral("n2"), QStringLiteral("Walk")},
                                           {QStringLiteral("n9"), QStringLiteral("Lost")},
                                           {QStringLiteral("n1"), QStringLiteral("Pan")}};

// Enters a value in a spin box as the person does: typed, then left.
void enter(QSpinBox *spin, int value)
{
    // setValue() does not emit editingFinished, so the signal is sent by hand to make the dialog
    // take the value over.
    spin->setValue(value);
    emit spin->editingFinished();
}

// The unit doubles as the index in the combo box, so the Unit values and the order of the entries
// have to agree.
void chooseUnit(FhAnimationRangeDialog &d, int unit)
{
    d.unitCombo->setCurrentIndex(unit);
}

} // namespace

class TstAnimationRangeDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void timeTexts_data();
    void timeTexts();
    void startsWithAllFrames();
    void clipChoice();
    void emptyClipList();
    void frameEntriesHoldEachOther();
    void timeModeCutsToWholeSeconds();
    void emptyStartTimeIsClampedToTheEnd();
    void invalidTimeWarnsAndRestores();
    void timecodeEditAcceptance();
};

void TstAnimationRangeDialog::initTestCase()
{
    initEnumTables();
}

// Times drop the frames within a second, timecodes keep them. The last frame has an empty text in
// both forms.
void TstAnimationRangeDialog::timeTexts_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("timecode");
    QTest::addColumn<int>("timeBack");
    // 1234 / 24 is 51 seconds with 10 frames left over. Read back from the plain time it becomes
    // 51 * 24 = 1224.
    QTest::newRow("1234-at-24fps") << 1234 << QStringLiteral("00:51") << QStringLiteral("00:51:10") << 1224;
    // 62 seconds are 1488 frames, and 3 more make 1491.
    QTest::newRow("1491-from-timecode") << 1491 << QStringLiteral("01:02") << QStringLiteral("01:02:03") << 1488;
    QTest::newRow("last-frame-is-empty") << 2399 << QString() << QString() << 2399;
}

void TstAnimationRangeDialog::timeTexts()
{
    QFETCH(int, frame);
    QFETCH(QString, time);
    QFETCH(QString, timecode);
    QFETCH(int, timeBack);
    FhAnimationRangeDialog d(project(), 2399, 24, clips);
    QCOMPARE(d.formatTime(frame, false), time);
    QCOMPARE(d.formatTime(frame, true), timecode);
    // parseTime() is not told the form: it takes two parts as a time, three as a timecode and an
    // empty text as the last frame.
    QCOMPARE(d.parseTime(time), timeBack);
    QCOMPARE(d.parseTime(timecode), frame);
}

// Frames count from 0, so 719 is the last of 720 frames, or 30 seconds at 24 fps.
void TstAnimationRangeDialog::startsWithAllFrames()
{
    FhAnimationRangeDialog d(project(), 719, 24, clips);
    QCOMPARE(d.windowTitle(), QStringLiteral("Render Animation"));
    QVERIFY(d.allFramesButton->isChecked());
    QVERIFY(!d.renderRange && !d.renderClip && !d.renderAllClips);
    QCOMPARE(d.startFrame, 0);
    QCOMPARE(d.endFrame, 719);
    QVERIFY(!d.clipCombo->isEnabled());
    QVERIFY(!d.startSpin->isEnabled());
    // The entry holds -1 for the last frame and shows it as words, while endFrame already has the
    // real number.
    QCOMPARE(d.endSpin->value(), -1);
    QCOMPARE(d.endSpin->text(), QStringLiteral("Last Frame"));
    d.allClipsButton->setChecked(true);
    QVERIFY(d.renderAllClips);
    QVERIFY(d.clipName.isEmpty());
}

void TstAnimationRangeDialog::clipChoice()
{
    FhAnimationRangeDialog d(project(), 719, 24, clips);
    // The clip of a node that is not in the project is not offered.
    QCOMPARE(d.clipCombo->count(), 2);
    QCOMPARE(d.clipCombo->itemText(0), QStringLiteral("Garden-Walk"));
    QCOMPARE(d.clipCombo->itemText(1), QStringLiteral("Hall-Pan"));
    d.clipButton->setChecked(true);
    QVERIFY(d.renderClip && d.clipCombo->isEnabled());
    // Choosing the clip option fills in the current entry at once, without a change in the combo
    // box.
    QCOMPARE(d.clipNodeId, QStringLiteral("n2"));
    QCOMPARE(d.clipName, QStringLiteral("Walk"));
    d.clipCombo->setCurrentIndex(1);
    QCOMPARE(d.clipNodeId, QStringLiteral("n1"));
    QCOMPARE(d.clipName, QStringLiteral("Pan"));
    // Leaving the clip option clears the name, so a stale clip does not reach the caller.
    d.rangeButton->setChecked(true);
    QVERIFY(d.clipName.isEmpty());
}

// The option can be chosen even with nothing to offer, so a caller has to expect renderClip
// together with an empty name and node id.
void TstAnimationRangeDialog::emptyClipList()
{
    FhAnimationRangeDialog d(project(), 719, 24, {});
    d.clipButton->setChecked(true);
    QVERIFY(d.renderClip);
    QVERIFY(d.clipName.isEmpty());
    QVERIFY(d.clipNodeId.isEmpty());
}

// The entry edited last wins and pulls the other one along, so the start never passes the end
// here.
void TstAnimationRangeDialog::frameEntriesHoldEachOther()
{
    FhAnimationRangeDialog d(project(), 719, 24, clips);
    d.rangeButton->setChecked(true);
    QVERIFY(d.renderRange && d.startSpin->isEnabled());
    enter(d.endSpin, 100);
    QCOMPARE(d.endFrame, 100);
    // A start after the end raises the end with it.
    enter(d.startSpin, 200);
    QCOMPARE(d.startFrame, 200);
    QCOMPARE(d.endSpin->value(), 200);
    QCOMPARE(d.endFrame, 200);
    // An end before the start lowers the start.
    enter(d.endSpin, 150);
    QCOMPARE(d.startSpin->value(), 150);
    QCOMPARE(d.startFrame, 150);
    // "Last Frame" is the last frame.
    enter(d.endSpin, -1);
    // The caller gets the frame number and never sees the -1 of the entry.
    QCOMPARE(d.endFrame, 719);
}

// Switching to time rounds the start down to a full second: 30 / 24 is 1 second, so frame 24. The
// change is lasting, as going back to frames shows 24 and not 30.
void TstAnimationRangeDialog::timeModeCutsToWholeSeconds()
{
    FhAnimationRangeDialog d(project(), 719, 24, clips);
    d.rangeButton->setChecked(true);
    enter(d.startSpin, 30);
    chooseUnit(d, FhAnimationRangeDialog::UnitTime);
    QCOMPARE(d.startFrame, 24);
    QCOMPARE(d.endFrame, 719); // the last frame stays the last frame
    // The dialog is never shown, so isVisible() would be false for all its widgets; isVisibleTo()
    // tells whether they would appear with it.
    QVERIFY(!d.startSpin->isVisibleTo(&d));
    QVERIFY(d.startTimeEdit->isVisibleTo(&d));
    QCOMPARE(d.startTimeEdit->text(), QStringLiteral("00:01"));
    QVERIFY(d.endTimeEdit->text().isEmpty());
    chooseUnit(d, FhAnimationRangeDialog::UnitTimecode);
    QCOMPARE(d.startTimeEdit->text(), QStringLiteral("00:01:00"));
    chooseUnit(d, FhAnimationRangeDialog::UnitFrame);
    QCOMPARE(d.startSpin->value(), 24);
    // The end has kept its meaning of last frame through all three units and was not turned into a
    // fixed number.
    QCOMPARE(d.endSpin->value(), -1);
}

// An empty text means the last frame, 719, which lies past the end. Here the start gives way and
// drops to the end, whereas a start typed as a frame number raises the end.
void TstAnimationRangeDialog::emptyStartTimeIsClampedToTheEnd()
{
    FhAnimationRangeDialog d(project(), 719, 24, clips);
    d.rangeButton->setChecked(true);
    enter(d.endSpin, 100);
    chooseUnit(d, FhAnimationRangeDialog::UnitTime);
    // 100 / 24 is 4 full seconds, so the end is cut to 4 * 24 = 96.
    QCOMPARE(d.endFrame, 96);
    d.startTimeEdit->clear();
    QTest::keyClick(d.startTimeEdit, Qt::Key_Return);
    QCOMPARE(d.startFrame, 96);
    QCOMPARE(d.startTimeEdit->text(), QStringLiteral("00:04"));
}

void TstAnimationRangeDialog::invalidTimeWarnsAndRestores()
{
    FhAnimationRangeDialog d(project(), 719, 24, clips);
    d.rangeButton->setChecked(true);
    enter(d.startSpin, 48);
    chooseUnit(d, FhAnimationRangeDialog::UnitTime);
    // The recorded messages are shared and add up, so they are cleared before each input whose
    // warnings are counted.
    FhAsker::clearRecorded();
    d.startTimeEdit->setText(QStringLiteral("1:5"));
    QTest::keyClick(d.startTimeEdit, Qt::Key_Return);
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
    QVERIFY(FhAsker::recorded().first().text.startsWith(QStringLiteral("Your input was invalid.\nTime must")));
    // The rejected text is replaced by the time of the unchanged start: 48 / 24 = 2 seconds.
    QCOMPARE(d.startTimeEdit->text(), QStringLiteral("00:02"));
    QCOMPARE(d.startFrame, 48);

    chooseUnit(d, FhAnimationRangeDialog::UnitTimecode);
    FhAsker::clearRecorded();
    // Valid as a time, but in timecode mode the frames part is required.
    d.endTimeEdit->setText(QStringLiteral("00:05"));
    QTest::keyClick(d.endTimeEdit, Qt::Key_Return);
    QCOMPARE(FhAsker::recorded().size(), 1);
    QVERIFY(FhAsker::recorded().first().text.contains(QStringLiteral("Timecode must be entered as MM:SS:FF")));
}

void TstAnimationRangeDialog::timecodeEditAcceptance()
{
    FhTimecodeEdit edit;
    // The spy is never reset, so the counts below are running totals.
    QSignalSpy accepted(&edit, &FhTimecodeEdit::inputAccepted);
    // Enter on the number pad does not accept the input; only the main Return key does.
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(accepted.count(), 0);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
    // Entered and left without a change: one acceptance.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The events are sent straight to the edit, so the test depends on neither a visible window
    // nor real keyboard focus.
    QCoreApplication::sendEvent(&edit, &in);
    QCoreApplication::sendEvent(&edit, &out);
    QCOMPARE(accepted.count(), 2);
    // Leaving again without entering does nothing.
    QCoreApplication::sendEvent(&edit, &out);
    // A focus loss counts only after a focus gain, so the total stays at 2.
    QCOMPARE(accepted.count(), 2);
}

QTEST_MAIN(TstAnimationRangeDialog)
#include "tst_animationrangedialog.moc"
