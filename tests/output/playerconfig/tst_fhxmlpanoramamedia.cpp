/*
 * Checks how animations, image inputs, videos, sounds and skin files reach the player
 * configuration, and which source files are copied into the output folder under which names. Some
 * tests search the document that run.write() produced; others call one method of run.writer on a
 * detached element and read that element. Sources are made with run.makeSource() or in a temporary
 * folder, and copies are checked on disk and in the writer's file registry. What a document should
 * contain, such as skins or image facts, has to be handed to the Run before write(). A return
 * value of 0 does not mean that all files were copied, so errors() is compared separately.
 */
#include "fhxmlpanoramatestsupport.h"

// Animations, inputs, videos, media and skin files in the player
// configuration document, and the files copied beside it.
class TstFhXmlPanoramaMedia : public FhXmlPanoramaTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void animationClips();
    void loopingClipClosingKeyframe();
    void nextClipSkipsFlyIn();
    void inputTypes_data();
    void inputTypes();
    void videoPanorama_data();
    void videoPanorama();
    void mediaFileReference_data();
    void mediaFileReference();
    void mediaElements();
    void copiedFilesGetNamesOfTheirOwn_data();
    void copiedFilesGetNamesOfTheirOwn();
    void skinSounds();
    void skinElementFiles_data();
    void skinElementFiles();
    void missingSourceIsAnError();
    void failedCopyIsAnError();
    void namesNeverLeaveTheOutputFolder_data();
    void namesNeverLeaveTheOutputFolder();
    void reexportCopiesNothing();
    void copyOutputFolder();
    void fileListVariable();
};

void TstFhXmlPanoramaMedia::initTestCase()
{
    // Called once before the first test. m_settings is inherited from the base class.
    initEnvironment(m_settings);
}

void TstFhXmlPanoramaMedia::animationClips()
{
    Run run(threeNodeProject());
    QCOMPARE(run.write(), 0);
    // The sequence is written under masternode, as it belongs to the whole tour and may lead
    // through several nodes. The clips belong to the single nodes and are checked further down.
    const QDomElement master = run.root().firstChildElement(QStringLiteral("masternode"));
    const QDomElement sequence = find(master, QStringLiteral("sequence"));
    QCOMPARE(sequence.attribute(QStringLiteral("title")), QStringLiteral("Walk"));
    const QDomElement first = sequence.firstChildElement(QStringLiteral("sequenceelement"));
    QCOMPARE(first.attribute(QStringLiteral("index")), QStringLiteral("0"));
    QCOMPARE(first.attribute(QStringLiteral("startview")), QStringLiteral("10/-5/80/4"));

    const FhPanoramaNodeSPtr n1 = run.project->nodeById(QStringLiteral("n1"));
    // The element is created by the writer's document but never inserted, so the second pass of
    // writeAnimationSettings adds nothing to the tree that write() built.
    QDomElement panorama = run.writer->document().createElement(QStringLiteral("panorama"));
    const QDomElement animation = run.writer->writeAnimationSettings(n1, panorama);
    QCOMPARE(animation.attribute(QStringLiteral("animsequence")), QStringLiteral("Animation01"));
    QCOMPARE(animation.attribute(QStringLiteral("useinautorotation")), QStringLiteral("0"));
    const QDomElement clip = animation.firstChildElement(QStringLiteral("clip"));
    QCOMPARE(clip.attribute(QStringLiteral("animtitle")), QStringLiteral("Walk"));
    // The clip already names where the sequence goes on: the next node and the view to open there,
    // so the player need not look them up in the sequence.
    QCOMPARE(clip.attribute(QStringLiteral("nextclipnodeid")), QStringLiteral("n2"));
    QCOMPARE(clip.attribute(QStringLiteral("nextclipstartview")), QStringLiteral("10/-5/80/4"));
    QCOMPARE(clip.attribute(QStringLiteral("transitiontype")), QStringLiteral("1"));
    QCOMPARE(clip.attribute(QStringLiteral("length")), QStringLiteral("50"));
    // A non-looping clip writes exactly its keyframes; linear ones carry no handles.
    QCOMPARE(clip.elementsByTagName(QStringLiteral("keyframe")).size(), 3);
    QVERIFY(!clip.firstChildElement(QStringLiteral("keyframe")).hasAttribute(QStringLiteral("bezierintime")));
}

