// The "Seekbar" section driven as a user does: colours, the playhead and
// the media element it follows.
#include "paneltestsupport.h"
#include "skinpropertiesseekbar.h"

#include "fhcolorbutton.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementvideo.h"

using namespace PanelTest;

namespace {

// The cast is unchecked, so `id` must name a seekbar. The pointer is borrowed from the fixture's
// document; fetching it anew for each check keeps the tests from holding one across an edit.
SkinElementSeekbar *bar(const Fixture &f, const char *id)
{
    return static_cast<SkinElementSeekbar *>(f.element(id).data());
}

} // namespace

// The tests load the skin that initTestCase() writes once. The one that saves works on a copy, so
// the others still find the values set up there.
class TestSeekbar : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("seekbar.fhsk"); }

    SkinProperties *open(Fixture &f, std::initializer_list<const char *> ids) const
    {
        return f.selectAndOpen(SkinProperties::SectionSeekbar, ids);
    }

private slots:
    // Qt Test runs this slot once, before the first test. The base class's setup has to be called
    // by hand, because this slot takes the place of the one with the same name.
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        // "bar" is 20 high with a playhead of 10; "bar2" has none. "vid"
        // plays a file, "yt" a YouTube video.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            auto b = SkinDocTest::add<SkinElementSeekbar>(doc->root, SkinKind::Seekbar, QStringLiteral("bar"), 20, 300,
                                                          200, 20);
            // Deliberately below the size field's minimum of 20, so the panel has to show a stored
            // size that its field cannot hold.
            b->playheadSize = 10;
            b->mediaElement = QStringLiteral("vid");
            auto b2 = SkinDocTest::add<SkinElementSeekbar>(doc->root, SkinKind::Seekbar, QStringLiteral("bar2"), 20,
                                                           340, 200, 30);
            b2->playheadEnabled = false;
            b2->playheadSize = 40;
            // The fifth root child is picked by position, so this depends on the order in which
            // the common panel skin adds its elements. "vid" goes inside it, which makes the media
            // list look below the root.
            auto box = doc->root->children[4];
            SkinDocTest::add<SkinElementVideo>(box, SkinKind::Video, QStringLiteral("vid"), 10, 10, 50, 40);
            SkinDocTest::add<SkinElementVideo>(doc->root, SkinKind::Video, QStringLiteral("yt"), 20, 420, 50, 40)
                ->videoType = 2;
        });
    }

    void mediaListAndPlayheadOfOneBar()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"bar"});
        QStringList items;
        // The whole list is collected, so the comparison covers the order and also proves that
        // "yt" is left out.
        for (int i = 0; i < p->section<SkinPropertiesSeekbar>()->seekbarMedia->count(); ++i)
            items << p->section<SkinPropertiesSeekbar>()->seekbarMedia->itemText(i);
        QCOMPARE(items, (QStringList{"vid", "_videopanorama", "_background", "beep"}));
        QCOMPARE(p->section<SkinPropertiesSeekbar>()->seekbarMedia->currentText(), QStringLiteral("vid"));
        QCOMPARE(p->section<SkinPropertiesSeekbar>()->seekbarPlayhead->checkState(), Qt::Checked);
        // The stored 10 lies below the minimum of 20, and the field then reads "inside" instead of
        // a number. The model must still hold 10 afterwards: filling the field may not write the
        // raised value back.
        QCOMPARE(p->section<SkinPropertiesSeekbar>()->seekbarPlayheadSize->minimum(), 20);
        QCOMPARE(p->section<SkinPropertiesSeekbar>()->seekbarPlayheadSize->text(), QStringLiteral("inside"));
        QCOMPARE(bar(f, "bar")->playheadSize, 10);
        QVERIFY(p->section<SkinPropertiesSeekbar>()->seekbarPlayheadSize->isEnabled());
        FhTest::saveScreenshot(p, "panel-seekbar");
        QCOMPARE(f.stack()->count(), 0);
        // The step starts from the field's 20, not from the stored 10, so one press of Up gives
        // 21.
        QTest::keyClick(p->section<SkinPropertiesSeekbar>()->seekbarPlayheadSize, Qt::Key_Up);
        QCOMPARE(bar(f, "bar")->playheadSize, 21);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"bar\""));
    }

    void typedMediaIdIsSavedPerKeystroke()
    {
        const QString copy = dir.filePath("media.fhsk");
        // QFile::copy() does not overwrite, so a leftover copy has to go first. Nothing to remove
        // is the normal case, hence no check of the result.
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            // The block ends this fixture before the file is loaded again, so the second one can
            // only see what was saved.
            Fixture f(copy);
            SkinProperties *p = open(f, {"bar", "bar2"});
            // "bar" follows "vid" while "bar2" was given no media element, so the shared field
            // stays empty.
            QCOMPARE(p->section<SkinPropertiesSeekbar>()->seekbarMedia->currentText(), QString());
            p->section<SkinPropertiesSeekbar>()->seekbarMedia->setFocus();
            // "ab" is not in the media list; free text is accepted and goes to both bars.
            QTest::keyClicks(p->section<SkinPropertiesSeekbar>()->seekbarMedia->lineEdit(), "ab");
            QCOMPARE(bar(f, "bar")->mediaElement, QStringLiteral("ab"));
            QCOMPARE(bar(f, "bar2")->mediaElement, QStringLiteral("ab"));
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        Fixture g(copy);
        SkinProperties *p = open(g, {"bar2"});
        QCOMPARE(p->section<SkinPropertiesSeekbar>()->seekbarMedia->currentText(), QStringLiteral("ab"));
    }

    void playheadFollowsTheFirstBar_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("with playhead") << QStringList{"bar"} << int(Qt::Checked) << true;
        QTest::newRow("without playhead") << QStringList{"bar2"} << int(Qt::Unchecked) << false;
        // The same two bars in either order give a partly checked box, but the colour and size
        // fields follow whichever was clicked first.
        QTest::newRow("with first, both") << QStringList{"bar", "bar2"} << int(Qt::PartiallyChecked) << true;
        QTest::newRow("without first, both") << QStringList{"bar2", "bar"} << int(Qt::PartiallyChecked) << false;
    }
    void playheadFollowsTheFirstBar()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, state);
        QFETCH(bool, enabled);
        Fixture f(skinFile());
        // The first click starts the selection and later ones add to it, which keeps the order of
        // `ids`.
        for (int i = 0; i < ids.size(); ++i)
            f.click(ids[i], i > 0);
        SkinProperties *p = f.panel;
        QVERIFY(f.shown(SkinProperties::SectionSeekbar));
        QCOMPARE(int(p->section<SkinPropertiesSeekbar>()->seekbarPlayhead->checkState()), state);
        QCOMPARE(p->section<SkinPropertiesSeekbar>()->seekbarPlayheadColor->isEnabled(), enabled);
        QCOMPARE(p->section<SkinPropertiesSeekbar>()->seekbarPlayheadSize->isEnabled(), enabled);
        QCOMPARE(f.stack()->count(), 0);
    }

    void colourAndPlayheadEdits()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"bar2"});
        // The click aims at the check box's indicator near the left edge; the middle of a wide
        // check box can lie outside the area that reacts.
        QTest::mouseClick(p->section<SkinPropertiesSeekbar>()->seekbarPlayhead, Qt::LeftButton, {}, QPoint(7, p->section<SkinPropertiesSeekbar>()->seekbarPlayhead->height() / 2));
        QVERIFY(bar(f, "bar2")->playheadEnabled);
        QVERIFY(p->section<SkinPropertiesSeekbar>()->seekbarPlayheadSize->isEnabled());
        // Emitting the button's signal stands for a colour picked by the user, without opening a
        // colour dialog.
        emit p->section<SkinPropertiesSeekbar>()->seekbarPlayback->signalColorChanged(QColor(1, 2, 3));
        QCOMPARE(bar(f, "bar2")->playbackProgressColor, QColor(1, 2, 3));
        emit p->section<SkinPropertiesSeekbar>()->seekbarDownload->signalColorChanged(QColor(4, 5, 6));
        QCOMPARE(bar(f, "bar2")->downloadProgressColor, QColor(4, 5, 6));
        // One step each for the playhead, the playback colour and the download colour. The undo
        // takes back the last alone, which returns the download colour to the grey it had before.
        QCOMPARE(f.stack()->count(), 3);
        f.stack()->undo();
        QCOMPARE(bar(f, "bar2")->downloadProgressColor, QColor(192, 192, 192));
    }
};

QTEST_MAIN(TestSeekbar)
#include "tst_seekbar.moc"
