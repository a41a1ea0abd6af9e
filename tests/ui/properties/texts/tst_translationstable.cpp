// The translations table of the project panel on a real project and
// controller: rows from the catalogues of the translations folder, the maps
// it keeps in the project, title and "Use in Output" edits as undo steps,
// and the output run leaving out a catalogue the user unticked.

#include "fhpanoprojectcontroller.h"
#include "fhtranslationsprocessor.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanoramaproject.h"
#include "translationstable.h"
#include "uitestsupport.h"

#include <QDomDocument>
#include <QLineEdit>
#include <QUndoStack>
#include <QtTest>

namespace {

// QFile does not create missing folders, hence the mkpath(). The file is closed as the function
// returns, so the content is written out before the table reads it.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A small tour of two nodes. What matters to the table is in the master panorama: the project
// language "de", which becomes the row "Project", and the translations path put in for %1.
QString projectXml(const QString &folder)
{
    return QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour><panorama><id>n1</id></panorama>"
                          "<panorama><id>n2</id></panorama></tour><panorama><id>master</id><projectsettings>"
                          "<language>de</language><translationspath>%1</translationspath></projectsettings>"
                          "</panorama></halvoraconfig>")
        .arg(folder);
}

// Centre of a cell: a 24-pixel header, 24-pixel rows.
QPoint cellCentre(TranslationsTable &table, int row, int column)
{
    // Row 0 is the first row below the header, which is why 1 is added: its centre is at 1 * 24 +
    // 12 = 36, that of row 1 at 60.
    return QPoint(table.columnX(column) + table.columnWidth(column) / 2, (row + 1) * 24 + 12);
}

} // namespace

// Each test prepares a folder, with or without catalogues, and calls open(), which loads a project
// naming that folder and puts a table on it. Clicks then go to cells by position, and the results
// are read from three maps in the project settings (language, title and use in output), all keyed
// by file name. The undo stack tells edits of the user's from the table's own bookkeeping.
class TstTranslationsTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyFolderHasTheProjectRow();
    void cataloguesListed();
    void useInOutputIsAnUndoStep();
    void titleEdited();
    void folderMadeLaterIsWatched();

private:
    HlvPanoramaProject &project() { return *m_controller->project(); }
    // Looked up afresh at each call, so the tests hold no reference to the settings across an edit
    // or an undo.
    HlvConfigPanoramaProjectSettings &settings() { return *project().projectSettings(); }
    void open(const QString &folder);

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    QSharedPointer<FhPanoProjectController> m_controller;
    std::unique_ptr<TranslationsTable> m_table;
};

// A fresh folder and controller for each test, so the undo stack starts empty and the counts can
// be exact.
void TstTranslationsTable::init()
{
    m_settings.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_controller.reset(new FhPanoProjectController);
}

// The order matters: the table goes before the controller it was built on, and the temporary
// folder, deleted with its object, goes last.
void TstTranslationsTable::cleanup()
{
    m_table.reset();
    m_controller.reset();
    m_dir.reset();
}

// The project is loaded before the table is made on its controller. The catalogues a test wants
// listed at once have to be written before this call.
void TstTranslationsTable::open(const QString &folder)
{
    QCOMPARE(project().loadProjectXml(projectXml(folder), FhProgressSPtr()), 0);
    m_table = std::make_unique<TranslationsTable>(m_controller);
    m_table->resize(480, 200);
    m_table->setTranslationsFolder(folder);
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
}

void TstTranslationsTable::emptyFolderHasTheProjectRow()
{
    const QString folder = m_dir->filePath(QStringLiteral("translations"));
    QDir().mkpath(folder);
    open(folder);
    QCOMPARE(m_table->rowKeys(), QStringList{QStringLiteral("Project")});
    // The project's language gets a row even without a catalogue, titled with the language's own
    // name: "de" gives "Deutsch".
    QCOMPARE(settings().translationsAvailable(), (QVariantMap{{QStringLiteral("Project"), QStringLiteral("de")}}));
    QCOMPARE(settings().translationsNames(), (QVariantMap{{QStringLiteral("Project"), QStringLiteral("Deutsch")}}));
    // Bookkeeping only: nothing to undo.
    QCOMPARE(m_controller->undoStack()->count(), 0);
}

void TstTranslationsTable::cataloguesListed()
{
    const QString folder = m_dir->filePath(QStringLiteral("translations"));
    // No language in this catalogue's header, so the file name decides: "de_AT.po" is listed as
    // "de-AT".
    writeFile(folder + QStringLiteral("/de_AT.po"), "msgid \"Hall\"\nmsgstr \"Saal\"\n");
    // Here the header names "fr_CA", which wins over the file name "fr".
    writeFile(folder + QStringLiteral("/fr.po"), "msgid \"\"\nmsgstr \"\"\n\"Language: fr_CA\\n\"\n");
    writeFile(folder + QStringLiteral("/notes.txt"), "not a catalogue");
    open(folder);
    QStringList keys = m_table->rowKeys();
    // The project's row must come first; the others are sorted before comparing, so their order is
    // left open.
    QCOMPARE(keys.takeFirst(), QStringLiteral("Project"));
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("de_AT.po"), QStringLiteral("fr.po")}));
    const QVariantMap languages = settings().translationsAvailable();
    QCOMPARE(languages.value(QStringLiteral("de_AT.po")).toString(), QStringLiteral("de-AT"));
    QCOMPARE(languages.value(QStringLiteral("fr.po")).toString(), QStringLiteral("fr-CA"));
    // The map holds the words "true" and "false" as strings, and a newly found catalogue starts as
    // used.
    QCOMPARE(settings().translationsEnabled().value(QStringLiteral("fr.po")).toString(), QStringLiteral("true"));
    FhTest::saveScreenshot(m_table.get(), QStringLiteral("properties-translations-table"));
}

