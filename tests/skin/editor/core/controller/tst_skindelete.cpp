// Deleting the selection, converting images and SVG elements to buttons and
// resetting image sizes: what the tree, the selection and the history show,
// each step undone and redone and the skin compared by value.

#include "windowtestsupport.h"

#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QSignalSpy>
#include <QtTest>

using ControllerTest::checkStep;
using ControllerTest::skinValue;
using ControllerTest::WindowEditor;
using SkinDocTest::add;

namespace {

// The ids come in list order, so comparing the result checks the order of siblings as well as
// which elements are there.
QStringList idsOf(const QList<SkinElementSPtr> &elements)
{
    QStringList ids;
    for (const SkinElementSPtr &e : elements)
        ids << e->id;
    return ids;
}

// Filled with one colour so that no pixel is left uninitialised; QImage does not clear the memory
// it allocates.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
}

// The red rectangle covers the whole 40 by 20 view, so a pixel read from the middle of the drawn
// image must be pure red, at whatever scale it was drawn. The width and height attributes are also
// the size that a reset is expected to give.
const QByteArray svgData = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\" width=\"40\" height=\"20\">"
                           "<rect width=\"40\" height=\"20\" fill=\"#ff0000\"/></svg>";

} // namespace

// The slots share a pattern: build the tree directly, select, run one controller call, mostly
// through checkStep, then look at the result. The checks that follow checkStep expect the step to
// be applied, so an explicit undo comes before looking at the old state.
class tst_SkinDelete : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { skinVocabularyTables(); }

    // The child is selected before its container. Deleting the container already takes the child
    // along, so the macro must hold one command only; a second one for the child would remove it
    // from its parent and change what undo has to rebuild.
    void containerWithSelectedChildIsOneCommand()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        const auto container = add(root, SkinKind::Container, QStringLiteral("Box"), 10, 10, 200, 100);
        const auto child = add(container, SkinKind::Rectangle, QStringLiteral("Inner"), 5, 5, 50, 20);
        add(root, SkinKind::Rectangle, QStringLiteral("Other"), 300, 10, 50, 20);
        editor.select({child, container});
        QSignalSpy changed(editor.controller.data(), &FhSkinController::signalSelectionChanged);
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotDeleteSelectedElements(); });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Delete Elements"));
        QCOMPARE(editor.stack()->command(0)->childCount(), 1);
        // One signal is expected over the whole of checkStep, not one for each selected element.
        QCOMPARE(changed.count(), 1);
        QVERIFY(editor.document->selectedElements.isEmpty());
        QCOMPARE(idsOf(root->children), QStringList{QStringLiteral("Other")});
        editor.stack()->undo();
        // The box has to return in front of its sibling, with the child still inside it and still
        // pointing to it as its parent.
        QCOMPARE(idsOf(root->children), (QStringList{QStringLiteral("Box"), QStringLiteral("Other")}));
        // The cast gives both sides of the comparison the same pointer type, which QCOMPARE needs.
        QCOMPARE(child->parentElement(), container.staticCast<SkinElement>());
        QCOMPARE(container->children.size(), 1);
    }

    void siblingsComeBackInTheirOrder()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        QList<SkinElementSPtr> five;
        for (int i = 1; i <= 5; ++i)
            five << add(root, SkinKind::Rectangle, QStringLiteral("R%1").arg(i), i * 10, 0, 10, 10);
        const QStringList order = idsOf(root->children);
        // Selects R4, R1 and R3, on purpose not in tree order. R2 and R5 remain after the
        // deletion. Undo must place the three by their old positions and not by the order of
        // selection, or the siblings would come back shuffled and be drawn in another order.
        editor.select({five[3], five[0], five[2]});
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotDeleteSelectedElements(); });
        QCOMPARE(idsOf(root->children), (QStringList{QStringLiteral("R2"), QStringLiteral("R5")}));
        editor.stack()->undo();
        QCOMPARE(idsOf(root->children), order);
    }

    // A single element is named in the text of the step. In the second half an element is active
    // but not selected: deletion goes by the selection, so the element stays, yet the active
    // element is cleared and the change of selection is signalled once.
    void oneElementNamesItAndNothingSelectedPushesNothing()
    {
        WindowEditor editor;
        const auto e = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("Lonely"), 0, 0, 10, 10);
        editor.select({e});
        editor.controller->slotDeleteSelectedElements();
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Delete Element \"Lonely\""));

        editor.stack()->undo();
        editor.document->deselectAll();
        editor.document->setActiveElement(e);
        QSignalSpy changed(editor.controller.data(), &FhSkinController::signalSelectionChanged);
        const int count = editor.stack()->count();
        editor.controller->slotDeleteSelectedElements();
        QCOMPARE(editor.stack()->count(), count);
        QVERIFY(!editor.document->activeElement());
        QCOMPARE(changed.count(), 1);
    }

    // The image stands between two siblings and has two children, so the conversion must keep its
    // index, its id and the order of its children, and give the children the button as their new
    // parent.
    void imageWithChildrenBecomesTheSameButtonOnEveryRedo()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        add(root, SkinKind::Rectangle, QStringLiteral("Before"), 0, 0, 10, 10);
        const auto image = add<SkinElementImage>(root, SkinKind::Image, QStringLiteral("Pic"), 20, 30, 64, 32);
        image->images.first()->setImage(picture(64, 32));
        image->quality = 70;
        add(image, SkinKind::Text, QStringLiteral("Label"), 1, 1, 30, 10);
        add(image, SkinKind::Rectangle, QStringLiteral("Frame"), 2, 2, 30, 10);
        add(root, SkinKind::Rectangle, QStringLiteral("After"), 0, 0, 10, 10);
        editor.select({image});
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotConvertSelectedToButton(); });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Convert Image \"Pic\" to Button"));
        const SkinElementSPtr button = root->children.at(1);
        QCOMPARE(button->kind(), int(SkinKind::Button));
        QCOMPARE(button->id, QStringLiteral("Pic"));
        QCOMPARE(idsOf(button->children), (QStringList{QStringLiteral("Label"), QStringLiteral("Frame")}));
        QCOMPARE(button->children.first()->parentElement(), button);
        const auto *b = static_cast<SkinElementButton *>(button.data());
        // The button has three images. The picture goes into the first, and the second stays null
        // because an image element has no other state to offer.
        QCOMPARE(b->images.size(), 3);
        QCOMPARE(b->images[0]->image().size(), QSize(64, 32));
        QVERIFY(b->images[1]->image().isNull());
        QCOMPARE(b->quality, 70);
        QCOMPARE(editor.document->activeElement(), button);
        QCOMPARE(editor.document->selectedElements, QList<SkinElementSPtr>{button});

        editor.stack()->undo();
        // Undo brings back the original image object with its children and makes it active again.
        // Redo must then insert the button made the first time: later steps in the history may
        // hold pointers to it, and a new object would leave them working on an element outside the
        // tree.
        QCOMPARE(root->children.at(1), image.staticCast<SkinElement>());
        QCOMPARE(idsOf(image->children), (QStringList{QStringLiteral("Label"), QStringLiteral("Frame")}));
        QCOMPARE(editor.document->activeElement(), image.staticCast<SkinElement>());
        editor.stack()->redo();
        QCOMPARE(root->children.at(1), button);
    }

    void onlyImagesAndNodeImagesConvert()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        const auto node = add(root, SkinKind::NodeImage, QStringLiteral("Node"), 0, 0, 40, 40);
        const auto button = add(root, SkinKind::Button, QStringLiteral("Btn"), 0, 0, 40, 40);
        const auto text = add(root, SkinKind::Text, QStringLiteral("Txt"), 0, 0, 40, 40);
        // Three elements are selected but only the node image is converted, so the macro has one
        // child. The plural in its text follows the number selected, not the number converted. The
        // button that was there already stays the same object.
        editor.select({node, button, text});
        editor.controller->slotConvertSelectedToButton();
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Convert Images to Buttons"));
        QCOMPARE(editor.stack()->command(0)->childCount(), 1);
        QCOMPARE(root->children.at(0)->kind(), int(SkinKind::Button));
        QCOMPARE(root->children.at(1), button);

        // Nothing to convert still leaves the step.
        editor.select({text});
        const QByteArray before = skinValue(editor.document);
        editor.controller->slotConvertSelectedSVGToButton();
        QCOMPARE(editor.stack()->count(), 2);
        // The text is built from the selected element alone, which is why it speaks of an SVG
        // although a text element is selected.
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Convert SVG \"Txt\" to Button"));
        QCOMPARE(skinValue(editor.document), before);
    }

    // The fractional sizes show the order of the arithmetic. Doubling first gives 81.2 by 40.4 and
    // then 81 by 40; cutting 40.6 to 40 or rounding it to 41 before doubling would give 80 or 82.
    void svgStatesAreDrawnAtTwiceTheSize()
    {
        WindowEditor editor;
        const auto svg = add<SkinElementSvg>(editor.document->root, SkinKind::Svg, QStringLiteral("Vector"), 5, 5);
        svg->setWidth(40.6f, true);
        svg->setHeight(20.2f, true);
        svg->svgNormal = svgData;
        svg->svgActive = svgData;
        svg->altText = QStringLiteral("gone");
        editor.select({svg});
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotConvertSelectedSVGToButton(); });
        const auto *b = dynamic_cast<SkinElementButton *>(editor.document->root->children.first().data());
        QVERIFY(b);
        QCOMPARE(b->images[0]->image().size(), QSize(81, 40));
        // No SVG was set for this state, so its image stays null and is not filled from another
        // state.
        QVERIFY(b->images[1]->image().isNull());
        QCOMPARE(b->images[2]->image().size(), QSize(81, 40));
        // Close to the centre of the 81 by 40 image, well away from edges that smoothing could
        // blend.
        QCOMPARE(b->images[0]->image().pixelColor(40, 20), QColor(255, 0, 0));
        QCOMPARE(b->images[0]->format, QStringLiteral("png"));
        // The alternative text is not carried over to the button, and the quality is set to 90.
        QCOMPARE(b->altText, QString());
        QCOMPARE(b->quality, 90);
    }

    void resetImageSize_data()
    {
        QTest::addColumn<bool>("half");
        QTest::addColumn<int>("widthUnit");
        QTest::addColumn<float>("oldWidth");
        QTest::addColumn<float>("newWidth");
        QTest::addColumn<float>("newHeight");
        // Half of 301 is 150 in whole numbers. Half of 9 is 4, which is below 6, so the height is
        // not changed and stays at the 30 it was created with.
        QTest::newRow("half-301-by-9-keeps-the-height-below-6") << true << 1 << 50.0f << 150.0f << 30.0f;
        QTest::newRow("full-size") << false << 0 << 20.0f << 301.0f << 9.0f;
        // Undo must give back a size of 5 or less as well.
        QTest::newRow("undo-restores-a-small-percent-width") << false << 1 << 4.0f << 301.0f << 9.0f;
    }

    void resetImageSize()
    {
        QFETCH(bool, half);
        QFETCH(int, widthUnit);
        QFETCH(float, oldWidth);
        QFETCH(float, newWidth);
        QFETCH(float, newHeight);
        WindowEditor editor;
        const auto image = add<SkinElementImage>(editor.document->root, SkinKind::Image, QStringLiteral("Pic"), 0, 0,
                                                 oldWidth, 30);
        image->widthUnit = widthUnit;
        image->images.first()->setImage(picture(301, 9));
        editor.select({image});
        // The reset also puts both units back to 0, because the new numbers are pixels; keeping
        // the old unit would give them another meaning.
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotResetImageSize(half); });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Reset Image Size"));
        QCOMPARE(image->width, newWidth);
        QCOMPARE(image->height, newHeight);
        QCOMPARE(image->widthUnit, 0);
        QCOMPARE(image->heightUnit, 0);
        editor.stack()->undo();
        QCOMPARE(image->width, oldWidth);
        QCOMPARE(image->height, 30.0f);
        // Size and unit must come back together. In the last row the width of 4 is small enough to
        // be refused as a new size, but undo has to restore it all the same.
        QCOMPARE(image->widthUnit, widthUnit);
    }

    // Three elements are selected and two commands result: the text has no picture to take a size
    // from. The SVG gets 40 by 20 from its own data, the image 64 by 48 from its picture.
    void resetSkipsElementsWithoutPicture()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        const auto image = add<SkinElementImage>(root, SkinKind::Image, QStringLiteral("Pic"), 0, 0, 20, 20);
        image->images.first()->setImage(picture(64, 48));
        const auto text = add(root, SkinKind::Text, QStringLiteral("Txt"), 0, 0, 20, 20);
        const auto svg = add<SkinElementSvg>(root, SkinKind::Svg, QStringLiteral("Vec"), 0, 0, 20, 20);
        svg->svgNormal = svgData;
        editor.select({image, text, svg});
        editor.controller->slotResetImageSize(false);
        QCOMPARE(editor.stack()->command(0)->childCount(), 2);
        QCOMPARE(svg->width, 40.0f);
        QCOMPARE(svg->height, 20.0f);
        QCOMPARE(image->width, 64.0f);
    }
};

// Starts a GUI application and not just the core one, so a platform plugin has to be available
// where the test runs.
QTEST_MAIN(tst_SkinDelete)
#include "tst_skindelete.moc"
