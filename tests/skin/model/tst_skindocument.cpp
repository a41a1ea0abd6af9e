// The skin document, its element tree and the element kinds: defaults,
// copies, conversions and who frees what.

#include "fhskinimage.h"
#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementcontainer.h"
#include "skinelementexternal.h"
#include "skinelementhotspot.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementmodifier.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinlocalfile.h"
#include "skinsound.h"
#include "skintestsupport.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QtTest>

namespace {

using SkinTest::newSkin;

// Takes ownership of a freshly allocated element and gives it its own shared pointer, which the
// constructor alone cannot do because no shared pointer exists yet at that point. Call it once per
// raw pointer: a second SkinElementSPtr made from the same address would keep its own count and
// delete the element twice. Elements on the stack, as several tests use them, must not go through
// here.
SkinElementSPtr wrap(SkinElement *element)
{
    SkinElementSPtr pointer(element);
    pointer->setSelfPointer(pointer);
    return pointer;
}

// Builds the element by calling its class constructor directly, so the tests see the defaults each
// constructor sets. The element does not keep the skin alive: once the last SkinSPtr is gone, its
// skinPointer() is null. A new kind needs a case here as well as a row in kinds_data().
SkinElementSPtr createKind(int kind, const SkinSPtr &skin)
{
    switch (kind) {
    case SkinKind::Element: return wrap(new SkinElement(skin));
    case SkinKind::Resizeable: return wrap(new SkinElementResizable(skin));
    case SkinKind::Image: return wrap(new SkinElementImage(skin));
    case SkinKind::Button: return wrap(new SkinElementButton(skin));
    case SkinKind::NodeImage: return wrap(new SkinElementNodeImage(skin));
    case SkinKind::Map: return wrap(new SkinElementMap(skin));
    case SkinKind::Rectangle: return wrap(new SkinElementRectangle(skin));
    case SkinKind::Text: return wrap(new SkinElementText(skin));
    case SkinKind::Container: return wrap(new SkinElementContainer(skin));
    case SkinKind::Scrollarea: return wrap(new SkinElementScrollarea(skin));
    case SkinKind::Timer: return wrap(new SkinElementTimer(skin));
    case SkinKind::Hotspot: return wrap(new SkinElementHotspot(skin));
    case SkinKind::Svg: return wrap(new SkinElementSvg(skin));
    case SkinKind::External: return wrap(new SkinElementExternal(skin));
    case SkinKind::Mark: return wrap(new SkinElementMarker(skin));
    case SkinKind::Cloner: return wrap(new SkinElementCloner(skin));
    case SkinKind::Video: return wrap(new SkinElementVideo(skin));
    case SkinKind::Seekbar: return wrap(new SkinElementSeekbar(skin));
    case SkinKind::Pdf: return wrap(new SkinElementPdf(skin));
    case SkinKind::Lottie: return wrap(new SkinElementLottie(skin));
    case SkinKind::Code: return wrap(new SkinElementCode(skin));
    }
    // A kind without a case yields a null pointer. The tests dereference the result unchecked, so
    // pass only kinds listed above.
    return {};
}

// Counts destructions, to show that the skin deletes each sound once.
struct CountedSound : SkinSound {
    // count points at a variable of the test, which must outlive the skin, since the destructor
    // writes through it.
    explicit CountedSound(SkinSPtr skin, int *count) : SkinSound(skin), count(count) {}
    // Runs when the skin deletes the sound through its SkinSound pointer; override compiles only
    // because the base destructor is virtual.
    ~CountedSound() override { ++*count; }
    int *count;
};

// A small picture that is not null, so a test can tell a copied picture from an absent one. QImage
// compares by content, so two separate copies of it are equal.
QImage opaqueImage()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
}

} // namespace

