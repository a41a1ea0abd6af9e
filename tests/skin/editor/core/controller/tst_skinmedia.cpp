// Media brought into the skin editor: dropped images and SVG data, icon
// sets, Lottie files and videos become elements at the drop point; in the
// mouse-over and pressed states they replace a state of the element under
// the drop; and the custom image element of a hotspot template. Fixtures
// are small files written by the test.

#include "windowtestsupport.h"

#include "skinelementbutton.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementrectangle.h"
#include "skinelementvideo.h"
#include "skinvocabulary.h"

#include <QTemporaryDir>
#include <QtTest>

using ControllerTest::checkStep;
using ControllerTest::skinValue;
using ControllerTest::WindowEditor;
using SkinDocTest::add;
using Tools = SkinEditorTools;

namespace {

// One flat colour over the whole picture, so reading the single pixel at 0, 0 is enough to tell
// which source ended up in which state.
QImage picture(int w, int h, Qt::GlobalColor color = Qt::red)
{
    // QImage leaves the pixels of a new image uninitialised, so the fill is what makes the colour
    // checks below repeatable.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The root tag has a viewBox but no width or height, so the size of the drawing has to be taken
// from the viewBox. The same numbers give the same bytes, which lets the tests call this again to
// compare stored data with what was dropped.
QByteArray svg(int w, int h)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"#00ff00\"/></svg>")
        .arg(w)
        .arg(h)
        .toLatin1();
}

// New elements are appended, so the last child is the one the drop just made. The result is null
// for a parent without children; a test that can't be sure where the drop landed checks it before
// reading fields.
SkinElementSPtr lastChild(const SkinElementSPtr &parent)
{
    return parent->children.isEmpty() ? SkinElementSPtr() : parent->children.last();
}

} // namespace

// The tests share nothing but the temporary directory. Each test, and each data row, builds its
// own WindowEditor, so stack indexes such as text(0) count from an empty undo stack.
class tst_SkinMedia : public QObject
{
    Q_OBJECT
private:
    // Removed together with its contents when the test object is destroyed, so the paths handed
    // out by the helpers are good for the whole run but not beyond it.
    QTemporaryDir m_dir;

    QString file(const QString &name, const QByteArray &bytes)
    {
        return ControllerTest::writeFile(m_dir.filePath(name), bytes);
    }

    // Returns the full path rather than the bare name, because the icon tests compare it with the
    // sourceFile kept in the element.
    QString png(const QString &name, int w, int h, Qt::GlobalColor color = Qt::red)
    {
        const QString path = m_dir.filePath(name);
        picture(w, h, color).save(path, "PNG");
        return path;
    }

private slots:
    // Qt Test runs this once ahead of the other slots and skips them if it fails, so no test goes
    // on without a usable directory.
    void initTestCase()
    {
        skinVocabularyTables();
        QVERIFY(m_dir.isValid());
    }

