// The start-up checks: crash-recovery offers, the update schedule and the
// swap-file warnings, with the asker answering from a script.

#include "fhasker.h"
#include "fhsettingkeys.h"
#include "fhrecoveryrecords.h"
#include "fhstartupchecks.h"
#include "uitestsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers questions in order from `answers` (Yes/No), records every request.
struct ScriptedAsker
{
    // The handler captures this, so the object has to stay where it was built while requests can
    // arrive. Build it before calling the function under test, since that call asks its questions
    // at once.
    explicit ScriptedAsker(QList<FhAsker::Button> answers = {})
    {
        // The queue is held through a shared pointer, so every copy of the handler takes from the
        // same list and an answer is used only once.
        auto queue = std::make_shared<QList<FhAsker::Button>>(std::move(answers));
        FhAsker::setHandler([this, queue](const FhAsker::Request &request) {
            asked.append(request);
            // The request is recorded before it is answered. Once the script runs out, the default
            // answer is given, so an extra question shows up in asked instead of failing on an
            // empty list.
            return queue->isEmpty() ? FhAsker::defaultAnswer(request) : queue->takeFirst();
        });
    }
    // Removes the handler, which would otherwise keep pointing at a destroyed object. It does not
    // bring back an earlier handler: after a nested asker ends, the outer one no longer answers.
    ~ScriptedAsker() { FhAsker::setHandler({}); }
    QList<FhAsker::Request> asked;
};

// The %1 takes the bare file name, not the path: a record for /p/first.hlvr is asked about as
// 'first.hlvr'.
const QString projectQuestion = QStringLiteral(
    "Halvora did not close correctly the last time you used it. Do you want to load the last auto-saved project "
    "file for project '%1'?");
const QString untitledQuestion = QStringLiteral(
    "Halvora did not close correctly the last time you used it. Do you want to load the last auto-saved project "
    "file?");

// Each map value is a list of document path and backup path, in that order. An empty document
// stands for a project that was never saved.
void storeBackups(const QVariantMap &records)
{
    QSettings().setValue(FhSettingKeys::general::autobackupprojects.name, records);
}

// The record another process left, as that process writes it: entries of
// (kind, document, backup).
QString writeRecord(const QString &id, const QList<QStringList> &entries)
{
    // Builds one JSON object per entry and numbers the owners w1, w2, w3 in list order, so no two
    // entries of a record share an owner.
    QJsonArray list;
    int owner = 0;
    for (const QStringList &e : entries)
        list.append(QJsonObject{{"kind", e.at(0)}, {"owner", QStringLiteral("w%1").arg(++owner)},
                                {"document", e.at(1)}, {"backup", e.at(2)}, {"read", ""}});
    // Opening a file for writing does not create its directory, so the folder has to be made
    // first.
    QDir().mkpath(FhRecoveryRecords::folder());
    const QString file = FhRecoveryRecords::folder() + QLatin1Char('/') + id + QStringLiteral(".json");
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(QJsonDocument(QJsonObject{{"entries", list}}).toJson());
    return file;
}

