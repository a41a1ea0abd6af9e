// The clip editing model on a real controller: what the user's gestures
// record (undo texts, stored keyframes), what the evaluator gives afterwards,
// undo and redo rebuilding the clip, and the refusals that keep one keyframe
// per time and no broken handles in the project.

#include "timelinefixture.h"

#include "fhanimationkeyframecurve.h"
#include "fhanimationoutputclip.h"

#include "hlvconfigpanoramacustomproperty.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <cmath>
#include <functional>

using namespace TimelineFixture;
using Scenario = std::function<QString()>;
// QTest keeps data columns as meta types; this lets a row carry a std::function, that is, its own
// code to run.
Q_DECLARE_METATYPE(Scenario)

namespace {

const QString n1 = QStringLiteral("node1");
const QString c1 = QStringLiteral("Clip01");

// Prints six significant digits, so rows compare handle positions as rounded text and not bit by
// bit.
QString point(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// A pan track with keyframes at the times (values as given), the first at 0.
QString panTrack(const QList<QPair<int, double>> &keys, const char *type = "linear")
{
    QString text;
    for (const auto &[time, value] : keys)
        text += kf("pan", time, value, type);
    return text;
}

// Plays a whole stretch of pan keyframes whose values equal their times, and returns the stored
// times with the last undo text. The keyframe at 0 is added here and stays unselected. The factor
// is the change in distance, not the scale: with pivot 10 and factor 1, 20 goes to 30 and 30 to
// 50, while 10 stays.
QString stretchResult(const QList<int> &times, int pivot, double factor)
{
    Tour tour;
    QList<QPair<int, double>> keys{{0, 0}};
    for (int t : times)
        keys.append({t, double(t)});
    if (!tour.load({node(n1, clip(c1, 100, panTrack(keys)))}))
        return QStringLiteral("load failed");
    FhAnimationClip *c = tour.open(n1, c1);
    select(c, KeyframePropertyPan, times);
    // The order is that of a drag: snapshot the selection, change the live keyframes, then commit.
    // The true passed to the commit gives the undo step its stretch text; the drag tests pass
    // false and get a move text.
    c->snapshotSelectedKeyframes();
    c->stretchSelectedKeyframes(pivot, factor);
    c->commitKeyframeChanges(true);
    QStringList stored;
    for (const HlvConfigPanoramaAnimationKeyframe *k : tour.view(n1, c1)->keyframes())
        stored << QString::number(k->time());
    // Sorted as numbers, since as text 100 would come before 20, and the order of the stored list
    // is not relied on.
    std::sort(stored.begin(), stored.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return stored.join(QLatin1Char(',')) + QLatin1Char(' ') + tour.undo()->text(tour.undo()->count() - 1);
}

} // namespace

// The tests build their own Tour, so projects and undo stacks are not shared between them. The
// clipboard and the FhAsker record are global: a test that reads the clipboard has to copy first,
// and the record is emptied before each run.
class TstAnimationClip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // QTest calls this before every data row too, so a warning raised by one example cannot be
    // counted in the next.
    void init() { FhAsker::clearRecorded(); }

    void examples_data();
    void examples();
    void dragRecordsOneMacroAndUndoRebuilds();
    void refusedInversionOrStretchChangesNothing_data();
    void refusedInversionOrStretchChangesNothing();
    void handleAtItsOwnTimeStoresNoNaN();
    void creatingBetweenBezierKeyframesShortensTheirHandles();
    void copyPasteBetweenNodesAndAfterReload();
    void exportReadsTheEditedClip();
};

// Rows hold closures that return a text; none of them runs here. examples() calls one per row, so
// a failing scenario is reported under its row name and leaves the other rows to run.
void TstAnimationClip::examples_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QString>("expected");