    void droppedImageKeepsItsSizeAndPlace_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("kind");
        QTest::newRow("image-tool-or-none") << int(Tools::ToolSelect) << int(SkinKind::Image);
        QTest::newRow("button-tool-makes-a-button") << int(Tools::ToolButton) << int(SkinKind::Button);
    }

    // The tool has to be set on the window before the drop, as it decides the kind of the new
    // element. The null parent puts the element directly under the root, where the drop point 100,
    // 50 is also its position.
    void droppedImageKeepsItsSizeAndPlace()
    {
        QFETCH(int, tool);
        QFETCH(int, kind);
        WindowEditor editor;
        editor.window.tool = Tools::ElementTool(tool);
        const SkinElementSPtr root = editor.document->root;
        checkStep(editor.stack(), editor.document,
                  [&] { editor.controller->slotAddDragDropImage(SkinElementSPtr(), picture(1200, 800), 100, 50); });
        // The step text is the same in both rows, also when the button tool turns the picture into
        // a button.
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Image Element"));
        const SkinElementSPtr e = lastChild(root);
        QCOMPARE(e->kind(), kind);
        QCOMPARE(e->pixelX(), 100.0f);
        QCOMPARE(e->pixelY(), 50.0f);
        QCOMPARE(e->pixelWidth(), 1200.0f);
        QCOMPARE(e->pixelHeight(), 800.0f);
        // The cast is unchecked and covers both rows because a button is an image element too; the
        // comparison of the kind above ends the test before the cast if some other kind was made.
        // The picture itself must stay 1200 x 800, not just the element around it.
        QCOMPARE(static_cast<SkinElementImage *>(e.data())->images.first()->image().size(), QSize(1200, 800));
    }

    void dropIntoAContainerIsRelativeToIt_data()
    {
        QTest::addColumn<QString>("media");
        QTest::newRow("image") << "image";
        QTest::newRow("svg") << "svg";
        QTest::newRow("icon") << "icon";
        QTest::newRow("lottie") << "lottie";
    }

    // The drop point is given in canvas coordinates while x and y of a child count from its
    // container: 250 - 200 = 50 and 130 - 100 = 30. The four media have different sizes yet share
    // one expected position, so the drop point is the top left corner and not the centre.
    void dropIntoAContainerIsRelativeToIt()
    {
        QFETCH(QString, media);
        WindowEditor editor;
        const auto box = add(editor.document->root, SkinKind::Container, QStringLiteral("Box"), 200, 100, 400, 300);
        FhSkinController &c = *editor.controller;
        checkStep(editor.stack(), editor.document, [&] {
            if (media == QLatin1String("image"))
                c.slotAddDragDropImage(box, picture(20, 20), 250, 130);
            else if (media == QLatin1String("svg"))
                c.slotAddDragDropSvgSwf(box, svg(30, 30), 250, 130, true);
            else if (media == QLatin1String("icon"))
                c.slotAddDragDropImageIcon(box, png(QStringLiteral("n.png"), 24, 24), QString(), QString(), 250, 130);
            else
                c.slotAddDragDropLottie(box, file(QStringLiteral("a.json"), "{\"w\": 64, \"h\": 32}"), 250, 130);
        });
        // Null if the element went to the root instead of the box; the check then fails cleanly
        // instead of reading through a null pointer.
        const SkinElementSPtr e = lastChild(box);
        QVERIFY(e);
        QCOMPARE(e->x, 50.0);
        QCOMPARE(e->y, 30.0);
    }

    // The window state is also the index of the picture that is replaced: 0 normal, 1 mouse-over,
    // 2 pressed. It has to be set before the drop, since the same call in the normal state creates
    // an element.
    void mouseOverDropReplacesOnlyThatState()
    {
        WindowEditor editor;
        const auto button = add<SkinElementButton>(editor.document->root, SkinKind::Button, QStringLiteral("Play"), 0, 0,
                                                   50, 50);
        // The normal state gets a colour of its own, so that the blue drop would show if it landed
        // there.
        button->images[0]->setImage(picture(50, 50, Qt::red));
        const auto plain = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("Plain"), 0, 0, 50, 50);
        editor.window.state = 1;
        checkStep(editor.stack(), editor.document,
                  [&] { editor.controller->slotAddDragDropImage(button, picture(10, 10, Qt::blue), 5, 5); });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Modify Element \"Play\""));
        QCOMPARE(button->images[0]->image().pixelColor(0, 0), QColor(Qt::red));
        // The new state picture keeps its own 10 x 10 and isn't scaled to the 50 x 50 of the
        // button.
        QCOMPARE(button->images[1]->image().size(), QSize(10, 10));
        QVERIFY(button->images[2]->image().isNull());
        // Still just the button and the rectangle: a drop on a state adds no element.
        QCOMPARE(editor.document->root->children.size(), 2);

        // Anywhere but on a button, and SVG data anywhere but on an SVG element, is ignored.
        editor.controller->slotAddDragDropImage(plain, picture(10, 10), 5, 5);
        editor.controller->slotAddDragDropSvgSwf(button, svg(10, 10), 5, 5, true);
        // Both ignored drops leave no step behind, not even an empty one, so undo still goes
        // straight to the change of the button.
        QCOMPARE(editor.stack()->count(), 1);

        editor.window.state = 2;
        const auto vector = add<SkinElementSvg>(editor.document->root, SkinKind::Svg, QStringLiteral("Vec"), 0, 0, 20, 20);
        checkStep(editor.stack(), editor.document,
                  [&] { editor.controller->slotAddDragDropSvgSwf(vector, svg(10, 5), 5, 5, true); });
        QCOMPARE(vector->svgActive, svg(10, 5));
        // The 10 x 5 drawing is fitted into the 20 x 20 element with its proportions kept: the
        // smaller factor of 20/10 and 20/5 is 2, which gives 20 x 10.
        QCOMPARE(vector->renderedActive.size(), QSize(20, 10));
        QVERIFY(vector->svgOver.isEmpty());
    }

    void svgSizes()
    {
        WindowEditor editor;
        const SkinElementSPtr root = editor.document->root;
        FhSkinController &c = *editor.controller;
        // Dropped SVG data is limited to 1024 on its longer side with the ratio kept: 4000 x 1000
        // is scaled by 0.256 to 1024 x 256. The icon made from a file further down has the same
        // drawing and isn't limited.
        c.slotAddDragDropSvgSwf(SkinElementSPtr(), svg(4000, 1000), 0, 0, true);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create SVG Element"));
        QCOMPARE(lastChild(root)->pixelWidth(), 1024.0f);
        QCOMPARE(lastChild(root)->pixelHeight(), 256.0f);

        // The icon drop starts with nothing selected, whatever the first drop left selected.
        editor.document->deselectAll();
        const QString normal = file(QStringLiteral("wide.svg"), svg(4000, 1000));
        const QString active = file(QStringLiteral("wide_active.svg"), svg(40, 10));
        // The mouse-over file doesn't exist. That must not stop the icon: its state stays empty
        // while the normal and pressed states are filled.
        checkStep(editor.stack(), editor.document, [&] {
            c.slotAddDragDropSvgIcon(SkinElementSPtr(), normal, m_dir.filePath(QStringLiteral("none.svg")), active, 0, 0);
        });
        // Index 1, because the drop of the SVG data above is step 0 on the same stack.
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Insert Icon"));
        const auto *icon = static_cast<SkinElementSvg *>(lastChild(root).data());
        QCOMPARE(icon->pixelWidth(), 4000.0f);
        QCOMPARE(icon->pixelHeight(), 1000.0f);
        QCOMPARE(icon->imageNormalSourceFile, normal);
        QCOMPARE(icon->svgActive, svg(40, 10));
        QVERIFY(icon->svgOver.isEmpty());

        // Not SVG, or an unreadable icon: nothing is made.
        const int count = editor.stack()->count();
        // The data is valid SVG, so the last argument alone makes the call do nothing.
        c.slotAddDragDropSvgSwf(SkinElementSPtr(), svg(10, 10), 0, 0, false);
        QCOMPARE(editor.stack()->count(), count);
        // Here the children are counted instead of the steps, so this check speaks for the skin
        // and leaves open what the stack holds.
        const int children = int(root->children.size());
        c.slotAddDragDropSvgIcon(SkinElementSPtr(), m_dir.filePath(QStringLiteral("gone.svg")), QString(), QString(), 0, 0);
        QCOMPARE(int(root->children.size()), children);
    }

    void iconStates_data()
    {
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("kind");
        QTest::newRow("normal-only-is-an-image") << false << false << int(SkinKind::Image);
        QTest::newRow("normal-and-active-is-a-button") << false << true << int(SkinKind::Button);
        QTest::newRow("all-three") << true << true << int(SkinKind::Button);
    }

    // One more state file besides the normal one is enough to turn the icon from an image into a
    // button. A missing state is passed as an empty path.
    void iconStates()
    {
        QFETCH(bool, over);
        QFETCH(bool, active);
        QFETCH(int, kind);
        WindowEditor editor;
        const QString normal = png(QStringLiteral("icon.png"), 32, 32, Qt::red);
        const QString overFile = over ? png(QStringLiteral("icon_over.png"), 32, 32, Qt::green) : QString();
        const QString activeFile = active ? png(QStringLiteral("icon_active.png"), 32, 32, Qt::blue) : QString();
        checkStep(editor.stack(), editor.document, [&] {
            editor.controller->slotAddDragDropImageIcon(SkinElementSPtr(), normal, overFile, activeFile, 10, 10);
        });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Insert Icon"));
        const SkinElementSPtr e = lastChild(editor.document->root);
        QCOMPARE(e->kind(), kind);
        const auto *image = static_cast<SkinElementImage *>(e.data());
        QCOMPARE(image->pixelWidth(), 32.0f);
        QCOMPARE(image->images[0]->sourceFile, normal);
        // The state pictures are looked at for buttons alone; the row with just the normal file
        // ends with the checks above.
        if (kind == SkinKind::Button) {
            // With a pressed file but no mouse-over file, slot 1 has to stay null. The pressed
            // picture must not move up into it, which the blue pixel in slot 2 confirms.
            QCOMPARE(image->images[1]->image().isNull(), !over);
            QCOMPARE(image->images[2]->image().pixelColor(0, 0), QColor(Qt::blue));
            QCOMPARE(image->images[2]->sourceFile, activeFile);
        }
    }

    // The expected sizes show that width and height fall back separately, to 100 and 20. With a
    // width of 512.5 the width becomes 100 while the height of 200 is still read; text that isn't
    // JSON gives 100 x 20.
    void lottieSize_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::newRow("plain") << QByteArray("{\"v\":\"5.7\",\"w\":300,\"h\":200}") << 300.0f << 200.0f;
        // The brace ends the last hex escape. A hex digit directly after it would be taken as part
        // of the escape and change the bytes.
        QTest::newRow("byte-order-mark") << QByteArray("\xEF\xBB\xBF{\"w\":300,\"h\":200}") << 300.0f << 200.0f;
        QTest::newRow("comment-line-first") << QByteArray("// exported\n{\"w\":300,\"h\":200}") << 300.0f << 200.0f;
        QTest::newRow("fraction-gives-the-default") << QByteArray("{\"w\":512.5,\"h\":200}") << 100.0f << 200.0f;
        QTest::newRow("not-json-keeps-the-default") << QByteArray("nothing") << 100.0f << 20.0f;
    }

    void lottieSize()
    {
        QFETCH(QByteArray, json);
        QFETCH(float, width);
        QFETCH(float, height);
        WindowEditor editor;
        const QString path = file(QStringLiteral("anim.json"), json);
        checkStep(editor.stack(), editor.document,
                  [&] { editor.controller->slotAddDragDropLottie(SkinElementSPtr(), path, 0, 0); });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Insert Lottie"));
        const auto *lottie = static_cast<SkinElementLottie *>(lastChild(editor.document->root).data());
        QCOMPARE(lottie->width, width);
        QCOMPARE(lottie->height, height);
        // The data is kept exactly as read, including a byte order mark or a leading comment line;
        // these are passed over just for finding the size.
        QCOMPARE(lottie->lottieData, json);
        QCOMPARE(lottie->lottieSourceFile, path);
    }

    // The test writes no clip.mp4, so the element has to be made from the name and the size passed
    // in, without the file being there.
    void videoWithoutSizeIs160By90()
    {
        WindowEditor editor;
        // Taken before the drop, so that one undo can be shown to bring back the whole skin and
        // not merely to remove the element.
        const QByteArray before = skinValue(editor.document);
        checkStep(editor.stack(), editor.document, [&] {
            editor.controller->slotAddDragDropVideo(SkinElementSPtr(), QStringLiteral("clip.mp4"), QSize(0, 0), 10, 20);
        });
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Create Video Element"));
        const auto *video = static_cast<SkinElementVideo *>(lastChild(editor.document->root).data());
        QCOMPARE(video->width, 160.0f);
        QCOMPARE(video->height, 90.0f);
        QCOMPARE(video->fileOrUrl, QStringLiteral("clip.mp4"));
        editor.stack()->undo();
        QCOMPARE(skinValue(editor.document), before);
    }

    void hotspotCustomImageElement()
    {
        WindowEditor editor;
        const auto hotspot = add(editor.document->root, SkinKind::Hotspot, QStringLiteral("Hotspot 1"), 300, 200);
        // Added before the snapshot, so it is part of both states compared below. Elements added
        // this way make no undo step, which is why the stack count is 1 later on.
        const auto other = add(editor.document->root, SkinKind::Rectangle, QStringLiteral("Other"), 0, 0, 30, 30);
        editor.select({hotspot});
        const QByteArray before = skinValue(editor.document);
        editor.controller->slotAddHotspotCustomImageElement(hotspot);
        // The new child isn't selected: the hotspot stays both the selection and the active
        // element.
        QCOMPARE(editor.document->selectedElements, QList<SkinElementSPtr>{hotspot});
        QCOMPARE(editor.document->activeElement(), hotspot.staticCast<SkinElement>());
        const QByteArray after = skinValue(editor.document);
        editor.stack()->undo();
        QCOMPARE(skinValue(editor.document), before);
        editor.stack()->redo();
        QCOMPARE(skinValue(editor.document), after);
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Add Custom Image Element"));
        // From here on the checks read the element as the redo left it, not as it was first made.
        QCOMPARE(hotspot->children.size(), 1);
        // Null for another kind of element, so the check that follows covers the type as well.
        const auto *image = dynamic_cast<SkinElementExternal *>(hotspot->children.first().data());
        QVERIFY(image);
        // The id is built from the id of the hotspot, here "Hotspot 1", with "_CustomImage" added.
        QCOMPARE(image->id, QStringLiteral("Hotspot 1_CustomImage"));
        QCOMPARE(image->pixelWidth(), 50.0f);
        QCOMPARE(image->pixelHeight(), 50.0f);
        QCOMPARE(image->url, QStringLiteral("_custom"));
        QCOMPARE(image->anchor, 4);
        QCOMPARE(image->x, 0.0);
        QCOMPARE(image->externalAlignment, 4);
        QVERIFY(!image->backgroundEnabled);
        QCOMPARE(image->borderWidth, 0);
        // The element carries one visibility rule, which sets the value to false when its
        // condition holds. The block is null if there is no logic for the property, so it's
        // checked before its expressions are read.
        const SkinElementLogicBlockSPtr lb = image->logicBlock(SkinLogicProperty::Visible);
        QVERIFY(lb);
        QCOMPARE(lb->expressions.size(), 1);
        QCOMPARE(lb->expressions.first()->newValue, QStringLiteral("false"));
        QCOMPARE(lb->expressions.first()->conditions.first()->logicTrigger, 30);
        QCOMPARE(lb->expressions.first()->conditions.first()->placeholderName, QStringLiteral("$(hc)"));

        const int count = editor.stack()->count();
        // A rectangle can't take a custom image element; the call leaves no step on the stack.
        editor.controller->slotAddHotspotCustomImageElement(other);
        QCOMPARE(editor.stack()->count(), count);
    }
};

// Creates the fullest application object the linked Qt modules provide, which the window based
// editor of these tests relies on. The moc file has to be included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(tst_SkinMedia)
#include "tst_skinmedia.moc"
