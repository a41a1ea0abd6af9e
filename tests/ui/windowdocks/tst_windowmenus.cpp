#include "windowdockstestsupport.h"

// The project window's menu commands: animation and view entries, save
// with assets, quick share, and the windows it opens.
class TestWindowMenus : public WindowDocksTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void animationMenuWithoutDockOrVideo();
    void animationMenuFollowsTheDocksClip();
    void muteFollowsThePlayersVolume();
    void frameOverlaysAndColours();
    void saveWithAssets();
    void quickShare();
    void quickShareWidth_data();
    void quickShareWidth();
    void aboutBox_data();
    void aboutBox();
    void skinEditorsOpenOnce();
    void skinFileOpenInAnEditorIsShownThere();
    void componentCategoryTitles();
    void preferencesOneAtATime();
    void screenshotOfOwnWindowsOnly();
    void startUpOpensTheRealWindows();
};

void TestWindowMenus::init() { setUpTest(); }

void TestWindowMenus::cleanup() { tearDownTest(); }

// ---- Animation menu and frame overlays -----------------------------------------------------------

void TestWindowMenus::animationMenuWithoutDockOrVideo()
{
    DlgPanoMainWindow *w = makeWindow();
    emit FhTest::menuAt(w, QStringLiteral("Animation"))->aboutToShow();
    for (const char *key : {"Main_AnimationPlayPause", "Main_AnimationBegin", "Main_AnimationEnd",
                            "Main_AnimationMute", "Main_AnimationToggleProjections",
                            "Main_AnimationToggleAdditional"})
        QVERIFY2(!w->action(key)->isEnabled(), key);
    QVERIFY(!FhTest::menuAt(w, QStringLiteral("Animation/Add Track"))->menuAction()->isEnabled());
    QVERIFY(!FhTest::menuAt(w, QStringLiteral("Animation/Remove Track"))->menuAction()->isEnabled());

    // Without the animation dock the toggles leave their settings alone.
    w->toggleAnimationProjectionsTrack();
    QVERIFY(!QSettings().contains("animation/showprojections"));
    // The loop choice is stored.
    w->action("Main_AnimationRepeatOff")->trigger();
    QCOMPARE(QSettings().value("animation/repeat").toInt(), 2);
    w->action("Main_AnimationRepeatAll")->trigger();
    QCOMPARE(QSettings().value("animation/repeat").toInt(), 1);

    // A node whose video file is gone counts as having none.
    w->project()->currentNode()->config()->input()->setVideoFile(tempPath("gone.mp4"));
    w->enableVideoPanoActions();
    QVERIFY(!w->action("Main_AnimationPlayPause")->isEnabled());
    QVERIFY(writeImage(tempPath("there.mp4"), Qt::black));
    w->project()->currentNode()->config()->input()->setVideoFile(tempPath("there.mp4"));
    w->enableVideoPanoActions();
    QVERIFY(w->action("Main_AnimationPlayPause")->isEnabled());
    QVERIFY(w->action("Main_AnimationMute")->isEnabled());
}