    // makeKeyframe takes the value, the value and time of the keyframe before it, the property,
    // the track id and the new time. The inner lambda captures by copy because it runs after this
    // function has returned.
    auto make = [](double v, double r, int property, const QString &id) {
        return [=] { return QString::number(makeKeyframe(v, r, 0, property, id, 50).value); };
    };
    // Pan takes the short way round from the keyframe before: 350 after 10 is 340 apart, more than
    // half a turn, so 360 is taken off and -10 is stored. In the next row 10 after 350 becomes
    // 370.
    QTest::newRow("pan-350-towards-10-unwraps-down") << Scenario(make(350, 10, 0, {})) << "-10";
    QTest::newRow("pan-10-towards-350-unwraps-up") << Scenario(make(10, 350, 0, {})) << "370";
    // The limit is strict. A difference of exactly 180, or of -180 as in the next row, leaves the
    // value as it is.
    QTest::newRow("pan-exactly-180-apart-keeps-its-side") << Scenario(make(190, 10, 0, {})) << "190";
    QTest::newRow("pan-minus-170-exactly-180-apart") << Scenario(make(-170, 10, 0, {})) << "-170";
    QTest::newRow("tilt-is-never-unwrapped") << Scenario(make(350, 10, 1, {})) << "350";
    // On tracks with an id, the id decides: two parts with pan as the second unwrap like the pan
    // track. The two rows below have three parts and keep 350, wherever pan stands.
    QTest::newRow("hotspot-pan-track-unwraps") << Scenario(make(350, 10, 4, QStringLiteral("h1|pan"))) << "-10";
    QTest::newRow("three-part-pan-id-does-not") << Scenario(make(350, 10, 4, QStringLiteral("a|b|pan"))) << "350";
    QTest::newRow("pan-second-of-three-parts-does-not")
        << Scenario(make(350, 10, 4, QStringLiteral("h1|pan|x"))) << "350";
    QTest::newRow("neighbours-on-a-shared-track") << Scenario([] {
        // Two additional keyframes share time 10; the walk goes by time.
        FhKeyframe a, b, c, d;
        a.time = 0;
        b.time = 10;
        c.time = 10;
        d.time = 30;
        FhAnimationTrack t;
        for (FhKeyframe *k : {&a, &b, &c, &d})
            t.insert(k->time, k);
        // This keyframe is not in the track. The expected text fixes what the walk gives for such
        // a time: no next keyframe, and the last one, at 30, as the previous.
        FhKeyframe missing;
        missing.time = 20;
        // Only times are printed, so the row does not tell b from c, which both read 10.
        auto at = [](const FhKeyframe *k) { return k ? QString::number(k->time) : QStringLiteral("none"); };
        return QStringList{at(nextKeyframe(t, &a)), at(nextKeyframe(t, &d)), at(nextKeyframe(t, &missing)),
                           at(previousKeyframe(t, &a)), at(previousKeyframe(t, &d)),
                           at(previousKeyframe(t, &missing)), at(lastKeyframe(t))}
            .join(QLatin1Char(','));
    }) << "10,none,none,none,10,30,30";
    QTest::newRow("new-keyframe-in-handle-at-30-percent") << Scenario([] {
        // The in-handle lies 30 percent of the way back to the keyframe before, at 50 - 0.3 * 50 =
        // 35, and flat at the keyframe's own value.
        return point(makeKeyframe(7, 0, 0, 1, QString(), 50).inHandle());
    }) << "(35, 7)";
    QTest::newRow("linear-default-out-handle") << Scenario([] {
        FhKeyframe k;
        k.time = 10;
        k.value = 5;
        // The second argument is the time of the next keyframe: 10 + 0.3 * (20 - 10) = 13, again
        // flat at the value 5.
        return point(defaultOutHandle(k, 20));
    }) << "(13, 5)";
    // A transition starts at its keyframe and runs on after it. At 110, 10 of the 20 are over, so
    // 0 blends to 2 by 0.5. At 120 it is finished and both ends are 2; at 99, before the keyframe,
    // both are still 0.
    QTest::newRow("projection-transition-blends") << Scenario([] {
        FhKeyframe a, b;
        b.time = 100;
        b.value = 2;
        b.transitionTime = 20;
        FhAnimationTrack t;
        t.insert(0, &a);
        t.insert(100, &b);
        QStringList out;
        for (double x : {110.0, 120.0, 99.0}) {
            // The start values lie outside the expected results, so an output left unwritten would
            // show up in the text.
            int from = -1, to = -1;
            double blend = -1;
            projectionAtTime(&t, x, &from, &to, &blend);
            out << QStringLiteral("%1 %2 %3").arg(from).arg(to).arg(blend);
        }
        return out.join(QLatin1String(" | "));
    }) << "0 2 0.5 | 2 2 0 | 0 0 0";

