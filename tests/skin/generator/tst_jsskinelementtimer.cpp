// Timer elements: the start lines by timer type, the configuration-loaded
// restart, and the active-state function of one-shot and toggling timers.

#include "skingeneratortestsupport.h"

#include "skinelementresizable.h"
#include "skinelementtimer.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

class TestJsSkinElementTimer : public QObject
{
    Q_OBJECT

private slots:
    void startLines_data();
    void startLines();
    void isActive_data();
    void isActive();
};

// The tail column holds what a timer adds after the lines common to all elements; configLoaded
// holds the lines that restart it.
void TestJsSkinElementTimer::startLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("permeable");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QStringList>("configLoaded");
    // Until the configuration is loaded a long placeholder period stands in. The restart then sets
    // a fresh timestamp and the real period of 2500 together.
    QTest::newRow("loaded-placeholder-period") << 0 << true
        << QStringList{"el.fhTimestamp=skin.fhCurrentTime;", "el.fhLastIsActive=false;", "el.fhTimeout=3600000;"}
        << QStringList{"me._t.fhTimestamp=skin.fhCurrentTime;", "me._t.fhTimeout=2500;"};
    // Starts at creation with its real period, so it counts as active from the outset and needs no
    // restart. It is also the row that shows the fhPermeable line.
    QTest::newRow("init-not-permeable") << 1 << false
        << QStringList{"el.fhPermeable=false;", "el.fhTimestamp=skin.fhCurrentTime;", "el.fhLastIsActive=true;", "el.fhTimeout=2500;"}
        << QStringList{};
    // A timestamp of 0 marks a timer that hasn't been started; the toggling timer's active-state
    // function tests for it.
    QTest::newRow("inactive-player-unstarted") << 2 << true
        << QStringList{"el.fhTimestamp=0;", "el.fhLastIsActive=false;", "el.fhTimeout=2500;"} << QStringList{};
    QTest::newRow("manual-unstarted") << 3 << true
        << QStringList{"el.fhTimestamp=0;", "el.fhLastIsActive=false;", "el.fhTimeout=2500;"} << QStringList{};
}

void TestJsSkinElementTimer::startLines()
{
    QFETCH(int, type);
    QFETCH(bool, permeable);
    QFETCH(QStringList, tail);
    QFETCH(QStringList, configLoaded);
    const SkinSPtr skin = newSkin();
    auto timer = add<SkinElementTimer>(skin->root, SkinKind::Timer, QStringLiteral("t"));
    timer->timerStart = type;
    timer->timeout = 2500;
    timer->permeable = permeable;
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(timer);
    const QStringList lines = emitter->creationCode();
    // The qualified name calls the base version on the same emitter, without virtual dispatch, so
    // the difference is exactly what the timer adds.
    const QStringList base = emitter->JsSkinElement::creationCode();
    QCOMPARE(lines.mid(0, base.size()), base);
    QCOMPARE(lines.mid(base.size()), tail);
    QCOMPARE(emitter->configLoadedCode(), configLoaded);
    // A "loaded" timer's period appears only in its restart.
    if (type == 0)
        QVERIFY(!lines.join('\n').contains(QStringLiteral("2500")));
    const QStringList script = generator->generate();
    const QStringList listener = block(script, QStringLiteral("\t\tplayer.addListener('configloaded', function(event) {"), QStringLiteral("\t\t});"));
    // In the whole script too, the period may show up in the configuration listener for type 0
    // alone.
    QCOMPARE(listener.contains(QStringLiteral("\t\t\tme._t.fhTimeout=2500;")), type == 0);
}

void TestJsSkinElementTimer::isActive_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("body");
    // The end counts as active: started at 1000 with a period of 2500, the timer is active at 3500
    // and no longer at 3501.
    QTest::newRow("oneshot") << 0 << "\treturn (me._t.fhTimestamp + me._t.fhTimeout) >= skin.fhCurrentTime;";
    // Active in every other period, beginning with the first. Started at 1000 with a period of
    // 2500, the division gives 0 at 3499 (active), 1 at 3500 (inactive) and 2 at 6000 (active
    // again).
    QTest::newRow("toggle") << 1
        << "\treturn (me._t.fhTimestamp==0 ? false : (Math.floor((skin.fhCurrentTime - me._t.fhTimestamp) / me._t.fhTimeout) % 2 == 0));";
}

void TestJsSkinElementTimer::isActive()
{
    QFETCH(int, repeat);
    QFETCH(QString, body);
    const SkinSPtr skin = newSkin();
    auto timer = add<SkinElementTimer>(skin->root, SkinKind::Timer, QStringLiteral("t"));
    timer->timerRepeat = repeat;
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(timer);
    QCOMPARE(emitter->isActiveCode(), (QStringList{"me._t.fhIsActive=function() {", body, "}"}));
    // Without activation code a timer adds nothing to the timer tick.
    emitter->activeChangeCode();
    QVERIFY(emitter->sections.isEmpty());
}

QTEST_GUILESS_MAIN(TestJsSkinElementTimer)
#include "tst_jsskinelementtimer.moc"