// With the Animation dock showing a clip, the menu's entries come alive and
// act on the dock.
void TestWindowMenus::animationMenuFollowsTheDocksClip()
{
    DockWidgetAnimation::registerDock();
    const auto restore = qScopeGuard(
        [] { FhDockFactory::registerDock(QStringLiteral("animation"), {}); });
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString nodeId = w->project()->currentNode()->nodeId();
    w->dockController()->slotAnimationCreateClip(nodeId, QStringLiteral("Clip01"), AnimationKeyframe, QString());
    w->openAnimation();
    auto *dock = qobject_cast<DockWidgetAnimation *>(w->dock(QStringLiteral("animation")));
    QVERIFY(dock);
    dock->setCurrentClip(QStringLiteral("Clip01"));
    QVERIFY(dock->currentClipView());
    emit FhTest::menuAt(w, QStringLiteral("Animation"))->aboutToShow();
    QVERIFY(w->action("Main_AnimationToggleProjections")->isEnabled());
    QVERIFY(w->action("Main_AnimationToggleAdditional")->isEnabled());
    QVERIFY(FhTest::menuAt(w, QStringLiteral("Animation/Add Track"))->menuAction()->isEnabled());
    // The menu as the user opens it, its entries alive.
    FhTest::menuAt(w, QStringLiteral("Animation"))->popup(w->mapToGlobal(QPoint(240, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(FhTest::menuAt(w, QStringLiteral("Animation"))));
    FhTest::saveScreenshot(FhTest::menuAt(w, QStringLiteral("Animation")), QStringLiteral("mainwindow-animation-menu"));
    FhTest::menuAt(w, QStringLiteral("Animation"))->hide();
    // The toggle goes to the dock, which keeps the choice.
    w->action("Main_AnimationToggleProjections")->trigger();
    QCOMPARE(QSettings().value("animation/showprojections", true).toBool(), false);
    // Play/Pause runs the dock's clip.
    w->action("Main_AnimationPlayPause")->trigger();
    QVERIFY(dock->isPlaying());
    w->action("Main_AnimationPlayPause")->trigger();
    QVERIFY(!dock->isPlaying());
}

void TestWindowMenus::muteFollowsThePlayersVolume()
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is not installed");
    const QString clip = tempPath("walk.mp4");
    QProcess make;
    // On one encoder thread (the same frames): on two cores its pool spins over these few small frames.
    make.start(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=256x128:r=25:d=1", "-c:v", "mpeg4",
                        "-pix_fmt", "yuv420p", "-threads", "1", clip});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    w->project()->currentNode()->config()->input()->setVideoFile(clip);
    w->dockViewer()->currentNodeChanged();
    QTRY_VERIFY_WITH_TIMEOUT(w->dockViewer()->isVideoPanoramaLoaded(), 30000);
    FhVideoPanoramaQt6 *video = w->dockViewer()->video();
    QVERIFY(video);
    video->setVolume(0.5f);
    emit FhTest::menuAt(w, QStringLiteral("Animation"))->aboutToShow(); // the menu enables its entries as it opens
    QAction *mute = w->action("Main_AnimationMute");
    QVERIFY(mute->isEnabled());
    mute->trigger();
    QCOMPARE(video->volume(), 0.0f);
    QCOMPARE(mute->text(), QStringLiteral("Unmute"));
    mute->trigger();
    QCOMPARE(video->volume(), 1.0f);
    QCOMPARE(mute->text(), QStringLiteral("Mute"));
}

void TestWindowMenus::frameOverlaysAndColours()
{
    DlgPanoMainWindow *w = makeWindow();
    emit FhTest::menuAt(w, QStringLiteral("Animation/Frame Overlays"))->aboutToShow();
    const QStringList entries = texts(FhTest::menuAt(w, QStringLiteral("Animation/Frame Overlays")));
    QVERIFY(entries.size() >= 3);
    QCOMPARE(entries.mid(0, 2), (QStringList{"16 : 9", "4 : 3"}));
    QCOMPARE(entries.last(), QStringLiteral("None"));
    // Each output size once, between them.
    const QStringList sizes = entries.mid(2, entries.size() - 3);
    for (const QString &size : sizes)
        QVERIFY2(size.contains("px : ") && sizes.count(size) == 1, qPrintable(size));
    // Opening again rebuilds, it does not add.
    emit FhTest::menuAt(w, QStringLiteral("Animation/Frame Overlays"))->aboutToShow();
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Animation/Frame Overlays"))), entries);

    entry(FhTest::menuAt(w, QStringLiteral("Animation/Frame Overlays")), "16 : 9")->trigger();
    QCOMPARE(w->findChild<FhPanoramaViewerFrame *>()->aspectRatio(), double(16.0f / 9.0f));
    entry(FhTest::menuAt(w, QStringLiteral("Animation/Frame Overlays")), "None")->trigger();
    QCOMPARE(w->findChild<FhPanoramaViewerFrame *>()->aspectRatio(), 0.0);

    auto *colours = w->findChild<QMenu *>("overlayColors");
    QCOMPARE(texts(colours), (QStringList{"Black", "Dark Gray", "Medium Gray", "Light Gray"}));
    QCOMPARE(w->findChild<FhPanoramaViewerFrame *>()->palette().color(QPalette::Window), QColor("#7f7f7f"));
    entry(colours, "Black")->trigger();
    QCOMPARE(QSettings().value("animation/overlaycolor").toString(), QStringLiteral("black"));
    QCOMPARE(w->findChild<FhPanoramaViewerFrame *>()->palette().color(QPalette::Window), QColor(Qt::black));
    DlgPanoMainWindow *next = makeWindow();
    QCOMPARE(next->findChild<FhPanoramaViewerFrame *>()->palette().color(QPalette::Window), QColor(Qt::black));
}