// A looping clip gets an extra keyframe at its end, so that the last movement leads back into the
// first value. The test has two pan keyframes, 350 at time 0 and 10 at time 40, in a clip of
// length 100, and works out the third.
void TstFhXmlPanoramaMedia::loopingClipClosingKeyframe()
{
    // The out handle at time 140 lies beyond the clip's end at 100. It is stored on purpose, as
    // the writer has to shorten it before the closing keyframe is added.
    Run run(tourXml({node(QStringLiteral("n1"),
                          QStringLiteral("<clip><title>__FlyIn</title><flyin>1</flyin><loop>1</loop><length>100</length>"
                                         "<keyframe><time>0</time><value>350</value><property>pan</property></keyframe>"
                                         "<keyframe><time>40</time><value>10</value><property>pan</property><type>bezier</type>"
                                         "<valueout><time>140</time><value>30</value></valueout></keyframe></clip>")),
                     node(QStringLiteral("n2"))}));
    QCOMPARE(run.write(), 0);
    QDomElement panorama = run.writer->document().createElement(QStringLiteral("panorama"));
    const QDomElement animation = run.writer->writeAnimationSettings(run.project->nodeById(QStringLiteral("n1")), panorama);
    const QDomElement clip = animation.firstChildElement(QStringLiteral("clip"));
    QCOMPARE(clip.attribute(QStringLiteral("cliptitle")), QStringLiteral("__FlyIn"));
    // A fly-in that is in no sequence has no animation title, and without a sequence there is no
    // clip to follow.
    QCOMPARE(clip.attribute(QStringLiteral("animtitle")), QString());
    QCOMPARE(clip.attribute(QStringLiteral("nextcliptitle")), QString());
    QVERIFY(!clip.hasAttribute(QStringLiteral("nextclipstartview")));
    QCOMPARE(clip.attribute(QStringLiteral("transitiontype")), QStringLiteral("0"));
    const QDomNodeList keys = clip.elementsByTagName(QStringLiteral("keyframe"));
    // Two stored keyframes and the closing one, which comes last.
    QCOMPARE(keys.size(), 3);
    // The last pan keyframe's out handle reached past the end: 30% towards the end on its handle line.
    const QDomElement last = keys.at(1).toElement();
    // From 40 to the end are 60 units, and 30% of them are 18, so the handle moves to 58. On the
    // line from (40, 10) to (140, 30) the value rises by 0.2 per unit: 10 + 18 * 0.2 = 13.6.
    QCOMPARE(last.attribute(QStringLiteral("bezierouttime")), QStringLiteral("58"));
    QCOMPARE(last.attribute(QStringLiteral("bezieroutvalue")), QStringLiteral("13.6"));
    const QDomElement closing = keys.at(2).toElement();
    QCOMPARE(closing.attribute(QStringLiteral("time")), QStringLiteral("100"));
    // The loop has to return to 350. Seen from 10 the short way is 20 degrees down, so -10 is
    // written, the same direction as 350. Writing 350 would make the player turn 340 degrees the
    // other way.
    QCOMPARE(closing.attribute(QStringLiteral("value")), QStringLiteral("-10"));
    QCOMPARE(closing.attribute(QStringLiteral("type")), QStringLiteral("1"));
    // The in handle stands 30% of the same 60 units before the end: 100 - 18 = 82, level with the
    // closing value. There is no movement after the end, so the out handle is 0.
    QCOMPARE(closing.attribute(QStringLiteral("bezierintime")), QStringLiteral("82"));
    QCOMPARE(closing.attribute(QStringLiteral("bezierinvalue")), QStringLiteral("-10"));
    QCOMPARE(closing.attribute(QStringLiteral("bezierouttime")), QStringLiteral("0"));
}

