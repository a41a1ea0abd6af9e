// The real application object, each case in a process of its own with a
// private home, configuration, data and temporary folder: the test runs
// itself with "--child <case>", the child builds HalvoraApplication, answers
// its boxes by clicking and prints what it saw as JSON; the parent then also
// reads back the settings and files the child left.

#include "fhbuiltincontent.h"
#include "fhdefaultshortcuts.h"
#include "fhlanguage.h"
#include "fhmessageboxasker.h"
#include "fhtilecache.h"
#include "halvoraapplication.h"
#include "uitestsupport.h"

#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

// ---- the child side ------------------------------------------------------

QStringList g_log;
// Holds one object per box in the order the boxes were answered. It goes into the report while the
// application object still lives, unlike g_log, which is read after the object is gone.
QJsonArray g_boxes;

// The message type is dropped, so a warning and a debug line look alike in the log and the tests
// can match on text only.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_log.append(text);
}

// Every asker request becomes the real box; the next scripted answer (a
// button text, "OK" when the script is used up) is clicked in it.
FhAsker::Button clickThrough(const FhAsker::Request &request)
{
    // Static, so the script is split at the first box and each later box takes the next entry:
    // "No,Yes" answers two boxes. An unset or empty variable gives an empty list, which means OK
    // throughout. A button text holding a comma cannot be scripted.
    static QStringList answers = qEnvironmentVariable("HALVORA_TEST_ANSWERS").split(',', Qt::SkipEmptyParts);
    const QString answer = answers.isEmpty() ? QStringLiteral("OK") : answers.takeFirst();
    QJsonObject seen;
    // Set up before ask(), because the box is dealt with while ask() is still running. The lambda
    // writes to seen and reads answer by reference; both outlive the call.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
        // A modal that is no QMessageBox still gets its click, but its record then holds only
        // "clicked".
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen.insert("title", box->windowTitle());
            seen.insert("text", box->text());
            seen.insert("parented", box->parentWidget() != nullptr);
        }
        FhTest::clickButton(modal, answer);
    });
    const FhAsker::Button result = FhMessageBoxAsker::ask(request);
    seen.insert("clicked", answer);
    g_boxes.append(seen);
    return result;
}

