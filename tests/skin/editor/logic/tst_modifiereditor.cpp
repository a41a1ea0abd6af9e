// The modifier editor opened from the modifiers table of a button in a real
// skin file: what a new and a stored modifier show, what Ok stores (the
// undo step and the saved skin), and that fields the user leaves alone keep
// their stored values even where the fields cannot show them.

#include "logictestsupport.h"

#include "modifiereditor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A skin with one button that already has one modifier, shown in a connected modifiers table. The
// session owns the window, the window owns the table, and so the plain table pointer is good for
// as long as the fixture lives.
struct Fixture {
    QScopedPointer<LogicTest::Session> session;
    SkinElementSPtr button;
    ModifiersTable *table = nullptr;

    // Factor and offset are the parts the tests vary. The lambda takes them by value, so it does
    // not depend on the constructor's arguments.
    Fixture(float factor, float offset)
        : session(new LogicTest::Session([factor, offset](const SkinModel2SPtr &doc) {
            auto b = SkinDocTest::add(doc->root, SkinKind::Button, QStringLiteral("btn"), 10, 10, 40, 20);
            auto m = SkinElementModifierSPtr::create(b);
            // Type 2 is shown as "Scale" and source 4 as "Tilt". The number is not the place in
            // the list: "Scale" stands at index 3 of the targets, after "None".
            m->modifierType = 2;
            m->modifierSource = 4;
            m->factor = factor;
            m->offset = offset;
            b->modifiers.append(m);
        }))
    {
        button = session->element(QStringLiteral("btn"));
        auto *layout = new QVBoxLayout(&session->window);
        table = new ModifiersTable(session->document, &session->window);
        layout->addWidget(table);
        layout->addStretch();
        session->connectTable(table);
        // Comes last, when the table is laid out and its signals are already forwarded to the
        // controller.
        table->setElement(button);
    }
    // Only lists the texts on the undo stack; it takes nothing back.
    QStringList undo() const { return LogicTest::undoTexts(session->stack()); }
};

// Clicks Ok in the dialog's button box. The dialog must have such a box with an Ok button, as both
// lookups are used directly.
void pressOk(QDialog *dialog)
{
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

// The table opens the editor as a modal dialog, so each test first registers a callback for it and
// then clicks the table; checks on the fields and the press on Ok run inside that callback. What
// Ok stored is examined after the click has returned. A failed check inside the callback leaves
// only the callback.
class TstModifierEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    void newModifier();
    void storedValues_data();
    void storedValues();
    void zoomIsStoredAsInverseTangent();
};

// Opens the editor for a new modifier, checks what it starts with, and presses Ok with nothing
// chosen, which must neither add a modifier nor push an undo step.
void TstModifierEditor::newModifier()
{
    Fixture f(1, 0);
    QVERIFY(LogicTest::showActive(&f.session->window));
    auto watcher = FhTest::onNextModal([&](QWidget *w) {
        auto *editor = qobject_cast<ModifierEditor *>(w);
        // The callback gets whichever modal widget comes up, so the cast also proves that it is
        // the right dialog.
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Modifier Settings"));
        QCOMPARE(editor->targetList()->currentText(), QStringLiteral("None"));
        QCOMPARE(editor->sourceList()->currentText(), QStringLiteral("None"));
        QCOMPARE(editor->factorField()->value(), 1.0);
        QCOMPARE(editor->offsetField()->value(), 0.0);
        QStringList targets;
        for (int i = 0; i < editor->targetList()->count(); ++i)
            targets.append(editor->targetList()->itemText(i));
        // The order counts as well as the names.
        QCOMPARE(targets, (QStringList{"None", "Move X", "Move Y", "Scale", "Scale X", "Scale Y", "Rotate"}));
        QVERIFY(!FhTest::saveScreenshot(editor, QStringLiteral("modifiereditor")).isEmpty());
        // Target and source "None": the table makes nothing of it.
        pressOk(editor);
    });
    // Row 0 is the fixture's modifier, so the row for adding is row 1.
    LogicTest::clickAddRow(f.table, 1);
    // Without this check the test would pass even if no dialog had opened, as none of the checks
    // in the callback would have run.
    QVERIFY(watcher.fired());
    QCOMPARE(f.undo(), QStringList());
    QCOMPARE(f.button->modifiers.size(), 1);
}