    // Gives a scenario that looks up "speed" for a custom property of the given type, in a project
    // where two clips use that track id with different track types.
    auto variable = [](const char *type) {
        return [type] {
            // Two clips bind "speed": the first as text, the second as a number
            // whose earliest keyframe is the one at 5.
            const QString sub = QStringLiteral("<additionaltrackid>speed</additionaltrackid>");
            // Type 0 marks the text track and 1 the number track.
            auto tracks = [](int t) {
                return QStringLiteral("<additionaltracktitles><value id=\"speed\">Speed</value></additionaltracktitles>"
                                      "<additionaltracktypes><value id=\"speed\">%1</value></additionaltracktypes>")
                    .arg(t);
            };
            Tour tour;
            tour.load({node(n1, clip(QStringLiteral("A"), 100,
                                     kf("additional", 3, 0, "hold", QStringLiteral("<valuestring>slow</valuestring>") + sub),
                                     tracks(0))
                                    + clip(QStringLiteral("B"), 100,
                                           kf("additional", 20, 2, "linear", sub) + kf("additional", 5, 0.5, "linear", sub),
                                           tracks(1)))});
            QDomDocument doc;
            QDomElement e = doc.createElement(QStringLiteral("customproperty"));
            doc.appendChild(e);
            HlvConfigPanoramaCustomProperty property(e);
            property.setVariableName(QStringLiteral("speed"));
            // The type element is appended after the property object was made. QDomElement copies
            // share one node, so the property still sees it.
            QDomElement t = doc.createElement(QStringLiteral("type"));
            t.appendChild(doc.createTextNode(QLatin1String(type)));
            e.appendChild(t);
            return findVariableInAnimationTracks(tour.project(), &property);
        };
    };
    // The keyframe at 20 comes first in the XML with value 2, but the one at 5 is earlier in time,
    // so its 0.5 is taken.
    QTest::newRow("variable-number-takes-earliest-value") << Scenario(variable("number")) << "0.5";
    QTest::newRow("variable-text-takes-its-text") << Scenario(variable("text")) << "slow";
    // Neither clip has a track type that fits a boolean, and the lookup then gives an empty text.
    QTest::newRow("variable-of-no-track-type-is-empty") << Scenario(variable("boolean")) << "";
    QTest::newRow("create-at-existing-time-modifies") << Scenario([] {
        Tour tour;
        tour.load({node(n1, clip(c1, 100, kf("pan", 0, 1) + kf("pan", 50, 2)))});
        FhAnimationClip *c = tour.open(n1, c1);
        // The property is left at its default, which the expected result shows to be pan. With a
        // pan keyframe already at 50, creation turns into a modification: 2 becomes 9 and the time
        // still holds one keyframe.
        auto *k = new FhKeyframe;
        k->clipTitle = c1;
        k->time = 50;
        k->value = 9;
        c->createKeyframe(k);
        return tour.undoTexts().join(QLatin1Char(',')) + QLatin1Char(' ') + storedTrack(tour.view(n1, c1), KeyframePropertyPan);
    }) << "Modify Keyframe 0:1 50:9";
    // The selected keyframe at 0 is kept and causes one warning, while those at 20 and 40 are
    // still deleted in one undo step.
    QTest::newRow("delete-three-with-a-first-warns-once") << Scenario([] {
        Tour tour;
        tour.load({node(n1, clip(c1, 100, kf("pan", 0, 1) + kf("pan", 20, 2) + kf("pan", 40, 3)
                                              + kf("tilt", 0, 4)))});
        FhAnimationClip *c = tour.open(n1, c1);
        select(c, KeyframePropertyPan, {0, 20, 40});
        c->deleteKeyframe();
        QStringList warnings;
        for (const FhAsker::Request &r : FhAsker::recorded())
            warnings << r.text;
        return QStringLiteral("%1 | %2 | %3").arg(storedTrack(tour.view(n1, c1), KeyframePropertyPan),
                                                  warnings.join(QLatin1Char(';')), tour.undoTexts().join(QLatin1Char(',')));
    }) << "0:1 | You cannot delete the first keyframe of the animation! | Delete Keyframes";
    QTest::newRow("stretch-doubles-distances") << Scenario([] { return stretchResult({10, 20, 30}, 10, 1); })
                                               << "0,10,30,50 Stretch Keyframes";
    // The shift is what gets rounded, away from zero: 25 lies 15 from the pivot, moves by -7.5,
    // rounded to -8, and lands on 17. Rounding the new time 17.5 upwards would give 18.
    QTest::newRow("stretch-halves-rounding-away") << Scenario([] { return stretchResult({10, 20, 25, 30}, 10, -0.5); })
                                                  << "0,10,15,17,20 Stretch Keyframes";
    QTest::newRow("stretch-scales-transition-times") << Scenario([] {
        Tour tour;
        tour.load({node(n1, clip(c1, 100, kf("projection", 0, 4) + kf("projection", 10, 9, "linear",
                                                                        QStringLiteral("<transitiontime>4</transitiontime>"))))});
        FhAnimationClip *c = tour.open(n1, c1);
        select(c, KeyframePropertyProjection, {10});
        c->snapshotSelectedKeyframes();
        c->stretchSelectedKeyframes(0, 0.5);
        // No commit has been made, so this reads the live preview. The keyframe moved from 10 to
        // 15, and its transition time grew by the same half, from 4 to 6.
        const FhKeyframe *k = c->keyframeAt(KeyframePropertyProjection, 15);
        return k ? QString::number(k->transitionTime) : QStringLiteral("none at 15");
    }) << "6";
    // Times are mirrored within the selected span: with 10 and 40 as ends, t becomes 50 - t, so 20
    // goes to 30 and the values 1 and 4 swap ends. The inversion commits on its own, without
    // commitKeyframeChanges, and leaves nothing selected.
    QTest::newRow("invert-mirrors-within-the-span") << Scenario([] {
        Tour tour;
        tour.load({node(n1, clip(c1, 100, panTrack({{0, 0}, {10, 1}, {20, 2}, {40, 4}})))});
        FhAnimationClip *c = tour.open(n1, c1);
        select(c, KeyframePropertyPan, {10, 20, 40});
        c->snapshotSelectedKeyframes();
        c->invertKeyframeTimes();
        return QStringLiteral("%1 | %2 | selected %3 | %4")
            .arg(storedTrack(tour.view(n1, c1), KeyframePropertyPan), liveTrack(c, KeyframePropertyPan))
            .arg(c->selectedKeyframeCount())
            .arg(tour.undo()->text(0));
    }) << "0:0 10:4 30:2 40:1 | 0:0 10:4 30:2 40:1 | selected 0 | Invert Keyframes";
    // The span runs over all selected tracks, here 0 to 15, so the lone pan keyframe moves to 15.
    // That would leave pan without a keyframe at 0, so one with the same value 7 is put there.
    // Tilt needs no refill, as its keyframe from 15 lands on 0.
    QTest::newRow("invert-refills-time-0") << Scenario([] {
        Tour tour;
        tour.load({node(n1, clip(c1, 100, kf("pan", 0, 7) + kf("tilt", 0, 1) + kf("tilt", 15, 2)))});
        FhAnimationClip *c = tour.open(n1, c1);
        select(c, KeyframePropertyPan, {0});
        select(c, KeyframePropertyTilt, {0, 15});
        c->snapshotSelectedKeyframes();
        c->invertKeyframeTimes();
        return storedTrack(tour.view(n1, c1), KeyframePropertyPan) + QLatin1String(" | ")
            + storedTrack(tour.view(n1, c1), KeyframePropertyTilt);
    }) << "0:7 15:7 | 0:2 15:1";
    // The handle at (25, 30) reaches past the next keyframe at 20. It is pulled back to 0.001
    // before that keyframe along its own line: the slope from (10, 0) is 2, so 9.999 further on
    // the value is 19.998.
    QTest::newRow("clamp-slides-out-handle-along-its-line") << Scenario([] {
        Tour tour;
        tour.load({node(n1, clip(c1, 100, kf("pan", 0, 0) + kf("pan", 10, 0, "bezier", handles(5, 0, 25, 30))
                                              + kf("pan", 20, 0)))});
        FhAnimationClip *c = tour.open(n1, c1);
        FhKeyframe *k = c->keyframeAt(KeyframePropertyPan, 10);
        c->clampKeyframeHandles(k);
        return point(k->outHandle());
    }) << "(19.999, 19.998)";
    QTest::newRow("copy-writes-six-significant-digits") << Scenario([] {
        Tour tour;
        tour.load({node(n1, clip(c1, 100, kf("pan", 0, 123.456789)))});
        FhAnimationClip *c = tour.open(n1, c1);
        c->selectAllKeyframes();
        c->copyKeyframe();
        const QString text = QGuiApplication::clipboard()->text();
        return QStringLiteral("%1 %2").arg(text.startsWith(QLatin1String("<keyframes>"))).arg(
            text.contains(QLatin1String("<value>123.457</value>")));
    }) << "1 1";
    // Copies the keyframes at the given times, pastes them at 200 and reports track, live and
    // stored length, and undo text. The keyframe at 0 is not selected and so not copied.
    auto paste = [](const QList<int> &times) {
        return [times] {
            Tour tour;
            QString keys = kf("pan", 0, 0);
            for (int t : times)
                keys += kf("pan", t, t);
            tour.load({node(n1, clip(c1, 100, keys))});
            FhAnimationClip *c = tour.open(n1, c1);
            select(c, KeyframePropertyPan, times);
            c->copyKeyframe();
            FhKeyframeClipboard board;
            // The keyframes are read back from the clipboard text, so the row covers writing and
            // parsing as well as pasting.
            if (!board.parse(QGuiApplication::clipboard()->text()))
                return QStringLiteral("unparsed");
            c->pasteKeyframes(board.keyframes, 200);
            return QStringLiteral("%1 | length %2/%3 | %4")
                .arg(storedTrack(tour.view(n1, c1), KeyframePropertyPan))
                .arg(c->length)
                .arg(tour.view(n1, c1)->length())
                .arg(tour.undoTexts().join(QLatin1Char(',')));
        };
    };
    // The earliest copied keyframe lands on 200 and the other keeps its distance of 30, at 230.
    // The clip grows from 100 to the last pasted time, in the live clip and in the project alike.
    QTest::newRow("paste-two-at-200") << Scenario(paste({50, 80})) << "0:0 50:50 80:80 200:50 230:80 | length 230/230 | Paste Keyframes";
    QTest::newRow("paste-one-names-it-singly") << Scenario(paste({50})) << "0:0 50:50 200:50 | length 200/200 | Paste Keyframe";
}

