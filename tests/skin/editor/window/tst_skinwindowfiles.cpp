// The skin editor window's files, offscreen, on real skin files: new skins,
// Save As with and without a suffix, the recent files menu, a file that
// cannot be read, the dropped-elements guard, the close question and the
// automatic backups fired by their timer into a folder of foreign files.

#include "fhlanguageselector.h"
#include "fhrecoveryrecords.h"
#include "skinpropertiesskin.h"
#include "skinwindowtestsupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <clocale>
#include <memory>
#include <vector>

#include "skinelementimage.h"
#include "skinelementnodeimage.h"
#include "skinziparchive.h"

using namespace SkinWindowTest;

class TestSkinWindowFiles : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    // This process's skin entries in the crash-recovery records.
    static QList<FhRecoveryEntry> skinRecords()
    {
        QList<FhRecoveryEntry> found;
        for (const FhRecoveryEntry &e : FhRecoveryRecords::own())
            if (e.kind == FhRecoveryEntry::Skin)
                found << e;
        return found;
    }
    // One tick of the window's backup timer.
    static void backupTick(Window &w, int ticks = 1)
    {
        QSignalSpy fired(w->views().autobackupTimer, &QTimer::timeout);
        w->views().autobackupTimer->start(10);
        QTRY_VERIFY(fired.count() >= ticks);
        w->views().autobackupTimer->stop();
    }
    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        WindowTestCase::init();
        chooser.requests.clear();
    }

    void newSkinSize_data()
    {
        QTest::addColumn<bool>("vr");
        QTest::addColumn<QSize>("size");
        QTest::newRow("html5-640x480") << false << QSize(640, 480);
        QTest::newRow("vr-800x600") << true << QSize(800, 600);
    }
    void newSkinSize()
    {
        QFETCH(bool, vr);
        QFETCH(QSize, size);
        writeSkin(path("start.fhsk"), 1024, 768);
        Window w(false, vr);
        w.show();
        QVERIFY(w->loadSkin(path("start.fhsk"), QString(), false));
        QCOMPARE(w->views().skinModel->width, 1024);
        w->commands().newAct->trigger();
        QCOMPARE(QSize(w->views().skinModel->width, w->views().skinModel->height), size);
        QVERIFY(w->views().skinModel->elementWarnings.isEmpty());
        QVERIFY(w->views().skinModel->root->children.isEmpty());
        QCOMPARE(w->windowHandle()->title(), QStringLiteral("Skin Editor"));
        QVERIFY(asker.asked.isEmpty());
    }

    // The first open shows the new skin's settings, before any click.
    void firstOpenShowsTheSkinSettings()
    {
        Window w;
        w.show();
        SkinProperties *p = w->views().properties;
        QVERIFY(w->views().skinModel->width > 0);
        QCOMPARE(p->section<SkinPropertiesSkin>()->canvasWidth->value(), w->views().skinModel->width);
        QCOMPARE(p->section<SkinPropertiesSkin>()->canvasHeight->value(), w->views().skinModel->height);
        QCOMPARE(p->section<SkinPropertiesSkin>()->canvasGrid->value(), w->views().skinModel->grid);
        QVERIFY(p->section<SkinPropertiesSkin>()->canvasGrid->value() > 0);
        QVERIFY(p->section<SkinPropertiesSkin>()->canvasWidth->isVisible());
        QVERIFY(p->section<SkinPropertiesSkin>()->language->mainCombobox()->count() > 2);
        QCOMPARE(p->section<SkinPropertiesSkin>()->language->languageCode(), w->views().skinModel->language);
        FhTest::saveScreenshot(w.w.data(), QStringLiteral("skineditor-first-open"));
    }

    void saveAsSuffix_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("no-suffix-gets-fhsk") << "plain" << "plain.fhsk";
        QTest::newRow("any-suffix-kept") << "other.skin" << "other.skin";
    }
    void saveAsSuffix()
    {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        Window w;
        w.show();
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 10, 10, 50, 50);
        QVERIFY(w->isWindowModified());
        chooser.answers << path(answer);
        // Ctrl+S on a never-saved skin asks for a name.
        QTest::keyClick(w.w.data(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(chooser.requests.size(), 1);
        QCOMPARE(chooser.requests.first().caption, QStringLiteral("Save Skin"));
        QCOMPARE(chooser.requests.first().filter, QStringLiteral("Fernhollow Skin (*.fhsk)"));
        QVERIFY(QFile::exists(path(written)));
        QCOMPARE(w->currentSkinFile(), path(written));
        QCOMPARE(w->windowTitle(), written + QStringLiteral("[*] - Skin Editor"));
        QVERIFY(!w->isWindowModified());
        QCOMPARE(w->fileState().recentFiles.value(0), path(written));
    }

    void saveInAnyFolder_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
        QTest::newRow("C") << QByteArray("C");
    }
    // A skin in a folder of any letters: Ctrl+S writes it back in place with
    // the edit, under either locale.
    void saveInAnyFolder()
    {
        QFETCH(QByteArray, locale);
        std::setlocale(LC_ALL, locale.constData());
        const auto restore = qScopeGuard([] { std::setlocale(LC_ALL, "C"); });
        const QString folder = path(QStringLiteral("Büro Tour 日本/proj 2/Haut 皮 🎨 #1 50% & 's'"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/Küche 台所 🏠 #2 50% & 'k'.fhsk");
        writeSkin(file);
        const QByteArray before = readAll(file);
        Window w;
        w.show();
        QVERIFY(w->loadSkin(file, QString(), false));
        QCOMPARE(w->currentSkinFile(), file);
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 10, 10, 50, 50);
        QVERIFY(w->isWindowModified());
        QTest::keyClick(w.w.data(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(chooser.requests.isEmpty()); // its own name, no question
        QVERIFY2(asker.asked.isEmpty(), qPrintable(asker.asked.value(0).text));
        QVERIFY(!w->isWindowModified());
        QVERIFY(readAll(file) != before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Küche 台所 🏠 #2 50% & 'k'.fhsk")});
        SkinModel2SPtr reread = SkinDocTest::newDocument();
        QCOMPARE(reread->load(file, false), 0);
        QCOMPARE(elementIds(reread).size(), elementIds(w->views().skinModel).size());
        QVERIFY(elementIds(reread).contains(QStringLiteral("label")));
        QCOMPARE(skinValue(reread), skinValue(w->views().skinModel));
        FhTest::saveScreenshot(w.w.data(), QStringLiteral("skineditor-any-folder-%1").arg(QTest::currentDataTag()));
    }

    void recentFilesMenu()
    {
        QStringList files;
        for (int i = 0; i < 11; ++i) {
            files << path(QStringLiteral("r%1.fhsk").arg(i));
            writeSkin(files.last());
        }
        Window w;
        w.show();
        for (const QString &f : files) {
            chooser.answers << f;
            w->commands().openAct->trigger();
        }
        QCOMPARE(w->fileState().recentFiles.size(), 10);
        QCOMPARE(w->fileState().recentFiles.first(), files.last());
        QVERIFY(!w->fileState().recentFiles.contains(files.first()));
        QCOMPARE(QSettings().value("skineditor/recentfiles").toStringList(), w->fileState().recentFiles);
        // Reopening the third through the dialog moves it to the front.
        const QString third = w->fileState().recentFiles.at(2);
        chooser.answers << third;
        w->commands().openAct->trigger();
        QCOMPARE(w->fileState().recentFiles.first(), third);
        QCOMPARE(w->fileState().recentFiles.size(), 10);
        // Menu: ten files, a separator and "Clear Menu".
        QList<QAction *> entries = w->commands().recentFilesMenu->actions();
        QCOMPARE(entries.size(), 12);
        QCOMPARE(entries.first()->text(), QFileInfo(third).fileName());
        QCOMPARE(entries.first()->data().toString(), third);
        QCOMPARE(entries.last()->text(), QStringLiteral("Clear Menu"));
        entries.last()->trigger();
        QVERIFY(w->commands().recentFilesMenu->actions().isEmpty());
        QVERIFY(!w->commands().recentFilesMenu->isEnabled());
        QVERIFY(QSettings().value("skineditor/recentfiles").toStringList().isEmpty());
        // A built-in resource never enters the list.
        w->addRecentFile(QStringLiteral(":/skins/builtin.fhsk"));
        QVERIFY(w->fileState().recentFiles.isEmpty());
    }

    // A skin moved while the editor was open stayed an ordinary entry: a
    // click gave "cannot be opened." and the entry stayed unmarked. The menu
    // is read afresh when it opens, and after an open from it fails.
    void movedSkinIsMarkedMissing_data()
    {
        QTest::addColumn<bool>("clickFirst");
        QTest::newRow("menu-opened-again") << false;
        QTest::newRow("entry-clicked-before") << true;
    }
    void movedSkinIsMarkedMissing()
    {
        QFETCH(bool, clickFirst);
        const QString moved = path(QStringLiteral("moved-%1.fhsk").arg(QTest::currentDataTag()));
        const QString kept = path(QStringLiteral("kept-%1.fhsk").arg(QTest::currentDataTag()));
        writeSkin(moved);
        writeSkin(kept);
        Window w;
        w.show();
        for (const QString &f : {moved, kept}) {
            chooser.answers << f;
            w->commands().openAct->trigger();
        }
        QVERIFY(QFile::rename(moved, moved + QStringLiteral(".elsewhere")));
        const auto entryFor = [&](const QString &file) -> QAction * {
            for (QAction *a : w->commands().recentFilesMenu->actions())
                if (a->data().toString() == file)
                    return a;
            return nullptr;
        };
        if (clickFirst) {
            QAction *stale = entryFor(moved);
            QVERIFY(stale && !stale->menu());
            stale->trigger();
            QCOMPARE(w->currentSkinFile(), kept); // nothing replaced the skin shown
        } else {
            w->commands().recentFilesMenu->popup(w->mapToGlobal(QPoint(20, 20)));
            QTRY_VERIFY(w->commands().recentFilesMenu->isVisible());
        }
        QAction *entry = entryFor(moved);
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("%1 (missing)").arg(QFileInfo(moved).fileName()));
        QVERIFY(entry->menu());
        QStringList offered;
        for (QAction *a : entry->menu()->actions())
            offered << a->text();
        QCOMPARE(offered, (QStringList{QStringLiteral("Locate..."), QStringLiteral("Remove")}));
        QCOMPARE(entryFor(kept)->text(), QFileInfo(kept).fileName());
        w->commands().recentFilesMenu->hide();
    }

    // A file that cannot be read used to become the current file, so that
    // the next Save overwrote it with the old skin.
    void failedLoadKeepsSkinAndFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not-an-archive") << QByteArray("this is no skin");
        QTest::newRow("missing-file") << QByteArray();
    }
    void failedLoadKeepsSkinAndFile()
    {
        QFETCH(QByteArray, bytes);
        writeSkin(path("good.fhsk"));
        const QString bad = path("bad.fhsk");
        QFile::remove(bad);
        if (!bytes.isEmpty()) {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        Window w;
        w.show();
        chooser.answers << path("good.fhsk");
        w->commands().openAct->trigger();
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
        const QByteArray before = skinValue(w->views().skinModel);
        const int undoIndex = w->views().undoStack->index();

        asker.answers << FhAsker::Discard; // the unsaved-changes question before opening
        chooser.answers << bad;
        w->commands().openAct->trigger();
        QVERIFY(asker.titles().contains(QStringLiteral("Loading Skin")));
        QCOMPARE(w->currentSkinFile(), path("good.fhsk"));
        QCOMPARE(w->views().skinModel->filePath, path("good.fhsk"));
        QCOMPARE(skinValue(w->views().skinModel), before);
        QCOMPARE(w->views().undoStack->index(), undoIndex);
        QVERIFY(!w->fileState().recentFiles.contains(bad));
        QCOMPARE(w->windowTitle(), QStringLiteral("good.fhsk[*] - Skin Editor"));

        // Save writes the skin back to its own file, the bad one stays as it was.
        w->commands().saveAct->trigger();
        QFile f(bad);
        if (bytes.isEmpty()) {
            QVERIFY(!f.exists());
        } else {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
        }
        SkinModel2SPtr reread = SkinDocTest::newDocument();
        QCOMPARE(reread->load(path("good.fhsk"), false), 0);
        QCOMPARE(elementIds(reread), elementIds(w->views().skinModel));
    }

    // Cancelling Save As used to clear the guard, so the next Save wrote
    // over the file whose dropped elements were lost.
    void cancelledSaveAsKeepsDroppedGuard()
    {
        writeSkin(path("dropped.fhsk"));
        Window w;
        w.show();
        QVERIFY(w->loadSkin(path("dropped.fhsk"), QString(), false));
        w->views().skinModel->changedByLoad = true; // as the loader marks a file that lost elements
        chooser.answers << QString();
        QCOMPARE(w->saveAsFile(), 1);
        QVERIFY(w->views().skinModel->changedByLoad);
        QCOMPARE(w->currentSkinFile(), path("dropped.fhsk"));
        // The next plain save still asks for a name.
        chooser.answers << path("kept.fhsk");
        QVERIFY(w->saveFile());
        QCOMPARE(chooser.requests.size(), 2);
        QVERIFY(QFile::exists(path("kept.fhsk")));
        QVERIFY(!w->views().skinModel->changedByLoad);
        QCOMPARE(w->currentSkinFile(), path("kept.fhsk"));
    }

    void failedSaveFallsBackToSaveAs()
    {
        QTemporaryDir gone;
        const QString file = QDir(gone.path()).filePath("vanishing.fhsk");
        writeSkin(file);
        Window w;
        w.show();
        QVERIFY(w->loadSkin(file, QString(), false));
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20, w->views().skinModel->root);
        QVERIFY(gone.remove()); // the folder is gone: the write fails
        chooser.answers << QString(); // the fallback Save As is cancelled
        QVERIFY(!w->saveFile());
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().title, QStringLiteral("Error"));
        QCOMPARE(asker.asked.first().text, QStringLiteral("Error writing file '%1'. The folder '%2' does not exist.")
                                               .arg(file, QDir::toNativeSeparators(gone.path())));
        QVERIFY(w->isWindowModified()); // still unsaved
        chooser.answers << path("rescued.fhsk");
        QVERIFY(w->saveFile());
        QVERIFY(QFile::exists(path("rescued.fhsk")));
        QVERIFY(!w->isWindowModified());
        QCOMPARE(w->currentSkinFile(), path("rescued.fhsk"));
    }

    // A skin its reader would refuse is not written: Save says why, in the
    // writer's sentence, asks for no other name, and the file on disk and
    // the unsaved mark stay.
    void skinTheReaderWouldRefuseIsNotWritten()
    {
        const QString file = path("deep.fhsk");
        writeSkin(file);
        const QByteArray before = readAll(file);
        Window w;
        w.show();
        QVERIFY(w->loadSkin(file, QString(), false));
        SkinElementSPtr parent = w->views().skinModel->root;
        for (int i = 0; i < 300; ++i)
            parent = SkinDocTest::add<SkinElementContainer>(parent, SkinKind::Container, QStringLiteral("level %1").arg(i),
                                                            0, 0, 10, 10);
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20, w->views().skinModel->root);
        w->commands().saveAct->trigger();
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().title, QStringLiteral("Error"));
        QVERIFY2(asker.asked.first().text.startsWith(
                     QStringLiteral("The skin '%1' is not written: its document would nest ").arg(file)),
                 qPrintable(asker.asked.first().text));
        QVERIFY(chooser.requests.isEmpty()); // no Save As
        QCOMPARE(readAll(file), before);
        QVERIFY(w->isWindowModified());
    }

    // A Save As into a folder that does not exist was reported as a write
    // protected file, and the failed write took the skin's name, so Close
    // asked to save a skin that had not changed.
    void failedSaveAsKeepsSavedState()
    {
        writeSkin(path("kept.fhsk"));
        Window w;
        w.show();
        QVERIFY(w->loadSkin(path("kept.fhsk"), QString(), false));
        const QString missing = path("no-such-folder/copy.fhsk");
        chooser.answers << missing;
        w->commands().saveAsAct->trigger();
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().text, QStringLiteral("Error writing file '%1'. The folder '%2' does not exist.")
                                               .arg(missing, QDir::toNativeSeparators(path("no-such-folder"))));
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(w->views().skinModel->filePath, path("kept.fhsk"));
        QCOMPARE(w->currentSkinFile(), path("kept.fhsk"));
        QVERIFY(!w->isWindowModified());
        asker.asked.clear();
        w->commands().closeWindowAct->trigger();
        QVERIFY(asker.asked.isEmpty());
        QVERIFY(!w->isVisible());
    }

    // Opening a broken skin named neither the file nor what was wrong with it.
    void brokenSkinMessageNamesFileAndFault_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not-an-archive") << QByteArray("this is no skin")
                                        << "Skin error: '%1' is not a skin file: it is no ZIP archive.";
        QTest::newRow("broken-skin-xml") << QByteArray("<skin>\n<width>5</width>\n<elements>")
                                         << "'%1': the skin.xml in it is broken.\nSkin error: ";
    }
    void brokenSkinMessageNamesFileAndFault()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString bad = path(QStringLiteral("broken-%1.fhsk").arg(QTest::currentDataTag()));
        if (bytes.startsWith("<skin>")) {
            SkinZipArchive archive;
            archive.addFile(bytes, QStringLiteral("skin.xml"));
            QCOMPARE(archive.write(bad), 0);
        } else {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        writeSkin(path("good.fhsk"));
        Window w;
        w.show();
        QVERIFY(w->loadSkin(path("good.fhsk"), QString(), false));
        chooser.answers << bad;
        w->commands().openAct->trigger();
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().title, QStringLiteral("Loading Skin"));
        QVERIFY2(asker.asked.first().text.startsWith(expected.arg(bad)), qPrintable(asker.asked.first().text));
        QCOMPARE(w->currentSkinFile(), path("good.fhsk"));
        // The box as the designer sees it over the editor.
        QMessageBox box(QMessageBox::Critical, asker.asked.first().title, asker.asked.first().text, QMessageBox::Ok,
                        w.w.data());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        FhTest::saveScreenshot(&box, QStringLiteral("skineditor-broken-skin-%1").arg(QTest::currentDataTag()));
        FhTest::saveScreenshot(w.w.data(), QStringLiteral("skineditor-after-broken-skin-%1").arg(QTest::currentDataTag()));
    }

    // An element of a kind this version does not know was dropped on open
    // with its children, without a word, and Save wrote the skin without them.
    void unknownKindIsKeptInTheEditor()
    {
        const QString file = path("newer-kind.fhsk");
        writeSkin(file);
        {
            SkinZipArchive archive;
            QCOMPARE(archive.read(file), 0);
            QByteArray xml = archive.data("skin.xml");
            QVERIFY(xml.contains("<type>container</type>"));
            xml.replace("<type>container</type>", "<type>hologram</type><beam>3</beam>");
            SkinZipArchive out;
            out.addFile(xml, "skin.xml");
            QCOMPARE(out.write(file), 0);
        }
        Window w;
        w.show();
        QVERIFY(w->loadSkin(file, QString(), false));
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().icon, FhAsker::Warning);
        QVERIFY2(asker.asked.first().text.contains(QLatin1String("hologram")), qPrintable(asker.asked.first().text));
        QCOMPARE(elementIds(w->views().skinModel),
                 (QStringList{QStringLiteral("box"), QStringLiteral("red"), QStringLiteral("blue"),
                              QStringLiteral("label")}));
        QVERIFY(!w->isWindowModified());
        // The tree lists the kept element with the text inside it.
        const SkinTree *tree = w->findChild<SkinTree *>();
        QVERIFY(tree);
        const QStringList rows = tree->rows();
        const qsizetype at = rows.indexOf(QStringLiteral("box"));
        QVERIFY2(at >= 0, qPrintable(rows.join(QLatin1Char('|'))));
        QCOMPARE(rows.value(at + 1), QStringLiteral("  label"));
        FhTest::saveScreenshot(w.w.data(), QStringLiteral("skineditor-unknown-kind-kept"));

        // An edit elsewhere and Save: the file still holds the element as it was.
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20, w->views().skinModel->root);
        QVERIFY(w->saveFile());
        SkinZipArchive saved;
        QCOMPARE(saved.read(file), 0);
        const QByteArray back = saved.data("skin.xml");
        QVERIFY(back.contains("<type>hologram</type>"));
        QVERIFY(back.contains("<beam>3</beam>"));
        SkinModel2SPtr reread = SkinDocTest::newDocument();
        QCOMPARE(reread->load(file, false), 0);
        QVERIFY(elementIds(reread).contains(QStringLiteral("label")));
        QCOMPARE(reread->root->findById(QStringLiteral("label"), false)->parentElement()->id, QStringLiteral("box"));
    }

    void newerVersionWarns_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("warned");
        QTest::newRow("5-warns") << 5 << true;
        QTest::newRow("4-silent") << 4 << false;
    }
    void newerVersionWarns()
    {
        QFETCH(int, version);
        QFETCH(bool, warned);
        const QString file = path(QStringLiteral("v%1.fhsk").arg(version));
        writeSkin(file);
        {
            SkinZipArchive archive;
            QCOMPARE(archive.read(file), 0);
            QByteArray xml = archive.data("skin.xml");
            QVERIFY(xml.contains("<version>4</version>"));
            xml.replace("<version>4</version>", QByteArray("<version>") + QByteArray::number(version) + "</version>");
            SkinZipArchive out;
            out.addFile(xml, "skin.xml");
            QCOMPARE(out.write(file), 0);
        }
        Window w;
        QVERIFY(w->loadSkin(file, QString(), false));
        QCOMPARE(asker.titles().contains(QStringLiteral("Warning")), warned);
        if (warned)
            QCOMPARE(asker.asked.first().text, QStringLiteral("This skin file was created with a newer version of "
                                                              "Halvora.\nSome features may not work."));
    }

    void backupRestoredUnderItsName()
    {
        const QString backup = path("skin-2024-03-05(14-07-09).fhsk");
        writeSkin(backup);
        Window w;
        QVERIFY(w->loadSkin(backup, path("original.fhsk"), true));
        QCOMPARE(w->currentSkinFile(), path("original.fhsk"));
        QCOMPARE(w->views().skinModel->filePath, path("original.fhsk"));
        QCOMPARE(w->windowTitle(), QStringLiteral("original.fhsk[*] - Skin Editor"));
        QVERIFY(w->maybeSave()); // nothing changed: no question
        QVERIFY(asker.asked.isEmpty());
        // Save writes under the original name, the backup stays as it was.
        const QDateTime stamp = QFileInfo(backup).lastModified();
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20, w->views().skinModel->root);
        QVERIFY(w->saveFile());
        QVERIFY(QFile::exists(path("original.fhsk")));
        QCOMPARE(QFileInfo(backup).lastModified(), stamp);
    }

    void unchangedSkinWithWarningsAsksNothing()
    {
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, "twin", 0, 0, 10, 10);
        SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, "twin", 20, 0, 10, 10);
        QCOMPARE(doc->save(path("twins.fhsk"), true), 0);
        Window w;
        QVERIFY(w->loadSkin(path("twins.fhsk"), QString(), false));
        QVERIFY(!w->views().skinModel->elementWarnings.isEmpty());
        QVERIFY(w->maybeSave());
        QVERIFY(asker.asked.isEmpty());
    }

    void droppedAndRecentFilesStayOffTheFront()
    {
        writeSkin(path("a.fhsk"));
        writeSkin(path("b.fhsk"));
        writeSkin(path("dropped-on-canvas.fhsk"));
        Window w;
        w.show();
        for (const char *name : {"a.fhsk", "b.fhsk"}) {
            chooser.answers << path(name);
            w->commands().openAct->trigger();
        }
        QCOMPARE(w->fileState().recentFiles, (QStringList{path("b.fhsk"), path("a.fhsk")}));
        // A skin dropped on the canvas opens but does not enter the list.
        emit w->views().canvas->signalLoadDroppedFile(path("dropped-on-canvas.fhsk"));
        QCOMPARE(w->currentSkinFile(), path("dropped-on-canvas.fhsk"));
        QCOMPARE(w->fileState().recentFiles.size(), 2);
        // Opening from the menu does not move the entry to the front.
        actionByText(w->commands().recentFilesMenu, "a.fhsk")->trigger();
        QCOMPARE(w->currentSkinFile(), path("a.fhsk"));
        QCOMPARE(w->fileState().recentFiles, (QStringList{path("b.fhsk"), path("a.fhsk")}));
        // An entry whose file is gone stays in the next window, marked missing.
        QVERIFY(QFile::remove(path("b.fhsk")));
        Window next;
        QCOMPARE(next->fileState().recentFiles, (QStringList{path("b.fhsk"), path("a.fhsk")}));
        QCOMPARE(next->commands().recentFilesMenu->actions().first()->text(), QStringLiteral("b.fhsk (missing)"));
    }

    void maybeSaveWarningsFirst_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("warningsOpen");
        QTest::newRow("yes-reviews-and-abandons") << QStringList{"yes"} << false << true;
        QTest::newRow("no-then-discard") << QStringList{"no", "discard"} << true << false;
        QTest::newRow("no-then-cancel") << QStringList{"no", "cancel"} << false << false;
    }
    void maybeSaveWarningsFirst()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, replaced);
        QFETCH(bool, warningsOpen);
        Window w;
        w.show();
        // Two elements with one id: a warning.
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20, w->views().skinModel->root);
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 50, 5, 20, 20, w->views().skinModel->root);
        QCOMPARE(w->views().skinModel->root->children.size(), 2);
        w->views().skinModel->root->children.at(1)->id = w->views().skinModel->root->children.at(0)->id;
        w->views().skinModel->updateElementWarnings();
        QVERIFY(!w->views().skinModel->elementWarnings.isEmpty());
        const QMap<QString, FhAsker::Button> buttons{
            {"yes", FhAsker::Yes}, {"no", FhAsker::No}, {"discard", FhAsker::Discard}, {"cancel", FhAsker::Cancel}};
        for (const QString &a : answers)
            asker.answers << buttons.value(a);
        w->commands().newAct->trigger();
        QCOMPARE(asker.titles().first(), QStringLiteral("Skin Warnings"));
        QCOMPARE(w->views().skinModel->root->children.isEmpty(), replaced);
        QCOMPARE(bool(w->searchDialog()) && w->searchDialog()->isVisible(), warningsOpen);
    }

    // Cancel on the close question used to drop the recovery record and stop
    // the backups of a window that stayed open.
    void cancelledCloseKeepsBackups()
    {
        Window w;
        w.show();
        QVERIFY(w->views().autobackupTimer && w->views().autobackupTimer->isActive());
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
        w->autobackup();
        const QList<FhRecoveryEntry> record = skinRecords();
        QCOMPARE(record.size(), 1);
        w->commands().snapGridAct->setChecked(true);

        asker.answers << FhAsker::Cancel;
        QTest::keyClick(w.w.data(), Qt::Key_W, Qt::ControlModifier); // "Close Window"
        QCOMPARE(asker.titles(), QStringList{QStringLiteral("Skin Editor: Unsaved changes")});
        QVERIFY(w.w);
        QVERIFY(w->isVisible());
        QCOMPARE(skinRecords(), record);
        QVERIFY(w->views().autobackupTimer->isActive());
        // The settings of the close road are written all the same.
        QVERIFY(QSettings().value("skineditor/snaptogrid").toBool());

        asker.answers << FhAsker::Discard;
        QTest::mousePress(w->views().closeButton, Qt::LeftButton); // acts on press
        QVERIFY(skinRecords().isEmpty());
        QTRY_VERIFY(!w.w); // deleted on close
    }

    void settingsAtConstruction_data()
    {
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<int>("timerMs");
        QTest::newRow("default-5-min") << QVariant() << 300000;
        QTest::newRow("zero-no-timer") << QVariant(0) << -1;
        QTest::newRow("negative-no-timer") << QVariant(-3) << -1;
        QTest::newRow("one-min") << QVariant(1) << 60000;
    }
    void settingsAtConstruction()
    {
        QFETCH(QVariant, interval);
        QFETCH(int, timerMs);
        if (interval.isValid())
            QSettings().setValue("general/autobackupinterval", interval);
        Window w;
        QCOMPARE(w->views().autobackupTimer ? w->views().autobackupTimer->interval() : -1, timerMs);
        QCOMPARE(w->size(), QSize(1200, 800));
        QCOMPARE(w->lastFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QCOMPARE(w->settingsName(), QStringLiteral("skineditor"));
    }

    void backupsPruneOnlyTheirOwn_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("left");
        QTest::newRow("keep-10-of-12") << 10 << 10;
        QTest::newRow("keep-0-means-1") << 0 << 1;
        QTest::newRow("keep-negative-means-1") << -4 << 1;
    }
    void backupsPruneOnlyTheirOwn()
    {
        QFETCH(int, keep);
        QFETCH(int, left);
        QTemporaryDir folder;
        QDir backupDir(folder.path());
        const QStringList foreign{"skin-mine.fhsk", "skinny.fhsk", "skin.fhsk"};
        for (const QString &name : foreign)
            writeSkin(backupDir.filePath(name));
        const QDateTime old = QDateTime::currentDateTime().addDays(-30);
        for (int i = 0; i < 12; ++i) {
            const QString name = DialogSkin2::backupFileName(old.addSecs(i * 60));
            writeSkin(backupDir.filePath(name));
            QFile f(backupDir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old.addSecs(i * 60), QFileDevice::FileModificationTime));
        }
        QSettings().setValue("general/autobackupfolder", folder.path());
        QSettings().setValue("general/autobackupcount", keep);
        writeSkin(path("current.fhsk"));
        const QByteArray current = readAll(path("current.fhsk"));
        Window w;
        w.show();
        QVERIFY(w->loadSkin(path("current.fhsk"), QString(), false));
        // Only unsaved work is backed up.
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
        backupTick(w);

        const QList<FhRecoveryEntry> records = skinRecords();
        QCOMPARE(records.size(), 1);
        const QStringList record{records.first().document, records.first().backup};
        QCOMPARE(record.first(), path("current.fhsk"));
        QVERIFY(DialogSkin2::isBackupFileName(QFileInfo(record.last()).fileName()));
        QStringList backups;
        for (const QString &name : backupDir.entryList({"skin*.fhsk"}, QDir::Files)) {
            if (DialogSkin2::isBackupFileName(name))
                backups << name;
        }
        QCOMPARE(backups.size(), left);
        QVERIFY(backups.contains(QFileInfo(record.last()).fileName()));
        // The oldest go first; the newest old copies stay while there is room.
        QVERIFY(!backups.contains(DialogSkin2::backupFileName(old)));
        QCOMPARE(backups.contains(DialogSkin2::backupFileName(old.addSecs(11 * 60))), left > 1);
        for (const QString &name : foreign)
            QVERIFY2(backupDir.exists(name), qPrintable(name));
        // The copy is the skin, and it did not become the skin's file.
        SkinModel2SPtr copy = SkinDocTest::newDocument();
        QCOMPARE(copy->load(record.last(), false), 0);
        QCOMPARE(elementIds(copy), elementIds(w->views().skinModel));
        QCOMPARE(w->views().skinModel->filePath, path("current.fhsk"));
        // The work stays unsaved, the skin's file as it was.
        QVERIFY(w->isWindowModified());
        QCOMPARE(readAll(path("current.fhsk")), current);
    }

    // A skin with node images, opened and saved untouched, gained a stamp
    // of the epoch's start in each of them.
    void unchangedSkinSavesWhatWasRead()
    {
        const QString file = path("thumbs.fhsk");
        {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            SkinDocTest::add<SkinElementNodeImage>(doc->root, SkinKind::NodeImage, QStringLiteral("thumb"), 10, 10, 80, 60);
            QCOMPARE(doc->save(file, true), 0);
        }
        const auto documentOf = [](const QString &f) {
            SkinZipArchive archive;
            archive.read(f);
            return archive.data(QStringLiteral("skin.xml"));
        };
        const QByteArray read = documentOf(file);
        Window w;
        w.show();
        QVERIFY(w->loadSkin(file, QString(), false));
        w->commands().saveAct->trigger();
        QVERIFY(asker.asked.isEmpty());
        QCOMPARE(documentOf(file), read);
    }

    // Two editors on one skin file: the one holding the older copy saved it
    // over the other's saved work without a word.
    void saveOverChangedFileAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancel-keeps-the-other-save") << int(FhAsker::Cancel) << false;
        QTest::newRow("overwrite-when-told") << int(FhAsker::Save) << true;
    }
    void saveOverChangedFileAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, written);
        const QString file = path("design.fhsk");
        writeSkin(file);
        Window w;
        w.show();
        QVERIFY(w->loadSkin(file, QString(), false));
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20, w->views().skinModel->root);
        // Another editor saves its version meanwhile.
        writeSkin(file, 800, 600);
        const QByteArray theirs = readAll(file);
        asker.answers << FhAsker::Button(answer);
        w->commands().saveAct->trigger();
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().text,
                 QStringLiteral("The skin file '%1' was changed on disk since this editor read it.\n"
                                "Do you want to overwrite it with the skin shown here?")
                     .arg(QDir::toNativeSeparators(file)));
        QCOMPARE(FhAsker::buttonText(asker.asked.first(), FhAsker::Save), QStringLiteral("Overwrite"));
        // Nobody there to answer keeps the file on disk.
        QCOMPARE(FhAsker::defaultAnswer(asker.asked.first()), FhAsker::Cancel);
        QCOMPARE(readAll(file) == theirs, !written);
        QCOMPARE(w->isWindowModified(), !written);
        QCOMPARE(w->currentSkinFile(), file);
        if (!written)
            return;
        // Its own write is what it has read since: the next save asks nothing.
        asker.asked.clear();
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 30, 5, 20, 20, w->views().skinModel->root);
        w->commands().saveAct->trigger();
        QVERIFY(asker.asked.isEmpty());
        QVERIFY(!w->isWindowModified());
    }

    // Opening a skin file that another editor has open loaded it a second
    // time; the editor that has it comes to the front instead.
    void fileOpenInAnotherEditorIsShownThere()
    {
        const QString file = path("design.fhsk");
        writeSkin(file);
        Window first;
        first.show();
        QVERIFY(first->loadSkin(file, QString(), false));
        first->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20, first->views().skinModel->root);
        Window second;
        second.show();
        chooser.answers << file;
        second->commands().openAct->trigger();
        QCOMPARE(second->currentSkinFile(), QString());
        QTRY_COMPARE(QApplication::activeWindow(), first.w.data());
        QVERIFY(first->isWindowModified()); // its edit is still there to be saved
        QVERIFY(!FhTest::saveScreenshot(first.w, QStringLiteral("skinwindow-one-editor-per-file")).isEmpty());
        // Closed, the file opens where it is asked for.
        first->views().skinController->undoStack()->setClean();
        first->close();
        QVERIFY(!first->isVisible());
        chooser.answers << file;
        second->commands().openAct->trigger();
        QCOMPARE(second->currentSkinFile(), file);
    }

    // Every modified editor's backup used to overwrite one shared record,
    // so a crash lost all but the last. Each keeps its own until it closes.
    void everyEditorRecordsItsOwnBackup()
    {
        QTemporaryDir folder;
        QSettings().setValue("general/autobackupfolder", folder.path());
        // Keeping one copy must not prune the copies the other editors' records name.
        QSettings().setValue("general/autobackupcount", 1);
        const QStringList files{path("var.fhsk"), path("orb.fhsk"), QString()};
        std::vector<std::unique_ptr<Window>> windows;
        for (const QString &file : files) {
            if (!file.isEmpty())
                writeSkin(file);
            windows.push_back(std::make_unique<Window>());
            Window &w = *windows.back();
            w.show();
            if (!file.isEmpty())
                QVERIFY(w->loadSkin(file, QString(), false));
            w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
            // Each editor's work tells its backup apart.
            w->views().skinModel->root->children.last()->id = QStringLiteral("mark %1").arg(windows.size());
            backupTick(w);
        }
        const QList<FhRecoveryEntry> records = skinRecords();
        QCOMPARE(records.size(), 3);
        QStringList named;
        for (const FhRecoveryEntry &record : records) {
            const QStringList entry{record.document, record.backup};
            named << entry.first();
            // Each backup holds its own editor's skin, though all three were
            // taken within the same second.
            const int editor = int(files.indexOf(entry.first()));
            QVERIFY(editor >= 0);
            SkinModel2SPtr copy = SkinDocTest::newDocument();
            QCOMPARE(copy->load(entry.last(), false), 0);
            QVERIFY2(elementIds(copy).contains(QStringLiteral("mark %1").arg(editor + 1)),
                     qPrintable(elementIds(copy).join(QLatin1Char(','))));
        }
        named.sort();
        QStringList expected = files;
        expected.sort();
        QCOMPARE(named, expected);

        // One closes normally: only its record goes.
        asker.answers << FhAsker::Discard;
        (*windows[1])->close();
        QTRY_VERIFY(!windows[1]->w);
        const QList<FhRecoveryEntry> left = skinRecords();
        QCOMPARE(left.size(), 2);
        for (const FhRecoveryEntry &record : left)
            QVERIFY(record.document != files[1]);
    }

    // A backup is of unsaved work alone, and lives only as long as the work
    // is unsaved: an editor with nothing unsaved wrote a copy at every tick
    // and a save left the older copy recorded, so a crash offered it over
    // the saved file.
    void backupIsOfUnsavedWorkAlone_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("recorded"); // an entry names a backup afterwards
        QTest::newRow("opened-untouched") << "open" << false;
        QTest::newRow("edited") << "edit" << true;
        QTest::newRow("edited-then-saved") << "save" << false;
        QTest::newRow("edited-then-saved-as") << "save-as" << false;
        QTest::newRow("edited-then-undone") << "undo" << false;
        QTest::newRow("new-skin-untouched") << "new" << false;
    }
    void backupIsOfUnsavedWorkAlone()
    {
        QFETCH(QString, road);
        QFETCH(bool, recorded);
        QTemporaryDir folder;
        QSettings().setValue("general/autobackupfolder", folder.path());
        const QString file = path("work.fhsk");
        writeSkin(file);
        Window w;
        w.show();
        if (road != QLatin1String("new"))
            QVERIFY(w->loadSkin(file, QString(), false));
        if (road != QLatin1String("open") && road != QLatin1String("new")) {
            w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
            backupTick(w);
            QCOMPARE(skinRecords().size(), 1);
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        if (road == QLatin1String("save")) {
            w->commands().saveAct->trigger();
        } else if (road == QLatin1String("save-as")) {
            chooser.answers << path("other.fhsk");
            QCOMPARE(w->saveAsFile(), 0);
        } else if (road == QLatin1String("undo")) {
            w->views().undoStack->undo();
        }
        QVERIFY(asker.asked.isEmpty());
        QCOMPARE(!skinRecords().isEmpty(), recorded);
        backupTick(w);
        QCOMPARE(!skinRecords().isEmpty(), recorded);
        // Nothing unsaved: no new copy either.
        if (!recorded)
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
    }

    // A recovered skin's save asks before it overwrites a file that holds
    // something else than the crashed editor had read (a save after the
    // backup, or another program's); the recovery used to take the file's
    // own digest as read, so the check saw no change and the backup's older
    // state went over the later save.
    void recoveredSaveAsksOverALaterSave_data()
    {
        QTest::addColumn<QString>("read");   // what the record says the editor read: "same", "older", "unknown"
        QTest::addColumn<int>("answer");     // 0: nobody there to answer
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("file-as-read") << "same" << 0 << false << true;
        QTest::newRow("saved-after-the-backup-nobody-answers") << "older" << 0 << true << false;
        QTest::newRow("saved-after-the-backup-overwrite") << "older" << int(FhAsker::Save) << true << true;
        QTest::newRow("older-record-without-digest") << "unknown" << 0 << true << false;
    }
    void recoveredSaveAsksOverALaterSave()
    {
        QFETCH(QString, read);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        const QString file = path("later.fhsk");
        writeSkin(file, 800, 600); // what the crashed editor read
        const QByteArray readDigest = QCryptographicHash::hash(readAll(file), QCryptographicHash::Sha1);
        const QString backup = path("skin-2027-01-01(10-00-00).fhsk");
        {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("backed"), 5, 5, 20, 20);
            QCOMPARE(doc->save(backup, false), 0);
        }
        if (read != QLatin1String("same"))
            writeSkin(file, 1024, 768); // the later save
        const QByteArray later = readAll(file);
        FhRecoveryEntry entry;
        entry.kind = FhRecoveryEntry::Skin;
        entry.document = file;
        entry.backup = backup;
        if (read != QLatin1String("unknown"))
            entry.readDigest = readDigest;
        Window w;
        w.show();
        QVERIFY(w->loadRecoveredSkin(entry));
        if (answer != 0)
            asker.answers << FhAsker::Button(answer);
        w->commands().saveAct->trigger();
        QCOMPARE(asker.asked.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(asker.asked.first().text,
                     QStringLiteral("The skin file '%1' was changed on disk since this editor read it.\n"
                                    "Do you want to overwrite it with the skin shown here?")
                         .arg(QDir::toNativeSeparators(file)));
            QCOMPARE(FhAsker::defaultAnswer(asker.asked.first()), FhAsker::Cancel);
        }
        QCOMPARE(readAll(file) != later, written);
        QCOMPARE(w->isWindowModified(), !written);
        if (written) {
            SkinModel2SPtr saved = SkinDocTest::newDocument();
            QCOMPARE(saved->load(file, false), 0);
            QCOMPARE(elementIds(saved), QStringList{QStringLiteral("backed")});
        }
    }

    // Backups of several editors in one second are numbered; pruning
    // knows those names as its own and no others.
    void backupNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("own");
        const QDateTime when(QDate(2027, 1, 1), QTime(10, 0, 5));
        QTest::newRow("first") << DialogSkin2::backupFileName(when) << true;
        QTest::newRow("third-in-the-second") << DialogSkin2::backupFileName(when, 3) << true;
        QTest::newRow("letters-after-the-time") << "skin-2027-01-01(10-00-05)-b.fhsk" << false;
        QTest::newRow("dash-without-number") << "skin-2027-01-01(10-00-05)-.fhsk" << false;
    }
    void backupNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, own);
        QCOMPARE(DialogSkin2::isBackupFileName(name), own);
        if (QTest::currentDataTag() == QByteArray("third-in-the-second"))
            QCOMPARE(name, QStringLiteral("skin-2027-01-01(10-00-05)-3.fhsk"));
        if (QTest::currentDataTag() == QByteArray("first"))
            QCOMPARE(name, QStringLiteral("skin-2027-01-01(10-00-05).fhsk"));
    }

    // A recovered skin used to open clean: titled without "*", closed
    // without a question, the work lost a second time.
    void recoveredSkinStaysModifiedUntilSaved_data()
    {
        QTest::addColumn<QString>("skinName"); // empty: the skin had no file
        QTest::addColumn<QString>("title");
        QTest::newRow("named") << "var.fhsk" << "var.fhsk[*] - Skin Editor";
        QTest::newRow("untitled") << "" << "Skin Editor[*]";
    }
    void recoveredSkinStaysModifiedUntilSaved()
    {
        QFETCH(QString, skinName);
        QFETCH(QString, title);
        const QString skinFile = skinName.isEmpty() ? QString() : path(skinName);
        if (!skinFile.isEmpty())
            writeSkin(skinFile, 800, 600);
        const QString backup = path("skin-2027-01-01(10-00-00).fhsk");
        {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("rescued"), 5, 5, 20, 20);
            QCOMPARE(doc->save(backup, false), 0);
        }
        Window w;
        w.show();
        FhRecoveryEntry entry;
        entry.kind = FhRecoveryEntry::Skin;
        entry.document = skinFile;
        entry.backup = backup;
        // The skin file as the crashed editor had read it.
        entry.readDigest = skinFile.isEmpty() ? QByteArray() : QCryptographicHash::hash(readAll(skinFile), QCryptographicHash::Sha1);
        QVERIFY(w->loadRecoveredSkin(entry));
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(w->isWindowModified());
        QCOMPARE(w->currentSkinFile(), skinFile);
        QCOMPARE(elementIds(w->views().skinModel), QStringList{QStringLiteral("rescued")});

        // Close asks; Cancel keeps the window and its mark.
        asker.answers << FhAsker::Cancel;
        QTest::keyClick(w.w.data(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(asker.titles(), QStringList{QStringLiteral("Skin Editor: Unsaved changes")});
        QVERIFY(w.w);
        QVERIFY(w->isWindowModified());
        if (skinFile.isEmpty())
            return;
        // Saved, the skin file holds the recovered work and the mark goes.
        w->commands().saveAct->trigger();
        QVERIFY(!w->isWindowModified());
        SkinModel2SPtr saved = SkinDocTest::newDocument();
        QCOMPARE(saved->load(skinFile, false), 0);
        QCOMPARE(elementIds(saved), QStringList{QStringLiteral("rescued")});
    }

    // Backups used to delete old copies before writing, whether or not the
    // new one could be written.
    void failedBackupDeletesNothing()
    {
        QTemporaryDir folder;
        QDir backupDir(folder.path());
        const QDateTime old = QDateTime::currentDateTime().addDays(-1);
        for (int i = 0; i < 3; ++i)
            writeSkin(backupDir.filePath(DialogSkin2::backupFileName(old.addSecs(i))));
        // Folders under the names of the next seconds make every write fail.
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = -1; s < 30; ++s)
            QVERIFY(backupDir.mkpath(DialogSkin2::backupFileName(now.addSecs(s))));
        QSettings().setValue("general/autobackupfolder", folder.path());
        QSettings().setValue("general/autobackupcount", 1);
        Window w;
        w.show();
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
        backupTick(w, 2);
        QCOMPARE(backupDir.entryList({"skin*.fhsk"}, QDir::Files).size(), 3);
        QVERIFY(skinRecords().isEmpty());
        QVERIFY(asker.asked.isEmpty()); // backups fail silently
    }
};

QTEST_MAIN(TestSkinWindowFiles)
#include "tst_skinwindowfiles.moc"