QJsonArray toJson(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// The settings a case starts with come from the parent as JSON and are
// stored here under the program's names before the application exists.
void storeStartSettings()
{
    // A default-constructed QSettings finds its file by these two names, so they are set first.
    // Both setters are static and need no application object.
    QCoreApplication::setOrganizationName("FernhollowSoftware");
    QCoreApplication::setApplicationName("Halvora");
    // A missing or unreadable variable parses to an empty object: nothing is stored and what an
    // earlier run left stays as it was.
    const QJsonObject start = QJsonDocument::fromJson(qgetenv("HALVORA_TEST_SETTINGS")).object();
    QSettings settings;
    for (auto it = start.begin(); it != start.end(); ++it)
        settings.setValue(it.key(), it.value().toVariant());
}

// Message handler, asker and settings are all in place before the application is constructed,
// because start-up itself logs, may show a box and reads the settings. The caller has checked that
// argv[2] exists. Each case writes the same common report; "backups" and "lock" add their own
// values.
int runChild(int argc, char **argv)
{
    const QString which = QString::fromLatin1(argv[2]);
    qInstallMessageHandler(captureMessages);
    FhAsker::setHandler(&clickThrough);
    storeStartSettings();
    QJsonObject out;
    {
        // Lives in a block of its own so that its destructor has run before the code below looks
        // at the instance pointer, the settings and the log.
        HalvoraApplication app(argc, argv);
        out.insert("instance", HalvoraApplication::instance() == &app);
        out.insert("services", FhApplicationServices::instance() == &app);
        out.insert("organization", app.organizationName());
        out.insert("domain", app.organizationDomain());
        out.insert("application", app.applicationName());
        out.insert("version", app.applicationVersion());
        out.insert("language", interfaceLanguage());
        out.insert("languageName", currentLanguageName());
        out.insert("languageFolder", app.languageSetup().folder);
        out.insert("rightToLeft", app.layoutDirection() == Qt::RightToLeft);
        out.insert("cubeFaces", toJson(cubeFaceNames()));
        out.insert("categories", toJson(app.shortcuts().categories()));
        out.insert("shortcutCount", int(app.shortcuts().entries().size()));
        // The title follows the interface language ("Neues Projekt" under de_DE), while the
        // look-up goes by the untranslated identifier.
        out.insert("newProjectTitle", app.shortcuts().entry("Main_NewProject")->title);
        out.insert("newProjectKey", app.shortcuts().sequenceOf("Main_NewProject").toString());
        QStringList maps;
        for (const QJsonValue &map : app.getJsonConfig("default-maps").toArray())
            maps << map.toObject().value("title").toString();
        out.insert("maps", toJson(maps));
        // Undefined is not the same as JSON null: the test asks that an unknown name yields no
        // value at all.
        out.insert("unknownConfigUndefined", app.getJsonConfig("unknown").isUndefined());
        // Qt font ids are -1 on failure, so the id is checked before the families are asked for.
        out.insert("symbolFont", app.symbolFontId() >= 0
                                     && QFontDatabase::applicationFontFamilies(app.symbolFontId()).contains("Symbola"));
        out.insert("unloadImages", FhTileCache::instance().unloadImages());
        out.insert("swapFile", FhTileCache::instance().swapFileName());
        out.insert("lockFile", app.lockFile()->fileName());
        out.insert("darkPalette", app.palette().color(QPalette::Window) == QColor(53, 53, 53));
        const FhInstallReport &report = app.installReport();
        // The position in the array is all that tells these flags apart in the parent, so a new
        // flag belongs at the end and in the expected arrays of secondStartCopiesNothing.
        out.insert("installed", QJsonArray{report.versionChanged, report.skinsCopied, report.vrSkinsCopied,
                                           report.componentsCopied, report.templatesCopied});

        // Other names, such as "start", match neither branch and give the common report alone.
        if (which == QLatin1String("backups")) {
            QStringList files, projects;
            bool backupProject = false;
            // Fills its three arguments by reference. The boxes it shows go through clickThrough,
            // so the scripted answers decide what comes back.
            app.checkRestoreBackupProject(files, projects, backupProject);
            out.insert("backupFiles", toJson(files));
            out.insert("backupProjects", toJson(projects));
            out.insert("backupProject", backupProject);
        } else if (which == QLatin1String("lock")) {
            // A timeout of 0 tries once without waiting. The lock is then held until the
            // application object is destroyed, so the existence check below sees the file while it
            // is in use.
            out.insert("locked", app.lockFile()->tryLock(0));
            out.insert("lockExists", QFileInfo::exists(app.lockFile()->fileName()));
        }
        out.insert("boxes", g_boxes);
    }
    out.insert("instanceAfter", HalvoraApplication::instance() == nullptr);
    // What the settings hold once the application object is gone.
    QSettings settings;
    QJsonObject after;
    // allKeys() returns full paths such as "general/shortcuts", so the parent looks values up by
    // flat names and not by nested groups.
    for (const QString &key : settings.allKeys())
        after.insert(key, QJsonValue::fromVariant(settings.value(key)));
    out.insert("after", after);
    // The JSON alone cannot show this: toObject() on a missing key gives an empty object too, just
    // like a stored empty map. The stored type tells the two apart.
    out.insert("shortcutsStored", settings.value("general/shortcuts").metaType().id() == QMetaType::QVariantMap);
    // Taken this late so that messages logged during the destructor are included.
    out.insert("log", toJson(g_log));
    // Compact JSON has no line breaks, so the report is a single line and the parent can take the
    // last line of the output.
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    // The exit code says nothing about the case; the parent judges the report alone.
    return 0;
}

// ---- the parent side -----------------------------------------------------

// A private home for one or more children: configuration, data and
// temporary folders of their own.
class ChildHome
{
public:
    // The folders exist before a child starts, and QTemporaryDir removes them with this object, so
    // files a child left must be checked while the ChildHome is alive.
    ChildHome()
    {
        for (const char *sub : {"home", "config", "data", "tmp"})
            QDir(m_dir.path()).mkpath(sub);
    }
    QString path(const QString &sub) const { return m_dir.path() + '/' + sub; }
    // This is where QSettings puts its native file on Unix: below XDG_CONFIG_HOME, the
    // organization as folder and the application as file name.
    QString settingsFile() const { return path("config/FernhollowSoftware/Halvora.conf"); }
    // Settings the next children start with (added to what earlier ones left).
    void setSettings(const QVariantMap &values) { m_start = QJsonObject::fromVariantMap(values); }

    // Blocks until the child has ended. An empty object means that it timed out or printed no
    // readable report. Calling it again on the same home is a restart, since the folders keep
    // their content.
    QJsonObject run(const QString &which, const QStringList &answers = {}) const
    {
        QProcess child;
        // Starts from the parent's environment so that things like library paths still reach the
        // child; only the entries below are replaced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        // Qt takes its temporary folder from TMPDIR, which is what brings the swap file into this
        // home.
        env.insert("TMPDIR", path("tmp"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Debug output of the default category is switched on whatever the machine's own logging
        // configuration says, so the log checks do not depend on it.
        env.insert("QT_LOGGING_RULES", "default.debug=true");
        // Joined with the separator that clickThrough splits at; no answers become an empty string
        // and so OK for each box.
        env.insert("HALVORA_TEST_ANSWERS", answers.join(','));
        env.insert("HALVORA_TEST_SETTINGS", QString::fromUtf8(QJsonDocument(m_start).toJson(QJsonDocument::Compact)));
        env.remove("LANG");
        // LC_ALL outranks LANG, so it has to go for the "C" below to count. The language row
        // without a setting depends on that locale.
        env.remove("LC_ALL");
        env.insert("LANG", "C");
        child.setProcessEnvironment(env);
        // Starts this same executable; main() sees "--child" and runs the case in place of the
        // tests.
        child.start(QCoreApplication::applicationFilePath(), {"--child", which});
        // Allows one minute. After kill() the second wait collects the process, so the QProcess is
        // not destroyed with a child still running.
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            return {};
        }
        // Without trimmed() the closing newline would make the last split element empty. Taking
        // the last line lets other output come before the report.
        const QByteArray output = child.readAllStandardOutput().trimmed();
        const QJsonObject result = QJsonDocument::fromJson(output.split('\n').last()).object();
        // Shows both streams of a child that gave no report, since the caller's failed comparison
        // would not tell why.
        if (result.isEmpty())
            qWarning().noquote() << "child said:" << output << child.readAllStandardError();
        return result;
    }

private:
    QTemporaryDir m_dir;
    // Stays set between runs and is stored anew by each child. A test of what the file itself
    // keeps must first clear it with setSettings({}).
    QJsonObject m_start;
};

// A missing or non-array value gives an empty list, so a broken report fails a comparison and does
// not crash the test.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &v : value.toArray())
        list << v.toString();
    return list;
}

// Compares the beginning of a line only, so "Language not found in '" matches whatever folder
// follows.
bool logHas(const QJsonObject &result, const QString &start)
{
    for (const QString &line : strings(result.value("log")))
        if (line.startsWith(start))
            return true;
    return false;
}

} // namespace

