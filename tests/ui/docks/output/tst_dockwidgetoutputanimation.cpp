/*
 * Renders small animations of four frames, numbered 0 to 3, through the dock's generate button,
 * and checks the files in tour/anim together with what was asked and shown. The click returns only
 * when the run is over, so the render tests set up a modal watcher or a timer beforehand to answer
 * dialogs from inside the run, and stop the watcher afterwards. A click with Alt is the
 * generate-all run, which skips the range dialog. The encoder comes from the ffmpeg/executable
 * setting, which lets tests use the real program, one that fails at once, a slow script or none.
 */
#include "dockwidgetoutputtestsupport.h"

// Animation outputs in the Output dock: render choices, re-rendering, the
// videos it opens and the render's progress.
class tst_DockWidgetOutputAnimation : public DockWidgetOutputTest
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }

    void init() { setUpTest(); }

    void cleanup() { tearDownTest(); }

    void animationRenderChoices_data()
    {
        QTest::addColumn<QString>("choice"); // all, range (frames 1 to 2), cancel, alt (generate all)
        QTest::addColumn<bool>("movie");
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QList<int>>("rendered");
        QTest::addColumn<bool>("missingFramesBox");
        using L = QList<int>;
        QTest::newRow("all frames") << "all" << false << L{} << L{0, 1, 2, 3} << false;
        QTest::newRow("a range of frames needs no others") << "range" << false << L{} << L{1, 2} << false;
        // A video needs all four frames. Rendering 1 and 2 with only 0 on disk would still lack 3,
        // so the run is refused and renders nothing; with 0 and 3 present, as in the next row, the
        // set is complete.
        QTest::newRow("a range of a video with a frame missing") << "range" << true << L{0} << L{} << true;
        QTest::newRow("a range of a video with the others there") << "range" << true << L{0, 3} << L{1, 2} << false;
        QTest::newRow("cancelled") << "cancel" << false << L{} << L{} << false;
        QTest::newRow("generate all asks nothing") << "alt" << false << L{} << L{0, 1, 2, 3} << false;
    }

    void animationRenderChoices()
    {
        QFETCH(QString, choice);
        QFETCH(bool, movie);
        QFETCH(QList<int>, present);
        QFETCH(QList<int>, rendered);
        QFETCH(bool, missingFramesBox);
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        // Only the row that really encodes is skipped. The refused video row still runs, because
        // it never reaches the encoder.
        if (movie && !missingFramesBox && ffmpeg.isEmpty())
            QSKIP("encoding the video needs ffmpeg");
        // Any existing file stands for the encoder in the refused case: it never runs.
        QSettings().setValue(QStringLiteral("ffmpeg/executable"),
                             ffmpeg.isEmpty() ? QCoreApplication::applicationFilePath() : ffmpeg);
        FhLibrarySettings::apply();
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openAnimationProject(movie);
        QDir().mkpath(path(QStringLiteral("tour/anim")));
        for (int n : present) {
            // Real images and not empty files, because in the row with 0 and 3 present they go
            // into the video beside the newly rendered frames.
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(frame(n)));
        }
        bool dialogShown = false;
        // Starts at a value no dialog can report for four frames, so the later comparison with 3
        // proves that it was read.
        int lastFrame = -1;
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            auto *range = qobject_cast<FhAnimationRangeDialog *>(modal);
            if (!range)
                return; // the progress window of a generate-all run
            dialogShown = true;
            lastFrame = range->endSpin->maximum();
            if (choice == QLatin1String("cancel")) {
                range->reject();
                return;
            }
            if (choice == QLatin1String("range")) {
                // Typed in, as when the user leaves each field.
                range->rangeButton->click();
                // setValue() does not emit editingFinished(), which a spin box sends when the user
                // leaves it, so the test emits it for each field.
                range->startSpin->setValue(1);
                emit range->startSpin->editingFinished();
                range->endSpin->setValue(2);
                emit range->endSpin->editingFinished();
            } else {
                range->allFramesButton->click();
            }
            for (QAbstractButton *button : range->findChildren<QDialogButtonBox *>().first()->buttons())
                if (button->text() == QLatin1String("Render"))
                    button->click();
        });
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton,
                          choice == QLatin1String("alt") ? Qt::AltModifier : Qt::NoModifier);
        // A generate-all run shows no range dialog, so the watcher may still be waiting here. Its
        // handler captures locals of this function by reference and must not outlive them.
        watcher.stop();
        QCOMPARE(dialogShown, choice != QLatin1String("alt"));
        if (dialogShown)
            QCOMPARE(lastFrame, 3);
        // Compared as a boolean, so that the same line also checks that the message stays away in
        // the other rows.
        QCOMPARE(askedTexts().contains(QStringLiteral(
                     "'Generate video file' is selected for this output!\nFrames are missing to successfully "
                     "generate the video.\nTherefore the output is cancelled.")),
                 missingFramesBox);
        // A frame may exist only if it was rendered or was there before. In the refused row, for
        // example, frame 0 stays and 1 to 3 must be missing.
        for (int n = 0; n < 4; ++n)
            QCOMPARE(QFileInfo::exists(frame(n)), rendered.contains(n) || present.contains(n));
        if (movie && !missingFramesBox)
            QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/anim/frame.mp4"))));
    }

    void openButtonOffersTheAnimationVideos_data()
    {
        QTest::addColumn<QStringList>("videos"); // suffixes after tour/anim/frame, before ".mp4"
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("menu");   // empty: no menu
        QTest::addColumn<int>("picked");         // menu entry picked; -1 clicks the button
        QTest::addColumn<QString>("opened");
        // The suffix is the node id followed by the clip title without its space and "#", so
        // "Intro #1" on node1 becomes "-node1-Intro1". The menu shows the name Hall in place of
        // the id.
        const QStringList all{"", "-node1-Intro1", "-node1-Outro"};
        // The empty text is the separator between the main video and the clips. It counts as an
        // entry, so picked 2 is the first clip.
        const QStringList fullMenu{"Main Animation", "", "Hall-Intro1", "Hall-Outro"};
        QTest::newRow("a clip of main and two clips") << all << true << fullMenu << 2 << "-node1-Intro1";
        QTest::newRow("main entry of main and two clips") << all << true << fullMenu << 0 << "";
        QTest::newRow("main video only") << QStringList{""} << true << QStringList{} << -1 << "";
        // A single clip still gets a menu, without main entry or separator, whereas the main video
        // alone is opened by the button directly.
        QTest::newRow("one clip only") << QStringList{"-node1-Outro"} << true << QStringList{"Hall-Outro"} << 0
                                       << "-node1-Outro";
        QTest::newRow("no video") << QStringList{} << false << QStringList{} << -1 << QString();
    }

    void openButtonOffersTheAnimationVideos()
    {
        QFETCH(QStringList, videos);
        QFETCH(bool, enabled);
        QFETCH(QStringList, menu);
        QFETCH(int, picked);
        QFETCH(QString, opened);
        openAnimationProject(
            false,
            QStringLiteral("<clip><title>Intro #1</title><length>10</length></clip>"
                           "<clip><title>Outro</title><length>10</length></clip>"),
            QStringLiteral("<sequenceelement><nodeid>node1</nodeid><cliptitle>Intro #1</cliptitle></sequenceelement>"
                           "<sequenceelement><nodeid>node1</nodeid><cliptitle>Outro</cliptitle></sequenceelement>"));
        // Collects the file links that would be opened, so that no player starts and the exact URL
        // can be compared.
        FhTest::LinkSink links({QStringLiteral("file")});
        QDir().mkpath(path(QStringLiteral("tour/anim")));
        for (const QString &suffix : videos) {
            QFile video(path(QStringLiteral("tour/anim/frame%1.mp4").arg(suffix)));
            // An empty file is enough, since the button goes by which videos exist and not by
            // their content.
            QVERIFY(video.open(QIODevice::WriteOnly));
        }
        m_dock->setOpenOutputButtonState();
        QCOMPARE(m_dock->openButton()->isEnabled(), enabled);
        QStringList texts;
        // There is no menu object when there is nothing to choose from; the list of texts then
        // stays empty, as the rows expect.
        if (m_dock->openMenu())
            for (QAction *action : m_dock->openMenu()->actions())
                texts << action->text();
        QCOMPARE(texts, menu);
        QCOMPARE(m_dock->openButton()->menu(), m_dock->openMenu());
        // The row without a video ends here, as a disabled button has nothing to open.
        if (!enabled)
            return;
        if (picked < 0)
            QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        else
            m_dock->openMenu()->actions().at(picked)->trigger();
        QCOMPARE(links.opened,
                 QList<QUrl>{QUrl::fromLocalFile(path(QStringLiteral("tour/anim/frame%1.mp4").arg(opened)))});
    }

    void animationRerenderAsksBeforeReplacing_data()
    {
        // The file decides whether there is a question: a frame or the video of this output would
        // be replaced, while notes.txt is none of the render's own files.
        QTest::addColumn<QString>("existing"); // in tour/anim
        QTest::addColumn<bool>("movie");
        QTest::addColumn<bool>("generateAll");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("asks");
        QTest::newRow("an-earlier-frame") << "frame-000002.png" << false << false << true << true;
        QTest::newRow("an-earlier-video") << "frame.mp4" << true << false << true << true;
        QTest::newRow("an-earlier-frame-in-generate-all") << "frame-000000.png" << false << true << true << true;
        QTest::newRow("confirm-off-replaces-without-asking") << "frame-000002.png" << false << false << false << false;
        QTest::newRow("other-files-ask-nothing") << "notes.txt" << false << false << true << false;
    }

    void animationRerenderAsksBeforeReplacing()
    {
        QFETCH(QString, existing);
        QFETCH(bool, movie);
        QFETCH(bool, generateAll);
        QFETCH(bool, confirm);
        QFETCH(bool, asks);
        // Refused before the encoder would run; were it run, it fails at once.
        QSettings().setValue(QStringLiteral("ffmpeg/executable"), QStandardPaths::findExecutable(QStringLiteral("false")));
        FhLibrarySettings::apply();
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), confirm);
        openAnimationProject(movie);
        writeFile(QStringLiteral("tour/anim/") + existing, "old");
        // The single answer is a refusal. In the rows that ask nothing it is never used and the
        // render goes ahead.
        m_answers = {FhAsker::No};
        FhTest::ModalWatcher watcher = renderAllFramesWhenAsked();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton, generateAll ? Qt::AltModifier : Qt::NoModifier);
        watcher.stop();
        const QString question =
            QStringLiteral("This will recreate and overwrite the file '%1'! Do you want to continue?").arg(existing);
        QCOMPARE(askedTexts().contains(question), asks);
        // Refused: nothing of the earlier render is replaced, nothing new written.
        QCOMPARE(readFile(QStringLiteral("tour/anim/") + existing) == "old", asks || existing == "notes.txt");
        // Frame 1 is in no row before the run, so it shows whether rendering took place: only with
        // the confirmation off and beside notes.txt.
        QCOMPARE(QFileInfo::exists(frame(1)), !asks && !movie);
    }

    // A photo replaced on disk while the project is open (another picture,
    // maybe of another size) is what the frames show, not the pixels read
    // before, as the tour and the views do.
    void animationRendersAReplacedPhoto_data()
    {
        QTest::addColumn<int>("scale"); // of the new photo's size, against the old one's
        QTest::newRow("same-size") << 1;
        QTest::newRow("twice-the-size") << 2;
    }

    void animationRendersAReplacedPhoto()
    {
        QFETCH(int, scale);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openAnimationProject(false);
        // Brings the old pixels into memory before the photo is replaced, since otherwise the
        // render would read the new file anyway. Loading goes on in the background, hence the
        // wait.
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        const QString photo = path(QStringLiteral("tour/pano.png"));
        const QDateTime was = QFileInfo(photo).lastModified();
        // Both sizes keep the 2:1 shape, 64 x 32 or 128 x 64. In the same-size row the dimensions
        // cannot reveal the change.
        QImage green(64 * scale, 32 * scale, QImage::Format_RGB32);
        green.fill(qRgb(30, 200, 30));
        QVERIFY(green.save(photo));
        {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Set explicitly to five seconds later, because the test writes the new photo so soon
            // that a coarse file time might look unchanged. The inner block closes the file before
            // the render reads it.
            QVERIFY(file.setFileTime(was.addSecs(5), QFileDevice::FileModificationTime));
        }
        FhTest::ModalWatcher watcher = renderAllFramesWhenAsked();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        watcher.stop();
        const QImage first(frame(0));
        QVERIFY2(!first.isNull(), qPrintable(askedTexts().join('\n')));
        const QColor seen = first.pixel(first.width() / 2, first.height() / 2);
        // The new photo is green 200 and red 30, so these limits leave room for rounding in the
        // render. The pixel is taken from the middle, away from the frame's edges.
        QVERIFY2(seen.green() > 150 && seen.red() < 100, qPrintable(seen.name()));
    }

    // An animation that cannot be made is refused by the export run's checks
    // before any question: no frame range, no overwrite question for a
    // render that would not happen, nothing written.
    void animationThatCannotBeMadeIsRefusedFirst_data()
    {
        QTest::addColumn<bool>("emptySequence");
        QTest::addColumn<bool>("generateAll");
        QTest::addColumn<QString>("refusal");
        const QString empty = QStringLiteral("The sequence for this animation output is empty.\nFirst, add a clip to "
                                             "the animation sequence.");
        const QString noEncoder = QStringLiteral("FFmpeg must be installed and its executable specified in Halvora's "
                                                 "settings in order to generate a video.");
        QTest::newRow("empty-sequence") << true << false << empty;
        QTest::newRow("video-without-ffmpeg") << false << false << noEncoder;
        QTest::newRow("video-without-ffmpeg-in-generate-all") << false << true << noEncoder;
    }

    void animationThatCannotBeMadeIsRefusedFirst()
    {
        QFETCH(bool, emptySequence);
        QFETCH(bool, generateAll);
        QFETCH(QString, refusal);
        // Without an encoder the two video rows are refused. The empty-sequence row renders no
        // video, so its refusal can only come from the sequence.
        QSettings().remove(QStringLiteral("ffmpeg/executable"));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        if (emptySequence)
            openAnimationProject(false, QStringLiteral("<clip><title>Intro #1</title><length>10</length></clip>"),
                                 QString());
        else
            openAnimationProject(true);
        // An earlier video: a render would ask before replacing it.
        writeFile(QStringLiteral("tour/anim/frame.mp4"), "old");
        bool rangeShown = false;
        // The range dialog should not come up. If it does, it is noted and rejected, because the
        // click below would otherwise never return.
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            if (auto *range = qobject_cast<FhAnimationRangeDialog *>(modal)) {
                rangeShown = true;
                range->reject();
            }
        });
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton, generateAll ? Qt::AltModifier : Qt::NoModifier);
        watcher.stop();
        // Exactly one text is expected, so an overwrite question for the earlier frame.mp4 would
        // fail here as well.
        QCOMPARE(askedTexts(), QStringList{QStringLiteral("The output was not generated:\n\n") + refusal});
        QVERIFY(!rangeShown);
        QCOMPARE(readFile(QStringLiteral("tour/anim/frame.mp4")), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(frame(0)));
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-refused-%1").arg(QTest::currentDataTag()))
                     .isEmpty());
    }

    // Started from the dock, a render shows its progress; Cancel while FFmpeg
    // encodes stops it at once and leaves no cut video behind.
    void animationRenderShowsProgressAndCancels()
    {
        QFile fake(path(QStringLiteral("slow-ffmpeg.sh")));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        // A script that takes its last argument as the output, without a leading "file:", and
        // writes "half" there if it ends in .mp4. It then turns into a ten-second sleep through
        // exec, so stopping the process ends the sleep too and leaves no child behind.
        fake.write("#!/bin/sh\nfor a; do last=\"$a\"; done\nout=\"${last#file:}\"\n"
                   "case \"$out\" in *.mp4) printf half > \"$out\";; esac\nexec sleep 10\n");
        fake.close();
        fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings().setValue(QStringLiteral("ffmpeg/executable"), fake.fileName());
        FhLibrarySettings::apply();
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openAnimationProject(true);
        const QString video = path(QStringLiteral("tour/anim/frame.mp4"));
        QString shownLabel;
        // Polls from within the run, whose event loop keeps delivering timeouts while the click
        // below has not returned.
        QTimer cancelWhenEncoding;
        cancelWhenEncoding.setInterval(20);
        connect(&cancelWhenEncoding, &QTimer::timeout, this, [&] {
            FhProgressDialog *dialog = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *candidate = qobject_cast<FhProgressDialog *>(top); candidate && candidate->isVisible())
                    dialog = candidate;
            // The video appears only once the script has started, so Cancel is pressed during
            // encoding and not while frames are still being rendered.
            if (!dialog || !QFileInfo::exists(video))
                return;
            // The panel shows what the run reports on its next refresh.
            const QString labels = FhTest::labelTexts(dialog).join('\n');
            if (!labels.contains(QStringLiteral("Generate Movie:")))
                return;
            // Stopped before the screenshot and the click, which may process events and would
            // otherwise let this handler run again. A failing QVERIFY in here leaves only the
            // handler, not the test.
            cancelWhenEncoding.stop();
            shownLabel = labels;
            QVERIFY(!FhTest::saveScreenshot(dialog, QStringLiteral("animation-render-progress")).isEmpty());
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        cancelWhenEncoding.start();
        FhTest::ModalWatcher watcher = renderAllFramesWhenAsked();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        watcher.stop();
        // The script sleeps for ten seconds, so a run that waited for it could not finish within
        // eight.
        QVERIFY2(clock.elapsed() < 8000, "the encoder ran on after Cancel");
        QVERIFY2(shownLabel.contains(QStringLiteral("Generate Movie:")), qPrintable(shownLabel));
        // The script had already written "half" to this file, so the run itself must have removed
        // it.
        QVERIFY(!QFileInfo::exists(video));
        // A cancelled render leaves the folder as it was before it: the
        // frames it made go with the video.
        for (int n = 0; n < 4; ++n)
            QVERIFY(!QFileInfo::exists(frame(n)));
    }

    // Cancel while the frames render is said as a cancel, not as a frame
    // that could not be written, and every frame and the video of the
    // earlier render are back as they were; the folder used to hold the new
    // frames up to the cancel and the old ones after.
    void cancelWhileFramesRenderPutsTheEarlierOnesBack_data()
    {
        // The label counts frames from 1 while the file names count from 0: "Frame 2 of 4" belongs
        // to frame-000001.png.
        QTest::addColumn<int>("cancelAtFrame"); // cancelled once "Frame N of 4" shows
        QTest::newRow("at-the-second-frame") << 2;
        QTest::newRow("at-the-last-frame") << 4;
    }
    void cancelWhileFramesRenderPutsTheEarlierOnesBack()
    {
        QFETCH(int, cancelAtFrame);
        QSettings().setValue(QStringLiteral("ffmpeg/executable"), QStandardPaths::findExecutable(QStringLiteral("false")));
        FhLibrarySettings::apply();
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // With the question turned off, the old frames do not hold up the run, and the closing
        // message is the only text to expect.
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), false);
        openAnimationProject(false);
        // The number is padded to six digits, so 2 gives frame-000002.png. The text "old" is not
        // an image, which makes any rendered frame easy to tell from it.
        for (int n = 0; n < 4; ++n)
            writeFile(QStringLiteral("tour/anim/frame-%1.png").arg(n, 6, 10, QLatin1Char('0')), "old");
        writeFile(QStringLiteral("tour/anim/frame.mp4"), "old video");
        const QString at = QStringLiteral("Frame %1 of 4").arg(cancelAtFrame);
        bool pressed = false;
        QTimer cancelAt;
        // As short as possible, since small frames render quickly and the label looked for is soon
        // replaced by the next.
        cancelAt.setInterval(1);
        connect(&cancelAt, &QTimer::timeout, this, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<FhProgressDialog *>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Besides the labels on screen, the sinks behind the rows are read directly,
                // because the panel only catches up at its next refresh and a frame may be done by
                // then. A row without a sink is passed over.
                QStringList labels = FhTest::labelTexts(dialog);
                for (int row = 0; row < FhProgressWidget::rowCount; ++row)
                    if (FhProgressSPtr sink = dialog->panel()->row(row))
                        labels.append(sink->label());
                // Searches the list for an entry equal to the whole text, so a longer label that
                // merely contains it does not count.
                if (!labels.contains(at))
                    continue;
                cancelAt.stop();
                pressed = FhTest::clickButton(dialog, QStringLiteral("Cancel"));
            }
        });
        cancelAt.start();
        FhTest::ModalWatcher watcher = renderAllFramesWhenAsked();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        watcher.stop();
        // Fails if the run ended before the label was seen, in which case the checks below would
        // not be about a cancelled render.
        QVERIFY(pressed);
        const QStringList said = askedTexts();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QStringLiteral("The output was cancelled.")), qPrintable(said.first()));
        QVERIFY2(!said.first().contains(QStringLiteral("could not be written"))
                     && !said.first().contains(QStringLiteral("errors occurred")),
                 qPrintable(said.first()));
        QVERIFY2(said.first().contains(QStringLiteral("was left as it was before this run")), qPrintable(said.first()));
        // All four are compared, both those already rendered before the cancel and those not yet
        // reached, so a mixture of new and old frames cannot pass.
        for (int n = 0; n < 4; ++n)
            QCOMPARE(readFile(QStringLiteral("tour/anim/frame-%1.png").arg(n, 6, 10, QLatin1Char('0'))),
                     QByteArray("old"));
        QCOMPARE(readFile(QStringLiteral("tour/anim/frame.mp4")), QByteArray("old video"));
    }
};

QTEST_MAIN(tst_DockWidgetOutputAnimation)
#include "tst_dockwidgetoutputanimation.moc"
