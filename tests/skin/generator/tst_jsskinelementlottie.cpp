// Lottie elements: the player's options from the loop, autoplay, scaling
// and alignment settings, speed and direction lines, the animation file
// handed to the generator, and the hover handlers run in jsdom against a
// recording stand-in of lottie-web.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "jsskinelementlottie.h"
#include "skin.h"
#include "skinelementlottie.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// Builds the element shared by the option and hover rows. Its id L1 turns up in lower case in the
// output, as me._l1 in the script and as images/l1.json among the generated files.
QSharedPointer<SkinElementLottie> animation(const SkinSPtr &skin)
{
    auto l = add<SkinElementLottie>(skin->root, SkinKind::Lottie, QStringLiteral("L1"));
    l->width = 100;
    l->height = 100;
    // A Lottie document without layers, running from frame 0 to 30 at 30 frames a second, so one
    // second long. options() compares these bytes with the stored file, so a reformatted copy
    // would fail there.
    l->lottieData = QByteArrayLiteral("{\"v\":\"5.7.0\",\"fr\":30,\"ip\":0,\"op\":30,\"w\":100,\"h\":100,\"layers\":[]}");
    return l;
}
} // namespace

class TestJsSkinElementLottie : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void options_data();
    void options();
    void aspectRatio_data();
    void aspectRatio();
    void hover_data();
    void hover();

private:
    QTemporaryDir m_dir;
    // Raised before each probe, so the hover rows write under separate names (lottie1, lottie2 and
    // so on) in the one shared directory.
    int m_count = 0;
};

void TestJsSkinElementLottie::initTestCase()
{
    // When this fails, Qt Test runs none of the test functions, so hover() can count on a usable
    // directory.
    QVERIFY(m_dir.isValid());
}

void TestJsSkinElementLottie::options_data()
{
    QTest::addColumn<int>("loop");
    QTest::addColumn<bool>("autoplay");
    QTest::addColumn<int>("hover");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("tail");
    // Builds the lines each row's tail starts with. Both values arrive as finished script text
    // because loop may be a number or the word true.
    const auto head = [](const char *autoplay, const char *loop) {
        return QStringList{"el.fhLottie = lottie.loadAnimation({", "\tcontainer: el,", "\tpath: basePath + 'images/l1.json',",
                           QStringLiteral("\tautoplay: %1,").arg(QLatin1StringView(autoplay)), QStringLiteral("\tloop: %1,").arg(QLatin1StringView(loop)),
                           "\trendererSettings: {", "\t\tpreserveAspectRatio: 'xMinYMin meet'", "\t}", "});"};
    };
    // The script's loop number counts the repeats after the first play, so 1 becomes 0 and 3
    // becomes 2, while 0 stands for endless and becomes true. Speed 1.0 adds no setSpeed line.
    QTest::newRow("loop-once-normal-speed") << 1 << true << 0 << 1.0 << false << head("true", "0");
    QTest::newRow("loop-three-times-half-speed") << 3 << true << 0 << 0.5 << false << head("true", "2") + QStringList{"el.fhLottie.setSpeed(0.5);"};
    // Speed 0 still has to be written out; without the line the animation would run at the
    // player's normal speed.
    QTest::newRow("loop-endless-speed-zero") << 0 << false << 0 << 0.0 << false << head("false", "true") + QStringList{"el.fhLottie.setSpeed(0);"};
    // A hover action waits for the mouse; backwards starts on the last frame.
    QTest::newRow("hover-stops-autoplay-backwards") << 1 << true << 2 << 1.0 << true
        << head("false", "0") + QStringList{"el.fhLottie.setDirection(-1);", "el.fhLottie.addEventListener('data_ready', function() {",
                                            "\tme._l1.fhLottie.goToAndStop(me._l1.fhLottie.getDuration(true), true);", "});"};
}

void TestJsSkinElementLottie::options()
{
    QFETCH(int, loop);
    QFETCH(bool, autoplay);
    QFETCH(int, hover);
    QFETCH(double, speed);
    QFETCH(bool, backwards);
    QFETCH(QStringList, tail);
    const SkinSPtr skin = newSkin();
    auto l = animation(skin);
    l->lottieLoop = loop;
    l->lottieAutoPlay = autoplay;
    l->lottieHoverAction = hover;
    l->lottieSpeed = speed;
    l->lottieBackwards = backwards;
    // Alpha 128 of 255 is 0.50196078, which the style text below rounds to 0.501961.
    l->lottieBackground = QColor(255, 0, 0, 128);
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(l);
    const QStringList lines = emitter->creationCode();
    // The qualified call bypasses virtual dispatch and returns the base class's lines alone.
    // Checking them as a prefix keeps the expected tail limited to what the Lottie emitter adds.
    const QStringList base = emitter->JsSkinElement::creationCode();
    QCOMPARE(lines.mid(0, base.size()), base);
    QCOMPARE(lines.mid(base.size()), tail);
    // The animation travels beside the script, unchanged, named after the element.
    QCOMPARE(generator->files.value(QStringLiteral("images/l1.json")), l->lottieData);
    QCOMPARE(emitter->positionCss().value(QStringLiteral("background")), QStringLiteral("rgba(255,0,0,0.501961)"));
}

