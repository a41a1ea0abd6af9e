// The custom properties a code element's script declares in its header
// comment: which fields are made, what they show, what an edit stores, and
// how stored values follow a changed declaration.
#include "paneltestsupport.h"
#include "skinpropertiescode.h"
#include "skinpropertiescodeproperties.h"
#include "skinpropertiesposition.h"

#include "fhcolorbutton.h"
#include "skinelementcode.h"
#include "skinelementresizable.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

using namespace PanelTest;

namespace {

// Null for an element of another kind. The tests use the result without a check, so the id must
// belong to a code element.
SkinElementCode *code(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementCode *>(e.data());
}

// A header declaring `entries` (JSON array members).
QString declaring(const QString &entries)
{
    // The comment opening comes first and the script is four lines long. The data rows vary this
    // form to see what still counts as a declaration.
    return QStringLiteral("/*!\n{\"fhproperties\": [%1]}\n*/\nrun();").arg(entries);
}

// `def` is inserted as raw JSON, so a text default must bring its own quotes, as in "\"hi\"",
// while 3 or true goes in bare. `more` follows the default and has to start with a comma. The id
// is also used for the label: "size" gives "size label".
QString entry(const QString &id, const QString &type, const QString &def, const QString &more = QString())
{
    return QStringLiteral("{\"id\": \"%1\", \"type\": \"%2\", \"label\": \"%1 label\", \"default\": %3%4}")
        .arg(id, type, def, more);
}

const QString noneMessage = QStringLiteral("This code element does not have any custom properties.");

} // namespace

class TestCodeProperties : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    // Numbers the skin files (props1.fhsk, props2.fhsk and so on), so that no data row reuses the
    // file of another.
    int skins = 0;

    // One code element "a" with `script` and stored `props`; "b" beside it.
    QString skin(const QString &script, const QVariantMap &props = {}, const QVariantMap &defaults = {})
    {
        const QString path = dir.filePath(QStringLiteral("props%1.fhsk").arg(++skins));
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            auto a = SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, QStringLiteral("a"), 20, 420, 60, 40);
            a->code = script;
            a->codeProps = props;
            a->codePropsDefaults = defaults;
            // Each stored value is typed "text" whatever the script declares, so a test can see
            // when the panel writes the declared type instead.
            for (auto it = props.cbegin(); it != props.cend(); ++it)
                a->codePropsTypes.insert(it.key(), QStringLiteral("text"));
            auto b = SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, QStringLiteral("b"), 120, 420, 60, 40);
            b->code = script;
        });
        return path;
    }
    // The labels of the section's rows, top to bottom.
    static QStringList rowLabels(SkinProperties *p)
    {
        QStringList labels;
        // The cast is unchecked, so the section's content must keep a grid layout.
        auto *g = static_cast<QGridLayout *>(p->content(SkinProperties::SectionCodeCustomProperties)->layout());
        // A grid's row count includes empty rows, so cells without an item, or with something
        // other than a label, are skipped.
        for (int row = 0; row < g->rowCount(); ++row) {
            if (QLayoutItem *item = g->itemAtPosition(row, 0))
                if (auto *label = qobject_cast<QLabel *>(item->widget()))
                    labels << label->text();
        }
        return labels;
    }