void TstAnimationClip::examples()
{
    QFETCH(Scenario, scenario);
    QFETCH(QString, expected);
    QCOMPARE(scenario(), expected);
}

// Follows a drag from selection to undo and redo. Moves change the live clip alone, and the commit
// turns them into one undo step over both tracks.
void TstAnimationClip::dragRecordsOneMacroAndUndoRebuilds()
{
    Tour tour;
    QVERIFY(tour.load({node(n1, clip(c1, 100, kf("pan", 0, 0) + kf("pan", 40, 40) + kf("tilt", 0, 0)
                                                 + kf("tilt", 40, 20)))}));
    FhAnimationClip *c = tour.open(n1, c1);
    select(c, KeyframePropertyPan, {40});
    select(c, KeyframePropertyTilt, {40});
    c->snapshotSelectedKeyframes();
    // The argument is a shift in time, not a target: 40 goes to 50 on both tracks.
    QVERIFY(c->moveSelectedKeyframes(10));
    QCOMPARE(tour.undo()->count(), 0); // the live preview records nothing
    c->commitKeyframeChanges(false);

    QCOMPARE(tour.undoTexts(), QStringList{QStringLiteral("Move Keyframes")});
    HlvConfigPanoramaAnimationClip *v = tour.view(n1, c1);
    QCOMPARE(storedTrack(v, KeyframePropertyPan), QStringLiteral("0:0 50:40"));
    QCOMPARE(storedTrack(v, KeyframePropertyTilt), QStringLiteral("0:0 50:20"));
    // 50 still lies within the clip, so its length stays.
    QCOMPARE(v->length(), 100);
    double pan = 0, tilt = 0, fov = -1;
    // Halfway between 0 and 50 the linear tracks give half of 40 and half of 20. There is no fov
    // track, and the output is set to 0 instead of keeping its -1.
    c->valuesAtTime(25, &pan, &tilt, &fov);
    QCOMPARE(pan, 20.0);
    QCOMPARE(tilt, 10.0);
    QCOMPARE(fov, 0.0);

    tour.undo()->undo();
    // Undo changes the project, and the signal connected in Tour::open brings the live clip back
    // in line. The selection does not survive this, as the count below shows.
    QCOMPARE(liveTrack(c, KeyframePropertyPan), QStringLiteral("0:0 40:40"));
    c->valuesAtTime(20, &pan, &tilt, &fov);
    QCOMPARE(pan, 20.0);
    QCOMPARE(c->selectedKeyframeCount(), 0);
    tour.undo()->redo();
    QCOMPARE(liveTrack(c, KeyframePropertyTilt), QStringLiteral("0:0 50:20"));
    // The first and last flags have to be right again after the rebuild, with 50 now the last
    // time.
    QVERIFY(c->keyframeAt(KeyframePropertyTilt, 50)->isLast);
    QVERIFY(c->keyframeAt(KeyframePropertyTilt, 0)->isFirst);

    // A step onto an unselected keyframe is refused whole, a longer one passes it;
    // a drag beyond the clip end makes the clip longer in the same step.
    QVERIFY(tour.load({node(n1, clip(c1, 100, kf("pan", 0, 0) + kf("pan", 50, 5) + kf("pan", 60, 6)))}));
    FhAnimationClip *d = tour.open(n1, c1);
    select(d, KeyframePropertyPan, {50});
    d->snapshotSelectedKeyframes();
    // 50 + 10 would land on the unselected keyframe at 60. The refusal leaves the drag going, so
    // the next move can still reach 110.
    QVERIFY(!d->moveSelectedKeyframes(10));
    QVERIFY(d->moveSelectedKeyframes(60));
    d->commitKeyframeChanges(false);
    QCOMPARE(storedTrack(tour.view(n1, c1), KeyframePropertyPan), QStringLiteral("0:0 60:6 110:5"));
    QCOMPARE(tour.view(n1, c1)->length(), 110);
    QCOMPARE(tour.undoTexts(), QStringList{QStringLiteral("Move Keyframe")});
    // One undo takes back both the move and the longer clip, so the length is part of the same
    // step.
    tour.undo()->undo();
    QCOMPARE(tour.view(n1, c1)->length(), 100);
    QCOMPARE(liveTrack(d, KeyframePropertyPan), QStringLiteral("0:0 50:5 60:6"));
}

