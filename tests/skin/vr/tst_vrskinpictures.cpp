// Pictures of a VR skin: the texture line (inline below the size limit, a
// file from it on), images, buttons and SVG drawings with their state
// materials and pointer handlers, and node images: their lines, the node
// pass on a real project (one file per node, cancelling, the cache and the
// reuse of files) and the escaping of ids and node ids.

#include "vrskintestsupport.h"

#include "skingeneratortestsupport.h"
#include "skintoursupport.h"

#include "fhenumtables.h"
#include "fhimageencoding.h"
#include "fhprogress.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "jsskinelementnodeimage.h"
#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"
#include "vrskinelementbutton.h"
#include "vrskinelementimage.h"
#include "vrskinelementnodeimage.h"
#include "vrskinelementsvg.h"

#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace VrTest;

namespace {

// Values for nodeImageThumbnailType, used by nodeImageSize: 7 makes the picture half as high as it
// is wide, 6 keeps the element's own proportions.
constexpr int Rectilinear = 6;
constexpr int Equirectangular = 7;

// Runs generateFiles() right away, so the emitters can be looked up without a generate() call.
// Limits, project and output folder are set on the result afterwards and still count, since
// textures and node images are made later.
std::unique_ptr<VrSkin> preparedIn(const SkinSPtr &skin, const QString &folder = QStringLiteral("images"))
{
    auto generator = std::make_unique<VrSkin>(skin, folder, false);
    generator->generateFiles();
    return generator;
}

// Null when the element has no emitter or one of another class, because value() gives a null
// pointer for an unknown key and the cast fails on a foreign type.
template<class Emitter>
Emitter *emitterOf(VrSkin &generator, const SkinElementSPtr &e)
{
    return dynamic_cast<Emitter *>(generator.emitters.value(e));
}

// Random pixels hardly compress, so the side length decides how large the encoded picture gets: 4
// stays far below the inline limit, 128 and 160 go beyond it. The content differs from run to run,
// so tests compare sizes and names, not bytes.
QImage noise(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, random->generate());
    return image;
}

FhSkinImageSPtr picture(const QImage &image)
{
    auto record = FhSkinImageSPtr::create();
    record->setPicture(image);
    return record;
}

// A square drawing that fills its whole view box. Rendered into a wider picture it leaves
// transparent strips left and right, which svgRenderSize looks for.
const QByteArray square = QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1 1'><rect width='1' height='1' fill='red'/></svg>");

// Cancels once the pass has done `at` nodes. The pass names every node
// with its label; the value is also moved by the image loading.
class CancelAt : public FhProgress
{
public:
    // With at = 3 the labels of nodes 1 to 3 leave the count at 3 or less, and the label of node 4
    // raises it to 4, which cancels before that node is written.
    explicit CancelAt(int at) : m_at(at) {}
    void setLabel(const QString &label) override
    {
        // Must match the label of the node pass letter for letter. Other labels are passed on
        // without counting, and if this text differed the pass would never be cancelled.
        if (label == QLatin1String("Generating Node Images"))
            ++m_nodes;
        FhProgress::setLabel(label);
    }
    bool isCanceled() const override { return m_nodes > m_at; }
    // Remembers the call, so that nodeImageCancel can check that the pass ends its progress even
    // when it is cancelled.
    void stop() override
    {
        stopped = true;
        FhProgress::stop();
    }
    bool stopped = false;

private:
    int m_at;
    int m_nodes = 0;
};

} // namespace

// The tests build a small skin in memory, prepare a VrSkin for it and then either ask a single
// emitter for its lines or run the whole generator. Results are read from two places: the returned
// script lines and the generator's files table, which maps relative paths to bytes. Nothing has to
// be written to disk for that; only the node image tests need real panorama files and a project.
class TestVrSkinPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textureLine_data();
    void textureLine();
    void imageCreation();
    void buttonStates_data();
    void buttonStates();
    void jpegStateFiles();
    void svgRenderSize_data();
    void svgRenderSize();
    void svgStates();
    void nodeImageLines();
    void nodeImageSize_data();
    void nodeImageSize();
    void nodeImagePerNode();
    void nodeImageCancel();
    void nodeImageCacheFollowsNode();
    void nodeImageFileReuse_data();
    void nodeImageFileReuse();
    void nodeImageNothingToRender();

