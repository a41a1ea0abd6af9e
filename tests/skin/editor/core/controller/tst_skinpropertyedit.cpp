// Element property ids as the controller applies them: unit conversions,
// the aspect lock, split toggles, follow-up fields, kind filters and merge
// rules; every edit undone leaves the skin as it was, byte for byte.

#include "controllertestsupport.h"

#include "fhskinimage.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementmodifier.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinelementtext.h"
#include "skinelementvideo.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinlocalfile.h"
#include "skinpropertyedit.h"
#include "skinsound.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QtTest>

using ControllerTest::Editor;
using SkinDocTest::add;
using Ids = SkinPropertyIds;

namespace {

using Step = void (*)(Editor &);

// The document as written, with a node image's render time blanked: each
// apply of an edit renders its preview again and stamps the time it did, so a
// redo a second later is otherwise the same document.
QByteArray withoutRenderTimes(QByteArray xml)
{
    // Static, so the pattern is compiled once although the function runs for many edits. The class
    // [^<]* can't cross a tag, so with several node images each stamp is blanked on its own
    // instead of everything from the first to the last.
    static const QRegularExpression stamp(QStringLiteral("<timestamp>[^<]*</timestamp>"));
    return QString::fromUtf8(xml).replace(stamp, QStringLiteral("<timestamp/>")).toUtf8();
}

// Looks the element up again by id on each call, so the checks see what is in the document now.
// The result is null if the id is unknown or the element is of another class.
template<class Kind>
QSharedPointer<Kind> find(Editor &editor, const char *id)
{
    return editor.document->root->findById(QString::fromLatin1(id), false).template dynamicCast<Kind>();
}

// Performs an edit the way the controller expects it: a second element, the carrier, holds the new
// values, and the property id says which of them to take over. The callback fills in the carrier,
// so it can also set fields the id must ignore. Kind is the class of the carrier and need not
// match the target, which the row for 58 makes use of.
template<class Kind, class Set>
void modify(Editor &editor, const char *id, int property, Set set)
{
    auto *carrier = new Kind(editor.document);
    set(*carrier);
    // The shared pointer takes ownership of the carrier here, so it must not be deleted or used
    // through the raw pointer afterwards.
    editor.controller->slotModifyElement(editor.document->root->findById(QString::fromLatin1(id), false),
                                         SkinElementSPtr(carrier), Ids::PropertiesElements(property));
}

} // namespace

