// Copy and paste of panorama elements through the clipboard: the XML root,
// which steps a paste makes (single command, selection macro, "Paste
// Elements"), fresh ids, placement at a position, the background sound
// replacement and clips with their tracks and keyframes.

#include "controllertestfixture.h"
#include "fhanimationedits.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QTest>
#include <QUndoCommand>

using namespace ControllerFixture;

namespace {
// The returned hotspot has no owner; the tests put it in a scoped pointer, as copying doesn't take
// it over. The pan is the value the placement test tells apart, the tilt is the same for all.
FhPanoramaElementPointHotspot *newPoint(double pan)
{
    auto *point = new FhPanoramaElementPointHotspot;
    point->setId(QStringLiteral("Point01"));
    point->setPan(pan);
    point->setTilt(5);
    return point;
}

// Builds a sound that isBackgroundSound() should recognise again after a paste. The id, the audio
// kind and the position of -1 are set together here and belong together; the placement test
// expects the -1 to survive.
FhPanoramaElementPinnedMedia *newBackgroundSound(const QString &file)
{
    auto *sound = new FhPanoramaElementPinnedMedia;
    sound->setId(QStringLiteral("_background"));
    sound->setMediaKind(SoundItemAudio);
    sound->setPan(-1);
    sound->setTilt(-1);
    sound->setFilename(file, nullptr);
    return sound;
}

// A copy of the element as the editor would copy it; the test owns the elements.
void copy(FhPanoProjectController &controller, const QList<FhPanoramaElement *> &elements,
          const FhPanoramaNodeSPtr &node = FhPanoramaNodeSPtr())
{
    // The node is passed along for clips only, whose length, tracks and keyframes are found in the
    // config of the node. Other elements are copied with an empty node.
    controller.slotCopyElements(elements, node);
}

// Tells a single command, 0, from a macro, 1 or more, and gives -1 for an empty stack.
int lastStepChildCount(const FhPanoProjectController &controller)
{
    const QUndoStack *stack = controller.undoStack();
    return stack->count() ? stack->command(stack->count() - 1)->childCount() : -1;
}

// Picks by qobject_cast, so classes derived from T match as well. The pointers still belong to the
// node and end with the element, for example after an undo.
template<typename T>
QList<T *> elementsOf(const FhPanoramaNodeSPtr &node)
{
    QList<T *> list;
    for (FhPanoramaElement *e : node->elements()) {
        if (auto *t = qobject_cast<T *>(e))
            list << t;
    }
    return list;
}

// Takes the last match in the node's order, which is the pasted element as long as pasting
// appends. -1000 is not used as a pan by the tests, so a missing element can't pass for a placed
// one.
template<typename T>
double lastPan(const FhPanoramaNodeSPtr &node)
{
    const QList<T *> list = elementsOf<T>(node);
    return list.isEmpty() ? -1000 : list.last()->pan();
}

// Pan of the last pasted element of the kind, -1000 when none.
double pastedPan(const FhPanoramaNodeSPtr &node, const QString &kind)
{
    if (kind == QLatin1String("point"))
        return lastPan<FhPanoramaElementPointHotspot>(node);
    if (kind == QLatin1String("patch"))
        return lastPan<FhPanoramaElementPatch>(node);
    if (kind == QLatin1String("lensflare"))
        return lastPan<FhPanoramaElementPinnedLensflare>(node);
    // Catches both media and background, as both are pinned media elements.
    return lastPan<FhPanoramaElementPinnedMedia>(node);
}
} // namespace

class TestProjectControllerClipboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init()
    {
        reset();
        // The clipboard is shared with the desktop and with the tests before, so old content has
        // to go before each row.
        QGuiApplication::clipboard()->setText(QString());
    }

    void copyWritesRoot();
    void copyNothingKeepsClipboard();
    void unusableClipboardPastesNothing_data();
    void unusableClipboardPastesNothing();
    void singlePasteSteps_data();
    void singlePasteSteps();
    void twoElementsArePasteElements();
    void pastedIdsAreFresh();
    void usePosition_data();
    void usePosition();
    void backgroundSoundReplaces_data();
    void backgroundSoundReplaces();
    void clipPaste();
    void clipSkipsMasterAndAfter();