private:
    // Gives a null pointer when not all nodes could be loaded, so callers check it before use.
    HlvPanoramaProjectSPtr projectOf(int count);
    QTemporaryDir m_settings;
    // Holds the panoramas that the node XML refers to by path. It lives as long as the test
    // object, so the files are still there when a node is rendered.
    QTemporaryDir m_sources;
};

void TestVrSkinPictures::initTestCase()
{
    initEnumTables();
    // A failed check here keeps Qt Test from running the other tests, which could not store their
    // settings or panoramas.
    QVERIFY(m_settings.isValid() && m_sources.isValid());
    SkinTourTest::initEnvironment(m_settings);
}

// Writes one plain panorama per node and loads a project made of them. Files and ids count from 1,
// so projectOf(3) gives p1.png to p3.png and the nodes n1 to n3, the ids the tests use in file
// names and in nodeImageNodeId.
HlvPanoramaProjectSPtr TestVrSkinPictures::projectOf(int count)
{
    QStringList nodes;
    for (int i = 0; i < count; ++i) {
        const QString file = m_sources.filePath(QStringLiteral("p%1.png").arg(i + 1));
        // The red part tells the nodes apart and limits the count: i = 24, the last of 25 nodes,
        // gives 240, while i = 26 would give 260, which is no valid colour.
        SkinGenTest::solidImage(64, 32, QColor(10 * i, 100, 200)).save(file);
        nodes << SkinTourTest::nodeXml(QStringLiteral("n%1").arg(i + 1), file, SkinTourTest::frontView());
    }
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(nodes);
    return project->nodeCount() == count ? project : HlvPanoramaProjectSPtr();
}

void TestVrSkinPictures::textureLine_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("inlined");
    // The limit itself no longer counts as small: 9999 bytes go inline at a limit of 10000, 10000
    // bytes go to a file. With a limit of 0 no size is below it, which other tests use to force
    // files.
    QTest::newRow("just-below-limit-inline") << 10000 << 9999 << true;
    QTest::newRow("at-limit-file") << 10000 << 10000 << false;
    QTest::newRow("limit-zero-always-file") << 0 << 10 << false;
}

void TestVrSkinPictures::textureLine()
{
    QFETCH(int, limit);
    QFETCH(int, bytes);
    QFETCH(bool, inlined);
    const SkinSPtr skin = newSkin();
    auto logo = sized<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("logo"), 0, 0, 10, 10);
    auto generator = preparedIn(skin);
    // Set after the preparation and before textureLine(), which compares the byte count with it.
    generator->maxInlineSize = limit;
    // Drops whatever the preparation may have stored, so that the checks below see nothing but the
    // result of textureLine().
    generator->files.clear();
    const QString line = emitterOf<VrSkinElementImage>(*generator, logo)
                             ->textureLine(QStringLiteral("texture"), QByteArray(bytes, 'x'), QStringLiteral("image/png"), QStringLiteral("images/logo.png"));
    if (inlined) {
        // Only the start is compared, as the Base64 text that follows is split over several script
        // lines.
        QVERIFY(line.startsWith(QStringLiteral("texture = loader.load('data:image/png;base64,")));
        QVERIFY(generator->files.isEmpty());
    } else {
        QCOMPARE(line, QStringLiteral("texture = loader.load(basePath + 'images/logo.png');"));
        // The key in the files table is the same relative path that the script loads below
        // basePath. If the two differed, the page would ask for a file that was never written.
        QCOMPARE(generator->files.value(QStringLiteral("images/logo.png")).size(), bytes);
    }
}

