/*
 * Feeds short form scripts to runTemplateFormScript and checks the form that comes back: its rows,
 * values, output formats, file inputs and links. formOf() turns script text into a form, so a case
 * is mostly one string of declaring calls. Values leave through values() and return through
 * setValues() as maps keyed by field id, and several cases send them round that loop as text. Each
 * slot ending in _data fills the table for the slot of the same name without the ending, so column
 * names and types must match the QFETCH lines there.
 */
#include "htmltemplate.h"
#include "htmltemplateform.h"
#include "../templatetestsupport.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

using namespace TemplateTest;

namespace {
// The form a form script builds, with a live project.
std::unique_ptr<HtmlTemplateForm> formOf(const QString &script, QSharedPointer<FhProject> project = makeProject())
{
    // Just the script is filled in; the other fields of the record keep their defaults.
    HtmlTemplate record;
    record.formScript = script;
    // The unique_ptr takes over the raw pointer, so the form is also deleted when a failing
    // QCOMPARE returns from the slot early.
    return std::unique_ptr<HtmlTemplateForm>(runTemplateFormScript(record, project, nullptr, nullptr));
}

// Every value in the text form in which the output panel stores it.
QVariantMap asText(const QVariantMap &values)
{
    QVariantMap out;
    // QVariant::toString() gives "true" for a ticked box, "42" for a number and "#12ab34" for a
    // colour. The types are lost here, so setValues() has to parse each text by the kind of its
    // field.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}
} // namespace

// Takes the place of the system browser: records what would be opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // In the order of opening, so a link opened twice would show up as two entries.
    QList<QUrl> opened;
public slots:
    // Called by name through QDesktopServices::setUrlHandler(), which needs a slot with a single
    // QUrl parameter. Renaming it breaks the "open" string in labelLinks() without a compile
    // error.
    void open(const QUrl &url) { opened.append(url); }
};