void TstTranslationsTable::useInOutputIsAnUndoStep()
{
    const QString folder = m_dir->filePath(QStringLiteral("translations"));
    writeFile(folder + QStringLiteral("/tour.pot"), "msgid \"Hall\"\nmsgstr \"\"\n");
    writeFile(folder + QStringLiteral("/fr.po"), "msgid \"Hall\"\nmsgstr \"Salle\"\n");
    writeFile(folder + QStringLiteral("/it.po"), "msgid \"Hall\"\nmsgstr \"Sala\"\n");
    open(folder);
    const int row = int(m_table->rowKeys().indexOf(QStringLiteral("fr.po")));
    // Rules out both -1, for a missing row, and 0, the project's own row.
    QVERIFY(row > 0);
    // The project's own box does nothing.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellCentre(*m_table, 0, 3));
    QCOMPARE(m_controller->undoStack()->count(), 0);

    // Column 3 is "Use in Output"; one click turns the box off and makes one undo step.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellCentre(*m_table, row, 3));
    QCOMPARE(m_controller->undoStack()->count(), 1);
    QCOMPARE(m_controller->undoStack()->text(0), QStringLiteral("Modify Project Settings"));
    QCOMPARE(settings().translationsEnabled().value(QStringLiteral("fr.po")).toString(), QStringLiteral("false"));

    // The next output run leaves French out.
    QDomDocument outputDocument;
    outputDocument.setContent(QStringLiteral("<output/>"));
    HlvConfigPanoramaOutputHtmlCss output(outputDocument.documentElement());
    FhTranslationsProcessor processor(m_controller->project());
    processor.loadTranslations(&output);
    // Italian alone is left: French was unticked, and the template tour.pot does not count as a
    // language.
    QCOMPARE(processor.languages(), QStringList{QStringLiteral("it")});

    m_controller->undoStack()->undo();
    // Undoing must bring back the map's entry too, not just shorten the stack.
    QCOMPARE(settings().translationsEnabled().value(QStringLiteral("fr.po")).toString(), QStringLiteral("true"));
}

void TstTranslationsTable::titleEdited()
{
    const QString folder = m_dir->filePath(QStringLiteral("translations"));
    writeFile(folder + QStringLiteral("/fr.po"), "msgid \"Hall\"\nmsgstr \"Salle\"\n");
    open(folder);
    const int row = int(m_table->rowKeys().indexOf(QStringLiteral("fr.po")));
    // A click on column 2, the title, opens a line edit inside the table.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellCentre(*m_table, row, 2));
    auto *editor = m_table->findChild<QLineEdit *>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("français"));
    // insert() replaces the selection, so the old title has to be selected first.
    editor->selectAll();
    editor->insert(QStringLiteral("Français"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_controller->undoStack()->count(), 1);
    QCOMPARE(settings().translationsNames().value(QStringLiteral("fr.po")).toString(), QStringLiteral("Français"));
    // An unchanged title is no edit.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellCentre(*m_table, row, 2));
    // The pointer from the first edit is used again, so the table has to hide its line edit and
    // reuse it. Return on the title just stored must add no second step.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(m_controller->undoStack()->count(), 1);
}

void TstTranslationsTable::folderMadeLaterIsWatched()
{
    const QString folder = m_dir->filePath(QStringLiteral("later"));
    // The folder does not exist yet, so there is just the project's row.
    open(folder);
    QCOMPARE(m_table->rowKeys().size(), 1);
    QDir().mkpath(folder);
    // The test sends the project's signal itself, having made the folder by hand.
    emit project().translationsFolderCreated(folder);
    // The same path again: the table only starts watching when it is new to it.
    m_table->setTranslationsFolder(QString());
    m_table->setTranslationsFolder(folder);
    writeFile(folder + QStringLiteral("/nl.po"), "msgid \"Hall\"\nmsgstr \"Zaal\"\n");
    // News of the new file arrives through the event loop some time after it was written, so the
    // check is repeated until the row appears. The header gives no language, so "nl" comes from
    // the file name.
    QTRY_COMPARE(m_table->rowKeys().size(), 2);
    QCOMPARE(settings().translationsAvailable().value(QStringLiteral("nl.po")).toString(), QStringLiteral("nl"));
}

QTEST_MAIN(TstTranslationsTable)
#include "tst_translationstable.moc"