void TestVrSkinPictures::imageCreation()
{
    const SkinSPtr skin = newSkin();
    // The apostrophe tests both forms of the id: it is escaped inside the script string,
    // 'it\'s_material', and dropped from the code name, me._its.
    auto logo = sized<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("it's"), 0, 0, 10, 10);
    logo->images = {picture(noise(4))};
    auto generator = preparedIn(skin);
    auto *emitter = emitterOf<VrSkinElementImage>(*generator, logo);
    QVERIFY(emitter);
    // 750 bytes are 1000 Base64 characters: lines of 450, 450 and 100 in one entry.
    const QString line = emitter->textureLine(QStringLiteral("texture"), QByteArray(750, 'x'), QStringLiteral("image/png"), QString());
    const QStringList parts = line.split(QLatin1Char('\n'));
    QCOMPARE(parts.size(), 3);
    // The literal already contains the closing quote and the plus sign, so just the 450 Base64
    // characters are added to its length.
    QCOMPARE(parts.at(0).size(), QStringLiteral("texture = loader.load('data:image/png;base64,'+").size() + 450);
    QVERIFY(parts.at(1).startsWith(QStringLiteral("\t'")) && parts.at(1).endsWith(QStringLiteral("'+")));
    // The 4 extra characters are the tab, the two quotes and the plus sign that joins the next
    // line.
    QCOMPARE(parts.at(1).size(), 450 + 4);
    // The last line carries the 100 remaining characters and 5 others: the tab, two quotes, the
    // closing bracket and the semicolon.
    QCOMPARE(parts.at(2).size(), 100 + 5);
    QVERIFY(parts.at(2).endsWith(QStringLiteral("');")));

    const QStringList lines = emitter->creationCode();
    const qsizetype loader = lines.indexOf(QStringLiteral("loader = new THREE.TextureLoader();"));
    // Greater than 0 and not just found, because the geometry line comes first.
    QVERIFY(loader > 0);
    QVERIFY(lines.at(loader + 1).startsWith(QStringLiteral("texture = loader.load('data:image/png;base64,")));
    // The id is escaped in the material name, the code name names the files.
    QCOMPARE(lines.mid(loader + 2, 3), (QStringList{"material = new THREE.MeshBasicMaterial( {map: texture, side: THREE.DoubleSide, transparent: true} );",
                                                     "material.name = 'it\\'s_material';", "el = new THREE.Mesh( geometry, material );"}));
    QVERIFY(lines.at(0).startsWith(QStringLiteral("geometry = new THREE.PlaneBufferGeometry(")));
    // The mesh is stored under its code name at the very end, so lines added after creationCode()
    // can reach it through me.
    QCOMPARE(lines.last(), QStringLiteral("me._its = el;"));
}

void TestVrSkinPictures::buttonStates_data()
{
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("active");
    // Expected lines are listed in sorted order, since the test sorts what it finds: mousedown,
    // mouseout, mouseover, mouseup.
    QTest::addColumn<QStringList>("handlers"); // section: line
    QTest::newRow("neither") << false << false << QStringList{};
    QTest::newRow("pressed-only") << false << true
                                  << QStringList{"mousedown: me._b.material = me._b.userData.materialActive;",
                                                 "mouseup: me._b.material = me._b.userData.materialNormal;"};
    QTest::newRow("over-only") << true << false
                               << QStringList{"mouseout: me._b.material = me._b.userData.materialNormal;",
                                              "mouseover: me._b.material = me._b.userData.materialOver;"};
    // With an over picture a release goes back to the over material, as the pointer is still on
    // the button. Without one, as in the pressed-only row, it goes back to the normal material.
    QTest::newRow("both-release-to-over") << true << true
                                          << QStringList{"mousedown: me._b.material = me._b.userData.materialActive;",
                                                         "mouseout: me._b.material = me._b.userData.materialNormal;",
                                                         "mouseover: me._b.material = me._b.userData.materialOver;",
                                                         "mouseup: me._b.material = me._b.userData.materialOver;"};
}

