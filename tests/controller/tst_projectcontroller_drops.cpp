// Nodes from dropped files and folder scans: one undo step per drop, the
// conversion of an empty single panorama, filling versus adding, replacing
// on a viewer drop, the folder filter, and video files with their poster
// frame and 3:2 flag.

#include "controllertestfixture.h"
#include "fhnodeimport.h"

#include "fhcontrollermedia.h"
#include "fhsettingkeys.h"
#include "fhsettingkeys.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QUndoCommand>

using namespace ControllerFixture;

namespace {
// The texts of the commands inside the last undo step.
QStringList lastStepChildren(const FhPanoProjectController &controller)
{
    // The list is empty both when there is no step and when the last step has no children. Only
    // direct children are listed, in the order in which they were added.
    QStringList texts;
    const QUndoStack *stack = controller.undoStack();
    if (!stack || stack->count() == 0)
        return texts;
    const QUndoCommand *step = stack->command(stack->count() - 1);
    for (int i = 0; i < step->childCount(); ++i)
        texts << step->child(i)->text();
    return texts;
}

// Builds paths only and writes no file. Numbering starts at 1, so files(3) ends with
// /drop/pano3.jpg and index i holds the number i + 1.
QStringList files(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("/drop/pano%1.jpg").arg(i);
    return list;
}

// Returns the name as the config stores it. Tests that work with files on disk pass it through
// expandFilename() before comparing it with a full path.
QString inputFile(const FhPanoramaNodeSPtr &node)
{
    return node->config()->input()->filename();
}

void touch(const QString &path)
{
    QFile file(path);
    // A failed QVERIFY returns from this helper only; the calling test is marked as failed but
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Renders one red frame from a generated source, so no sample video is needed. FFmpeg picks the
// container from the extension of the path, which is how the rows get .mp4, .mov and .avi files.
// An empty result means that FFmpeg did not start, took longer than 60 seconds or reported an
// error.
QString makeVideo(const QString &path, const QString &size)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=red:s=%1:d=0.04").arg(size), QStringLiteral("-frames:v"),
                  QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-y"), path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}
} // namespace

class TestProjectControllerDrops : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }

    void dropOnNewProject_data();
    void dropOnNewProject();
    void dropOnTourAddsAtEnd();
    void viewerDrop_data();
    void viewerDrop();
    void undoRemovesTheDrop();
    void cubeFacesBecomeOneNode();
    void addNodeTexts_data();
    void addNodeTexts();

    void folderFilter();
    void folderScanAddsNodes();
    void emptyFolderAddsNothing();

    void videoFrameSize_data();
    void videoFrameSize();
    void droppedVideoGetsPosterAndFlag();
    void craftedContainerHasNoSize_data();
    void craftedContainerHasNoSize();

private:
    QTemporaryDir m_settings;
};

void TestProjectControllerDrops::dropOnNewProject_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<bool>("tour");
    // The first image goes into the node that the project already has, so three images give one
    // replacement and only two additions. The conversion comes first because a single panorama
    // cannot hold the further nodes.
    QTest::newRow("three-images-convert-and-fill")
        << 3
        << QStringList{QStringLiteral("Convert to Tour"), QStringLiteral("Replace Node"),
                       QStringLiteral("Add empty Node"), QStringLiteral("Add empty Node")}
        << true;
    QTest::newRow("one-image-fills-the-panorama") << 1 << QStringList{QStringLiteral("Replace Node")} << false;
}

