// The timeline's small widgets driven as the user drives them, offscreen:
// the ruler's labels, clicks and drags, the zoom bar's limits and cap drags,
// the spin box's Enter keys, and the clip header on a real project with a
// queue answering its title prompt.

#include "timelinefixture.h"

#include "fhenterspinbox.h"
#include "fhpropertiesheader2.h"
#include "fhscalescrollbar2.h"
#include "fhtimeline2.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

using namespace TimelineFixture;

namespace {

const QString n1 = QStringLiteral("node1");

// The texts each title prompt proposed.
QStringList proposed(const FhTest::TextAnswers &answers)
{
    // The texts keep the order of the prompts, so a test can check what was proposed again after a
    // refused answer.
    QStringList texts;
    for (const FhAsker::TextRequest &r : answers.requests)
        texts << r.text;
    return texts;
}

// Reads the record FhAsker keeps for the whole process, not one belonging to a widget. A test that
// wants just the warnings of its next step must call FhAsker::clearRecorded() first, as
// clipHeaderRequests does before the fly-in step.
QStringList warnings()
{
    QStringList texts;
    for (const FhAsker::Request &r : FhAsker::recorded())
        texts << r.text;
    return texts;
}

} // namespace

// Each test builds its own widgets and, where needed, its own Tour. What the tests share is the
// settings and FhAsker's record, and init() empties both.
class TstTimelineWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // Qt Test calls this before every test function and every data row, so neither stored settings
    // nor warnings from an earlier test reach the next one.
    void init()
    {
        m_settings.clear();
        FhAsker::clearRecorded();
    }

    void rulerTicksAndTimes_data();
    void rulerTicksAndTimes();
    void rulerClipOfNoLengthDrawsAsLengthOne();
    void rulerClickJumpsNearPlayheadDrags();
    void zoomBarLimitsAndCapDrags();
    void spinBoxConfirmsOnBothEnterKeys();
    void clipHeaderRequests();
    void clipHeaderLengthRulerAndScreenshot();
    void trimTimelineToLastKeyframe();

private:
    FhTest::IsolatedSettings m_settings;
};

void TstTimelineWidgets::rulerTicksAndTimes_data()
{
    // Times are tenths of a second. 6125 is 612.5 s; the half second is dropped and 612 = 10 * 60
    // + 12 gives 10:12. Minutes don't roll over into hours, hence 60:00 for 36000.
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00:00";
    QTest::newRow("tenths-are-dropped") << 599 << "00:59";
    QTest::newRow("an-hour-is-sixty-minutes") << 36000 << "60:00";
    QTest::newRow("minutes-and-seconds") << 6125 << "10:12";
}

// Runs once per data row; the row changes just the formatted time, and the geometry checks repeat
// with the same numbers.
void TstTimelineWidgets::rulerTicksAndTimes()
{
    QFETCH(int, time);
    QFETCH(QString, text);
    QCOMPARE(FhTimeline2::formatTime(time), text);

    // One minute on an 824-pixel ruler: 800 content pixels, a small tick
    // every second and a label every five.
    FhTimeline2 ruler;
    // The content is inset by 12 pixels at either side: 824 - 24 = 800. At length 600 a tenth
    // takes 800 / 600 = 1.33 pixels, so small ticks are about 13 pixels apart and labels about 67.
    // The end of the clip lies at 12 + 800 = 812.
    ruler.resize(824, 24);
    ruler.setLength(600);
    QCOMPARE(ruler.contentWidth(), 800);
    QCOMPARE(ruler.minorStep(), 10);
    QCOMPARE(ruler.labelStep(), 50);
    QCOMPARE(ruler.xOfTime(600), 812.0);
}