void TstFhXmlPanoramaMedia::nextClipSkipsFlyIn()
{
    // F is the fly-in and stands between A and B in sequence S. It plays on arrival and is no stop
    // on the way, so A must lead straight to B.
    const QString clips = QStringLiteral("<clip><title>A</title></clip><clip><title>F</title><flyin>1</flyin></clip><clip><title>B</title></clip>");
    Run run(tourXml({node(QStringLiteral("n1"), clips), node(QStringLiteral("n2"))},
                    QStringLiteral("<animation><title>S</title>"
                                   "<sequenceelement><nodeid>n1</nodeid><cliptitle>A</cliptitle></sequenceelement>"
                                   "<sequenceelement><nodeid>n1</nodeid><cliptitle>F</cliptitle></sequenceelement>"
                                   "<sequenceelement><nodeid>n1</nodeid><cliptitle>B</cliptitle></sequenceelement></animation>"
                                   "<animation><title>Only</title><sequenceelement><nodeid>n1</nodeid><cliptitle>A</cliptitle></sequenceelement>"
                                   "<sequenceelement><nodeid>n1</nodeid><cliptitle>__FlyIn</cliptitle></sequenceelement></animation>")));
    QCOMPARE(run.write(), 0);
    QDomElement panorama = run.writer->document().createElement(QStringLiteral("panorama"));
    const QDomElement animation = run.writer->writeAnimationSettings(run.project->nodeById(QStringLiteral("n1")), panorama);
    // Each clip is boiled down to "sequence:clip->next", so one comparison checks the clips, their
    // order and their successors.
    QStringList summary;
    for (QDomElement c = animation.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        summary.append(c.attribute(QStringLiteral("animtitle")) + QLatin1Char(':') + c.attribute(QStringLiteral("cliptitle"))
                       + QStringLiteral("->") + c.attribute(QStringLiteral("nextcliptitle")));
    // In S the last clip B leads round to A, and the fly-in, written as __FlyIn, leads on to B. In
    // Only, A is the single clip left once the fly-in is skipped, so it follows itself. The last
    // entry is a fly-in with no sequence and no successor.
    QCOMPARE(summary, (QStringList{QStringLiteral("S:A->B"), QStringLiteral("S:__FlyIn->B"), QStringLiteral("S:B->A"),
                                   QStringLiteral("Only:A->A"), QStringLiteral(":__FlyIn->")}));
}

void TstFhXmlPanoramaMedia::inputTypes_data()
{
    // Types are numbers: 1 equirectangular, 2 cube, 3 cylinder, 4 flat. panoramaType is what the
    // image is, outputType is what the writer makes of it.
    QTest::addColumn<int>("panoramaType");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("cubeFace");
    QTest::addColumn<int>("outputType");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<double>("tileScale");
    // An equirectangular image is put out as a cube. With no tile size set, a tile is as large as
    // the cube face, 1500. The scale counts 10 pixels more than the tile: 1510 / 1500 = 1.00667.
    QTest::newRow("equirectangular-as-cube") << 1 << QString() << 1500 << 2 << 1500 << 1510.0 / 1500.0;
    // With nodistortion a cylinder is written as flat, type 4. The next row has the same image
    // without the setting and stays a cylinder.
    QTest::newRow("cylinder-no-distortion-flat") << 3 << QStringLiteral("<nodistortion>1</nodistortion>") << 800 << 4 << 800 << 810.0 / 800.0;
    QTest::newRow("cylinder-kept") << 3 << QString() << 800 << 3 << 800 << 810.0 / 800.0;
    // A tile size of 500 takes the place of the cube face of 800, and the scale follows it: 510 /
    // 500 = 1.02.
    QTest::newRow("flat-kept") << 4 << QStringLiteral("<tilesize>500</tilesize>") << 800 << 4 << 500 << 510.0 / 500.0;
}

void TstFhXmlPanoramaMedia::inputTypes()
{
    QFETCH(int, panoramaType);
    QFETCH(QString, output);
    QFETCH(int, cubeFace);
    QFETCH(int, outputType);
    QFETCH(int, tileSize);
    QFETCH(double, tileScale);
    Run run(oneNodeProject, output);
    // The facts stand in for a real image, so no picture file is needed. They have to be set
    // before write(), which works out type and tile size from them.
    run.images.facts.insert(QStringLiteral("n1"), {panoramaType, QSize(4000, 2000), cubeFace});
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->outputType(), outputType);
    QCOMPARE(run.writer->flatOutput(), outputType == 4);
    QCOMPARE(run.writer->tileSize(), tileSize);
    QCOMPARE(run.writer->tileScale(), tileScale);
}

void TstFhXmlPanoramaMedia::videoPanorama_data()
{
    // An expected entry is either "name=value" or "name!", which says that the attribute must not
    // be there.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("cube") << QStringLiteral("<videotype>cube</videotype>")
                          << QStringList{QStringLiteral("format=3x2"), QStringLiteral("bleed=4"), QStringLiteral("endaction=loop")};
    // Without a type the video is equirectangular and has no bleed, which the cube row needs at
    // its face edges.
    QTest::newRow("no-type") << QString() << QStringList{QStringLiteral("format=equirectangular"), QStringLiteral("bleed!"),
                                                         QStringLiteral("startonload=1"), QStringLiteral("level=1")};
    // Opening a node without naming one gives an empty end action, not the loop that an unknown
    // action falls back to.
    QTest::newRow("opennode-empty") << QStringLiteral("<videoendaction>opennode</videoendaction>") << QStringList{QStringLiteral("endaction=")};
    // For opennode the node's id itself is written as the action.
    QTest::newRow("opennode-target") << QStringLiteral("<videoendaction>opennode</videoendaction><nextnodeid>n2</nextnodeid>")
                                     << QStringList{QStringLiteral("endaction=n2")};
    QTest::newRow("unknown-action-loops") << QStringLiteral("<videoendaction>rewind</videoendaction>") << QStringList{QStringLiteral("endaction=loop")};
    QTest::newRow("stop") << QStringLiteral("<videoendaction>stop</videoendaction>") << QStringList{QStringLiteral("endaction=stop")};
}

