// The animation export model: which clips a sequence exports and where each
// clip, its zoom-in, transition and zoom-out sit on the export time line.

#include "fhanimationexport.h"
#include "../fhxmltestsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutputanimation.h"

#include <QTest>

using namespace FhXmlTest;

namespace {

// Passing both texts to one arg() call replaces them together, so a percent sign inside the clips
// is not taken for a place marker.
QString clipNode(const QString &id, const QString &clips)
{
    return QStringLiteral("<id>%1</id>%2").arg(id, clips);
}

// Lengths are in tenths of a second. A negative lastFov leaves the clip without fov keyframes;
// otherwise the fov runs from 90 at time 0 to lastFov at the very end of the clip.
QString clip(const QString &title, int length, double lastFov = -1)
{
    const QString fov = lastFov < 0 ? QString()
        : QStringLiteral("<keyframe><time>0</time><value>90</value><property>fov</property></keyframe>"
                         "<keyframe><time>%1</time><value>%2</value><property>fov</property></keyframe>").arg(length).arg(lastFov);
    return QStringLiteral("<clip><title>%1</title><length>%2</length>%3</clip>").arg(title).arg(length).arg(fov);
}

// The node id is not checked here, so a test can name a node that the tour lacks.
QString element(const QString &nodeId, const QString &clipTitle)
{
    return QStringLiteral("<sequenceelement><nodeid>%1</nodeid><cliptitle>%2</cliptitle></sequenceelement>").arg(nodeId, clipTitle);
}

// Keeps everything an export works on alive together. Members are destroyed in reverse order, so
// animationExport, which is given raw pointers to the output and to an animation of the project,
// goes first; keep it declared last.
struct ExportRun
{
    HlvPanoramaProjectSPtr project;
    QDomDocument outputDocument;
    std::unique_ptr<HlvConfigPanoramaOutputAnimation> output;
    std::unique_ptr<FhAnimationExport> animationExport;

    // Takes the whole tour as xml but only the inside of the output element as outputBody. The
    // clips and their times can be read as soon as construction is done.
    ExportRun(const QString &xml, const QString &outputBody)
    {
        project.reset(new HlvPanoramaProject);
        project->loadProjectXml(xml, FhProgressSPtr());
        outputDocument.setContent(QStringLiteral("<output>%1</output>").arg(outputBody));
        output.reset(new HlvConfigPanoramaOutputAnimation(outputDocument.documentElement()));
        // The title is fixed, so each tour passed in needs an animation called A.
        HlvConfigPanoramaAnimation *animation = project->masterNode()->config()->animationByTitle(QStringLiteral("A"));
        animationExport.reset(new FhAnimationExport(project, animation, output.get()));
    }
};

} // namespace

class TstFhAnimationExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clipsOfTheSequence();
    void timing_data();
    void timing();

private:
    // A member and not a local of initTestCase(), because the directory is deleted with its object
    // and has to outlast all tests.
    QTemporaryDir m_settings;
};

void TstFhAnimationExport::initTestCase()
{
    initEnvironment(m_settings);
}

// Six elements go in and four clips come out. P is followed by Q of the same node and so has no
// transition; Q is followed, past the fly-in, by a clip of n2 and keeps its effects.
void TstFhAnimationExport::clipsOfTheSequence()
{
    ExportRun run(tourXml({clipNode(QStringLiteral("n1"), clip(QStringLiteral("P"), 100) + clip(QStringLiteral("Q"), 100)
                                                              + clip(QStringLiteral("__FlyIn"), 30)),
                           clipNode(QStringLiteral("n2"), clip(QStringLiteral("My Clip #1"), 100))},
                          QStringLiteral("<animation><title>A</title>%1</animation>")
                              .arg(element(QStringLiteral("n1"), QStringLiteral("P")) + element(QStringLiteral("n1"), QStringLiteral("Q"))
                                   + element(QStringLiteral("n1"), QStringLiteral("__FlyIn")) + element(QStringLiteral("n2"), QStringLiteral("My Clip #1"))
                                   + element(QStringLiteral("n1"), QStringLiteral("P")) + element(QStringLiteral("n9"), QStringLiteral("P")))),
                  QStringLiteral("<transition><enabled>0</enabled></transition>"));
    const FhAnimationExport &e = *run.animationExport;
    QStringList titles;
    QList<bool> noTransitions;
    for (FhAnimationOutputClip *c : e.clips) {
        titles.append(c->title);
        noTransitions.append(c->noTransition);
    }
    // The fly-in and the clip of a missing node are not exported; the fly-in is
    // skipped when looking for the following clip too.
    QCOMPARE(titles, (QStringList{QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("MyClip1"), QStringLiteral("P")}));
    // The last P is followed by an element of another (missing) node, so it has effects.
    QCOMPARE(noTransitions, (QList<bool>{true, false, false, false}));
    // P of n1 is exported twice but listed once, which leaves P, Q and the clip of n2.
    QCOMPARE(e.clipPairs.size(), 3);
    // The pair keeps the title as the project has it, while the title of the output clip loses the
    // space and the number sign.
    QCOMPARE(e.clipPairs.at(2), qMakePair(QStringLiteral("n2"), QStringLiteral("My Clip #1")));
    // Transitions off: the clips follow each other at their lengths.
    QCOMPARE(e.clips.at(1)->start, 100);
    // Four clips of 100 tenths make 400, which is 40 seconds or 40 * 24 = 960 frames.
    QCOMPARE(e.totalDuration, 400);
    QCOMPARE(e.frameCount, 960);
}

