// Shader texts, remap chains, tile level choice and the tile texture cache
// without a GL context: the texts are compared line by line and every one is
// compiled by glslangValidator (ES 1.00 and desktop GLSL), so a text that
// Mesa would accept but a phone's driver would not is caught here.

#include "glpanoviewer.h"
#include "glpanoviewerpainterequicyl.h"
#include "glpanoviewerpainterflat.h"
#include "glpanoviewerpainterremap.h"
#include "hlvpanorama.h"
#include "xfmremapactioncombine.h"
#include "xfmremapactionrotate.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// For cube faces six square images of width x width are created and height is ignored; other types
// get one width x height primary image. The tests pass the type as a plain number: 1
// equirectangular, 2 cube, 3 cylinder, 4 flat.
HlvPanoramaSPtr makePanorama(int type, int width, int height, int bytesPerChannel = 1)
{
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(type);
    if (type == HlvPanorama::TypeCubeFaces) {
        for (int i = 0; i < 6; ++i)
            p->faces[size_t(i)]->create(width, width, bytesPerChannel);
    } else {
        FhTiledImageSPtr image(new FhTiledImage);
        image->create(width, height, bytesPerChannel);
        p->setPrimaryImage(image);
    }
    return p;
}

// Empty parts are kept, so a text that ends with a line break yields a last empty string. The
// fixed line indexes used in the tests count blank lines too.
QStringList linesOf(const QByteArray &text)
{
    return QString::fromLatin1(text).split(QLatin1Char('\n'));
}

// glslangValidator's verdict on one shader text; empty when it compiles.
QString validate(const QByteArray &text, const QString &stage)
{
    // Directory and counter are static so that all rows share one temporary directory and no file
    // name is used twice. The suffix, vert or frag, is how glslangValidator learns the shader
    // stage.
    static QTemporaryDir dir;
    static int n = 0;
    const QString name = dir.filePath(QStringLiteral("s%1.%2").arg(++n).arg(stage));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + name;
    QByteArray source = text;
    if (!source.startsWith("#version 100")) {
        // Qt's shader program defines the ES precision words away on desktop
        // contexts, right after the version line; the validator gets the same.
        const int end = int(source.indexOf('\n'));
        // GLSL allows only comments and white space before #version, so the defines cannot go
        // first. For "#version 110\n" the break is at index 12 and they are inserted at 13.
        source.insert(end + 1, "#define lowp\n#define mediump\n#define highp\n");
    }
    file.write(source);
    // Closing flushes the buffered text to disk before the validator opens the file by name.
    file.close();
    QProcess p;
    p.start(QStringLiteral("glslangValidator"), {name});
    p.waitForFinished(30000);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()) + "\n" +
           QString::fromLatin1(text);
}

} // namespace

// Qt Test runs initTestCase first and then the test slots in the order of declaration. A slot with
// a partner ending in _data runs once for each row that the partner adds, and QFETCH reads the
// columns by name, so names and types must agree on both sides.
class TestGlPanoViewerShaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void overlayProgramsHeaderLines_data();
    void overlayProgramsHeaderLines();
    void everyTextCompiles_data();
    void everyTextCompiles();
    void sphereAndCylinderFragment_data();
    void sphereAndCylinderFragment();
    void remapChainAndTexts_data();
    void remapChainAndTexts();
    void remapBlendMixesBothDirections();
    void remapWidthFovFollowsFovMode();
    void levelChoice_data();
    void levelChoice();
    void flatLevelChoice();
    void tileRectangles_data();
    void tileRectangles();
    void faceCacheHoldsAtMost500Entries();
    void pruningDropsUnusedEntriesAndUses();
    void childTilesStayInsideTheLevel();
};

void TestGlPanoViewerShaders::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the other slots, so a missing tool is
    // reported once instead of once for each shader row.
    if (QStandardPaths::findExecutable(QStringLiteral("glslangValidator")).isEmpty())
        QFAIL("glslangValidator is needed (Debian package glslang-tools)");
}