void TstFhXmlPanoramaMedia::videoPanorama()
{
    QFETCH(QString, input);
    QFETCH(QStringList, expected);
    Run run(oneNodeProject);
    const QString local = run.makeSource(QStringLiteral("clip.mp4"));
    const QString alt = run.makeSource(QStringLiteral("clip.webm"));
    HlvConfigPanoramaInput *view = run.project->nodeAt(0)->config()->input();
    QDomDocument scratch;
    scratch.setContent(QStringLiteral("<input>%1</input>").arg(input));
    // Each child element's name is used as the setting's key and its text as the value, so a row
    // can set whatever it likes without a call of its own.
    for (QDomElement e = scratch.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        view->setString(e.tagName().toLatin1(), e.text());
    view->setVideoFile(local);
    view->setUrlSafeVideoFile(QStringLiteral("clip_1.mp4"));
    view->addAltVideo(alt);
    // One local and one web alternative: the first has to be copied, the second kept as an
    // address.
    view->addAltVideo(QStringLiteral("https://example.org/clip.ogv"));
    QCOMPARE(run.write(), 0);
    // A loose parent element, as in the animation tests, receives the video element without
    // touching the written document.
    QDomElement parent = run.writer->document().createElement(QStringLiteral("input"));
    run.writer->writeVideoPanorama(run.project->nodeAt(0), parent, true);
    const QDomElement video = parent.firstChildElement(QStringLiteral("video"));
    for (const QString &check : expected) {
        if (check.endsWith(QLatin1Char('!'))) {
            QVERIFY2(!video.hasAttribute(check.chopped(1)), qPrintable(check));
        } else {
            // Splits at the first equals sign, so "endaction=" gives an empty value. The default
            // "<absent>" in the comparison keeps a missing attribute from passing as an empty one.
            const int eq = int(check.indexOf(QLatin1Char('=')));
            QCOMPARE(video.attribute(check.left(eq), QStringLiteral("<absent>")), check.mid(eq + 1));
        }
    }
    QStringList urls;
    for (QDomElement s = video.firstChildElement(QStringLiteral("source")); !s.isNull(); s = s.nextSiblingElement(QStringLiteral("source")))
        urls.append(s.attribute(QStringLiteral("url")));
    // The main file comes first, under its URL-safe name clip_1.mp4. The alternative has none and
    // keeps its own. Both go to the videos folder, and the web address is not changed.
    QCOMPARE(urls, (QStringList{QStringLiteral("videos/clip_1.mp4"), QStringLiteral("videos/clip.webm"), QStringLiteral("https://example.org/clip.ogv")}));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/videos/clip_1.mp4")));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/videos/clip.webm")));
}

void TstFhXmlPanoramaMedia::mediaFileReference_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("copied");
    // A file stays where it is only when it is marked external and copying is off. Its address is
    // then the source path.
    QTest::newRow("external-not-copied") << QStringLiteral("<copyfile>0</copyfile><external>1</external>") << false;
    // copyfile 0 alone does not stop the copy: a file that is not external has to be in the
    // output, or the tour could not find it.
    QTest::newRow("not-external-always-copied") << QStringLiteral("<copyfile>0</copyfile><external>0</external>") << true;
    QTest::newRow("defaults-copied") << QString() << true;
}

void TstFhXmlPanoramaMedia::mediaFileReference()
{
    QFETCH(QString, flags);
    QFETCH(bool, copied);
    Run run(oneNodeProject);
    const QString file = run.makeSource(QStringLiteral("sound.mp3"));
    QDomDocument itemDocument;
    itemDocument.setContent(QStringLiteral("<sound>%1</sound>").arg(flags));
    // The item is read from a bare sound element, since the copy flags are all that matters here.
    // The file itself is passed to writeMediaFileReference separately.
    HlvConfigPanoramaSoundItem item(itemDocument.documentElement());
    QCOMPARE(run.write(), 0);
    QDomElement element = run.writer->document().createElement(QStringLiteral("source"));
    run.writer->writeMediaFileReference(&item, file, QString(), element, QStringLiteral("url"));
    QCOMPARE(element.attribute(QStringLiteral("url")), copied ? QStringLiteral("media/sound.mp3") : file);
    // The address and the disk must agree: no copy may lie in media when the address points to the
    // source.
    QCOMPARE(QFile::exists(run.outputFolder() + QStringLiteral("/media/sound.mp3")), copied);
}

// A file the tour copies is named inside the output by its file name alone,
// whatever its stored or URL-safe name holds (an author's folders, from the
// root, with either separator), and two files of one name get two names.
void TstFhXmlPanoramaMedia::copiedFilesGetNamesOfTheirOwn_data()
{
    // A %1 in the cell is replaced by the source's absolute path, which is not known before the
    // Run has made the file.
    QTest::addColumn<QString>("urlSafe"); // %1: the source's absolute path
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute-url-safe-name") << QStringLiteral("%1") << QStringLiteral("media/music.mp3");
    // In C++ source the doubled backslashes are single ones, so the name is
    // \srv\shoot\assets\music.mp3. On Unix a backslash is an ordinary character in a file name, so
    // splitting at the system's separator alone would not be enough.
    QTest::newRow("backslashed-absolute-name") << QStringLiteral("\\srv\\shoot\\assets\\music.mp3")
                                               << QStringLiteral("media/music.mp3");
    QTest::newRow("author-folders-relative") << QStringLiteral("assets/music.mp3") << QStringLiteral("media/music.mp3");
    // A URL-safe name without folders is used as it is, even though the source is called
    // music.mp3.
    QTest::newRow("plain-url-safe-name") << QStringLiteral("music-2.mp3") << QStringLiteral("media/music-2.mp3");
    QTest::newRow("no-url-safe-name") << QString() << QStringLiteral("media/music.mp3");
}