// The marks belong to the first of three clips, in tenths of a second. The frames cover the whole
// export: twice the end mark plus 100 for the last clip, times 2.4.
void TstFhAnimationExport::timing_data()
{
    QTest::addColumn<QString>("transition");
    QTest::addColumn<QList<int>>("marks"); // zoomInStart, zoomInEnd, transitionEnd, zoomOutStart, zoomOutEnd, end
    QTest::addColumn<int>("frames"); // two clips with effects, the last without, at 24 fps
    // With transitions disabled the inner marks stay 0 and only start and end count: 300 * 2.4 =
    // 720 frames.
    QTest::newRow("disabled-3x100-at-24fps") << QStringLiteral("<enabled>0</enabled>") << QList<int>{100, 0, 0, 0, 0, 100} << 720;
    // sin(35) / sin(10) * 3 / 2 = 4.95: the zoom-in lasts 5 tenths.
    QTest::newRow("zoom-in-5-tenths") << QStringLiteral("<zoominenabled>2</zoominenabled><transitiontype>cut</transitiontype>")
                                      << QList<int>{100, 105, 105, 0, 0, 105} << 744;
    // An empty transition element gives a transition of 10 tenths. Without a zoom-in its start
    // mark is 0, but zoomInEnd still holds the end of the clip, 100, where the transition begins.
    QTest::newRow("crossdissolve-1s") << QString() << QList<int>{0, 100, 110, 0, 0, 110} << 768;
    // Mode 2 with its after-fov left at -1: negative ratio, so 3 / speed.
    QTest::newRow("zoom-out-mode2-default") << QStringLiteral("<zoomoutenabled>2</zoomoutenabled>")
                                            << QList<int>{0, 100, 110, 110, 112, 112} << 777;
    // The cut ends at 100 and the zoom-out follows at once; 304 tenths are 729.6 frames, cut to
    // 729.
    QTest::newRow("cut-with-zoom-out-wait") << QStringLiteral("<transitiontype>cut</transitiontype><zoomoutenabled>2</zoomoutenabled>")
                                            << QList<int>{0, 100, 100, 100, 102, 102} << 729;
}

// Each clip sits in a node of its own, since a following clip of the same node would switch the
// effects off. The last clip has no follower and so gets none.
void TstFhAnimationExport::timing()
{
    QFETCH(QString, transition);
    QFETCH(QList<int>, marks);
    QFETCH(int, frames);
    ExportRun run(tourXml({clipNode(QStringLiteral("n1"), clip(QStringLiteral("C"), 100, 70)),
                           clipNode(QStringLiteral("n2"), clip(QStringLiteral("C"), 100, 70)),
                           clipNode(QStringLiteral("n3"), clip(QStringLiteral("C"), 100, 70))},
                          QStringLiteral("<animation><title>A</title>%1</animation>")
                              .arg(element(QStringLiteral("n1"), QStringLiteral("C")) + element(QStringLiteral("n2"), QStringLiteral("C"))
                                   + element(QStringLiteral("n3"), QStringLiteral("C")))),
                  QStringLiteral("<transition>%1</transition>").arg(transition));
    const FhAnimationOutputClip *first = run.animationExport->clips.at(0);
    // The outer parentheses keep the macro from splitting the list at its commas.
    QCOMPARE((QList<int>{first->zoomInStart, first->zoomInEnd, first->transitionEnd, first->zoomOutStart, first->zoomOutEnd, first->end}),
             marks);
    // A clip's effects lie before its end mark, so the next clip starts only after them.
    QCOMPARE(run.animationExport->clips.at(1)->start, first->end);
    QCOMPARE(run.animationExport->frameCount, frames);
}

QTEST_GUILESS_MAIN(TstFhAnimationExport)
#include "tst_fhanimationexport.moc"