void TstAnimationClip::refusedInversionOrStretchChangesNothing_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("invert");
    // Read in the stretch rows alone; the inversion row passes 0 as a filler.
    QTest::addColumn<double>("factor");
    // Pan keyframes at 0, 10, 20, 30 and 40; 30 stays unselected.
    // Mirrored within 10..40, 20 lands on 30.
    QTest::newRow("inversion-onto-unselected") << QList<int>{10, 20, 40} << true << 0.0;
    // Doubled about 10, 20 lands on 30.
    QTest::newRow("stretch-onto-unselected") << QList<int>{10, 20} << false << 1.0;
}

void TstAnimationClip::refusedInversionOrStretchChangesNothing()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, invert);
    QFETCH(double, factor);
    Tour tour;
    QVERIFY(tour.load({node(n1, clip(c1, 100, panTrack({{0, 0}, {10, 1}, {20, 2}, {30, 3}, {40, 4}})))}));
    FhAnimationClip *c = tour.open(n1, c1);
    select(c, KeyframePropertyPan, selected);
    c->snapshotSelectedKeyframes();
    if (invert) {
        // A refused inversion cleans up after itself: nothing is discarded here, and the snapshot
        // is still expected to be empty at the end.
        QVERIFY(!c->invertKeyframeTimes());
    } else {
        QVERIFY(!c->canStretchKeyframes(KeyframePropertyPan, 10, factor));
        // Called in spite of the negative answer above, to show that the stretch itself also
        // leaves the keyframes alone. The snapshot stays open afterwards and has to be discarded
        // by hand.
        c->stretchSelectedKeyframes(10, factor);
        c->discardKeyframeSnapshot();
    }
    QCOMPARE(liveTrack(c, KeyframePropertyPan), QStringLiteral("0:0 10:1 20:2 30:3 40:4"));
    QCOMPARE(storedTrack(tour.view(n1, c1), KeyframePropertyPan), QStringLiteral("0:0 10:1 20:2 30:3 40:4"));
    QCOMPARE(tour.undo()->count(), 0);
    // A leftover snapshot would mean that the gesture had not ended. The track entry itself
    // remains, only empty.
    QVERIFY(c->keyframeSnapshot.value(KeyframePropertyPan)->isEmpty());
}