void TstFhXmlPanoramaMedia::copiedFilesGetNamesOfTheirOwn()
{
    QFETCH(QString, urlSafe);
    QFETCH(QString, expected);
    Run run(oneNodeProject);
    const QString file = run.makeSource(QStringLiteral("srv/shoot/assets/music.mp3"));
    // Same file name, other folder and other contents. "other" is five bytes long, which the size
    // check at the end relies on.
    const QString other = run.makeSource(QStringLiteral("other/music.mp3"), QByteArrayLiteral("other"));
    QDomDocument itemDocument;
    itemDocument.setContent(QStringLiteral("<sound><copyfile>1</copyfile></sound>"));
    HlvConfigPanoramaSoundItem item(itemDocument.documentElement());
    QCOMPARE(run.write(), 0);
    QDomElement element = run.writer->document().createElement(QStringLiteral("source"));
    // arg is called only when the cell has the place marker, because Qt prints a warning for an
    // arg without one.
    run.writer->writeMediaFileReference(&item, file, urlSafe.contains(QLatin1String("%1")) ? urlSafe.arg(file) : urlSafe,
                                        element, QStringLiteral("url"));
    QCOMPARE(element.attribute(QStringLiteral("url")), expected);
    QCOMPARE(QFile::exists(run.outputFolder() + QLatin1Char('/') + expected), true);
    // No folder may appear under media: that would mean part of the author's path had been taken
    // into the output.
    QCOMPARE(QDir(run.outputFolder() + QStringLiteral("/media")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList());
    // The same file again keeps its name; another of that name gets its own.
    QDomElement again = run.writer->document().createElement(QStringLiteral("source"));
    // The same source is referred to again, now without a URL-safe name, and after it the other
    // file. The order matters: music.mp3 must already be taken when the second file asks for it.
    run.writer->writeMediaFileReference(&item, file, QString(), again, QStringLiteral("url"));
    QDomElement second = run.writer->document().createElement(QStringLiteral("source"));
    run.writer->writeMediaFileReference(&item, other, QString(), second, QStringLiteral("url"));
    // In the music-2.mp3 row the first call used a different name, so here the two addresses need
    // not agree and are not compared.
    if (expected == QLatin1String("media/music.mp3"))
        QCOMPARE(again.attribute(QStringLiteral("url")), expected);
    QVERIFY(second.attribute(QStringLiteral("url")) != again.attribute(QStringLiteral("url")));
    QVERIFY(second.attribute(QStringLiteral("url")) != element.attribute(QStringLiteral("url")));
    // Being five bytes long, the file under the new name is the copy of the other source, not a
    // second copy of the first.
    QCOMPARE(QFile(run.outputFolder() + QLatin1Char('/') + second.attribute(QStringLiteral("url"))).size(), qint64(5));
}

void TstFhXmlPanoramaMedia::mediaElements()
{
    QTemporaryDir sources;
    const QString alt = sources.path() + QStringLiteral("/alt.mp4");
    {
        // The inner block closes the file, so its contents are on disk before the project that
        // names it is written.
        QFile f(alt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("video");
    }
    // n1 has a background sound, a sound without a file, a web element and a video whose main file
    // is just "#". The project adds a background sound for the tour, which n2, having none, should
    // fall back to.
    Run run(tourXml({node(QStringLiteral("n1"),
                          QStringLiteral("<sounds><backgroundfile>https://example.org/bg.mp3</backgroundfile><backgroundexternal>1</backgroundexternal>"
                                         "<sound><id>silent</id><type>audio</type></sound>"
                                         "<sound><id>web</id><type>webelement</type><webcontent>&lt;b&gt;hi&lt;/b&gt;</webcontent></sound>"
                                         "<sound><id>vid</id><type>video</type><filename>#</filename><altfile><filename>%1</filename></altfile>"
                                         "<videorect><stretch>150</stretch></videorect></sound></sounds>").arg(alt)),
                     node(QStringLiteral("n2"))},
                    QStringLiteral("<projectsettings><backgroundsound><id>tour</id><type>audio</type><filename>https://example.org/tour.mp3</filename>"
                                   "<external>1</external><copyfile>0</copyfile></backgroundsound></projectsettings>")));
    QCOMPARE(run.write(), 0);
    const QDomElement n1 = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n1"));
    const QDomElement media1 = n1.firstChildElement(QStringLiteral("media"));
    // "silent" has no file and is left out. The single sound element is n1's own background, so
    // the tour's is not added beside it.
    QCOMPARE(childTags(media1), (QStringList{QStringLiteral("sound"), QStringLiteral("webelement"), QStringLiteral("video")}));
    const QDomElement background = media1.firstChildElement(QStringLiteral("sound"));
    QCOMPARE(background.attribute(QStringLiteral("id")), QStringLiteral("_background"));
    QCOMPARE(background.attribute(QStringLiteral("mode")), QStringLiteral("1"));
    QCOMPARE(background.attribute(QStringLiteral("level")), QStringLiteral("1.000"));
    QCOMPARE(background.attribute(QStringLiteral("url")), QStringLiteral("https://example.org/bg.mp3"));
    const QDomElement web = media1.firstChildElement(QStringLiteral("webelement"));
    // The content is escaped once in the project and reads back as plain markup. A web element has
    // no file, hence no source child, and no sound level either.
    QCOMPARE(web.attribute(QStringLiteral("code")), QStringLiteral("<b>hi</b>"));
    QVERIFY(web.firstChildElement(QStringLiteral("source")).isNull());
    QVERIFY(!web.hasAttribute(QStringLiteral("level")));
    const QDomElement video = media1.firstChildElement(QStringLiteral("video"));
    // The stretch is stored in percent and written as a factor with three decimals: 150 becomes
    // 1.500.
    QCOMPARE(video.attribute(QStringLiteral("stretch")), QStringLiteral("1.500"));
    QCOMPARE(video.attribute(QStringLiteral("nodechangekeep")), QStringLiteral("0"));
    const QDomElement hash = video.firstChildElement(QStringLiteral("source"));
    // "#" yields a source element without a url, and no attempt to copy a file of that name. The
    // alternative still follows as a second source.
    QVERIFY(!hash.hasAttribute(QStringLiteral("url")));
    QCOMPARE(hash.nextSiblingElement(QStringLiteral("source")).attribute(QStringLiteral("url")), QStringLiteral("media/alt.mp4"));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/media/alt.mp4")));
    // A node without own background sound plays the tour's, kept as a web address.
    const QDomElement n2 = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n2"));
    const QDomElement tourSound = n2.firstChildElement(QStringLiteral("media")).firstChildElement(QStringLiteral("sound"));
    QCOMPARE(tourSound.attribute(QStringLiteral("id")), QStringLiteral("tour"));
    QCOMPARE(tourSound.firstChildElement(QStringLiteral("source")).attribute(QStringLiteral("url")), QStringLiteral("https://example.org/tour.mp3"));
    QVERIFY(run.writer->mediaWritten());
}

// A sound defined in a skin is written into the node's media element like one of the project's
// own.
void TstFhXmlPanoramaMedia::skinSounds()
{
    Run run(oneNodeProject);
    QSharedPointer<Skin> skin(new Skin(QSharedPointer<QObject>()));
    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("click");
    sound->level = 0.5f;
    sound->loop = 2;
    skin->sounds.append(sound);
    // The skin must be in the writer's list before write(), which reads the sounds from there.
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    const QDomElement e = find(run.root(), QStringLiteral("media")).firstChildElement(QStringLiteral("sound"));
    QCOMPARE(e.attribute(QStringLiteral("id")), QStringLiteral("click"));
    // Levels have three decimals, so 0.5 is written as 0.500. Mode 7 and keep 1 are not set on the
    // sound; the writer adds them to skin sounds.
    QCOMPARE(e.attribute(QStringLiteral("level")), QStringLiteral("0.500"));
    QCOMPARE(e.attribute(QStringLiteral("mode")), QStringLiteral("7"));
    QCOMPARE(e.attribute(QStringLiteral("keep")), QStringLiteral("1"));
    QCOMPARE(e.attribute(QStringLiteral("loop")), QStringLiteral("2"));
}

void TstFhXmlPanoramaMedia::skinElementFiles_data()
{
    // skinName is the prefix under which the skin is known to the writer. An empty one leads to
    // media, any name adds itself to the folder: "vr" gives media_vr.
    QTest::addColumn<QString>("skinName");
    QTest::addColumn<QString>("folder");
    QTest::newRow("skin-to-media") << QString() << QStringLiteral("media");
    QTest::newRow("vr-skin-to-media-vr") << QStringLiteral("vr") << QStringLiteral("media_vr");
}

void TstFhXmlPanoramaMedia::skinElementFiles()
{
    QFETCH(QString, skinName);
    QFETCH(QString, folder);
    Run run(oneNodeProject);
    const QString movie = run.makeSource(QStringLiteral("intro.mp4"));
    const QString poster = run.makeSource(QStringLiteral("intro.jpg"));
    const QString pdf = run.makeSource(QStringLiteral("plan.pdf"));
    QSharedPointer<Skin> skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    // reset() has to leave a root element behind, as the files are found by walking the tree from
    // there. The QVERIFY stops the test before a null root is used.
    skin->reset();
    QVERIFY(skin->root);
    auto video = QSharedPointer<SkinElementVideo>::create(skin);
    video->fileOrUrl = movie;
    video->posterFile = poster;
    auto streamed = QSharedPointer<SkinElementVideo>::create(skin);
    // Video type 1 is the counter-case: its file exists and could be copied, but must not be.
    streamed->videoType = 1;
    streamed->fileOrUrl = run.makeSource(QStringLiteral("stream.mp4"));
    auto document = QSharedPointer<SkinElementPdf>::create(skin);
    document->pdfFile = pdf;
    // Nested below another element: found by the walk all the same.
    video->children.append(document);
    skin->root->children.append(video);
    skin->root->children.append(streamed);
    run.writer->skinDocuments.append(skin);
    // The prefix is looked up by the skin's address, so the key must be the same object that was
    // put into skinDocuments.
    run.writer->skinPrefixes.insert(skin.data(), skinName);
    QCOMPARE(run.write(), 0);
    const QString base = run.outputFolder() + QLatin1Char('/') + folder + QLatin1Char('/');
    // The exact list: film, poster, then the PDF nested below the film. The parent's files come
    // before its child's, and stream.mp4 is missing.
    QCOMPARE(run.writer->fileRegistry().allFiles(),
             (QStringList{base + QStringLiteral("intro.mp4"), base + QStringLiteral("intro.jpg"), base + QStringLiteral("plan.pdf")}));
    QVERIFY(QFile::exists(base + QStringLiteral("plan.pdf")));
    QVERIFY(!QFile::exists(base + QStringLiteral("stream.mp4")));
}

void TstFhXmlPanoramaMedia::missingSourceIsAnError()
{
    // A missing source does not stop the export. write() still returns 0, the error names the
    // path, and the rest of the document is written.
    Run run(singleXml(node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type><linktype>image</linktype>"
                                                                "<url>/nowhere/gone.jpg</url></hotspot></hotspots>"))));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList{QStringLiteral("Source file '/nowhere/gone.jpg' not found")});
    // The document still names the output file.
    QCOMPARE(find(run.root(), QStringLiteral("hotspot")).attribute(QStringLiteral("url")), QStringLiteral("images/gone.jpg"));
}