// Each case creates its own ChildHome and the class has no members, so cases can run singly and in
// any order.
class TstHalvoraApplication : public QObject
{
    Q_OBJECT
private slots:
    void freshStart()
    {
        ChildHome home;
        const QJsonObject r = home.run("start");
        // Checked first: on an empty report the values below would read as false, 0 or "" and hide
        // the real cause.
        QVERIFY(!r.isEmpty());
        QVERIFY(r.value("instance").toBool());
        QVERIFY(r.value("services").toBool());
        QCOMPARE(r.value("organization").toString(), QStringLiteral("FernhollowSoftware"));
        QCOMPARE(r.value("domain").toString(), QStringLiteral("halvora.example"));
        QCOMPARE(r.value("application").toString(), QStringLiteral("Halvora"));
        QCOMPARE(r.value("version").toString(), QStringLiteral("7.0.7"));
        // An exact count, so adding or removing a shortcut means changing this number too.
        QCOMPARE(r.value("shortcutCount").toInt(), 162);
        QCOMPARE(r.value("newProjectKey").toString(), QStringLiteral("Ctrl+N"));
        QCOMPARE(strings(r.value("maps")), (QStringList{"World Map", "World Map Topo"}));
        QVERIFY(r.value("unknownConfigUndefined").toBool());
        QVERIFY(r.value("symbolFont").toBool());
        QVERIFY(r.value("darkPalette").toBool());
        QVERIFY(!r.value("unloadImages").toBool());
        // Only the beginning is compared, as the rest of the name differs from run to run.
        QVERIFY(r.value("swapFile").toString().startsWith(home.path("tmp") + "/fhimage_temp."));
        QCOMPARE(r.value("lockFile").toString(), home.path("config") + "/FernhollowSoftware/Halvora.lock");
        QVERIFY(r.value("boxes").toArray().isEmpty());
        QVERIFY(r.value("instanceAfter").toBool());
        // The shortcut registry writes its (empty) overrides at exit.
        QVERIFY(QFileInfo::exists(home.settingsFile()));
        const QJsonObject after = r.value("after").toObject();
        QVERIFY(r.value("shortcutsStored").toBool());
        QVERIFY(after.value("general/shortcuts").toObject().isEmpty());
        // toString() gives an empty string for a JSON number, so this also holds the version to
        // being stored as text.
        QCOMPARE(after.value("install/version").toString(), QStringLiteral("20014"));
    }