private:
    QTemporaryDir m_settings;
};

void TestProjectControllerClipboard::copyWritesRoot()
{
    FhPanoProjectController controller;
    // Copying only reads the elements and leaves them with the test, which frees them through the
    // scoped pointers.
    QScopedPointer<FhPanoramaElementPointHotspot> point(newPoint(10));
    QScopedPointer<FhPanoramaElementMap> map(new FhPanoramaElementMap);
    copy(controller, {point.data(), map.data()});
    QDomDocument doc;
    QVERIFY(doc.setContent(QGuiApplication::clipboard()->text()));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("pinnedelements"));
    // The map is not copied.
    QCOMPARE(doc.documentElement().childNodes().count(), 1);
    QCOMPARE(doc.documentElement().firstChildElement().tagName(), QStringLiteral("poinths"));
}

void TestProjectControllerClipboard::copyNothingKeepsClipboard()
{
    FhPanoProjectController controller;
    QGuiApplication::clipboard()->setText(QStringLiteral("keep"));
    copy(controller, {});
    // An empty selection must not replace the clipboard with an empty root, or the user would lose
    // what was copied before.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
}

void TestProjectControllerClipboard::unusableClipboardPastesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("not-xml") << "hello <";
    QTest::newRow("other-root") << "<elements><poinths/></elements>";
    // The root is right but there is nothing to paste, so no empty macro may appear in the
    // history.
    QTest::newRow("root-without-children") << "<pinnedelements/>";
    QTest::newRow("unknown-tag") << "<pinnedelements><sparkle/></pinnedelements>";
    // A reader that calls itself once per level would run out of stack on 100000 levels. The row
    // expects an empty history and untouched nodes.
    QTest::newRow("nested-too-deeply") << "<pinnedelements><poinths>" + QStringLiteral("<a>").repeated(100000);
    // Root and tag are the usual ones here and the text is well-formed XML, so the document type
    // with its entity is the only reason to refuse it.
    QTest::newRow("entity-declarations")
        << "<!DOCTYPE p [<!ENTITY x \"x\">]><pinnedelements><poinths><id>&x;</id></poinths></pinnedelements>";
}

void TestProjectControllerClipboard::unusableClipboardPastesNothing()
{
    QFETCH(QString, text);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    QGuiApplication::clipboard()->setText(text);
    // Pastes into both nodes of the tour. A step pushed for either one would show up in the
    // history.
    controller.slotPasteElements(controller.project()->nodeList());
    QVERIFY(history(controller).isEmpty());
    QVERIFY(controller.project()->nodeAt(0)->elements().isEmpty());
}

void TestProjectControllerClipboard::singlePasteSteps_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("children");
    QTest::newRow("no-selection-one-command") << QStringList() << 0;
    QTest::newRow("one-selected-one-command") << QStringList{QStringLiteral("node2")} << 0;
    // The child count goes from 0 to 1 because the same paste command is now wrapped in a macro.
    QTest::newRow("two-selected-macro") << QStringList{QStringLiteral("node1"), QStringLiteral("node2")} << 1;
}

void TestProjectControllerClipboard::singlePasteSteps()
{
    QFETCH(QStringList, selected);
    QFETCH(int, children);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    // The selection is independent of the paste target, which is the second node in each row. It
    // decides only whether the step is wrapped, not where the element goes.
    selectNodes(controller.project(), selected);
    QScopedPointer<FhPanoramaElementPointHotspot> point(newPoint(10));
    copy(controller, {point.data()});

    controller.slotPasteElements({controller.project()->nodeAt(1)});
    // The step reads the same with and without the macro, so the user sees no difference in the
    // history.
    QCOMPARE(history(controller), QStringList{QStringLiteral("Paste Point Hotspot")});
    QCOMPARE(lastStepChildCount(controller), children);
    QCOMPARE(elementsOf<FhPanoramaElementPointHotspot>(controller.project()->nodeAt(1)).size(), 1);
}