void TestVrSkinPictures::buttonStates()
{
    QFETCH(bool, over);
    QFETCH(bool, active);
    QFETCH(QStringList, handlers);
    const SkinSPtr skin = newSkin();
    auto b = sized<SkinElementButton>(skin->root, SkinKind::Button, QStringLiteral("b"), 0, 0, 10, 10);
    // The position in the list gives the state: normal, over, active. A null entry means that the
    // state has no picture, and it has to stay in the list so that the active picture keeps the
    // third place.
    b->images = {picture(noise(4)), over ? picture(noise(4)) : FhSkinImageSPtr(), active ? picture(noise(4)) : FhSkinImageSPtr()};
    auto generator = preparedIn(skin);
    auto *emitter = emitterOf<VrSkinElementButton>(*generator, b);
    QVERIFY(emitter);
    const QStringList lines = emitter->creationCode();
    // The normal material is saved after me._b has been assigned; the handlers need it to switch
    // back. It is written even when there are no other states.
    QCOMPARE(lines.last(), QStringLiteral("me._b.userData.materialNormal = me._b.material;"));
    QCOMPARE(lines.contains(QStringLiteral("me._b.userData.materialOver.name = 'b_materialOver';")), over);
    QCOMPARE(lines.contains(QStringLiteral("me._b.userData.materialActive.name = 'b_materialActive';")), active);
    // Returns nothing that is used here: the handlers land in the emitter's sections, which are
    // empty for this purpose until the call.
    emitter->eventHandlerCode();
    QStringList found;
    for (const QString &section : {JsSection::MouseOver, JsSection::MouseOut, JsSection::MouseDown, JsSection::MouseUp}) {
        for (const QString &line : emitter->sections.value(section))
            found << section + QStringLiteral(": ") + line;
    }
    // Makes the comparison independent of the order in which the sections are visited.
    found.sort();
    QCOMPARE(found, handlers);
}

void TestVrSkinPictures::jpegStateFiles()
{
    const SkinSPtr skin = newSkin();
    auto b = sized<SkinElementButton>(skin->root, SkinKind::Button, QStringLiteral("btn"), 0, 0, 10, 10);
    // Format 1 gives files ending in .jpg, while the second button keeps the default and gets
    // .png.
    b->imageFormat = 1;
    b->quality = 60;
    // Noise of 160 by 160 pixels stays above the inline limit even as JPEG of quality 60, so all
    // three states become files.
    b->images = {picture(noise(160)), picture(noise(160)), picture(noise(160))};
    // A large normal picture as a file beside small inline state pictures.
    auto mixed = sized<SkinElementButton>(skin->root, SkinKind::Button, QStringLiteral("mixed"), 0, 0, 10, 10);
    mixed->images = {picture(noise(128)), picture(QImage(2, 2, QImage::Format_ARGB32)), FhSkinImageSPtr()};
    // A new QImage has undefined pixels, so the over picture is replaced by a filled one before
    // the generator reads it.
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    mixed->images.at(1)->setPicture(red);
    auto generator = preparedIn(skin);
    const QString text = generator->generate().join('\n');
    QVERIFY(text.contains(QStringLiteral("textureOver = loader.load(basePath + 'images/btn__o.jpg');")));
    QVERIFY(text.contains(QStringLiteral("textureActive = loader.load(basePath + 'images/btn__a.jpg');")));
    // Decoding as JPEG proves that the bytes really have the format that the file name promises.
    QCOMPARE(QImage::fromData(generator->files.value(QStringLiteral("images/btn.jpg")), "JPEG").size(), QSize(160, 160));
    QVERIFY(generator->files.contains(QStringLiteral("images/btn__o.jpg")));
    QVERIFY(generator->files.contains(QStringLiteral("images/btn__a.jpg")));
    // The inline decision is made for each picture on its own: the noise of 128 by 128 pixels
    // becomes a file while the 2 by 2 over picture of the same button does not.
    QVERIFY(generator->files.contains(QStringLiteral("images/mixed.png")));
    QVERIFY(!generator->files.contains(QStringLiteral("images/mixed__o.png")));
    // This line can come only from the mixed button, because the over texture of the other one is
    // loaded from a file.
    QVERIFY(text.contains(QStringLiteral("textureOver = loader.load('data:image/png;base64,")));
}

