// Shader and kernel text of the remap steps: number printing, indenting and
// wrapping, the exact lines that the viewer and kernel hosts rely on, and
// whole chains of every projection compiled as the viewer's fragment shader
// (glslangValidator, for its "#version" lines) and as a kernel (clang's
// OpenCL C front end).

#include "xfmremapaction.h"
#include "xfmremapactioncombine.h"
#include "xfmremapactioncropcircle.h"
#include "xfmremapactionequirectangular.h"
#include "xfmremapactionfisheye.h"
#include "xfmremapactionrectilinear.h"
#include "xfmremapactionrotate.h"
#include "xfmremapactionstereographic.h"
#include "xfmshadertext.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Projection codes with their viewer field of view.
const QList<QPair<int, float>> &destinations()
{
    // The one list behind viewerChain() and both compile tables. Each entry adds six shader rows
    // (three sources, two language versions) and three kernel rows. The second value is in
    // degrees.
    static const QList<QPair<int, float>> list = {{0, 90.0f},  {1, 360.0f}, {5, 90.0f},  {6, 90.0f},
                                                  {7, 180.0f}, {8, 360.0f}, {9, 120.0f}, {10, 90.0f},
                                                  {12, 180.0f}};
    return list;
}

XfmRemapActionUPtr step(int code, float fov)
{
    return createRemapAction(code, fov, 0.0f);
}

// The viewer's chain: destination step (or a blend of two), rotation, source.
std::vector<XfmRemapActionUPtr> viewerChain(int destination, int blendWith, int source)
{
    // A negative blendWith means a plain destination step. Otherwise blendWith becomes the first
    // part of the blend and destination the second.
    std::vector<XfmRemapActionUPtr> chain;
    // Codes that are not in the list get 90 degrees.
    const auto fovOf = [](int code) {
        for (const auto &d : destinations())
            if (d.first == code)
                return d.second;
        return 90.0f;
    };
    if (blendWith >= 0)
        chain.push_back(std::make_unique<XfmRemapActionCombine>(step(blendWith, fovOf(blendWith)),
                                                                step(destination, fovOf(destination)), 0.3f));
    else
        chain.push_back(step(destination, fovOf(destination)));
    chain.push_back(std::make_unique<XfmRemapActionRotate>(10.0f, 20.0f, 0.0f));
    // A flat source (code 0) cannot span a full turn, so it gets 90 degrees; the other sources
    // used here take 360.
    chain.push_back(step(source, source == 0 ? 90.0f : 360.0f));
    return chain;
}

struct GlslChain
{
    QByteArray steps;
    // Kept apart from the steps, because uniforms are declared at global scope while the step text
    // goes inside main().
    QStringList uniforms;
};

GlslChain glslOf(const std::vector<XfmRemapActionUPtr> &chain)
{
    // One state object runs through the whole chain. Each step reads from it which coordinates it
    // is handed, moves it on, and adds its uniforms, so the steps must be visited in chain order.
    XfmShaderState state;
    GlslChain out;
    for (const auto &s : chain)
        out.steps += s->glslSource(state);
    out.uniforms = state.uniforms;
    return out;
}

// The viewer's tile fragment shader around the joined step texts. The
// viewer defines M_PI; the cylindrical step needs PI, hence the define.
QByteArray tileFragment(const GlslChain &chain, bool es)
{
    QStringList lines;
    // The version line has to come before everything else in a shader. GLSL ES has no default
    // float precision in fragment shaders, hence the precision statements in this branch; the
    // desktop version does without them.
    if (es)
        lines << "#version 100" << "#define M_PI 3.14159265358979323846" << "#ifdef GL_FRAGMENT_PRECISION_HIGH"
              << "precision highp float;" << "#else" << "precision mediump float;" << "#endif";
    else
        lines << "#version 120" << "#define M_PI 3.14159265358979323846" << "#ifdef GL_FRAGMENT_PRECISION_HIGH"
              << "#endif";
    lines << "#define PI M_PI" << "varying vec2 dst;" << "uniform sampler2D tileTexture;" << "uniform vec2 tonemap;"
          << "uniform vec2 srcScale;" << "uniform vec2 srcOffset;";
    lines << chain.uniforms;
    // The step texts refer to these locals by name without declaring them: direction carries the
    // result of the first half of the chain and src that of the second. The input dst is the
    // varying declared above.
    lines << "void main()" << "{" << "vec4 direction;" << "vec2 src;" << "vec2 srcCord;" << "vec2 texc;";
    lines << QString::fromLatin1(chain.steps);
    // Scales and shifts the source position into the texture's 0 to 1 range. Pixels that fall
    // outside are discarded, so the tile leaves them as they were.
    lines << "srcCord=src * srcScale + srcOffset;" << "texc=srcCord;"
          << "if ((texc.x>=0.0) && (texc.x<=1.0) && (texc.y>=0.0) && (texc.y<=1.0)) {"
          << "  gl_FragColor = texture2D(tileTexture, texc);" << "} else {" << "  discard;" << "}" << "}";
    return lines.join(QLatin1Char('\n')).toLatin1();
}