// A length of 0 would put a zero into the divisions between time and pixels. The ruler draws with
// a length of 1 instead, while the times it reports stay bound to the real length of 0.
void TstTimelineWidgets::rulerClipOfNoLengthDrawsAsLengthOne()
{
    FhTimeline2 ruler;
    ruler.resize(224, 24);
    // Attached after the resize, so the one signal counted below comes from setLength(0). Its
    // value must be finite, because 0 / 0 would hand NaN to whoever listens.
    QSignalSpy drag(&ruler, &FhTimeline2::dragPositionChanged);
    ruler.setLength(0);
    QCOMPARE(drag.count(), 1);
    QVERIFY(std::isfinite(drag.first().first().toFloat()));
    // 224 - 24 = 200 content pixels for a length of 1, so time 1 sits at 12 + 200 = 212.
    QCOMPARE(ruler.xOfTime(1), 212.0);
    QVERIFY(std::isfinite(ruler.timeAtX(100)));
    QVERIFY(!ruler.grab().isNull()); // paints without dividing by zero
    QSignalSpy time(&ruler, &FhTimeline2::currentTimeChanged);
    // Pixel 200 is 188 / 200 = 0.94 of the drawn length and would round to 1. Getting 0 shows that
    // the length used for drawing does not leak into the reported time.
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, QPoint(200, 12));
    QCOMPARE(time.last().first().toInt(), 0); // clamped to the length
}

// The steps build on each other: each press relies on where the one before left the playhead,
// first at 41, then at 100.
void TstTimelineWidgets::rulerClickJumpsNearPlayheadDrags()
{
    FhTimeline2 ruler;
    ruler.resize(224, 24); // 200 content pixels: 2 pixels per tenth
    ruler.setLength(100);
    ruler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    QSignalSpy time(&ruler, &FhTimeline2::currentTimeChanged);
    QSignalSpy down(&ruler, &FhTimeline2::mouseDown);
    QSignalSpy dragMode(&ruler, &FhTimeline2::signalSetDragMode);

    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(12 + 81, 12)); // 40.5 rounds away to 41
    QCOMPARE(time.count(), 1);
    QCOMPARE(time.last().first().toInt(), 41);
    QCOMPARE(down.last().first().toDouble(), 41.0);
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(12 + 81, 12));
    QCOMPARE(ruler.currentTime(), 41);

    // Near the playhead the press only grabs it.
    time.clear();
    // Time 41 is drawn at 12 + 82, and the press lands 5 pixels to the right of it. Treated as a
    // jump it would have reported a new time.
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(12 + 82 + 5, 12));
    QCOMPARE(time.count(), 0);
    QVERIFY(ruler.isDragging());
    // The playhead goes to the pointer itself: 150 / 200 is 75 percent. The 5 pixels between press
    // and playhead are not carried along, which would have given 72.5.
    QTest::mouseMove(&ruler, QPoint(12 + 150, 12));
    QCOMPARE(ruler.playheadPercent(), 75.0f);
    // Released past the end: the clip's end.
    QMouseEvent move(QEvent::MouseMove, QPointF(230, 12), ruler.mapToGlobal(QPointF(230, 12)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // x = 230 lies outside the 224-pixel widget, as when the mouse is dragged off it with the
    // button held. The event is therefore built by hand, with the left button among the pressed
    // buttons.
    QApplication::sendEvent(&ruler, &move);
    // 223 is the last column inside the widget and still past the content's end at 212. Unclamped
    // it would be (223 - 12) / 2 = 105.5, so 100 is the limit at work.
    QTest::mouseMove(&ruler, QPoint(223, 12));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(223, 12));
    QCOMPARE(ruler.currentTime(), 100);
    QCOMPARE(dragMode.last().first().toBool(), false);

    // Dragged back before the start: 0.
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(12 + 200, 12));
    // x = 2 is left of the content's start at 12 and would give -5 without the lower limit.
    QTest::mouseMove(&ruler, QPoint(2, 12));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(2, 12));
    QCOMPARE(ruler.currentTime(), 0);
}