// Stored numbers are floats, shown ones doubles, as the spin boxes work with double. Each row
// gives the stored pair, what the fields show, whether the user edits, and the pair expected after
// Ok.
void TstModifierEditor::storedValues_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("offset");
    QTest::addColumn<double>("shownFactor");
    QTest::addColumn<double>("shownOffset");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<float>("storedFactor");
    QTest::addColumn<float>("storedOffset");

    // Untouched fields keep what they cannot show exactly.
    QTest::newRow("untouched-factor-above-range") << 1500.f << 12.34f << 999.0 << 12.3 << false << 1500.f << 12.34f;
    // Three decimals turn 0.1234 into 0.123 on screen. Writing the shown number back would lose
    // the last digit although nobody touched the field.
    QTest::newRow("untouched-fine-factor") << 0.1234f << 0.f << 0.123 << 0.0 << false << 0.1234f << 0.f;
    // Fields the user edits store what they show.
    QTest::newRow("edited-fields-store-their-rounding") << 1500.f << 12.34f << 999.0 << 12.3 << true << 999.f << 12.3f;
}

// Opens the stored modifier by double-click, retypes the fields or leaves them alone, and compares
// what Ok stores. For 1500 and 12.34 the fields show 999 and 12.3: left alone, the stored pair
// survives; retyped, it becomes the shown pair.
void TstModifierEditor::storedValues()
{
    QFETCH(float, factor);
    QFETCH(float, offset);
    QFETCH(double, shownFactor);
    QFETCH(double, shownOffset);
    QFETCH(bool, edit);
    QFETCH(float, storedFactor);
    QFETCH(float, storedOffset);

    Fixture f(factor, offset);
    QVERIFY(LogicTest::showActive(&f.session->window));
    auto watcher = FhTest::onNextModal([&](QWidget *w) {
        auto *editor = qobject_cast<ModifierEditor *>(w);
        QVERIFY(editor);
        QCOMPARE(editor->targetList()->currentText(), QStringLiteral("Scale"));
        QCOMPARE(editor->sourceList()->currentText(), QStringLiteral("Tilt"));
        QCOMPARE(editor->factorField()->value(), shownFactor);
        QCOMPARE(editor->offsetField()->value(), shownOffset);
        if (edit) {
            // Retyping the same numbers counts as editing.
            for (QDoubleSpinBox *field : {editor->factorField(), editor->offsetField()}) {
                field->setFocus();
                // Selected in full, so that the typed text replaces the number. cleanText() leaves
                // out prefix and suffix, which are not part of it.
                field->selectAll();
                QTest::keyClicks(field, field->cleanText());
            }
        }
        // Editing the numbers must not change the chosen source.
        QCOMPARE(editor->sourceList()->currentText(), QStringLiteral("Tilt"));
        pressOk(editor);
    });
    LogicTest::doubleClickCell(f.table, 0, 1);
    QVERIFY(watcher.fired());
    // Ok pushes a modify step for an untouched dialog too.
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Modify Modifier")});
    const SkinElementModifierSPtr m = f.button->modifiers.at(0);
    // QCOMPARE allows floats a tiny relative difference, far too small to take 12.34 for 12.3.
    QCOMPARE(m->factor, storedFactor);
    QCOMPARE(m->offset, storedOffset);
    QCOMPARE(m->modifierType, 2);
    QCOMPARE(m->modifierSource, 4);
    f.session->stack()->undo();
    // Read from the list again, so the check does not rest on the pointer fetched before the undo.
    QCOMPARE(f.button->modifiers.at(0)->factor, factor);
}

// A source shown as "Zoom" is written to the skin under another name, "invtanfov". The fixture's
// own modifier uses "Scale" and "Tilt", so this one is recognisable in the XML.
void TstModifierEditor::zoomIsStoredAsInverseTangent()
{
    Fixture f(1, 0);
    QVERIFY(LogicTest::showActive(&f.session->window));
    auto watcher = FhTest::onNextModal([&](QWidget *w) {
        auto *editor = qobject_cast<ModifierEditor *>(w);
        QVERIFY(editor);
        // Both entries are chosen by their visible text, so the test does not depend on list
        // positions.
        editor->targetList()->setCurrentIndex(editor->targetList()->findText(QStringLiteral("Rotate")));
        editor->sourceList()->setCurrentIndex(editor->sourceList()->findText(QStringLiteral("Zoom")));
        editor->factorField()->setValue(2.5);
        pressOk(editor);
    });
    LogicTest::clickAddRow(f.table, 1);
    QVERIFY(watcher.fired());
    QCOMPARE(f.undo(), QStringList{QStringLiteral("Create Modifier")});
    const QByteArray xml = f.session->savedXml();
    QVERIFY(xml.contains("invtanfov"));
    QVERIFY(xml.contains("rotate"));
    // The new modifier is in row 1, below the fixture's; the table shows its factor of 2.5 with
    // two decimals.
    QCOMPARE(f.table->cellText(1, 2), QStringLiteral("2.50"));
}

// Supplies main() for this test; the moc output that follows belongs to the class above.
QTEST_MAIN(TstModifierEditor)
#include "tst_modifiereditor.moc"
