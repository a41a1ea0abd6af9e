// Node images: the picture size by thumbnail type, the creation code inside
// and outside templates (shared files named after the first element), and
// the node-image pass on a real project: one file per node at the picture
// size showing the node's panorama, a fixed node's single file, the
// element's cache, reuse of a file through its record and renders of the others.

#include "skingeneratortestsupport.h"
#include "skintoursupport.h"

#include "fhimage.h"
#include "fhimageencoding.h"
#include "jsskinelementnodeimage.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// Thumbnail type numbers as nodeImageThumbnailType stores them. They decide how a picture's height
// follows from its width, as the rows of pictureSize_data show.
constexpr int Rectilinear = 6;
constexpr int Equirectangular = 7;
constexpr int VCross = 9;

// Sets nothing but the size, so node id, format and thumbnail type keep their defaults until a
// test changes them. Sizes are in skin pixels; the pictures come out twice as large.
QSharedPointer<SkinElementNodeImage> nodeImage(const SkinElementSPtr &parent, const QString &id, float w, float h)
{
    auto n = add<SkinElementNodeImage>(parent, SkinKind::NodeImage, id);
    n->width = w;
    n->height = h;
    return n;
}

// The cast is unchecked: e has to be a node image of the skin that this generator was prepared
// for.
JsSkinElementNodeImage *emitterOf(JavaScriptSkin &generator, const SkinElementSPtr &e)
{
    return static_cast<JsSkinElementNodeImage *>(generator.emitters.value(e));
}

// How far a rendered picture's pixel may stray from its panorama's colour.
constexpr int tolerance = 8;

// Index 0 belongs to node n1, 1 to n2 and 2 to n3. Two of these colours differ by 170 in two
// channels, far beyond the tolerance, so a picture taken from the wrong node cannot pass.
const QColor nodeColours[] = {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200)};
} // namespace

// One real project with three single-coloured panoramas is loaded once and shared; each test
// builds its own skin and generator around it. The emitter's text is checked without rendering,
// while the tests that call generateNodeImages look at the names, sizes and colours it leaves in
// the generator's files map.
class TestJsSkinElementNodeImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureSize_data();
    void pictureSize();
    void creationCode();
    void noPictureWithoutNode_data();
    void noPictureWithoutNode();
    void filesPerNode();
    void reuse_data();
    void reuse();
    void imagesNotLoaded();

private:
    HlvPanoramaProjectSPtr loadProject();
    QTemporaryDir m_settings;
    // The panorama files the project refers to by path. Members are destroyed in reverse order, so
    // the project goes before this folder is removed.
    QTemporaryDir m_sources;
    // Shared by the tests, so a test that changes its state has to restore it before it returns.
    HlvPanoramaProjectSPtr m_project;
};

void TestJsSkinElementNodeImage::initTestCase()
{
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
    m_project = loadProject();
    // Failing here makes Qt Test skip the test functions, which use m_project without checking it.
    QVERIFY(m_project);
}

// Writes n1.png to n3.png, describes one node for each and loads them as a tour. The node ids
// match the file names, which is what the expected picture names such as ni1_n1.png build on.
HlvPanoramaProjectSPtr TestJsSkinElementNodeImage::loadProject()
{
    QStringList nodes;
    for (int i = 0; i < 3; ++i) {
        const QString file = m_sources.filePath(QStringLiteral("n%1.png").arg(i + 1));
        // The 2:1 shape is that of a full equirectangular panorama. With a single colour all over,
        // the rendered colour does not depend on the direction of view.
        solidImage(512, 256, nodeColours[i]).save(file);
        nodes << SkinTourTest::nodeXml(QStringLiteral("n%1").arg(i + 1), file, SkinTourTest::frontView());
    }
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(nodes);
    // Another node count gives a null pointer, which initTestCase turns into a failure.
    return project->nodeCount() == 3 ? project : HlvPanoramaProjectSPtr();
}