// Scale and position are percentages of the track, and here 2 pixels make one percent. The drags
// are chained: each starts from the handle the previous one left.
void TstTimelineWidgets::zoomBarLimitsAndCapDrags()
{
    FhScaleScrollbar2 bar(1);
    bar.resize(224, 18); // a 200-pixel track
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The smallest scale is 10. Position and scale together may not pass 100, so with a scale of
    // 10 a position of 95 is cut to 90.
    bar.setScale(5);
    QCOMPARE(bar.scale(), 10.0f);
    bar.setPosition(95);
    QCOMPARE(bar.position(), 90.0f);

    // Back to 0 before the scale grows: a handle starting at 90 percent would have no room for a
    // scale of 50.
    bar.setPosition(0);
    bar.setScale(50); // handle from 12 to 112
    QSignalSpy scale(&bar, &FhScaleScrollbar2::scaleChanged);
    QSignalSpy position(&bar, &FhScaleScrollbar2::positionChanged);
    // Drag the end cap 40 pixels right: 20 percent more.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(115, 9));
    // The handle's body ends at 112, so the press at 115 hits the cap just beyond it. 40 / 200 is
    // 20 percent, and 50 becomes 70.
    QTest::mouseMove(&bar, QPoint(155, 9));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(155, 9));
    QCOMPARE(bar.scale(), 70.0f);
    // Move the body 20 pixels right.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(60, 9));
    // The body now spans 12 to 152. Moving it 20 pixels changes the position by 10 percent and
    // leaves the scale alone.
    QTest::mouseMove(&bar, QPoint(80, 9));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(80, 9));
    QCOMPARE(bar.position(), 10.0f);
    // A start-cap drag that would shrink the handle below the minimum is ignored whole.
    scale.clear();
    position.clear();
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(28, 9)); // cap from 20 to 32
    // 130 pixels are 65 percent, which would leave a scale of 70 - 65 = 5, below the minimum of
    // 10. Neither value moves, not even up to the limit, and no scale change is emitted.
    QTest::mouseMove(&bar, QPoint(28 + 130, 9));
    QCOMPARE(bar.scale(), 70.0f);
    QCOMPARE(bar.position(), 10.0f);
    QCOMPARE(scale.count(), 0);
    // A smaller one moves the start and keeps the end.
    QTest::mouseMove(&bar, QPoint(28 + 20, 9));
    // The button is still down, and the distance counts from the press at 28, not from the refused
    // move. 20 pixels take 10 percent off the start: position 10 becomes 20, scale 70 becomes 60,
    // and the end stays at 80 percent.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(48, 9));
    QCOMPARE(bar.position(), 20.0f);
    QCOMPARE(bar.scale(), 60.0f);
}

void TstTimelineWidgets::spinBoxConfirmsOnBothEnterKeys()
{
    FhEnterSpinBox box;
    box.setRange(0, 100);
    box.setValue(5);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Attached before the Up key, so a count of 2 also proves that stepping the value confirms
    // nothing.
    QSignalSpy confirmed(&box, &FhEnterSpinBox::valueConfirmed);
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.value(), 6.0);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(confirmed.count(), 2);
    QCOMPARE(box.value(), 6.0);
}