void TestProjectControllerClipboard::twoElementsArePasteElements()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    QScopedPointer<FhPanoramaElementPointHotspot> point(newPoint(10));
    QScopedPointer<FhPanoramaElementPolyHotspot> poly(new FhPanoramaElementPolyHotspot);
    copy(controller, {point.data(), poly.data()});

    controller.slotPasteElements(controller.project()->nodeList());
    QCOMPARE(history(controller), QStringList{QStringLiteral("Paste Elements")});
    // Two elements into two nodes make four commands, all in one macro, so a single undo empties
    // both nodes.
    QCOMPARE(lastStepChildCount(controller), 4);
    controller.undoStack()->undo();
    QVERIFY(controller.project()->nodeAt(0)->elements().isEmpty());
}

void TestProjectControllerClipboard::pastedIdsAreFresh()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    QScopedPointer<FhPanoramaElementPointHotspot> point(newPoint(10));
    copy(controller, {point.data()});
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    // Both pastes come from the same clipboard text, so the second one meets the id the first has
    // just brought in. The ids within a node must differ, while the new one keeps the prefix of
    // its kind.
    controller.slotPasteElements({node});
    controller.slotPasteElements({node});
    const QStringList pasted = elementIds(node);
    QCOMPARE(pasted.size(), 2);
    QVERIFY(pasted.at(0) != pasted.at(1));
    QVERIFY(pasted.at(1).startsWith(QLatin1String("Point")));
}

void TestProjectControllerClipboard::usePosition_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("moved");
    QTest::newRow("point-hotspot-moves") << "point" << true;
    QTest::newRow("patch-moves") << "patch" << true;
    QTest::newRow("lens-flare-moves") << "lensflare" << true;
    QTest::newRow("media-moves") << "media" << true;
    QTest::newRow("background-sound-stays") << "background" << false;
}

void TestProjectControllerClipboard::usePosition()
{
    QFETCH(QString, kind);
    QFETCH(bool, moved);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    QScopedPointer<FhPanoramaElement> element;
    if (kind == QLatin1String("point")) {
        element.reset(newPoint(10));
    } else if (kind == QLatin1String("patch")) {
        auto *patch = new FhPanoramaElementPatch;
        patch->setPan(10);
        element.reset(patch);
    } else if (kind == QLatin1String("lensflare")) {
        auto *flare = new FhPanoramaElementPinnedLensflare;
        flare->setPan(10);
        element.reset(flare);
    } else if (kind == QLatin1String("media")) {
        auto *media = new FhPanoramaElementPinnedMedia;
        // Kind and id differ from those of newBackgroundSound(), so this element counts as
        // ordinary media and moves.
        media->setMediaKind(SoundItemImage);
        media->setId(QStringLiteral("Element01"));
        media->setPan(10);
        element.reset(media);
    } else {
        element.reset(newBackgroundSound(QStringLiteral("/s/a.mp3")));
    }
    copy(controller, {element.data()});
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    // Asks for pan 33 and tilt 7. Neither source pan, 10 nor -1, equals 33, so an ignored position
    // shows at once.
    controller.slotPasteElements({node}, true, 33, 7);
    // The background sound has no place in the panorama and has to keep the -1 it was built with,
    // even when a position is given.
    QCOMPARE(pastedPan(node, kind), moved ? 33.0 : (kind == QLatin1String("background") ? -1.0 : 10.0));
}

void TestProjectControllerClipboard::backgroundSoundReplaces_data()
{
    QTest::addColumn<bool>("hasSound");
    QTest::addColumn<int>("children");
    // Two children are the removal of the old sound and the paste of the new one, held together so
    // that one undo brings the old sound back. With nothing to remove, a single command without a
    // macro is enough.
    QTest::newRow("replaces-existing") << true << 2;
    QTest::newRow("added-when-none") << false << 0;
}