// Builds a complete OpenCL kernel from the chain. Unlike the shader, a step's inputs are kernel
// parameters here, so they are collected beside the body and joined into the signature.
QByteArray kernelOf(const std::vector<XfmRemapActionUPtr> &chain)
{
    // Kernel text is produced with a plain integer state, advanced by each step in the same way as
    // the shader state.
    int state = XfmStateDestination;
    QByteArray body;
    QStringList parameters = {QStringLiteral("__global float2 *out")};
    for (const auto &s : chain) {
        body += s->kernelSource(state);
        parameters += s->kernelParameters();
    }
    // Steps can clear pixelValid, and a pixel that has lost it is not written to the output. The
    // fixed value of dst is enough, since the text is only checked and not run.
    return "#define PI M_PI_F\n__kernel void remap(" + parameters.join(", ").toLatin1()
           + ") {\nfloat2 dst=(float2)(0.25f,-0.5f);\nfloat2 src=(float2)(0.0f,0.0f);\n"
             "float4 direction=(float4)(0.0f,0.0f,0.0f,0.0f);\nbool pixelValid=true;\n"
           + body + "if (pixelValid) out[get_global_id(0)]=src;\n}\n";
}

// Runs a compiler on text written to a file with the given suffix; the
// compiler's output when it refuses the text, else empty.
QString compile(const QString &program, const QStringList &arguments, const QByteArray &text, const QString &suffix)
{
    // One directory serves all calls and is removed when the program ends. The counter gives each
    // text a file of its own, such as source1.frag and source2.frag.
    static QTemporaryDir dir;
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("source%1.%2").arg(++n).arg(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path;
    file.write(text);
    // Closing flushes the text to disk before the compiler opens the file.
    file.close();
    QProcess process;
    // Merges both output channels, so the message is complete whichever one the compiler writes
    // its errors to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments + QStringList{path});
    // Also false when the program could not be started, so that case ends up with this message
    // too.
    if (!process.waitForFinished(30000))
        return QStringLiteral("compiler did not finish");
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    // The source text is appended, which also keeps the result from being empty when a compiler
    // fails without a word.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAll()) + QLatin1Char('\n') + QString::fromLatin1(text);
    return QString();
}

} // namespace

class TestShaderSource : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void wrapping();
    void equirectangularLines();
    void rectilinearKernel();
    void fisheyeIndents();
    void blendChain();
    void rotationKernel();
    void cropCircleKernel();
    void wrongState();
    void glslCompiles_data();
    void glslCompiles();
    void vertexCompiles();
    void kernelCompiles_data();
    void kernelCompiles();
};

void TestShaderSource::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("glsl");
    QTest::addColumn<QByteArray>("kernel");
    QTest::newRow("whole-number-gets-point") << 2.0 << QByteArray("2.0") << QByteArray("2.0f");
    QTest::newRow("fraction") << 0.5 << QByteArray("0.5") << QByteArray("0.5f");
    // The value passes through float first, so the digits are those of the nearest float,
    // 3.14159274..., and not those of pi.
    QTest::newRow("ten-digits") << double(3.14159265f) << QByteArray("3.141592741") << QByteArray("3.141592741f");
    QTest::newRow("negative") << -1.0 << QByteArray("-1.0") << QByteArray("-1.0f");
    // The point is put before the exponent. Without a point or exponent a number such as 2 would
    // be an integer literal in GLSL, and 2f is no valid literal in OpenCL C.
    QTest::newRow("exponent-keeps-a-float-literal") << 1e-05 << QByteArray("1.0e-05") << QByteArray("1.0e-05f");
}

void TestShaderSource::numbers()
{
    QFETCH(double, value);
    QFETCH(QByteArray, glsl);
    QFETCH(QByteArray, kernel);
    QCOMPARE(xfmGlslNumber(value), glsl);
    QCOMPARE(xfmKernelNumber(value), kernel);
}