void TestGlPanoViewerShaders::overlayProgramsHeaderLines_data()
{
    QTest::addColumn<bool>("es");
    QTest::addColumn<QStringList>("vertexHead");
    QTest::addColumn<QStringList>("fragmentHead");
    // The two desktop stages ask for different versions, 110 for vertex and 120 for fragment,
    // which is why the heads are separate columns.
    QTest::newRow("desktop") << false << QStringList{"#version 110"} << QStringList{"#version 120"};
    QTest::newRow("es") << true << QStringList{"#version 100"}
                        << QStringList{"#version 100", "#ifdef GL_FRAGMENT_PRECISION_HIGH", "precision highp float;",
                                       "#endif"};
}

void TestGlPanoViewerShaders::overlayProgramsHeaderLines()
{
    QFETCH(bool, es);
    QFETCH(QStringList, vertexHead);
    QFETCH(QStringList, fragmentHead);
    using namespace GlPanoViewerShaders;
    const QStringList v = linesOf(textured2DVertex(es));
    QCOMPARE(v.mid(0, 1), vertexHead);
    // Vertex lines carry their own break: an empty line after each.
    QCOMPARE(v.mid(1, 4), (QStringList{"attribute vec4 a_position;", "", "attribute vec2 a_texc;", ""}));
    // The last break of the vertex text leaves an empty string at the end of the split.
    QCOMPARE(v.last(), QString());
    const QStringList f = linesOf(textureFragment(es));
    QCOMPARE(f.mid(0, fragmentHead.size()), fragmentHead);
    // Taking everything after the head compares the whole remaining text, so an added line fails
    // too. The list ends with "}", which means that this text, unlike the dash fragment, has no
    // final line break.
    QCOMPARE(f.mid(fragmentHead.size()),
             (QStringList{"uniform sampler2D s_texture;", "uniform lowp float u_alpha;", "varying mediump vec2 v_texc;",
                          "void main(void) {", "\tlowp vec4 c;", "\tc = texture2D( s_texture, v_texc);",
                          "\tgl_FragColor.rgb= c.rgb;", "\tgl_FragColor.a= c.a*u_alpha;", "}"}));
    // The dash fragment's lines end with their own break.
    QVERIFY(dashFragment(es).endsWith("}\n"));
    // The dashes come from the position modulo 2: at 3.5 the remainder is 1.5 and u_color1 is
    // drawn, at 4.2 it is 0.2 and u_color2 is drawn. A positive u_isvert measures along y instead
    // of x.
    QVERIFY(dashFragment(es).contains(
        "\tgl_FragColor = mod(u_isvert > 0.0 ? v_xy.y : v_xy.x, 2.0) >= 1.0 ? u_color1 : u_color2;\n"));
}

