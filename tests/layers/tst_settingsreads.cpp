// The headless libraries take their options as values that the application
// reads from the stored settings and passes down: none of their sources
// names QSettings in its code (comments and strings aside), so a test or a
// batch job can give a library its own options.
#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

namespace {

// The code of a C++ source without comments and string literals.
QString withoutCommentsAndStrings(const QString &text)
{
    static const QRegularExpression noise(QStringLiteral("//[^\\n]*|/\\*.*?\\*/|\"(?:\\\\.|[^\"\\\\\\n])*\""),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString code = text;
    code.replace(noise, QStringLiteral(" "));
    return code;
}

// Files under src/<folder> whose code names QSettings, relative to src/.
QStringList settingsUsers(const QString &srcRoot, const QStringList &folders)
{
    static const QRegularExpression word(QStringLiteral("\\bQSettings\\b"));
    const QDir src(srcRoot);
    QStringList found;
    for (const QString &folder : folders) {
        QDirIterator it(src.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            if (withoutCommentsAndStrings(QString::fromUtf8(f.readAll())).contains(word))
                found << src.relativeFilePath(path);
        }
    }
    found.sort();
    return found;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class tst_SettingsReads : public QObject
{
    Q_OBJECT
private slots:
    // The scan itself, on a small tree.
    void findsSettingsInCode_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("include") << QByteArray("#include <QSettings>\n") << true;
        QTest::newRow("a-read") << QByteArray("bool b = QSettings().value(\"k\").toBool();\n") << true;
        QTest::newRow("a-local") << QByteArray("void f()\n{\n    const QSettings settings;\n}\n") << true;
        QTest::newRow("line-comment") << QByteArray("// read once by the QSettings reader above\n") << false;
        QTest::newRow("block-comment") << QByteArray("/* not QSettings\n   here */ int x;\n") << false;
        QTest::newRow("string") << QByteArray("const char *t = \"QSettings\";\n") << false;
        QTest::newRow("longer-name") << QByteArray("struct QSettingsLike {};\n") << false;
    }
    void findsSettingsInCode()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("src/low/a.cpp"), content);
        writeFile(dir.filePath("src/high/b.cpp"), "#include <QSettings>\n");
        const QStringList users = settingsUsers(dir.filePath("src"), {QStringLiteral("low")});
        QCOMPARE(users, found ? QStringList{QStringLiteral("low/a.cpp")} : QStringList());
    }

    void headlessLibrariesReadNoSettings_data()
    {
        QTest::addColumn<QString>("folder");
        for (const char *folder : {"common", "image", "remap", "project", "controller", "output"})
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }
    void headlessLibrariesReadNoSettings()
    {
        QFETCH(QString, folder);
        // Dialogs of the output stand with the windows and may read settings.
        QStringList users = settingsUsers(QStringLiteral(HALVORA_SOURCE_DIR "/src"), {folder});
        users.removeIf([](const QString &file) { return file.startsWith(QLatin1String("output/dialogs/")); });
        QVERIFY2(users.isEmpty(), qPrintable(QStringLiteral("settings named in %1: take a value the application "
                                                            "installs instead (src/ui/shell/fhlibrarysettings.cpp)")
                                                 .arg(users.join(QStringLiteral(", ")))));
    }
};

QTEST_GUILESS_MAIN(tst_SettingsReads)
#include "tst_settingsreads.moc"