void TestVrSkinPictures::svgRenderSize_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("asked");
    // Drawings are rendered at twice the element size, rounded: 120.5 gives 241, and 40.25 gives
    // 80.5, which becomes 81.
    QTest::newRow("halves-round-up") << 120.5f << 40.25f << QSize(241, 81);
    // renderSize() itself still answers 1200 by 600. The limit shows in the written picture, which
    // is scaled to 1024 by 512.
    QTest::newRow("limited-to-1024") << 600.f << 300.f << QSize(1200, 600);
}

void TestVrSkinPictures::svgRenderSize()
{
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, asked);
    const SkinSPtr skin = newSkin();
    auto svg = sized<SkinElementSvg>(skin->root, SkinKind::Svg, QStringLiteral("vector"), 0, 0, width, height);
    svg->svgNormal = square;
    auto generator = preparedIn(skin);
    // Forces the drawing into the files table, where it can be decoded and measured.
    generator->maxInlineSize = 0;
    auto *emitter = emitterOf<VrSkinElementSvg>(*generator, svg);
    QVERIFY(emitter);
    QCOMPARE(emitter->renderSize(), asked);
    generator->generate();
    const QImage image = QImage::fromData(generator->files.value(QStringLiteral("images/vector.png")), "PNG");
    // The square drawing is fitted and centred: its height is the picture's.
    const QSize limited = asked.width() > 1024 ? asked.scaled(1024, 1024, Qt::KeepAspectRatio) : asked;
    QCOMPARE(image.size(), limited);
    // In the picture of 241 by 81 pixels the square covers about x = 80 to 161, so the middle is
    // red and x = 1 is transparent.
    QCOMPARE(image.pixelColor(limited.width() / 2, limited.height() / 2), QColor(Qt::red));
    QCOMPARE(image.pixelColor(1, limited.height() / 2).alpha(), 0);
}

// An over drawing without an active one: the drawing gets an over material and its handler, and
// nothing is written for a press.
void TestVrSkinPictures::svgStates()
{
    const SkinSPtr skin = newSkin();
    auto svg = sized<SkinElementSvg>(skin->root, SkinKind::Svg, QStringLiteral("vector"), 0, 0, 20, 20);
    svg->svgNormal = square;
    svg->svgOver = square;
    auto generator = preparedIn(skin);
    generator->maxInlineSize = 0;
    auto *emitter = emitterOf<VrSkinElementSvg>(*generator, svg);
    const QStringList lines = emitter->creationCode();
    // While the object is built its materials hang on el; the handlers run later and reach the
    // same object through me._vector.
    QVERIFY(lines.contains(QStringLiteral("el.userData.materialNormal = material;")));
    QVERIFY(lines.contains(QStringLiteral("textureOver = loader.load(basePath + 'images/vector__o.png');")));
    QCOMPARE(lines.last(), QStringLiteral("el.userData.materialOver.name = 'vector_materialOver';"));
    // The same drawing as the normal state is still its own file.
    QVERIFY(generator->files.contains(QStringLiteral("images/vector.png")));
    QVERIFY(generator->files.contains(QStringLiteral("images/vector__o.png")));
    emitter->eventHandlerCode();
    QVERIFY(emitter->sections.value(JsSection::MouseOver).contains(QStringLiteral("me._vector.material = me._vector.userData.materialOver;")));
    QVERIFY(emitter->sections.value(JsSection::MouseDown).isEmpty());
}