    void settingsBeforeStart_data()
    {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("unloadImages");
        // With the flag set, "v", the version 7.0.7 and a dot go in front of the plain domain.
        QTest::newRow("per-version-domain") << QVariantMap{{"settingsfile/includeversion", true}}
                                            << "v7.0.7.halvora.example" << false;
        QTest::newRow("unload-images") << QVariantMap{{"general/cacheunloadimages", 1}} << "halvora.example" << true;
    }
    void settingsBeforeStart()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(QString, domain);
        QFETCH(bool, unloadImages);
        ChildHome home;
        home.setSettings(settings);
        const QJsonObject r = home.run("start");
        QCOMPARE(r.value("domain").toString(), domain);
        QCOMPARE(r.value("unloadImages").toBool(), unloadImages);
    }

    void languages_data()
    {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("logged");
        // The setting names a country too, and the reported language keeps it: de_DE, not de.
        QTest::newRow("german-by-qt-search") << QVariantMap{{"general/language", "de_DE"}} << "de_DE" << "Vorne"
                                             << "Hauptmenü" << false << "";
        QTest::newRow("unknown-stays-english") << QVariantMap{{"general/language", "xx"}} << "en" << "Front"
                                               << "Main Menu" << false << "Language not found in ':/translations'!";
        // The face name is translated but the category is still the English one, so the row
        // expects a mix of both.
        QTest::newRow("hebrew-right-to-left") << QVariantMap{{"general/language", "he"}} << "he" << "חזית"
                                              << "Main Menu" << true << "";
        // The expected text stops before the folder name, so the row holds whichever folder the
        // message names.
        QTest::newRow("no-setting-takes-locale-C") << QVariantMap() << "en" << "Front" << "Main Menu" << false
                                                   << "Language not found in '";
    }
    void languages()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(QString, language);
        QFETCH(QString, front);
        QFETCH(QString, category);
        QFETCH(bool, rightToLeft);
        QFETCH(QString, logged);
        ChildHome home;
        home.setSettings(settings);
        const QJsonObject r = home.run("start");
        QCOMPARE(r.value("language").toString(), language);
        QCOMPARE(r.value("languageFolder").toString(), QStringLiteral(":/translations"));
        QCOMPARE(strings(r.value("cubeFaces")).value(0), front);
        QCOMPARE(strings(r.value("cubeFaces")).size(), 6);
        QCOMPARE(strings(r.value("categories")).value(0), category);
        QCOMPARE(r.value("rightToLeft").toBool(), rightToLeft);
        QVERIFY(logHas(r, "Alternative language dir '" + home.path("data") + "/FernhollowSoftware/translations'"));
        // An empty expectation is turned round: the log must then hold no failed look-up. The
        // failure message prints the whole log.
        if (!logged.isEmpty())
            QVERIFY2(logHas(r, logged), qPrintable(strings(r.value("log")).join('\n')));
        else
            QVERIFY(!logHas(r, "Language not found"));
        if (language == QLatin1String("de_DE")) {
            QCOMPARE(r.value("languageName").toString(), QStringLiteral("Deutsch"));
            QCOMPARE(r.value("newProjectTitle").toString(), QStringLiteral("Neues Projekt"));
            QCOMPARE(strings(r.value("categories")), (QStringList{"Hauptmenü", "Betrachter", "Skin-Editor"}));
        }
    }

    // The language path replaces the search: a folder without the file
    // leaves the program in English although the built-in one exists.
    void languagePathReplacesTheSearch()
    {
        ChildHome home;
        // The folder exists but is empty, so it is the missing file that makes the look-up fail,
        // not a missing folder.
        QDir().mkpath(home.path("mytranslations"));
        home.setSettings({{"general/language", "de"}, {"general/languagepath", home.path("mytranslations")}});
        const QJsonObject r = home.run("start");
        QCOMPARE(r.value("languageFolder").toString(), home.path("mytranslations"));
        QCOMPARE(r.value("language").toString(), QStringLiteral("en"));
        QCOMPARE(strings(r.value("cubeFaces")).value(0), QStringLiteral("Front"));
        QVERIFY(logHas(r, "Language not found in '" + home.path("mytranslations") + "'!"));
    }

    // Settings of the group "general" written by one run are read by the next.
    void generalSettingsSurviveARestart()
    {
        ChildHome home;
        home.setSettings({{"general/language", "de_DE"}});
        QCOMPARE(home.run("start").value("language").toString(), QStringLiteral("de_DE"));
        // Nothing is handed to the second child, so its German can come only from the settings
        // file of the first.
        home.setSettings({});
        const QJsonObject second = home.run("start");
        QCOMPARE(second.value("language").toString(), QStringLiteral("de_DE"));
        QVERIFY(second.value("after").toObject().contains("general/shortcuts"));
        // The INI format of QSettings keeps keys without a group under [General], so a group
        // spelled "general" could be mixed up with it. The key must not come back under the
        // capital spelling.
        QVERIFY(!second.value("after").toObject().contains("General/language"));
    }

    void userTranslationsFolderIsFound()
    {
        ChildHome home;
        const QString folder = home.path("data") + "/FernhollowSoftware/translations";
        QDir().mkpath(folder);
        // The parent is the same executable as the child, so it can read the built-in catalogue
        // from its own resources.
        QVERIFY(QFile::copy(":/translations/halvora_de.qm", folder + "/halvora_de.qm"));
        home.setSettings({{"general/language", "de"}});
        const QJsonObject r = home.run("start");
        // German now exists both here and built in, so this shows that the user's folder wins.
        QCOMPARE(r.value("languageFolder").toString(), folder);
        QCOMPARE(r.value("language").toString(), QStringLiteral("de"));
    }

    void uncreatableSwapFileWarnsAndGoesOn()
    {
        ChildHome home;
        // The folder "missing/folder" is never created, so no file can be made from this template.
        // As none was made, the box text below has an empty name between its quotes.
        home.setSettings({{"tempfiles", home.path("missing/folder") + "/fhimage_temp.XXXXXX"}});
        const QJsonObject r = home.run("start");
        const QJsonArray boxes = r.value("boxes").toArray();
        QCOMPARE(boxes.size(), 1);
        const QJsonObject box = boxes.first().toObject();
        QCOMPARE(box.value("title").toString(), QStringLiteral("Image Cache"));
        QCOMPARE(box.value("text").toString(),
                 QStringLiteral("The image cache file '' cannot be created!\nPlease select a different directory "
                                "for the image cache in the settings!"));
        QVERIFY(!box.value("parented").toBool());
        // Start-up went on to the end.
        QCOMPARE(strings(r.value("maps")).size(), 2);
        QCOMPARE(r.value("after").toObject().value("install/version").toString(), QStringLiteral("20014"));
    }

    void backupOffersAreClicked_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("recordsLeft");
        // "No" to the first offer passes on to the second, "Yes" takes it: the file is two.bak and
        // both records are gone.
        QTest::newRow("no-then-yes") << QStringList{"No", "Yes"} << QStringList{"/b/two.bak"} << QStringList();
        // "Yes" to the first offer ends the questions: one box, one.bak, and record "2" stays for
        // a later start.
        QTest::newRow("yes-keeps-second") << QStringList{"Yes"} << QStringList{"/b/one.bak"} << QStringList{"2"};
    }
    void backupOffersAreClicked()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, files);
        QFETCH(QStringList, recordsLeft);
        ChildHome home;
        // Each record maps a key to a list of two: the project's path, then its backup's path.
        home.setSettings({{"general/autobackupprojects",
                           QVariantMap{{"1", QStringList{"/p/one.hlvr", "/b/one.bak"}},
                                       {"2", QStringList{"/p/two.hlvr", "/b/two.bak"}}}}});
        const QJsonObject r = home.run("backups", answers);
        const QJsonArray boxes = r.value("boxes").toArray();
        // Also catches a surplus box, which clickThrough would answer with OK once the script is
        // used up.
        QCOMPARE(boxes.size(), answers.size());
        QCOMPARE(boxes.first().toObject().value("title").toString(), QStringLiteral("Warning"));
        QVERIFY(boxes.first().toObject().value("text").toString().endsWith("for project 'one.hlvr'?"));
        QCOMPARE(strings(r.value("backupFiles")), files);
        QVERIFY(r.value("backupProject").toBool());
        QCOMPARE(r.value("after").toObject().value("general/autobackupprojects").toObject().keys(), recordsLeft);
    }

    // The lock is the user's own, beside the settings: a lock another
    // user's window holds in the shared temporary folder (or one a crash of
    // theirs left) does not take crash recovery away. It goes at exit.
    void lockIsTheUsersAndReleasedAtExit_data()
    {
        QTest::addColumn<bool>("otherInTemp");
        QTest::newRow("alone") << false;
        QTest::newRow("another-users-window-holds-the-temporary-folders-lock") << true;
    }
    void lockIsTheUsersAndReleasedAtExit()
    {
        QFETCH(bool, otherInTemp);
        ChildHome home;
        // Declared outside the condition so that the parent holds the lock for the whole run of
        // the child; it is let go when the test function returns.
        QLockFile other(home.path("tmp") + "/Halvora.lock");
        if (otherInTemp)
            QVERIFY(other.tryLock(0));
        const QJsonObject r = home.run("lock");
        QVERIFY(r.value("locked").toBool());
        QVERIFY(r.value("lockExists").toBool());
        QVERIFY(!r.value("lockFile").toString().startsWith(home.path("tmp")));
        // The child has ended by now, so the path it reported must have been cleared away by its
        // exit.
        QVERIFY(!QFileInfo::exists(r.value("lockFile").toString()));
    }

    // Two starts in a fresh home: the first installs the built-in content,
    // the second copies nothing.
    void secondStartCopiesNothing()
    {
        ChildHome home;
        const QJsonObject first = home.run("start");
        QCOMPARE(first.value("installed").toArray(), (QJsonArray{true, true, true, true, true}));
        const QString templates = home.path("data") + "/FernhollowSoftware/Halvora7/HtmlTemplates/html5/normal.fht";
        QVERIFY(QFileInfo::exists(templates));
        const QDateTime installed = QFileInfo(templates).lastModified();
        // Waits for more than a second so that a second copy would show even where file times are
        // kept in whole seconds.
        QTest::qWait(1100);
        const QJsonObject second = home.run("start");
        QCOMPARE(second.value("installed").toArray(), (QJsonArray{false, false, false, false, false}));
        QCOMPARE(QFileInfo(templates).lastModified(), installed);
    }
};

// The child branch comes before the QCoreApplication, because a process may hold only one
// application object and the child creates HalvoraApplication itself. The check for more than two
// arguments is what lets runChild read argv[2].
int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TstHalvoraApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_halvoraapplication.moc"