void TestJsSkinElementNodeImage::pictureSize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("expected");
    // The element's own height of 60 plays no part: the width doubles to 200 and the height is
    // half of that.
    QTest::newRow("equirectangular-half-height") << Equirectangular << 100.f << 60.f << QSize(200, 100);
    QTest::newRow("rectilinear-own-height") << Rectilinear << 100.f << 60.f << QSize(200, 120);
    // Four thirds of 200 is 266.67, and the fraction is cut off, not rounded up to 267.
    QTest::newRow("vcross-four-thirds-truncated") << VCross << 100.f << 60.f << QSize(200, 266);
    // Truncation comes before doubling: 99.9 becomes 99 and then 198, where doubling first would
    // give 199. Likewise 60.5 becomes 60 and then 120, not 121.
    QTest::newRow("fractional-width-truncated") << Rectilinear << 99.9f << 60.5f << QSize(198, 120);
}

void TestJsSkinElementNodeImage::pictureSize()
{
    QFETCH(int, type);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, expected);
    const SkinSPtr skin = newSkin();
    auto n = nodeImage(skin->root, QStringLiteral("ni"), width, height);
    n->nodeImageThumbnailType = type;
    auto generator = prepared(skin);
    QCOMPARE(emitterOf(*generator, n)->imageSize(), expected);
}

// Compares an element with a fixed node, whose file name is known while generating, with two
// template elements, whose file name is completed in the browser from the clone's nodeId.
void TestJsSkinElementNodeImage::creationCode()
{
    const SkinSPtr skin = newSkin();
    // The capital letter is deliberate input: the script name me._fixed and the file
    // images/fixed.png are expected in lower case.
    auto fixed = nodeImage(skin->root, QStringLiteral("Fixed"), 100, 60);
    fixed->nodeImageNodeId = QStringLiteral("{node3}");
    fixed->imageFormat = 2; // the source file's format: PNG for rendered pictures
    // The first alt line is still expected to be empty although a text is set; the text function
    // defined after the picture is called at the end of the creation code.
    fixed->altText = QStringLiteral("It's");
    auto c1 = add(skin->root, SkinKind::Cloner, QStringLiteral("c1"));
    auto c2 = add(skin->root, SkinKind::Cloner, QStringLiteral("c2"));
    // ni1 and ni2 agree in size and format and sit in different cloners, which is the case where
    // they share one set of files.
    auto ni1 = nodeImage(c1, QStringLiteral("ni1"), 80, 40);
    auto ni2 = nodeImage(c2, QStringLiteral("ni2"), 80, 40);
    ni1->imageFormat = ni2->imageFormat = 1;
    auto generator = prepared(skin);
    const QStringList lines = emitterOf(*generator, fixed)->creationCode();
    const qsizetype src = lines.indexOf(QStringLiteral("els.setAttribute('src',basePath + 'images/fixed.png');"));
    // indexOf gives -1 for an absent line, and the window below is counted from this position.
    QVERIFY(src > 0);
    // The window starts three lines before the address, where the img node is created, and its 13
    // lines end with the opening line of fhUpdateText. It fixes the order too: the picture gets
    // its attributes and style before it is appended to the element.
    QCOMPARE(lines.mid(src - 3, 13),
             (QStringList{"els=me._fixed__img=document.createElement('img');", "els.className='fhskin fhskin_nodeimage';", "els.setAttribute('alt', '');",
                          "els.setAttribute('src',basePath + 'images/fixed.png');", "el.fhNodeId='node3';", "hs ='';",
                          "hs += 'position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;pointer-events:none;;';",
                          "els.setAttribute('style', hs);", "els.className='fhskin fhskin_nodeimage';", "els['ondragstart']=function() { return false; };",
                          "el.appendChild(els);", "el.fhSubElement = els;", "me._fixed.fhUpdateText=function() {"}));
    QCOMPARE(lines.last(), QStringLiteral("me._fixed.fhUpdateText();"));
    QVERIFY(!lines.contains(QStringLiteral("player.checkLoaded.push(els);")));
    // The second cloner's picture names the first one's files.
    QCOMPARE(emitterOf(*generator, ni2)->imageSource, emitterOf(*generator, ni1));
    // The address is joined at run time, so for node n2 it becomes images/ni1_n2.jpg. The suffix
    // comes from imageFormat 1 and the name from ni1, although ni2 is the element asked.
    QVERIFY(emitterOf(*generator, ni2)->creationCode().contains(QStringLiteral("els.setAttribute('src',basePath + \"images/ni1_\" + nodeId + \".jpg\");")));
    // Here nodeId is a variable of the template code; the fixed element above gets the quoted
    // literal 'node3', its id without braces.
    QVERIFY(emitterOf(*generator, ni1)->creationCode().contains(QStringLiteral("el.fhNodeId=nodeId;")));
    // The two functions work as a chain: fhIsActive compares the current node with
    // fhElementNodeId, which returns the fhNodeId that the creation code stored on the element.
    QCOMPARE(emitterOf(*generator, fixed)->isActiveCode(),
             (QStringList{"me._fixed.fhIsActive=function() {", "\treturn player.getCurrentNode()==this.fhElementNodeId();", "}"}));
    QCOMPARE(emitterOf(*generator, fixed)->elementNodeIdCode(), (QStringList{"el.fhElementNodeId=function() {", "\treturn this.fhNodeId;", "}"}));
}