// QtTest runs the private slots as tests, except that a slot ending in _data only supplies rows to
// the slot of the same name. The class has no fields and the tests build their own skins, so none
// depends on what another left behind. A failed QCOMPARE or QVERIFY returns from its slot at once;
// later lines may therefore rely on earlier checks, such as a list size checked before first() is
// called.
class tst_SkinDocument : public QObject
{
    Q_OBJECT
private slots:
    void newSkinAfterReset()
    {
        const SkinSPtr skin = newSkin();
        QCOMPARE(skin->width, 640);
        QCOMPARE(skin->height, 480);
        QCOMPARE(skin->grid, 1);
        QCOMPARE(skin->marginLeft + skin->marginTop + skin->marginRight + skin->marginBottom, 0);
        QCOMPARE(skin->version, 4);
        // The exact length together with the start, a middle part and the end pins the built-in
        // stylesheet without repeating it. Changing the default text by even one character more or
        // less means updating this number.
        QCOMPARE(skin->embeddedStylesheet.size(), 241);
        QVERIFY(skin->embeddedStylesheet.startsWith(QLatin1String(".fhskin {\n  font-family")));
        QVERIFY(skin->embeddedStylesheet.contains(QLatin1String(".fhmarkdown  h2")));
        QVERIFY(skin->embeddedStylesheet.endsWith(QLatin1String("white-space:normal\n}")));
        QVERIFY(skin->root);
        // QCOMPARE wants the same type on both sides, and kind() returns an int, hence the cast of
        // the enum value here and in later tests.
        QCOMPARE(skin->root->kind(), int(SkinKind::Element));
        QCOMPARE(skin->root->selfPointer(), skin->root);
        QVERIFY(!skin->root->parentElement());
        QCOMPARE(skin->root->skinPointer(), skin);
        QVERIFY(skin->root->children.isEmpty());
    }

    // reset() treats the fields in two ways. Size and stylesheet return to their defaults (width
    // 1024 becomes 640) and the record lists are emptied, while margins and language stay
    // (marginLeft remains 7). A caller that wants a wholly fresh skin has to make a new one.
    void resetKeepsMarginsAndClearsRecords()
    {
        const SkinSPtr skin = newSkin();
        skin->width = 1024;
        skin->marginLeft = 7;
        skin->language = QStringLiteral("de");
        skin->embeddedStylesheet = QStringLiteral("x");
        // The lists take plain pointers, so the records pass to the skin here and the test deletes
        // none of them.
        skin->variables << new SkinVariable;
        skin->externalFiles << new SkinExternalFile;
        skin->localFiles << new SkinLocalFile;
        skin->externalizedColors << new SkinExternalizedColor;
        // Holding the old root keeps its memory in use. Without this, the new root could be
        // allocated at the same address and the inequality check below would prove nothing.
        const SkinElementSPtr oldRoot = skin->root;
        skin->reset();
        QCOMPARE(skin->width, 640);
        QCOMPARE(skin->marginLeft, 7);
        QCOMPARE(skin->language, QStringLiteral("de"));
        QCOMPARE(skin->embeddedStylesheet, Skin::defaultStylesheet());
        QVERIFY(skin->root != oldRoot);
        QVERIFY(skin->variables.isEmpty() && skin->externalFiles.isEmpty());
        QVERIFY(skin->localFiles.isEmpty() && skin->externalizedColors.isEmpty());
    }

    // The skin is on the stack and has no selfRef, so there is no shared pointer to hand to a new
    // root. reset() then leaves everything as it was: the width stays 800 instead of going to 640,
    // and root stays null. Code that makes a skin must set selfRef before calling reset().
    void resetWithoutSelfReferenceDoesNothing()
    {
        Skin skin{QSharedPointer<QObject>()};
        skin.width = 800;
        skin.reset();
        QCOMPARE(skin.width, 800);
        QVERIFY(!skin.root);
    }