// Lets the function pointer be used as a test data column. The macro specialises a Qt template and
// therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class tst_SkinPropertyEdit : public QObject
{
    Q_OBJECT
private slots:
    // The number at the start of a row name is the property id. A row has one function that builds
    // the skin and one that edits and checks it. Both are stored as plain function pointers, so
    // the lambdas can't capture anything; they share elements through the editor and find them by
    // id.
    void ids_data()
    {
        QTest::addColumn<Step>("setUp");
        QTest::addColumn<Step>("editAndCheck");

        QTest::newRow("17-width-to-percent-and-back") << Step([](Editor &e) {
            add(add(e.document->root, SkinKind::Container, "box", 0, 0, 400, 100), SkinKind::Rectangle, "r", 0, 0, 200, 20);
        }) << Step([](Editor &e) {
            // Percent refers to the width of the parent: 200 of 400 is 50, and 50 percent of 400
            // gives 200 again.
            modify<SkinElementResizable>(e, "r", 17, [](auto &c) { c.widthUnit = SkinUnit::Percent; });
            QCOMPARE(find<SkinElementResizable>(e, "r")->width, 50.0f);
            modify<SkinElementResizable>(e, "r", 17, [](auto &c) { c.widthUnit = SkinUnit::Pixels; });
            QCOMPARE(find<SkinElementResizable>(e, "r")->width, 200.0f);
        });
        QTest::newRow("17-to-pixels-rounds-half-away-from-zero") << Step([](Editor &e) {
            const SkinElementSPtr box = add(e.document->root, SkinKind::Container, "box", 0, 0, 75, 100);
            add<SkinElementResizable>(box, SkinKind::Rectangle, "r", 0, 0, 37.5f, 20)->widthUnit = SkinUnit::Percent;
            const SkinElementSPtr wide = add(e.document->root, SkinKind::Container, "wide", 0, 0, 100, 100);
            const auto n = add<SkinElementResizable>(wide, SkinKind::Rectangle, "n");
            n->width = -2.5f;
            n->widthUnit = SkinUnit::Percent;
        }) << Step([](Editor &e) {
            // 37.5 percent of 75 is 28.125 and is stored as the whole number 28.
            modify<SkinElementResizable>(e, "r", 17, [](auto &c) { c.widthUnit = SkinUnit::Pixels; });
            QCOMPARE(find<SkinElementResizable>(e, "r")->width, 28.0f);
            // -2.5 percent of 100 is exactly -2.5 and has to become -3. Rounding by adding a half
            // and cutting down would give -2.
            modify<SkinElementResizable>(e, "n", 17, [](auto &c) { c.widthUnit = SkinUnit::Pixels; });
            QCOMPARE(find<SkinElementResizable>(e, "n")->width, -3.0f);
        });
        QTest::newRow("11-locked-height-follows") << Step([](Editor &e) {
            add(e.document->root, SkinKind::Rectangle, "r", 0, 0, 100, 50);
            // The lock belongs to the document and not to the element or the carrier.
            e.document->aspectRatioLocked = true;
        }) << Step([](Editor &e) {
            // The height comes from the ratio in the carrier: 300 / 1.5 = 200. The element's own
            // 100 x 50 would have given 150.
            modify<SkinElementResizable>(e, "r", 11, [](auto &c) { c.width = 300; c.aspectRatio = 1.5f; });
            QCOMPARE(find<SkinElementResizable>(e, "r")->height, 200.0f);
        });
        QTest::newRow("11-unlocked-stores-small-widths") << Step([](Editor &e) {
            add(e.document->root, SkinKind::Rectangle, "r", 0, 0, 100, 50);
        }) << Step([](Editor &e) {
            // Without the lock the ratio in the carrier is ignored: the height stays 50, where 3 /
            // 1.5 would be 2. The width of 3 is stored without being raised to a minimum.
            modify<SkinElementResizable>(e, "r", 11, [](auto &c) { c.width = 3; c.aspectRatio = 1.5f; });
            QCOMPARE(find<SkinElementResizable>(e, "r")->width, 3.0f);
            QCOMPARE(find<SkinElementResizable>(e, "r")->height, 50.0f);
        });
        QTest::newRow("45-on-copies-the-single-width") << Step([](Editor &e) {
            add<SkinElementRectangle>(e.document->root, SkinKind::Rectangle, "r")->borderWidth = 3;
        }) << Step([](Editor &e) {
            // The single width of 3 is copied to the four sides, so turning the split on doesn't
            // change how the border looks.
            modify<SkinElementRectangle>(e, "r", 45, [](auto &c) { c.splitBorderWidth = true; });
            QCOMPARE(find<SkinElementRectangle>(e, "r")->borderWidthSplitValues, (QList<int>{3, 3, 3, 3}));
        });
        QTest::newRow("45-off-takes-the-first-side") << Step([](Editor &e) {
            const auto r = add<SkinElementRectangle>(e.document->root, SkinKind::Rectangle, "r");
            r->splitBorderWidth = true;
            r->borderWidthSplitValues = {5, 1, 1, 1};
        }) << Step([](Editor &e) {
            // Four values have to become one; the first, 5, wins over the three sides of 1.
            modify<SkinElementRectangle>(e, "r", 45, [](auto &c) { c.splitBorderWidth = false; });
            QCOMPARE(find<SkinElementRectangle>(e, "r")->borderWidth, 5);
        });
        QTest::newRow("121-direction-moves-the-repeat-unit") << Step([](Editor &e) {
            add<SkinElementCloner>(e.document->root, SkinKind::Cloner, "c")->clonerRepeatUnit = 3;
            const auto other = add<SkinElementCloner>(e.document->root, SkinKind::Cloner, "d");
            other->clonerRepeatUnit = 1;
            other->clonerDirection = 1;
        }) << Step([](Editor &e) {
            // With direction 0 a repeat unit of 3 becomes 2, while the unit of 1 in the second
            // cloner is left alone although its direction really changes from 1 to 0.
            modify<SkinElementCloner>(e, "c", 121, [](auto &c) { c.clonerDirection = 0; });
            QCOMPARE(find<SkinElementCloner>(e, "c")->clonerRepeatUnit, 2);
            modify<SkinElementCloner>(e, "d", 121, [](auto &c) { c.clonerDirection = 0; });
            QCOMPARE(find<SkinElementCloner>(e, "d")->clonerRepeatUnit, 1);
        });
        QTest::newRow("164-video-type-clears-the-sources") << Step([](Editor &e) {
            const auto v = add<SkinElementVideo>(e.document->root, SkinKind::Video, "v");
            v->fileOrUrl = "clip.mp4";
            v->videoId = "abc";
            v->posterFile = "poster.jpg";
        }) << Step([](Editor &e) {
            // The carrier brings a file name along to show that it isn't taken over: changing the
            // type empties the sources, it doesn't copy them.
            modify<SkinElementVideo>(e, "v", 164, [](auto &c) { c.videoType = 2; c.fileOrUrl = "kept?"; });
            const auto v = find<SkinElementVideo>(e, "v");
            QCOMPARE(v->videoType, 2);
            QVERIFY(v->fileOrUrl.isEmpty() && v->videoId.isEmpty() && v->posterFile.isEmpty());
        });
        QTest::newRow("58-on-a-rectangle-changes-nothing") << Step([](Editor &e) {
            add(e.document->root, SkinKind::Rectangle, "r");
        }) << Step([](Editor &e) {
            const QByteArray before = e.document->toXml(nullptr);
            // The carrier is a text element and has the field, but the target is a rectangle. The
            // kind of the target counts too, so nothing may be written.
            modify<SkinElementText>(e, "r", 58, [](auto &c) { c.textAlign = 2; });
            QCOMPARE(e.document->toXml(nullptr), before);
        });
        QTest::newRow("2-takes-the-cached-x") << Step([](Editor &e) {
            add(e.document->root, SkinKind::Text, "t", 5, 5, 10, 10);
        }) << Step([](Editor &e) {
            // The two values differ on purpose: 42 has to arrive and 999 must not, so the edit
            // reads the cached position of the carrier and not its plain x.
            modify<SkinElement>(e, "t", 2, [](auto &c) { c.setCachedX(42); c.x = 999; });
            QCOMPARE(find<SkinElement>(e, "t")->x, 42.0);
        });
        QTest::newRow("10-anchor-keeps-the-canvas-place") << Step([](Editor &e) {
            add(e.document->root, SkinKind::Rectangle, "r", 30, 40, 100, 20);
        }) << Step([](Editor &e) {
            // Changing the anchor changes what x and y are measured from, so they have to be
            // converted in the same edit for the element to stay at 30, 40 on the canvas.
            modify<SkinElement>(e, "r", 10, [](auto &c) { c.anchor = 8; });
            const auto r = find<SkinElement>(e, "r");
            QCOMPARE(r->anchor, 8);
            QCOMPARE(r->pixelX(), 30.0f);
            QCOMPARE(r->pixelY(), 40.0f);
        });
        QTest::newRow("105-inner-width-to-percent") << Step([](Editor &e) {
            const auto s = add<SkinElementScrollarea>(e.document->root, SkinKind::Scrollarea, "s", 0, 0, 200, 100);
            s->innerWidthUnit = SkinUnit::Pixels;
            s->innerWidth = 300;
        }) << Step([](Editor &e) {
            // The inner width is relative to the scroll area itself, not to its parent: 300 of 200
            // is 150 percent. Values above 100 are normal here, as the content may be wider than
            // its frame.
            modify<SkinElementScrollarea>(e, "s", 105, [](auto &c) { c.innerWidthUnit = SkinUnit::Percent; });
            QCOMPARE(find<SkinElementScrollarea>(e, "s")->innerWidth, 150.0f);
        });
        QTest::newRow("142-map-kind-sets-its-group") << Step([](Editor &e) {
            add(e.document->root, SkinKind::Map, "m");
        }) << Step([](Editor &e) {
            // One id carries a group of four fields: the floor plan flag, the map id, the API and
            // the clustering. The key is set in the carrier as well but isn't part of the group,
            // so it must stay empty.
            modify<SkinElementMap>(e, "m", 142, [](auto &c) {
                c.isFloorplan = true; c.mapId = "floorplan"; c.mapApi = 1; c.markerClustering = true; c.apiKey = "no";
            });
            const auto m = find<SkinElementMap>(e, "m");
            QVERIFY(m->isFloorplan && m->markerClustering);
            QCOMPARE(m->mapApi, 1);
            QCOMPARE(m->mapId, QStringLiteral("floorplan"));
            QVERIFY(m->apiKey.isEmpty());
        });
        QTest::newRow("97-to-100-and-153-change-nothing") << Step([](Editor &e) {
            add(e.document->root, SkinKind::Map, "m");
        }) << Step([](Editor &e) {
            const QByteArray before = e.document->toXml(nullptr);
            // These ids, 64 among them, leave the document as it is even though the carrier has
            // another id and radar size. Each still puts a step on the stack, and as the ids
            // differ none of them merge, which makes six.
            for (const int id : {64, 97, 98, 99, 100, 153})
                modify<SkinElementMap>(e, "m", id, [](auto &c) { c.id = "changed"; c.radarSize = 1; });
            QCOMPARE(e.document->toXml(nullptr), before);
            QCOMPARE(e.stack()->count(), 6);
        });
    }

    void ids()
    {
        QFETCH(Step, setUp);
        QFETCH(Step, editAndCheck);
        Editor editor;
        setUp(editor);
        // Taken after the set-up and before the edits. The set-up writes to the elements directly
        // and isn't on the undo stack, so this is the state that undoing everything leads back to.
        const QByteArray before = editor.document->toXml(nullptr);
        editAndCheck(editor);
        // A failed QCOMPARE inside the row's function returns from that function alone. Without
        // this check the test would carry on and report a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        // Rows make different numbers of steps, so the loop goes on until the stack has nothing
        // left to undo.
        while (editor.stack()->canUndo())
            editor.stack()->undo();
        QCOMPARE(editor.document->toXml(nullptr), before);
    }

    // Each id through the member table on every kind it applies to: the edit
    // from a carrier of other values is undone byte for byte and redone the
    // same, and the id lands on the target.
    void everyIdUndoesAndRedoesOnEveryKind()
    {
        const int kinds[] = {SkinKind::Image,   SkinKind::Button,   SkinKind::NodeImage, SkinKind::Map,
                             SkinKind::Rectangle, SkinKind::Text,   SkinKind::Container, SkinKind::Scrollarea,
                             SkinKind::Timer,   SkinKind::Hotspot,  SkinKind::Svg,       SkinKind::External,
                             SkinKind::Mark,    SkinKind::Cloner,   SkinKind::Video,     SkinKind::Seekbar,
                             SkinKind::Pdf,     SkinKind::Lottie,   SkinKind::Code};
        Editor editor;
        QList<SkinElementSPtr> targets;
        // The kind number is part of the id, so the ids differ and a failure message can be
        // matched to its element.
        for (const int kind : kinds)
            targets << add(editor.document->root, kind, QStringLiteral("k%1").arg(kind), 7, 9, 40, 30);
        int edits = 0;
        // CodeProperties serves as the highest id and is included in the loop; an id placed after
        // it would not be tested.
        for (int id = 0; id <= Ids::CodeProperties; ++id) {
            for (const SkinElementSPtr &target : std::as_const(targets)) {
                // The carrier has the kind of the target and the default values of that kind,
                // which differ from the target in size and position among others.
                const SkinElementSPtr carrier = SkinElement::create(target->kind(), target->skinPointer());
                carrier->id = QStringLiteral("changed");
                // Pairs of id and kind that the member table doesn't know are left out, as they
                // have nothing to undo.
                if (!SkinPropertyEdit::applies(id, *carrier, *target))
                    continue;
                const QByteArray before = editor.document->toXml(nullptr);
                editor.controller->slotModifyElement(target, carrier, Ids::PropertiesElements(id));
                // The render time is blanked here because the redo below renders again. The text
                // for the undo check keeps its times, since undo must restore the stored preview
                // as it was.
                const QByteArray after = withoutRenderTimes(editor.document->toXml(nullptr));
                QVERIFY2(editor.stack()->canUndo(), qPrintable(QString::number(id)));
                editor.stack()->undo();
                QVERIFY2(editor.document->toXml(nullptr) == before,
                         qPrintable(QStringLiteral("id %1 on kind %2").arg(id).arg(target->kind())));
                editor.stack()->redo();
                QVERIFY2(withoutRenderTimes(editor.document->toXml(nullptr)) == after,
                         qPrintable(QStringLiteral("id %1 on kind %2").arg(id).arg(target->kind())));
                // Undone a second time so that the next edit starts from the original skin, with
                // no earlier step it could merge into.
                editor.stack()->undo();
                ++edits;
            }
        }
        // The loop tries CodeProperties + 1 ids, so this asks for at least as many edits as ids.
        // It would fail if the filter above skipped nearly everything and left the test with
        // little to check.
        QVERIFY(edits > Ids::CodeProperties);
        // The element id row copies the id.
        editor.controller->slotModifyElement(targets.first(), [&] {
            const SkinElementSPtr c = SkinElement::create(SkinKind::Image, editor.document->root->skinPointer());
            c->id = QStringLiteral("renamed");
            return c;
        }(), Ids::ElementId);
        // Read through the pointer from the beginning of the test: after all the undoing and
        // redoing it's still the element in the document.
        QCOMPARE(targets.first()->id, QStringLiteral("renamed"));
    }

    void videoIdMergesOnlyForTheSameFile()
    {
        Editor editor;
        add(editor.document->root, SkinKind::Video, "v");
        // Sets the file and the id in one carrier; the edit writes both and compares the file to
        // decide whether it may merge.
        const auto videoId = [&](const char *file, const char *id) {
            modify<SkinElementVideo>(editor, "v", 166, [&](auto &c) {
                c.fileOrUrl = QString::fromLatin1(file);
                c.videoId = QString::fromLatin1(id);
            });
        };
        // Two edits for file "a" become one step, as when an id is typed letter by letter. The
        // switch to "b" starts a new step.
        videoId("a", "1");
        videoId("a", "12");
        QCOMPARE(editor.stack()->count(), 1);
        videoId("b", "123");
        QCOMPARE(editor.stack()->count(), 2);
        QCOMPARE(find<SkinElementVideo>(editor, "v")->videoId, QStringLiteral("123"));
        // Takes back the switch to "b" alone. The id returns to "12", the last value of the merged
        // step and not its first, and the file returns to "a" with it.
        editor.stack()->undo();
        QCOMPARE(find<SkinElementVideo>(editor, "v")->videoId, QStringLiteral("12"));
        QCOMPARE(find<SkinElementVideo>(editor, "v")->fileOrUrl, QStringLiteral("a"));
    }

    void positionEditsMergeWithTheLastValue()
    {
        Editor editor;
        add(editor.document->root, SkinKind::Text, "t", 5, 5, 10, 10);
        // Three edits of the same property on the same element, as in a drag, have to end up as
        // one step.
        for (const float x : {10.0f, 20.0f, 30.0f})
            modify<SkinElement>(editor, "t", 2, [&](auto &c) { c.setCachedX(x); });
        QCOMPARE(editor.stack()->count(), 1);
        editor.stack()->undo();
        // The merged step keeps the value from before the first edit, so undo goes back to 5 and
        // not to 20.
        QCOMPARE(find<SkinElement>(editor, "t")->x, 5.0);
        editor.stack()->redo();
        // Redo goes straight to the last value, 30, without passing through 10 and 20.
        QCOMPARE(find<SkinElement>(editor, "t")->x, 30.0);
    }
};

// Runs with a plain QCoreApplication, so code reached from these tests can't use widgets or
// pixmaps; previews have to be rendered without them.
QTEST_GUILESS_MAIN(tst_SkinPropertyEdit)
#include "tst_skinpropertyedit.moc"