void TestShaderSource::wrapping()
{
    // The newline at the end does not start another line, so no stray tab follows it.
    QCOMPARE(xfmIndent("a;\nb;\n"), QByteArray("\ta;\n\tb;\n"));
    // An empty condition means that the first branch applies unconditionally: it is indented
    // without an if, and the second branch is dropped.
    QCOMPARE(xfmWrap(QByteArray(), "a;\n", "b;\n"), QByteArray("\ta;\n"));
    QCOMPARE(xfmWrap("c", "a;\n", QByteArray()), QByteArray("if (c) {\n\ta;\n}\n"));
    QCOMPARE(xfmWrap("c", "a;\n", "b;\n"), QByteArray("if (c) {\n\ta;\n} else {\n\tb;\n}\n"));
}

void TestShaderSource::equirectangularLines()
{
    XfmRemapActionEquirectangular equirectangular(360.0f);
    XfmShaderState state;
    // The same object is asked twice with the same state. At state 1 it writes destination to
    // direction and moves to 2; at state 2 it writes direction to source and moves to 3.
    const QList<QByteArray> first = equirectangular.glslSource(state).split('\n');
    QCOMPARE(state.state, 2);
    // Half of 360 degrees in radians, which is pi as a float.
    QCOMPARE(first.at(1), QByteArray("float hfovr=3.141592741;"));
    const QList<QByteArray> second = equirectangular.glslSource(state).split('\n');
    QCOMPARE(state.state, 3);
    // The inverse of that half angle, 1 / pi, printed with fewer digits than the number above.
    QCOMPARE(second.at(1), QByteArray("float ihfovr=0.31831;"));
    // The field of view is written into the text as a number, so the host has no uniform to set
    // for this step.
    QVERIFY(state.uniforms.isEmpty());
    int kernelState = 1;
    const QByteArray kernel = equirectangular.kernelSource(kernelState);
    QCOMPARE(kernelState, 2);
    // Kernel text is wrapped in a test of pixelValid, so a pixel that an earlier step has rejected
    // skips the work.
    QVERIFY(kernel.startsWith("if (pixelValid) {\n\t// Dst -> Direction: Equirectangular\n"
                              "\tfloat const hfovr=3.141592741f;\n"));
    QVERIFY(kernel.endsWith("\tdirection=(float4)(sin(ph) * cro,-sin(ro),-cos(ph) * cro,0);\n}\n"));
}

void TestShaderSource::rectilinearKernel()
{
    XfmRemapActionRectilinear rectilinear(90.0f);
    int state = 1;
    // The distance is 1 / tan(90 / 2 degrees) = 1. Both directions use the same value, and the
    // second call reaches the other direction because the first one moved the state to 2.
    QVERIFY(rectilinear.kernelSource(state).contains("\n\tfloat const distance=1.0f;\n"));
    QCOMPARE(state, 2);
    QVERIFY(rectilinear.kernelSource(state).contains("\n\tfloat const distance=1.0f;\n"));
    QCOMPARE(state, 3);
}

void TestShaderSource::fisheyeIndents()
{
    XfmRemapActionFisheye fisheye(180.0f);
    XfmShaderState state;
    // Starts at the direction state, so that the step writes its source half without a destination
    // step before it.
    state.state = 2;
    const QByteArray text = fisheye.glslSource(state);
    QVERIFY(text.startsWith("\tfloat r,ph,rn;\n"));
    // The centre, where r is 0, has a branch of its own that sets src to the origin. The check
    // also fixes the nesting, with one more tab inside each branch.
    QVERIFY(text.contains("\n\tif (r==0.0) {\n\t\tsrc=vec2(0.0,0.0);\n\t} else {\n\t\tph=acos(-direction.z);\n"));
    QCOMPARE(state.uniforms, QStringList{"uniform float fisheyeDistance;"});
}

