// The folders of src/ are layers in the order the top CMakeLists.txt builds
// them (HALVORA_SUBSYSTEMS): a file may include headers of its own folder's
// library and of the folders listed before it, never of one listed after.
// Includes are bare names resolved through the libraries' include folders,
// so the check resolves them the same way: relative to the file first, then
// by the header's name anywhere under src/ (header names are unique).
#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

namespace {

struct LayerReport
{
    QStringList layers;                 // HALVORA_SUBSYSTEMS, bottom up
    QStringList upIncludes;             // "file: #include "x.h" (layer a -> layer b)"
    QSet<QPair<QString, QString>> upArrows; // distinct (lower folder, higher folder)
    QStringList problems;               // duplicate header names, unreadable list
};

QStringList subsystemOrder(const QString &topCMakeLists)
{
    QFile f(topCMakeLists);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const QRegularExpression re(QStringLiteral("set\\(HALVORA_SUBSYSTEMS([^)]*)\\)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    return m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The layer a file belongs to: the longest listed folder its path starts with.
int layerOf(const QStringList &layers, const QString &relativePath)
{
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < layers.size(); ++i) {
        const QString &folder = layers.at(i);
        if (relativePath.startsWith(folder + QLatin1Char('/')) && folder.size() > bestLength) {
            best = i;
            bestLength = folder.size();
        }
    }
    return best;
}

QString folderOf(const QStringList &layers, int layer)
{
    if (layer < 0)
        return QStringLiteral("(no layer)");
    return layer < layers.size() ? layers.at(layer) : QStringLiteral("(program)");
}

LayerReport checkLayers(const QString &root)
{
    LayerReport report;
    report.layers = subsystemOrder(root + QStringLiteral("/CMakeLists.txt"));
    if (report.layers.isEmpty()) {
        report.problems << QStringLiteral("no HALVORA_SUBSYSTEMS list in %1/CMakeLists.txt").arg(root);
        return report;
    }
    const QDir src(root + QStringLiteral("/src"));
    QStringList files;
    QHash<QString, QString> headerByName;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = src.relativeFilePath(it.next());
        files << rel;
        if (rel.endsWith(QLatin1String(".h"))) {
            const QString name = QFileInfo(rel).fileName();
            if (headerByName.contains(name))
                report.problems << QStringLiteral("two headers named %1: %2 and %3").arg(name, headerByName.value(name), rel);
            headerByName.insert(name, rel);
        }
    }
    files.sort();
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    for (const QString &rel : std::as_const(files)) {
        // A program's entry joins everything it links: the top of every layer.
        const bool entry = QFileInfo(rel).fileName() == QLatin1String("main.cpp");
        const int from = entry ? int(report.layers.size()) : layerOf(report.layers, rel);
        if (from < 0) {
            report.problems << QStringLiteral("%1 lies in no listed folder: list its folder or move it into one").arg(rel);
            continue;
        }
        QFile f(src.filePath(rel));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto m = include.globalMatch(text);
        while (m.hasNext()) {
            const QString written = m.next().captured(1);
            QString target;
            const QString beside = QDir::cleanPath(QFileInfo(rel).path() + QLatin1Char('/') + written);
            if (QFileInfo::exists(src.filePath(beside)))
                target = beside;
            else
                target = headerByName.value(QFileInfo(written).fileName());
            if (target.isEmpty())
                continue; // generated (ui_*.h, moc) or outside src/
            const int to = layerOf(report.layers, target);
            if (to > from) {
                report.upIncludes << QStringLiteral("%1: #include \"%2\" (%3 -> %4)")
                                         .arg(rel, written, folderOf(report.layers, from), folderOf(report.layers, to));
                report.upArrows.insert({folderOf(report.layers, from), folderOf(report.layers, to)});
            }
        }
    }
    return report;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class tst_IncludeLayers : public QObject
{
    Q_OBJECT
private slots:
    // The check itself, on a small tree: low/ is built before high/.
    void findsIncludesUpALayer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("upIncludes");
        QTest::newRow("down-is-fine") << "src/high/h2.cpp" << QByteArray("#include \"l.h\"\n") << 0;
        QTest::newRow("own-folder-is-fine") << "src/low/l2.cpp" << QByteArray("#include \"l.h\"\n") << 0;
        QTest::newRow("up-by-name") << "src/low/l2.cpp" << QByteArray("#include \"h.h\"\n") << 1;
        QTest::newRow("up-by-relative-path") << "src/low/l2.cpp" << QByteArray("#include \"../high/h.h\"\n") << 1;
        QTest::newRow("sub-library-above-its-parent") << "src/low/l2.cpp" << QByteArray("#include \"w.h\"\n") << 1;
        QTest::newRow("parent-below-sub-library-is-fine") << "src/low/sub/w2.cpp" << QByteArray("#include \"l.h\"\n") << 0;
        QTest::newRow("system-and-generated-headers-ignored")
            << "src/low/l2.cpp" << QByteArray("#include <QWidget>\n#include \"ui_form.h\"\n") << 0;
        QTest::newRow("indented-include-counts") << "src/low/l2.cpp" << QByteArray("#if X\n  #  include \"h.h\"\n#endif\n") << 1;
        QTest::newRow("a-program-may-include-any-layer") << "src/low/main.cpp" << QByteArray("#include \"h.h\"\n") << 0;
    }
    void findsIncludesUpALayer()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, upIncludes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("CMakeLists.txt"), "set(HALVORA_SUBSYSTEMS\n  low high low/sub)\n");
        writeFile(dir.filePath("src/low/l.h"), "");
        writeFile(dir.filePath("src/low/sub/w.h"), "");
        writeFile(dir.filePath("src/high/h.h"), "#include \"l.h\"\n");
        writeFile(dir.filePath(file), content);
        const LayerReport report = checkLayers(dir.path());
        QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(QLatin1Char('\n'))));
        QCOMPARE(report.upIncludes.size(), upIncludes);
    }

    void sameHeaderNameTwiceIsReported()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("CMakeLists.txt"), "set(HALVORA_SUBSYSTEMS low high)\n");
        writeFile(dir.filePath("src/low/x.h"), "");
        writeFile(dir.filePath("src/high/x.h"), "");
        QCOMPARE(checkLayers(dir.path()).problems.size(), 1);
    }

    void fileOutsideEveryListedFolderIsReported()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("CMakeLists.txt"), "set(HALVORA_SUBSYSTEMS low)\n");
        writeFile(dir.filePath("src/low/x.h"), "");
        writeFile(dir.filePath("src/stray/y.cpp"), "#include \"x.h\"\n");
        const QStringList problems = checkLayers(dir.path()).problems;
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().startsWith(QLatin1String("stray/y.cpp")));
    }

    void sourcesIncludeOnlyTheirOwnAndLowerLayers()
    {
        const LayerReport report = checkLayers(QStringLiteral(HALVORA_SOURCE_DIR));
        QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(QLatin1Char('\n'))));
        QStringList arrows;
        for (const auto &a : report.upArrows)
            arrows << a.first + QStringLiteral(" -> ") + a.second;
        arrows.sort();
        QVERIFY2(report.upIncludes.isEmpty(),
                 qPrintable(QStringLiteral("%1 includes run up a layer, %2 folder arrows:\n  %3\nincludes:\n  %4")
                                .arg(report.upIncludes.size())
                                .arg(arrows.size())
                                .arg(arrows.join(QStringLiteral("\n  ")), report.upIncludes.join(QStringLiteral("\n  ")))));
    }
};

QTEST_GUILESS_MAIN(tst_IncludeLayers)
#include "tst_includelayers.moc"
