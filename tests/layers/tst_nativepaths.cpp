// Every call that leaves Qt for the file system takes its path from the one
// conversion (src/common/fhnativepath.*): a path narrowed by hand, through a
// wide string and the C++ locale or through Latin-1, fails or names another
// file as soon as a folder has a letter outside ASCII.
#include "sourcescan.h"

#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

namespace {

using SourceScan::withoutCommentsAndStrings;
using SourceScan::writeFile;

// The conversions themselves: only the helper makes them.
const QRegularExpression &conversion()
{
    static const QRegularExpression re(QStringLiteral(
        "QFile::encodeName\\s*\\(|\\.toStdWString\\s*\\(|std::filesystem::path\\s*[({]|std::filesystem::u8path\\s*\\("));
    return re;
}

// Calls that take a path the system reads as bytes.
const QRegularExpression &nativeCall()
{
    static const QRegularExpression re(QStringLiteral(
        "(?:(?<![\\w:])std::|(?<![\\w:>.)\\]]))::(?:open|openat|creat|stat|lstat|access|chmod|chown|rename|unlink|"
        "link|symlink|readlink|mkdir|rmdir|truncate|utime|utimes|statvfs|statfs|opendir|realpath|fopen|freopen|"
        "execv|execvp)\\s*\\("
        "|(?<![\\w:.>])(?:fopen|freopen|opendir|realpath|TIFFOpen|TIFFOpenW|png_init_io|cmsOpenProfileFromFile|"
        "cmsSaveProfileToFile|xmp_files_open_new|xmp_files_open|avformat_open_input|avio_open2?|jpeg_stdio_src|"
        "jpeg_stdio_dest)\\s*\\("
        "|std::filesystem::(?!path\\b)\\w+\\s*\\("
        "|std::[io]?fstream\\s+\\w+\\s*[({]"));
    return re;
}

// From an opening parenthesis or brace, the text up to its match.
QString callText(const QString &code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('{'))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char('}')) && --depth == 0)
            return code.mid(open, i - open + 1);
    }
    return code.mid(open);
}

// "file:line: what" for each path that bypasses the helper below src/.
QStringList bypasses(const QString &srcRoot)
{
    const QDir src(srcRoot);
    // The served folder's walk takes native bytes only (its one caller
    // converts the folder, and a request's names are bytes already) and
    // steps by descriptors, component by component.
    const QStringList owners{QStringLiteral("common/fhnativepath.cpp"), QStringLiteral("common/fhnativepath.h"),
                             QStringLiteral("server/fhbeneathopen.cpp")};
    QStringList found;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = src.relativeFilePath(path);
        if (owners.contains(relative))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString code = withoutCommentsAndStrings(QString::fromUtf8(f.readAll()));
        const auto lineOf = [&](qsizetype at) { return code.left(at).count(QLatin1Char('\n')) + 1; };
        for (QRegularExpressionMatchIterator m = conversion().globalMatch(code); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineOf(hit.capturedStart())).arg(hit.captured());
        }
        for (QRegularExpressionMatchIterator m = nativeCall().globalMatch(code); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            const QString call = callText(code, hit.capturedEnd() - 1);
            // A call that takes no path (the temporary folder's) has nothing to convert.
            static const QRegularExpression noArguments(QStringLiteral("^[({]\\s*[)}]$"));
            if (!call.contains(QLatin1String("FhNativePath::")) && !noArguments.match(call).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineOf(hit.capturedStart())).arg(hit.captured());
        }
    }
    found.sort();
    return found;
}

} // namespace

class tst_NativePaths : public QObject
{
    Q_OBJECT
private slots:
    // The scan itself, on a small tree.
    void findsBypasses_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("wide-string-through-the-locale")
            << QByteArray("std::filesystem::rename(std::filesystem::path(a.toStdWString()), to, e);\n") << true;
        QTest::newRow("encoded-by-hand") << QByteArray("::stat(QFile::encodeName(p).constData(), &st);\n") << true;
        QTest::newRow("local-8bit") << QByteArray("const int fd = ::open(p.toLocal8Bit().constData(), O_RDONLY);\n")
                                    << true;
        QTest::newRow("latin-1") << QByteArray("if (::access(p.toLatin1().constData(), R_OK) != 0)\n") << true;
        QTest::newRow("fopen") << QByteArray("FILE *f = fopen(p.toUtf8().constData(), \"rb\");\n") << true;
        QTest::newRow("tiff-by-name") << QByteArray("TIFF *t = TIFFOpen(name.toStdString().c_str(), \"r\");\n") << true;
        QTest::newRow("profile-by-name")
            << QByteArray("cmsHPROFILE h = cmsOpenProfileFromFile(qPrintable(name), \"r\");\n") << true;
        QTest::newRow("filesystem-from-std-string")
            << QByteArray("std::filesystem::create_hard_link(a.toStdString(), b.toStdString(), e);\n") << true;
        QTest::newRow("stream-by-name") << QByteArray("std::ifstream in(p.toStdString());\n") << true;
        QTest::newRow("call-through-the-helper")
            << QByteArray("const int fd = ::open(FhNativePath::bytes(p).constData(),\n    O_RDONLY);\n") << false;
        QTest::newRow("filesystem-through-the-helper")
            << QByteArray("std::filesystem::rename(FhNativePath::path(a), FhNativePath::path(b), e);\n") << false;
        QTest::newRow("member-open") << QByteArray("if (!file.open(QIODevice::ReadOnly))\n    return;\n") << false;
        QTest::newRow("method-definition") << QByteArray("int QuickTimeFile::open(const QString &name)\n{\n}\n")
                                           << false;
        QTest::newRow("descriptor-call") << QByteArray("::close(fd);\n") << false;
        QTest::newRow("call-without-a-path")
            << QByteArray("const QString t = FhNativePath::fromNative(std::filesystem::temp_directory_path());\n")
            << false;
        QTest::newRow("comment") << QByteArray("// never ::open(QFile::encodeName(p)) here\n") << false;
        QTest::newRow("string") << QByteArray("const char *t = \"fopen(name)\";\n") << false;
    }
    void findsBypasses()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("src/low/a.cpp"), content);
        // The helper itself converts.
        writeFile(dir.filePath("src/common/fhnativepath.cpp"), "return QFile::encodeName(path);\n");
        const QStringList hits = bypasses(dir.filePath("src"));
        QCOMPARE(!hits.isEmpty(), found);
        for (const QString &hit : hits)
            QVERIFY2(hit.startsWith(QLatin1String("low/a.cpp:")), qPrintable(hit));
    }

    void sourcesUseTheOneConversion()
    {
        const QStringList hits = bypasses(QStringLiteral(HALVORA_SOURCE_DIR "/src"));
        QVERIFY2(hits.isEmpty(), qPrintable(QStringLiteral("paths that leave Qt without FhNativePath "
                                                           "(src/common/fhnativepath.h):\n")
                                                + hits.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_NativePaths)
#include "tst_nativepaths.moc"