void TestProjectControllerDrops::dropOnNewProject()
{
    QFETCH(int, count);
    QFETCH(QStringList, children);
    QFETCH(bool, tour);
    FhPanoProjectController controller;
    // The empty text gives a single panorama without an input file, which is the state that a drop
    // fills instead of adding to.
    QVERIFY(loadSingle(controller, QString()));
    const HlvPanoramaProjectSPtr project = controller.project();

    // A null progress is accepted. The return value is the last node created, while the current
    // node becomes the first one of the drop; the checks below keep the two apart.
    const FhPanoramaNodeSPtr last = controller.nodeImport().addNodesFromFiles(files(count), FhProgressSPtr(), false);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Adding Nodes")});
    QCOMPARE(lastStepChildren(controller), children);
    QCOMPARE(project->isTour(), tour);
    QCOMPARE(project->nodeCount(), count);
    QCOMPARE(project->currentNode(), project->nodeAt(0));
    QCOMPARE(last, project->nodeAt(count - 1));
    // The nodes must follow the order of the dropped files.
    for (int i = 0; i < count; ++i)
        QCOMPARE(inputFile(project->nodeAt(i)), files(count).at(i));
}

void TestProjectControllerDrops::dropOnTourAddsAtEnd()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(5)));
    const HlvPanoramaProjectSPtr project = controller.project();
    FhProgressSPtr progress(new FhProgress);

    controller.nodeImport().addNodesFromFiles(files(2), progress, false);
    QCOMPARE(lastStepChildren(controller),
             (QStringList{QStringLiteral("Add empty Node"), QStringLiteral("Add empty Node")}));
    QCOMPARE(project->nodeCount(), 7);
    // Five nodes were there before, so the new ones have the indexes 5 and 6. The first new node
    // becomes current and the second holds the second file.
    QCOMPARE(project->currentNode(), project->nodeAt(5));
    QCOMPARE(inputFile(project->nodeAt(6)), files(2).at(1));
    // The maximum is the number of dropped files, and the progress must no longer be running when
    // the call returns.
    QCOMPARE(progress->maximum(), 2);
    QCOMPARE(progress->label(), QStringLiteral("Creating Nodes"));
    QVERIFY(!progress->isRunning());
}