void TstFhXmlPanoramaMedia::failedCopyIsAnError()
{
    Run run(oneNodeProject);
    const QString source = run.makeSource(QStringLiteral("photo.jpg"));
    // A folder where the copy should go: it can be neither removed nor opened as a file.
    const QString blocked = run.outputFolder() + QStringLiteral("/media/photo.jpg");
    // The folder "inside" keeps the blocking folder from being empty, so a plain removal of it
    // fails too.
    QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
    QCOMPARE(run.write(), 0);
    const QString target = run.writer->copyOutputFile(source, QStringLiteral("media/photo.jpg"), true);
    // The target path is returned even though the copy failed, so a caller cannot tell from the
    // return value. The failure shows in errors() alone.
    QCOMPARE(target, blocked);
    QCOMPARE(run.writer->errors(), QStringList{QStringLiteral("Cannot copy file '%1' to '%2'").arg(source, blocked)});
    // The source folder holds photo.jpg, whose copy is blocked in the same way, and one failed
    // file makes the whole folder copy return false.
    QVERIFY(!run.writer->copyOutputFolder(run.sourcePath(QString()), QStringLiteral("media"), true));
}

void TstFhXmlPanoramaMedia::namesNeverLeaveTheOutputFolder_data()
{
    QTest::addColumn<QString>("safeName");
    QTest::addColumn<bool>("refused");
    // The name is appended to "images/", so the first ".." leaves images and the second leaves the
    // output folder. The file would land beside it, in the run's own folder.
    QTest::newRow("climbs-out") << QStringLiteral("../../escaped.jpg") << true;
    // Starts with a harmless folder: a, images and the output folder are left in turn. Looking
    // only at the beginning of the name would miss it.
    QTest::newRow("climbs-out-inside-name") << QStringLiteral("a/../../../escaped.jpg") << true;
    // Dots are allowed as long as the result stays inside: images/sub/../kept.jpg is
    // images/kept.jpg.
    QTest::newRow("stays-inside") << QStringLiteral("sub/../kept.jpg") << false;
}

