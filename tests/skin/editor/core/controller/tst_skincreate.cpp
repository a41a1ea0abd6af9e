// Element creation from the canvas tools: ids, parents and positions, the
// same element on redo, wrapping the selection, the hidden-while-inactive
// timer, and elements made from image, SVG and Lottie files chosen through
// the window's file chooser.

#include "controllertestsupport.h"

#include "skineditorhost.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementrectangle.h"
#include "skinelementsvg.h"
#include "skinvocabulary.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using SkinDocTest::add;
using Tools = SkinEditorTools;

namespace {

// The editor window as the controller sees it: answers file choosers with
// prepared files.
class FakeWindow : public QObject, public SkinEditorHost
{
public:
    // The fake can return itself because it is a QObject as well as a host. It declares no signals
    // or slots, so it needs no Q_OBJECT macro.
    QObject *dialogOwner() override { return this; }
    QString lastFolder() const override { return folder; }
    // Answers at once instead of showing a dialog. Title and filter are logged as one string
    // joined by a bar, so a test can check both and also the number of calls with a single
    // comparison. An answer list left empty acts as a cancelled dialog.
    QStringList chooseFiles(const QString &title, const QString &filter, const QString &) override
    {
        asked << title + QLatin1Char('|') + filter;
        return answer;
    }
    int displayState() const override { return 0; }
    SkinEditorTools::ElementTool currentTool() const override { return Tools::ToolSelect; }

    QString folder;
    QStringList answer;
    QStringList asked;
};

// The order of the members matters. The controller is built from the document and the address of
// the window, so both must be declared before it. Members are destroyed in reverse, so the window
// also outlives this struct's hold on the controller.
struct WindowEditor {
    FakeWindow window;
    SkinModel2SPtr document = SkinDocTest::newDocument();
    QSharedPointer<FhSkinController> controller{new FhSkinController(document, &window)};
    QUndoStack *stack() const { return controller->undoStack(); }
};

} // namespace

class tst_SkinCreate : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Writes a plain red PNG of the given size into the temporary folder and returns its path.
    // Only the size and the path matter to the tests, which compare them with the elements made
    // from the file.
    QString png(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = m_dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        return ControllerTest::writeFile(m_dir.filePath(name), bytes);
    }