void TestShaderSource::blendChain()
{
    std::vector<XfmRemapActionUPtr> chain;
    // The first part writes into direction1 and the second into direction2. The blend then leaves
    // a single direction, on which the rotation and the source step carry on as in an unblended
    // chain.
    chain.push_back(std::make_unique<XfmRemapActionCombine>(std::make_unique<XfmRemapActionRectilinear>(90.0f),
                                                            std::make_unique<XfmRemapActionFisheye>(180.0f), 0.5f));
    chain.push_back(std::make_unique<XfmRemapActionRotate>());
    chain.push_back(std::make_unique<XfmRemapActionEquirectangular>(360.0f));
    const GlslChain glsl = glslOf(chain);
    const QByteArray &t = glsl.steps;
    const qsizetype blend = t.indexOf("direction1.x=dst.x*rectDstDistance;");
    const qsizetype second = t.indexOf("direction2.x= sin(ph) * sin(ro);");
    // With the weight 1.0 - directionBlend a blend of 1 gives direction1 alone, and 0.3 gives 0.3
    // parts of direction1 to 0.7 of direction2, before normalising.
    const qsizetype mix = t.indexOf("direction=normalize(mix(direction1, direction2,1.0-directionBlend));");
    const qsizetype rotate = t.indexOf("direction=direction*matRotate;");
    const qsizetype source = t.indexOf("// Direction -> Src: Equirectangular");
    QVERIFY(t.startsWith("vec4 direction1;\nvec4 direction2;\n"));
    // indexOf() returns -1 for a line that is not found, which breaks this rising order, so one
    // check covers both the presence and the sequence of the lines.
    QVERIFY(0 < blend && blend < second && second < mix && mix < rotate && rotate < source);
    // Uniforms appear in the order in which the steps run, with those of the blended parts before
    // the blend's own.
    QCOMPARE(glsl.uniforms, (QStringList{"uniform float rectDstDistance;", "uniform float fisheyeDistance;",
                                         "uniform float directionBlend;", "uniform mat4 matRotate;"}));
}

void TestShaderSource::rotationKernel()
{
    XfmRemapActionRotate rotate;
    int state = 2;
    const QByteArray text = rotate.kernelSource(state);
    // A rotation turns one direction into another, so the state stays at 2 and it can stand
    // between the two halves of a chain.
    QCOMPARE(state, 2);
    // The third component uses elements 8 to 10, so the matrix is read in rows of four. The input
    // comes from tmp, because direction.x and direction.y are being overwritten in the same block.
    QVERIFY(text.contains("\tdirection.z=tmp.x*m[8] + tmp.y*m[9] + tmp.z*m[10];\n}\n"));
    QCOMPARE(rotate.kernelParameters(), QStringList{"float16 m"});
    QCOMPARE(rotate.kernelSourceCopy(state), text);
}

void TestShaderSource::cropCircleKernel()
{
    XfmRemapActionCropCircle crop;
    int state = 1;
    // The test is strict: a point at distance 1 is kept, while the corner (1, 1) at about 1.41 is
    // rejected.
    QCOMPARE(crop.kernelSource(state),
             QByteArray("if (pixelValid) {\n\t// Dst: crop circle\n\tif (length(dst)>1.0f) pixelValid=false;\n}\n"));
    // The crop acts on whichever coordinates the state names, dst at 1 and src at 3, and leaves
    // the state alone because it converts nothing.
    state = 3;
    QVERIFY(crop.kernelSource(state).contains("length(src)"));
    QCOMPARE(state, 3);
    XfmShaderState glsl;
    // The step has no shader text, so in a GLSL chain it adds nothing and the state passes through
    // it unchanged.
    QVERIFY(crop.glslSource(glsl).isEmpty());
    QCOMPARE(glsl.state, 1);
}

void TestShaderSource::wrongState()
{
    XfmRemapActionStereographic stereographic(90.0f);
    XfmShaderState state;
    state.state = 2;
    // The expected message must be announced before the call. Qt Test then also fails the test if
    // the message does not appear.
    QTest::ignoreMessage(QtCriticalMsg, "Wrong State!");
    QVERIFY(stereographic.glslSource(state).isEmpty());
    // A refused step leaves the state and the uniforms untouched.
    QCOMPARE(state.state, 2);
    QVERIFY(state.uniforms.isEmpty());
    XfmRemapActionEquirectangular equirectangular;
    // State 3 means that source coordinates have been reached, so there is nothing left for a
    // projection to convert.
    int kernelState = 3;
    QTest::ignoreMessage(QtCriticalMsg, "Wrong State!");
    QVERIFY(equirectangular.kernelSource(kernelState).isEmpty());
    QCOMPARE(kernelState, 3);
}