private slots:
    void init()
    {
        WindowTestCase::init();
        // The help requests are compared as a whole list, so entries from an earlier data row
        // would break that comparison.
        chooser.help.clear();
    }

    // `labels` lists the rows in the order of declaration, `fields` the ids in sorted key order.
    // The "six types" row shows the difference: b, t, s, d, c, m against b, c, d, m, s, t.
    void declarations_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("fields");
        const QString one = entry("size", "spinbox", "3");
        QTest::newRow("one field") << declaring(one) << QStringList{"size label:"} << QStringList{"size"};
        // The braces of the style rules come before the JSON object and must not be taken for its
        // start.
        QTest::newRow("style block with braces")
            << QStringLiteral("/*!<style>.x { color: red; } .y {}</style>\n{\"fhproperties\": [%1]}*/").arg(one)
            << QStringList{"size label:"} << QStringList{"size"};
        // The header counts only when it opens with the script's very first character. One blank
        // or line break before it already means no properties.
        QTest::newRow("opening after a blank") << " " + declaring(one) << QStringList{noneMessage} << QStringList{};
        QTest::newRow("opening after a line break") << "\n" + declaring(one) << QStringList{noneMessage} << QStringList{};
        // Only the nested comment goes; the quote after it stays.
        QTest::newRow("nested comment before a quote")
            << QStringLiteral("/*!{/* note */\"fhproperties\": [%1]}*/").arg(one) << QStringList{"size label:"}
            << QStringList{"size"};
        // A comment left open later in the script makes the whole declaration void, even though
        // the header itself is complete.
        QTest::newRow("unclosed comment after the header")
            << declaring(one) + QStringLiteral(" /* open") << QStringList{noneMessage} << QStringList{};
        QTest::newRow("no member name")
            << QStringLiteral("/*! {\"props\": [%1]} */").arg(one) << QStringList{noneMessage} << QStringList{};
        // An incomplete entry is left out on its own, and the entry after it still gets its row.
        QTest::newRow("entry without default")
            << declaring(QStringLiteral("{\"id\": \"on\", \"type\": \"checkbox\", \"label\": \"On\"}, ") + one)
            << QStringList{"size label:"} << QStringList{"size"};
        QTest::newRow("unknown type")
            << declaring(entry("x", "slider", "1") + ", " + one) << QStringList{"size label:"} << QStringList{"size"};
        QTest::newRow("six types")
            << declaring(entry("b", "checkbox", "true") + ", " + entry("t", "text", "\"hi\"") + ", "
                         + entry("s", "spinbox", "150") + ", " + entry("d", "doublespinbox", "1.5") + ", "
                         + entry("c", "color", "\"#112233\"") + ", "
                         + entry("m", "combobox", "\"2\"",
                                 ", \"values\": [{\"label\": \"One\", \"value\": \"1\"}, {\"label\": \"Two\", "
                                 "\"value\": \"2\"}, {\"label\": \"bad\"}]"))
            << QStringList{"b label:", "t label:", "s label:", "d label:", "c label:", "m label:"}
            << QStringList{"b", "c", "d", "m", "s", "t"};
        // The row and its label are made, but without a list of values there is no field to
        // register. Labels and fields therefore differ.
        QTest::newRow("combobox without values")
            << declaring(entry("m", "combobox", "\"1\"")) << QStringList{"m label:"} << QStringList{};
        // Both entries get a row, but the fields are kept by id, so just one key remains.
        QTest::newRow("repeated id")
            << declaring(entry("n", "text", "\"one\"") + ", " + entry("n", "spinbox", "2"))
            << QStringList{"n label:", "n label:"} << QStringList{"n"};
        // The parse error is shown in place of the rows, together with the text at which parsing
        // stopped.
        QTest::newRow("not valid JSON")
            << QStringLiteral("/*! {\"fhproperties\": [ {\"id\": \"a\",,   \"type\": 1} ]} */")
            << QStringList{QStringLiteral("The fhproperties JSON object could not be parsed: unterminated object "
                                          "(Error at: '\"type\":')")}
            << QStringList{};
    }
    // What the header declares becomes the section's rows.
    void declarations()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, fields);
        Fixture f(skin(script));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCodeCustomProperties)->setExpanded(true);
        f.click("a");
        QVERIFY(f.shown(SkinProperties::SectionCodeCustomProperties));
        QCOMPARE(rowLabels(p), labels);
        QCOMPARE(p->section<SkinPropertiesCodeProperties>()->codePropFields.keys(), fields);
        // The message comes with a way to the documentation.
        QCOMPARE(p->section<SkinPropertiesCodeProperties>()->codePropsInfo != nullptr,
                fields.isEmpty() && p->section<SkinPropertiesCodeProperties>()->codePropTypes.isEmpty());
        if (p->section<SkinPropertiesCodeProperties>()->codePropsInfo) {
            QTest::mouseClick(p->section<SkinPropertiesCodeProperties>()->codePropsInfo, Qt::LeftButton);
            QCOMPARE(chooser.help, QStringList{"create-skin#elements/code/#code-element-custom-properties"});
        }
        // Showing the declaration changes no element.
        QCOMPARE(f.stack()->count(), 0);
        if (QTest::currentDataTag() == QByteArray("six types"))
            FhTest::saveScreenshot(p, "panel-code-properties");
    }

    // Fields show the declared defaults, then the stored values as the
    // field can hold them; a stored value no item has leaves the list empty
    // and the next edit stores the empty text for it.
    void shownValues()
    {
        const QString script = declaring(
            entry("s", "spinbox", "150") + ", " + entry("d", "doublespinbox", "1.23456") + ", "
            + entry("m", "combobox", "\"1\"", ", \"values\": [{\"label\": \"One\", \"value\": \"1\"}]") + ", "
            + entry("t", "text", "\"hi\""));
        // The stored values are chosen to differ from the defaults, and "gone" matches no item of
        // the list.
        Fixture f(skin(script, {{"m", "gone"}, {"t", "stored"}, {"s", "7"}, {"d", "2.5"}}));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCodeCustomProperties)->setExpanded(true);
        // "b" is shown first because it has no stored values and so displays the defaults.
        f.click("b");
        // Defaults: the spin box's standard range holds no 150.
        QCOMPARE(static_cast<QSpinBox *>(p->section<SkinPropertiesCodeProperties>()->codePropFields.value("s"))->value(), 99);
        // The field shows four decimals, so 1.23456 is rounded to 1.2346. The displayed text is
        // compared because it shows the rounding.
        QCOMPARE(static_cast<QDoubleSpinBox *>(p->section<SkinPropertiesCodeProperties>()->codePropFields.value("d"))->text(), QStringLiteral("1.2346"));
        QCOMPARE(static_cast<QComboBox *>(p->section<SkinPropertiesCodeProperties>()->codePropFields.value("m"))->currentIndex(), 0);
        f.click("a");
        QCOMPARE(static_cast<QSpinBox *>(p->section<SkinPropertiesCodeProperties>()->codePropFields.value("s"))->value(), 7);
        // Index -1 means that no item is selected. Falling back to the first item would hide that
        // the stored value is unknown.
        QCOMPARE(static_cast<QComboBox *>(p->section<SkinPropertiesCodeProperties>()->codePropFields.value("m"))->currentIndex(), -1);
        QCOMPARE(static_cast<QLineEdit *>(p->section<SkinPropertiesCodeProperties>()->codePropFields.value("t"))->text(), QStringLiteral("stored"));
        // Clamping, rounding and the empty list affect only the display. Nothing is stored until
        // the user edits a field.
        QCOMPARE(f.stack()->count(), 0);

        auto *text = static_cast<QLineEdit *>(p->section<SkinPropertiesCodeProperties>()->codePropFields.value("t"));
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, "typed");
        // Return finishes the edit without moving the focus.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"a\""));
        const QVariantMap props = code(f.element("a"))->codeProps;
        QCOMPARE(props.value("t").toString(), QStringLiteral("typed"));
        // An edit stores the values of the other fields too. The list has no selected item, so
        // "gone" is replaced by an empty text, while 7 and 2.5 fit their fields and survive.
        QCOMPARE(props.value("m").toString(), QString());
        QCOMPARE(props.value("s").toInt(), 7);
        QCOMPARE(props.value("d").toDouble(), 2.5);
        // The skin was saved with type "text" for "d". Editing "t" alone brought the types in line
        // with the declaration.
        QCOMPARE(code(f.element("a"))->codePropsTypes.value("d").toString(), QStringLiteral("doublespinbox"));
    }

    // `stored` is the expected value as text, whatever type the field itself delivers.
    void edits_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("stored");
        QTest::newRow("check box") << "checkbox" << "true";
        QTest::newRow("spin box") << "spinbox" << "6";
        QTest::newRow("colour without alpha") << "color" << "#ff8000";
        QTest::newRow("list item") << "combobox" << "b";
    }
    // Each kind of field stores its value in every selected element, with
    // the other values alongside.
    void edits()
    {
        QFETCH(QString, type);
        QFETCH(QString, stored);
        // Defaults are raw JSON, so the colour needs quotes. The combobox also gets the colour
        // default here, but the entry below uses "a" instead.
        const QString defaults = type == "checkbox" ? "false" : type == "spinbox" ? "5" : "\"#000000\"";
        const QString values = type == "combobox"
                                   ? QStringLiteral(", \"values\": [{\"label\": \"A\", \"value\": \"a\"}, "
                                                    "{\"label\": \"B\", \"value\": \"b\"}]")
                                   : QString();
        // The second property "other" is never edited. It shows whether an edit carries the
        // remaining values along.
        const QString script = declaring(entry("k", type, type == "combobox" ? "\"a\"" : defaults, values) + ", "
                                         + entry("other", "text", "\"keep\""));
        Fixture f(skin(script));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCodeCustomProperties)->setExpanded(true);
        f.click("a");
        // With both elements selected, one edit has to reach both.
        f.click("b", true);
        QWidget *field = p->section<SkinPropertiesCodeProperties>()->codePropFields.value("k");
        QVERIFY(field);
        if (type == "checkbox") {
            field->setFocus();
            // Space toggles the focused check box from its default false to true.
            QTest::keyClick(field, Qt::Key_Space);
        } else if (type == "spinbox") {
            typeInto(static_cast<QSpinBox *>(field), "6");
        } else if (type == "combobox") {
            auto *combo = static_cast<QComboBox *>(field);
            combo->setFocus();
            // The list starts at "A" and one step down selects "B", whose value "b" is stored
            // rather than its label.
            QTest::keyClick(combo, Qt::Key_Down);
        } else {
            // Queued before the click, because the colour dialog is modal and the click waits for
            // it.
            QTimer::singleShot(50, this, [] {
                auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                // 255, 128 and 0 give #ff8000. The alpha of 100 is set to show that it does not
                // reach the stored value.
                dialog->setCurrentColor(QColor(255, 128, 0, 100));
                dialog->accept();
            });
            QTest::mouseClick(field, Qt::LeftButton);
        }
        // Two elements change, but as one command with the plural text.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Elements"));
        for (const char *id : {"a", "b"}) {
            const QVariantMap props = code(f.element(id))->codeProps;
            QCOMPARE(props.value("k").toString(), stored);
            // Neither element had a stored value for "other", so "keep" comes from the declared
            // default shown in its field.
            QCOMPARE(props.value("other").toString(), QStringLiteral("keep"));
            QCOMPARE(code(f.element(id))->codePropsTypes.value("k").toString(), type);
        }
    }

    // `steps` counts the script edit plus, where the values had to follow, one further command.
    // `after` holds the values expected at the end.
    void declarationChanges_data()
    {
        QTest::addColumn<QVariantMap>("props");
        QTest::addColumn<QVariantMap>("defaults");
        QTest::addColumn<QString>("newScript");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QVariantMap>("after");
        const QString oldDecl = declaring(entry("a", "text", "\"old\"") + ", " + entry("b", "text", "\"old\""));
        const QVariantMap oldDefaults{{"a", "old"}, {"b", "old"}};
        // "a" still equals its old default and takes over the new one, while "b" was set to "mine"
        // and stays. The ids are declared as b, a, not in ascending order.
        QTest::newRow("new default followed only where unchanged")
            << QVariantMap{{"a", "old"}, {"b", "mine"}} << oldDefaults
            << declaring(entry("b", "text", "\"new\"") + ", " + entry("a", "text", "\"new\""))
            << 2 << QVariantMap{{"a", "new"}, {"b", "mine"}};
        // "b" is no longer declared and disappears, "c" enters with its default "cc", and "a"
        // keeps "x" because it differs from the old default.
        QTest::newRow("undeclared value dropped, new one added")
            << QVariantMap{{"a", "x"}, {"b", "y"}} << oldDefaults
            << declaring(entry("c", "text", "\"cc\"") + ", " + entry("a", "text", "\"old\"")) << 2
            << QVariantMap{{"a", "x"}, {"c", "cc"}};
        // The declared ids are the stored ones in ascending order, which counts as no change. Only
        // the script step is added and the values stay "old", although the defaults now say "new".
        QTest::newRow("ascending and unchanged ids")
            << QVariantMap{{"a", "old"}, {"b", "old"}} << oldDefaults
            << declaring(entry("a", "text", "\"new\"") + ", " + entry("b", "text", "\"new\"")) << 1
            << QVariantMap{{"a", "old"}, {"b", "old"}};
        Q_UNUSED(oldDecl)
    }
    // After the user changes the script, stored values follow the new
    // declaration as one more step.
    void declarationChanges()
    {
        QFETCH(QVariantMap, props);
        QFETCH(QVariantMap, defaults);
        QFETCH(QString, newScript);
        QFETCH(int, steps);
        QFETCH(QVariantMap, after);
        const QString oldScript = declaring(entry("a", "text", "\"old\"") + ", " + entry("b", "text", "\"old\""));
        Fixture f(skin(oldScript, props, defaults));
        SkinProperties *p = f.panel;
        p->header(SkinProperties::SectionCode)->setExpanded(true);
        f.click("a");
        // The stored values already match the declaration, so selecting the element must not
        // adjust anything.
        QCOMPARE(f.stack()->count(), 0);
        p->section<SkinPropertiesCode>()->codeEdit->setFocus();
        p->section<SkinPropertiesCode>()->codeEdit->selectAll();
        // The script from declaring() has four lines, so it is typed as four pieces with Return
        // pressed three times between them.
        const QStringList lines = newScript.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i)
                QTest::keyClick(p->section<SkinPropertiesCode>()->codeEdit, Qt::Key_Return);
            QTest::keyClicks(p->section<SkinPropertiesCode>()->codeEdit, lines[i]);
        }
        // Leaving the editor stores the script, and only then are the values compared with the new
        // declaration.
        p->section<SkinPropertiesPosition>()->elementId->setFocus();
        QCOMPARE(f.stack()->count(), steps);
        QCOMPARE(code(f.element("a"))->code, newScript);
        // The values are turned into text first, so the comparison does not depend on the type
        // each one was stored with.
        QVariantMap stored;
        const QVariantMap now = code(f.element("a"))->codeProps;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            stored.insert(it.key(), it.value().toString());
        QCOMPARE(stored, after);
        if (steps > 1) {
            // The remembered defaults must cover the same ids as the values, with dropped ones
            // removed and new ones added.
            QCOMPARE(code(f.element("a"))->codePropsDefaults.keys(), after.keys());
            // One undo takes back only the last command, the adjusted values. The new script
            // remains while the original values return.
            f.stack()->undo();
            QCOMPARE(code(f.element("a"))->codeProps, props);
        }
    }
};

// Creates the application object and runs the private slots. The moc file has to be included here
// because the test class with Q_OBJECT is not declared in a header.
QTEST_MAIN(TestCodeProperties)
#include "tst_codeproperties.moc"