// ---- save with assets -----------------------------------------------------------------------------

void TestWindowMenus::saveWithAssets()
{
    // Two inputs named pano.jpg from different folders, one input that is
    // gone, and a translations folder.
    const QString source = tempPath("assets-source");
    QVERIFY(writeImage(source + "/a/pano.jpg", Qt::red));
    QVERIFY(writeImage(source + "/b/pano.jpg", Qt::blue));
    QVERIFY(writeImage(source + "/c/missing.jpg", Qt::green));
    QDir().mkpath(source + "/translations");
    // A hotspot's picture with a German variant named in the catalogue.
    QVERIFY(writeImage(source + "/pics/photo.jpg", Qt::yellow));
    QVERIFY(writeImage(source + "/pics/photo_de.jpg", Qt::magenta));
    auto writeText = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    QVERIFY(writeText(source + "/translations/project.pot", "msgid \"pics/photo.jpg\"\nmsgstr \"\"\n"));
    QVERIFY(writeText(source + "/translations/de.po",
                      "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"pics/photo.jpg\"\n"
                      "msgstr \"pics/photo_de.jpg\"\n"));
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({source + "/a/pano.jpg", source + "/b/pano.jpg", source + "/c/missing.jpg"});
    QCOMPARE(w->project()->nodeCount(), 3);
    g_saveAnswers << source + "/tour.hlvr";
    QCOMPARE(w->saveAsFile(), 0);
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setLinkType(HotspotLinkImage);
    hotspot->setUrl("pics/photo.jpg", nullptr);
    w->dockController()->slotCreatePanoramaElement(w->project()->nodeAt(0), QStringLiteral("Add"), hotspot, false);
    QVERIFY(w->saveFile());
    QVERIFY(QFile::remove(source + "/c/missing.jpg"));

    // Inside the project's folder: refused, and asked again.
    const QString target = tempPath("assets-target");
    QDir().mkpath(target);
    g_saveAnswers << source + "/sub/copy.hlvr" << target + "/copy.hlvr";
    g_answerByTitle.insert("Open Project", FhAsker::No);
    w->action("Main_SaveProjectAssets")->trigger();
    QVERIFY(g_saveAnswers.isEmpty());
    QVERIFY(askedTexts().contains("You cannot 'save with assets' to the same folder as your original project (or "
                                  "any of its subfolders).\nPlease choose a different folder."));
    // What could not be copied is said.
    bool toldMissing = false;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        toldMissing |= r.text.contains("missing.jpg");
    QVERIFY(toldMissing);
    // A copy that still refers to a file outside it is no success.
    QVERIFY(askedTexts().contains("The project is saved, but it is not self-contained: 1 file(s) could not be copied "
                                  "and are still referred to where they are. Do you want to open the newly created "
                                  "project now?"));
    QVERIFY(!askedTexts().contains("Project successfully saved. Do you want to open the newly created project now?"));
    QCOMPARE(w->project()->fileName(), source + "/tour.hlvr");
    QVERIFY(QFileInfo::exists(target + "/copy.hlvr"));
    QVERIFY(QFileInfo::exists(target + "/panoramas/pano.jpg"));
    QVERIFY(QFileInfo::exists(target + "/panoramas/pano_1.jpg"));
    QVERIFY(QFileInfo::exists(target + "/translations/de.po"));
    for (const char *sub : {"patches", "media", "assets"})
        QVERIFY(QFileInfo(target + "/" + sub).isDir());
    // The picture and its variant in "media"; the catalogues name the copies.
    QVERIFY(QFileInfo::exists(target + "/media/photo.jpg"));
    QVERIFY(QFileInfo::exists(target + "/media/photo_de.jpg"));
    auto readText = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString de = readText(target + "/translations/de.po");
    QVERIFY2(de.contains("msgid \"media/photo.jpg\"\nmsgstr \"media/photo_de.jpg\""), qPrintable(de));
    const QString pot = readText(target + "/translations/project.pot");
    QVERIFY2(pot.contains("msgid \"media/photo.jpg\"\nmsgstr \"\""), qPrintable(pot));
    // The original catalogues are untouched.
    QVERIFY(readText(source + "/translations/de.po").contains("msgstr \"pics/photo_de.jpg\""));

    // A second run: the same copies replaced, the catalogues in a new folder.
    g_asked.clear();
    g_saveAnswers << target + "/copy.hlvr";
    g_answerByTitle.insert("Open Project", FhAsker::Yes);
    w->action("Main_SaveProjectAssets")->trigger();
    QVERIFY(QFileInfo::exists(target + "/translations_1/de.po"));
    QVERIFY(!QFileInfo::exists(target + "/panoramas/pano_2.jpg"));

    // The window now holds the copy: every present reference lies inside it.
    QCOMPARE(w->project()->fileName(), target + "/copy.hlvr");
    QStringList inside;
    const QString folder = QDir(target).canonicalPath();
    QList<QRgb> colours;
    for (const FhPanoramaNodeSPtr &node : w->project()->nodeList()) {
        const QString stored = node->config()->input()->getString("filename", QString());
        const QString resolved = QFileInfo(w->project()->expandFilename(stored, true)).canonicalFilePath();
        if (stored.contains("missing.jpg")) {
            QVERIFY2(resolved.isEmpty(), qPrintable(stored)); // left as it was
            continue;
        }
        QVERIFY2(resolved.startsWith(folder + "/panoramas/"), qPrintable(resolved));
        inside << QFileInfo(resolved).fileName();
        colours << QImage(resolved).pixel(5, 5);
    }
    QCOMPARE(inside, (QStringList{"pano.jpg", "pano_1.jpg"}));
    FhPanoramaElementPointHotspot *copied = nullptr;
    for (FhPanoramaElement *element : w->project()->nodeAt(0)->elements())
        if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(element))
            copied = hs;
    QVERIFY(copied);
    QCOMPARE(QFileInfo(w->project()->expandFilename(copied->url(), true)).canonicalFilePath(),
             folder + "/media/photo.jpg");
    QVERIFY(QDir::isRelativePath(copied->url()));
    // Each node shows its own picture.
    QVERIFY(qRed(colours.at(0)) > 200 && qBlue(colours.at(0)) < 60);
    QVERIFY(qBlue(colours.at(1)) > 200 && qRed(colours.at(1)) < 60);
    const FhPanoramaNodeSPtr master = w->project()->masterNode();
    QVERIFY(master);
}