void TestGlPanoViewerShaders::everyTextCompiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("stage");
    using namespace GlPanoViewerShaders;
    // Each pass adds 15 rows, 30 for both dialects. The tag keeps the row names distinct, so a
    // failure tells which dialect was refused.
    for (bool es : {false, true}) {
        const QByteArray tag = es ? "es-" : "desktop-";
        QTest::newRow(tag + "textured2d") << textured2DVertex(es) << "vert";
        QTest::newRow(tag + "textured3d") << textured3DVertex(es) << "vert";
        QTest::newRow(tag + "vertexcolor3d") << vertexColor3DVertex(es) << "vert";
        QTest::newRow(tag + "dash2d") << dash2DVertex(es) << "vert";
        QTest::newRow(tag + "texture-frag") << textureFragment(es) << "frag";
        QTest::newRow(tag + "solid-frag") << solidColorFragment(es) << "frag";
        QTest::newRow(tag + "vertexcolor-frag") << vertexColorFragment(es) << "frag";
        QTest::newRow(tag + "dash-frag") << dashFragment(es) << "frag";
        QTest::newRow(tag + "sphere-vert") << GlPanoViewerPainterEquiCyl::vertexSource(es) << "vert";
        for (bool cylinder : {false, true})
            for (bool floatImage : {false, true})
                QTest::newRow(tag + (cylinder ? "cylinder" : "sphere") + (floatImage ? "-float" : "-8bit"))
                    << GlPanoViewerPainterEquiCyl::fragmentSource(cylinder, es, floatImage) << "frag";
        QTest::newRow(tag + "flat-vert") << GlPanoViewerPainterFlat::vertexSource(es) << "vert";
        QTest::newRow(tag + "flat-frag") << GlPanoViewerPainterFlat::fragmentSource(es) << "frag";
    }
    // The remap programs for each projection pair the viewer shows.
    static GlPanoViewer viewer;
    // Each pair is the new projection and the previous one: 4 is rectilinear, 9 stereographic, 12
    // fisheye. The last three pairs exercise the blended destination, the first three have 0 as
    // the previous projection. With three panorama types and two dialects this makes 36 vertex, 36
    // tile and 12 cube texts.
    const QList<QPair<int, int>> pairs{{4, 0}, {9, 0}, {12, 0}, {9, 4}, {12, 4}, {4, 12}};
    for (int type : {1, 2, 3}) {
        // Only type 1 gets four bytes per channel. The last argument of shaderTexts below is true
        // for the same type, so the float variant is compiled for the equirectangular source and
        // the 8-bit one for the other two.
        HlvPanoramaSPtr p = makePanorama(type, 1024, 512, type == 1 ? 4 : 1);
        for (const auto &pair : pairs) {
            viewer.projection = pair.first;
            viewer.previousProjection = pair.second;
            GlPanoViewerPainterRemap painter(&viewer);
            // The chain depends on the viewer's projection fields, so they are set before this
            // call. A fresh painter for each pair keeps steps of the preceding pair out of the
            // chain.
            painter.buildChain(painter.remapContext, p.data());
            painter.remapContext.splitIntoBlocks();
            for (bool es : {false, true}) {
                const auto texts = GlPanoViewerPainterRemap::shaderTexts(painter.remapContext, es, type == 2, type == 1);
                const QByteArray tag = QByteArray(es ? "es" : "desktop") + "-remap-type" + QByteArray::number(type) +
                                       "-" + QByteArray::number(pair.first) + "-from-" +
                                       QByteArray::number(pair.second);
                QTest::newRow(tag + "-vert") << texts.vertex << "vert";
                QTest::newRow(tag + "-tile") << texts.tileFragment << "frag";
                // For the other types the cube text is empty, which remapChainAndTexts checks, and
                // there would be nothing to compile.
                if (type == 2)
                    QTest::newRow(tag + "-cube") << texts.cubeFragment << "frag";
            }
        }
    }
    // The viewer is static and outlives this function, so it is left at plain rectilinear rather
    // than at the last pair, 4 from 12.
    viewer.projection = 4;
    viewer.previousProjection = 0;
}

void TestGlPanoViewerShaders::everyTextCompiles()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, stage);
    const QString verdict = validate(text, stage);
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
}

void TestGlPanoViewerShaders::sphereAndCylinderFragment_data()
{
    QTest::addColumn<bool>("cylinder");
    QTest::addColumn<bool>("floatImage");
    QTest::addColumn<QString>("heightLine");
    // The height line is what separates the two shapes: a sphere stores the elevation angle, a
    // cylinder its tangent. For pos = (0, 1, -1) the sphere gives atan(1, 1), about 0.785, and the
    // cylinder gives 1 / 1 = 1.
    QTest::newRow("sphere-8bit") << false << false << "panoc.y=atan(float(pos.y),length(pos.xz));";
    QTest::newRow("cylinder-8bit") << true << false << "panoc.y=pos.y/length(pos.xz);";
    QTest::newRow("sphere-float-tonemapped") << false << true << "panoc.y=atan(float(pos.y),length(pos.xz));";
}

void TestGlPanoViewerShaders::sphereAndCylinderFragment()
{
    QFETCH(bool, cylinder);
    QFETCH(bool, floatImage);
    QFETCH(QString, heightLine);
    const QStringList lines = linesOf(GlPanoViewerPainterEquiCyl::fragmentSource(cylinder, false, floatImage));
    QCOMPARE(lines.first(), QStringLiteral("#version 110"));
    // Pan is zero along -z and grows towards +x: (0, 0, -1) gives atan(0, 1) = 0 and (1, 0, 0)
    // gives a quarter turn. The index is fixed, so a line added to the head of the shader moves
    // this check.
    QCOMPARE(lines.at(9), QStringLiteral("panoc.x=atan(float(pos.x),float(-pos.z));"));
    QCOMPARE(lines.at(10), heightLine);
    const int tone = int(lines.indexOf("  gl_FragColor.r = tonemap[1]*pow(gl_FragColor.r,tonemap[0]);"));
    // indexOf gives -1 for a missing line, so this demands tone mapping for float images and its
    // absence for 8-bit ones.
    QCOMPARE(tone >= 0, floatImage);
    QCOMPARE(lines.mid(lines.size() - 4), (QStringList{"} else {", "  discard;", "}", "}"}));
    QCOMPARE(linesOf(GlPanoViewerPainterEquiCyl::vertexSource(false)).at(6),
             QStringLiteral("\tgl_Position = matrix * posAttr;"));
}

