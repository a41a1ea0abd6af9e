// Sounds, external and local files and canvas settings of a skin: ids from
// file names, one history entry per choice of files and per typed value,
// the load order of external files kept through undo, renames keeping the
// bytes, and merged spin-box steps.

#include "windowtestsupport.h"

#include "fhproject.h"
#include "skinvocabulary.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using ControllerTest::checkStep;
using ControllerTest::skinValue;
using ControllerTest::WindowEditor;
using Ids = SkinPropertyIds;

namespace {

// Exercises the controller's slots for sounds, external files, local files and canvas settings,
// with a fresh WindowEditor per test. Many edits run through checkStep, which expects one new
// history entry and a changed skin, then undoes and redoes it, so the checks that follow see the
// edit applied. Where a test calls undo itself, it must redo before the next edit if the undone
// entry is to survive, because a push onto the stack drops whatever was undone.
QStringList soundIds(const SkinModel2SPtr &document)
{
    QStringList ids;
    for (const SkinSound *s : document->sounds)
        ids << s->id;
    return ids;
}

QStringList urls(const QList<SkinExternalFile *> &files)
{
    QStringList list;
    for (const SkinExternalFile *f : files)
        list << f->url;
    return list;
}

SkinExternalFile *externalFile(int type, const QString &url)
{
    auto *f = new SkinExternalFile;
    f->fileType = type;
    f->url = url;
    return f;
}

} // namespace

class tst_SkinSounds : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Tests may reuse a name, as with click.mp3, since each writes its file before the slot reads
    // it.
    QString soundFile(const QString &name, const QByteArray &bytes = "ID3 sound")
    {
        return ControllerTest::writeFile(m_dir.filePath(name), bytes);
    }