// ---- quick share ----------------------------------------------------------------------------------

void TestWindowMenus::quickShare()
{
    const QString folder = tempPath("share");
    QVERIFY(writeImage(folder + "/IMG_0001.jpg", Qt::darkCyan, 400, 200));
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({folder + "/IMG_0001.jpg"});
    g_saveAnswers << folder + "/share.hlvr";
    QCOMPARE(w->saveAsFile(), 0);

    // The proposal beside the project; the answer is where it goes.
    g_dialogs->answers << folder + "/IMG_0001_share.jpg";
    w->action("Main_QuickShare")->trigger();
    QCOMPARE(g_dialogs->requests.size(), 1);
    QCOMPARE(g_dialogs->requests.at(0).caption, QStringLiteral("Quick Share"));
    QCOMPARE(g_dialogs->requests.at(0).filter, QStringLiteral("Image File (*.jpg)"));
    QCOMPARE(g_dialogs->requests.at(0).startPath, folder + "/IMG_0001_share.jpg");
    QImageReader reader(folder + "/IMG_0001_share.jpg");
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(400, 200));
    QCOMPARE(g_revealed->urls.size(), 1);
    QCOMPARE(g_revealed->urls.at(0), QUrl::fromLocalFile(folder));

    // The next proposal is free; a write that fails is said and not revealed.
    // (a file stands where the folder would be)
    g_dialogs->answers << folder + "/IMG_0001.jpg/out.jpg";
    w->action("Main_QuickShare")->trigger();
    QCOMPARE(g_dialogs->requests.at(1).startPath, folder + "/IMG_0001_share_1.jpg");
    QCOMPARE(g_revealed->urls.size(), 1);
    QVERIFY(!g_asked.isEmpty());
    QCOMPARE(g_asked.last().title, QStringLiteral("Quick Share"));
    // A cancelled dialog writes nothing.
    w->action("Main_QuickShare")->trigger();
    QCOMPARE(g_revealed->urls.size(), 1);

    // The metadata of a whole panorama, as exiftool reads it.
    QProcess exif;
    exif.start("exiftool", {"-s", "-s", "-s", "-ImageWidth", "-ImageHeight", "-ProjectionType",
                            folder + "/IMG_0001_share.jpg"});
    if (!exif.waitForStarted(5000))
        QSKIP("exiftool is not installed");
    QVERIFY(exif.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(exif.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{"400", "200", "equirectangular"}));
}