void TestGlPanoViewerShaders::remapChainAndTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("projection");
    // The declarations are listed in chain order: destination, rotation, source. Only the cube
    // rows have a third one, because a cube face is read as a rectilinear image with its own
    // distance.
    QTest::addColumn<QStringList>("declarations");
    QTest::addColumn<QString>("sourceComment");
    QTest::newRow("fisheye-of-equirectangular")
        << 1 << 12 << QStringList{"uniform float fisheyeDistance;", "uniform mat4 matRotate;"}
        << "// Direction -> Src: Equirectangular";
    QTest::newRow("stereographic-of-cylinder")
        << 3 << 9 << QStringList{"uniform float stereoDistance;", "uniform mat4 matRotate;"}
        << "// Direction -> Src: Cylindrical";
    QTest::newRow("fisheye-of-cube")
        << 2 << 12
        << QStringList{"uniform float fisheyeDistance;", "uniform mat4 matRotate;", "uniform float rectSrcDistance;"}
        << "// Direction -> Src: Rectilinear";
    QTest::newRow("rectilinear-of-cube")
        << 2 << 4
        << QStringList{"uniform float rectDstDistance;", "uniform mat4 matRotate;", "uniform float rectSrcDistance;"}
        << "// Direction -> Src: Rectilinear";
}

void TestGlPanoViewerShaders::remapChainAndTexts()
{
    QFETCH(int, type);
    QFETCH(int, projection);
    QFETCH(QStringList, declarations);
    QFETCH(QString, sourceComment);
    GlPanoViewer viewer;
    viewer.projection = projection;
    HlvPanoramaSPtr p = makePanorama(type, 1024, 512);
    GlPanoViewerPainterRemap painter(&viewer);
    painter.buildChain(painter.remapContext, p.data());
    // The three steps are destination, rotation and source, in that order: a widget position
    // becomes a direction, is turned, and is then looked up in the panorama.
    QCOMPARE(int(painter.remapContext.actions().size()), 3);
    QCOMPARE(painter.remapContext.actions().at(0), painter.destinationStep());
    // The cast to the base class gives both sides of QCOMPARE the same pointer type, which its
    // template needs.
    QCOMPARE(static_cast<XfmRemapAction *>(painter.rotationStep()), painter.remapContext.actions().at(1));
    QCOMPARE(painter.remapContext.sourceWrap(), type == 1 || type == 3); // the cylinder is a full 360
    painter.remapContext.splitIntoBlocks();
    const auto texts = GlPanoViewerPainterRemap::shaderTexts(painter.remapContext, false, type == 2, false);
    const QStringList tile = linesOf(texts.tileFragment);
    // The srcOffset line is the anchor for the step uniforms. A missing anchor gives -1 and stops
    // here, before the comparison would start at a wrong line.
    const int offset = int(tile.indexOf("uniform vec2 srcOffset;"));
    QVERIFY(offset > 0);
    QCOMPARE(tile.mid(offset + 1, declarations.size()), declarations);
    QVERIFY(tile.contains(sourceComment));
    // A rectilinear lookup divides by z, so a direction behind the viewer would land mirrored on
    // the face as well. The test on direction.z is present only for cube faces; the other two
    // sources cover the full circle.
    QCOMPARE(tile.contains("(direction.z<0.0) && "), type == 2);
    QCOMPARE(texts.cubeFragment.isEmpty(), type != 2);
    if (type == 2) {
        // The cube text keeps destination and rotation but not the source step.
        const QStringList cube = linesOf(texts.cubeFragment);
        QVERIFY(!cube.contains(sourceComment));
        QVERIFY(cube.contains("direction=direction*matRotate;"));
        QVERIFY(cube.contains("uniform samplerCube cubeTexture;"));
        // The z flip has to precede the lookup: straight ahead is (0, 0, -1), which becomes (0, 0,
        // 1) and so samples the +z face of the cube map.
        QCOMPARE(cube.mid(cube.size() - 3), (QStringList{"  direction.z=-direction.z;",
                                                         "  gl_FragColor = textureCube(cubeTexture, direction.xyz);",
                                                         "}"}));
    }
    const QStringList vertex = linesOf(texts.vertex);
    QCOMPARE(vertex.first(), QStringLiteral("#version 110"));
    // Pixel positions are mapped to -1..1, with half a pixel added. For a width of 800, a
    // vPosition.x of 399.5 gives 400 / 800 and thus 0, the middle.
    QCOMPARE(vertex.at(8), QStringLiteral("\tdst.x= -1.0 + 2.0*((vPosition.x + 0.5) / dstSize.x);"));
    const QStringList es = linesOf(GlPanoViewerPainterRemap::shaderTexts(painter.remapContext, true, false, false).tileFragment);
    // High precision is optional in ES 1.00 fragment shaders, so this head falls back to mediump,
    // a branch the overlay fragment head does not have.
    QCOMPARE(es.mid(0, 7), (QStringList{"#version 100", "#define M_PI 3.14159265358979323846",
                                        "#ifdef GL_FRAGMENT_PRECISION_HIGH", "precision highp float;", "#else",
                                        "precision mediump float;", "#endif"}));
}