void TstFhXmlPanoramaMedia::namesNeverLeaveTheOutputFolder()
{
    QFETCH(QString, safeName);
    QFETCH(bool, refused);
    QTemporaryDir sources;
    const QString source = sources.path() + QStringLiteral("/photo.jpg");
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    Run run(singleXml(node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type><linktype>image</linktype>"
                                                                "<url>%1</url><safeurl>%2</safeurl></hotspot></hotspots>").arg(source, safeName))));
    QCOMPARE(run.write(), 0);
    // The first path is where both climbing names would end up, the second is the output folder
    // itself. Neither may hold the file, in any row.
    QCOMPARE(QFile::exists(run.dir.path() + QStringLiteral("/escaped.jpg")), false);
    QCOMPARE(QFile::exists(run.outputFolder() + QStringLiteral("/escaped.jpg")), false);
    if (refused) {
        // The error quotes the name as it was asked for, dots and all, with the folder in front.
        // Nothing is registered, as nothing was written.
        QCOMPARE(run.writer->errors(), QStringList{QString::fromLatin1(FhXmlTexts::nameOutsideOutput).arg(QStringLiteral("images/") + safeName)});
        QVERIFY(run.writer->fileRegistry().allFiles().isEmpty());
    } else {
        QCOMPARE(run.writer->errors(), QStringList());
        QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/images/kept.jpg")));
    }
}