void TestProjectControllerDrops::viewerDrop_data()
{
    QTest::addColumn<bool>("addNewNode");
    QTest::addColumn<bool>("fromViewer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("nodes");
    // Replacing needs both conditions: the drop lands on the viewer and the setting is off. Each
    // of the other rows changes one of them and gets a second node.
    QTest::newRow("setting-off-replaces") << false << true << "Replace Node" << 1;
    QTest::newRow("setting-on-adds") << true << true << "Add empty Node" << 2;
    QTest::newRow("not-on-viewer-adds") << false << false << "Add empty Node" << 2;
}

void TestProjectControllerDrops::viewerDrop()
{
    QFETCH(bool, addNewNode);
    QFETCH(bool, fromViewer);
    QFETCH(QString, text);
    QFETCH(int, nodes);
    // Starts from the current options so that only this one setting changes, and stores them
    // before the controller is created.
    FhControllerOptions options = FhControllerOptions::current();
    options.addNewNodeOnDrop = addNewNode;
    FhControllerOptions::setCurrent(options);
    FhPanoProjectController controller;
    // This node already has an input, unlike the empty panorama in dropOnNewProject(), so a file
    // dropped outside the viewer is added and does not fill it.
    QVERIFY(loadSingle(controller, QStringLiteral("<id>node1</id><input><filename>/p/old.jpg</filename></input>")));
    backend().loadedIds.insert(QStringLiteral("node1"));

    controller.nodeImport().addNodesFromFiles(files(1), FhProgressSPtr(), fromViewer);
    QCOMPARE(lastStepChildren(controller), QStringList{text});
    QCOMPARE(controller.project()->nodeCount(), nodes);
    // The dropped file is in the last node either way: index 0 after a replacement, index 1 after
    // an addition.
    QCOMPARE(inputFile(controller.project()->nodeAt(nodes - 1)), files(1).first());
}

void TestProjectControllerDrops::undoRemovesTheDrop()
{
    FhPanoProjectController controller;
    QVERIFY(loadSingle(controller, QString()));
    controller.nodeImport().addNodesFromFiles(files(3), FhProgressSPtr(), false);
    // The conversion, the filled input and the two added nodes form one step, so one undo must
    // return to a single empty panorama and one redo must bring back all three nodes.
    controller.undoStack()->undo();
    QVERIFY(!controller.project()->isTour());
    QCOMPARE(controller.project()->nodeCount(), 1);
    QVERIFY(inputFile(controller.project()->nodeAt(0)).isEmpty());
    controller.undoStack()->redo();
    QCOMPARE(controller.project()->nodeCount(), 3);
}

namespace {
// Behaves like FakeImageBackend except that it reports the same panorama type for every node,
// whatever files the node has.
class CubeBackend : public FakeImageBackend
{
public:
    int panoramaType(const FhPanoramaNode &) const override { return 2; }
};
} // namespace

void TestProjectControllerDrops::cubeFacesBecomeOneNode()
{
    QTemporaryDir dir;
    QStringList faces;
    // Creates one real file per face, such as "room" plus the suffix plus ".jpg", so that the
    // names differ only in the suffix.
    for (const QString &suffix : cubeFaceSuffixSet(0)) {
        faces << dir.filePath(QStringLiteral("room") + suffix + QStringLiteral(".jpg"));
        touch(faces.last());
    }
    // Declared before the controller, so it is destroyed after it. It has to be the active
    // instance before the tour is loaded, and the loaded id goes into this object and not into the
    // shared backend().
    CubeBackend cubes;
    FhPanoramaImageBackend::setInstance(&cubes);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    cubes.loadedIds.insert(QStringLiteral("node1"));

    controller.nodeImport().addNodesFromFiles(faces, FhProgressSPtr(), false);
    // The shared backend must be put back while cubes still exists, or the instance would point to
    // a destroyed object. It happens ahead of the comparisons because a failing QCOMPARE leaves
    // the function at once.
    FhPanoramaImageBackend::setInstance(&backend());
    // All faces together make one node: one existing node plus one new node gives 2.
    QCOMPARE(controller.project()->nodeCount(), 2);
    QCOMPARE(lastStepChildren(controller), QStringList{QStringLiteral("Add empty Node")});
}

void TestProjectControllerDrops::addNodeTexts_data()
{
    QTest::addColumn<bool>("withNode");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("text");
    // The replace flag decides first. Without it, the text depends on whether a node was passed
    // in.
    QTest::newRow("no-node") << false << false << "Add empty Node";
    QTest::newRow("given-node") << true << false << "Add Node";
    QTest::newRow("replace") << true << true << "Replace Node";
}

void TestProjectControllerDrops::addNodeTexts()
{
    QFETCH(bool, withNode);
    QFETCH(bool, replace);
    QFETCH(QString, text);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const FhPanoramaNodeSPtr node = withNode ? controller.project()->nodeAt(0) : FhPanoramaNodeSPtr();
    controller.nodeImport().slotAddNode(node, QStringLiteral("/p/x.jpg"), QString(), false, replace);
    // A direct call leaves its own text in the history, whereas a drop wraps its commands in a
    // step called "Adding Nodes".
    QCOMPARE(history(controller), QStringList{text});
}

void TestProjectControllerDrops::folderFilter()
{
    QTemporaryDir dir;
    for (const char *name : {"pano.jpg", "pano.preview.jpg", "notes.txt", "b.JPG", "walk.mov", "walk.mp4"})
        touch(dir.filePath(QLatin1String(name)));
    FhPanoProjectController controller;
    // Three of the six names remain, in name order. The upper-case extension is accepted, the
    // preview image and the text file are left out, and of walk.mov and walk.mp4 only the first is
    // listed.
    QCOMPARE(controller.nodeImport().collectDroppedImageFiles(dir.path()),
             (QStringList{dir.filePath(QStringLiteral("b.JPG")), dir.filePath(QStringLiteral("pano.jpg")),
                          dir.filePath(QStringLiteral("walk.mov"))}));
    // Collecting files must not change the remembered folder; folderScanAddsNodes() expects that
    // from the scan.
    QVERIFY(QSettings().value(FhSettingKeys::general::lastpath.name).isNull());
}

void TestProjectControllerDrops::folderScanAddsNodes()
{
    QTemporaryDir dir;
    for (const char *name : {"pano.jpg", "pano.preview.jpg", "notes.txt", "walk.mov"})
        touch(dir.filePath(QLatin1String(name)));
    FhPanoProjectController controller;
    QVERIFY(loadSingle(controller, QString()));

    controller.nodeImport().addNodesFromPaths(dir.path(), FhProgressSPtr());
    // The count stays at 1 because pano.jpg fills the empty panorama. The scan makes no node for
    // walk.mov, although collectDroppedImageFiles() lists such a file.
    QCOMPARE(controller.project()->nodeCount(), 1);
    QCOMPARE(controller.project()->expandFilename(inputFile(controller.project()->nodeAt(0)), true),
             dir.filePath(QStringLiteral("pano.jpg")));
    QCOMPARE(QSettings().value(FhSettingKeys::general::lastpath.name).toString(), dir.path());
}

void TestProjectControllerDrops::emptyFolderAddsNothing()
{
    QTemporaryDir dir;
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    controller.nodeImport().addNodesFromPaths(dir.path(), FhProgressSPtr());
    QCOMPARE(controller.project()->nodeCount(), 2);
    // An empty list here covers both no step at all and a step without commands, so the node count
    // above is the stronger check.
    QCOMPARE(lastStepChildren(controller), QStringList());
}

void TestProjectControllerDrops::videoFrameSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("flag");
    // The flag stands for a width to height ratio of 3:2. 3000 x 2000 fits, as 3000 * 2 = 2000 *
    // 3, while 3000 x 1500 is 2:1. The AVI row has 600 x 400, also 3:2, and still expects false
    // because no size is read from that container.
    QTest::newRow("3000x2000-mp4-is-3x2") << "a.mp4" << "3000x2000" << true;
    QTest::newRow("3000x1500-mp4-is-not") << "b.mp4" << "3000x1500" << false;
    QTest::newRow("mov-container") << "c.mov" << "600x400" << true;
    QTest::newRow("avi-is-never-read") << "d.avi" << "600x400" << false;
}