// A picture is requested when a node is named and the project, if there is one, contains it.
void TestJsSkinElementNodeImage::noPictureWithoutNode_data()
{
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<bool>("requested");
    QTest::newRow("no-node-set") << "" << true << false;
    QTest::newRow("no-node-set-without-project") << "" << false << false;
    QTest::newRow("node-not-in-the-tour") << "{nowhere}" << true << false;
    QTest::newRow("node-of-the-tour") << "{n2}" << true << true;
    // Without a project the id cannot be looked up, so a named node is taken as given and its
    // picture is still requested.
    QTest::newRow("named-node-without-project") << "{n2}" << false << true;
}

// A node image without a node asked for a picture that is never written:
// a broken-image icon in the tour and in the preview.
void TestJsSkinElementNodeImage::noPictureWithoutNode()
{
    QFETCH(QString, nodeId);
    QFETCH(bool, withProject);
    QFETCH(bool, requested);
    const SkinSPtr skin = newSkin();
    auto lost = nodeImage(skin->root, QStringLiteral("lost"), 40, 30);
    lost->nodeImageNodeId = nodeId;
    lost->imageFormat = 1;
    auto generator = prepared(skin);
    // The project has to be attached before creationCode runs, because the decision to write the
    // src line depends on the tour's nodes.
    if (withProject)
        generator->project = m_project.staticCast<QObject>();
    const QStringList lines = emitterOf(*generator, lost)->creationCode();
    QCOMPARE(lines.contains(QStringLiteral("els.setAttribute('src',basePath + 'images/lost.jpg');")), requested);
    // Counting the src lines of whatever name catches a request for a different file, which the
    // exact comparison above would let through.
    QCOMPARE(lines.filter(QStringLiteral("setAttribute('src'")).size(), requested ? 1 : 0);
    // The expected id has its braces cut off, {n2} becoming n2. The line is required in every row,
    // so the element keeps its node id even when no picture is requested.
    QVERIFY(lines.contains(QStringLiteral("el.fhNodeId='%1';").arg(nodeId.mid(1, nodeId.size() - 2))));
    if (withProject) {
        // An unknown node does not make the pass fail. Script and output have to agree: a
        // requested picture is written, and one that is not requested is left out.
        QVERIFY(generator->generateNodeImages(FhProgressSPtr()));
        QCOMPARE(generator->files.contains(QStringLiteral("images/lost.jpg")), requested);
    }
}