// Lists the .json records only. Lock files lie in the same folder and must not count as records
// that are left.
QStringList recordFiles()
{
    return QDir(FhRecoveryRecords::folder()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

} // namespace

// Qt Test calls each private slot as a test, once per row where a matching _data slot exists. A
// failing QCOMPARE or QVERIFY returns from the slot at once, so clean-up that must happen is left
// to destructors and scope guards.
class TstFhStartupChecks : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and again before each data row, so records stored by one row are not
    // offered in the next. Tests that expect nothing to be stored, such as noRecordAsksNothing,
    // depend on it.
    void init() { m_settings.clear(); }

    void projectOffers_data()
    {
        QTest::addColumn<QVariantMap>("records");
        QTest::addColumn<QList<FhAsker::Button>>("answers");
        QTest::addColumn<QStringList>("questions");     // the %1 of each question asked, "" for untitled
        QTest::addColumn<QStringList>("filenames");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("recordsLeft");
        // QVariantMap iterates in key order, so "1" comes before "2" whatever the insertion order;
        // the expected questions rely on that.
        const QVariantMap two{{"1", QStringList{"/p/first.hlvr", "/b/first.bak"}},
                              {"2", QStringList{"/p/second.hlvr", "/b/second.bak"}}};
        // No to record 1 drops it and moves on to record 2, whose Yes is the accepted one. Both
        // have then been answered, so none is left.
        QTest::newRow("no-then-yes-both-go")
            << two << QList<FhAsker::Button>{FhAsker::No, FhAsker::Yes} << QStringList{"first.hlvr", "second.hlvr"}
            << QStringList{"/b/second.bak"} << QStringList{"/p/second.hlvr"} << QStringList();
        // A Yes ends the questions: record 1 is used up, while record 2 was never asked about and
        // has to stay stored.
        QTest::newRow("yes-to-first-keeps-second")
            << two << QList<FhAsker::Button>{FhAsker::Yes} << QStringList{"first.hlvr"}
            << QStringList{"/b/first.bak"} << QStringList{"/p/first.hlvr"} << QStringList{"2"};
        QTest::newRow("no-to-all")
            << two << QList<FhAsker::Button>{FhAsker::No, FhAsker::No} << QStringList{"first.hlvr", "second.hlvr"}
            << QStringList() << QStringList() << QStringList();
        // With no document path the question carries no name, and the project is reported as "*"
        // instead of a path.
        QTest::newRow("never-saved-project")
            << QVariantMap{{"1", QStringList{"", "/b/untitled.bak"}}} << QList<FhAsker::Button>{FhAsker::Yes}
            << QStringList{""} << QStringList{"/b/untitled.bak"} << QStringList{"*"} << QStringList();
        // Record 1 has no backup element and record 2 has an empty one, so neither can be loaded.
        // Both go without a question, and the single scripted No belongs to c.hlvr.
        QTest::newRow("malformed-skipped-and-removed")
            << QVariantMap{{"1", QStringList{"/p/a.hlvr"}},
                           {"2", QStringList{"/p/b.hlvr", ""}},
                           {"3", QStringList{"/p/c.hlvr", "/b/c.bak"}}}
            << QList<FhAsker::Button>{FhAsker::No} << QStringList{"c.hlvr"} << QStringList() << QStringList()
            << QStringList();
    }
    void projectOffers()
    {
        QFETCH(QVariantMap, records);
        QFETCH(QList<FhAsker::Button>, answers);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, filenames);
        QFETCH(QStringList, projects);
        QFETCH(QStringList, recordsLeft);
        storeBackups(records);
        ScriptedAsker asker(answers);
        QStringList gotFiles, gotProjects;
        QCOMPARE(offerProjectBackup(gotFiles, gotProjects), !filenames.isEmpty());
        // The count is checked first because the loop indexes asked with at(), which must not go
        // past the end.
        QCOMPARE(asker.asked.size(), questions.size());
        for (int i = 0; i < questions.size(); ++i) {
            QCOMPARE(asker.asked.at(i).title, QStringLiteral("Warning"));
            QCOMPARE(asker.asked.at(i).buttons, FhAsker::Buttons(FhAsker::Yes) | FhAsker::No);
            QCOMPARE(asker.asked.at(i).text,
                     questions.at(i).isEmpty() ? untitledQuestion : projectQuestion.arg(questions.at(i)));
        }
        QCOMPARE(gotFiles, filenames);
        QCOMPARE(gotProjects, projects);
        QSettings settings;
        // With nothing left, the key itself has to be gone; an empty map stored under it would
        // fail here. The next comparison also holds for a missing key, as that reads as an empty
        // map.
        QCOMPARE(settings.contains(FhSettingKeys::general::autobackupprojects.name), !recordsLeft.isEmpty());
        QCOMPARE(settings.value(FhSettingKeys::general::autobackupprojects.name).toMap().keys(), recordsLeft);
    }

    // The record kept after Yes to the first is offered at the next start.
    void keptRecordIsOfferedNextTime()
    {
        storeBackups({{"1", QStringList{"/p/first.hlvr", "/b/first.bak"}},
                      {"2", QStringList{"/p/second.hlvr", "/b/second.bak"}}});
        QStringList files, projects;
        {
            // The inner block ends this asker before the second one is built, so the second start
            // gets a script of its own.
            ScriptedAsker asker({FhAsker::Yes});
            QVERIFY(offerProjectBackup(files, projects));
        }
        // Emptied so that the comparison below sees only what the second call delivers.
        files.clear();
        projects.clear();
        ScriptedAsker asker({FhAsker::Yes});
        QVERIFY(offerProjectBackup(files, projects));
        QCOMPARE(files, QStringList{"/b/second.bak"});
        QVERIFY(!QSettings().contains(FhSettingKeys::general::autobackupprojects.name));
    }

    // A backup older than its document's file holds nothing the file lacks
    // (the file was saved after it): it is not offered, for a project and a
    // skin alike; one newer than its file is.
    void backupOlderThanItsFileIsNotOffered_data()
    {
        QTest::addColumn<bool>("skin");
        QTest::addColumn<bool>("savedAfterBackup");
        QTest::newRow("project-saved-after-its-backup") << false << true;
        QTest::newRow("project-backup-after-its-save") << false << false;
        QTest::newRow("skin-saved-after-its-backup") << true << true;
        QTest::newRow("skin-backup-after-its-save") << true << false;
    }
    void backupOlderThanItsFileIsNotOffered()
    {
        QFETCH(bool, skin);
        QFETCH(bool, savedAfterBackup);
        // A new directory for each row, deleted with its files when the row ends, even after a
        // failed check.
        QTemporaryDir dir;
        const QString document = dir.filePath(skin ? QStringLiteral("orb.fhsk") : QStringLiteral("tour.hlvr"));
        const QString backup = dir.filePath(QStringLiteral("backup"));
        // Ten minutes back, so that a document time one minute to either side still lies in the
        // past.
        const QDateTime backupTime = QDateTime::currentDateTime().addSecs(-600);
        for (const QString &path : {document, backup}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            // The byte has to reach the file before its time is set. Left in the buffer, it would
            // be written on close and move the modification time to the present.
            file.flush();
            // The backup is dated 600 seconds ago. The document gets 540 seconds ago when it was
            // saved after the backup, or 660 when it was saved before, so the two never tie.
            QVERIFY(file.setFileTime(path == backup ? backupTime : backupTime.addSecs(savedAfterBackup ? 60 : -60),
                                     QFileDevice::FileModificationTime));
        }
        if (skin)
            QSettings().setValue(FhSettingKeys::general::autobackupskins.name,
                                 QVariantMap{{"e1", QStringList{document, backup}}});
        else
            storeBackups({{"1", QStringList{document, backup}}});
        // Yes is scripted in every row, so an outdated backup that was offered by mistake would be
        // accepted and noticed.
        ScriptedAsker asker({FhAsker::Yes});
        QStringList files, projects;
        if (skin)
            QCOMPARE(offerSkinBackups().size(), savedAfterBackup ? 0 : 1);
        else
            QCOMPARE(offerProjectBackup(files, projects), !savedAfterBackup);
        // An outdated backup must be passed over without a question, not asked about and then
        // dropped.
        QCOMPARE(asker.asked.isEmpty(), savedAfterBackup);
    }

    // Each process keeps its record in a file of its own, locked while it
    // runs: a start offers the work of processes that are gone, never that
    // of one still running or its own, and one file's entries of a kind
    // left unasked stay for the next start.
    void recordsOfGoneProcessesAreOffered_data()
    {
        QTest::addColumn<bool>("running");       // the record's process holds its lock
        QTest::addColumn<bool>("own");           // the record is this process's
        QTest::addColumn<QList<FhAsker::Button>>("answers");
        QTest::addColumn<QStringList>("asked");  // "p:<name>" or "s:<name>", in order
        QTest::addColumn<QString>("project");    // the accepted project backup
        QTest::addColumn<int>("skins");          // skin backups accepted
        QTest::addColumn<bool>("recordLeft");
        // Yes to a.hlvr ends the project questions, and the second Yes goes to the skin. The entry
        // for b.hlvr was not asked about, so the record file stays.
        QTest::newRow("gone-offered-first-project-accepted")
            << false << false << QList<FhAsker::Button>{FhAsker::Yes, FhAsker::Yes}
            << QStringList{"p:a.hlvr", "s:orb.fhsk"} << "/b/a.bak" << 1 << true;
        // Each No uses up one entry. After the third the record is empty and its file is removed.
        QTest::newRow("gone-all-refused-record-goes")
            << false << false << QList<FhAsker::Button>{FhAsker::No, FhAsker::No, FhAsker::No}
            << QStringList{"p:a.hlvr", "p:b.hlvr", "s:orb.fhsk"} << "" << 0 << false;
        QTest::newRow("running-process-not-offered")
            << true << false << QList<FhAsker::Button>{} << QStringList{} << "" << 0 << true;
        QTest::newRow("own-record-not-offered")
            << false << true << QList<FhAsker::Button>{} << QStringList{} << "" << 0 << true;
    }
    void recordsOfGoneProcessesAreOffered()
    {
        QFETCH(bool, running);
        QFETCH(bool, own);
        QFETCH(QList<FhAsker::Button>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, project);
        QFETCH(int, skins);
        QFETCH(bool, recordLeft);
        QList<QStringList> entries{{"project", "/p/a.hlvr", "/b/a.bak"},
                                   {"project", "/p/b.hlvr", "/b/b.bak"},
                                   {"skin", "/s/orb.fhsk", "/b/orb.bak"}};
        // Constructing the QLockFile takes no lock yet. Its name matches the record id 4242-1,
        // which ties the lock to that record, and its destructor releases the lock at the end of
        // the row.
        QLockFile holder(FhRecoveryRecords::folder() + QStringLiteral("/4242-1.lock"));
        if (own) {
            for (int i = 0; i < entries.size(); ++i) {
                FhRecoveryEntry entry;
                entry.kind = entries.at(i).at(0) == QLatin1String("skin") ? FhRecoveryEntry::Skin : FhRecoveryEntry::Project;
                // Each entry gets a different owner, so the three are kept side by side; the last
                // check of this test expects all of them in own().
                entry.owner = QString::number(i);
                entry.document = entries.at(i).at(1);
                entry.backup = entries.at(i).at(2);
                QVERIFY(FhRecoveryRecords::put(entry));
            }
        } else {
            // Written before the lock is tried, because this call also creates the folder the lock
            // file goes into.
            writeRecord(QStringLiteral("4242-1"), entries);
            if (running)
                QVERIFY(holder.tryLock(0));
        }
        // A failed check below returns early, and the guard still clears this process's record so
        // that it cannot reach the following row.
        const auto clearOwn = qScopeGuard([] { FhRecoveryRecords::clearOwn(); });
        ScriptedAsker asker(answers);
        // Projects are offered before skins. Both calls draw on the same script, so the answers in
        // each row are listed in that order.
        const std::optional<FhRecoveryEntry> accepted = offerProjectBackupEntry();
        const QList<SkinBackupOffer> skinOffers = offerSkinBackups();
        QStringList questions;
        for (const FhAsker::Request &request : asker.asked) {
            // Takes the text between the first and second apostrophe: "for project 'a.hlvr'?"
            // gives a.hlvr.
            const QString name = request.text.section(QLatin1Char('\''), 1, 1);
            // Only the skin question contains the word "skin", so that word tells the two kinds
            // apart. File names used in the rows must not contain it.
            questions << (request.text.contains(QLatin1String("skin")) ? QStringLiteral("s:") : QStringLiteral("p:")) + name;
        }
        QCOMPARE(questions, asked);
        QCOMPARE(accepted ? accepted->backup : QString(), project);
        QCOMPARE(skinOffers.size(), skins);
        QCOMPARE(!recordFiles().isEmpty(), recordLeft);
        // Only the first row gets in here: a record that is left although its process is gone and
        // is not this one.
        if (recordLeft && !own && !running) {
            // The project not asked about is offered at the next start, alone.
            ScriptedAsker next({FhAsker::No});
            QVERIFY(!offerProjectBackupEntry());
            QCOMPARE(next.asked.size(), 1);
            QCOMPARE(next.asked.first().text, projectQuestion.arg("b.hlvr"));
            // The skin was accepted in the first round and its entry went with it. With b.hlvr now
            // refused, nothing remains and the file has to be gone.
            QVERIFY(offerSkinBackups().isEmpty());
            QVERIFY(recordFiles().isEmpty());
        }
        // Making the offers must not use up this process's own entries, which describe work still
        // open.
        if (own)
            QCOMPARE(FhRecoveryRecords::own().size(), 3);
    }

    void noRecordAsksNothing()
    {
        ScriptedAsker asker;
        QStringList files, projects;
        QVERIFY(!offerProjectBackup(files, projects));
        QString skin, skinFile;
        QVERIFY(!offerSkinBackup(skin, skinFile));
        QVERIFY(asker.asked.isEmpty());
    }

    void skinOffer_data()
    {
        QTest::addColumn<QStringList>("record");
        // The button travels as a plain int and is cast back to FhAsker::Button in skinOffer.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<QString>("filename");
        QTest::newRow("named-yes") << QStringList{"/s/orb.fhsk", "/b/orb.bak"} << int(FhAsker::Yes)
                                   << "The skin editor did not close correctly the last time you used it. Do you "
                                      "want to load the last auto-saved skin file for skin 'orb.fhsk'?"
                                   << "/b/orb.bak";
        QTest::newRow("untitled-no") << QStringList{"", "/b/new.bak"} << int(FhAsker::No)
                                     << "The skin editor did not close correctly the last time you used it. Do you "
                                        "want to load the last auto-saved skin file?"
                                     << "";
        // The record lacks its backup path. Yes is scripted so that a question asked by mistake
        // would also return a file name.
        QTest::newRow("malformed") << QStringList{"/s/orb.fhsk"} << int(FhAsker::Yes) << "" << "";
    }
    void skinOffer()
    {
        QFETCH(QStringList, record);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, filename);
        // This is the single-record key, a plain list of document and backup, not the map of
        // records that everyRecordedSkinIsOffered stores.
        QSettings().setValue(FhSettingKeys::general::autobackupskin.name, record);
        ScriptedAsker asker({FhAsker::Button(answer)});
        QString gotFile, gotSkin;
        QCOMPARE(offerSkinBackup(gotFile, gotSkin), !filename.isEmpty());
        QCOMPARE(asker.asked.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty())
            QCOMPARE(asker.asked.first().text, question);
        QCOMPARE(gotFile, filename);
        if (!filename.isEmpty())
            QCOMPARE(gotSkin, record.first());
        // The record goes in every case, whether accepted, refused or malformed, so the same
        // question does not come back at the next start.
        QVERIFY(!QSettings().contains(FhSettingKeys::general::autobackupskin.name));
    }

    // Every skin editor's backup is its own record, and every record is
    // offered at the next start, not only the one written last. The single
    // record of older versions is offered too, unless it names one of them.
    void everyRecordedSkinIsOffered_data()
    {
        QTest::addColumn<QVariantMap>("records");
        QTest::addColumn<QStringList>("single"); // empty: none
        QTest::addColumn<QList<FhAsker::Button>>("answers");
        QTest::addColumn<QStringList>("asked");    // skin names in the questions, "" for untitled
        QTest::addColumn<QStringList>("accepted"); // backup files, in order
        const QVariantMap three{{"41-1", QStringList{"/s/var.fhsk", "/b/skin-1.fhsk"}},
                                {"41-2", QStringList{"", "/b/skin-2.fhsk"}},
                                {"41-3", QStringList{"/s/orb.fhsk", "/b/skin-3.fhsk"}}};
        // The single record names /b/skin-3.fhsk, which is also the backup of record 41-3. It is
        // offered once, making three questions and not four.
        QTest::newRow("three-editors-all-yes")
            << three << QStringList{"/s/orb.fhsk", "/b/skin-3.fhsk"}
            << QList<FhAsker::Button>{FhAsker::Yes, FhAsker::Yes, FhAsker::Yes}
            << QStringList{"var.fhsk", "", "orb.fhsk"}
            << QStringList{"/b/skin-1.fhsk", "/b/skin-2.fhsk", "/b/skin-3.fhsk"};
        // Unlike with projects, a Yes does not end the questions: all three skins are asked about,
        // and the No drops only the second.
        QTest::newRow("a-no-leaves-the-others")
            << three << QStringList() << QList<FhAsker::Button>{FhAsker::Yes, FhAsker::No, FhAsker::Yes}
            << QStringList{"var.fhsk", "", "orb.fhsk"} << QStringList{"/b/skin-1.fhsk", "/b/skin-3.fhsk"};
        // Here the single record has a backup of its own, so it is asked about as well, after the
        // records of the map.
        QTest::newRow("older-single-record-of-another-backup")
            << QVariantMap{{"41-1", QStringList{"/s/var.fhsk", "/b/skin-1.fhsk"}}}
            << QStringList{"/s/old.fhsk", "/b/old.fhsk"} << QList<FhAsker::Button>{FhAsker::Yes, FhAsker::Yes}
            << QStringList{"var.fhsk", "old.fhsk"} << QStringList{"/b/skin-1.fhsk", "/b/old.fhsk"};
        QTest::newRow("malformed-records-skipped")
            << QVariantMap{{"41-1", QStringList{"/s/var.fhsk"}}, {"41-2", QStringList{"/s/orb.fhsk", ""}},
                           {"41-3", QStringList{"/s/ok.fhsk", "/b/ok.fhsk"}}}
            << QStringList() << QList<FhAsker::Button>{FhAsker::Yes} << QStringList{"ok.fhsk"}
            << QStringList{"/b/ok.fhsk"};
    }
    void everyRecordedSkinIsOffered()
    {
        QFETCH(QVariantMap, records);
        QFETCH(QStringList, single);
        QFETCH(QList<FhAsker::Button>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, accepted);
        QSettings().setValue(FhSettingKeys::general::autobackupskins.name, records);
        if (!single.isEmpty())
            QSettings().setValue(FhSettingKeys::general::autobackupskin.name, single);
        ScriptedAsker asker(answers);
        const QList<SkinBackupOffer> offers = offerSkinBackups();
        QStringList questions;
        for (const QString &name : asked)
            questions << (name.isEmpty()
                              ? QStringLiteral("The skin editor did not close correctly the last time you used it. "
                                               "Do you want to load the last auto-saved skin file?")
                              : QStringLiteral("The skin editor did not close correctly the last time you used it. "
                                               "Do you want to load the last auto-saved skin file for skin '%1'?")
                                    .arg(name));
        QStringList texts;
        for (const FhAsker::Request &request : asker.asked)
            texts << request.text;
        QCOMPARE(texts, questions);
        QStringList backups;
        for (const SkinBackupOffer &offer : offers) {
            backups << offer.backup;
            // Finds the stored record by its backup path and falls back to the single record.
            // value(1) gives an empty string for a list that is too short, so malformed records
            // simply do not match.
            const QStringList record = [&] {
                for (const QVariant &v : records)
                    if (v.toStringList().value(1) == offer.backup)
                        return v.toStringList();
                return single;
            }();
            QCOMPARE(offer.document, record.first());
        }
        QCOMPARE(backups, accepted);
        QVERIFY(!QSettings().contains(FhSettingKeys::general::autobackupskins.name));
        QVERIFY(!QSettings().contains(FhSettingKeys::general::autobackupskin.name));
    }

    void updateSchedule_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<qint64>("sinceLast"); // seconds between the stored last check and now
        QTest::addColumn<bool>("due");
        // 604800 seconds are exactly 7 days. The interval must be exceeded, not just reached, so
        // one more second makes the check due.
        QTest::newRow("week-exactly-not-due") << "7.0.7" << QVariantMap() << qint64(604800) << false;
        QTest::newRow("week-and-a-second-due") << "7.0.7" << QVariantMap() << qint64(604801) << true;
        // A feed address in the settings shortens the interval to 900 seconds: 901 is due, 900 is
        // not.
        QTest::newRow("custom-feed-15-minutes")
            << "7.0.7" << QVariantMap{{"versioncheck/url_v7", "http://127.0.0.1/feed"}} << qint64(901) << true;
        QTest::newRow("custom-feed-900-not-due")
            << "7.0.7" << QVariantMap{{"versioncheck/url_v7", "http://127.0.0.1/feed"}} << qint64(900) << false;
        // 10801 is one second more than 3 hours. The beta setting alone is enough, even with a
        // release version.
        QTest::newRow("beta-setting-3-hours")
            << "7.0.7" << QVariantMap{{"versioncheck/enabledbeta", true}} << qint64(10801) << true;
        // The version text alone is enough too. The next row has the same elapsed time with a
        // release version and no setting, and is not due.
        QTest::newRow("beta-version-3-hours") << "7.1.0 Beta 2" << QVariantMap() << qint64(10801) << true;
        QTest::newRow("release-not-3-hours") << "7.0.7" << QVariantMap() << qint64(10801) << false;
        QTest::newRow("disabled") << "7.0.7" << QVariantMap{{"versioncheck/enabled", false}} << qint64(604801)
                                  << false;
    }
    void updateSchedule()
    {
        QFETCH(QString, version);
        QFETCH(QVariantMap, settings);
        QFETCH(qint64, sinceLast);
        QFETCH(bool, due);
        // QSettings objects for the same file within one process share their values, so the
        // function under test sees what is stored here, and store sees what it writes.
        QSettings store;
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            store.setValue(it.key(), it.value());
        // A fixed time keeps the rows independent of the clock. With 604801 seconds elapsed, the
        // stored last check is 1799395199.
        const quint32 now = 1800000000u;
        const quint32 last = quint32(now - sinceLast);
        store.setValue(FhSettingKeys::versioncheck::lastcheck.name, last);
        QCOMPARE(takeAutomaticUpdateCheck(version, now), due);
        // The time is stored only when a check actually starts.
        QCOMPARE(store.value(FhSettingKeys::versioncheck::lastcheck.name).toUInt(), due ? now : last);
    }

    void neverCheckedIsDue()
    {
        // No last check is stored at this point, which counts as due, and the given time is then
        // recorded.
        QVERIFY(takeAutomaticUpdateCheck("7.0.7", 1800000000u));
        QCOMPARE(QSettings().value(FhSettingKeys::versioncheck::lastcheck.name).toUInt(), 1800000000u);
    }

    void swapWarnings_data()
    {
        QTest::addColumn<bool>("writeFailed");
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<QStringList>("titles");
        // The limit is a decimal gigabyte: 999999999 bytes give the warning, 1000000000 do not.
        QTest::newRow("just-under-a-gigabyte") << false << qint64(999999999) << QStringList{"Memory low"};
        QTest::newRow("a-gigabyte-is-enough") << false << qint64(1000000000) << QStringList();
        // A negative size means the free space could not be found out, which must not be taken for
        // a full volume.
        QTest::newRow("volume-not-ready") << false << qint64(-1) << QStringList();
        QTest::newRow("write-failed") << true << qint64(5000000000) << QStringList{"Swap file corrupted"};
        // Both warnings may come from one check, the failed write first.
        QTest::newRow("both") << true << qint64(0) << QStringList{"Swap file corrupted", "Memory low"};
    }
    void swapWarnings()
    {
        QFETCH(bool, writeFailed);
        QFETCH(qint64, freeBytes);
        QFETCH(QStringList, titles);
        ScriptedAsker asker;
        FhSwapFileWarnings warnings;
        QString probed;
        // Stands in for the real volume: it notes the path it was asked about and returns the
        // row's figure, so the result does not depend on the disk of the test machine.
        warnings.setSpaceProbe([&](const QString &path) {
            probed = path;
            return freeBytes;
        });
        const QString swap = QStringLiteral("/tmp/cache/fhimage_temp.1_abc");
        // check() returns how many warnings it showed, so the result has to equal the number of
        // expected titles.
        QCOMPARE(warnings.check(writeFailed, swap), titles.size());
        QCOMPARE(probed, swap);
        QStringList got;
        for (const FhAsker::Request &request : asker.asked) {
            got << request.title;
            QVERIFY(request.text.contains("'" + swap + "'"));
        }
        QCOMPARE(got, titles);
        if (writeFailed) {
            QCOMPARE(asker.asked.first().icon, FhAsker::Critical);
            QCOMPARE(asker.asked.first().text,
                     "The temporary file '" + swap
                         + "' cannot be written.\nThe output images are corrupt.\nSave your project and restart the "
                           "application.");
        }
        // Once per process: a second look shows nothing more.
        QCOMPARE(warnings.check(writeFailed, swap), 0);
    }

    void realVolumeIsProbed()
    {
        // The directory of the first path exists, so a size of zero or more comes back. Nothing of
        // the second path exists, which gives the -1 that the volume-not-ready row feeds in.
        QVERIFY(FhSwapFileWarnings::freeBytes(QDir::tempPath() + "/x") >= 0);
        QCOMPARE(FhSwapFileWarnings::freeBytes("/no/such/volume/anywhere/x"), qint64(-1));
    }

private:
    // Lives as long as the test object, so the same settings object serves every test and init()
    // only empties it.
    FhTest::IsolatedSettings m_settings;
};

// Runs with a QCoreApplication and no GUI, which is enough because the scripted handler answers
// the questions.
QTEST_GUILESS_MAIN(TstFhStartupChecks)
#include "tst_fhstartupchecks.moc"