void TstFhXmlPanoramaMedia::reexportCopiesNothing()
{
    Run run(oneNodeProject);
    const QString source = run.makeSource(QStringLiteral("a.jpg"), QByteArrayLiteral("first"));
    // Copying works before write() as well, so this test needs no document.
    const QString target = run.writer->copyOutputFile(source, QStringLiteral("media/a.jpg"), true);
    QVERIFY(QFile::exists(target));
    // Mark the copy so that a second copy would be seen.
    const QDateTime marked = QFileInfo(source).lastModified().addSecs(60);
    {
        QFile f(target);
        // setFileTime works on an open file only. ReadWrite keeps the contents, where WriteOnly
        // alone would empty the file and change its size.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(marked, QFileDevice::FileModificationTime));
    }
    run.writer->copyOutputFile(source, QStringLiteral("media/a.jpg"), true);
    QCOMPARE(QFileInfo(target).lastModified(), marked);
    // A changed source of another size is copied again.
    run.makeSource(QStringLiteral("a.jpg"), QByteArrayLiteral("second version"));
    // The contents grow from 5 to 14 bytes. The copy's date is still ahead of the source's, so it
    // is the size that gives the change away.
    run.writer->copyOutputFile(source, QStringLiteral("media/a.jpg"), true);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArrayLiteral("second version"));
    // Registered every time, whether copied or not.
    QCOMPARE(run.writer->fileRegistry().allFiles().size(), 3);
    QCOMPARE(run.writer->errors(), QStringList());
    // The same file under another letter case is neither copied nor registered.
    QCOMPARE(run.writer->copyOutputFile(target, QStringLiteral("media/A.JPG"), true), run.outputFolder() + QStringLiteral("/media/A.JPG"));
    QCOMPARE(run.writer->fileRegistry().allFiles().size(), 3);
    // A web address is neither copied nor registered.
    QCOMPARE(run.writer->copyOutputFile(QStringLiteral("https://example.org/a.jpg"), QStringLiteral("media/b.jpg"), true),
             QStringLiteral("https://example.org/a.jpg"));
    QCOMPARE(run.writer->fileRegistry().allFiles().size(), 3);
}

void TstFhXmlPanoramaMedia::copyOutputFolder()
{
    Run run(oneNodeProject);
    // A missing source folder gives false, and no empty assets folder is left in the output.
    QVERIFY(!run.writer->copyOutputFolder(run.sourcePath(QStringLiteral("missing")), QStringLiteral("assets"), true));
    QVERIFY(!QFileInfo::exists(run.outputFolder() + QStringLiteral("/assets")));
    run.makeSource(QStringLiteral("tree/a.txt"));
    run.makeSource(QStringLiteral("tree/sub/b.txt"));
    // The folder's contents go straight into assets, without a "tree" level, and subfolders are
    // followed.
    QVERIFY(run.writer->copyOutputFolder(run.sourcePath(QStringLiteral("tree")), QStringLiteral("assets"), false));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/assets/a.txt")));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/assets/sub/b.txt")));
    // Files are registered, folders are not: a.txt and sub/b.txt make two.
    QCOMPARE(run.writer->fileRegistry().allFiles().size(), 2);
}

void TstFhXmlPanoramaMedia::fileListVariable()
{
    Run run(oneNodeProject);
    const QString source = run.makeSource(QStringLiteral("x.jpg"));
    // The variable is filled during write(), so both files have to be registered before it.
    run.writer->copyOutputFile(source, QStringLiteral("media/x.jpg"), true);
    // y.jpg is never created. It only has to be registered, to see how a path outside the output
    // folder is listed.
    run.writer->fileRegistry().addFile(run.dir.path() + QStringLiteral("/elsewhere/y.jpg"));
    QCOMPARE(run.write(), 0);
    // Paths are relative to the output folder, in the order of registration. The run's folder
    // holds both the output and "elsewhere", so the second path goes up one level.
    QCOMPARE(run.variables.value(QLatin1String(FhXmlTexts::fileListVariable)).toStringList(),
             (QStringList{QStringLiteral("media/x.jpg"), QStringLiteral("../elsewhere/y.jpg")}));
    // The output object's registry must know the same two files once the document is written.
    QCOMPARE(run.output->fileRegistry().allFiles().size(), 2);
}

// No GUI application is started, so the tests run without a display. The include below brings in
// the moc code for the class declared in this .cpp file.
QTEST_GUILESS_MAIN(TstFhXmlPanoramaMedia)

#include "tst_fhxmlpanoramamedia.moc"