void TestGlPanoViewerShaders::remapBlendMixesBothDirections()
{
    // Rectilinear to stereographic: the destination is a blend of the new
    // projection (first) and the old (second), mixed with 1 - directionBlend.
    GlPanoViewer viewer;
    viewer.resize(800, 600);
    HlvPanoramaSPtr p = makePanorama(1, 1024, 512);
    viewer.setupPanorama(p);
    viewer.setProjection(9, 4, 0.25);
    auto *combine = dynamic_cast<XfmRemapActionCombine *>(viewer.remapPainter->destinationStep());
    // The cast gives null when the destination is a single projection, so this check must come
    // before factor() is called.
    QVERIFY(combine);
    QCOMPARE(combine->factor(), 0.25f);
    viewer.setProjection(9, 4, 0.5);
    // The pointer taken before the second setProjection is used again. A change of the blend value
    // alone must therefore keep the step object and update only its factor.
    QCOMPARE(combine->factor(), 0.5f);
    const auto texts = GlPanoViewerPainterRemap::shaderTexts(viewer.remapPainter->remapContext, false, false, false);
    const QStringList tile = linesOf(texts.tileFragment);
    QVERIFY(tile.contains("uniform float directionBlend;"));
    // At directionBlend 0.25 the mix weight is 0.75, giving a quarter of the new direction and
    // three quarters of the old; at 1 only the new one remains. A mix of two unit vectors is
    // shorter than one, hence the normalize.
    QVERIFY(texts.tileFragment.contains("direction=normalize(mix(direction1, direction2,1.0-directionBlend));"));
    // Blending shows through the remap painter even for spheres.
    QCOMPARE(viewer.painterFor(1), static_cast<GlPanoViewerPainter *>(viewer.remapPainter));
    // With no blend, plain rectilinear has a direct painter for the sphere and for the flat image,
    // while the cube still goes through the remap painter.
    viewer.setProjection(4, 0, 1.0);
    QCOMPARE(viewer.painterFor(1), static_cast<GlPanoViewerPainter *>(viewer.equiCylPainter));
    QCOMPARE(viewer.painterFor(2), static_cast<GlPanoViewerPainter *>(viewer.remapPainter));
    QCOMPARE(viewer.painterFor(4), static_cast<GlPanoViewerPainter *>(viewer.flatPainter));
    // Stereographic without any blend also needs the remap painter for a sphere, so the choice
    // depends on the projection as well as on the blend. Type 0 gets no painter, and callers must
    // expect null.
    viewer.setProjection(9, 0, 1.0);
    QCOMPARE(viewer.painterFor(1), static_cast<GlPanoViewerPainter *>(viewer.remapPainter));
    QCOMPARE(viewer.painterFor(0), nullptr);
}

