/*
 * Tests how tracks and keyframes come into a clip and change there: a project is opened from XML
 * snippets, a menu, dialog, shortcut or click is driven, and the stored clip and the undo texts
 * are compared. Dialogs and menus are modal, so a handler is registered first, the action is
 * triggered, and the handler fills in and closes the window before control returns to the test.
 * Stored keyframes are looked up by time, property number and track id, with 0 for pan, 3 for
 * projection and 4 for additional tracks. Type codes for those tracks are 0 text, 1 number and 2
 * boolean.
 */
#include "dockwidgetanimationtestsupport.h"

// The Animation dock's tracks and keyframes: adding tracks, pasting, the
// projection row, keys and clicks that make or edit keyframes.
class TstDockWidgetAnimationTracks : public DockWidgetAnimationTest
{
    Q_OBJECT

private slots:
    // The suite is set up once, while init and cleanup surround every test and every data row, so
    // no clip, undo step or dialog handler is meant to be carried from one to the next.
    void initTestCase() { setUpSuite(); }

    void init() { setUpTest(); }

    void cleanup() { tearDownTest(); }

    // Offers the dialog an id the clip already has. Ok has to warn and leave the dialog open, and
    // no undo step may appear.
    void addTrackRefusesATrackTwice()
    {
        const QString titles = QStringLiteral("<additionaltracktitles><value id=\"speed\">Speed</value>"
                                              "</additionaltracktitles><additionaltracktypes><value id=\"speed\">1"
                                              "</value></additionaltracktypes>");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90), titles)));
        bool stayedOpen = false;
        // Results of the handler go into outer variables, since its own checks return from the
        // lambda and not from the test. The handler has to be registered before the dialog opens,
        // because the call that opens it does not return until the dialog is closed.
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Track"));
            auto *type = dialog->findChildren<QComboBox *>().value(0);
            QCOMPARE(type->count(), 2); // no subtitle track outside video panorama clips
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            // Read between the click on Ok and the reject(): visible here means that Ok was
            // refused. The reject() is then needed to end the dialog, or the call that opened it
            // would keep waiting.
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        dock->addEditAdditionalTrack(QStringLiteral("Speed again"), QStringLiteral("speed"), 1);
        QVERIFY(watch.fired());
        QVERIFY(stayedOpen);
        QVERIFY(warnings().contains(QStringLiteral("There is already a track for variable 'speed' in the current clip!")));
        QVERIFY(undoTexts().isEmpty());
    }

    // Copies two keys of the track speed from a clip that has it into one that does not. The dock
    // asks once for both keys, adds the track with its title, and pastes the keys with their
    // distance kept.
    void pastingKeyframesOfAMissingTrackAddsItOnce()
    {
        const QString titles = QStringLiteral("<additionaltracktitles><value id=\"speed\">Speed</value>"
                                              "</additionaltracktitles><additionaltracktypes><value id=\"speed\">1"
                                              "</value></additionaltracktypes>");
        const QString speed = QStringLiteral("<additionaltrackid>speed</additionaltrackid>");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("additional", 10, 1, "linear", speed)
                              + kf("additional", 20, 3, "linear", speed),
                          titles)
                     + clip(QStringLiteral("Clip02"), 100, panTilFov(0, 0, 0, 90))));
        dock->setCurrentClip(QStringLiteral("Clip01"));
        int selected = 0;
        for (FhKeyframe *k : dock->currentClip()->keyframes) {
            // Selected by hand and counted, so that the copy is known to hold just the two keys of
            // this track and none of pan, tilt or field of view.
            k->isSelected = k->additionalTrackId == QLatin1String("speed");
            selected += k->isSelected ? 1 : 0;
        }
        QCOMPARE(selected, 2);
        QTest::keySequence(dock, QKeySequence::Copy);
        dock->setCurrentClip(QStringLiteral("Clip02"));
        // Empties the undo stack, so the texts counted below come from the paste alone.
        controller->clearUndoStack();
        QStringList questions;
        // Questions go to this handler and are answered with Yes, without a message box. It refers
        // to the local list, so the guard removes it again before the list is gone, even if a
        // check fails.
        FhAsker::setHandler([&](const FhAsker::Request &r) {
            questions << r.text;
            return FhAsker::Yes;
        });
        auto restore = qScopeGuard([] { FhAsker::setHandler(FhAsker::Handler()); });
        QTest::keySequence(dock, QKeySequence::Paste);
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.value(0).contains(QLatin1String("('speed')")));
        QCOMPARE(undoTexts().count(QStringLiteral("Add Animation Track")), 1);
        QCOMPARE(stored(QStringLiteral("Clip02"))->additionalTrackTitles().value(QStringLiteral("speed")).toString(),
                 QStringLiteral("Speed"));
        QList<int> times;
        for (const HlvConfigPanoramaAnimationKeyframe *k : stored(QStringLiteral("Clip02"))->keyframes())
            if (k->additionalTrackId() == QLatin1String("speed"))
                times << k->time();
        // Nothing is assumed about the order of the stored keys, so the times are sorted. Their
        // distance of 10, from 10 and 20 in the source clip, is compared and not their places,
        // which depend on where the paste lands.
        std::sort(times.begin(), times.end());
        QCOMPARE(times.size(), 2);
        QCOMPARE(times.value(1) - times.value(0), 10);
    }

    // The submenu lists the project's animation variables. Price is left out since it belongs to
    // hotspots, and a variable without a description appears by its name alone. The order is by
    // character code, with capitals first: Banner, Caption, alpha, zoom.
    void addTrackMenuListsVariablesByText()
    {
        auto property = [](const char *name, const char *type, const char *description, const char *kind) {
            return QStringLiteral("<customproperty><variablename>%1</variablename><type>%2</type>"
                                  "<description>%3</description><propertytype>%4</propertytype></customproperty>")
                .arg(QLatin1String(name), QLatin1String(type), QLatin1String(description), QLatin1String(kind));
        };
        const QString master = property("zoom", "number", "Zoom level", "animation")
            + property("Banner", "text", "", "animation") + property("alpha", "boolean", "Fade in", "animation")
            + property("price", "number", "Price", "hotspot") + property("Caption", "text", "Caption", "animation");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90)), QString(), master));
        QStringList entries;
        QString picked;
        int pickedType = -1;
        // Lives outside the menu's handler, because the dialog opens after an entry is picked,
        // when that handler may already be done. A watcher local to the handler would be gone too
        // early.
        std::optional<FhTest::ModalWatcher> dialogWatch;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            QVERIFY(menu);
            QAction *addEntry = nullptr;
            for (QAction *a : menu->actions())
                if (a->menu() && a->text() == QLatin1String("Add Track"))
                    addEntry = a;
            QVERIFY(addEntry);
            QMenu *add = addEntry->menu();
            QAction *choice = nullptr;
            for (QAction *a : add->actions()) {
                // The separator is recorded as a dash, so the comparison below also fixes its
                // place between New and the variables.
                entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
                if (a->data().toString() == QLatin1String("alpha"))
                    choice = a;
            }
            QVERIFY(choice);
            // The entry opens the Add Track dialog with the variable preset.
            dialogWatch = FhTest::onNextModal([&](QWidget *d) {
                auto *dialog = qobject_cast<QDialog *>(d);
                QVERIFY(dialog);
                const auto edits = dialog->findChildren<QLineEdit *>();
                picked = edits.value(0)->text() + QLatin1Char('/') + edits.value(1)->text();
                // The type box is recognised by its three entries with Number first, so other
                // combo boxes in the dialog do not matter. Its data for a boolean variable is 2.
                for (QComboBox *box : dialog->findChildren<QComboBox *>())
                    if (box->count() == 3 && box->itemText(0) == QLatin1String("Number"))
                        pickedType = box->currentData().toInt();
                dialog->reject();
            });
            menu->setActiveAction(addEntry);
            // Right opens the submenu of the active entry. It has to be visible before its own
            // entry can be made active and picked with Return.
            QTest::keyClick(menu, Qt::Key_Right);
            QTRY_VERIFY(add->isVisible());
            add->setActiveAction(choice);
            QTest::keyClick(add, Qt::Key_Return);
        });
        // The point lies in the left part of the pan row, half way down, and is given in the
        // area's own coordinates, hence the header's height is added.
        const QPoint at(40, area()->header()->height() + area()->panRow()->height() / 2);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, area()->mapToGlobal(at));
        QApplication::sendEvent(area(), &menuEvent);
        QVERIFY(watch.fired());
        QVERIFY(dialogWatch && dialogWatch->fired());
        QCOMPARE(entries, QStringList({QStringLiteral("New"), QStringLiteral("-"), QStringLiteral("Banner"),
                                       QStringLiteral("Caption (Caption)"), QStringLiteral("alpha (Fade in)"),
                                       QStringLiteral("zoom (Zoom level)")}));
        // Title and id come from the variable: the description "Fade in" becomes the title and the
        // name alpha the id.
        QCOMPARE(picked, QStringLiteral("Fade in/alpha"));
        QCOMPARE(pickedType, 2);
        QVERIFY(undoTexts().isEmpty());
    }

    // Picks an SRT file with two cues in the Add Track dialog and expects their texts as keyframes
    // of a new track. The subtitle type is offered because the clip belongs to a video panorama.
    void subtitleTrackReadsThePickedFile()
    {
        QTemporaryDir dir;
        const QString srt = dir.filePath(QStringLiteral("sub/titles.srt"));
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        QFile file(srt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:01,000 --> 00:00:02,500\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nWorld\n\n");
        // Closing the file writes out what is still buffered, so that the dock finds both cues
        // when it opens the file.
        file.close();
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, QString(), QStringLiteral("<videopano>1</videopano>"))));
        QVERIFY(dock->currentClip() && dock->currentClip()->videoPano);
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            auto *type = dialog->findChildren<QComboBox *>().value(0);
            QCOMPARE(type->itemText(2), QStringLiteral("Subtitle Track"));
            // The type is chosen first, then title, id and file are filled in. The file path is
            // set on the edit directly, so no file dialog comes up.
            type->setCurrentIndex(2);
            const auto edits = dialog->findChildren<QLineEdit *>();
            edits.value(0)->setText(QStringLiteral("Subtitles"));
            // The id is entered with a space and stored without it, as the lookup of "subtitles"
            // below shows.
            edits.value(1)->setText(QStringLiteral("sub titles"));
            dialog->findChild<FhFileLabelEdit *>()->filePath = srt;
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        dock->addEditAdditionalTrack();
        QVERIFY(watch.fired());
        QVERIFY(!warnings().contains(QStringLiteral("Error opening SRT file.")));
        QCOMPARE(undoTexts(), QStringList(QStringLiteral("Add Animation Track")));
        QCOMPARE(stored()->additionalTrackTitles().value(QStringLiteral("subtitles")).toString(),
                 QStringLiteral("Subtitles"));
        QStringList texts;
        // Keys with an empty text are passed over, so the check is about the cues' texts and not
        // about how many keys the import makes.
        for (const HlvConfigPanoramaAnimationKeyframe *k : stored()->keyframes())
            if (k->additionalTrackId() == QLatin1String("subtitles") && !k->valueString().isEmpty())
                texts << k->valueString();
        QVERIFY2(texts.contains(QStringLiteral("Hello")) && texts.contains(QStringLiteral("World")),
                 qPrintable(texts.join(QLatin1Char(','))));
    }

    // The number 2.5 is typed nowhere in the dialog. It comes from the skin's variable of the same
    // name, and the new track's first key at time 0 has to take it over.
    void numberTrackStartsAtTheSkinsInitialValue()
    {
        QTemporaryDir dir;
        const QString skinPath = dir.filePath(QStringLiteral("tour.fhsk"));
        {
            // The skin exists just to be saved. The inner scope lets go of it before the project
            // is opened, so the dock has to read the value from the file.
            auto skin = QSharedPointer<SkinModel2>::create(QSharedPointer<FhProject>());
            skin->resetSkin(skin);
            auto *variable = new SkinVariable;
            variable->name = QStringLiteral("level");
            variable->variableType = 1;
            variable->initValue = QStringLiteral("2.5");
            skin->variables.append(variable);
            // save() returns 0 on success. Without this check a skin that was not written would
            // show up later as a wrong initial value.
            QCOMPARE(skin->save(skinPath, false), 0);
        }
        // The skin file is named in the project's output settings, which is how the dock can find
        // the variable.
        const QString master =
            QStringLiteral("<output><htmlcss><skinfile>%1</skinfile></htmlcss></output>").arg(skinPath);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90)), QString(), master));
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            const auto edits = dialog->findChildren<QLineEdit *>();
            edits.value(0)->setText(QStringLiteral("Level"));
            edits.value(1)->setText(QStringLiteral("level"));
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        dock->addEditAdditionalTrack();
        QVERIFY(watch.fired());
        // Looks for time 0, property 4 and the id level. The type stored for the track is 1, a
        // number, although the handler left the type box as it was.
        HlvConfigPanoramaAnimationKeyframe *first = stored()->keyframeAt(0, 4, QStringLiteral("level"));
        QVERIFY(first);
        QCOMPARE(first->value(), 2.5);
        QCOMPARE(stored()->additionalTrackTypes().value(QStringLiteral("level")).toInt(), 1);
    }

    // The two types differ in one thing: a flat image has no projection to animate, so the row
    // stays away whatever clip is shown or switch is used.
    void projectionRowFollowsThePanoramaType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("shown");
        QTest::newRow("flat image never shows it") << int(HlvPanorama::TypeFlat) << false;
        QTest::newRow("equirectangular shows it") << int(HlvPanorama::TypeEquirectangular) << true;
    }

    // Checks the row after opening, after picking another clip, after creating one and after the
    // toggle, since any of these could bring the row back for a flat image.
    void projectionRowFollowsThePanoramaType()
    {
        QFETCH(int, type);
        QFETCH(bool, shown);
        TypedPanoramas panoramas(type);
        FhPanoramaImageBackend *before = FhPanoramaImageBackend::instance();
        FhPanoramaImageBackend::setInstance(&panoramas);
        // Closes the project while the local backend still exists and then puts the former one
        // back. Declared after the backend, the guard runs before it is destroyed, also on a
        // failed check.
        const auto restore = qScopeGuard([&] {
            close();
            FhPanoramaImageBackend::setInstance(before);
        });
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))
                     + clip(QStringLiteral("Clip02"), 100, panTilFov(0, 0, 0, 90))));
        QCOMPARE(controller->project()->currentNode()->panorama()->panoramaType(), type);
        FhAnimatePropertyProjection2 *row = area()->projectionRow();
        QCOMPARE(row->isVisible(), shown);

        // Another clip of the node, picked in the clip selector.
        QComboBox *selector = area()->header()->clipSelector();
        selector->setFocus();
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(dock->currentClip()->title, QStringLiteral("Clip02"));
        QCOMPARE(row->isVisible(), shown);

        // A new clip from the clip header becomes current.
        emit area()->createClip(QStringLiteral("Clip03"), AnimationKeyframe, false, false);
        QCOMPARE(dock->currentClip()->title, QStringLiteral("Clip03"));
        QCOMPARE(row->isVisible(), shown);

        // The window's toggle: a flat image neither shows the row nor stores the choice.
        dock->toggleProjectionsTrack(false);
        QVERIFY(row->isHidden());
        // For a flat image the setting has to be absent altogether, so the test relies on starting
        // with settings that do not hold it. For the other type the toggle has just written it.
        QCOMPARE(QSettings().contains(QStringLiteral("animation/showprojections")), shown);
        dock->toggleProjectionsTrack(true);
        QCOMPARE(row->isVisible(), shown);
        // The default of true covers the flat image, where nothing is stored. For the
        // equirectangular one it is the value written by the second toggle.
        QCOMPARE(QSettings().value(QStringLiteral("animation/showprojections"), true).toBool(), true);
    }

    // A video panorama clip animates no view, so pan, tilt, field of view and projection rows are
    // all hidden.
    void videoPanoramaClipShowsOnlyItsTracks()
    {
        QVERIFY(open(clip(QStringLiteral("Video"), 100, QString(), QStringLiteral("<videopano>1</videopano>"))));
        QVERIFY(dock->currentClip()->videoPano);
        // The rows are of different classes, and a braced list needs one type, so they are cast to
        // their common base.
        for (FhAnimateProperty2 *row : {static_cast<FhAnimateProperty2 *>(area()->panRow()),
                                        static_cast<FhAnimateProperty2 *>(area()->tiltRow()),
                                        static_cast<FhAnimateProperty2 *>(area()->fovRow()),
                                        static_cast<FhAnimateProperty2 *>(area()->projectionRow())})
            QVERIFY2(row->isHidden(), qPrintable(row->title()));
    }

    // One step is one unit, and the ends of the clip hold: 0 does not go below 0, and 100 does not
    // pass the clip's length.
    void arrowKeysStepWithinTheClip_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("left at 0 stays") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("left steps back") << 5 << int(Qt::Key_Left) << 4;
        QTest::newRow("right at the end stays") << 100 << int(Qt::Key_Right) << 100;
        QTest::newRow("right steps on") << 5 << int(Qt::Key_Right) << 6;
    }

    void arrowKeysStepWithinTheClip()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        area()->setCurrentTime(start);
        // Playback is started first, so the test also shows that an arrow key pauses it. The key
        // follows without a wait, so the step is counted from the start time.
        dock->playPausePlayback();
        dock->setFocus();
        QTest::keyClick(dock, Qt::Key(key));
        QVERIFY(!dock->isPlaying());
        QCOMPARE(area()->currentTime(), expected);
    }

    // A double click on an empty place of the projection row opens the value dialog with
    // Rectilinear preset. Accepted as it is, it stores a key at that time with the projection code
    // 4 and a transition of 10 units.
    void doubleClickAddsAProjectionKeyframe()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        FhAnimateProjectionPainter2 *p = area()->projectionRow()->projectionPainter();
        // The click is aimed through the painter's own mapping, so it hits time 40 at any width
        // the row happens to have.
        const QPoint at(qRound(p->timeToX(40)), p->height() / 2);
        QString shown;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Projection Value"));
            shown = dialog->findChild<QComboBox *>()->currentText();
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseDClick(p, Qt::LeftButton, {}, at);
        QVERIFY(watch.fired());
        QCOMPARE(shown, QStringLiteral("Rectilinear"));
        HlvConfigPanoramaAnimationKeyframe *k = stored()->keyframeAt(40, 3, QString());
        QVERIFY(k);
        QCOMPARE(int(k->value()), 4);
        QCOMPARE(k->transitionTime(), 10.0);
    }

    // A double click on a keyframe of the projection row or of a variable's
    // row opens that row's value dialog: an accepted change is one undo step
    // under the row's name, written to the stored keyframe; Cancel, or Ok
    // with nothing changed, records nothing.
    void doubleClickEditsTheKeyframesValue_data()
    {
        QTest::addColumn<QString>("track");   // "projection" or a variable track's id
        QTest::addColumn<QString>("entered"); // "code/seconds" for the projection, else the value given
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("undo");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("valueString");
        QTest::addColumn<double>("transition");
        const QStringList projection{QStringLiteral("Edit Projection Values")};
        const QStringList keyframe{QStringLiteral("Edit Keyframe Value")};
        QTest::newRow("projection-type-and-transition")
            << "projection" << "9/2.5" << true << projection << 9.0 << "" << 25.0;
        QTest::newRow("projection-cancel") << "projection" << "9/2.5" << false << QStringList() << 4.0 << "" << 10.0;
        QTest::newRow("projection-ok-unchanged") << "projection" << "4/1" << true << QStringList() << 4.0 << "" << 10.0;
        QTest::newRow("number-track") << "speed" << "4.5" << true << keyframe << 4.5 << "" << 0.0;
        QTest::newRow("number-track-cancel") << "speed" << "4.5" << false << QStringList() << 1.0 << "" << 0.0;
        QTest::newRow("text-track") << "note" << "hello" << true << keyframe << 0.0 << "hello" << 0.0;
        QTest::newRow("text-track-ok-unchanged") << "note" << "hi" << true << QStringList() << 0.0 << "hi" << 0.0;
        QTest::newRow("boolean-track") << "flag" << "true" << true << keyframe << 0.0 << "true" << 0.0;
    }

    // One body serves the four dialogs. The keys all sit at time 20, so the click differs by row
    // alone, and the final lookup shows whether the right track was written.
    void doubleClickEditsTheKeyframesValue()
    {
        QFETCH(QString, track);
        QFETCH(QString, entered);
        QFETCH(bool, ok);
        QFETCH(QStringList, undo);
        QFETCH(double, value);
        QFETCH(QString, valueString);
        QFETCH(double, transition);
        const QString titles = QStringLiteral(
            "<additionaltracktitles><value id=\"speed\">Speed</value><value id=\"note\">Note</value>"
            "<value id=\"flag\">Flag</value></additionaltracktitles><additionaltracktypes>"
            "<value id=\"speed\">1</value><value id=\"note\">0</value><value id=\"flag\">2</value>"
            "</additionaltracktypes>");
        // Builds the part of a keyframe that ties it to an additional track, together with its
        // text value. The number track passes an empty text.
        const auto onTrack = [](const char *id, const char *text) {
            return QStringLiteral("<additionaltrackid>%1</additionaltrackid><valuestring>%2</valuestring>")
                .arg(QLatin1String(id), QLatin1String(text));
        };
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90)
                              + kf("projection", 20, 4, "linear", QStringLiteral("<transitiontime>10</transitiontime>"))
                              + kf("additional", 20, 1, "linear", onTrack("speed", ""))
                              + kf("additional", 20, 0, "linear", onTrack("note", "hi"))
                              + kf("additional", 20, 0, "linear", onTrack("flag", "false")),
                          titles)));
        const bool projectionRow = track == QLatin1String("projection");
        FhAnimatePainter2 *p = projectionRow ? area()->projectionRow()->painter() : nullptr;
        for (FhAnimateProperty2 *row : area()->additionalRows())
            if (!projectionRow && row->trackId == track)
                p = row->painter();
        // Without a painter the track was not found among the rows, and the double click would
        // have no target.
        QVERIFY(p);
        bool shown = false;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            QVERIFY(dialog);
            auto *combo = dialog->findChild<QComboBox *>();
            auto *spin = dialog->findChild<QDoubleSpinBox *>();
            if (projectionRow) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Projection Value"));
                QCOMPARE(combo->currentData().toInt(), 4);
                // The stored transition of 10 units has to appear as 1.0 second, the counterpart
                // of the conversion on the way back.
                QCOMPARE(spin->value(), 1.0);
                // The entered text is split at the slash: "9/2.5" selects the entry whose data is
                // 9 and sets 2.5 seconds.
                combo->setCurrentIndex(combo->findData(entered.section(QLatin1Char('/'), 0, 0).toInt()));
                spin->setValue(entered.section(QLatin1Char('/'), 1, 1).toDouble());
            } else if (auto *line = dialog->findChild<QLineEdit *>(); line && !spin && !combo) {
                // A text dialog is known by a line edit with neither spin box nor combo box. Both
                // other tests are needed, since a spin box contains a line edit of its own that
                // the search would find as well.
                QCOMPARE(line->text(), QStringLiteral("hi"));
                line->setText(entered);
            } else if (spin) {
                QCOMPARE(spin->value(), 1.0);
                spin->setValue(entered.toDouble());
            } else {
                // The boolean dialog is what remains: a combo box without a spin box, whose data
                // are the texts "true" and "false".
                QCOMPARE(combo->currentData().toString(), QStringLiteral("false"));
                combo->setCurrentIndex(combo->findData(entered));
            }
            FhTest::saveScreenshot(dialog, QStringLiteral("animation_keyframe_value_%1").arg(track));
            shown = true;
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        // The click goes 2 px right of the key's time, because a projection box begins there and
        // extends to the right. For the other rows this is still close enough to the key.
        QTest::mouseDClick(p, Qt::LeftButton, {}, QPoint(qRound(p->timeToX(20)) + 2, p->height() / 2));
        QVERIFY(watch.fired());
        QVERIFY(shown);
        QCOMPARE(undoTexts(), undo);
        // Property 3 has no track id, property 4 needs it, because three keys of additional tracks
        // share the time 20 and differ by their id.
        HlvConfigPanoramaAnimationKeyframe *k = stored()->keyframeAt(20, projectionRow ? 3 : 4,
                                                                     projectionRow ? QString() : track);
        QVERIFY(k);
        QCOMPARE(k->value(), value);
        QCOMPARE(k->valueString(), valueString);
        QCOMPARE(k->transitionTime(), transition);
    }

    // Opens the context menu on a pan key, picks Hold Keyframe and expects the stored key to have
    // the type 3.
    void keyframeMenuChangesTheType()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 40) + kf("pan", 100, 0))));
        FhAnimateGraphPainter2 *p = panPainter();
        QStringList entries;
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            QVERIFY(menu);
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    entries << a->text();
            // A second pass over the menu, so that the list of entries is complete whatever place
            // the wanted entry has.
            for (QAction *a : menu->actions())
                if (a->text() == QLatin1String("Hold Keyframe"))
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The signal is emitted directly at the key's position, which saves a right click. The
        // menu blocks in this call until the handler has pressed Return.
        emit p->customContextMenuRequested(p->timeValueToPoint(50, 40).toPoint());
        QVERIFY(watch.fired());
        QVERIFY2(entries.contains(QStringLiteral("Delete Keyframe")), qPrintable(entries.join(QLatin1Char(','))));
        QVERIFY(entries.contains(QStringLiteral("Invert Keyframes")));
        HlvConfigPanoramaAnimationKeyframe *k = stored()->keyframeAt(50, 0, QString());
        QVERIFY(k);
        QCOMPARE(int(k->keyframeType()), 3);
    }

    // Draws one selection band over two rows. It spans times 40 to 60, so the keys at 50 of both
    // rows are caught, while those at 0 and the pan key at 100 stay out.
    void rubberBandSelectsAcrossRows()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 40) + kf("tilt", 50, 10) + kf("pan", 100, 0))));
        FhAnimateGraphPainter2 *pan = panPainter();
        FhAnimateGraphPainter2 *tilt = area()->tiltRow()->graphPainter();
        // The band has to start on an empty place. Ten units before the key and 15 px above its
        // value, the press takes hold of no keyframe.
        const QPoint from = pan->timeValueToPoint(40, 40).toPoint() + QPoint(0, -15);
        // The band reaches from the pan row down to the tilt keyframe.
        const QPoint tiltPoint = tilt->timeValueToPoint(60, 10).toPoint();
        // The pan painter received the press and gets the later events too, so the end point in
        // the tilt row is converted through global coordinates into the pan painter's own. It may
        // lie outside that painter.
        const QPoint to = pan->mapFromGlobal(tilt->mapToGlobal(tiltPoint)) + QPoint(0, 15);
        QTest::mousePress(pan, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, pan->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pan, &move);
        QTest::mouseRelease(pan, Qt::LeftButton, {}, to);
        FhAnimationClip *c = dock->currentClip();
        QVERIFY(c->keyframeAt(KeyframePropertyPan, 50)->isSelected);
        QVERIFY(c->keyframeAt(KeyframePropertyTilt, 50)->isSelected);
        QVERIFY(!c->keyframeAt(KeyframePropertyPan, 100)->isSelected);
        // The count rules out keys of other rows and times that the single checks do not name. A
        // selection changes nothing in the clip, so no undo step may follow.
        QCOMPARE(c->selectedKeyframeCount(), 2);
        QVERIFY(undoTexts().isEmpty());
    }
};

// Gives this source its own main() and so its own test program. The moc output belongs to the
// class declared above and has to be compiled along with it.
QTEST_MAIN(TstDockWidgetAnimationTracks)
#include "tst_dockwidgetanimationtracks.moc"