// ni1 and ni2 name no node and stand in templates, so they need a picture for each of the three
// nodes; the fixed element needs a single one.
void TestJsSkinElementNodeImage::filesPerNode()
{
    const SkinSPtr skin = newSkin();
    auto c1 = add(skin->root, SkinKind::Cloner, QStringLiteral("c1"));
    auto c2 = add(skin->root, SkinKind::Cloner, QStringLiteral("c2"));
    auto ni1 = nodeImage(c1, QStringLiteral("ni1"), 50, 30);
    nodeImage(c2, QStringLiteral("ni2"), 50, 30);
    auto fixed = nodeImage(skin->root, QStringLiteral("fixed"), 40, 40);
    fixed->nodeImageNodeId = QStringLiteral("{n3}");
    // This type makes the 40 by 40 element give an 80 by 40 picture; keeping its own height would
    // give 80 by 80.
    fixed->nodeImageThumbnailType = Equirectangular;
    auto generator = prepared(skin);
    generator->project = m_project.staticCast<QObject>();
    QVERIFY(generator->generateNodeImages(FhProgressSPtr()));
    // Two equal node images in two cloners: one set of files.
    QCOMPARE(generator->files.keys(), (QStringList{"images/fixed.png", "images/ni1_n1.png", "images/ni1_n2.png", "images/ni1_n3.png"}));
    for (int i = 0; i < 3; ++i) {
        const QImage picture = QImage::fromData(generator->files.value(QStringLiteral("images/ni1_n%1.png").arg(i + 1)), "PNG");
        QCOMPARE(picture.size(), QSize(100, 60));
        // The middle of the 100 by 60 picture is sampled, and the tolerance absorbs small changes
        // from rendering. On failure the message shows the colour found.
        QVERIFY2(near(picture.pixelColor(50, 30), nodeColours[i], tolerance), qPrintable(picture.pixelColor(50, 30).name()));
        // Besides the output files, the pass fills the element's cache, keyed by the node id
        // without braces.
        QVERIFY(ni1->thumbnailCache.contains(QStringLiteral("n%1").arg(i + 1)));
    }
    const QImage single = QImage::fromData(generator->files.value(QStringLiteral("images/fixed.png")), "PNG");
    QCOMPARE(single.size(), QSize(80, 40));
    QVERIFY(near(single.pixelColor(40, 20), nodeColours[2], tolerance));
}

// The colour tells where the picture came from: yellow is the cache, magenta the file on disk,
// cyan a file replaced after its record was made, and the red of n1 a fresh rendering.
void TestJsSkinElementNodeImage::reuse_data()
{
    QTest::addColumn<QString>("state");    // what precedes the run
    QTest::addColumn<QColor>("expected");  // colour of the registered picture
    QTest::newRow("cache-first") << "cache" << QColor(Qt::yellow);
    // A file is read back only through the record of the run that wrote it,
    // never because it is newer.
    QTest::newRow("file-with-its-record-read-back") << "recorded" << QColor(Qt::magenta);
    QTest::newRow("newer-file-without-record-rendered") << "file" << nodeColours[0];
    QTest::newRow("file-changed-after-its-record-rendered") << "changed" << nodeColours[0];
    QTest::newRow("record-of-other-settings-rendered") << "settings" << nodeColours[0];
    QTest::newRow("file-older-than-edit-rendered") << "edited" << nodeColours[0];
    QTest::newRow("file-of-other-size-rendered") << "wrongsize" << nodeColours[0];
}

