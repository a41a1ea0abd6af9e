// Installing the built-in skins, components, templates and libraries into the
// user's folders, with a private data home per test.

#include "fhbuiltincontent.h"
#include "fhfolderoptions.h"
#include "fhsettingkeys.h"
#include "htmltemplate.h"
#include "skinfunctions.h"
#include "uitestsupport.h"

#include <QDateTime>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every file below the folder with its modification time, relative names.
QMap<QString, QDateTime> filesBelow(const QString &root)
{
    // Keyed by path relative to the root, so two snapshots compare equal when the same names carry
    // the same times. An added, removed or rewritten file makes them differ.
    QMap<QString, QDateTime> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), QFileInfo(path).lastModified());
    }
    return files;
}

// Creates missing parent folders first, so a test can write into a folder that no install has made
// yet. A failed open is recorded as a test failure but returns from this helper alone; the calling
// test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each test installs into a throwaway home, then checks three things against each other: the
// report or return value, the files on disk and the stored version setting. The tests share the
// process environment, the settings and the current folder options, so they depend on init()
// resetting all three.
class TstFhBuiltinContent : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. With the
    // settings cleared no installed version is on record, so the first install in a test counts as
    // a version change.
    void init()
    {
        m_settings.clear();
        // The new folder is created before reset() deletes the previous one, so the two homes
        // never share a path.
        m_home.reset(new QTemporaryDir);
        qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
        FhFolderOptions::setCurrent({});
    }

    // Runs that start at once on a fresh shared home: one installs, the
    // others wait for it and find the content there.
    void runsAtOnceOnAFreshHomeInstallOnce()
    {
        std::vector<pid_t> children;
        for (int i = 0; i < 6; ++i) {
            // The child inherits the environment and the settings set up by init(), so all six
            // processes work on the same home.
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                const FhInstallReport report = installBuiltinContent("20014");
                const bool whole = QFileInfo::exists(htmlTemplateDir("html5").filePath("normal.fht"))
                                   && QFileInfo::exists(skinDir(false).filePath("plain.fhsk"));
                // The report lives in the child's memory, so the outcome travels in the exit code:
                // 3 for missing content, 1 for having copied the templates, 0 for finding them
                // there. _exit() skips destructors, so the child's copy of m_home does not delete
                // the shared folder, and the child never runs on into the remaining tests.
                _exit(!whole ? 3 : report.templatesCopied ? 1 : 0);
            }
            children.push_back(child);
        }
        int installed = 0;
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QVERIFY2(WEXITSTATUS(status) != 3, "a run found the content missing");
            // With code 3 ruled out above, the sum counts the installers: one child returning 1
            // and five returning 0 give 1. Two children copying would give 2.
            installed += WEXITSTATUS(status);
        }
        QCOMPARE(installed, 1);
        // The parent installed nothing itself, so this value must have reached the settings
        // storage from a child.
        QCOMPARE(QSettings().value(FhSettingKeys::install::version.name).toString(), QStringLiteral("20014"));
    }

    // Without a home that can be written (a read-only container, HOME
    // elsewhere) the program's own content is read: a built-in skin, the
    // templates and the libraries are still found.
    void noWritableHomeReadsTheProgramsOwn()
    {
        // A path below a regular file cannot be created by any user, root included. Removing write
        // permission from a folder would not stop root.
        writeFile(m_home->filePath("file"), "a file, not a folder");
        qputenv("XDG_DATA_HOME", m_home->filePath("file/data").toLocal8Bit());
        const FhInstallReport report = installBuiltinContent("20014");
        QVERIFY(report.readFromProgram);
        QVERIFY(QFileInfo::exists(skinDir(false).filePath("plain.fhsk")));
        QVERIFY(QFileInfo::exists(skinDir(true).filePath("plain_vr.fhsk")));
        QVERIFY(QFileInfo::exists(htmlTemplateDir("html5").filePath("normal.fht")));
        QVERIFY(!htmlTemplateDir(FhBuiltinContent::librariesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        // A home that holds the content is read as before.
        qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
        // Back to default folder options, as in init(), so nothing set during the first half
        // decides where the second install looks.
        FhFolderOptions::setCurrent({});
        QVERIFY(!installBuiltinContent("20014").readFromProgram);
        QVERIFY(skinDir(false).absolutePath().startsWith(m_home->path()));
    }

    // The rows follow one rule: files are copied when an update is asked for or the folder is
    // empty. A single user file is enough to make it count as filled.
    void copySkinsLeavesAFilledFolderAlone_data()
    {
        QTest::addColumn<bool>("vr");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("userFile");
        QTest::addColumn<bool>("copied");
        QTest::newRow("empty-folder-gets-them") << false << false << false << true;
        QTest::newRow("filled-folder-alone") << false << false << true << false;
        QTest::newRow("update-copies-beside-user-file") << false << true << true << true;
        QTest::newRow("vr-empty-folder") << true << false << false << true;
        QTest::newRow("vr-filled-folder-alone") << true << false << true << false;
    }
    void copySkinsLeavesAFilledFolderAlone()
    {
        QFETCH(bool, vr);
        QFETCH(bool, update);
        QFETCH(bool, userFile);
        QFETCH(bool, copied);
        const QDir folder = skinDir(vr);
        // Checked before anything is written, so a wrongly resolved folder stops the test instead
        // of putting files into a real user's home.
        QVERIFY(folder.absolutePath().startsWith(m_home->path()));
        if (userFile)
            writeFile(folder.filePath("mine.fhsk"), "the user's own skin");
        QCOMPARE(copyBuiltinSkins(update, vr), copied);
        const QString builtin = vr ? "plain_vr.fhsk" : "plain.fhsk";
        // Disk and return value must agree: in the rows that expect no copy, the built-in skin has
        // to be absent.
        QCOMPARE(folder.exists(builtin), copied);
        if (userFile) {
            QFile mine(folder.filePath("mine.fhsk"));
            QVERIFY(mine.open(QIODevice::ReadOnly));
            QCOMPARE(mine.readAll(), QByteArray("the user's own skin"));
        }
    }

    // The program's own skins reach the user's folders on the first start.
    void firstStartInstallsEveryBuiltinSkin_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"skins/venis.fhsk", "skins/feather_box.fhsk", "skins/feather_orb.fhsk",
                              "skins/material_index.fhsk", "skins/material_dart.fhsk", "skins/material_dusk.fhsk",
                              "skins/neto.fhsk", "vrskins/venis_vr.fhsk", "vrskins/feather_vr.fhsk"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void firstStartInstallsEveryBuiltinSkin()
    {
        QFETCH(QString, file);
        installBuiltinContent("20014");
        // The prefix picks the target folder: "vrskins/venis_vr.fhsk" gives vr = true and is
        // looked up as venis_vr.fhsk in skinDir(true), while the full relative path still names
        // the resource to compare with.
        const bool vr = file.startsWith("vrskins/");
        const QString installed = skinDir(vr).filePath(QFileInfo(file).fileName());
        QVERIFY2(QFileInfo::exists(installed), qPrintable(installed));
        QFile copy(installed), builtin(":/resources/" + file);
        QVERIFY(copy.open(QIODevice::ReadOnly) && builtin.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), builtin.readAll());
    }

    // The acknowledgements name every script library that tours carry.
    void legalPageNamesEveryLibrary()
    {
        QFile legal(":/resources/legal.html");
        QVERIFY(legal.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(legal.readAll());
        // Read from the source tree through a path fixed at build time, so that tree must be
        // present when the test runs.
        QFile packages(QStringLiteral(HALVORA_SOURCE_DIR "/resources/libraries/package.json"));
        QVERIFY(packages.open(QIODevice::ReadOnly));
        const QJsonObject deps = QJsonDocument::fromJson(packages.readAll()).object().value("dependencies").toObject();
        // Unparsable JSON also ends up as an empty object here, and the loop below would then pass
        // without checking anything.
        QVERIFY(!deps.isEmpty());
        for (auto it = deps.begin(); it != deps.end(); ++it) {
            // The parentheses are part of the match, so a library whose name is contained in a
            // longer one still needs its own entry.
            QVERIFY2(page.contains("(" + it.key() + ")"), qPrintable(it.key()));
            // The version must appear on the page exactly as package.json writes it, so changing a
            // dependency's version means changing the legal page too.
            QVERIFY2(page.contains(it.value().toString()), qPrintable(it.key() + " " + it.value().toString()));
        }
        for (const char *name : {"Qt 6", "zlib", "Symbola", "Built-in tour skins", "Skin component library"})
            QVERIFY2(page.contains(name), name);
    }

    // The component library lands in its category folders.
    void firstStartInstallsTheComponentLibrary()
    {
        installBuiltinContent("20014");
        const QDir components(skinComponentsDir().filePath(FhBuiltinContent::componentsFolder()));
        // Names are spelled out because the walk below starts from the carried resources and could
        // not notice a file dropped from them.
        for (const char *f : {"Venis/info.json", "Venis/button_fullscreen.fhskc", "Venis/fullscreen.svg", "Venis/fullscreen_o.svg",
                              "Feather/hotspot_node.fhskc", "Material/thumbnail_menu.fhskc", "Misc/loading_indicator.fhskc",
                              "Misc/fullscreen_a.svg", "Misc/loading_dots.json"})
            QVERIFY2(components.exists(f), f);
        // All of it, as carried.
        const QString carried = QStringLiteral(":/resources/skincomponents");
        QDirIterator it(carried, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString name = QDir(carried).relativeFilePath(it.next());
            QFile copy(components.filePath(name)), builtin(it.filePath());
            QVERIFY2(copy.open(QIODevice::ReadOnly) && builtin.open(QIODevice::ReadOnly), qPrintable(name));
            QVERIFY2(copy.readAll() == builtin.readAll(), qPrintable(name));
            ++files;
        }
        // Guards against a walk that finds few files or none, which would otherwise pass without
        // comparing much.
        QVERIFY(files > 100);
    }

    // Two starts in a fresh home: the first installs everything, the second
    // copies nothing.
    void secondStartCopiesNothing()
    {
        const FhInstallReport first = installBuiltinContent("20014");
        QVERIFY(first.versionChanged);
        QVERIFY(first.skinsCopied && first.vrSkinsCopied && first.componentsCopied && first.templatesCopied);
        QCOMPARE(QSettings().value(FhSettingKeys::install::version.name).toString(), QStringLiteral("20014"));
        const QString templates = htmlTemplateDir(QString()).absolutePath();
        const QString components = skinComponentsDir().filePath(FhBuiltinContent::componentsFolder());
        QVERIFY(QFileInfo::exists(templates + "/html5/normal.fht"));
        QVERIFY(QFileInfo::exists(templates + "/html5/fhpkg.fht"));
        QVERIFY(QFileInfo(templates + "/3rdparty").isDir());
        QVERIFY(QFileInfo::exists(components + "/Basic/button.fhskc"));
        QVERIFY(QFileInfo::exists(skinDir(false).filePath("plain.fhsk")));

        // Covers the whole home, not just the folders named above, so a stray write elsewhere in
        // it shows as well.
        const QMap<QString, QDateTime> before = filesBelow(m_home->path());
        // Waits for more than a second, so that even file times kept in whole seconds would differ
        // after a rewrite.
        QTest::qWait(1100); // a copy would show as a newer time
        const FhInstallReport second = installBuiltinContent("20014");
        QVERIFY(!second.versionChanged);
        QVERIFY(!second.skinsCopied && !second.vrSkinsCopied && !second.componentsCopied && !second.templatesCopied);
        QCOMPARE(filesBelow(m_home->path()), before);
    }

    // Two different version strings stand for two builds; the second install must report a change
    // although all folders are already filled.
    void newBuildSynchronisesWithoutTouchingUserFiles()
    {
        installBuiltinContent("20013");
        const QString templates = htmlTemplateDir(QString()).absolutePath();
        writeFile(templates + "/html5/custom.fht", "my own template");
        writeFile(skinDir(false).filePath("mine.fhsk"), "mine");
        // An installed copy older than the program: the update brings it back.
        QFile::remove(skinDir(false).filePath("plain.fhsk"));
        // The skin folder still holds mine.fhsk, so it counts as filled, and the removed
        // plain.fhsk returns because the version changed.
        const FhInstallReport report = installBuiltinContent("20014");
        QVERIFY(report.versionChanged && report.skinsCopied && report.templatesCopied && report.componentsCopied);
        QVERIFY(QFileInfo::exists(skinDir(false).filePath("plain.fhsk")));
        QVERIFY(QFileInfo::exists(templates + "/html5/custom.fht"));
        QVERIFY(QFileInfo::exists(skinDir(false).filePath("mine.fhsk")));
        QCOMPARE(QSettings().value(FhSettingKeys::install::version.name).toString(), QStringLiteral("20014"));
    }

    // The same version is installed twice, so the copy must be triggered by the missing folder and
    // not by the version.
    void deletedTemplatesComeBackWithoutAnUpdate()
    {
        installBuiltinContent("20014");
        QDir templates = htmlTemplateDir(QString());
        QVERIFY(templates.removeRecursively());
        const FhInstallReport report = installBuiltinContent("20014");
        QVERIFY(!report.versionChanged);
        QVERIFY(report.templatesCopied);
        QVERIFY(QFileInfo::exists(htmlTemplateDir("html5").filePath("normal.fht")));
    }

    void emptyComponentsFolderIsFilled()
    {
        installBuiltinContent("20014");
        QDir components = skinComponentsDir();
        // Moves into the library's own subfolder and must succeed before the loop below, which
        // deletes every folder it finds at this place.
        QVERIFY(components.cd(FhBuiltinContent::componentsFolder()));
        // Every category folder goes, the built-in ones and the stand-in's.
        for (const QString &category : components.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(QDir(components.filePath(category)).removeRecursively());
        const FhInstallReport report = installBuiltinContent("20014");
        QVERIFY(report.componentsCopied);
        // The QDir holds a path and exists() asks the disk again, so files installed after it was
        // set up are seen.
        QVERIFY(components.exists("Basic/button.fhskc"));
        QVERIFY(components.exists("Venis/button_fullscreen.fhskc"));
    }

private:
    // Lives as long as the test object and so spans all tests, which is why init() has to clear
    // it.
    FhTest::IsolatedSettings m_settings;
    // A pointer, so init() can swap in a new folder; destroying a QTemporaryDir removes its folder
    // and contents.
    std::unique_ptr<QTemporaryDir> m_home;
};

// Runs with a core application and no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TstFhBuiltinContent)
#include "tst_fhbuiltincontent.moc"
