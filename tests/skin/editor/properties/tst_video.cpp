// The "Video" section driven as a user does: source types and the rows they
// show, URLs typed, YouTube links pasted, files chosen and the switches.
#include "paneltestsupport.h"
#include "skinpropertiesvideo.h"

#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhvideoidedit.h"
#include "skinelementresizable.h"
#include "skinelementvideo.h"

#include <QClipboard>
#include <QPushButton>

using namespace PanelTest;

namespace {

// Unchecked cast: the id has to name a video element, or the result is used as the wrong class.
SkinElementVideo *video(const Fixture &f, const char *id)
{
    return static_cast<SkinElementVideo *>(f.element(id).data());
}

} // namespace

class TestVideo : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("video.fhsk"); }

    SkinProperties *open(Fixture &f, std::initializer_list<const char *> ids) const
    {
        return f.selectAndOpen(SkinProperties::SectionVideo, ids);
    }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        // "v1" plays a file that is not there; "v2" a URL without autoplay.
        writePanelSkin(skinFile(), [this](const SkinModel2SPtr &doc) {
            auto v1 = SkinDocTest::add<SkinElementVideo>(doc->root, SkinKind::Video, QStringLiteral("v1"), 20, 300,
                                                         100, 60);
            // No test creates this file, so "v1" starts with a missing source and its warning
            // shown.
            v1->fileOrUrl = dir.filePath("gone.mp4");
            auto v2 = SkinDocTest::add<SkinElementVideo>(doc->root, SkinKind::Video, QStringLiteral("v2"), 150, 300,
                                                         100, 60);
            v2->videoType = 1;
            v2->fileOrUrl = QStringLiteral("https://example.org/v.mp4");
            // "v1" keeps its default here, which is the other value, so selecting both leaves the
            // check box partially checked. Loop is set on neither and shows a plain state.
            v2->autoplay = false;
        });
    }

    void rowsBySource_data()
    {
        // The file and url flags each stand for two rows, the source and its poster frame. An
        // empty idLabel means that the ID row is hidden; YouTube and Vimeo share that row and
        // change its label.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("url");
        QTest::addColumn<QString>("idLabel");
        QTest::addColumn<bool>("controls");
        QTest::addColumn<bool>("mute");
        QTest::newRow("file") << "File" << true << false << "" << true << true;
        QTest::newRow("url") << "URL" << false << true << "" << true << true;
        QTest::newRow("youtube") << "YouTube" << false << false << "YouTube ID:" << true << false;
        QTest::newRow("vimeo") << "Vimeo" << false << false << "Vimeo ID:" << false << false;
    }
    void rowsBySource()
    {
        QFETCH(QString, source);
        QFETCH(bool, file);
        QFETCH(bool, url);
        QFETCH(QString, idLabel);
        QFETCH(bool, controls);
        QFETCH(bool, mute);
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"v1"});
        // The position in the box is also the number stored in videoType, as the comparison below
        // shows, so putting the entries in another order would change what stored skins mean.
        const int index = p->section<SkinPropertiesVideo>()->videoType->findText(source);
        // Setting the current index again sends no change, so for "File", which "v1" already has,
        // there would be no undo entry to check.
        if (index != p->section<SkinPropertiesVideo>()->videoType->currentIndex()) {
            p->section<SkinPropertiesVideo>()->videoType->setCurrentIndex(index);
            QCOMPARE(video(f, "v1")->videoType, index);
            QCOMPARE(f.stack()->count(), 1);
            QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"v1\""));
        }
        // isVisibleTo() asks whether the row would show if the panel did, so the result does not
        // depend on the panel being on screen.
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoFile->isVisibleTo(p), file);
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoPosterFile->isVisibleTo(p), file);
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoUrl->isVisibleTo(p), url);
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoPosterUrl->isVisibleTo(p), url);
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoId->isVisibleTo(p), !idLabel.isEmpty());
        if (!idLabel.isEmpty())
            QCOMPARE(p->section<SkinPropertiesVideo>()->videoIdLabel->text(), idLabel);
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoControls->isVisibleTo(p), controls);
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoMute->isVisibleTo(p), mute);
        QVERIFY(p->section<SkinPropertiesVideo>()->videoAutoplay->isVisibleTo(p));
        QVERIFY(p->section<SkinPropertiesVideo>()->videoUnload->isVisibleTo(p));
        FhTest::saveScreenshot(p, QStringLiteral("panel-video-%1").arg(QTest::currentDataTag()));
    }

    void missingFileWarnsUntilTheSourceIsAUrl()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"v1"});
        QVERIFY(p->section<SkinPropertiesVideo>()->videoFileWarning->isVisibleTo(p));
        p->section<SkinPropertiesVideo>()->videoType->setCurrentIndex(1);
        QVERIFY(!p->section<SkinPropertiesVideo>()->videoFileWarning->isVisibleTo(p));
        p->section<SkinPropertiesVideo>()->videoUrl->setFocus();
        QTest::keyClicks(p->section<SkinPropertiesVideo>()->videoUrl, "ab");
        // The stored text is "ab" alone, so the old path did not stay in the field to be typed
        // onto. Two entries make up the stack: the change of source, and both key strokes as one.
        QCOMPARE(video(f, "v1")->fileOrUrl, QStringLiteral("ab"));
        QCOMPARE(f.stack()->count(), 2);
    }

    void mixedSelection()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"v1", "v2"});
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoType->currentIndex(), -1);
        // Without a common source the panel falls back to the file rows.
        QVERIFY(p->section<SkinPropertiesVideo>()->videoFile->isVisibleTo(p));
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoAutoplay->checkState(), Qt::PartiallyChecked);
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoLoop->checkState(), Qt::Unchecked);
        // The click aims at the box itself, 7 pixels from the left: a check box does not react in
        // the empty space beside its text, where the default click in the middle may land.
        QTest::mouseClick(p->section<SkinPropertiesVideo>()->videoLoop, Qt::LeftButton, {}, QPoint(7, p->section<SkinPropertiesVideo>()->videoLoop->height() / 2));
        QVERIFY(video(f, "v1")->loop);
        QVERIFY(video(f, "v2")->loop);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Elements"));
    }

    void posterFileIsChosen()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"v1"});
        const QString poster = dir.filePath("poster.png");
        // A real picture is written, so that the chosen path leads to an existing file and the
        // poster warning stays hidden.
        QImage(4, 4, QImage::Format_RGB32).save(poster);
        // The answer is queued before the click, as the chooser stands in for the file dialog and
        // has to reply while the click is handled.
        chooser.answers = QStringList{poster};
        QTest::mouseClick(p->section<SkinPropertiesVideo>()->videoPosterFile->openButton, Qt::LeftButton);
        QCOMPARE(chooser.requests.last().caption, QStringLiteral("Poster Frame File"));
        QCOMPARE(video(f, "v1")->posterFile, poster);
        QVERIFY(!p->section<SkinPropertiesVideo>()->videoPosterWarning->isVisibleTo(p));
    }

    void pastedYouTubeLinkIsSavedAndReloaded()
    {
        const QString copy = dir.filePath("youtube.fhsk");
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        const QString link = QStringLiteral("https://www.youtube.com/watch?v=abcdefghijk");
        {
            Fixture f(copy);
            SkinProperties *p = open(f, {"v2"});
            p->section<SkinPropertiesVideo>()->videoType->setCurrentIndex(p->section<SkinPropertiesVideo>()->videoType->findText("YouTube"));
            QCOMPARE(video(f, "v2")->videoType, 2);
            // Changing the source drops the old URL, so what is stored further down comes from the
            // paste.
            QCOMPARE(video(f, "v2")->fileOrUrl, QString());
            // Counted after the change of source, which has an entry of its own; paste and Return
            // together then add one.
            const int before = f.stack()->count();
            QApplication::clipboard()->setText(link);
            // The ID field wraps a line edit, and that inner widget has to get the focus and the
            // keys.
            QLineEdit *edit = p->section<SkinPropertiesVideo>()->videoId->lineEdit();
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(f.stack()->count(), before + 1);
            QCOMPARE(video(f, "v2")->fileOrUrl, link);
            // The element keeps both: the link as pasted, and the eleven characters after "v=" as
            // the ID.
            QCOMPARE(video(f, "v2")->videoId, QStringLiteral("abcdefghijk"));
            QVERIFY(asker.asked.isEmpty());
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        Fixture g(copy);
        SkinProperties *p = open(g, {"v2"});
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoType->currentText(), QStringLiteral("YouTube"));
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoId->videoId(), QStringLiteral("abcdefghijk"));
        QVERIFY(!p->section<SkinPropertiesVideo>()->videoMute->isVisibleTo(p));
    }
};

QTEST_MAIN(TestVideo)
#include "tst_video.moc"
