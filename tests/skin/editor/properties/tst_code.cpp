// The "Code Element" section: editing the script in place and in the larger
// editor, binding a script file, saving the script to a file, and the
// element's file tables.
#include "paneltestsupport.h"
#include "skinpropertiescode.h"
#include "skinpropertiescodeproperties.h"
#include "skinpropertiesposition.h"

#include "externalfilestable.h"
#include "fhfilelabel.h"
#include "fhmultilineinputdialog.h"
#include "localfilestable.h"
#include "skinelementcode.h"
#include "skinelementresizable.h"
#include "textanswers.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace PanelTest;

namespace {

// Gives null when the element is of another kind. Callers dereference the result directly, so they
// must pass the id of a code element.
SkinElementCode *code(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementCode *>(e.data());
}

// QVERIFY needs a void function and returns only from this helper. A failed open therefore marks
// the test as failed, but the caller still runs on to its next statement.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// An unreadable or absent file gives the same empty array as an empty file, so a comparison with
// non-empty content covers both.
QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next editor dialog the panel opens: what it showed, then
// the text it is given and whether it is accepted.
struct EditorAnswer {
    // The title stays empty when no editor dialog was found, so comparing it with an expected
    // title also proves that the dialog appeared.
    QString title;
    bool readOnly = false;
    // The text that was selected when the dialog came up, taken before the test replaces anything.
    QString selected;
};

// Queues the answer first and then clicks the editor button, because the click is expected to
// block while the dialog is open. A null `text` leaves the dialog's content as it is. The returned
// copy describes the dialog before it was changed.
EditorAnswer answerEditor(QObject *context, SkinProperties *panel, const QString &text, bool accept)
{
    auto *seen = new EditorAnswer;
    // Runs inside the dialog's own event loop, 50 ms after being queued. The dialog is looked up
    // by object name below the panel, so it must be a child of the panel and carry that name.
    QTimer::singleShot(50, context, [seen, panel, text, accept] {
        auto *dialog = panel->findChild<FhMultiLineInputDialog *>("codeEditorDialog");
        if (!dialog)
            return;
        // The three values are read before setPlainText, which would replace the text and lose the
        // selection.
        seen->title = dialog->windowTitle();
        seen->readOnly = dialog->plainEdit()->isReadOnly();
        seen->selected = dialog->plainEdit()->textCursor().selectedText();
        // The test is for null, not empty: QString() means "do not touch the text", while an empty
        // but non-null string would clear it. setPlainText also works on a read-only editor, which
        // is how the read-only case offers a text that must not be stored.
        if (!text.isNull())
            dialog->plainEdit()->setPlainText(text);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    // A fallback for a modal window that nobody answered: closing it after three seconds lets the
    // blocked click return, so the test fails on its comparisons instead of hanging.
    QTimer::singleShot(3000, context, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    // The result is read straight after this click, so it relies on the click returning only once
    // the dialog has been closed.
    QTest::mouseClick(panel->section<SkinPropertiesCode>()->codeEditorButton, Qt::LeftButton);
    EditorAnswer result = *seen;
    delete seen;
    return result;
}

} // namespace

class TestCode : public WindowTestCase
{
    Q_OBJECT

private:
    // `dir` holds the skins and serves as the skin's folder, while `elsewhere` stands for files
    // outside it. Both live as long as the test object, so the tests share them and use their own
    // file names.
    QTemporaryDir dir, elsewhere;

    // Code elements "a", "b" and "c" below the panel skin's elements;
    // "a" reads "bound.js" of the skin's folder when `fromFile` is set.
    QString codeSkin(const QString &name, bool fromFile = false)
    {
        // Each caller passes its own name, but "bound.js" is shared and is rewritten to "from
        // file" on each call.
        const QString path = dir.filePath(name + ".fhsk");
        const QString bound = dir.filePath("bound.js");
        writeText(bound, "from file");
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            // The elements sit side by side at x = 20, 120 and 220. Each is 60 wide, so they do
            // not overlap and a click hits just one.
            int x = 20;
            for (const char *id : {"a", "b", "c"}) {
                auto e = SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, QString::fromLatin1(id), x, 420,
                                                           60, 40);
                // The stored script names its element ("script a"), which lets a test tell it from
                // the other scripts and from the file's "from file".
                e->code = QStringLiteral("script %1").arg(QLatin1String(id));
                x += 100;
            }
            // The three code elements were added last, so the third child from the end is "a".
            // Adding another element after the loop would shift this index.
            auto *a = static_cast<SkinElementCode *>(doc->root->children.at(doc->root->children.size() - 3).data());
            if (fromFile) {
                // The flag and the path are set together, while `code` keeps "script a". A panel
                // that later shows "from file" must therefore have read the file.
                a->codeFromFile = true;
                a->codeFile = bound;
            }
            // Only "a" gets file entries. "b" and "c" keep empty lists, which the table tests use
            // to see that the shown element's lists are the ones displayed.
            auto *ext = new SkinExternalFile;
            ext->url = QStringLiteral("https://example.com/lib.js");
            a->codeExternalFiles << ext;
            auto *local = new SkinLocalFile;
            local->fileName = QStringLiteral("data/table.json");
            local->data = "{}";
            a->codeLocalFiles << local;
        });
        return path;
    }

private slots:
    void init()
    {
        // This slot hides the base class's init, which must therefore be called by hand.
        WindowTestCase::init();
        // Tests look at request 0, so a request left over from an earlier test or data row would
        // be mistaken for the current one.
        chooser.requests.clear();
    }

