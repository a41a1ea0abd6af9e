// The headless libraries take their options as values that the application
// reads from the stored settings and passes down: none of their sources
// names QSettings or the settings road in its code (comments and strings
// aside), so a test or a batch job can give a library its own options.
// Every setting is declared once, with its type and default, in
// src/common/fhsettingkeys.h, and read and written only through
// src/ui/shell/fhsettings.h; a key spelled anywhere else fails here.
#include "sourcescan.h"

#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>

namespace {

using SourceScan::withoutCommentsAndStrings;
using SourceScan::writeFile;

// Files under src/<folder> whose code names QSettings or the settings road,
// relative to src/.
QStringList settingsUsers(const QString &srcRoot, const QStringList &folders)
{
    static const QRegularExpression word(QStringLiteral("\\bQSettings\\b|\\bFhSettings\\s*::"));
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

// The files where the raw store is the job: the one road itself, the copy of
// the whole store in a support package, the shortcut files a user exports
// and imports, where the store lives, and its repair.
const QStringList rawStoreFiles = {
    QStringLiteral("ui/shell/fhsettings.h"),
    QStringLiteral("app/dialogs/dlgsupportpackage.cpp"),
    QStringLiteral("app/dialogs/shortcutssettingswidget.cpp"),
    QStringLiteral("ui/shell/fhsettingsfolder.cpp"),
    QStringLiteral("app/fhsettingsrepair.cpp"),
};
const QString keysHeader = QStringLiteral("common/fhsettingkeys.h");

QStringList sources(const QString &srcRoot)
{
    const QDir src(srcRoot);
    QStringList files;
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << src.relativeFilePath(it.next());
    files.sort();
    return files;
}

QString readSource(const QString &srcRoot, const QString &file)
{
    QFile f(QDir(srcRoot).filePath(file));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Files outside the road that read or write the store themselves.
QStringList rawStoreUsers(const QString &srcRoot)
{
    static const QRegularExpression word(QStringLiteral("\\bQSettings\\b"));
    QStringList found;
    for (const QString &file : sources(srcRoot))
        if (!rawStoreFiles.contains(file) && withoutCommentsAndStrings(readSource(srcRoot, file)).contains(word))
            found << file;
    return found;
}

// Files other than the keys header that declare a key or family of their own.
QStringList keyDeclarers(const QString &srcRoot)
{
    static const QRegularExpression declaration(
        QStringLiteral("\\bFhSetting(?:Key|Family)\\s*<[^<>;{}()]*(?:<[^<>]*>)?[^<>;{}()]*>\\s+\\w+\\s*(?:\\{|=)"));
    QStringList found;
    for (const QString &file : sources(srcRoot))
        if (file != keysHeader && withoutCommentsAndStrings(readSource(srcRoot, file)).contains(declaration))
            found << file;
    return found;
}

// Files other than the keys header that hand a stored name ("group/name") to
// a settings call.
QStringList keyLiteralUsers(const QString &srcRoot)
{
    static const QRegularExpression literal(
        QStringLiteral("\\b(?:value|setValue|contains|remove|beginGroup|beginReadArray|beginWriteArray)\\s*\\(\\s*"
                       "(?:QStringLiteral|QLatin1String|QString::fromLatin1|QLatin1StringView)?\\s*\\(?\\s*"
                       "\"[A-Za-z_][A-Za-z0-9_]*/[A-Za-z0-9_/%]*\""));
    QStringList found;
    for (const QString &file : sources(srcRoot))
        if (file != keysHeader && readSource(srcRoot, file).contains(literal))
            found << file;
    return found;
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
        for (const char *folder : {"common", "config", "image", "remap", "project", "controller", "skin/model",
                                   "skin/generator", "skin/vr", "output", "server", "publish/cloud",
                                   "publish/streetview"})
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }
    void headlessLibrariesReadNoSettings()
    {
        QFETCH(QString, folder);
        // Dialogs of the output and the clients' widgets stand with the
        // windows and may read settings.
        QStringList users = settingsUsers(QStringLiteral(HALVORA_SOURCE_DIR "/src"), {folder});
        users.removeIf([](const QString &file) {
            return file.startsWith(QLatin1String("output/dialogs/")) || file.contains(QLatin1String("/widgets/"));
        });
        QVERIFY2(users.isEmpty(), qPrintable(QStringLiteral("settings named in %1: take a value the application "
                                                            "installs instead (src/ui/shell/fhlibrarysettings.cpp)")
                                                 .arg(users.join(QStringLiteral(", ")))));
    }

    // The three guards themselves, on a small tree.
    void guardsFindStrays_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("declares");
        QTest::addColumn<bool>("literal");
        QTest::newRow("raw-read") << QByteArray("bool b = QSettings().value(k).toBool();\n") << true << false << false;
        QTest::newRow("raw-literal") << QByteArray("bool b = QSettings().value(QStringLiteral(\"general/x\"), true).toBool();\n")
                                     << true << false << true;
        QTest::newRow("road-read") << QByteArray("bool b = FhSettings::value(FhSettingKeys::general::darktheme);\n")
                                   << false << false << false;
        QTest::newRow("own-key") << QByteArray("const FhSettingKey<bool> mine{QStringLiteral(\"x/y\"), true};\n")
                                 << false << true << false;
        QTest::newRow("own-family") << QByteArray("inline const FhSettingFamily<int> f = {QStringLiteral(\"x/\")};\n")
                                    << false << true << false;
        QTest::newRow("own-list-key") << QByteArray("FhSettingKey<QList<QVariantMap>> sizes{QStringLiteral(\"a/s\")};\n")
                                      << false << true << false;
        QTest::newRow("list-of-keys") << QByteArray("const QList<FhSettingKey<QString>> keys = {general::skin_dir};\n")
                                      << false << false << false;
        QTest::newRow("key-parameter") << QByteArray("bool read(const FhSettingKey<bool> &key);\n") << false << false << false;
        QTest::newRow("literal-other-store") << QByteArray("file.setValue(\"shortcuts/open\", v);\n") << false << false << true;
        QTest::newRow("group-literal") << QByteArray("s.beginGroup(QLatin1String(\"google_oauth/\"));\n") << false << false << true;
        QTest::newRow("resource-path") << QByteArray("QIcon i(QStringLiteral(\":/images/a.png\"));\n") << false << false << false;
        QTest::newRow("comment") << QByteArray("// QSettings().value(\"a/b\") was here\n") << false << false << true;
    }
    void guardsFindStrays()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, raw);
        QFETCH(bool, declares);
        QFETCH(bool, literal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("src/ui/a.cpp"), content);
        // The header and the road may do what nobody else does.
        writeFile(dir.filePath("src/common/fhsettingkeys.h"),
                  "inline const FhSettingKey<bool> k{QStringLiteral(\"a/b\"), true};\n");
        writeFile(dir.filePath("src/ui/shell/fhsettings.h"), "QSettings().value(key.name);\n");
        const QString src = dir.filePath("src");
        const QStringList file{QStringLiteral("ui/a.cpp")};
        QCOMPARE(rawStoreUsers(src), raw ? file : QStringList());
        QCOMPARE(keyDeclarers(src), declares ? file : QStringList());
        QCOMPARE(keyLiteralUsers(src), literal ? file : QStringList());
    }

    // Every setting of the program goes through its one key and the one road.
    void settingsGoThroughTheirKeys_data()
    {
        QTest::addColumn<int>("guard");
        QTest::newRow("no-raw-store") << 0;
        QTest::newRow("keys-declared-once") << 1;
        QTest::newRow("no-stored-name-outside-header") << 2;
    }
    void settingsGoThroughTheirKeys()
    {
        QFETCH(int, guard);
        const QString src = QStringLiteral(HALVORA_SOURCE_DIR "/src");
        const QStringList strays = guard == 0 ? rawStoreUsers(src) : guard == 1 ? keyDeclarers(src) : keyLiteralUsers(src);
        QVERIFY2(strays.isEmpty(), qPrintable(QStringLiteral("read and write settings through a key of %1 and "
                                                             "FhSettings (ui/shell/fhsettings.h): %2")
                                                  .arg(keysHeader, strays.join(QStringLiteral(", ")))));
    }
};

QTEST_GUILESS_MAIN(tst_SettingsReads)
#include "tst_settingsreads.moc"