// A slope through this handle would be 4 divided by 0. The drag must replace it by a flat handle
// before anything is stored.
void TstAnimationClip::handleAtItsOwnTimeStoresNoNaN()
{
    Tour tour;
    // The middle keyframe's out-handle lies at its own time: no slope.
    QVERIFY(tour.load({node(n1, clip(c1, 100, kf("pan", 0, 0) + kf("pan", 10, 5, "bezier", handles(5, 5, 10, 9))
                                                 + kf("pan", 20, 0)))}));
    FhAnimationClip *c = tour.open(n1, c1);
    select(c, KeyframePropertyPan, {10});
    c->snapshotSelectedKeyframes();
    QVERIFY(c->moveSelectedKeyframes(2));
    c->commitKeyframeChanges(false);
    const HlvConfigPanoramaAnimationKeyframe *stored = tour.view(n1, c1)->keyframeAt(12, KeyframePropertyPan, QString());
    QVERIFY(stored);
    // The stored text itself: "inf" or "nan" would read back as 0.
    QCOMPARE(stored->valueOut()->getString(QByteArrayLiteral("value")), QStringLiteral("5")); // flat
    // The next keyframe is at 20, and the handle ends 0.001 before it.
    QCOMPARE(stored->valueOut()->getString(QByteArrayLiteral("time")), QStringLiteral("19.999"));
    // The evaluator gives finite values all along the segment.
    for (double t = 0; t <= 30; t += 0.5) {
        double pan = 0;
        c->valuesAtTime(t, &pan, nullptr, nullptr);
        QVERIFY2(std::isfinite(pan), qPrintable(QString::number(t)));
    }
    // The same degenerate handle given straight to the default rule: it falls back to the flat 30
    // percent handle, 10 + 0.3 * 10 = 13 at value 5.
    FhKeyframe own;
    own.type = KeyframeBezier;
    own.time = 10;
    own.value = 5;
    own.outTime = 10;
    own.outValue = 9;
    QCOMPARE(defaultOutHandle(own, 20), QPointF(13, 5));
}