void TestGlPanoViewerShaders::remapWidthFovFollowsFovMode()
{
    // fovMode 0 in a 2:1 widget: a stored vertical fov of 60 is a width-wise
    // rectilinear fov of 2 atan(tan 30 * 2), about 98.2 degrees; the chain's
    // source scale then is 1 / tan(h / 2) (destination) x tan 45 (cube face).
    class VerticalViewer : public GlPanoViewer
    {
    public:
        int fovMode() const override { return 0; }
    } viewer;
    viewer.resize(1000, 500);
    HlvPanoramaSPtr p = makePanorama(2, 1024, 1024);
    viewer.setupPanorama(p);
    // The limits are switched off so that the requested fov is stored as it is, not clamped to
    // what the panorama allows.
    viewer.setCheckLimitsEnabled(false);
    viewer.setFov(60.0);
    GlPanoViewerPainterRemap &painter = *viewer.remapPainter;
    painter.buildChain(painter.remapContext, p.data());
    painter.remapContext.splitIntoBlocks();
    // The uniforms are computed from the viewer's size and fov on the finished chain, so this
    // follows buildChain and splitIntoBlocks and precedes the reading of sourceScale.
    painter.updateViewUniforms(p.data(), 0);
    // This undoes scale = 1 / tan(h / 2). Here tan 30 * 2 is 1.1547, the scale 0.8660, and twice
    // the arc tangent of 1.1547 is 98.2132 degrees.
    const double h = 2.0 * std::atan(1.0 / painter.remapContext.sourceScale()) * 180.0 / M_PI;
    QVERIFY2(std::fabs(h - 98.2132) < 1e-3, qPrintable(QString::number(h)));
}

void TestGlPanoViewerShaders::levelChoice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("needed");
    QTest::addColumn<int>("level");
    // Levels 8192 .. 512; focal 600 needs 600 pi (about 1885) pixels.
    QTest::newRow("equirectangular-focal-600") << 1 << 8192 << 600.0 << 2;
    // 1200 pi is about 3770 pixels, too many for the 2048 level, so the 4096 one is taken.
    QTest::newRow("ratio-2-one-finer") << 1 << 8192 << 1200.0 << 1;
    // For a cube the needed value is compared with the face width directly, without pi. The level
    // must be strictly wider: 1024 is not enough for 1024, so 2048 is chosen.
    QTest::newRow("exact-width-not-taken") << 2 << 4096 << 1024.0 << 1;
    QTest::newRow("cube-500") << 2 << 4096 << 500.0 << 3;
    // When even the finest level is too small, or there is only one level, the result stays at 0.
    QTest::newRow("never-below-0") << 1 << 8192 << 100000.0 << 0;
    QTest::newRow("single-level") << 1 << 512 << 10.0 << 0;
    QTest::newRow("cylinder-full-is-sphere-rule") << 3 << 8192 << 600.0 << 2;
}

void TestGlPanoViewerShaders::levelChoice()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(double, needed);
    QFETCH(int, level);
    GlPanoViewer viewer;
    HlvPanoramaSPtr p = makePanorama(type, width, width / 2);
    GlPanoViewerPainterEquiCyl painter(&viewer);
    // The qualified call bypasses virtual dispatch and runs the base version alone, which is all
    // that levelForResolution needs here and works without a GL context.
    painter.GlPanoViewerPainter::setPanorama(p);
    QCOMPARE(painter.levelForResolution(needed), level);
}

void TestGlPanoViewerShaders::flatLevelChoice()
{
    // 600 px high at fov 100 on a ratio-2 display needs 1200 px: the
    // coarsest level still taller than that (levels 4096, 2048, 1024 ... high).
    GlPanoViewer viewer;
    viewer.resize(800, 600);
    HlvPanoramaSPtr p = makePanorama(4, 8192, 4096);
    viewer.setupPanorama(p);
    viewer.setCheckLimitsEnabled(false);
    viewer.setFov(100.0);
    GlPanoViewerPainterFlat painter(&viewer);
    painter.GlPanoViewerPainter::paint(QSize(800, 600)); // the preparation only: no GL here
    // At ratio 1 the need is 600 pixels and the level 1024 high, number 2, is the coarsest above
    // it. At ratio 2 the need is 1200 and level 1, 2048 high, is taken.
    QCOMPARE(painter.level(), viewer.devicePixelRatioF() > 1.5 ? 1 : 2);
}