// Covers the two ways a node image finds its node: a fixed id written into the script, and, inside
// a cloner, the nodeId variable of the instance.
void TestVrSkinPictures::nodeImageLines()
{
    const SkinSPtr skin = newSkin();
    auto fixed = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("fixed"), 0, 0, 10, 10);
    // The braces belong to the stored form of the id and are removed for the script, so {node7}
    // becomes 'node7'.
    fixed->nodeImageNodeId = QStringLiteral("{node7}");
    auto quoted = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("q"), 0, 0, 10, 10);
    quoted->nodeImageNodeId = QStringLiteral("{a'b}");
    quoted->imageFormat = 1;
    auto cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("c"));
    auto ni = sized<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("ni"), 0, 0, 10, 10);
    auto generator = preparedIn(skin);
    generator->maxInlineSize = 1000000; // never inline, however small
    const QStringList fixedLines = emitterOf<VrSkinElementNodeImage>(*generator, fixed)->creationCode();
    // On the new mesh, not on the object `el` held before.
    const qsizetype mesh = fixedLines.indexOf(QStringLiteral("el = new THREE.Mesh( geometry, material );"));
    QVERIFY(mesh > 0);
    QCOMPARE(fixedLines.value(mesh + 1), QStringLiteral("el.userData.fhNodeId='node7';"));
    QVERIFY(fixedLines.contains(QStringLiteral("texture = loader.load(basePath + 'images/fixed.png');")));
    const QStringList quotedLines = emitterOf<VrSkinElementNodeImage>(*generator, quoted)->creationCode();
    QVERIFY(quotedLines.contains(QStringLiteral("el.userData.fhNodeId='a\\'b';")));
    QVERIFY(quotedLines.contains(QStringLiteral("texture = loader.load(basePath + 'images/q.jpg');")));
    auto *inst = emitterOf<VrSkinElementNodeImage>(*generator, ni);
    // Being a child of the cloner makes the element per instance. One creation code then serves
    // all nodes, so id and file name are put together at run time.
    QVERIFY(inst->perInstance());
    const QStringList instLines = inst->creationCode();
    QVERIFY(instLines.contains(QStringLiteral("el.userData.fhNodeId=nodeId;")));
    // This must give the same names as the node pass: for nodeId n1 it is images/ni_n1.png, the
    // file that nodeImagePerNode expects.
    QVERIFY(instLines.contains(QStringLiteral("texture = loader.load(basePath + 'images/ni_' + nodeId + '.png');")));
    QVERIFY(!instLines.join('\n').contains(QStringLiteral("data:")));
    // The three pieces depend on each other: fhIsActive asks fhElementNodeId, which returns the
    // fhNodeId stored when the object was created.
    QCOMPARE(inst->isActiveCode(), (QStringList{"me._ni.userData.fhIsActive=function() {",
                                                "\treturn player.getCurrentNode()==me._ni.userData.fhElementNodeId();", "}"}));
    QCOMPARE(inst->elementNodeIdCode(), (QStringList{"el.userData.fhElementNodeId=function() {", "\treturn me._ni.userData.fhNodeId;", "}"}));
}

void TestVrSkinPictures::nodeImageSize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("expected");
    // Node images are made at twice the element size, so 160 by 90 becomes 320 wide. This type
    // then takes half the width, 160, as height, where the other row keeps 2 * 90 = 180.
    QTest::newRow("half-height-thumbnail") << Equirectangular << QSize(320, 160);
    QTest::newRow("no-rule-own-height") << Rectilinear << QSize(320, 180);
}

void TestVrSkinPictures::nodeImageSize()
{
    QFETCH(int, type);
    QFETCH(QSize, expected);
    const SkinSPtr skin = newSkin();
    auto ni = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("ni"), 0, 0, 160, 90);
    ni->nodeImageThumbnailType = type;
    auto generator = preparedIn(skin);
    QCOMPARE(emitterOf<VrSkinElementNodeImage>(*generator, ni)->imageSize(), expected);
}

// The element in the cloner gives one picture per node and the fixed one a single picture, 25 + 1
// = 26 files in all.
void TestVrSkinPictures::nodeImagePerNode()
{
    const HlvPanoramaProjectSPtr project = projectOf(25);
    QVERIFY(project);
    const SkinSPtr skin = newSkin();
    auto cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("c"));
    sized<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("ni"), 0, 0, 16, 8);
    auto fixed = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("fixed"), 0, 0, 16, 8);
    fixed->nodeImageNodeId = QStringLiteral("{n3}");
    auto generator = preparedIn(skin);
    // The generator holds the project as a plain QObject. The cast shares ownership, so the
    // project lives at least as long as the generator needs it.
    generator->project = project.staticCast<QObject>();
    generator->generate();
    // A null progress is accepted and means that nothing is reported and nothing can cancel the
    // pass.
    QVERIFY(generator->generateNodeImages(FhProgressSPtr()));
    QStringList names = generator->files.keys();
    QCOMPARE(names.size(), 26);
    for (int i = 1; i <= 25; ++i)
        QVERIFY(names.contains(QStringLiteral("images/ni_n%1.png").arg(i)));
    QCOMPARE(QImage::fromData(generator->files.value(QStringLiteral("images/fixed.png")), "PNG").size(), QSize(32, 16));
}