private slots:
    void initTestCase()
    {
        skinVocabularyTables();
        QVERIFY(m_dir.isValid());
    }

    void soundIdsFromFileNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("name-up-to-the-first-dot") << QStringList{"intro.loop.mp3"} << QStringList{"intro"};
        // The accented letter does not pass into the id: the replacement character U+FFFD takes
        // its place.
        QTest::newRow("accented-letters-replaced")
            << QStringList{QStringLiteral("caf\u00e9.mp3")} << QStringList{QStringLiteral("caf\ufffd")};
        // Ids are not made unique: both files yield bell, and both sounds are kept.
        QTest::newRow("same-base-name-twice") << QStringList{"a/bell.mp3", "b/bell.ogg"} << QStringList{"bell", "bell"};
    }

    void soundIdsFromFileNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, ids);
        WindowEditor editor;
        QStringList files;
        for (const QString &name : names) {
            // Writing a file does not create its folder, so a/ and b/ must exist first. For a bare
            // name the path is ".", which is there already.
            QDir(m_dir.path()).mkpath(QFileInfo(name).path());
            files << soundFile(name);
        }
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotAddMultipleSounds(files); });
        QCOMPARE(soundIds(editor.document), ids);
        QCOMPARE(editor.document->sounds.first()->data, QByteArray("ID3 sound"));
        QCOMPARE(editor.document->sounds.first()->loop, -1);
        QCOMPARE(editor.document->sounds.first()->level, 1.0f);
    }

    void chooserGivesOneEntryPerChoice_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("text");
        QTest::newRow("one-file") << 1 << "Add Sound";
        QTest::newRow("three-files") << 3 << "Add Sounds";
    }

    void chooserGivesOneEntryPerChoice()
    {
        QFETCH(int, files);
        QFETCH(QString, text);
        WindowEditor editor;
        // The fake window reports this as its last folder, and it must come back as the start
        // folder, the third part of the asked string.
        editor.window.folder = m_dir.path();
        for (int i = 0; i < files; ++i)
            editor.window.answer << soundFile(QStringLiteral("s%1.mp3").arg(i));
        // A chosen file that is gone by now is skipped without a message.
        if (files > 1)
            editor.window.answer << m_dir.filePath(QStringLiteral("missing.mp3"));
        editor.controller->slotAddSound();
        QCOMPARE(editor.window.asked,
                 QStringList{QStringLiteral("Add mp3 Sound|") + FhSoundFile::fileDialogFilter() + QLatin1Char('|')
                             + m_dir.path()});
        // However many files are chosen there is one entry, and its text turns on the number. The
        // second row offers four paths, one of them missing, and adds three sounds.
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), text);
        QCOMPARE(editor.document->sounds.size(), files);
    }

    void undoOfASelectedSoundSelectsNone()
    {
        WindowEditor editor;
        editor.controller->slotAddOneSound(soundFile(QStringLiteral("click.mp3")));
        // Selected so that undo removes the very sound the document points to; the pointer must be
        // null afterwards, not left on a sound outside the list.
        editor.document->setSelectedSound(editor.document->sounds.first());
        editor.stack()->undo();
        QVERIFY(editor.document->sounds.isEmpty());
        QVERIFY(!editor.document->selectedSound);
        editor.stack()->redo();
        QCOMPARE(soundIds(editor.document), QStringList{QStringLiteral("click")});
    }

    void typedLettersMergeOtherPropertiesDoNot()
    {
        WindowEditor editor;
        editor.controller->slotAddOneSound(soundFile(QStringLiteral("click.mp3")));
        // Stays usable through the edits, undo and redo: the slot changes this object instead of
        // putting the modified copy in its place.
        SkinSound *sound = editor.document->sounds.first();
        const QByteArray before = skinValue(editor.document);
        for (const QString &id : {QStringLiteral("clickx"), QStringLiteral("clickxy"), QStringLiteral("clickxyz")}) {
            auto *modified = new SkinSound(*sound);
            modified->id = id;
            editor.controller->slotModifySound(sound, modified, Ids::SoundId);
        }
        // Two entries: the add, and one Modify Sound for all three ids. Undo therefore goes from
        // clickxyz straight to click, skipping clickx and clickxy.
        QCOMPARE(editor.stack()->count(), 2);
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Modify Sound"));
        QCOMPARE(sound->id, QStringLiteral("clickxyz"));
        editor.stack()->undo();
        QCOMPARE(sound->id, QStringLiteral("click"));
        QCOMPARE(skinValue(editor.document), before);
        // Puts the id entry back before more edits; without it the next push would drop that entry
        // and the count below would be 3, not 4.
        editor.stack()->redo();

        auto *level = new SkinSound(*sound);
        level->level = 0.5f;
        editor.controller->slotModifySound(sound, level, Ids::SoundLevel);
        auto *loop = new SkinSound(*sound);
        loop->loop = 0;
        editor.controller->slotModifySound(sound, loop, Ids::SoundLoop);
        QCOMPARE(editor.stack()->count(), 4);
        QCOMPARE(sound->level, 0.5f);
        QCOMPARE(sound->loop, 0);
    }

    void deletedSoundComesBackInItsPlace()
    {
        WindowEditor editor;
        editor.controller->slotAddMultipleSounds({soundFile(QStringLiteral("a.mp3")), soundFile(QStringLiteral("b.mp3")),
                                                  soundFile(QStringLiteral("c.mp3"))});
        SkinSound *middle = editor.document->sounds.at(1);
        editor.document->setSelectedSound(middle);
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotDeleteSound(middle); });
        QVERIFY(!editor.document->selectedSound);
        QCOMPARE(editor.stack()->text(1), QStringLiteral("Delete Sound"));
        editor.stack()->undo();
        QCOMPARE(soundIds(editor.document), (QStringList{"a", "b", "c"}));
        // Compares pointers: undo returns the same object to index 1, not a copy with equal
        // values.
        QCOMPARE(editor.document->sounds.at(1), middle);
    }

    void removedExternalFileKeepsItsLoadOrder()
    {
        WindowEditor editor;
        QList<SkinExternalFile *> *files = &editor.document->externalFiles;
        FhSkinController &c = *editor.controller;
        for (const char *url : {"first.js", "second.css", "third.js"})
            checkStep(editor.stack(), editor.document,
                      [&] { c.slotAddExternalFile(externalFile(0, QString::fromLatin1(url)), files); });
        const QStringList order = urls(*files);
        checkStep(editor.stack(), editor.document, [&] { c.slotRemoveExternalFile(files->first(), files); });
        // index() is the place of the next entry, so the last applied one is at index() - 1, here
        // 3 after the three adds.
        QCOMPARE(editor.stack()->text(editor.stack()->index() - 1), QStringLiteral("Remove External File"));
        QCOMPARE(urls(*files), (QStringList{"second.css", "third.js"}));
        editor.stack()->undo();
        QCOMPARE(urls(*files), order);

        // The second number is the place in the finished list: moving 0 to 2 puts first.js last.
        // This push also drops the undone removal from the history.
        checkStep(editor.stack(), editor.document, [&] { c.slotRearrangeExternalFile(0, 2, files); });
        QCOMPARE(urls(*files), (QStringList{"second.css", "third.js", "first.js"}));
        checkStep(editor.stack(), editor.document, [&] { c.slotModifyExternalFile(1, externalFile(1, "other.css"), files); });
        QCOMPARE(files->at(1)->fileType, 1);
        QCOMPARE(files->at(1)->url, QStringLiteral("other.css"));
    }

    void renamedLocalFileKeepsItsBytes()
    {
        WindowEditor editor;
        QList<SkinLocalFile *> *files = &editor.document->localFiles;
        for (const char *name : {"one.js", "two.png"}) {
            auto *f = new SkinLocalFile;
            f->fileName = QString::fromLatin1(name);
            f->data = QByteArray("bytes of ") + name;
            editor.controller->slotAddLocalFile(f, files);
        }
        auto *renamed = new SkinLocalFile;
        renamed->fileName = QStringLiteral("uno.js");
        // renamed carries no data, yet the file keeps its own: the slot takes over the name and
        // leaves the bytes. Taking the whole entry would empty the file.
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotModifyLocalFile(0, renamed, files); });
        QCOMPARE(files->first()->fileName, QStringLiteral("uno.js"));
        QCOMPARE(files->first()->data, QByteArray("bytes of one.js"));
        checkStep(editor.stack(), editor.document, [&] { editor.controller->slotRemoveLocalFile(files->first(), files); });
        editor.stack()->undo();
        QCOMPARE(files->first()->fileName, QStringLiteral("uno.js"));
    }

    void canvasSettings()
    {
        WindowEditor editor;
        QSignalSpy update(editor.controller.data(), &FhSkinController::signalUpdateEditor);
        FhSkinController &c = *editor.controller;
        c.slotModifySkinSettings(641, Ids::CanvasWidth);
        c.slotModifySkinSettings(700, Ids::CanvasWidth);
        // 641 and 700 merge into one entry, so a single undo returns from 700 to the starting 640.
        // Two update signals have still been sent by then.
        QCOMPARE(editor.stack()->count(), 1);
        QCOMPARE(editor.stack()->text(0), QStringLiteral("Modify Skin Settings"));
        QCOMPARE(editor.document->width, 700);
        QCOMPARE(update.count(), 2);
        editor.stack()->undo();
        QCOMPARE(editor.document->width, 640);
        editor.stack()->redo();

        checkStep(editor.stack(), editor.document, [&] { c.slotModifySkinSettings(12, Ids::MarginLeft); });
        QCOMPARE(editor.document->marginLeft, 12);

        // Set on the document directly, so it makes no entry and gives the undo below a value to
        // return to.
        editor.document->skinNotes = QStringLiteral("old notes");
        c.slotModifySkinSettings(QString(), Ids::SkinNotes);
        c.slotModifySkinSettings(QStringLiteral("de"), Ids::SkinLanguage);
        c.slotModifySkinSettings(QStringLiteral("fr"), Ids::SkinLanguage);
        // Width, margin, notes, de and fr: the language changes do not merge, unlike the widths.
        QCOMPARE(editor.stack()->count(), 5);
        // Cleared notes are stored as one space, not as an empty string.
        QCOMPARE(editor.document->skinNotes, QStringLiteral(" "));
        QCOMPARE(editor.document->language, QStringLiteral("fr"));
        // One signal more than before, although an undo, a redo, the margin step with its own undo
        // and redo, the notes and both languages lie between.
        QCOMPARE(update.count(), 3);
        editor.stack()->undo();
        editor.stack()->undo();
        editor.stack()->undo();
        QCOMPARE(editor.document->skinNotes, QStringLiteral("old notes"));
        QCOMPARE(editor.document->language, QString());
    }
};

QTEST_MAIN(tst_SkinSounds)
#include "tst_skinsounds.moc"
