// Services for element emitters: SVG images registered with their PNG
// renderings, gzip members written and read, expressions simplified.

#include "skingeneratortestsupport.h"

#include "jsgzip.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinvocabulary.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// Feeds small images, byte arrays and expressions to the generator's helper services and compares
// the file names, bytes or script text that come out. Images are registered through a scope or the
// generator and collect in the generator's files map; they reach the disk only when outputFiles()
// is called. The gzip cases start from members that gzipCompress() made, and the damaged ones are
// cut or patched copies of such a member. Flags and the output folder are set on the generator
// after prepared() and before the call that depends on them.
class TestJsEmitterServices : public QObject
{
    Q_OBJECT

private slots:
    void svgImageFiles_data();
    void svgImageFiles();
    void gzipRoundTrip_data();
    void gzipRoundTrip();
    void gzipDamaged_data();
    void gzipDamaged();
    void writtenSvgzUnpacksWithGzip();
    void simplify_data();
    void simplify();
    void outputFolderOfScope();
};

namespace {

// Plain red over its whole 20 by 10 area, so a pixel well inside the rendering must be red at
// whatever scale it is drawn.
const QByteArray svg = QByteArrayLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
    "<rect width=\"20\" height=\"10\" fill=\"#ff0000\"/></svg>");

QImage pngImage(const QByteArray &bytes)
{
    // If the bytes cannot be read as PNG the image stays null with size 0 by 0, and the size check
    // in svgImageFiles() reports it.
    QImage image;
    image.loadFromData(bytes, "PNG");
    return image;
}

} // namespace

void TestJsEmitterServices::svgImageFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("svgToPng");
    QTest::addColumn<bool>("compress");
    QTest::addColumn<bool>("gzippedInput");
    // The PNG comes first in each list. svgImageFiles() takes the first entry as the rendering and
    // a second one, if present, as the stored SVG.
    QTest::addColumn<QStringList>("files");
    QTest::newRow("svg-beside-png") << "images/a.svg" << false << false << false << QStringList{"images/a.png", "images/a.svg"};
    QTest::newRow("gzipped-input-stored-plain") << "images/a.svg" << false << false << true << QStringList{"images/a.png", "images/a.svg"};
    QTest::newRow("png-only-when-svg-to-png") << "images/a.png" << true << false << false << QStringList{"images/a.png"};
    QTest::newRow("svgz-compressed") << "images/a.svgz" << false << true << false << QStringList{"images/a.png", "images/a.svgz"};
    // Each .svg in the name is replaced for the PNG, not just the last one: x.svg.svg becomes
    // x.png.png.
    QTest::newRow("svg-twice-in-name") << "images/x.svg.svg" << false << false << false
                                       << QStringList{"images/x.png.png", "images/x.svg.svg"};
}

void TestJsEmitterServices::svgImageFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, svgToPng);
    QFETCH(bool, compress);
    QFETCH(bool, gzippedInput);
    QFETCH(QStringList, files);
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    generator->svgToPng = svgToPng;
    generator->svgCompress = compress;
    // Emitters reach the generator through their scope.
    generator->mainScope->addSvgImage(name, gzippedInput ? gzipCompress(svg) : svg, QSize(40, 20));
    QCOMPARE(generator->files.keys(), files);
    QString pngName = files.first();
    const QImage png = pngImage(generator->files.value(pngName));
    QCOMPARE(png.size(), QSize(40, 20));
    // The point (20, 10) is the middle of the 40 by 20 rendering, away from edges that smoothing
    // could tint.
    QCOMPARE(QColor(png.pixel(20, 10)), QColor(Qt::red));
    // With svgToPng set, the rendering is the only file, so there is no stored SVG to look at.
    if (files.size() > 1) {
        const QByteArray stored = generator->files.value(files.at(1));
        if (compress) {
            // The header is compared whole. Its time field is fixed, so the header does not vary
            // from run to run.
            QCOMPARE(stored.left(10), QByteArray::fromHex("1f8b0800000000000200"));
            QCOMPARE(gzipDecompress(stored), svg);
        } else {
            QCOMPARE(stored, svg);
        }
    }
}

void TestJsEmitterServices::gzipRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("one-byte") << QByteArray("x");
    QTest::newRow("svg") << svg;
    QByteArray big;
    // 70000 bytes are more than twice the 32768-byte window of deflate. The pattern repeats every
    // 251 bytes, since 7 and 251 have no common factor, so it runs through 251 different byte
    // values.
    for (int i = 0; i < 70000; ++i)
        big.append(char(i * 7 % 251));
    QTest::newRow("larger-than-a-window") << big;
}

void TestJsEmitterServices::gzipRoundTrip()
{
    QFETCH(QByteArray, bytes);
    const QByteArray member = gzipCompress(bytes);
    QCOMPARE(member.left(10), QByteArray::fromHex("1f8b0800000000000200"));
    QCOMPARE(gzipDecompress(member), bytes);
    // Already a member: left as it is.
    QCOMPARE(gzipCompress(member), member);
    // Plain bytes pass the reader unchanged.
    QCOMPARE(gzipDecompress(bytes), bytes);
}