// A new keyframe at 20 halves the segment from 0 to 40, so handles reaching across it, to 30 and
// back to 10, must be cut to the new, shorter segments.
void TstAnimationClip::creatingBetweenBezierKeyframesShortensTheirHandles()
{
    Tour tour;
    QVERIFY(tour.load({node(n1, clip(c1, 100, kf("pan", 0, 0, "bezier", handles(0, 0, 30, 0))
                                                 + kf("pan", 40, 10, "bezier", handles(10, 10, 60, 10))))}));
    FhAnimationClip *c = tour.open(n1, c1);
    auto *k = new FhKeyframe(makeKeyframe(5, 0, 0, KeyframePropertyPan, QString(), 20));
    // makeKeyframe is given no clip title, so it is set here before the keyframe is handed over.
    k->clipTitle = c1;
    c->createKeyframe(k);
    QCOMPARE(tour.undoTexts(), QStringList{QStringLiteral("Create Keyframe")});
    // One undo entry with three commands inside, matching the new keyframe and its two changed
    // neighbours.
    QCOMPARE(tour.undo()->command(0)->childCount(), 3);
    HlvConfigPanoramaAnimationClip *v = tour.view(n1, c1);
    // Each new segment is 20 long and handles take 30 percent of it, 6: the left neighbour's ends
    // at 0 + 6, the right one's starts at 40 - 6, and the new keyframe's own at 20 + 6.
    QCOMPARE(v->keyframeAt(0, 0, QString())->valueOut()->time(), 6.0);
    QCOMPARE(v->keyframeAt(40, 0, QString())->valueIn()->time(), 34.0);
    QCOMPARE(v->keyframeAt(20, 0, QString())->valueOut()->time(), 26.0);
    tour.undo()->undo();
    QCOMPARE(liveTrack(c, KeyframePropertyPan), QStringLiteral("0:0 40:10"));
    // Undo must also give the neighbour its long handle back, not just remove the new keyframe.
    QCOMPARE(c->keyframeAt(KeyframePropertyPan, 0)->outTime, 30.0);
}

// Takes keyframes of two tracks from one project to another node of its reloaded copy, through the
// clipboard text alone. The target clip is shorter, has a pan keyframe at the paste time and lacks
// the subtitle track.
void TstAnimationClip::copyPasteBetweenNodesAndAfterReload()
{
    QTemporaryDir dir;
    Tour tour;
    QVERIFY(tour.load({node(n1, clip(c1, 100, kf("pan", 0, 0) + kf("pan", 30, 15, "bezier", handles(20, 10, 40, 20))
                                                 + kf("additional", 30, 1, "hold",
                                                      QStringLiteral("<valuestring>Hi</valuestring>"
                                                                     "<additionaltrackid>sub</additionaltrackid>")),
                                             QStringLiteral("<additionaltracktitles><value id=\"sub\">Subtitles</value>"
                                                            "</additionaltracktitles><additionaltracktypes>"
                                                            "<value id=\"sub\">0</value></additionaltracktypes>"))),
                       node(QStringLiteral("node2"), clip(c1, 50, kf("pan", 0, 3) + kf("pan", 60, 8)))}));
    FhAnimationClip *from = tour.open(n1, c1);
    select(from, KeyframePropertyPan, {30});
    select(from, KeyframePropertyAdditional, {30}, QStringLiteral("sub"));
    from->copyKeyframe();
    const QString text = QGuiApplication::clipboard()->text();

    // Save and reload the project; the clipboard keeps the text.
    const QString file = dir.filePath(QStringLiteral("tour.hlvr"));
    QCOMPARE(tour.project()->save(file, FhProgressSPtr()), 0);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    Tour reloaded;
    // Tour::load would build its own XML, so the saved text is loaded directly and the undo stack
    // cleared here.
    QCOMPARE(reloaded.project()->loadProjectXml(QString::fromUtf8(saved.readAll()), FhProgressSPtr()), 0);
    reloaded.controller->clearUndoStack();
    FhAnimationClip *to = reloaded.open(QStringLiteral("node2"), c1);

    FhKeyframeClipboard board;
    QVERIFY(board.parse(QGuiApplication::clipboard()->text()));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // The copied text also carries the title and type of the additional track, which the target
    // clip does not have.
    QCOMPARE(board.tracks.size(), 1);
    QCOMPARE(board.tracks.first().title, QStringLiteral("Subtitles"));
    QCOMPARE(board.tracks.first().type, QStringLiteral("text"));
    QCOMPARE(board.keyframes.size(), 2);
    to->pasteKeyframes(board.keyframes, 60);

    HlvConfigPanoramaAnimationClip *v = reloaded.view(QStringLiteral("node2"), c1);
    // The pan keyframe at 60 is overwritten (its time and first flag stay),
    // the subtitle lands on its own track.
    QCOMPARE(storedTrack(v, KeyframePropertyPan), QStringLiteral("0:3 60:15"));
    const HlvConfigPanoramaAnimationKeyframe *pan = v->keyframeAt(60, KeyframePropertyPan, QString());
    QCOMPARE(pan->keyframeType(), int(KeyframeBezier));
    // Handles move with their keyframe: pasted at 60 instead of 30, their times 20 and 40 become
    // 50 and 70.
    QCOMPARE(pan->valueIn()->time(), 50.0);
    QCOMPARE(pan->valueOut()->time(), 70.0);
    const HlvConfigPanoramaAnimationKeyframe *sub = v->keyframeAt(60, KeyframePropertyAdditional, QStringLiteral("sub"));
    QVERIFY(sub);
    QCOMPARE(sub->valueString(), QStringLiteral("Hi"));
    // The clip was 50 long and is stretched to the paste time.
    QCOMPARE(v->length(), 60);
    QCOMPARE(reloaded.undoTexts(), QStringList{QStringLiteral("Paste Keyframes")});
    reloaded.undo()->undo();
    // The single undo step covers both tracks: the overwritten pan value 8 returns and the
    // subtitle keyframe goes.
    QCOMPARE(storedTrack(v, KeyframePropertyPan), QStringLiteral("0:3 60:8"));
    QVERIFY(!v->keyframeAt(60, KeyframePropertyAdditional, QStringLiteral("sub")));
    QCOMPARE(liveTrack(to, KeyframePropertyPan), QStringLiteral("0:3 60:8"));
}

