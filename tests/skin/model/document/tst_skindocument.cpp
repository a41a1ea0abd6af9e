// The skin editor's document: the editing state and its signal, the area
// the canvas covers, element ids, and what survives replacing the skin.

#include "skindocumenttestsupport.h"

#include "hlvpanoramaproject.h"
#include "skinelementrectangle.h"
#include "skinsound.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using SkinDocTest::add;
using SkinDocTest::newDocument;

namespace {

using Build = void (*)(SkinModel2 &);

// Elements of a document by id (the first one carrying it).
SkinElementSPtr byId(const SkinModel2 &d, const QString &id)
{
    return d.root->findById(id, false);
}

} // namespace

// The Build type has to be known to QVariant before addColumn and QFETCH can carry it in a data
// row. The macro must stand at global scope, outside the unnamed namespace, and before the first
// function that uses the column.
Q_DECLARE_METATYPE(Build)

class tst_SkinDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Numbered ids are formatted with the default locale, so it is fixed here, once before all
        // tests. Otherwise the expected "Button 1,000" would depend on the machine that runs them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Nothing is refreshed here, so the reset done by newDocument must itself leave the bounds at
    // the canvas size of 640 by 480.
    void newDocumentIsEmptyCanvas()
    {
        const SkinModel2SPtr d = newDocument();
        QVERIFY(d->root);
        QCOMPARE(d->width, 640);
        QCOMPARE(d->height, 480);
        QVERIFY(d->selectedElements.isEmpty());
        QVERIFY(!d->activeElement());
        QVERIFY(!d->openedContainer());
        QVERIFY(!d->containerOpened);
        QVERIFY(!d->aspectRatioLocked);
        QVERIFY(!d->showOffCanvas);
        QVERIFY(!d->hasWarnings());
        QCOMPARE(d->contentBounds.right, 640.0);
        QCOMPARE(d->contentBounds.bottom, 480.0);
        // Elements reach their skin through the document.
        QCOMPARE(d->root->skinPointer().data(), static_cast<Skin *>(d.data()));
    }

    // The spy counts signals, so a step that should change nothing is proved by an unchanged count
    // as well as by the list.
    void selectionChangesEmitOnlyWhenTheyChangeSomething()
    {
        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr a = add(d->root, SkinKind::Rectangle, QStringLiteral("a"));
        const SkinElementSPtr b = add(d->root, SkinKind::Rectangle, QStringLiteral("b"));
        QSignalSpy spy(d.data(), &SkinModel2::changed);

        d->addToSelection(a);
        d->addToSelection(b);
        QCOMPARE(spy.count(), 2);
        // An element that is already selected, the root and a null pointer are all turned away
        // without a signal, so the count stays at 2 and the order of selection is kept.
        d->addToSelection(a);
        d->addToSelection(d->root);
        d->addToSelection(SkinElementSPtr());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(d->selectedElements, (QList<SkinElementSPtr>{a, b}));

        d->removeFromSelection(d->root);
        d->removeFromSelection(SkinElementSPtr());
        // This element is in the tree but was not selected. The unchanged count also shows that
        // appending a child does not announce itself.
        d->removeFromSelection(add(d->root, SkinKind::Text, QStringLiteral("c")));
        QCOMPARE(spy.count(), 2);
        d->removeFromSelection(a);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(d->selectedElements, (QList<SkinElementSPtr>{b}));

        // The active element is set, and its signal cleared from the spy, so that the next count
        // belongs to deselectAll alone. That call empties the selection and the active element
        // under a single signal.
        d->setActiveElement(b);
        spy.clear();
        d->deselectAll();
        QCOMPARE(spy.count(), 1);
        QVERIFY(d->selectedElements.isEmpty());
        QVERIFY(!d->activeElement());
    }

    void selectOnly()
    {
        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr a = add(d->root, SkinKind::Rectangle, QStringLiteral("a"));
        const SkinElementSPtr b = add(d->root, SkinKind::Rectangle, QStringLiteral("b"));
        d->addToSelection(a);
        d->addToSelection(b);
        QSignalSpy spy(d.data(), &SkinModel2::changed);

        // Both elements are selected beforehand, so the call has to drop a as well as keep b. It
        // also makes b active, and the whole change costs two signals.
        d->selectOnly(b);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(d->selectedElements, (QList<SkinElementSPtr>{b}));
        QCOMPARE(d->activeElement(), b);

        spy.clear();
        // A null element means "select nothing": selection and active element are both cleared,
        // with one signal instead of two.
        d->selectOnly(SkinElementSPtr());
        QCOMPARE(spy.count(), 1);
        QVERIFY(d->selectedElements.isEmpty());
        QVERIFY(!d->activeElement());

        // The root stands for the canvas and never becomes selectable.
        d->selectOnly(d->root);
        QVERIFY(d->selectedElements.isEmpty());
        QVERIFY(!d->activeElement());
    }

    // Focus setters always announce themselves, the opened container only on a change.
    void focusSetters_data()
    {
        QTest::addColumn<int>("setter");
        // Used as a number, not a flag: it is added to the one signal of the first call to give
        // the expected total.
        QTest::addColumn<int>("emitsOnRepeat");
        QTest::newRow("active-always-emits") << 0 << 1;
        QTest::newRow("highlighted-always-emits") << 1 << 1;
        QTest::newRow("sound-always-emits") << 2 << 1;
        // Setting the container that is already open is the one case in this table that stays
        // silent on a repeat.
        QTest::newRow("opened-container-same-emits-nothing") << 3 << 0;
    }

    void focusSetters()
    {
        QFETCH(int, setter);
        QFETCH(int, emitsOnRepeat);
        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr box = add(d->root, SkinKind::Container, QStringLiteral("box"));
        d->sounds.append(new SkinSound(d));
        // Applies the setter chosen by the row with the same value on both calls, so that the
        // second call is a true repeat.
        const auto apply = [&] {
            switch (setter) {
            case 0: d->setActiveElement(box); break;
            case 1: d->setHighlightedElement(box); break;
            case 2: d->setSelectedSound(d->sounds.first()); break;
            default: d->setOpenedContainer(box); break;
            }
        };
        // Created after the set-up, so the count covers the two apply calls and nothing else.
        QSignalSpy spy(d.data(), &SkinModel2::changed);
        apply();
        QCOMPARE(spy.count(), 1);
        apply();
        // The first three rows expect 1 + 1 = 2 signals, the opened container 1 + 0 = 1.
        QCOMPARE(spy.count(), 1 + emitsOnRepeat);
    }

    void activeElement()
    {
        const SkinModel2SPtr d = newDocument();
        // The size is chosen for the ratio tested below: 200 / 50 = 4.
        const auto sized = add<SkinElementRectangle>(d->root, SkinKind::Rectangle, QStringLiteral("r"), 0, 0, 200, 50);
        QSignalSpy spy(d.data(), &SkinModel2::changed);

        d->setActiveElement(sized);
        QCOMPARE(d->activeElement(), SkinElementSPtr(sized));
        // Remembered for resizing with the proportions kept.
        QCOMPARE(sized->aspectRatio, 4.0f);

        // The root cannot be active, so passing it clears the active element. The call still
        // emits, which makes two signals in all.
        d->setActiveElement(d->root);
        QVERIFY(!d->activeElement());
        QCOMPARE(spy.count(), 2);
    }

    // The tree is root > outer > inner > leaf, with top beside outer. The question concerns the
    // elements above the given one and not the element itself.
    void isAncestorSelected()
    {
        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr outer = add(d->root, SkinKind::Container, QStringLiteral("outer"));
        const SkinElementSPtr inner = add(outer, SkinKind::Container, QStringLiteral("inner"));
        const SkinElementSPtr leaf = add(inner, SkinKind::Text, QStringLiteral("leaf"));
        const SkinElementSPtr top = add(d->root, SkinKind::Text, QStringLiteral("top"));

        d->addToSelection(leaf);
        d->addToSelection(top);
        QVERIFY(!d->isAncestorSelected(top));
        QVERIFY(!d->isAncestorSelected(leaf));
        // Selecting outer reaches leaf through inner, which is not selected itself, so the whole
        // chain of parents counts. For outer the answer stays false although it is selected,
        // because nothing above it is.
        d->addToSelection(outer);
        QVERIFY(d->isAncestorSelected(leaf));
        QVERIFY(d->isAncestorSelected(inner));
        QVERIFY(!d->isAncestorSelected(outer));
    }

    void contentBounds_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QRectF>("expected"); // left, top, right - left, bottom - top
        QTest::newRow("empty-skin-is-canvas") << Build([](SkinModel2 &) {}) << QString() << QRectF(0, 0, 640, 480);
        // The bounds join the canvas with the elements: the left edge moves to -50 while the right
        // edge stays at 640, which gives a width of 690.
        QTest::newRow("left-of-canvas") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Rectangle, QStringLiteral("r"), -50, 10, 20, 20);
        }) << QString() << QRectF(-50, 0, 690, 480);
        // A hotspot has no size to add, so its point at (700, 500) becomes the right and bottom
        // edge.
        QTest::newRow("hotspot-counts-by-its-point") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Hotspot, QStringLiteral("hs"), 700, 500);
        }) << QString() << QRectF(0, 0, 700, 500);
        // Right edge 600 + 100 = 700, bottom edge 400 + 150 = 550, both beyond the canvas.
        QTest::newRow("resizable-counts-by-its-size") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Rectangle, QStringLiteral("r"), 600, 400, 100, 150);
        }) << QString() << QRectF(0, 0, 700, 550);
        // Positions are relative to the parent, so the inner text has its top at 0 - 30 = -30.
        // With the bottom still at 480 the height is 510. Being hidden and locked in the editor
        // does not take the element out of the sum.
        QTest::newRow("hidden-locked-and-nested-count") << Build([](SkinModel2 &d) {
            const SkinElementSPtr box = add(d.root, SkinKind::Cloner, QStringLiteral("c"), 100, 0, 50, 50);
            const SkinElementSPtr deep = add(box, SkinKind::Text, QStringLiteral("t"), 0, -30, 10, 10);
            deep->guiHide = true;
            deep->guiLock = true;
        }) << QString() << QRectF(0, -30, 640, 510);
        // With a container open, the canvas and the elements outside it no longer count. The box
        // spans 100 to 300 across, and its text runs from 100 + 150 = 250 to 350, so the width is
        // 350 - 100 = 250. The text ends at 130 downwards, inside the box, so the height stays
        // 100.
        QTest::newRow("opened-container-and-its-content") << Build([](SkinModel2 &d) {
            const SkinElementSPtr box = add(d.root, SkinKind::Container, QStringLiteral("box"), 100, 100, 200, 100);
            add(box, SkinKind::Text, QStringLiteral("wide"), 150, 10, 100, 20);
            add(d.root, SkinKind::Text, QStringLiteral("outside"), -500, -500, 10, 10);
        }) << QStringLiteral("box") << QRectF(100, 100, 250, 100);
        // Opening the root amounts to opening no container: the canvas is measured again and the
        // flag stays off.
        QTest::newRow("root-opened-is-canvas") << Build([](SkinModel2 &d) {
            add(d.root, SkinKind::Text, QStringLiteral("inside"), 10, 10, 10, 10);
        }) << QStringLiteral("root") << QRectF(0, 0, 640, 480);
    }

    void contentBounds()
    {
        QFETCH(Build, build);
        QFETCH(QString, opened);
        QFETCH(QRectF, expected);
        const SkinModel2SPtr d = newDocument();
        build(*d);
        if (opened == QLatin1String("root"))
            d->setOpenedContainer(d->root);
        else if (!opened.isEmpty())
            d->setOpenedContainer(byId(*d, opened));
        // The builders change the tree directly, which leaves the bounds stale until a refresh
        // recalculates them.
        d->refresh();
        QCOMPARE(d->containerOpened, !opened.isEmpty() && opened != QLatin1String("root"));
        const SkinModel2::Bounds &b = d->contentBounds;
        // Bounds stores four edges, while QRectF takes a corner and a size, hence the
        // subtractions.
        QCOMPARE(QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top), expected);
    }

    // Placing or moving an element does not touch the stored bounds. They change when
    // updateContentBounds or refresh is called, and of the two, refresh also emits the signal.
    void boundsFollowRefreshOnly()
    {
        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr r = add(d->root, SkinKind::Rectangle, QStringLiteral("r"), 700, 0, 10, 10);
        QCOMPARE(d->contentBounds.right, 640.0);
        QSignalSpy spy(d.data(), &SkinModel2::changed);
        d->updateContentBounds();
        QCOMPARE(spy.count(), 0);
        // 700 + 10 = 710. After the move to 800 the refresh below gives 810.
        QCOMPARE(d->contentBounds.right, 710.0);
        r->x = 800;
        d->refresh();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(d->contentBounds.right, 810.0);
    }

    void uniqueElementId_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        // Numbers are tried upwards from 1, and the first one whose full id is free is taken.
        QTest::newRow("first-free-after-taken") << QStringList{"Button 1", "Button 2"} << "Button" << QChar(' ')
                                                << "Button 3";
        QTest::newRow("gap-is-reused") << QStringList{"Button 2"} << "Button" << QChar(' ') << "Button 1";
        // The separator is part of the id that is looked up: "Text 2" does not occupy "Text_2", so
        // only number 1 is taken here.
        QTest::newRow("underscore-separator") << QStringList{"Text_1", "Text 2"} << "Text" << QChar('_')
                                              << "Text_2";
        QTest::newRow("base-with-blank") << QStringList{"Code Element 1"} << "Code Element" << QChar(' ')
                                         << "Code Element 2";
        // A base that starts like a pattern is looked up as one.
        QTest::newRow("hash-base-is-a-pattern") << QStringList{"xB 1"} << "#B" << QChar(' ') << "#B 2";
        // "%B 1" is searched as the expression "B 1" and found inside "xB 1", and "%B 2" is found
        // inside "yB 2". Number 3 is the first without a match, although no element has an id
        // starting with "%B".
        QTest::newRow("percent-base-is-a-pattern") << QStringList{"xB 1", "yB 2"} << "%B" << QChar(' ') << "%B 3";
    }

    void uniqueElementId()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, base);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        const SkinModel2SPtr d = newDocument();
        for (const QString &id : ids)
            add(d->root, SkinKind::Rectangle, id);
        QCOMPARE(d->uniqueElementId(base, separator), expected);
    }

    // With 1 to 999 taken, the next number is the first one long enough to get a group separator,
    // which comes from the default locale at the time of the call.
    void uniqueElementIdGroupsDigits()
    {
        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr box = add(d->root, SkinKind::Container, QStringLiteral("box"));
        // The taken ids sit inside a container, so the search for a free number has to look below
        // the top level too.
        for (int i = 1; i < 1000; ++i)
            add(box, SkinKind::Rectangle, QStringLiteral("Button %1").arg(i));
        QCOMPARE(d->uniqueElementId(QStringLiteral("Button"), QLatin1Char(' ')), QStringLiteral("Button 1,000"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = d->uniqueElementId(QStringLiteral("Button"), QLatin1Char(' '));
        // Restored before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave the German locale set for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(german, QStringLiteral("Button 1.000"));
    }

    void elementIdExists_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("exists");
        QTest::newRow("exact") << "btnPlay" << true;
        QTest::newRow("exact-is-case-sensitive") << "btnplay" << false;
        QTest::newRow("no-partial-without-prefix") << "btn" << false;
        // A leading # or % turns the rest of the id into a regular expression. It may match
        // anywhere in an id unless it is anchored, so "#^btn" finds "btnPlay" while "#^Play" does
        // not.
        QTest::newRow("hash-pattern-begins") << "#^btn" << true;
        QTest::newRow("hash-pattern-no-match") << "#^Play" << false;
        QTest::newRow("percent-pattern-contains") << "%Play" << true;
        QTest::newRow("percent-pattern-anchored") << "%^Play" << false;
        QTest::newRow("pattern-in-nested-element") << "#^menu" << true;
        QTest::newRow("invalid-expression-matches-nothing") << "#btn[" << false;
        QTest::newRow("hash-id-found-exactly") << "#tag(" << true;
        // The container in the tree has an empty id itself, yet an empty question is still
        // answered with no.
        QTest::newRow("empty-id") << "" << false;
        // What is left after the # is an empty expression, which matches at any position of any
        // id.
        QTest::newRow("bare-hash-matches-any") << "#" << true;
    }

    void elementIdExists()
    {
        QFETCH(QString, id);
        QFETCH(bool, exists);
        const SkinModel2SPtr d = newDocument();
        add(d->root, SkinKind::Button, QStringLiteral("btnPlay"));
        const SkinElementSPtr box = add(d->root, SkinKind::Container, QString());
        add(box, SkinKind::Text, QStringLiteral("menuTitle"));
        // Would be an invalid expression; found by the exact test first.
        add(d->root, SkinKind::Text, QStringLiteral("#tag("));
        QCOMPARE(d->elementIdExists(id), exists);
    }

    // Replacing the skin leaves nothing pointing into (or keeping alive) the old tree.
    void replacingTheSkinDropsEditingState_data()
    {
        QTest::addColumn<bool>("byLoad");
        QTest::newRow("new-skin") << false;
        QTest::newRow("load-file") << true;
    }

    void replacingTheSkinDropsEditingState()
    {
        QFETCH(bool, byLoad);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("other.fhsk"));
        {
            // The block ends the life of the first document before the load, so the file is the
            // only way for its content to reach the second one.
            const SkinModel2SPtr other = newDocument();
            add(other->root, SkinKind::Text, QStringLiteral("loaded"));
            QCOMPARE(other->save(file, false), 0);
        }

        const SkinModel2SPtr d = newDocument();
        SkinElementSPtr box = add(d->root, SkinKind::Container, QStringLiteral("box"), 10, 10, 100, 100);
        SkinElementSPtr a = add(box, SkinKind::Text, QStringLiteral("a"));
        // Repeats the id of the nested text, so that both get a warning. The warning map is keyed
        // by shared element pointers, so a leftover entry would keep an old element alive.
        add(d->root, SkinKind::Text, QStringLiteral("a"));
        d->sounds.append(new SkinSound(d));
        d->addToSelection(a);
        d->setActiveElement(a);
        d->setOpenedContainer(box);
        d->setHighlightedElement(a);
        d->setSelectedSound(d->sounds.first());
        d->updateElementWarnings();
        QVERIFY(d->elementWarnings.contains(a));
        // Weak pointers watch the old elements without holding them, so they tell at the end
        // whether the document has let go.
        const QWeakPointer<SkinElement> oldBox = box;
        const QWeakPointer<SkinElement> oldA = a;

        QSignalSpy spy(d.data(), &SkinModel2::changed);
        if (byLoad) {
            // loadSkin is called with the editing state still set and has to drop it unaided.
            QCOMPARE(d->loadSkin(file, false), 0);
            // Only the reset of the active element announces itself.
            QCOMPARE(spy.count(), 1);
            QVERIFY(byId(*d, QStringLiteral("loaded")));
        } else {
            // On this path deselectAll comes first and accounts for the one signal counted below;
            // reset itself adds none.
            d->deselectAll();
            d->reset();
            QCOMPARE(spy.count(), 1);
            QVERIFY(d->root->children.isEmpty());
        }
        QVERIFY(d->selectedElements.isEmpty());
        QVERIFY(!d->activeElement());
        QVERIFY(!d->openedContainer());
        QVERIFY(!d->containerOpened);
        QVERIFY(!d->highlightedElement);
        QVERIFY(!d->selectedSound);
        QVERIFY(!d->hasWarnings());
        QCOMPARE(d->contentBounds.left, 0.0);
        QCOMPARE(d->contentBounds.right, 640.0);
        // Released by the document once the test lets go of them.
        box.reset();
        // The test's own strong pointers must go first. After that a weak pointer that is still
        // valid would mean that the document holds on to the old tree somewhere.
        a.reset();
        QVERIFY(oldBox.isNull());
        QVERIFY(oldA.isNull());
    }

    void failedLoadKeepsTheSkin()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("broken.fhsk"));
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a skin");
        // Closed before loading, so that the buffered bytes are on disk when loadSkin reads the
        // file.
        broken.close();

        const SkinModel2SPtr d = newDocument();
        const SkinElementSPtr box = add(d->root, SkinKind::Container, QStringLiteral("box"));
        d->setOpenedContainer(box);
        // The file opens, but its content is not a skin, which is reported as -2. The editing
        // state must not be cleared before that is known.
        QCOMPARE(d->loadSkin(file, false), -2);
        QCOMPARE(d->openedContainer(), box);
        QVERIFY(d->containerOpened);
    }

    void selectVariableIsRelayed()
    {
        const SkinModel2SPtr d = newDocument();
        auto *v = new SkinVariable;
        d->variables.append(v);
        QSignalSpy spy(d.data(), &SkinModel2::variableSelected);
        d->selectVariable(v);
        QCOMPARE(spy.count(), 1);
        // The first argument of the first emission, taken out of its QVariant. The very pointer
        // that was passed in is expected, not another variable with equal content.
        QCOMPARE(spy.first().first().value<SkinVariable *>(), v);
    }

    void translationsDir_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside-the-file") << "/skins/menu.fhsk" << "/skins/menu_translations";
        // The name is cut at the first dot, not the last, so "menu.v2.fhsk" gives "menu". Skins
        // that differ only after that dot therefore share one folder.
        QTest::newRow("base-name-ends-at-first-dot") << "/skins/menu.v2.fhsk" << "/skins/menu_translations";
    }

    void translationsDir()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        const SkinModel2SPtr d = newDocument();
        // The folder is worked out from the path text alone; no skin is saved or loaded for it.
        d->filePath = file;
        QCOMPARE(d->translationsDir().path(), expected);
    }

    void panoramaProjectFromWeak()
    {
        const HlvPanoramaProjectSPtr tour(new HlvPanoramaProject);
        const SkinModel2SPtr withTour = newDocument(tour);
        // The leading :: is needed because this test method has the same name and would hide the
        // free function.
        QCOMPARE(::panoramaProjectFromWeak(withTour->owner), tour);

        const SkinModel2SPtr withOther = newDocument(QSharedPointer<FhProject>(new FhProject));
        QVERIFY(!::panoramaProjectFromWeak(withOther->owner));

        QSharedPointer<FhProject> gone(new HlvPanoramaProject);
        const SkinModel2SPtr orphan = newDocument(gone);
        // The document refers to its project weakly. Once the last strong pointer is gone the
        // lookup gives null, so callers must expect that even for a document made with a tour.
        gone.reset();
        QVERIFY(!::panoramaProjectFromWeak(orphan->owner));
    }

    void anchorOffsets_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::newRow("top-left") << 0 << 0 << 0;
        // For the 101 by 20 rectangle with a border of 3: 101 / 2 + 3 = 53.5, cut to 53, and 20 /
        // 2 + 3 = 13.
        QTest::newRow("centre-adds-half-and-one-border") << 4 << 53 << 13;
        // The far edge lies behind the full size and two borders: 101 + 2 * 3 = 107 and 20 + 2 * 3
        // = 26.
        QTest::newRow("bottom-right-adds-both-borders") << 8 << 107 << 26;
        // The two directions are independent: the horizontal offset is that of the right edge, the
        // vertical one stays 0.
        QTest::newRow("top-right") << 2 << 107 << 0;
    }

    void anchorOffsets()
    {
        QFETCH(int, anchor);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        const SkinModel2SPtr d = newDocument();
        // The odd width makes the cut to whole pixels visible in the centre row.
        const auto r = add<SkinElementRectangle>(d->root, SkinKind::Rectangle, QStringLiteral("r"), 0, 0, 101, 20);
        r->borderWidth = 3;
        r->anchor = anchor;
        QCOMPARE(r->horizontalPosition(), horizontal);
        QCOMPARE(r->verticalPosition(), vertical);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SkinDocument)
#include "tst_skindocument.moc"