void TestVrSkinPictures::nodeImageCancel()
{
    const HlvPanoramaProjectSPtr project = projectOf(10);
    QVERIFY(project);
    const SkinSPtr skin = newSkin();
    auto cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("c"));
    sized<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("ni"), 0, 0, 16, 8);
    auto generator = preparedIn(skin);
    generator->project = project.staticCast<QObject>();
    auto progress = QSharedPointer<CancelAt>::create(3);
    // Cancelling is not an error: the pass still returns true and keeps the pictures that were
    // finished.
    QVERIFY(generator->generateNodeImages(progress));
    QCOMPARE(generator->files.keys(), (QStringList{"images/ni_n1.png", "images/ni_n2.png", "images/ni_n3.png"}));
    QVERIFY(progress->stopped);
}

void TestVrSkinPictures::nodeImageCacheFollowsNode()
{
    const HlvPanoramaProjectSPtr project = projectOf(1);
    QVERIFY(project);
    const SkinSPtr skin = newSkin();
    auto fixed = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("fixed"), 0, 0, 16, 8);
    fixed->nodeImageNodeId = QStringLiteral("{n1}");
    // Uses a new generator for each run, so what carries over from one run to the next is the
    // cache held by the skin element.
    const auto run = [&]() {
        auto generator = preparedIn(skin);
        generator->project = project.staticCast<QObject>();
        generator->generateNodeImages(FhProgressSPtr());
        return generator->files.value(QStringLiteral("images/fixed.png"));
    };
    QVERIFY(!run().isEmpty());
    QCOMPARE(fixed->thumbnailCache.size(), 1);
    // Unchanged, the next generation takes the cached picture.
    const QString key = fixed->thumbnailCache.firstKey();
    // Replaces the picture by bytes that no rendering could give. If they come back, the cache was
    // used.
    fixed->thumbnailCache[key] = QByteArrayLiteral("cached");
    QCOMPARE(run(), QByteArrayLiteral("cached"));
    // A new default view makes the entry stale: the node is rendered anew.
    project->nodeAt(0)->config()->viewingparameter()->setDefaultViewTimestamp(QDateTime::currentDateTimeUtc().addSecs(60));
    const QByteArray fresh = run();
    QCOMPARE(QImage::fromData(fresh, "PNG").size(), QSize(32, 16));
    // Still one entry under another key: the stale picture is removed, not kept beside the new
    // one, so the cache does not grow with each change of the view.
    QCOMPARE(fixed->thumbnailCache.size(), 1);
    QVERIFY(fixed->thumbnailCache.firstKey() != key);
}

void TestVrSkinPictures::nodeImageFileReuse_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("reused");
    // Read back only through the record of the run that wrote it, never
    // because it is newer.
    QTest::newRow("file-with-its-record-reused") << "recorded" << true;
    QTest::newRow("newer-file-without-record-rendered") << "fresh" << false;
    QTest::newRow("other-size-rendered") << "size" << false;
    QTest::newRow("default-view-changed-later-rendered") << "view" << false;
    QTest::newRow("relative-folder-never-read") << "relative" << false;
}