void TestShaderSource::glslCompiles_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("blendWith");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("es");
    const QList<QPair<int, const char *>> sources = {{0, "rect"}, {8, "cyl"}, {1, "equi"}};
    for (const auto &d : destinations()) {
        for (const auto &s : sources) {
            for (bool es : {true, false}) {
                const QByteArray name = QByteArray::number(d.first) + "-to-" + s.second + (es ? "-es100" : "-gl120");
                QTest::newRow(name.constData()) << d.first << -1 << s.first << es;
            }
        }
    }
    // Transitions between projections: blends with the same locals.
    const QList<QPair<int, int>> blends = {{1, 8}, {8, 1}, {0, 12}, {12, 1}, {9, 8}, {1, 1}, {12, 12}, {9, 0}};
    for (const auto &b : blends) {
        for (bool es : {true, false}) {
            const QByteArray name = "blend-" + QByteArray::number(b.first) + "-" + QByteArray::number(b.second)
                                    + (es ? "-es100" : "-gl120");
            // The columns are destination, then blendWith, so the pair goes in reversed.
            QTest::newRow(name.constData()) << b.second << b.first << 1 << es;
        }
    }
}

void TestShaderSource::glslCompiles()
{
    QFETCH(int, destination);
    QFETCH(int, blendWith);
    QFETCH(int, source);
    QFETCH(bool, es);
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("glslangValidator"));
    // Without the tool each row is reported as skipped and not as failed.
    if (validator.isEmpty())
        QSKIP("glslangValidator (glslang-tools) is not installed");
    const QByteArray text = tileFragment(glslOf(viewerChain(destination, blendWith, source)), es);
    // The validator picks the shader stage from the file suffix, so it has to be frag here and
    // vert for the vertex shader.
    const QString refused = compile(validator, {}, text, QStringLiteral("frag"));
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
}

void TestShaderSource::vertexCompiles()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("glslangValidator"));
    if (validator.isEmpty())
        QSKIP("glslangValidator (glslang-tools) is not installed");
    // The same text must compile as ES and as desktop GLSL. Vertex shaders have a default float
    // precision in ES, so no precision statement is needed.
    for (const char *version : {"#version 100", "#version 110"}) {
        // Both coordinates are divided by the width, which keeps the pixels square: for 1000 x 500
        // x runs from about -1 to 1 and y from about -0.5 to 0.5. The 0.5 moves to the pixel
        // centre.
        const QByteArray text = QByteArray(version)
                                + "\nvarying vec2 dst;\nuniform vec2 dstSize;\nuniform mat4 matrix;\n"
                                  "attribute vec4 vPosition;\nvoid main(void)\n{\n\tgl_Position = matrix * vPosition;\n"
                                  "\tdst.x= -1.0 + 2.0*((vPosition.x + 0.5) / dstSize.x);\n"
                                  "\tdst.y= (-1.0 * dstSize.y + 2.0*(vPosition.y + 0.5)) / dstSize.x;\n}";
        const QString refused = compile(validator, {}, text, QStringLiteral("vert"));
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
    }
}

void TestShaderSource::kernelCompiles_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("source");
    for (const auto &d : destinations()) {
        // Flat, cylindrical and equirectangular sources, the same three as in the shader table.
        for (int s : {0, 8, 1}) {
            const QByteArray name = QByteArray::number(d.first) + "-to-" + QByteArray::number(s);
            QTest::newRow(name.constData()) << d.first << s;
        }
    }
}

void TestShaderSource::kernelCompiles()
{
    QFETCH(int, destination);
    QFETCH(int, source);
    const QString clang = QStandardPaths::findExecutable(QStringLiteral("clang"));
    if (clang.isEmpty())
        QSKIP("clang is not installed");
    std::vector<XfmRemapActionUPtr> chain;
    // The crop comes first, while the state still names destination coordinates. It is added here
    // by hand because viewerChain() does not contain it.
    chain.push_back(std::make_unique<XfmRemapActionCropCircle>());
    // The steps are unique pointers and have to be moved over. The temporary vector lives until
    // the loop ends.
    for (XfmRemapActionUPtr &s : viewerChain(destination, -1, source))
        chain.push_back(std::move(s));
    const QByteArray text = kernelOf(chain);
    // Only the front end runs, so no OpenCL device or driver is needed. The default header
    // declares built-in functions such as sin and length, which the step texts call.
    const QString refused = compile(clang, {"-x", "cl", "-cl-std=CL1.2", "-fsyntax-only", "-Xclang",
                                            "-finclude-default-header"},
                                    text, QStringLiteral("cl"));
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
}

QTEST_GUILESS_MAIN(TestShaderSource)
#include "tst_shadersource.moc"