    // `steps` is the number of undo commands the edit adds, and `stored` is the script afterwards.
    // Leaving the field unchanged adds none, but accepting the large editor adds one even when the
    // text is the same. With a bound file, accepting a changed text stores nothing.
    void scriptEdits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("stored");
        QTest::newRow("typed and left") << "type" << false << 1 << "script a;";
        QTest::newRow("left unchanged") << "leave" << false << 0 << "script a";
        QTest::newRow("editor accepted unchanged") << "accept" << false << 1 << "script a";
        QTest::newRow("editor accepted changed") << "change" << false << 1 << "from editor";
        QTest::newRow("editor rejected") << "reject" << false << 0 << "script a";
        QTest::newRow("editor read-only from file") << "change" << true << 0 << "from file";
    }
    // Each way of editing the script, and what it stores.
    void scriptEdits()
    {
        QFETCH(QString, how);
        QFETCH(bool, fromFile);
        QFETCH(int, steps);
        QFETCH(QString, stored);
        Fixture f(codeSkin(QStringLiteral("edits"), fromFile));
        SkinProperties *p = f.panel;
        // The section is opened first so that its fields are visible and can take focus, keys and
        // clicks.
        p->header(SkinProperties::SectionCode)->setExpanded(true);
        f.click("a");
        QVERIFY(f.shown(SkinProperties::SectionCode));
        QVERIFY(f.shown(SkinProperties::SectionCodeCustomProperties));
        QCOMPARE(p->section<SkinPropertiesCode>()->codeFromFile->isChecked(), fromFile);
        // From a file the script is read-only here and cannot be saved again.
        QCOMPARE(p->section<SkinPropertiesCode>()->codeEdit->isReadOnly(), fromFile);
        QCOMPARE(p->section<SkinPropertiesCode>()->codeSaveButton->isEnabled(), !fromFile);
        QCOMPARE(p->section<SkinPropertiesCode>()->codeFileEdit->openButton->isEnabled(), fromFile);
        // The bound element was saved with "script a", so "from file" here shows that the file's
        // content replaced the stored script.
        QCOMPARE(p->section<SkinPropertiesCode>()->codeEdit->toPlainText(),
                fromFile ? QStringLiteral("from file") : QStringLiteral("script a"));
        // Taken after the skin is loaded and the element shown, so the later comparison counts
        // only steps caused by the edit.
        const int before = f.stack()->count();

        if (how == QLatin1String("type") || how == QLatin1String("leave")) {
            p->section<SkinPropertiesCode>()->codeEdit->setFocus();
            // Ctrl+End puts the cursor behind the last character, so the typed semicolon turns
            // "script a" into "script a;".
            QTest::keyClick(p->section<SkinPropertiesCode>()->codeEdit, Qt::Key_End, Qt::ControlModifier);
            if (how == QLatin1String("type"))
                QTest::keyClicks(p->section<SkinPropertiesCode>()->codeEdit, ";");
            // Typing alone must not touch the undo stack. The edit is stored only when the field
            // loses focus.
            QCOMPARE(f.stack()->count(), before);
            // Moving the focus to another field ends the edit. For "leave" the text is the same as
            // before, so no step may follow.
            p->section<SkinPropertiesPosition>()->elementId->setFocus();
        } else {
            // Only "change" supplies a text. "accept" and "reject" pass a null string, so the
            // dialog keeps what it opened with.
            const QString text = how == QLatin1String("change") ? QStringLiteral("from editor") : QString();
            const EditorAnswer seen = answerEditor(this, p, text, how != QLatin1String("reject"));
            // The dialog's title depends on the binding: it asks for a value only when the script
            // can be edited.
            QCOMPARE(seen.title, fromFile ? QStringLiteral("Value") : QStringLiteral("Enter Value"));
            QCOMPARE(seen.readOnly, fromFile);
            // An editable script opens fully selected, so typing would replace it, while a
            // read-only one opens without a selection.
            QCOMPARE(seen.selected, fromFile ? QString() : QStringLiteral("script a"));
        }
        QCOMPARE(f.stack()->count(), before + steps);
        QCOMPARE(code(f.element("a"))->code, stored);
        // Checked only when a step was added, because otherwise the text would belong to an
        // earlier command or to an empty stack.
        if (steps)
            QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"a\""));
        // The small editor must agree with the model in each case, including a rejected dialog,
        // where it goes back to or keeps the stored script.
        QCOMPARE(p->section<SkinPropertiesCode>()->codeEdit->toPlainText(), stored);
        FhTest::saveScreenshot(p, "panel-code");
    }

    // A picked file loads into every element bound to it, selected or not,
    // from file or not, inside the one step of the file change; a file
    // outside the skin's folder counts as agreed to once the user picks it.
    void chosenFileLoadsEveryBoundElement()
    {
        // The elements cover three cases: "a" is flagged as from file but has no file yet, "b"
        // names the foreign file without the flag, and "c" has neither.
        const QString path = dir.filePath("bound.fhsk");
        const QString foreign = elsewhere.filePath("shared.js");
        writeText(foreign, "shared code");
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            int x = 20;
            for (const char *id : {"a", "b", "c"}) {
                auto e = SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, QString::fromLatin1(id), x, 420,
                                                           60, 40);
                e->code = QStringLiteral("script %1").arg(QLatin1String(id));
                e->codeFromFile = *id == 'a';
                if (*id == 'b')
                    e->codeFile = foreign;
                x += 100;
            }
        });
        Fixture f(path);
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCode)->setExpanded(true);
        f.click("a");
        // Opening the skin and selecting "a" may not count towards the single step expected below.
        const int before = f.stack()->count();
        // The answer must be queued before the click, since the file request is made while the
        // click is handled.
        chooser.answers << foreign;
        QTest::mouseClick(p->section<SkinPropertiesCode>()->codeFileEdit->openButton, Qt::LeftButton);
        QCOMPARE(chooser.requests.value(0).caption, QStringLiteral("Code File"));
        QCOMPARE(chooser.requests.value(0).filter, QStringLiteral("*.js *.txt"));
        QCOMPARE(f.stack()->count(), before + 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"a\""));
        // The file name, then one load per bound element.
        QCOMPARE(f.stack()->command(f.stack()->index() - 1)->childCount(), 3);
        QCOMPARE(code(f.element("a"))->codeFile, foreign);
        QCOMPARE(code(f.element("a"))->code, QStringLiteral("shared code"));
        // "b" is neither selected nor flagged as from file. Having the same path is enough to
        // receive the text, while "c" has no path and keeps its script.
        QCOMPARE(code(f.element("b"))->code, QStringLiteral("shared code"));
        QCOMPARE(code(f.element("c"))->code, QStringLiteral("script c"));
        QCOMPARE(p->section<SkinPropertiesCode>()->codeEdit->toPlainText(), QStringLiteral("shared code"));

        // The picked file is watched: a change on disk reaches both.
        writeText(foreign, "changed code");
        // The watcher reports through the event loop, so the comparison is repeated until it holds
        // or times out. A plain comparison here would run too early.
        QTRY_COMPARE(code(f.element("b"))->code, QStringLiteral("changed code"));
        QTRY_COMPARE(code(f.element("a"))->code, QStringLiteral("changed code"));

        // The change on disk added steps of its own, so this goes back to the recorded position
        // instead of undoing a fixed number. It tests index(), because count() does not drop when
        // commands are undone.
        while (f.stack()->index() > before)
            f.stack()->undo();
        // Once everything is undone the scripts are the ones saved in the skin, although the file
        // still holds "changed code".
        QVERIFY(code(f.element("a"))->codeFile.isEmpty());
        QCOMPARE(code(f.element("a"))->code, QStringLiteral("script a"));
        QCOMPARE(code(f.element("b"))->code, QStringLiteral("script b"));
    }

    void saveMakesExternal_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("saved") << true;
        QTest::newRow("folder missing") << false;
    }
    // Saving writes the script and binds the element to the file in one
    // step; a file that cannot be written changes nothing.
    void saveMakesExternal()
    {
        QFETCH(bool, writable);
        Fixture f(codeSkin(QStringLiteral("save")));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCode)->setExpanded(true);
        f.click("b");
        // The folder "missing" is never created in these tests, so opening a file in it for
        // writing fails without any change to permissions.
        const QString target = writable ? dir.filePath("saved.js") : dir.filePath("missing/saved.js");
        // A file left by an earlier run in the same folder must not make the save look successful.
        QFile::remove(target);
        const int before = f.stack()->count();
        chooser.answers << target;
        QTest::mouseClick(p->section<SkinPropertiesCode>()->codeSaveButton, Qt::LeftButton);
        QCOMPARE(chooser.requests.value(0).kind, FhFileDialogRequest::SaveFile);
        QCOMPARE(chooser.requests.value(0).caption, QStringLiteral("Save Code"));
        QCOMPARE(chooser.requests.value(0).filter, QStringLiteral("Code Files (*.js *.txt);;All Files (*.*)"));
        // Both outcomes show exactly one message. Its title and text tell success from failure.
        QCOMPARE(asker.asked.size(), 1);
        if (!writable) {
            QCOMPARE(asker.asked.value(0).title, QStringLiteral("Warning"));
            // Only the fixed beginning is compared, because what follows the bracket depends on
            // the failure. The full text is printed if the check fails.
            QVERIFY2(asker.asked.value(0).text.startsWith("Problem saving code file ("), qPrintable(asker.asked.value(0).text));
            // The binding may only follow a successful write. Otherwise the element would point to
            // a file that does not exist and its script could no longer be edited here.
            QCOMPARE(f.stack()->count(), before);
            QVERIFY(!code(f.element("b"))->codeFromFile);
            QVERIFY(code(f.element("b"))->codeFile.isEmpty());
            return;
        }
        QCOMPARE(asker.asked.value(0).title, QStringLiteral("Information"));
        QCOMPARE(asker.asked.value(0).text, QStringLiteral("Code file successfully saved."));
        QCOMPARE(readText(target), QByteArray("script b"));
        // Two fields change, the path and the flag, but they must arrive as one command so that a
        // single undo takes both back.
        QCOMPARE(f.stack()->count(), before + 1);
        QCOMPARE(f.undoText(), QStringLiteral("Make Code External"));
        QCOMPARE(code(f.element("b"))->codeFile, target);
        QVERIFY(code(f.element("b"))->codeFromFile);
        // The element keeps its own copy of the script, equal to what was written to the file.
        QCOMPARE(code(f.element("b"))->code, QStringLiteral("script b"));
        // From now on the controls behave as for any bound script: the text is read-only and
        // saving is off.
        QVERIFY(p->section<SkinPropertiesCode>()->codeEdit->isReadOnly());
        QVERIFY(!p->section<SkinPropertiesCode>()->codeSaveButton->isEnabled());

        f.stack()->undo();
        QVERIFY(code(f.element("b"))->codeFile.isEmpty());
        QVERIFY(!code(f.element("b"))->codeFromFile);
        // Undo has to refresh the panel too, not just the element, or the script would stay
        // locked.
        QVERIFY(!p->section<SkinPropertiesCode>()->codeEdit->isReadOnly());
    }

    // Differing scripts leave the editor empty; the custom properties keep
    // what the first one declared.
    void differingScripts()
    {
        const QString path = dir.filePath("differ.fhsk");
        writePanelSkin(path, [](const SkinModel2SPtr &doc) {
            // Only "a" declares a property, the text field "n". The script of "b" has no header
            // comment, so any field shown with both selected comes from "a".
            auto a = SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, QStringLiteral("a"), 20, 420, 60, 40);
            a->code = QStringLiteral("/*! {\"fhproperties\": [{\"id\": \"n\", \"type\": \"text\", \"label\": \"Name\", "
                                     "\"default\": \"x\"}]} */ run();");
            auto b = SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, QStringLiteral("b"), 120, 420, 60, 40);
            b->code = QStringLiteral("other();");
        });
        Fixture f(path);
        f.click("a");
        QCOMPARE(f.panel->section<SkinPropertiesCodeProperties>()->codePropFields.keys(), QStringList{"n"});
        // The second argument adds "b" to the selection instead of replacing it.
        f.click("b", true);
        QVERIFY(f.panel->section<SkinPropertiesCode>()->codeEdit->toPlainText().isEmpty());
        QCOMPARE(f.panel->section<SkinPropertiesCodeProperties>()->codePropFields.keys(), QStringList{"n"});
        // Neither the emptied editor nor the mixed selection may be written back to the elements
        // as a change.
        QCOMPARE(f.stack()->count(), 0);
    }

    // The tables show the lists of the first selected element; their
    // requests change that element's lists.
    void fileTablesFollowTheElement()
    {
        Fixture f(codeSkin(QStringLiteral("tables")));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCode)->setExpanded(true);
        f.click("a");
        QVERIFY(p->section<SkinPropertiesCode>()->codeExternalFilesTable && p->section<SkinPropertiesCode>()->codeLocalFilesTable);
        // In the external table the address is in column 1, while the local table has the file
        // name in column 0.
        QCOMPARE(p->section<SkinPropertiesCode>()->codeExternalFilesTable->cellText(0, 1),
                QStringLiteral("https://example.com/lib.js"));
        QCOMPARE(p->section<SkinPropertiesCode>()->codeLocalFilesTable->cellText(0, 0),
                QStringLiteral("data/table.json"));
        FhTest::saveScreenshot(p, "panel-code-files");
        // "b" has no files, so an empty cell shows that the rows of "a" were dropped when the
        // selection changed.
        f.click("b");
        QVERIFY(p->section<SkinPropertiesCode>()->codeExternalFilesTable->cellText(0, 1).isEmpty());
        f.click("a");
        // This must be a reference: the signal carries the address of the list, and a copy would
        // not be the element's own list.
        QList<SkinExternalFile *> &files = code(f.element("a"))->codeExternalFiles;
        // The signal is emitted directly, as the table would do it, with the entry and the list it
        // belongs to. The test thus covers the panel's handling and not the table's mouse input.
        emit p->section<SkinPropertiesCode>()->codeExternalFilesTable->signalRemoveExternalFile(files.first(), &files);
        QVERIFY(code(f.element("a"))->codeExternalFiles.isEmpty());
        QVERIFY(p->section<SkinPropertiesCode>()->codeExternalFilesTable->cellText(0, 1).isEmpty());
        // Undo must put the removed entry back into the element's list.
        f.stack()->undo();
        QCOMPARE(code(f.element("a"))->codeExternalFiles.size(), 1);
    }

    // A file added in the section's local files table joins only the shown element's list.
    void localFileGoesToTheShownElement()
    {
        // The file lies outside the skin's folder. Its bytes are copied into the element, as the
        // comparison with `data` shows.
        const QString added = elsewhere.filePath("added.txt");
        writeText(added, "added bytes");
        Fixture f(codeSkin(QStringLiteral("local")));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCode)->setExpanded(true);
        f.click("a");
        LocalFilesTable *table = p->section<SkinPropertiesCode>()->codeLocalFilesTable;
        QVERIFY(table);
        // The chooser is static and so shared by all tables. The lambda refers to the local
        // `added`, so it must be removed before this function ends.
        LocalFilesTable::setFileChooser([&](QWidget *, const QString &, const QString &) { return QStringList{added}; });
        // The add handle sits at the right end of the row after the last one.
        QTest::mouseClick(table, Qt::LeftButton, Qt::NoModifier, QPoint(table->width() - 8, 2 * 24 + 12));
        LocalFilesTable::setFileChooser({});
        QCOMPARE(f.undoText(), QStringLiteral("Add Local File"));
        // "a" starts with one entry from codeSkin, so the new one has to be at index 1, stored
        // under its bare file name without the folder.
        const QList<SkinLocalFile *> &files = code(f.element("a"))->codeLocalFiles;
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(1)->fileName, QStringLiteral("added.txt"));
        QCOMPARE(files.at(1)->data, QByteArray("added bytes"));
        // "b" was never shown, so its list must stay empty.
        QVERIFY(code(f.element("b"))->codeLocalFiles.isEmpty());
        QCOMPARE(p->section<SkinPropertiesCode>()->codeLocalFilesTable->cellText(1, 0), QStringLiteral("added.txt"));
        f.stack()->undo();
        QCOMPARE(code(f.element("a"))->codeLocalFiles.size(), 1);
    }

    // A file name typed into the empty label binds the file as a chosen one.
    void typedFileName()
    {
        const QString typed = elsewhere.filePath("typed.js");
        writeText(typed, "typed code");
        // "a" starts out bound to "bound.js". The label therefore has to be cleared before it
        // counts as empty.
        Fixture f(codeSkin(QStringLiteral("typed"), true));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCode)->setExpanded(true);
        f.click("a");
        // "Clear" from the label's menu.
        p->section<SkinPropertiesCode>()->codeFileEdit->clearFile();
        QVERIFY(code(f.element("a"))->codeFile.isEmpty());
        // Supplies the reply to the text prompt and records the request. It has to exist before
        // the double-click that opens the prompt.
        FhTest::TextAnswers prompt({typed});
        QTest::mouseDClick(p->section<SkinPropertiesCode>()->codeFileEdit, Qt::LeftButton);
        QCOMPARE(prompt.requests.size(), 1);
        QCOMPARE(code(f.element("a"))->codeFile, typed);
        // The path alone is not enough: the content of the typed file must be loaded as well, as
        // after picking it in the file dialog.
        QCOMPARE(code(f.element("a"))->code, QStringLiteral("typed code"));
    }
};

// Creates the application object and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCode)
#include "tst_code.moc"