// The header emits requests and the test checks their arguments. No controller is connected here,
// so the project keeps its four clips throughout.
void TstTimelineWidgets::clipHeaderRequests()
{
    Tour tour;
    QVERIFY(tour.load({node(n1, clip(QStringLiteral("Clip01"), 100, kf("pan", 0, 0))
                                    + clip(QStringLiteral("Clip02"), 100, kf("pan", 0, 0))
                                    + clip(QStringLiteral("Clip01-1"), 100, QString())
                                    + clip(QStringLiteral("Walk"), 100, QString(), QStringLiteral("<flyin>1</flyin>")))}));
    FhPropertiesHeader2 header(tour.project());
    header.setColumnWidth(370);
    header.resize(900, 40);
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    header.update();
    QCOMPARE(header.clipSelector()->count(), 4);
    QSignalSpy create(&header, &FhPropertiesHeader2::createClip);

    {
        // Proposes the first free title; a used title warns and asks again;
        // an empty one too; a new one is requested.
        FhTest::TextAnswers answer({QStringLiteral("Clip01"), QStringLiteral(""), QStringLiteral("Intro")});
        // One click runs through all three answers, because each refused title opens the prompt
        // again.
        QTest::mouseClick(header.addButton(), Qt::LeftButton);
        // Clip01 and Clip02 are taken, so Clip03 is the first free title. It is proposed afresh
        // each time; the refused text is not offered back.
        QCOMPARE(proposed(answer), QStringList(3, QStringLiteral("Clip03")));
        // The prompt opens below the middle of the button that asked.
        const QPoint below = header.addButton()->mapToGlobal(
            QPoint(header.addButton()->width() / 2, header.addButton()->height()));
        QCOMPARE(answer.requests.first().title, QStringLiteral("Enter Clip Title"));
        QCOMPARE(answer.requests.first().position, below);
    }
    QCOMPARE(warnings(), (QStringList{QStringLiteral("Clip titles have to be unique!"),
                                      QStringLiteral("The clip title must not be empty!")}));
    QCOMPARE(create.count(), 1);
    QCOMPARE(create.first().at(0).toString(), QStringLiteral("Intro"));
    QCOMPARE(create.first().at(2).toBool(), false);
    {
        // The null string stands for a cancelled prompt: one request, no second try, and the count
        // of createClip stays at 1.
        FhTest::TextAnswers cancel({QString()});
        QTest::mouseClick(header.addButton(), Qt::LeftButton);
        QCOMPARE(cancel.requests.size(), 1);
    }
    QCOMPARE(create.count(), 1);

    // A clip of another title that flies in refuses a second fly-in clip.
    FhAsker::clearRecorded();
    // Walk carries the flyin flag in the project loaded above, so the request stops at the warning
    // and createClip is not emitted.
    header.flyInAction()->trigger();
    QCOMPARE(warnings(), QStringList{QStringLiteral("There is already a Fly In clip defined for the current node!")});
    QCOMPARE(create.count(), 1);

    // Duplicating Clip01 beside Clip01-1 requests Clip01-2.
    FhAnimationClip *clip01 = tour.open(n1, QStringLiteral("Clip01"));
    header.setCurrentClip(clip01);
    QCOMPARE(header.clipSelector()->currentText(), QStringLiteral("Clip01"));
    QSignalSpy duplicate(&header, &FhPropertiesHeader2::duplicateClip);
    header.duplicateAction()->trigger();
    QCOMPARE(duplicate.count(), 1);
    QCOMPARE(duplicate.first().at(1).toString(), QStringLiteral("Clip01-2"));

    // Picking a clip in the selector asks for it; delete asks to remove the shown one.
    QSignalSpy change(&header, &FhPropertiesHeader2::changeCurrentClip);
    QSignalSpy remove(&header, &FhPropertiesHeader2::removeClip);
    header.clipSelector()->setCurrentIndex(1);
    QCOMPARE(change.last().first().toString(), QStringLiteral("Clip02"));
    QTest::mousePress(header.deleteButton(), Qt::LeftButton);
    QTest::mouseRelease(header.deleteButton(), Qt::LeftButton);
    // The test passed only Clip01 to setCurrentClip, yet the removal names Clip02: picking in the
    // selector is enough to change what delete refers to.
    QCOMPARE(remove.last().first().toString(), QStringLiteral("Clip02"));

    // While playing, the requests emit nothing.
    header.setPlaying(true);
    // Drops the removal recorded above, so the sum below covers playback alone. The duplicate spy
    // is not cleared, which is why its count is still expected to be 1.
    remove.clear();
    QSignalSpy magic(&header, &FhPropertiesHeader2::magicKeyframes);
    QTest::mousePress(header.deleteButton(), Qt::LeftButton);
    QTest::mouseRelease(header.deleteButton(), Qt::LeftButton);
    QTest::mousePress(header.magicButton(), Qt::LeftButton);
    QTest::mouseRelease(header.magicButton(), Qt::LeftButton);
    header.duplicateAction()->trigger();
    QCOMPARE(remove.count() + magic.count(), 0);
    QCOMPARE(duplicate.count(), 1);
    QVERIFY(!header.videoPanoAction()->isVisible());
}

