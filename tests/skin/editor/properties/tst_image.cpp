// The "Image" section as the user uses it: choosing pictures from files
// and the toolbox, buttons and their states, and the output settings.
#include "paneltestsupport.h"
#include "skinpropertiesimage.h"
#include "skinpropertiesposition.h"

#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"

#include <QListView>
#include <QPushButton>
#include <QToolButton>

using namespace PanelTest;

namespace {

// Gives null for an element that is not an image. Buttons pass the cast too, which the tests rely
// on after converting "pic". Callers use the result without a check, so the id must name one of
// these two kinds.
SkinElementImage *image(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementImage *>(e.data());
}

} // namespace

// The tests choose pictures through a scripted file chooser: answers are queued first, a click
// takes one, and the request it made is then inspected. Edits are checked in the element, in the
// panel and by the number of undo steps.
class TestImage : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("image.fhsk"); }
    // Writes a one-coloured 40 by 20 picture and returns its path. The size is unlike the 80 by 60
    // of "pic", so a check can tell the picture's size from the element's. The encoding follows
    // format and not the ending of name, so callers have to keep the two in step.
    QString picture(const QString &name, const char *format, QColor colour = Qt::red) const
    {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.filePath(name);
        img.save(path, format);
        return path;
    }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        writePanelSkin(skinFile());
    }
    void init()
    {
        WindowTestCase::init();
        // Qt Test runs init before each test function and each data row. Clearing here makes
        // request counts and indexes such as requests[3] start from zero every time.
        chooser.requests.clear();
    }

    void fileKeepsBytesOrNot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("bytes");
        // The first two files both contain JPEG data and differ in their ending: .jpeg is decoded
        // and stored as png without the file's bytes, while .jpg keeps them.
        QTest::newRow("jpeg decoded") << "photo.jpeg" << "png" << false;
        QTest::newRow("jpg kept") << "photo.jpg" << "jpg" << true;
        QTest::newRow("png kept") << "photo.png" << "png" << true;
    }
    // A chosen file is one step; only some formats keep the file's bytes.
    void fileKeepsBytesOrNot()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(bool, bytes);
        const QString file = dir.filePath("keep.fhsk");
        // Each row saves into this file, so it is replaced by a fresh copy of the skin before the
        // row starts.
        QFile::remove(file);
        QVERIFY(QFile::copy(skinFile(), file));
        const QString pic = picture(name, name.endsWith("png") ? "PNG" : "JPG");
        {
            Fixture f(file);
            f.panel->header(SkinProperties::SectionImage)->setExpanded(true);
            f.click("pic");
            // The answer has to be queued before the click, because the click opens the chooser
            // and the request is checked directly after it.
            chooser.answers << pic;
            QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageChange[0], Qt::LeftButton);
            QCOMPARE(chooser.requests.size(), 1);
            QCOMPARE(chooser.requests[0].caption, QStringLiteral("Change Image"));
            QCOMPARE(chooser.requests[0].filter,
                     QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)"));
            SkinElementImage *e = image(f.element("pic"));
            QCOMPARE(f.stack()->count(), 1);
            QCOMPARE(e->images[0]->format, format);
            QCOMPARE(!e->images[0]->data.isEmpty(), bytes);
            QCOMPARE(e->images[0]->sourceFile, pic);
            // The picture is 40 wide, so 80 shows that the element was not resized to fit it.
            QCOMPARE(e->width, 80.0f); // a new picture keeps the size
            // isRowHidden belongs to QListView, while view() returns the abstract base, hence the
            // cast. Row 2 of the format list is offered just when the file's bytes were kept.
            auto *view = qobject_cast<QListView *>(f.panel->section<SkinPropertiesImage>()->imageFormat->view());
            QCOMPARE(view->isRowHidden(2), !bytes);
            FhTest::saveScreenshot(f.panel, "panel-image");
            QCOMPARE(f.w()->views().skinModel->save(file, true), 0);
        }
        Fixture g(file);
        QCOMPARE(image(g.element("pic"))->images[0]->format, format);
        // The picture has to be readable after the reload in both cases, whether its bytes were
        // kept or it was decoded and stored as png.
        QCOMPARE(image(g.element("pic"))->images[0]->image().size(), QSize(40, 20));
    }

    // The same file twice is two steps; a cancelled dialog keeps the folder.
    void sameFileTwiceAndCancel()
    {
        const QString pic = picture("twice.png", "PNG");
        Fixture f(skinFile());
        f.click("pic");
        // Three answers for four clicks: the first two choose the picture and make two steps, and
        // the empty third stands for a cancelled dialog, which leaves the count at 2.
        chooser.answers << pic << pic << QString();
        QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageChange[0], Qt::LeftButton);
        QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageChange[0], Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 2);
        QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageChange[0], Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 2);
        // This click is made for its request alone. The folder it starts in must still be that of
        // the picture, although the dialog before it was cancelled.
        QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageChange[0], Qt::LeftButton);
        QCOMPARE(chooser.requests.size(), 4);
        // Both sides go through QDir, so a different spelling of the same folder, such as a
        // trailing slash, does not fail the test.
        QCOMPARE(QDir(chooser.requests[3].startPath).absolutePath(), QDir(dir.path()).absolutePath());
    }

    // A button shows its state rows; a picked icon without an over variant
    // gives its normal file to "Mouse Over:"; "Remove" empties the state.
    void buttonStates()
    {
        const QString normal = picture("icon.png", "PNG", Qt::blue);
        Fixture f(skinFile());
        f.panel->header(SkinProperties::SectionImage)->setExpanded(true);
        f.click("pic");
        // isVisibleTo asks whether the widget would show if the panel did, so the result does not
        // depend on the state of the window.
        QVERIFY(f.panel->section<SkinPropertiesImage>()->convertButtonImage->isVisibleTo(f.panel));
        QVERIFY(!f.panel->section<SkinPropertiesImage>()->imageOver->isVisibleTo(f.panel));
        QCOMPARE(f.panel->section<SkinPropertiesImage>()->imageNormalLabel->text(), QStringLiteral("Image:"));
        QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->convertButtonImage, Qt::LeftButton);
        QCOMPARE(f.undoText(), QStringLiteral("Convert Image \"pic\" to Button"));
        // The element keeps its id but is now of another kind, so it is looked up again from here
        // on.
        QCOMPARE(f.element("pic")->kind(), int(SkinKind::Button));
        QCOMPARE(f.panel->section<SkinPropertiesImage>()->imageNormalLabel->text(), QStringLiteral("Normal:"));
        QVERIFY(f.panel->section<SkinPropertiesImage>()->imageOver->isVisibleTo(f.panel));
        QVERIFY(!f.panel->section<SkinPropertiesImage>()->convertButtonImage->isVisibleTo(f.panel));

        // The conversion is already on the stack, so later steps are counted from here and not
        // from zero.
        const int before = f.stack()->count();
        // This click has to come first: it selects state 1, the mouse-over picture, as the target.
        // The call after it passes files alone and does not say which state they are for.
        QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imagePick[1], Qt::LeftButton);
        // The first entry is the normal file and the other two are empty. State 1 therefore has no
        // file of its own and receives the normal one.
        f.panel->compToolboxGraphicPicked({normal, QString(), QString()});
        QCOMPARE(f.stack()->count(), before + 1);
        auto *button = image(f.element("pic"));
        QCOMPARE(button->images.value(1)->sourceFile, normal);
        QCOMPARE(button->images.value(1)->image().size(), QSize(40, 20));

        QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageRemoveOver, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), before + 2);
        button = image(f.element("pic"));
        // Removing clears the picture and its source file but leaves the entry for state 1 in
        // place, so it can still be read through the pointer.
        QVERIFY(button->images.value(1)->image().isNull());
        QVERIFY(button->images.value(1)->sourceFile.isEmpty());
        FhTest::saveScreenshot(f.panel, "panel-image-button");
    }

    void rowsFollowSelection_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("stateRows");
        QTest::addColumn<bool>("convert");
        // The button has state pictures but the plain image does not, so the state rows stay
        // hidden for the pair. Converting is still offered, because "pic" can become a button.
        QTest::newRow("image and button") << QStringList{"pic", "btn"} << "Image:" << false << true;
        QTest::newRow("buttons only") << QStringList{"btn", "btn2"} << "Normal:" << true << false;
        // An empty label marks a row in which the normal picture is expected to be hidden, so
        // there is no label text to compare.
        QTest::newRow("node image alone") << QStringList{"node"} << QString() << false << false;
    }
    // The picture rows follow what every selected element is; the output
    // rows show for all of them.
    void rowsFollowSelection()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, label);
        QFETCH(bool, stateRows);
        QFETCH(bool, convert);
        const QString file = dir.filePath("rows.fhsk");
        // The skin already has "pic"; the two buttons and the node image are added for this test
        // and go into a file of their own, so the other tests do not see them.
        writePanelSkin(file, [](const SkinModel2SPtr &doc) {
            SkinDocTest::add<SkinElementButton>(doc->root, SkinKind::Button, "btn", 20, 300, 60, 40);
            SkinDocTest::add<SkinElementButton>(doc->root, SkinKind::Button, "btn2", 120, 300, 60, 40);
            SkinDocTest::add<SkinElementNodeImage>(doc->root, SkinKind::NodeImage, "node", 200, 420, 60, 40);
        });
        Fixture f(file);
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionImage)->setExpanded(true);
        for (int i = 0; i < ids.size(); ++i)
            f.click(ids[i], i > 0);
        // Makes sure every click hit its element before the rows are judged, since a smaller
        // selection could show different ones.
        QCOMPARE(f.w()->views().skinModel->selectedElements.size(), ids.size());
        QVERIFY(f.shown(SkinProperties::SectionImage));
        QCOMPARE(p->section<SkinPropertiesImage>()->imageNormal->isVisibleTo(p), !label.isEmpty());
        if (!label.isEmpty())
            QCOMPARE(p->section<SkinPropertiesImage>()->imageNormalLabel->text(), label);
        QCOMPARE(p->section<SkinPropertiesImage>()->imageOver->isVisibleTo(p), stateRows);
        QCOMPARE(p->section<SkinPropertiesImage>()->imagePressed->isVisibleTo(p), stateRows);
        QCOMPARE(p->section<SkinPropertiesImage>()->convertButtonImage->isVisibleTo(p), convert);
        QVERIFY(p->section<SkinPropertiesImage>()->imageFormat->isVisibleTo(p));
        QVERIFY(p->section<SkinPropertiesImage>()->imageLazyLoading->isVisibleTo(p));
        // The ids become part of the name, for example panel-image-pic-btn, so the rows do not
        // overwrite each other's screenshot.
        FhTest::saveScreenshot(p, QStringLiteral("panel-image-%1").arg(ids.join('-')));
    }

    void resetSizeAfterNewPicture_data()
    {
        QTest::addColumn<bool>("half");
        QTest::addColumn<QSize>("size");
        // Both sizes follow from the 40 by 20 picture: the full size, or half of each side, 20 by
        // 10.
        QTest::newRow("natural size") << false << QSize(40, 20);
        QTest::newRow("half size") << true << QSize(20, 10);
    }
    // A new picture keeps the element's size until a reset button sizes it.
    void resetSizeAfterNewPicture()
    {
        QFETCH(bool, half);
        QFETCH(QSize, size);
        const QString pic = picture("small.png", "PNG");
        Fixture f(skinFile());
        // The reset buttons are in the position section, not in the image section where the
        // picture is chosen, so this one has to be open.
        f.panel->header(SkinProperties::SectionPosition)->setExpanded(true);
        f.click("pic");
        chooser.answers << pic;
        QTest::mouseClick(f.panel->section<SkinPropertiesImage>()->imageChange[0], Qt::LeftButton);
        auto *e = image(f.element("pic"));
        // Still 80 by 60 with the new picture in place, so the reset below has a visible effect
        // and the undo has a size to return to.
        QCOMPARE(QSizeF(e->width, e->height), QSizeF(80, 60));
        QPushButton *reset = half ? f.panel->section<SkinPropertiesPosition>()->resetSizeHalf : f.panel->section<SkinPropertiesPosition>()->resetSize;
        QVERIFY(reset->isVisibleTo(f.panel));
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(f.undoText(), QStringLiteral("Reset Image Size"));
        // The expected size is converted because QCOMPARE needs the same type on both sides. The
        // pointer e is used again after the reset and the undo, so both have to change this
        // element in place and not replace it.
        QCOMPARE(QSizeF(e->width, e->height), QSizeF(size));
        f.stack()->undo();
        QCOMPARE(QSizeF(e->width, e->height), QSizeF(80, 60));
    }

    // Quality is editable only for JPEG output.
    void jpegEnablesQuality()
    {
        Fixture f(skinFile());
        f.panel->header(SkinProperties::SectionImage)->setExpanded(true);
        f.click("pic");
        QCOMPARE(f.panel->section<SkinPropertiesImage>()->imageFormat->currentIndex(), 0);
        QVERIFY(!f.panel->section<SkinPropertiesImage>()->imageQuality->isEnabled());
        // Index 1 is JPEG. It has to be chosen before the quality is typed, because the field is
        // disabled for index 0.
        f.panel->section<SkinPropertiesImage>()->imageFormat->setCurrentIndex(1);
        QCOMPARE(image(f.element("pic"))->imageFormat, 1);
        QVERIFY(f.panel->section<SkinPropertiesImage>()->imageQuality->isEnabled());
        typeInto(f.panel->section<SkinPropertiesImage>()->imageQuality, "55");
        QCOMPARE(image(f.element("pic"))->quality, 55);
        // The slider follows the typed number, and the final count shows that this adds no step of
        // its own.
        QCOMPARE(f.panel->section<SkinPropertiesImage>()->imageQualitySlider->value(), 55);
        QTest::keyClicks(f.panel->section<SkinPropertiesImage>()->imageAltText, "abc");
        QCOMPARE(image(f.element("pic"))->altText, QStringLiteral("abc"));
        // One step each for format, quality and alternative text. The three keystrokes of "abc"
        // count as one.
        QCOMPARE(f.stack()->count(), 3);
    }
};

QTEST_MAIN(TestImage)
#include "tst_image.moc"