// Alignment counts through a three by three grid row by row: the remainder by 3 picks xMin, xMid
// or xMax, the quotient picks YMin, YMid or YMax. So 3 is column 0 of row 1, which gives xMinYMid.
void TestJsSkinElementLottie::aspectRatio_data()
{
    QTest::addColumn<int>("scaling");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("min-centre") << 1 << 4 << "xMidYMid meet";
    QTest::newRow("max-bottom-right") << 2 << 8 << "xMaxYMax slice";
    QTest::newRow("min-top-right") << 1 << 2 << "xMaxYMin meet";
    QTest::newRow("max-middle-left") << 2 << 3 << "xMinYMid slice";
    // Scaling 1 yields meet and 2 yields slice; the values from here on yield none, whatever the
    // alignment.
    QTest::newRow("none") << 0 << 4 << "none";
    QTest::newRow("horizontal") << 3 << 8 << "none";
    QTest::newRow("vertical") << 4 << 0 << "none";
    QTest::newRow("fill") << 5 << 4 << "none";
}

void TestJsSkinElementLottie::aspectRatio()
{
    QFETCH(int, scaling);
    QFETCH(int, alignment);
    QFETCH(QString, expected);
    QCOMPARE(JsSkinElementLottie::aspectRatio(scaling, alignment), expected);
}

void TestJsSkinElementLottie::hover_data()
{
    QTest::addColumn<int>("hover");
    QTest::addColumn<QString>("expected");
    // What the stand-in recorded: creation, then mouse enter, then mouse leave, then a finished play.
    QTest::newRow("none-adds-nothing") << 0 << "[{\"autoplay\": true, \"loop\": 0}, [], [], []]";
    // Entering rewinds and resets the direction before playing, so a second visit starts from the
    // first frame. Leaving jumps to frame 0, and a finished play needs no handler.
    QTest::newRow("play-once") << 1
        << "[{\"autoplay\": false, \"loop\": false}, [\"stop\", \"dir 1\", \"play\"], [\"goToAndStop 0\"], []]";
    QTest::newRow("play-loop") << 2
        << "[{\"autoplay\": false, \"loop\": true}, [\"stop\", \"dir 1\", \"play\"], [\"goToAndStop 0\"], []]";
    // Leaving plays backwards from the frame reached instead of jumping. When that play completes,
    // the direction is set to 1 again, so the last list holds a single call.
    QTest::newRow("play-once-and-back") << 3
        << "[{\"autoplay\": false, \"loop\": false}, [\"stop\", \"dir 1\", \"play\"], [\"dir -1\", \"play\"], [\"dir 1\"]]";
}

void TestJsSkinElementLottie::hover()
{
    QFETCH(int, hover);
    QFETCH(QString, expected);
    // Missing tools fail this test rather than skip it.
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    const SkinSPtr skin = newSkin();
    auto l = animation(skin);
    l->lottieHoverAction = hover;
    auto generator = prepared(skin);
    QStringList lines = generator->generate();
    // The page loads lottie-web before the skin; this stand-in records what the skin asks of it.
    lines.prepend(QStringLiteral(
        "var lottie = { loadAnimation: function(o) { var a = { options: o, calls: [], currentFrame: 0, handlers: {},"
        " stop: function() { a.calls.push('stop'); }, play: function() { a.calls.push('play'); },"
        " setDirection: function(d) { a.calls.push('dir ' + d); }, goToAndStop: function(f) { a.calls.push('goToAndStop ' + f); },"
        " addEventListener: function(n, f) { a.handlers[n] = f; } }; window.made = a; return a; } };"));
    const QString probe = QStringLiteral(
        "const a = window.made; const created = { autoplay: a.options.autoplay, loop: a.loop === undefined ? a.options.loop : a.loop };"
        "const take = () => a.calls.splice(0);"
        "skin._l1.dispatchEvent(new window.Event('mouseenter')); const enter = take();"
        "skin._l1.dispatchEvent(new window.Event('mouseleave')); const leave = take();"
        "if (a.handlers.complete) a.handlers.complete(); const complete = take();"
        "return [created, enter, leave, complete];");
    const QByteArray mismatch = SkinScriptRunner::probeMismatch(QDir(m_dir.path()), QStringLiteral("lottie%1").arg(++m_count), lines,
                                                                 probe, expected);
    QVERIFY2(mismatch.isEmpty(), mismatch.constData());
}

// Runs the tests on a core application, so no display is needed. The moc include that follows is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestJsSkinElementLottie)
#include "tst_jsskinelementlottie.moc"