void TstTimelineWidgets::clipHeaderLengthRulerAndScreenshot()
{
    Tour tour;
    QVERIFY(tour.load({node(n1, clip(QStringLiteral("Clip01"), 600, kf("pan", 0, 0) + kf("pan", 250, 30)))}));
    FhAnimationClip *c = tour.open(n1, QStringLiteral("Clip01"));
    FhPropertiesHeader2 header(tour.project());
    header.setColumnWidth(370);
    // 370 pixels of column, 24 of ruler margins and 800 of content make 1194.
    header.resize(1194, 40); // an 800-pixel ruler content
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    header.setCurrentClip(c);

    // Lengths are held between 0 and 6000 tenths, which is ten minutes, and the ruler follows the
    // limited value, not the one asked for.
    header.setAnimLength(7000);
    QCOMPARE(header.clipLength(), 6000);
    QCOMPARE(header.ruler()->length(), 6000);
    header.setAnimLength(-5);
    QCOMPARE(header.clipLength(), 0);
    header.setAnimLength(600);
    QCOMPARE(header.ruler()->length(), 600);

    // A click on the ruler moves the current time; zooming reaches the ruler.
    QSignalSpy time(&header, &FhPropertiesHeader2::currentTimeChanged);
    FhTimeline2 *ruler = header.ruler();
    // 150 of 600 is a quarter of 800 pixels: 12 + 200 = 212, a whole pixel, so rounding costs
    // nothing and the click reads back as exactly 150.
    const int x = int(std::lround(ruler->xOfTime(150)));
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(x, 15));
    QCOMPARE(time.last().first().toInt(), 150);
    QCOMPARE(header.currentTime(), 150);
    QSignalSpy scale(&header, &FhPropertiesHeader2::scrollScaleChanged);
    // Set on the bar alone; the header has to pass it on both as its own signal and to the ruler.
    header.zoomBar()->setScale(50);
    QCOMPARE(scale.last().first().toFloat(), 50.0f);
    QCOMPARE(ruler->scale(), 50.0f);
    header.resetTimeline();
    QCOMPARE(ruler->scale(), 100.0f);
    QCOMPARE(header.zoomBar()->scale(), 100.0f);

    header.setCurrentTime(150);
    // The bar takes the current time as a percentage of the length: 150 / 600 is 25.
    QCOMPARE(header.zoomBar()->current(), 25.0f);
    const QString shot = FhTest::saveScreenshot(&header, QStringLiteral("clip-header-ruler"));
    QVERIFY(!shot.isEmpty());
    QVERIFY(QFile::exists(shot));
}

void TstTimelineWidgets::trimTimelineToLastKeyframe()
{
    Tour tour;
    // Every keyframe at 0: the trimmed length is the default 100.
    QVERIFY(tour.load({node(n1, clip(QStringLiteral("Clip01"), 600, kf("pan", 0, 0) + kf("tilt", 0, 0)))}));
    FhAnimationClip *c = tour.open(n1, QStringLiteral("Clip01"));
    FhPropertiesHeader2 header(tour.project());
    header.setColumnWidth(370);
    header.resize(900, 40);
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    header.setCurrentClip(c);
    header.setAnimLength(600);
    header.setCurrentTime(400);
    // Both spies come after the setup, so the length and time set above are not counted.
    QSignalSpy length(&header, &FhPropertiesHeader2::animLengthChanged);
    QSignalSpy time(&header, &FhPropertiesHeader2::currentTimeChanged);

    QStringList offered;
    // Has to be armed before the event is sent: the menu holds up the sender until it closes, so
    // the choice must be made from inside.
    auto pick = FhTest::onNextModal([&offered](QWidget *w) {
        auto *menu = qobject_cast<QMenu *>(w);
        if (!menu)
            return;
        // Keeps going after the match, so an entry following the trim action would be recorded too
        // and fail the comparison of the full menu.
        for (QAction *a : menu->actions()) {
            offered << a->text();
            if (a->text() == QLatin1String("Trim Timeline to Last Keyframe")) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        }
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(50, 9), header.zoomBar()->mapToGlobal(QPoint(50, 9)));
    // Returns once the menu has closed, so the results can be checked without waiting.
    QApplication::sendEvent(header.zoomBar(), &request);
    QVERIFY(pick.fired());
    QCOMPARE(offered, (QStringList{QStringLiteral("Reset Timeline"), QStringLiteral("Trim Timeline to Last Keyframe")}));
    QCOMPARE(length.count(), 1);
    QCOMPARE(length.first().first().toInt(), 100);
    QCOMPARE(header.ruler()->length(), 100);
    // The current time of 400 lies beyond the new length of 100 and is pulled back to its end,
    // which the bar shows as 100 percent.
    QCOMPARE(time.last().first().toInt(), 100);
    QCOMPARE(header.zoomBar()->current(), 100.0f);
}

// Supplies main() with a QApplication, which widgets need. The moc include below is required
// because a class with Q_OBJECT is declared in this source file rather than in a header.
QTEST_MAIN(TstTimelineWidgets)
#include "tst_timelinewidgets.moc"