void TestJsEmitterServices::gzipDamaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("result");
    const QByteArray member = gzipCompress(svg);
    // These two bytes are enough for the input to be taken as gzip. It therefore gives an empty
    // result and is not passed through like plain bytes.
    QTest::newRow("magic-only-is-empty") << QByteArray::fromHex("1f8b") << QByteArray();
    // A header of 10 bytes and a trailer of 8 make 18, so 17 is the longest input that cannot hold
    // both.
    QTest::newRow("shorter-than-header-and-trailer") << member.left(17) << QByteArray();
    QByteArray huge = member;
    // The last four bytes of a member hold the unpacked length, lowest byte first. This value
    // reads as 2147483647, and the reader has to return nothing instead of a buffer of that size.
    huge.replace(huge.size() - 4, 4, QByteArray::fromHex("ffffff7f"));
    QTest::newRow("implausible-length-is-empty") << huge << QByteArray();
    // Keeps the header and four bytes of packed data, then puts the true trailer back. The 22
    // bytes pass the length check and declare the right size, but the stream breaks off early.
    QByteArray cut = member.left(14);
    cut.append(member.right(8));
    // The declared length with what decoded before the cut, the rest zero.
    QTest::newRow("cut-stream-keeps-declared-length") << cut << QByteArray();
}

void TestJsEmitterServices::gzipDamaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, result);
    const QByteArray out = gzipDecompress(bytes);
    // How many bytes decode before the cut is not fixed, so this row is not compared with its
    // result column. It checks the declared size, that the content differs from the image, and
    // that the end is zero-filled.
    if (QByteArray(QTest::currentDataTag()) == "cut-stream-keeps-declared-length") {
        QCOMPARE(out.size(), svg.size());
        QVERIFY(out != svg);
        QVERIFY(out.endsWith(QByteArray(4, '\0')));
        return;
    }
    QCOMPARE(out, result);
}

void TestJsEmitterServices::writtenSvgzUnpacksWithGzip()
{
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    const QString zcat = QStandardPaths::findExecutable(QStringLiteral("zcat"));
    if (gzip.isEmpty() || zcat.isEmpty())
        QSKIP("gzip and zcat are not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SkinSPtr skin = newSkin();
    auto generator = prepared(skin);
    generator->svgCompress = true;
    generator->outputFolder = dir.path();
    // This only registers the files in memory. outputFiles() below writes them under outputFolder
    // and reports the full paths, which is why the folder is set first.
    generator->addSvgImage(QStringLiteral("images/logo.svgz"), svg, QSize(20, 10));
    QStringList written;
    generator->outputFiles(&written);
    const QString path = dir.filePath(QStringLiteral("images/logo.svgz"));
    QVERIFY(written.contains(path));
    QProcess test;
    // With -t, gzip checks the member's checksum and length and writes no file.
    test.start(gzip, {QStringLiteral("-t"), path});
    // False if the program did not start or ran into the time limit. The exit code means something
    // only after this has held.
    QVERIFY(test.waitForFinished());
    QCOMPARE(test.exitCode(), 0);
    QProcess unpack;
    unpack.start(zcat, {path});
    QVERIFY(unpack.waitForFinished());
    QCOMPARE(unpack.exitCode(), 0);
    QCOMPARE(unpack.readAllStandardOutput(), svg);
}

void TestJsEmitterServices::simplify_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("simplified");
    QTest::newRow("leading-single-quotes") << "''+me.x" << "me.x";
    // Cutting the pair here would leave no expression at all, so it is kept when nothing else is
    // there.
    QTest::newRow("two-single-quotes-alone-kept") << "''" << "''";
    QTest::newRow("both-ends") << "''+me.x+''" << "me.x";
    QTest::newRow("double-then-single-quotes") << "\"\"+''+me.x" << "me.x";
    // Only the empty literal and its plus sign go. The text " a" also ends in a quote but has
    // content, so it stays.
    QTest::newRow("trailing-double-quotes") << "me.x+\" a\"+\"\"" << "me.x+\" a\"";
    // An empty text between two values forces joining as text: with 1 and 2 the script gives "12",
    // and without it the sum 3.
    QTest::newRow("inside-untouched") << "me.x+\"\"+me.y" << "me.x+\"\"+me.y";
}

void TestJsEmitterServices::simplify()
{
    QFETCH(QString, expression);
    QFETCH(QString, simplified);
    // The constructor's text fills source and translationFormat. Only expression is overwritten
    // below, so the last two checks show that simplify() leaves the others alone.
    JsPlaceholderExpression e(QStringLiteral("text"));
    e.expression = expression;
    e.simplify();
    QCOMPARE(e.expression, simplified);
    QCOMPARE(e.source, QStringLiteral("text"));
    QCOMPARE(e.translationFormat, QStringLiteral("text"));
}

void TestJsEmitterServices::outputFolderOfScope()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    auto generator = prepared(skin);
    // Assigned after prepared(), so a scope has to look the folder up in the generator when asked;
    // a copy taken earlier would not have this value.
    generator->outputFolder = QStringLiteral("/tmp/out");
    QCOMPARE(generator->mainScope->outputFolder(), QStringLiteral("/tmp/out"));
    QCOMPARE(generator->allScopes().value(0)->outputFolder(), QStringLiteral("/tmp/out"));
}

QTEST_GUILESS_MAIN(TestJsEmitterServices)
#include "tst_jsemitterservices.moc"