void TestProjectControllerClipboard::backgroundSoundReplaces()
{
    QFETCH(bool, hasSound);
    QFETCH(int, children);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    if (hasSound) {
        // This sound is handed over to the controller, so it gets no scoped pointer, unlike the
        // one that is only copied below.
        controller.slotCreatePanoramaElement(node, QStringLiteral("x"),
                                             newBackgroundSound(QStringLiteral("/s/old.mp3")));
        controller.clearUndoStack();
    }
    QScopedPointer<FhPanoramaElementPinnedMedia> sound(newBackgroundSound(QStringLiteral("/s/new.mp3")));
    copy(controller, {sound.data()});

    controller.slotPasteElements({node});
    QCOMPARE(history(controller), QStringList{QStringLiteral("Paste Media Element")});
    QCOMPARE(lastStepChildCount(controller), children);
    const QList<FhPanoramaElementPinnedMedia *> sounds = elementsOf<FhPanoramaElementPinnedMedia>(node);
    // A node keeps one background sound: pasting must not leave the old one beside the new.
    QCOMPARE(sounds.size(), 1);
    QVERIFY(sounds.first()->isBackgroundSound());
    // Compares the end of the name only, so the directory part of the stored path doesn't matter.
    QVERIFY(sounds.first()->filename().endsWith(QLatin1String("new.mp3")));
}

void TestProjectControllerClipboard::clipPaste()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const FhPanoramaNodeSPtr source = controller.project()->nodeAt(0);
    const FhPanoramaNodeSPtr target = controller.project()->nodeAt(1);
    controller.slotAnimationCreateClip(QStringLiteral("node1"), QStringLiteral("Clip01"), AnimationKeyframe, QString());
    // A new clip starts with a length of 100, so 55 in the pasted clip can only come from the
    // copied one.
    controller.animationEdits().slotAnimationChangeClipLength(QStringLiteral("node1"), QStringLiteral("Clip01"), 55);
    controller.animationEdits().slotAnimationAddAdditionalTrack(QStringLiteral("node1"), QStringLiteral("Clip01"),
                                                                QStringLiteral("Title"), QStringLiteral("var1"), 0);
    // A second clip in the target, so the pasted one gets a fresh title.
    controller.slotAnimationCreateClip(QStringLiteral("node2"), QStringLiteral("Clip01"), AnimationKeyframe, QString());
    controller.clearUndoStack();
    // A clip is also an element of its node, which owns it. That is why it can be copied like the
    // others and needs no scoped pointer here.
    QList<FhPanoramaElementClip *> clips = elementsOf<FhPanoramaElementClip>(source);
    QCOMPARE(clips.size(), 1);
    copy(controller, {clips.first()}, source);

    controller.slotPasteElements({target});
    // Clip, length, track and keyframes arrive as one step, so the undo at the end removes them
    // all.
    QCOMPARE(history(controller), QStringList{QStringLiteral("Paste Animation Clip")});
    HlvConfigPanoramaAnimationClip *pasted = target->config()->clipByTitle(QStringLiteral("Clip02"));
    QVERIFY(pasted);
    QCOMPARE(pasted->length(), 55);
    QCOMPARE(pasted->additionalTrackTitles().value(QStringLiteral("var1")).toString(), QStringLiteral("Title"));
    // The default keyframes of the new clip took the pasted values, none doubled.
    QCOMPARE(pasted->keyframes().size(),
             source->config()->clipByTitle(QStringLiteral("Clip01"))->keyframes().size());
    controller.undoStack()->undo();
    QVERIFY(!target->config()->clipByTitle(QStringLiteral("Clip02")));
}

void TestProjectControllerClipboard::clipSkipsMasterAndAfter()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const FhPanoramaNodeSPtr source = controller.project()->nodeAt(0);
    controller.slotAnimationCreateClip(QStringLiteral("node1"), QStringLiteral("Clip01"), AnimationKeyframe, QString());
    controller.clearUndoStack();
    copy(controller, {elementsOf<FhPanoramaElementClip>(source).first()}, source);

    // The order of the targets matters. The master node comes first and can't take a clip, and the
    // paste of the clip ends there, so node2 gets nothing either, although clipPaste() shows that
    // it could take one.
    controller.slotPasteElements({controller.project()->masterNode(), controller.project()->nodeAt(1)});
    // node2 has no clip of that title beforehand, so a pasted one would keep the title and be
    // found here.
    QVERIFY(!controller.project()->nodeAt(1)->config()->clipByTitle(QStringLiteral("Clip01")));
    QVERIFY(!controller.project()->masterNode()->config()->clipByTitle(QStringLiteral("Clip01")));
}

QTEST_MAIN(TestProjectControllerClipboard)
#include "tst_projectcontroller_clipboard.moc"