void TestProjectControllerDrops::videoFrameSize()
{
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(bool, flag);
    // A missing FFmpeg skips the test, while an FFmpeg that is present but fails to make the video
    // is an error, caught by the check for an empty path.
    if (!QFile::exists(QStringLiteral("/usr/bin/ffmpeg")))
        QSKIP("FFmpeg is not installed");
    QTemporaryDir dir;
    const QString video = makeVideo(dir.filePath(name), size);
    QVERIFY(!video.isEmpty());
    QCOMPARE(FhPanoProjectController::isVideo3x2(video), flag);
    if (!name.endsWith(QLatin1String(".avi"))) {
        // The size text doubles as the expected value: "600x400" splits into 600 and 400.
        const QStringList wh = size.split(QLatin1Char('x'));
        QCOMPARE(FhControllerMedia::videoFrameSize(video), QSize(wh.at(0).toInt(), wh.at(1).toInt()));
    } else {
        QVERIFY(!FhControllerMedia::videoFrameSize(video).isValid());
    }
}

void TestProjectControllerDrops::droppedVideoGetsPosterAndFlag()
{
    if (!QFile::exists(QStringLiteral("/usr/bin/ffmpeg")))
        QSKIP("FFmpeg is not installed");
    QTemporaryDir dir;
    const QString video = makeVideo(dir.filePath(QStringLiteral("walk.mp4")), QStringLiteral("300x200"));
    QVERIFY(!video.isEmpty());
    // No FFmpeg configured: the warning is answered and the placeholder is the poster.
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));

    backend().loadedIds.insert(QStringLiteral("node1"));

    const FhPanoramaNodeSPtr node = controller.nodeImport().addNodesFromFiles({video}, FhProgressSPtr(), false);
    QVERIFY(node);
    QCOMPARE(controller.project()->nodeCount(), 2);
    HlvConfigPanoramaInput *input = node->config()->input();
    // The poster becomes the input file and lies next to the video, named after it: walk.mp4 gives
    // walk-01.tif. The video itself goes into a separate field.
    QCOMPARE(controller.project()->expandFilename(input->filename(), true), dir.filePath(QStringLiteral("walk-01.tif")));
    QCOMPARE(controller.project()->expandFilename(input->videoFile(), true), video);
    // The 300 x 200 frame has the ratio 3:2, so the type must differ from 0.
    QVERIFY(input->videoType() != 0);
    QCOMPARE(FhAsker::recorded().size(), 1);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("walk-01.tif"))));
}