// A magenta picture is placed where the output would go. The source panorama has another colour,
// so the middle pixel tells whether the file was read back or the node was rendered.
void TestVrSkinPictures::nodeImageFileReuse()
{
    QFETCH(QString, state);
    QFETCH(bool, reused);
    const HlvPanoramaProjectSPtr project = projectOf(1);
    QVERIFY(project);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const SkinSPtr skin = newSkin();
    auto fixed = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("fixed"), 0, 0, 16, 8);
    fixed->nodeImageNodeId = QStringLiteral("{n1}");
    // Element and default view are dated an hour back, so the file on disk is newer than both. Its
    // age alone must still not be enough for reuse.
    fixed->timestamp = QDateTime::currentDateTimeUtc().addSecs(-3600);
    project->nodeAt(0)->config()->viewingparameter()->setDefaultViewTimestamp(QDateTime::currentDateTimeUtc().addSecs(-3600));
    QDir().mkpath(out.filePath(QStringLiteral("images")));
    // The element of 16 by 8 needs 32 by 16 pixels, so a file of 10 by 10 does not fit.
    const QSize size = state == QLatin1String("size") ? QSize(10, 10) : QSize(32, 16);
    QVERIFY(SkinGenTest::solidImage(size.width(), size.height(), Qt::magenta).save(out.filePath(QStringLiteral("images/fixed.png"))));
    if (state == QLatin1String("recorded")) {
        QFile file(out.filePath(QStringLiteral("images/fixed.png")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The record ties the element and the node to this path and these bytes, as the run that
        // wrote the file would have done.
        JsSkinElementNodeImage::keepImageRecord(fixed.data(), *project->nodeAt(0), file.fileName(), file.readAll());
    }
    if (state == QLatin1String("view"))
        project->nodeAt(0)->config()->viewingparameter()->setDefaultViewTimestamp(QDateTime::currentDateTimeUtc().addSecs(3600));
    auto generator = preparedIn(skin);
    generator->project = project.staticCast<QObject>();
    generator->outputFolder = state == QLatin1String("relative") ? QStringLiteral(".") : out.path();
    const QString cwd = QDir::currentPath();
    // Relative to where the process runs, that file would be found.
    if (state == QLatin1String("relative"))
        QVERIFY(QDir::setCurrent(out.path()));
    generator->generateNodeImages(FhProgressSPtr());
    // The current folder belongs to the whole process. It is restored before the comparisons,
    // since a failing one leaves the function at once.
    QDir::setCurrent(cwd);
    const QImage picture = QImage::fromData(generator->files.value(QStringLiteral("images/fixed.png")), "PNG");
    QCOMPARE(picture.size(), QSize(32, 16));
    QCOMPARE(picture.pixelColor(16, 8) == QColor(Qt::magenta), reused);
    // Bytes read back from a file are not cached.
    QCOMPARE(fixed->thumbnailCache.isEmpty(), reused);
}

// Two reasons for having no picture, a source that may not be loaded and an id that no node has.
// Neither makes the pass fail, and neither leaves an empty file behind.
void TestVrSkinPictures::nodeImageNothingToRender()
{
    const HlvPanoramaProjectSPtr project = projectOf(1);
    QVERIFY(project);
    const SkinSPtr skin = newSkin();
    auto fixed = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("fixed"), 0, 0, 16, 8);
    fixed->nodeImageNodeId = QStringLiteral("{n1}");
    auto missing = sized<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("missing"), 0, 0, 16, 8);
    missing->nodeImageNodeId = QStringLiteral("{nowhere}");
    auto generator = preparedIn(skin);
    generator->project = project.staticCast<QObject>();
    // Loading is suspended for the duration of the pass only, so the node exists but its panorama
    // cannot be read.
    project->setImageLoadingSuspended(true);
    QVERIFY(generator->generateNodeImages(FhProgressSPtr()));
    project->setImageLoadingSuspended(false);
    QVERIFY(generator->files.isEmpty());
    // Without a project nothing is written either.
    auto alone = preparedIn(skin);
    QVERIFY(alone->generateNodeImages(FhProgressSPtr()));
    QVERIFY(alone->files.isEmpty());
}

// Runs on a QCoreApplication without a window system, which is enough because the pictures are
// plain QImage objects.
QTEST_GUILESS_MAIN(TestVrSkinPictures)
#include "tst_vrskinpictures.moc"