// Prepares the cache or the file on disk, runs the pass and reads the source off the colour. The
// order of preparation matters: file first, then its record, then the change that makes the record
// stale.
void TestJsSkinElementNodeImage::reuse()
{
    QFETCH(QString, state);
    QFETCH(QColor, expected);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const SkinSPtr skin = newSkin();
    auto fixed = nodeImage(skin->root, QStringLiteral("fixed"), 40, 30);
    fixed->nodeImageNodeId = QStringLiteral("{n1}");
    // An hour in the past, so a file saved by this test is newer than the element's last edit; the
    // "edited" row turns that round.
    fixed->timestamp = QDateTime::currentDateTime().addSecs(-3600);
    QDir().mkpath(out.filePath(QStringLiteral("images")));
    const QString path = out.filePath(QStringLiteral("images/fixed.png"));
    // The element is 40 by 30, so 80 by 60 is the size a usable file must have.
    const QSize size = state == "wrongsize" ? QSize(10, 10) : QSize(80, 60);
    // No file is written in this row, so yellow can come from nowhere but the cache.
    if (state == "cache") {
        fixed->thumbnailCache.insert(QStringLiteral("n1"), qimageToPngData(solidImage(80, 60, Qt::yellow)));
    } else {
        QVERIFY(solidImage(size.width(), size.height(), Qt::magenta).save(path));
    }
    if (state == "edited")
        fixed->timestamp = QDateTime::currentDateTime().addSecs(3600);
    // The record is made from the bytes actually on disk, read after saving, together with the
    // element's settings at this moment. Both changes below therefore have to come after it.
    if (state == "recorded" || state == "changed" || state == "settings") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        JsSkinElementNodeImage::keepImageRecord(fixed.data(), *m_project->nodeById(QStringLiteral("n1")), path,
                                                file.readAll());
    }
    // The cyan file has the same path and size as the recorded one, so size alone cannot tell them
    // apart; the content no longer fits the record.
    if (state == "changed")
        QVERIFY(solidImage(size.width(), size.height(), Qt::cyan).save(path));
    // The file still fits its record here, but the element's quality has moved on since.
    if (state == "settings")
        fixed->quality = fixed->quality - 10;
    auto generator = prepared(skin);
    generator->project = m_project.staticCast<QObject>();
    // The folder in which the pass looks for an earlier images/fixed.png.
    generator->outputFolder = out.path();
    generator->generateNodeImages(FhProgressSPtr());
    const QImage picture = QImage::fromData(generator->files.value(QStringLiteral("images/fixed.png")), "PNG");
    // Checked in each row, so the 10 by 10 file of the "wrongsize" row cannot slip through.
    QCOMPARE(picture.size(), QSize(80, 60));
    QVERIFY2(near(picture.pixelColor(40, 30), expected, tolerance), qPrintable(picture.pixelColor(40, 30).name()));
}

// One element names a node whose panorama cannot be loaded for now, the other a node the tour does
// not have. Neither may leave an entry in the files map.
void TestJsSkinElementNodeImage::imagesNotLoaded()
{
    const SkinSPtr skin = newSkin();
    auto fixed = nodeImage(skin->root, QStringLiteral("fixed"), 40, 30);
    fixed->nodeImageNodeId = QStringLiteral("{n1}");
    auto missing = nodeImage(skin->root, QStringLiteral("missing"), 40, 30);
    missing->nodeImageNodeId = QStringLiteral("{nowhere}");
    auto generator = prepared(skin);
    generator->project = m_project.staticCast<QObject>();
    m_project->setImageLoadingSuspended(true);
    generator->generateNodeImages(FhProgressSPtr());
    // Restored before the check, because a failing QVERIFY returns at once and would leave the
    // shared project suspended.
    m_project->setImageLoadingSuspended(false);
    QVERIFY(generator->files.isEmpty());
    // Without a project nothing is written either.
    auto alone = prepared(skin);
    alone->generateNodeImages(FhProgressSPtr());
    QVERIFY(alone->files.isEmpty());
}

// A QCoreApplication is enough, since the tests work on QImage and QColor and open no windows.
QTEST_GUILESS_MAIN(TestJsSkinElementNodeImage)
#include "tst_jsskinelementnodeimage.moc"