void TestWindowMenus::quickShareWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<bool>("usePi");
    QTest::addColumn<int>("expected");
    QTest::newRow("cube-with-pi") << 2 << 2000 << 360.0 << true << 6282;
    QTest::newRow("cube-with-four") << 2 << 2000 << 360.0 << false << 8000;
    QTest::newRow("cylinder-120-degrees") << 3 << 5000 << 120.0 << true << 15000;
    QTest::newRow("equirectangular-made-even") << 1 << 10001 << 360.0 << true << 10000;
}

void TestWindowMenus::quickShareWidth()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(double, hfov);
    QFETCH(bool, usePi);
    QFETCH(int, expected);
    QCOMPARE(DlgPanoMainWindow::quickShareWidth(type, width, hfov, usePi), expected);
    // Proposals count up while the name is taken.
    const QString base = tempPath("proposal_share");
    QCOMPARE(DlgPanoMainWindow::quickShareProposal(base), base + ".jpg");
}

// ---- About, skin editors, categories, preferences, screenshots --------------------------------------

void TestWindowMenus::aboutBox_data()
{
    QTest::addColumn<bool>("details");
    QTest::newRow("plain") << false;
    QTest::newRow("control-held") << true;
}

void TestWindowMenus::aboutBox()
{
    QFETCH(bool, details);
    DlgPanoAbout::Info info;
    info.revision = "20014";
    info.commitId = "0123abcd";
    info.glVendor = "Mesa";
    info.glRenderer = "llvmpipe";
    info.details = details;
    DlgPanoAbout about(nullptr, info);
    QCOMPARE(about.windowTitle(), QStringLiteral("About Halvora"));
    QCOMPARE(about.tabs()->count(), 2);
    QCOMPARE(about.tabs()->tabText(1), QStringLiteral("Legal"));
    const QString text = about.aboutLabel()->text();
    QVERIFY(text.contains("Version:&nbsp;7.0.7 64bit"));
    QVERIFY(text.contains("Revision:&nbsp;20014/6.2.6"));
    QVERIFY(text.contains("OpenGL:&nbsp;<br>&nbsp;&nbsp;&nbsp;Mesa<br>&nbsp;&nbsp;&nbsp;llvmpipe"));
    QCOMPARE(text.contains("Commit:&nbsp;0123abcd"), details);
    QCOMPARE(text.contains("Some sample text, to test the translation process."), details);
    // English: no translator's credit.
    QVERIFY(!text.contains("Translation by"));
    // The program's full page, not the window library's short stand-in.
    QVERIFY(about.legalLabel()->text().contains("Libraries and licences"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(!FhTest::saveScreenshot(&about, details ? "windowdocks-about-details" : "windowdocks-about").isEmpty());

    // Right to left: the value before the label, values marked left to right.
    QWidget rtl;
    rtl.setLayoutDirection(Qt::RightToLeft);
    const QString mirrored = DlgPanoAbout::buildAboutText(&rtl, info);
    QVERIFY(mirrored.contains(QStringLiteral("Revision:&nbsp;") + QChar(0x202D) + "20014"));
    QVERIFY(mirrored.indexOf("halvora.example/</a></td><td>Web:") > 0);
}

void TestWindowMenus::skinEditorsOpenOnce()
{
    QList<QPointer<StandInEditor>> made;
    makeStandInEditors(made);
    DlgPanoMainWindow *w = makeWindow();
    w->openSkinEditor();
    w->openSkinEditor();
    QCOMPARE(made.size(), 1);
    QCOMPARE(w->skinEditors().size(), 1);
    QVERIFY(made.at(0)->isVisible());
    // The editor's own "new window" command opens a second one.
    emit made.at(0)->signalNewWindow(true);
    QCOMPARE(made.size(), 2);
    // A file goes into the first editor.
    w->openSkinEditorFile(tempPath("skin.fhsk"), false);
    QCOMPARE(made.at(0)->loaded, QStringList{tempPath("skin.fhsk")});
    // Closed editors are forgotten.
    delete made.at(0).data();
    w->openSkinEditor();
    QCOMPARE(made.size(), 2);
    QCOMPARE(w->skinEditors().size(), 1);
    for (const QPointer<StandInEditor> &e : std::as_const(made))
        delete e.data();
}

// A skin file opened from the file road while an editor, not the first,
// already has it open went into the first editor too: two editors on one file.
void TestWindowMenus::skinFileOpenInAnEditorIsShownThere()
{
    QList<QPointer<StandInEditor>> made;
    makeStandInEditors(made);
    DlgPanoMainWindow *w = makeWindow();
    w->openSkinEditor();
    emit made.at(0)->signalNewWindow(true);
    QCOMPARE(made.size(), 2);
    made.at(1)->loaded << tempPath("design.fhsk");
    w->openSkinEditorFile(tempPath("design.fhsk"), false);
    w->openSkinEditorFile(tempPath("design.fhsk"), true);
    QCOMPARE(made.size(), 2);
    QVERIFY(made.at(0)->loaded.isEmpty());
    QCOMPARE(made.at(1)->loaded, QStringList{tempPath("design.fhsk")});
    // Another file still goes into the first editor.
    w->openSkinEditorFile(tempPath("other.fhsk"), false);
    QCOMPARE(made.at(0)->loaded, QStringList{tempPath("other.fhsk")});
    QCOMPARE(made.at(0)->saveQuestions, 1);
    // Its unsaved changes were dropped without a word; kept, the skin stays.
    made.at(0)->keepsReplacing = false;
    w->openSkinEditorFile(tempPath("third.fhsk"), false);
    QCOMPARE(made.at(0)->saveQuestions, 2);
    QCOMPARE(made.at(0)->loaded, QStringList{tempPath("other.fhsk")});
    for (const QPointer<StandInEditor> &e : std::as_const(made))
        delete e.data();
}

void TestWindowMenus::componentCategoryTitles()
{
    const QString component = tempPath("button.fhskc");
    {
        QFile f(component);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<component/>");
    }
    QDir components = skinComponentsDir();
    components.mkpath("Built-In Buttons");
    DlgPanoMainWindow *w = makeWindow();
    // Empty after filtering, then taken, then "Drone & Aerial".
    g_inputAnswers << "New..." << "&&&" << "User Defined" << "Drone & Aerial";
    w->copySkinComponentToCategory(component);
    QVERIFY(!g_inputs.at(0).items.contains("Built-In Buttons"));
    QVERIFY(g_inputs.at(0).items.contains("User Defined"));
    QCOMPARE(g_inputs.at(0).items.last(), QStringLiteral("New..."));
    QCOMPARE(askedTexts(), (QStringList{"This is not a valid category title.", "This category title is already used!",
                                        "Component successfully copied!"}));
    QVERIFY(QFileInfo::exists(components.absoluteFilePath("Drone  Aerial/button.fhskc")));
    // A second copy into the same category is refused with the reason.
    g_asked.clear();
    g_inputAnswers << "Drone  Aerial";
    w->copySkinComponentToCategory(component);
    QCOMPARE(g_asked.size(), 1);
    QVERIFY(g_asked.at(0).text.startsWith("Error copying the component"));
}

void TestWindowMenus::preferencesOneAtATime()
{
    int opened = 0;
    DlgPanoMainWindow *w = makeWindow();
    DlgPanoMainWindow::setSettingsDialogHook([&opened, w](DlgPanoMainWindow &) {
        ++opened;
        // A second request while the dialog runs is ignored.
        w->action("Main_Settings")->trigger();
        QSettings().setValue("general/units", 1 - QSettings().value("general/units", 0).toInt());
        return false;
    });
    w->action("Main_Settings")->trigger();
    QCOMPARE(opened, 1);
    w->action("Main_Settings")->trigger();
    QCOMPARE(opened, 2);
}

void TestWindowMenus::screenshotOfOwnWindowsOnly()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->setGeometry(40, 40, 900, 700);
    QTest::qWait(50);
    const QString file = tempPath("support-screenshot.png");
    QVERIFY(DlgPanoMainWindow::grabWidgetToFile(nullptr, file));
    const QImage picture(file);
    QVERIFY(!picture.isNull());
    QRect own;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            own |= top->geometry();
    QCOMPARE(picture.size(), own.size());
}

// As window mode wires it: the real preferences, support package, About box
// and Street View dock open from the window.
void TestWindowMenus::startUpOpensTheRealWindows()
{
    installWindowSeams(HalvoraApplication::instance());
    // The prompts go through the asker, which this test still answers.
    QVERIFY(FhAsker::hasTextHandler());
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList seen;
    auto closeModal = [&seen] {
        QTimer::singleShot(300, [&seen] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen << QString::fromLatin1(modal->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
        });
    };
    closeModal();
    w->action("Main_Settings")->trigger();
    closeModal();
    w->action("Main_SupportPackage")->trigger();
    closeModal();
    w->action("About Halvora")->trigger();
    closeModal();
    w->action("Main_SaveDroplet")->trigger();
    QCOMPARE(seen, (QStringList{"DialogSettings", "DlgSupportPackage", "DlgPanoAbout", "DialogCreateDroplet"}));

    w->action("Main_StreetView")->trigger();
    QVERIFY(qobject_cast<DockWidgetStreetView *>(w->dock("streetview")));
    QVERIFY(w->action("Main_StreetView")->isChecked());
}

int main(int argc, char **argv)
{
    return runWindowDocksTest<TestWindowMenus>(argc, argv);
}

#include "tst_windowmenus.moc"