// Edits a looping clip with linear, bezier and hold keyframes and a projection transition, then
// checks that the exported tracks evaluate to the same values as the live clip.
void TstAnimationClip::exportReadsTheEditedClip()
{
    Tour tour;
    QVERIFY(tour.load({node(n1, clip(c1, 200, kf("pan", 0, 350) + kf("pan", 80, 20, "bezier", handles(60, 20, 100, 20))
                                                 + kf("tilt", 0, -10) + kf("tilt", 120, 15, "hold")
                                                 + kf("projection", 0, 4)
                                                 + kf("projection", 100, 9, "linear",
                                                      QStringLiteral("<transitiontime>30</transitiontime>")),
                                             QStringLiteral("<loop>1</loop>")))}));
    FhAnimationClip *c = tour.open(n1, c1);
    // The user drags the pan keyframe, then sets one more where the view turned.
    select(c, KeyframePropertyPan, {80});
    c->snapshotSelectedKeyframes();
    QVERIFY(c->moveSelectedKeyframes(-20));
    c->commitKeyframeChanges(false);
    // The keyframe before is the dragged one, now at 60 with value 20. From there 10 is less than
    // half a turn away, so it is stored unchanged.
    auto *k = new FhKeyframe(makeKeyframe(10, 20, 60, KeyframePropertyPan, QString(), 150));
    k->clipTitle = c1;
    c->createKeyframe(k);
    QCOMPARE(liveTrack(c, KeyframePropertyPan), QStringLiteral("0:350 60:20 150:10"));

    // The export reads the stored clip and evaluates every frame time as the timeline does.
    FhAnimationOutputClip exported(n1, tour.view(n1, c1), nullptr, true);
    QCOMPARE(exported.length, 200);
    QVERIFY(exported.loop);
    // The step gives mostly fractional times, and the range runs 40 past the clip length of 200,
    // so looping is compared as well.
    for (double t = 0; t <= 240; t += 1.0 / 2.4) {
        double pan = 0, tilt = 0, fov = 0;
        c->valuesAtTime(t, &pan, &tilt, &fov);
        QCOMPARE(keyframeValueAtTime(exported.panTrack, t, 0, exported.length, exported.loop), pan);
        QCOMPARE(keyframeValueAtTime(exported.tiltTrack, t, 1, exported.length, exported.loop), tilt);
        int a = -1, b = -1, ea = -1, eb = -1;
        double blend = 0, exportedBlend = 0;
        // Projections are asked for at whole times on both sides, unlike the three values above.
        c->projectionAtTime(int(t), &a, &b, &blend);
        projectionAtTime(exported.projectionTrack, int(t), ea, eb, exportedBlend);
        QCOMPARE(QList<int>({ea, eb}), QList<int>({a, b}));
        QCOMPARE(exportedBlend, blend);
    }
    double pan = 0;
    // Outputs that are not wanted may be null.
    c->valuesAtTime(115, &pan, nullptr, nullptr); // halfway along the transition at 100
    int a = 0, b = 0;
    double blend = 0;
    c->projectionAtTime(115, &a, &b, &blend);
    QCOMPARE(QList<int>({a, b}), QList<int>({4, 9}));
    // 15 of the 30 of the transition are over, so projection 4 is half blended into 9.
    QCOMPARE(blend, 0.5);
}

QTEST_MAIN(TstAnimationClip)
#include "tst_animationclip.moc"