void TestGlPanoViewerShaders::tileRectangles_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    // With a negative s the left edge is greater than the right, and the top is greater than the
    // bottom, so width and height are negative. The rectangles must not be normalized.
    QTest::addColumn<QRectF>("degrees");
    // 2048 x 1024 level, s = -180: pan from +180 (left) to -180, tilt +90 at the top.
    QTest::newRow("top-left") << 0 << 0 << QRectF(QPointF(180.0, 90.0), QPointF(90.0, 0.0));
    QTest::newRow("bottom-right") << 3 << 1 << QRectF(QPointF(-90.0, 0.0), QPointF(-180.0, -90.0));
}

void TestGlPanoViewerShaders::tileRectangles()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QRectF, degrees);
    FhTileLevel level;
    level.width = 2048;
    level.height = 1024;
    level.tilesAcross = 4;
    level.tilesDown = 2;
    // Tiles are 512 pixels wide, and an edge at fraction f of the width maps to (f - 0.5) * 2 * s.
    // Column 3 starts at 1536 / 2048 = 0.75, which gives 0.25 * 2 * -180 = -90, and ends at 1,
    // which gives -180.
    const QRectF r = tileAngularRect(&level, column, row, -180.0);
    QCOMPARE(r.left(), degrees.left());
    QCOMPARE(r.right(), degrees.right());
    QCOMPARE(r.top(), degrees.top());
    QCOMPARE(r.bottom(), degrees.bottom());
    // A cut last tile of a 1000-wide level ends at the image edge.
    FhTileLevel narrow{1000, 500, 2, 1, 0};
    // Column 1 would run from 512 to 1024 but is cut at 1000. Its right edge is thus exactly 1,
    // and its left edge is 0.012 * 2 = 0.024.
    const QRectF last = tileAngularRect(&narrow, 1, 0, 1.0);
    QCOMPARE(last.right(), 1.0);
    QCOMPARE(last.left(), (512.0 / 1000.0 - 0.5) * 2.0);
    // Without a level the rectangle spans the whole image, from -s to s across and half of that
    // range in height.
    const QRectF whole = tileAngularRect(nullptr, 0, 0, 1.0);
    QCOMPARE(whole, QRectF(QPointF(-1.0, 0.5), QPointF(1.0, -0.5)));
}

void TestGlPanoViewerShaders::faceCacheHoldsAtMost500Entries()
{
    GlPanoViewer viewer;
    FhTiledImageSPtr image(new FhTiledImage);
    image->create(512 * 30, 512 * 20, 1); // 600 level-0 tiles
    GlPanoViewerPainterEquiCyl painter(&viewer);
    const FhTileLevel *level0 = image->level(0);
    // requestTile is called with the face's mutex held by the caller, here and in the pruning
    // test.
    QMutexLocker locker(&viewer.faceCaches[0].mutex);
    int made = 0;
    // The index runs along rows of 30, so each step asks for a different tile; the last, 499, is
    // column 19 of row 16.
    for (int i = 0; i < 500; ++i)
        made += painter.requestTile(level0, i % 30, i / 30, 3, image.data(), 0) ? 1 : 0;
    QCOMPARE(made, 500);
    // The tile after the limit, column 20 of row 16, is refused with null rather than pushing out
    // another entry. Callers have to cope with a missing texture.
    QCOMPARE(painter.requestTile(level0, 500 % 30, 500 / 30, 3, image.data(), 0), nullptr);
    // Known tiles are still answered, flagged for this frame.
    TileTextureEntry *again = painter.requestTile(level0, 0, 0, 3, image.data(), 0);
    QVERIFY(again);
    QVERIFY(again->wanted && again->used && !again->pinned);
    // Asking twice for a tile does not lock it twice. One use per entry is what lets a single
    // release on removal bring the count back to zero.
    QCOMPARE(again->tile->lockCount(), 1); // the entry's one use
}

