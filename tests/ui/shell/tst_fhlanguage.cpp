// Where translations are looked for, and the texts that follow the language.

#include "fhlanguage.h"
#include "uitestsupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QVERIFY inside a helper returns from the helper alone: the test is marked as failed, but the
// caller goes on. Missing parent folders are created first, since open() makes none.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// The search goes from the folder beside the program to the user's data folder and then to the
// built-in resources. init() and cleanup() reset the first two around each test.
class TstFhLanguage : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_settings.clear();
        // Replacing the object deletes the folder of the test before, files included. The variable
        // set next must point at the new folder before a search runs.
        m_data.reset(new QTemporaryDir);
        qputenv("XDG_DATA_HOME", m_data->path().toLocal8Bit());
    }
    // This folder lies beside the test program, outside the temporary one, so it would outlive the
    // test and win the search in the next.
    void cleanup() { QDir(besideProgram()).removeRecursively(); }

    // Has to stay the first test: the texts are global to the process and remain filled once
    // retranslateGlobals() has run.
    void textsAreEmptyBeforeTheFirstSetUp()
    {
        QCOMPARE(cubeFaceNames(), QStringList(6, QString()));
        QCOMPARE(interfaceLanguage(), QString());
        retranslateGlobals();
        QCOMPARE(cubeFaceNames(), (QStringList{"Front", "Right", "Back", "Left", "Up", "Down"}));
        QCOMPARE(currentLanguageName(), QStringLiteral("English"));
    }

    void hasTranslationFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("has");
        QTest::newRow("other-names-only") << QStringList{"other.qm", "halvora.ts"} << false;
        QTest::newRow("one-translation") << QStringList{"halvora_fr.qm"} << true;
        QTest::newRow("empty-folder") << QStringList() << false;
    }
    void hasTranslationFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, has);
        QTemporaryDir dir;
        for (const QString &name : files)
            touch(dir.filePath(name));
        // The slot of the same name hides the free function, so the :: is needed to reach it.
        QCOMPARE(::hasTranslationFiles(dir.path()), has);
        QVERIFY(!::hasTranslationFiles(dir.filePath("missing")));
    }

    void builtinTranslationsNeedNoFolder()
    {
        QVERIFY(!QFileInfo::exists(besideProgram()));
        QCOMPARE(findTranslationFiles(), QStringLiteral(":/translations"));
        QVERIFY(::hasTranslationFiles(":/translations"));
        for (const char *name : {"halvora_empty.qm", "halvora_de.qm", "halvora_he.qm"})
            QVERIFY2(QFileInfo::exists(QStringLiteral(":/translations/") + name), name);
        QCOMPARE(QFileInfo(":/translations/halvora_empty.qm").size(), qint64(16));
    }

    void searchOrder_data()
    {
        QTest::addColumn<QString>("besideFile");  // under the program's "translations"
        QTest::addColumn<QString>("userFile");    // under the user's "FernhollowSoftware/translations"
        QTest::addColumn<QString>("expected");    // "beside", "user" or the built-in folder
        QTest::newRow("beside-wins") << "halvora_de.qm" << "halvora_de.qm" << "beside";
        // "other.qm" does create the folder beside the program, so it is the file's name that
        // makes the search pass it by.
        QTest::newRow("beside-other-names-ignored") << "other.qm" << "halvora_de.qm" << "user";
        QTest::newRow("neither-gives-builtin") << "other.qm" << "" << ":/translations";
    }
    void searchOrder()
    {
        QFETCH(QString, besideFile);
        QFETCH(QString, userFile);
        QFETCH(QString, expected);
        const QString user = m_data->path() + "/FernhollowSoftware/translations";
        touch(besideProgram() + '/' + besideFile);
        if (!userFile.isEmpty())
            touch(user + '/' + userFile);
        const QString want = expected == "beside" ? besideProgram() : expected == "user" ? user : expected;
        QCOMPARE(findTranslationFiles(), want);
    }

    void languagePathSettingIsReturnedAsItIs()
    {
        // No folder is made for this path, and it still comes back: the setting replaces the
        // search and is not checked.
        QSettings().setValue("general/languagepath", "/no/translations/here");
        QCOMPARE(findTranslationFiles(), QStringLiteral("/no/translations/here"));
    }

private:
    static QString besideProgram() { return QCoreApplication::applicationDirPath() + "/translations"; }
    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_data;
};

QTEST_GUILESS_MAIN(TstFhLanguage)
#include "tst_fhlanguage.moc"