private slots:
    void initTestCase()
    {
        skinVocabularyTables();
        QVERIFY(m_dir.isValid());
    }

    // The text element goes straight into the tree and not through the history, so undoing the
    // creation must leave it where it is. The active element is cleared first because a new
    // element without a given parent would otherwise become its child.
    void rectangleInAnEmptySkin()
    {
        ControllerTest::Editor editor;
        const SkinElementSPtr before = add(editor.document->root, SkinKind::Text, "before");
        editor.document->setActiveElement(SkinElementSPtr());
        // The spy is set up after the preparations, so that the count covers the creation alone.
        QSignalSpy selection(editor.controller.data(), &FhSkinController::signalSelectionChanged);
        editor.controller->slotCreateElement(Tools::ToolRectangle, 30, 40, 200, 50);
        QCOMPARE(selection.count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Rectangle"));
        const SkinElementSPtr r = editor.document->root->children.last();
        QCOMPARE(r->id, QStringLiteral("Rectangle 1"));
        QCOMPARE(r->x, 30.0);
        QCOMPARE(r->pixelWidth(), 200.0f);
        QCOMPARE(editor.document->selectedElements, QList<SkinElementSPtr>{r});
        QCOMPARE(editor.document->activeElement(), r);
        editor.stack()->undo();
        QCOMPARE(editor.document->root->children, QList<SkinElementSPtr>{before});
        QVERIFY(editor.document->selectedElements.isEmpty());
        editor.stack()->redo();
        // The shared pointers are compared, so redo has to put back the very same object and not
        // an equal one. Its id must stay as it was too; taking a fresh number on redo would break
        // later steps that refer to the element.
        QCOMPARE(editor.document->root->children.last(), r);
        QCOMPARE(r->id, QStringLiteral("Rectangle 1"));
    }

    void parentIsGivenOrActiveElsewiseRoot()
    {
        ControllerTest::Editor editor;
        const SkinElementSPtr box = add(editor.document->root, SkinKind::Container, "box", 100, 50, 300, 300);
        editor.document->setOpenedContainer(box);
        // The position is given on the canvas and stored relative to the parent: 130 - 100 = 30
        // across and 60 - 50 = 10 down for a box at 100, 50.
        editor.controller->slotCreateElement(Tools::ToolText, 130, 60, 50, 20, editor.document->openedContainer());
        QCOMPARE(box->children.size(), 1);
        QCOMPARE(box->children.first()->x, 30.0);
        QCOMPARE(box->children.first()->y, 10.0);
        // Without a parent given, the active element (the new text) receives the next one.
        editor.controller->slotCreateElement(Tools::ToolHotspot, 140, 70, 0, 0);
        QCOMPARE(box->children.first()->children.size(), 1);
        // Sizes of 5 or less keep the kind's default.
        editor.document->setActiveElement(SkinElementSPtr());
        // Both sides are 4, so the drawn size is dropped and the width becomes 100. The active
        // element was cleared before, which sends the video to the root and not into the text.
        editor.controller->slotCreateElement(Tools::ToolVideo, 0, 0, 4, 4);
        QCOMPARE(editor.document->root->children.last()->pixelWidth(), 100.0f);
        QCOMPARE(editor.document->root->children.last()->id, QStringLiteral("Video 1"));
    }

    // The opened container is state of the document, outside the element tree. Undo takes the
    // cloner out of the tree, so it has to reset both the pointer and the flag, or the editor
    // would go on working inside an element that the skin no longer has.
    void undoingTheOpenedContainerClosesIt()
    {
        ControllerTest::Editor editor;
        editor.controller->slotCreateElement(Tools::ToolCloner, 0, 0, 100, 100);
        const SkinElementSPtr cloner = editor.document->root->children.last();
        editor.document->setOpenedContainer(cloner);
        editor.stack()->undo();
        QVERIFY(!editor.document->openedContainer());
        QVERIFY(!editor.document->containerOpened);
    }

    void containerWrapsTheSelection_data()
    {
        QTest::addColumn<double>("left");
        QTest::newRow("on-the-canvas") << 20.0;
        // A box from fixed limits of +-10000 would start at 10000 here.
        QTest::newRow("far-off-the-canvas") << 12000.0;
    }

    // With left = 20, a covers 20 to 70 across and 30 to 80 down, and b covers 120 to 140 and 10
    // to 30. The box around both therefore starts at 20, 10 and measures 120 by 70. The group sits
    // at 0, 0, so its own position adds nothing to these numbers.
    void containerWrapsTheSelection()
    {
        QFETCH(double, left);
        ControllerTest::Editor editor;
        const SkinElementSPtr group = add(editor.document->root, SkinKind::Container, "group", 0, 0, 640, 480);
        const SkinElementSPtr a = add(group, SkinKind::Container, "a", left, 30, 50, 50);
        const SkinElementSPtr b = add(group, SkinKind::Container, "b", left + 100, 10, 20, 20);
        editor.document->addToSelection(a);
        editor.document->addToSelection(b);
        QSignalSpy deselect(editor.controller.data(), &FhSkinController::signalDeselect);
        // The rectangle passed here is not used for the result: with elements selected, the
        // container takes its place and size from them.
        editor.controller->slotCreateElement(Tools::ToolContainer, 0, 0, 10, 10);
        QCOMPARE(deselect.count(), 1);
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Container"));
        const auto box = group->children.last().dynamicCast<SkinElementResizable>();
        QCOMPARE(box->id, QStringLiteral("Container 1"));
        QCOMPARE(box->pixelX(), float(left));
        QCOMPARE(box->pixelY(), 10.0f);
        QCOMPARE(box->pixelWidth(), 120.0f);
        QCOMPARE(box->pixelHeight(), 70.0f);
        // The wrapped elements keep their order inside the box, and the checks after this one show
        // that they also keep their pixel positions, although their parent has changed.
        QCOMPARE(box->children, (QList<SkinElementSPtr>{a, b}));
        QCOMPARE(a->pixelX(), float(left));
        QCOMPARE(b->pixelY(), 10.0f);
        QCOMPARE(editor.document->selectedElements, QList<SkinElementSPtr>{box});
        // Creating the box and moving both elements into it is one entry of the history, so a
        // single undo must return the elements to the group, in order and with their old
        // coordinates.
        editor.stack()->undo();
        QCOMPARE(group->children, (QList<SkinElementSPtr>{a, b}));
        QCOMPARE(a->x, left);
    }

    // Creating a timer also gives it a logic block on its visibility, with one expression that
    // sets the value false when the condition compares equal to false. The block belongs to the
    // same step, so one undo removes timer and block together.
    void timerIsHiddenWhileInactive()
    {
        ControllerTest::Editor editor;
        editor.controller->slotCreateElement(Tools::ToolTimer, 0, 0, 50, 50);
        const SkinElementSPtr timer = editor.document->root->children.last();
        QCOMPARE(timer->logicBlocks.size(), 1);
        const SkinElementLogicBlockSPtr lb = timer->logicBlocks.first();
        QCOMPARE(lb->logicProperty, int(SkinLogicProperty::Visible));
        QCOMPARE(lb->expressions.size(), 1);
        QCOMPARE(lb->expressions.first()->newValue, QStringLiteral("false"));
        const SkinElementLogicConditionSPtr condition = lb->expressions.first()->conditions.first();
        QCOMPARE(condition->logicTrigger, 10);
        QCOMPARE(condition->compareValue, QStringLiteral("false"));
        editor.stack()->undo();
        QVERIFY(editor.document->root->children.isEmpty());
    }

    void imagesFromFiles()
    {
        WindowEditor editor;
        editor.window.folder = QStringLiteral("/start/here");
        // The third path is never written to disk. The files are placed 10 further right and down
        // one after another: 100, 50, then 110, 60, then 120, 70 for the missing file, then 130,
        // 80. Only three elements come out of the four paths.
        editor.window.answer = {png("a.png", 30, 20), png("b.png", 40, 25), m_dir.filePath("missing.png"),
                                png("c.png", 50, 30)};
        // A size of zero lets the picture decide, so the last element is 50 wide like its file.
        editor.controller->slotCreateElement(Tools::ToolImage, 100, 50, 0, 0);
        // The log holds exactly one entry: the chooser is asked once for all the files, and the
        // elements made from them share one step.
        QCOMPARE(editor.window.asked,
                 QStringList{"Import New Images|Images (*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)"});
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Image Elements"));
        const QList<SkinElementSPtr> made = editor.document->root->children;
        QCOMPARE(made.size(), 3);
        QCOMPARE(made[0]->x, 100.0);
        QCOMPARE(made[1]->y, 60.0);
        QCOMPARE(made[2]->x, 130.0); // the missing file used up its offset
        QCOMPARE(made[2]->pixelWidth(), 50.0f);
        const auto first = made[0].dynamicCast<SkinElementImage>();
        QCOMPARE(first->images.first()->sourceFile, editor.window.answer.first());
        QCOMPARE(first->imageFormat, 2);
        QCOMPARE(made[1]->id, QStringLiteral("Image 2"));
        editor.stack()->undo();
        QVERIFY(editor.document->root->children.isEmpty());
    }

    // The answer list is empty here, as after a cancelled dialog. Neither a history entry nor a
    // selection signal may result, since nothing in the skin has changed.
    void cancelledOrWindowlessFileToolsDoNothing()
    {
        WindowEditor editor;
        QSignalSpy selection(editor.controller.data(), &FhSkinController::signalSelectionChanged);
        editor.controller->slotCreateElement(Tools::ToolButton, 0, 0, 0, 0);
        QCOMPARE(editor.stack()->count(), 0);
        QCOMPARE(selection.count(), 0);

        // An editor without a window has nobody to ask for files, so the tool must return without
        // a step.
        ControllerTest::Editor windowless;
        windowless.controller->slotCreateElement(Tools::ToolSvg, 0, 0, 0, 0);
        QCOMPARE(windowless.stack()->count(), 0);
    }

    // The longer side is brought down to 1024 and the other follows by the same factor: 1024 /
    // 4000 = 0.256, and 1000 * 0.256 = 256.
    void largeSvgIsScaledToFit()
    {
        WindowEditor editor;
        editor.window.answer = {file("big.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4000' height='1000' "
                                                "viewBox='0 0 4000 1000'><rect width='4000' height='1000'/></svg>")};
        editor.controller->slotCreateElement(Tools::ToolSvg, 0, 0, 0, 0);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create SVG Element"));
        const auto svg = editor.document->root->children.last().dynamicCast<SkinElementSvg>();
        QCOMPARE(svg->pixelWidth(), 1024.0f);
        QCOMPARE(svg->pixelHeight(), 256.0f);
        QVERIFY(!svg->svgNormal.isEmpty());
    }

    // The size is found even when other text surrounds the JSON object, and the stored data keeps
    // that text, as the check of the first six bytes shows.
    void lottieTakesTheAnimationSize()
    {
        WindowEditor editor;
        // The order of the two files matters: the second has no width or height and depends on the
        // 320 by 240 read from the first.
        editor.window.answer = {file("one.json", "prefix {\"v\":\"5\",\"w\":320,\"h\":240,\"layers\":[]} suffix"),
                                file("two.json", "{\"v\":\"5\"}")};
        editor.controller->slotCreateElement(Tools::ToolLottie, 0, 0, 0, 0);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Lottie Animation Elements"));
        const auto one = editor.document->root->children.at(0).dynamicCast<SkinElementLottie>();
        const auto two = editor.document->root->children.at(1).dynamicCast<SkinElementLottie>();
        QCOMPARE(one->pixelWidth(), 320.0f);
        QCOMPARE(one->lottieData.left(6), QByteArray("prefix"));
        // Without its own size the second keeps the size read before it.
        QCOMPARE(two->pixelHeight(), 240.0f);
    }
};

// These tests need no GUI application. QImage works without one, and the file chooser is answered
// by the fake window.
QTEST_GUILESS_MAIN(tst_SkinCreate)
#include "tst_skincreate.moc"