void TestGlPanoViewerShaders::pruningDropsUnusedEntriesAndUses()
{
    GlPanoViewer viewer;
    FhTiledImageSPtr image(new FhTiledImage);
    image->create(2048, 1024, 1);
    GlPanoViewerPainterEquiCyl painter(&viewer);
    const int coarsest = image->levelCount() - 1;
    {
        QMutexLocker locker(&viewer.faceCaches[0].mutex);
        // A fourth argument of 0, given for the coarsest level, makes the entry pinned; the two
        // level 0 tiles get a higher number and stay unpinned.
        painter.requestTile(image->level(coarsest), 0, 0, 0, image.data(), 0); // pinned
        painter.requestTile(image->level(0), 1, 1, coarsest, image.data(), 0);
        painter.requestTile(image->level(0), 2, 1, coarsest, image.data(), 0);
    }
    // Entries are keyed by the tile's index in the whole image: the level's first tile plus row *
    // 4 + column, with 4 tiles across 2048 pixels. The shared pointers keep both tiles readable
    // after their entries are gone.
    FhImageTileSPtr kept = viewer.faceCaches[0].entries.value(image->level(0)->firstTile + 1 * 4 + 1)->tile;
    FhImageTileSPtr dropped = viewer.faceCaches[0].entries.value(image->level(0)->firstTile + 1 * 4 + 2)->tile;
    // The face must already name this image. Otherwise prepareFaceCache would take it for a new
    // one and clear the entries, as the end of this test shows.
    viewer.faceCaches[0].image = image.data();
    viewer.prepareFaceCache(0, image.data());
    QCOMPARE(viewer.faceCaches[0].entries.size(), 3); // all used this frame
    // Clearing the used flags begins a new frame. Only tile (1, 1) is requested again below, so
    // (2, 1) is the one unpinned entry left unused.
    painter.clearUsed(0);
    {
        QMutexLocker locker(&viewer.faceCaches[0].mutex);
        painter.requestTile(image->level(0), 1, 1, coarsest, image.data(), 0);
    }
    // The block above has ended and released the mutex before the cache is prepared.
    viewer.prepareFaceCache(0, image.data());
    QCOMPARE(viewer.faceCaches[0].entries.size(), 2); // the pinned one and the used one
    QCOMPARE(dropped->lockCount(), 0);
    QCOMPARE(kept->lockCount(), 1);
    // A new image in the face clears it on its first preparation.
    FhTiledImageSPtr other(new FhTiledImage);
    other->create(512, 256, 1);
    viewer.prepareFaceCache(0, other.data());
    // A change of image removes the pinned entry too; pinning protects only against pruning within
    // one image.
    QVERIFY(viewer.faceCaches[0].entries.isEmpty());
    QCOMPARE(viewer.faceCaches[0].image, other.data());
    QCOMPARE(kept->lockCount(), 0);
}

void TestGlPanoViewerShaders::childTilesStayInsideTheLevel()
{
    GlPanoViewer viewer;
    FhTiledImageSPtr image(new FhTiledImage);
    image->create(1000, 600, 1); // level 0: 2 x 2 tiles, level 1: 1 x 1
    GlPanoViewerPainterEquiCyl painter(&viewer);
    painter.resetTileLists();
    // The descent starts from a single root tile, column 0 of row 0.
    QCOMPARE(painter.tileLists[3], (GlTileList{{0, 0}}));
    painter.pushChildTiles(image.data(), 1, 0, 0);
    // A tile at (c, r) has up to four children from (2c, 2r) on, one level finer, listed left to
    // right and then down. All four exist here, since 1000 x 600 pixels need 2 x 2 tiles of 512.
    QCOMPARE(painter.nextTiles, (GlTileList{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    FhTiledImageSPtr tall(new FhTiledImage);
    tall->create(400, 1000, 1); // level 0: 1 x 2
    // The list still holds the first image's children and is emptied so that the comparison sees
    // only the second image's.
    painter.nextTiles.clear();
    painter.pushChildTiles(tall.data(), 1, 0, 0);
    // At 400 pixels wide there is one column, so the children in column 1 are left out; a tile
    // index outside the level would address a wrong tile.
    QCOMPARE(painter.nextTiles, (GlTileList{{0, 0}, {0, 1}}));
}

// The macro creates the application object before any slot constructs a viewer. The moc file is
// included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestGlPanoViewerShaders)
#include "tst_glpanoviewershaders.moc"