class tst_HtmlTemplateForm : public QObject
{
    Q_OBJECT
private slots:
    void spinBox_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // After id and label the arguments are default, minimum and maximum. With no range given
        // it is 0 to 100, so 150 becomes 100.
        QTest::newRow("default-clamped-into-default-range") << "form.addSpinBox('n', 'N', 150)" << 100 << 0 << 100;
        QTest::newRow("default-raised-to-the-minimum") << "form.addSpinBox('n', 'N', 5, 10)" << 10 << 10 << 100;
        QTest::newRow("default-inside-the-range") << "form.addSpinBox('n', 'N', -3, -5, 5)" << -3 << -5 << 5;
        // The maximum 3 lies below the minimum 20. The minimum wins, the range shrinks to 20..20,
        // and the default 7 is lifted to 20.
        QTest::newRow("maximum-below-minimum-leaves-the-minimum") << "form.addSpinBox('n', 'N', 7, 20, 3)" << 20 << 20
                                                                  << 20;
        QTest::newRow("no-default-gives-zero") << "form.addSpinBox('n', 'N')" << 0 << 0 << 100;
    }
    void spinBox()
    {
        QFETCH(QString, call);
        QFETCH(int, value);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const auto form = formOf(call);
        // Compares with an int variant: the text "100" would not equal the number 100.
        QCOMPARE(form->values().value("n"), QVariant(value));
        const HtmlTemplateFormRow &row = form->rows().at(form->rowOfId("n"));
        QCOMPARE(row.minimum, minimum);
        QCOMPARE(row.maximum, maximum);
    }

    void comboBox_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("shown");
        // The script lists b before a, yet the items come out sorted by key as First, Second. The
        // default 'zz' matches no key, so the first key in that order, a, becomes the value.
        QTest::newRow("items-in-key-order-unknown-default-takes-first")
            << "form.addComboBox('c', 'C', {b: 'Second', a: 'First'}, 'zz')" << "a" << QStringList{"First", "Second"};
        QTest::newRow("default-matching-a-key") << "form.addComboBox('c', 'C', {b: 'Second', a: 'First'}, 'b')" << "b"
                                                << QStringList{"First", "Second"};
        QTest::newRow("default-compared-case-sensitively")
            << "form.addComboBox('c', 'C', {b: 'Second', a: 'First'}, 'B')" << "a" << QStringList{"First", "Second"};
        // With nothing to choose the value is still a string, only without characters; an invalid
        // variant would fail the comparison.
        QTest::newRow("no-items-gives-empty-text") << "form.addComboBox('c', 'C', {})" << "" << QStringList{};
    }
    void comboBox()
    {
        QFETCH(QString, call);
        QFETCH(QString, value);
        QFETCH(QStringList, shown);
        const auto form = formOf(call);
        QCOMPARE(form->values().value("c"), QVariant(value));
        // Each item is a pair whose second part is the text the user sees, while values() reports
        // the key.
        QStringList texts;
        for (const auto &item : form->rows().at(form->rowOfId("c")).items)
            texts << item.second;
        QCOMPARE(texts, shown);
    }

    void lineEdit_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("value");
        // A limit of 0 means no limit, so all six letters stay.
        QTest::newRow("no-limit-keeps-everything") << "form.addLineEdit('t', 'T', 0, 'abcdef')" << "" << "abcdef";
        QTest::newRow("limit-cuts-the-default") << "form.addLineEdit('t', 'T', 3, 'abcdef')" << "" << "abc";
        // The limit also holds for values set later: 'wxyz' with limit 3 becomes 'wxy'.
        QTest::newRow("limit-cuts-a-stored-value") << "form.addLineEdit('t', 'T', 3)" << "wxyz" << "wxy";
    }
    void lineEdit()
    {
        QFETCH(QString, call);
        QFETCH(QString, stored);
        QFETCH(QString, value);
        const auto form = formOf(call);
        // An empty column means setValues() is not called at all, so those rows check the script's
        // own default.
        if (!stored.isEmpty())
            form->setValues({{"t", stored}});
        QCOMPARE(form->values().value("t"), QVariant(value));
    }

    // Values are stored as text and come back into fields of their kind.
    void storedAsTextAndRestored()
    {
        const QString script = "form.addCheckBox('check', 'Check', true);"
                               "form.addSpinBox('spin', 'Spin', 42, 0, 99);"
                               "form.addLineEdit('line', 'Line', 0, 'hello');"
                               "form.addComboBox('combo', 'Combo', {a: 'A', b: 'B'}, 'b');"
                               "form.addColorButton('color', 'Color', '#12ab34');";
        const auto form = formOf(script);
        const QVariantMap values = form->values();
        // The form hands out typed values although storage is text; the bool and the int must not
        // already be strings here.
        QCOMPARE(values.value("check").metaType().id(), int(QMetaType::Bool));
        QCOMPARE(values.value("spin").metaType().id(), int(QMetaType::Int));
        QCOMPARE(values.value("line").metaType().id(), int(QMetaType::QString));
        QCOMPARE(values.value("color").value<QColor>(), QColor("#12ab34"));

        const QVariantMap stored = asText(values);
        // The literals on the right become QString variants, so this also proves that no typed
        // value is left in the stored map.
        QCOMPARE(stored, (QVariantMap{{"check", "true"}, {"spin", "42"}, {"line", "hello"}, {"combo", "b"},
                                      {"color", "#12ab34"}}));
        // A fresh form from the same script with other defaults takes them back.
        const auto other = formOf(QString(script).replace("true", "false").replace("42", "7")
                                      .replace("'hello'", "'x'").replace("'b')", "'a')").replace("#12ab34", "#000000"));
        // All five defaults of the second form differ from the stored texts (42 became 7, for
        // example), so the equality below can come only from setValues() parsing them back to
        // their types.
        other->setValues(stored);
        QCOMPARE(other->values(), values);
    }

    void setValuesFromText_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("value");
        // Two scripts with opposite defaults: each row starts from the state it does not expect,
        // so a setValues() that did nothing would fail.
        const QString check = "form.addCheckBox('v', 'V', false)";
        const QString checkOn = "form.addCheckBox('v', 'V', true)";
        QTest::newRow("true-ticks") << check << QVariant("true") << QVariant(true);
        QTest::newRow("false-clears") << checkOn << QVariant("false") << QVariant(false);
        QTest::newRow("zero-clears") << checkOn << QVariant("0") << QVariant(false);
        QTest::newRow("empty-clears") << checkOn << QVariant("") << QVariant(false);
        // Text other than "false", "0" and the empty string ticks the box, even a word like "yes".
        QTest::newRow("other-text-ticks") << check << QVariant("yes") << QVariant(true);
        QTest::newRow("number-text-into-spin-box") << "form.addSpinBox('v', 'V', 1)" << QVariant("55") << QVariant(55);
        // "abc" reads as 0, which the range 10..50 lifts to 10. The default 30 is not kept.
        QTest::newRow("text-no-number-gives-zero-clamped") << "form.addSpinBox('v', 'V', 30, 10, 50)"
                                                           << QVariant("abc") << QVariant(10);
        QTest::newRow("spin-value-clamped") << "form.addSpinBox('v', 'V', 1)" << QVariant("500") << QVariant(100);
        // A stored key that no longer exists leaves the current choice b alone. This differs from
        // an unknown default in the script, which falls back to the first item.
        QTest::newRow("unknown-combo-key-changes-nothing") << "form.addComboBox('v', 'V', {a: 'A', b: 'B'}, 'b')"
                                                           << QVariant("zz") << QVariant("b");
        // Unlike the combo box, a colour field does not keep its old value: red is replaced by an
        // invalid QColor.
        QTest::newRow("unparsable-colour-is-invalid") << "form.addColorButton('v', 'V', 'red')" << QVariant("nocolour")
                                                      << QVariant(QColor());
        QTest::newRow("colour-value") << "form.addColorButton('v', 'V', 'red')" << QVariant(QColor(Qt::blue))
                                      << QVariant(QColor(Qt::blue));
    }
    void setValuesFromText()
    {
        QFETCH(QString, call);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, value);
        const auto form = formOf(call);
        // The id "unknown" has no field. Comparing the whole map below shows that it is dropped
        // and not carried along.
        form->setValues({{"v", stored}, {"unknown", "ignored"}});
        QCOMPARE(form->values(), (QVariantMap{{"v", value}}));
    }

    void sameIdTwiceReportsOnlyTheSecond()
    {
        const auto form = formOf("form.addCheckBox('x', 'First', true); form.addLineEdit('x', 'Second', 0, 'text');");
        QCOMPARE(form->rows().size(), 2);
        QCOMPARE(form->values(), (QVariantMap{{"x", "text"}}));
        form->setValues({{"x", "new"}});
        // Both rows stay in the form, but the id leads to the later one. The first keeps its tick
        // while "new" goes to the line edit.
        QCOMPARE(form->rows().at(0).value, QVariant(true));
        QCOMPARE(form->values(), (QVariantMap{{"x", "new"}}));
    }

    void linesTextsAndFormats()
    {
        const auto form = formOf("form.addLine(); form.addText('<a href=\"https://x/\">x</a>');"
                                 " form.addOutputFormat('HTML (.html)', 'html'); form.addCheckBox('c', 'C');");
        // Four calls give three rows, because an output format is kept in a list of its own. Lines
        // and texts are rows without a value, so values() holds just 'c'.
        QCOMPARE(form->rows().size(), 3);
        QCOMPARE(form->rows().at(0).kind, HtmlTemplateFormRow::Line);
        QCOMPARE(form->rows().at(1).kind, HtmlTemplateFormRow::Text);
        QCOMPARE(form->rows().at(1).label, QStringLiteral("<a href=\"https://x/\">x</a>"));
        QCOMPARE(form->values().keys(), QStringList{"c"});
        QCOMPARE(form->outputFormats(), (QList<QPair<QString, QString>>{{"HTML (.html)", "html"}}));
    }

    void fileNameInput_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("rows");
        QTest::newRow("given-filter") << true << "Style Sheet (*.css)" << 1;
        QTest::newRow("empty-filter-becomes-any-file") << true << "" << 1;
        // The row is left out while the script runs, so there is no value either, although the
        // script gave 'a.css'.
        QTest::newRow("no-project-no-row-no-value") << false << "x" << 0;
    }
    void fileNameInput()
    {
        QFETCH(bool, withProject);
        QFETCH(QString, filter);
        QFETCH(int, rows);
        const auto form = formOf("form.addFileNameInput('f', 'File', 'Caption', '" + filter + "', 'a.css');",
                                 withProject ? makeProject() : QSharedPointer<FhProject>());
        QCOMPARE(form->rows().size(), rows);
        if (rows == 0) {
            QVERIFY(form->values().isEmpty());
            return;
        }
        const HtmlTemplateFormRow &row = form->rows().first();
        QCOMPARE(row.caption, QStringLiteral("Caption"));
        QCOMPARE(row.filter, filter.isEmpty() ? QStringLiteral("Any File (*.*)") : filter);
        QCOMPARE(form->values(), (QVariantMap{{"f", "a.css"}}));
    }

    // The open dialog starts at the field's file, else the project folder;
    // the picked file is stored as the project names it.
    void fileInputDialog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::newRow("starts-at-the-expanded-file") << "styles/a.css" << "/srv/tour/styles/a.css"
                                                     << "/srv/tour/styles/b.css" << "styles/b.css";
        // "../other/c.css" is one level up from /srv/tour and is stored relative. The next row
        // would need two levels up and stays absolute.
        QTest::newRow("empty-field-starts-in-the-project-folder") << "" << "/srv/tour/" << "/srv/other/c.css"
                                                                  << "../other/c.css";
        QTest::newRow("far-away-file-stays-absolute") << "" << "/srv/tour/" << "/opt/x/y/c.css" << "/opt/x/y/c.css";
        // An empty choice stands for a cancelled dialog.
        QTest::newRow("cancelled-changes-nothing") << "keep.css" << "/srv/tour/keep.css" << "" << "keep.css";
    }
    void fileInputDialog()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        // Kept in a local for the whole case: the form does not keep the project alive, and
        // without it there is no start path and no choice is taken.
        const QSharedPointer<FhProject> project = makeProject("/srv/tour");
        const auto form = formOf("form.addFileNameInput('f', 'File', 'Caption', '', '" + text + "');"
                                 " form.addLineEdit('line', 'Line');",
                                 project);
        // Asked before the choice is stored, since the start path follows the field's current
        // text.
        QCOMPARE(form->fileInputStartPath("f"), start);
        // True even for the cancelled row: the result tells that the field takes a file, not that
        // its value changed.
        QVERIFY(form->setChosenFile("f", chosen));
        QCOMPARE(form->values().value("f"), QVariant(stored));
        // Only file-name inputs have a dialog.
        QCOMPARE(form->fileInputStartPath("line"), QString());
        QVERIFY(!form->setChosenFile("line", "/srv/tour/x"));
        QCOMPARE(form->values().value("line"), QVariant(QString()));
    }

    void fileInputDialogWithoutProject()
    {
        // A project without a folder of its own, so there is nothing to resolve the empty field
        // against.
        QSharedPointer<FhProject> project = makeProject();
        const auto form = formOf("form.addFileNameInput('f', 'File', 'Caption', '');", project);
        // No file and no project folder: the documents folder.
        QCOMPARE(form->fileInputStartPath("f"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // Drops the last reference held here. From now on the form answers with an empty path and
        // refuses a choice instead of using a dead project.
        project.reset();
        QCOMPARE(form->fileInputStartPath("f"), QString());
        QVERIFY(!form->setChosenFile("f", "/a.css"));
        QCOMPARE(form->values().value("f"), QVariant(QString()));
    }

    void labelLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("web-page") << "https://www.fernhollow.example/fhpkg/" << true;
        QTest::newRow("plain-http") << "http://example.org/" << true;
        QTest::newRow("local-file-refused") << "file:///usr/bin/xterm" << false;
        QTest::newRow("custom-scheme-refused") << "myapp://run" << false;
        QTest::newRow("no-scheme-refused") << "just text" << false;
    }
    void labelLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        UrlRecorder recorder;
        // The refused schemes get a handler too. If one of them were opened, it would land in the
        // recorder instead of starting a program, so an empty list proves the refusal.
        for (const char *scheme : {"http", "https", "file", "myapp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
        // The link in the label plays no part; linkActivated() receives the one from the table
        // directly.
        const auto form = formOf("form.addText('<a href=\"x\">x</a>');");
        QCOMPARE(form->linkActivated(link), opened);
        for (const char *scheme : {"http", "https", "file", "myapp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        QCOMPARE(recorder.opened, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
    }

    // The form script sees only the declaring calls.
    void scriptReachesOnlyTheDeclaringCalls_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("no-link-opening") << "linkActivated";
        QTest::newRow("no-value-setting") << "setValues";
        QTest::newRow("no-chosen-file") << "setChosenFile";
    }
    // Form blocks run without the page's globals.
    void formScriptHasNoDocument()
    {
        // typeof gives "undefined" for an undeclared name instead of throwing, so the joined
        // default lists what the script can see: three missing names, then the form object.
        const auto form = formOf("form.addLineEdit('g', 'G', 0, [typeof document, typeof formvalue,"
                                 " typeof outputfile, typeof form].join('|'));");
        QCOMPARE(form->values().value("g"), QVariant("undefined|undefined|undefined|object"));
    }

    void scriptReachesOnlyTheDeclaringCalls()
    {
        QFETCH(QString, member);
        // The result of typeof becomes the field's id. A member the script cannot reach gives the
        // id "undefined"; a reachable method would give "function".
        const auto form = formOf("form.addLineEdit(typeof form." + member + ", 'L');");
        QCOMPARE(form->values().keys(), QStringList{"undefined"});
    }
};

// Runs with a QCoreApplication, so nothing here may create a widget; the form is checked as data.
QTEST_GUILESS_MAIN(tst_HtmlTemplateForm)
#include "tst_htmltemplateform.moc"