    // The column is the number of reset() calls before the skin is released, so the sounds are
    // freed by the destructor alone, or with one or two resets before it.
    void soundsDeletedOnce_data()
    {
        QTest::addColumn<int>("resets");
        QTest::newRow("destroyed") << 0;
        QTest::newRow("reset-then-destroyed") << 1;
        QTest::newRow("reset-twice-then-destroyed") << 2;
    }
    // Two sounds must give a count of 2 in each row, however often the skin is reset. A lower
    // count would mean a leak, a higher one a second deletion. With two resets, the second finds
    // records the first already dealt with and must not touch them again.
    void soundsDeletedOnce()
    {
        QFETCH(int, resets);
        int deleted = 0;
        QWeakPointer<SkinElementLogicBlock> variableBlock;
        {
            const SkinSPtr skin = newSkin();
            // Each sound is handed the skin that owns it. If it kept a strong reference, skin and
            // sound would hold each other, and in the row without resets the count would stay 0.
            skin->sounds << new CountedSound(skin, &deleted) << new CountedSound(skin, &deleted);
            auto *variable = new SkinVariable;
            variable->logicBlock.reset(new SkinElementLogicBlock(variable));
            // A weak reference watches the block without holding it. It turns null only if the
            // variable, which owns the block, is deleted too and not merely dropped from the list.
            variableBlock = variable->logicBlock;
            skin->variables << variable;
            for (int i = 0; i < resets; ++i)
                skin->reset();
        }
        QCOMPARE(deleted, 2);
        QVERIFY(variableBlock.isNull());
    }