namespace {
// Builds one MP4 box: a 4-byte big-endian size, a 4-character type and the payload. The size
// counts the 8 header bytes too, so 84 bytes of payload give 92. A sizeOverride of 0 or more
// changes only the size that is written, not the data, which makes boxes with a wrong length.
QByteArray atom(const char *type, const QByteArray &payload, qint64 sizeOverride = -1)
{
    const quint32 size = sizeOverride >= 0 ? quint32(sizeOverride) : quint32(payload.size() + 8);
    QByteArray bytes;
    bytes.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    return bytes + QByteArray(type, 4) + payload;
}

// Builds a version 0 track header, in which width and height are the last two fields, at offsets
// 76 and 80. Both are 16.16 fixed-point numbers, hence the shift: 300 is stored as the bytes 01 2C
// 00 00.
QByteArray trackHeader(int width, int height, int length = 84)
{
    QByteArray payload(length, '\0');
    // The height field ends at byte 84, so a shorter payload stays all zero and nothing is written
    // past its end.
    if (length >= 84) {
        auto put = [&payload](int offset, quint32 v) {
            payload[offset] = char(v >> 24);
            payload[offset + 1] = char(v >> 16);
            payload[offset + 2] = char(v >> 8);
            payload[offset + 3] = char(v);
        };
        put(76, quint32(width) << 16);
        put(80, quint32(height) << 16);
    }
    return atom("tkhd", payload);
}
} // namespace

void TestProjectControllerDrops::craftedContainerHasNoSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // The boxes nest and each adds 8 bytes: 92 for the track header, 100 for trak and 108 for
    // moov. This row and the next are the readable cases.
    QTest::newRow("well-formed") << atom("moov", atom("trak", trackHeader(300, 200))) << QSize(300, 200);
    // A track of 0 x 0 has no picture, so the search must go on to the next track.
    QTest::newRow("audio-track-first")
        << atom("moov", atom("trak", trackHeader(0, 0)) + atom("trak", trackHeader(90, 60))) << QSize(90, 60);
    // From here on the size must come out invalid. This box claims 100000 bytes in a file of 108,
    // and in the next row trak claims 5000 bytes inside the same small moov.
    QTest::newRow("moov-larger-than-file") << atom("moov", atom("trak", trackHeader(300, 200)), 100000) << QSize();
    QTest::newRow("child-larger-than-parent")
        << atom("moov", atom("trak", trackHeader(300, 200), 5000)) << QSize();
    QTest::newRow("short-track-header") << atom("moov", atom("trak", trackHeader(300, 200, 20))) << QSize();
    // A size of 4 is less than the 8 bytes of the header itself, so a reader could not move
    // forward by it.
    QTest::newRow("size-below-header") << atom("moov", QByteArray(), 4) << QSize();
    // The explicit length is needed because the zero bytes would otherwise end the string. Three
    // bytes do not even fill the size field.
    QTest::newRow("truncated") << QByteArray("\0\0\0", 3) << QSize();
}

void TestProjectControllerDrops::craftedContainerHasNoSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crafted.mp4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes; videoFrameSize() opens the file again by its path and
    // would otherwise find it incomplete.
    file.close();
    QCOMPARE(FhControllerMedia::videoFrameSize(path), size);
}

QTEST_MAIN(TestProjectControllerDrops)
#include "tst_projectcontroller_drops.moc"