    // Element trees used to keep themselves alive through strong back
    // references (self, parent, action owners); a released skin must free them.
    void destroyedSkinFreesItsElements()
    {
        // These are declared outside the inner scope so that they survive it. Being weak, they do
        // not keep anything alive and become null once the last strong pointer to their object
        // goes.
        QWeakPointer<Skin> skinRef;
        QWeakPointer<SkinElement> rootRef, childRef, grandChildRef;
        QWeakPointer<SkinElementAction> actionRef;
        QWeakPointer<SkinElementModifier> modifierRef;
        QWeakPointer<SkinElementLogicBlock> blockRef;
        QWeakPointer<SkinElementLogicExpression> filterRef;
        {
            const SkinSPtr skin = newSkin();
            skin->sounds << new SkinSound(skin);
            const SkinElementSPtr child = createKind(SkinKind::Container, skin);
            const SkinElementSPtr grandChild = createKind(SkinKind::Button, skin);
            skin->root->appendChild(child);
            child->appendChild(grandChild);
            // The action is given its element as owner and is then put in that element's list, so
            // the two refer to each other. The pointer back to the owner must be weak, or neither
            // would be freed.
            auto action = SkinElementActionSPtr::create(grandChild);
            // The expression receives the address of the list it will stand in, here the action's
            // filterExpressions. That address is valid only while the action lives.
            auto filter = SkinElementLogicExpressionSPtr::create(&action->filterExpressions, grandChild);
            action->filterExpressions << filter;
            grandChild->actions << action;
            grandChild->modifiers << SkinElementModifierSPtr::create(grandChild);
            // A logic block can belong to an element and one of its properties, as here, or to a
            // variable, as in soundsDeletedOnce(). Its expressions refer back to it through a
            // plain pointer, so they add nothing to its count.
            auto block = SkinElementLogicBlockSPtr::create(grandChild, int(SkinLogicProperty::Alpha));
            block->appendExpression(SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty));
            grandChild->logicBlocks << block;

            skinRef = skin;
            rootRef = skin->root;
            childRef = child;
            grandChildRef = grandChild;
            actionRef = action;
            modifierRef = grandChild->modifiers.first();
            blockRef = block;
            filterRef = filter;
        }
        // By now the locals of the inner scope are gone, and the skin was the only thing left to
        // hold the tree. A reference that is still set here points to a cycle of strong pointers;
        // which check fails first tells where to look.
        QVERIFY(skinRef.isNull());
        QVERIFY(rootRef.isNull());
        QVERIFY(childRef.isNull());
        QVERIFY(grandChildRef.isNull());
        QVERIFY(actionRef.isNull());
        QVERIFY(modifierRef.isNull());
        QVERIFY(blockRef.isNull());
        QVERIFY(filterRef.isNull());
    }

    // Unlike resetKeepsMarginsAndClearsRecords(), this test keeps only a weak reference to the
    // root, so reset() drops the last strong one. The child's link to its parent is weak too and
    // therefore reads as null afterwards instead of dangling.
    void resetFreesTheOldTree()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr child = createKind(SkinKind::Text, skin);
        skin->root->appendChild(child);
        const QWeakPointer<SkinElement> rootRef = skin->root;
        skin->reset();
        QVERIFY(rootRef.isNull());
        // The child outlives its parent only because the test holds it.
        QVERIFY(child->parentElement().isNull());
    }

    // The last two columns state which base classes a kind has; each row with box set also has
    // resizable set. The kinds are cast to int because QtTest checks that a value has exactly the
    // type of its column.
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("permeable");
        QTest::addColumn<bool>("handCursor");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<bool>("box");
        QTest::newRow("element") << int(SkinKind::Element) << false << false << false << false;
        QTest::newRow("resizeable") << int(SkinKind::Resizeable) << false << false << true << false;
        QTest::newRow("image") << int(SkinKind::Image) << false << false << true << false;
        QTest::newRow("button-has-hand-cursor") << int(SkinKind::Button) << false << true << true << false;
        QTest::newRow("nodeimage") << int(SkinKind::NodeImage) << false << false << true << false;
        QTest::newRow("map") << int(SkinKind::Map) << false << false << true << true;
        QTest::newRow("rectangle") << int(SkinKind::Rectangle) << false << false << true << true;
        QTest::newRow("text") << int(SkinKind::Text) << false << false << true << true;
        QTest::newRow("container-is-permeable") << int(SkinKind::Container) << true << false << true << false;
        QTest::newRow("scrollarea") << int(SkinKind::Scrollarea) << false << false << true << true;
        QTest::newRow("timer-is-permeable") << int(SkinKind::Timer) << true << false << true << false;
        QTest::newRow("hotspot") << int(SkinKind::Hotspot) << false << false << false << false;
        QTest::newRow("svg") << int(SkinKind::Svg) << false << false << true << false;
        QTest::newRow("external") << int(SkinKind::External) << false << false << true << true;
        QTest::newRow("mark") << int(SkinKind::Mark) << false << false << false << false;
        QTest::newRow("cloner-is-permeable") << int(SkinKind::Cloner) << true << false << true << false;
        QTest::newRow("video") << int(SkinKind::Video) << false << false << true << false;
        QTest::newRow("seekbar-has-hand-cursor") << int(SkinKind::Seekbar) << false << true << true << true;
        QTest::newRow("pdf") << int(SkinKind::Pdf) << false << false << true << true;
        QTest::newRow("lottie") << int(SkinKind::Lottie) << false << false << true << false;
        QTest::newRow("code") << int(SkinKind::Code) << false << false << true << false;
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, permeable);
        QFETCH(bool, handCursor);
        QFETCH(bool, resizable);
        QFETCH(bool, box);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = createKind(kind, skin);
        QCOMPARE(e->kind(), kind);
        // Each kind in the table must have a word in the vocabulary, so a kind added without one
        // fails here.
        QVERIFY(!SkinVocabulary::keyword(SkinEnum::ElementKind, kind).isEmpty());
        QCOMPARE(e->permeable, permeable);
        QCOMPARE(e->handCursor, handCursor);
        // The cast gives null when the element does not derive from the class, so comparing with
        // nullptr turns the class relation into the bool of the row.
        QCOMPARE(dynamic_cast<SkinElementResizable *>(e.data()) != nullptr, resizable);
        QCOMPARE(dynamic_cast<SkinElementAbstractRectangle *>(e.data()) != nullptr, box);
        // The base defaults every kind shares.
        QCOMPARE(e->alpha, 1.0f);
        QCOMPARE(e->scaleX, 1.0f);
        QCOMPARE(e->scaleY, 1.0f);
        QCOMPARE(e->center, 4);
        QCOMPARE(e->zIndex, -10000);
        QCOMPARE(e->keyCode, -1);
        QCOMPARE(e->tabIndex, -1);
        QVERIFY(e->visible);
        QVERIFY(!e->guiHide && !e->guiTreeClose && !e->guiLock);
        QCOMPARE(e->anchor, 0);
        QCOMPARE(e->xUnit(), int(SkinUnit::Pixels));
        QCOMPARE(e->yUnit(), int(SkinUnit::Pixels));
        QCOMPARE(e->xUnitSuffix(), QStringLiteral("px"));
        QVERIFY(!e->highlightColor.isValid());
    }

    // The elements live on the stack and get no self pointer, which is enough for reading
    // defaults. Do not put them into a tree or a shared pointer, which would try to delete them.
    void kindSpecificDefaults()
    {
        const SkinSPtr skin = newSkin();
        SkinElementMap map(skin);
        QVERIFY(!map.backgroundEnabled);
        QVERIFY(map.radarEnabled);
        QCOMPARE(map.radarSize, 250);
        QCOMPARE(map.radarColor, QColor(255, 0, 0));
        QCOMPARE(map.mapId, QStringLiteral("googleroadmap"));
        QCOMPARE(map.mapInitZoom, -1);

        SkinElementSeekbar seekbar(skin);
        QCOMPARE(seekbar.borderRadius, 3);
        QCOMPARE(seekbar.playheadColor, QColor(255, 0, 0));
        QCOMPARE(seekbar.downloadProgressColor, QColor(192, 192, 192));

        SkinElementScrollarea area(skin);
        QCOMPARE(area.innerWidthUnit, int(SkinUnit::Auto));
        QCOMPARE(area.innerHeightUnit, int(SkinUnit::Auto));
        QCOMPARE(area.scrollbarsWidth, 15);
        QCOMPARE(area.horizontalScrollbar, 2);
        QCOMPARE(area.scrollbarBackground, QColor(128, 128, 128));

        SkinElementRectangle rect(skin);
        QCOMPARE(rect.borderWidth, 1);
        QCOMPARE(rect.borderColor, QColor(0, 0, 0));
        QCOMPARE(rect.backgroundColor, QColor(255, 255, 255));
        QVERIFY(rect.backgroundEnabled);
        // The values per side start as -1 and as invalid colours, which differ from real settings
        // such as a width of 0 or black. The size is checked first because first() must not be
        // called on an empty list.
        QCOMPARE(rect.borderWidthSplitValues, QList<int>({-1, -1, -1, -1}));
        QCOMPARE(rect.borderColorSplitValues.size(), 4);
        QVERIFY(!rect.borderColorSplitValues.first().isValid());

        SkinElementText text(skin);
        QCOMPARE(text.text, QStringLiteral("text"));
        QCOMPARE(text.fontWeight, 13);
        // The stored weight is a number whose meaning comes from the vocabulary. Checking the word
        // as well as the 13 catches a reordered table that would leave the number unchanged but
        // give it another meaning.
        QCOMPARE(SkinVocabulary::keyword(SkinEnum::FontWeight, text.fontWeight), QStringLiteral("inherit"));

        SkinElementResizable sized(skin);
        QCOMPARE(sized.width, 100.0f);
        QCOMPARE(sized.height, 20.0f);

        SkinElementLottie lottie(skin);
        QCOMPARE(lottie.lottieBackground, QColor(0, 0, 0, 0));
        QCOMPARE(lottie.lottieScaling, 1);
        QVERIFY(lottie.lottieAutoPlay);

        SkinElementCloner cloner(skin);
        QCOMPARE(cloner.clonerRepeatUnit, int(SkinUnit::Rows));
        QVERIFY(cloner.clonerInheritTags && cloner.clonerSkipEmpty && cloner.clonerScrollToView);

        SkinElementTimer timer(skin);
        QCOMPARE(timer.timeout, 5000);
        SkinElementHotspot hotspot(skin);
        QCOMPARE(hotspot.distortDistance, 500.0f);
        SkinElementNodeImage nodeImage(skin);
        QCOMPARE(nodeImage.nodeImageFov, 70.0f);
        QCOMPARE(nodeImage.nodeImageThumbnailType, 6);
        QCOMPARE(nodeImage.images.size(), 1);
        QCOMPARE(nodeImage.images.first()->format, QStringLiteral("png"));
        QVERIFY(nodeImage.images.first()->data.isEmpty());
    }

    void imageCounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("images");
        QTest::newRow("image-has-one") << int(SkinKind::Image) << 1;
        QTest::newRow("button-has-three") << int(SkinKind::Button) << 3;
        QTest::newRow("nodeimage-has-one") << int(SkinKind::NodeImage) << 1;
    }
    void imageCounts()
    {
        QFETCH(int, kind);
        QFETCH(int, images);
        // The temporary skin is gone at the end of this statement. The element survives because it
        // holds the skin only weakly, and its image records belong to the element.
        const SkinElementSPtr e = createKind(kind, newSkin());
        const auto *image = dynamic_cast<SkinElementImage *>(e.data());
        // Buttons and node images pass this cast because their classes derive from
        // SkinElementImage; the pointer is used right after, so null has to stop the test here.
        QVERIFY(image);
        QCOMPARE(image->images.size(), images);
        for (const FhSkinImageSPtr &i : image->images) {
            QVERIFY(i);
            QCOMPARE(i->format, QStringLiteral("png"));
        }
        // Distinct records, never one record listed twice.
        QSet<FhSkinImage *> distinct;
        // The set keeps each address once. A button listing one record three times would pass the
        // size check above but give 1 here instead of 3.
        for (const FhSkinImageSPtr &i : image->images)
            distinct.insert(i.data());
        QCOMPARE(distinct.size(), images);
    }

    void appendChild()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr parent = createKind(SkinKind::Container, skin);
        QList<SkinElementSPtr> kids;
        for (int i = 0; i < 3; ++i) {
            kids << createKind(SkinKind::Rectangle, skin);
            // For a child that is new to the parent the return value is its index: 0, 1 and 2 in
            // this loop, then 3 for the fourth.
            QCOMPARE(parent->appendChild(kids.last()), i);
        }
        const SkinElementSPtr fourth = createKind(SkinKind::Text, skin);
        QCOMPARE(parent->appendChild(fourth), 3);
        QCOMPARE(fourth->parentElement(), parent);
        // Appending a present child moves it to the end and returns the count before the call.
        QCOMPARE(parent->appendChild(kids[0]), 4);
        // The moved child sits at index 3, although the call returned 4. Do not use the return
        // value as an index when the child may already be in the list.
        QCOMPARE(parent->children, QList<SkinElementSPtr>({kids[1], kids[2], fourth, kids[0]}));
    }

    // setParent() takes the element out of its old parent's list and inserts it at the given
    // position in the new one. Here x leaves a, which becomes empty, and goes to position 0 of b,
    // ahead of y, with its parent link updated.
    void setParentMovesAndInserts()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr a = createKind(SkinKind::Container, skin);
        const SkinElementSPtr b = createKind(SkinKind::Container, skin);
        const SkinElementSPtr x = createKind(SkinKind::Image, skin);
        const SkinElementSPtr y = createKind(SkinKind::Image, skin);
        a->appendChild(x);
        b->appendChild(y);
        x->setParent(b, 0);
        QVERIFY(a->children.isEmpty());
        QCOMPARE(b->children, QList<SkinElementSPtr>({x, y}));
        QCOMPARE(x->parentElement(), b);
    }

    // Both elements outlive their skin because the test holds them. appendChild() then changes
    // nothing and returns 0, which is also the index of a successful first append, so the return
    // value alone does not tell the cases apart; the list and the parent link are checked for that
    // reason.
    void treeOperationsWithoutSkin()
    {
        SkinElementSPtr parent, child;
        {
            const SkinSPtr skin = newSkin();
            parent = createKind(SkinKind::Container, skin);
            child = createKind(SkinKind::Image, skin);
        }
        QVERIFY(parent->skinPointer().isNull());
        QCOMPARE(parent->appendChild(child), 0);
        QVERIFY(parent->children.isEmpty());
        QVERIFY(child->parentElement().isNull());
    }

    // The copy constructor copies the lists of shared pointers, not the elements and actions
    // behind them. Editing a child through the copy thus changes the source's child as well, as
    // the renamed c1 shows. Code that needs an independent tree must copy the children itself.
    void copySharesChildren()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr source = createKind(SkinKind::Container, skin);
        source->id = QStringLiteral("box");
        const SkinElementSPtr c1 = createKind(SkinKind::Text, skin);
        const SkinElementSPtr c2 = createKind(SkinKind::Image, skin);
        source->appendChild(c1);
        source->appendChild(c2);
        source->actions << SkinElementActionSPtr::create(source);
        // The copy constructor needs the concrete class. The static cast is valid because
        // createKind() made a SkinElementContainer for this kind.
        const auto &container = static_cast<const SkinElementContainer &>(*source);
        SkinElementContainer copy(container);
        QCOMPARE(copy.id, QStringLiteral("box"));
        QCOMPARE(copy.children, source->children);
        QCOMPARE(copy.actions, source->actions);
        QCOMPARE(copy.selfPointer(), source); // until the copy gets its own
        copy.children[0]->id = QStringLiteral("edited");
        QCOMPARE(c1->id, QStringLiteral("edited"));
    }

    // Covers what the copy constructors of single kinds do differently from a plain copy of every
    // field: some values start afresh, and records held through pointers are duplicated.
    void copiesWithOwnRecords()
    {
        const SkinSPtr skin = newSkin();
        SkinElementResizable sized(skin);
        sized.aspectRatio = 1.5f;
        sized.width = 42;
        SkinElementResizable sizedCopy(sized);
        // The aspect ratio goes back to 0 in the copy, while the width of 42 is carried over.
        QCOMPARE(sizedCopy.aspectRatio, 0.0f);
        QCOMPARE(sizedCopy.width, 42.0f);

        SkinElementNodeImage node(skin);
        node.nodeImageNodeId = QStringLiteral("node3");
        node.nodeImageView = 2;
        node.timestamp = QDateTime::fromSecsSinceEpoch(1000);
        node.thumbnailCache.insert(QStringLiteral("node3"), "bytes");
        SkinElementNodeImage nodeCopy(node);
        QCOMPARE(nodeCopy.nodeImageNodeId, QStringLiteral("node3"));
        QCOMPARE(nodeCopy.nodeImageView, 2);
        QCOMPARE(nodeCopy.timestamp, node.timestamp);
        // The settings of the node image are copied but its thumbnail cache starts empty. The
        // Lottie element below behaves alike: the data is copied, the preview image is not.
        QVERIFY(nodeCopy.thumbnailCache.isEmpty());

        SkinElementLottie lottie(skin);
        lottie.lottieData = "{\"v\":1}";
        lottie.lottiePreview = opaqueImage();
        SkinElementLottie lottieCopy(lottie);
        QCOMPARE(lottieCopy.lottieData, lottie.lottieData);
        QVERIFY(lottieCopy.lottiePreview.isNull());

        // Allocated on the heap so that it can be deleted before the copy is read. If the copy had
        // taken over the plain pointers instead of duplicating the records, the checks below would
        // read freed memory.
        auto *code = new SkinElementCode(skin);
        code->codeExternalFiles << new SkinExternalFile{1, QStringLiteral("https://example.org/a.css")};
        code->codeLocalFiles << new SkinLocalFile{QStringLiteral("a.js"), "alert(1)"};
        SkinElementCode codeCopy(*code);
        delete code;
        QCOMPARE(codeCopy.codeExternalFiles.size(), 1);
        QCOMPARE(codeCopy.codeExternalFiles[0]->url, QStringLiteral("https://example.org/a.css"));
        QCOMPARE(codeCopy.codeExternalFiles[0]->fileType, 1);
        QCOMPARE(codeCopy.codeLocalFiles[0]->data, QByteArray("alert(1)"));

        SkinElementButton button(skin);
        button.images[1]->setPicture(opaqueImage());
        SkinElementButton buttonCopy(button);
        QCOMPARE(buttonCopy.images.size(), 3);
        // Different records with equal pictures: the copy has its own record, so setting its
        // format to jpg below leaves the original at png.
        QVERIFY(buttonCopy.images[1] != button.images[1]);
        QCOMPARE(buttonCopy.images[1]->image(), button.images[1]->image());
        buttonCopy.images[0]->format = QStringLiteral("jpg");
        QCOMPARE(button.images[0]->format, QStringLiteral("png"));
    }

    void codeIsNotInHtml5_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("left");
        QTest::newRow("plain-code-is-output") << QStringLiteral("code1") << false << false;
        QTest::newRow("pre-prefix-is-left-out") << QStringLiteral("_pre_init") << false << true;
        QTest::newRow("prefix-is-case-sensitive") << QStringLiteral("_PRE_init") << false << false;
        QTest::newRow("flag-leaves-out") << QStringLiteral("code1") << true << true;
    }
    // Either condition suffices: the flag, or an id with the prefix. The id _pre_init is left out
    // although its flag is false, and code1 is left out only in the row that sets the flag.
    void codeIsNotInHtml5()
    {
        QFETCH(QString, id);
        QFETCH(bool, flag);
        QFETCH(bool, left);
        const SkinSPtr skin = newSkin();
        SkinElementCode code(skin);
        code.id = id;
        code.notInHTML5 = flag;
        QCOMPARE(code.isNotInHtml5(), left);
        SkinElementRectangle rect(skin);
        rect.id = id;
        QVERIFY(!rect.isNotInHtml5()); // only code elements know the prefix
    }

    // Tests the conversion from an image to a button, which has three pictures where the image has
    // one. The image's picture goes into the first record, as a record of its own, and the other
    // two stay empty.
    void imageBecomesButton()
    {
        const SkinSPtr skin = newSkin();
        SkinElementImage image(skin);
        image.id = QStringLiteral("logo");
        image.handCursor = false;
        image.altText = QStringLiteral("Logo");
        image.images[0]->setPicture(opaqueImage());
        image.images[0]->sourceFile = QStringLiteral("/tmp/logo.png");
        SkinElementButton button(image);
        QCOMPARE(button.kind(), int(SkinKind::Button));
        QCOMPARE(button.id, QStringLiteral("logo"));
        QCOMPARE(button.altText, QStringLiteral("Logo"));
        // A button made from scratch has the hand cursor on, so false here shows that the image's
        // setting replaced the button's default.
        QVERIFY(!button.handCursor);
        QCOMPARE(button.images.size(), 3);
        QCOMPARE(button.images[0]->image(), image.images[0]->image());
        QCOMPARE(button.images[0]->sourceFile, QStringLiteral("/tmp/logo.png"));
        QVERIFY(button.images[0] != image.images[0]);
        QVERIFY(button.images[1]->image().isNull() && button.images[2]->image().isNull());
    }

    // The conversion from an SVG keeps id, position, size, units, alpha, children and actions.
    // Unlike the conversion from an image, it drops the alternative text, and it leaves all three
    // pictures empty even though the SVG holds a rendered one.
    void svgBecomesButton()
    {
        const SkinSPtr skin = newSkin();
        SkinElementSvg svg(skin);
        svg.id = QStringLiteral("icon");
        svg.x = 12;
        svg.y = 7;
        svg.setXUnit(SkinUnit::Percent);
        svg.width = 33;
        svg.heightUnit = SkinUnit::Percent;
        svg.alpha = 0.5f;
        svg.altText = QStringLiteral("Icon");
        svg.svgNormal = "<svg/>";
        svg.renderedNormal = opaqueImage();
        const SkinElementSPtr child = createKind(SkinKind::Text, skin);
        svg.children << child;
        // An action needs a shared pointer to its owner, and svg is on the stack without one, so
        // the child serves as owner. Only the copying of the list matters here.
        svg.actions << SkinElementActionSPtr::create(child);
        SkinElementButton button(svg);
        QCOMPARE(button.id, QStringLiteral("icon"));
        // Position is compared with a double and size with a float, matching the types of the
        // fields, since QCOMPARE does not mix the two.
        QCOMPARE(button.x, 12.0);
        QCOMPARE(button.y, 7.0);
        QCOMPARE(button.xUnit(), int(SkinUnit::Percent));
        QCOMPARE(button.width, 33.0f);
        QCOMPARE(button.heightUnit, int(SkinUnit::Percent));
        QCOMPARE(button.alpha, 0.5f);
        QCOMPARE(button.children, svg.children);
        QCOMPARE(button.actions, svg.actions);
        QVERIFY(button.altText.isEmpty());
        QCOMPARE(button.quality, 90);
        QCOMPARE(button.images.size(), 3);
        for (const FhSkinImageSPtr &i : button.images)
            QVERIFY(i->image().isNull() && i->data.isEmpty());
    }
};

// Starts a QCoreApplication without a GUI. QImage works that way, but a test that uses QPixmap or
// fonts would need QTEST_MAIN. The moc include below is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_SkinDocument)
#include "tst_skindocument.moc"
