// The "Text" section as the user edits it: the text and its placeholders,
// the font, the formatting switches, the padding and the text dialog.
#include "paneltestsupport.h"
#include "skinpropertiestext.h"

#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhmultilineinputdialog.h"
#include "placeholdersmenu.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace PanelTest;

namespace {

// Gives null for an element of another kind, so callers must pass a text element.
SkinElementText *text(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementText *>(e.data());
}

// For use while a skin is being built, before a fixture loads it. Looks at the root's direct
// children alone, so a text inside a box is not found; an unknown id gives null.
SkinElementText *findText(const SkinModel2SPtr &doc, const QString &id)
{
    for (const SkinElementSPtr &e : doc->root->children) {
        if (e->id == id)
            return text(e);
    }
    return nullptr;
}

} // namespace

// Each test writes its own skin through skin() or scoredSkin(), opens it in a Fixture and drives
// the panel's widgets, then compares the element's values and the number of undo steps.
class TestText : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // Writes the common panel skin plus "text2" under the given name and returns its path. `extra`
    // runs last, so it can change "text2" as well as "text"; writing happens after it returns, so
    // its changes are in the file.
    QString skin(const QString &name, const std::function<void(const SkinModel2SPtr &)> &extra = {})
    {
        const QString path = dir.filePath(name + ".fhsk");
        writePanelSkin(path, [&](const SkinModel2SPtr &doc) {
            SkinDocTest::add<SkinElementText>(doc->root, SkinKind::Text, QStringLiteral("text2"), 20, 100, 100, 30);
            if (extra)
                extra(doc);
        });
        return path;
    }
    // The skin with the variable "score" and "text" holding `stored`.
    QString scoredSkin(const QString &name, const QString &stored)
    {
        // Goes through skin(), so the text is replaced once the common elements exist and
        // findText() can find "text".
        return skin(name, [&](const SkinModel2SPtr &doc) {
            auto *v = new SkinVariable;
            v->name = QStringLiteral("score");
            v->variableType = 1;
            // This is the only variable added here, and the placeholder tests count on exactly one
            // entry in the variables menu.
            doc->variables << v;
            findText(doc, "text")->text = stored;
        });
    }
    // Expands the section but selects nothing. The section's fields have values to show once an
    // element is clicked.
    static void open(const Fixture &f)
    {
        f.panel->header(SkinProperties::SectionText)->setExpanded(true);
    }

private slots:

    // Typing changes the text; it is saved and read back.
    void typedTextIsSaved()
    {
        const QString file = skin("typed");
        {
            // The block ends this fixture before the file is read again, so the text checked at
            // the end comes from the saved file.
            Fixture f(file);
            open(f);
            f.click("text");
            QVERIFY(f.shown(SkinProperties::SectionText));
            // The edit field is reached as a general widget. The cast gives null if it is not a
            // multi-line field, and the check below then stops the test before the pointer is
            // used.
            auto *field = qobject_cast<QPlainTextEdit *>(f.panel->section<SkinPropertiesText>()->textField->editField());
            QVERIFY(field && field->isVisibleTo(f.panel));
            field->setFocus();
            // Selecting everything makes the typed "Hi" replace the old text instead of being
            // added to it.
            field->selectAll();
            QTest::keyClicks(field, "Hi");
            QCOMPARE(text(f.element("text"))->text, QStringLiteral("Hi"));
            FhTest::saveScreenshot(f.panel, "panel-text");
            QCOMPARE(f.w()->views().skinModel->save(file, true), 0);
        }
        Fixture g(file);
        QCOMPARE(text(g.element("text"))->text, QStringLiteral("Hi"));
    }

    // "Default" turns the size and weight off without changing them.
    void defaultFontKeepsSizeAndWeight()
    {
        const QString file = skin("font", [](const SkinModel2SPtr &doc) {
            auto *t = findText(doc, "text");
            // The size and weight fields work only while the default font is off, so it has to be
            // off at the start.
            t->defaultFont = false;
            t->fontSize = 22;
            // Weight 1 is the value the panel shows as "bold", as the check of the list's text
            // below confirms.
            t->fontWeight = 1;
        });
        Fixture f(file);
        open(f);
        f.click("text");
        QVERIFY(f.panel->section<SkinPropertiesText>()->fontSize->isEnabled());
        QCOMPARE(f.panel->section<SkinPropertiesText>()->fontSize->value(), 22);
        QCOMPARE(f.panel->section<SkinPropertiesText>()->fontWeight->currentText(), QStringLiteral("bold"));
        // Aims at the indicator near the left edge, since the middle of a wide check box can lie
        // outside its clickable area.
        QTest::mouseClick(f.panel->section<SkinPropertiesText>()->defaultFont, Qt::LeftButton, {}, QPoint(4, f.panel->section<SkinPropertiesText>()->defaultFont->height() / 2));
        QCOMPARE(text(f.element("text"))->defaultFont, true);
        QVERIFY(!f.panel->section<SkinPropertiesText>()->fontSize->isEnabled());
        QVERIFY(!f.panel->section<SkinPropertiesText>()->fontWeight->isEnabled());
        // Disabling the fields must not clear what they stand for: 22 stays in the element and can
        // come back.
        QCOMPARE(text(f.element("text"))->fontSize, 22);
        // The undo changes the element alone; the panel has to follow it and enable the size field
        // again.
        f.stack()->undo();
        QVERIFY(f.panel->section<SkinPropertiesText>()->fontSize->isEnabled());
        QCOMPARE(f.panel->section<SkinPropertiesText>()->fontSize->value(), 22);
    }

    // Differing weights show none; a chosen weight goes to both.
    void mixedWeightsThenBold()
    {
        const QString file = skin("weight", [](const SkinModel2SPtr &doc) {
            findText(doc, "text")->defaultFont = false;
            findText(doc, "text")->fontWeight = 1;
            findText(doc, "text2")->defaultFont = false;
            findText(doc, "text2")->fontWeight = 10;
        });
        Fixture f(file);
        open(f);
        f.click("text");
        f.click("text2", true);
        // An index of -1 means no entry is chosen. Showing either weight would suggest that both
        // texts have it.
        QCOMPARE(f.panel->section<SkinPropertiesText>()->fontWeight->currentIndex(), -1);
        // The index is looked up by label, so the test does not depend on the order of the list.
        // This findText() is the combo box's own, not the helper above.
        f.panel->section<SkinPropertiesText>()->fontWeight->setCurrentIndex(f.panel->section<SkinPropertiesText>()->fontWeight->findText("bold"));
        QCOMPARE(text(f.element("text"))->fontWeight, 1);
        QCOMPARE(text(f.element("text2"))->fontWeight, 1);
        // Two elements changed by one choice make one undo step.
        QCOMPARE(f.stack()->count(), 1);
    }

    // The marker counts only at the very start of the text. In the last row it stands after "plain
    // ", so the text is treated as plain and the placeholder button stays.
    void markedTextHidesPlaceholders_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shown");
        QTest::newRow("markdown") << "<!-- /md -->*bold*" << false;
        QTest::newRow("html") << "<!-- /html --><b>x</b>" << false;
        QTest::newRow("plain") << "plain <!-- /md -->" << true;
    }
    void markedTextHidesPlaceholders()
    {
        QFETCH(QString, value);
        QFETCH(bool, shown);
        const QString file = skin("marked", [&](const SkinModel2SPtr &doc) { findText(doc, "text")->text = value; });
        Fixture f(file);
        open(f);
        f.click("text");
        QCOMPARE(f.panel->section<SkinPropertiesText>()->placeholderButton->isVisibleTo(f.panel), shown);
    }

    // A Markdown text shows rendered; its edit button opens the text dialog
    // with the skin's placeholders, whose result is one edit.
    void markedTextEditedInDialog()
    {
        const QString file = scoredSkin("preview", QStringLiteral("<!-- /md -->**bold**"));
        Fixture f(file);
        open(f);
        f.click("text");
        SkinProperties *p = f.panel;
        // A marked text swaps the edit field for the preview, so both sides are checked: one
        // hidden, the other shown.
        QVERIFY(!p->section<SkinPropertiesText>()->textField->editField()->isVisibleTo(p));
        QVERIFY(p->section<SkinPropertiesText>()->textField->previewArea()->isVisibleTo(p));
        // The preview is given the text without its leading marker, so "<!-- /md -->**bold**"
        // becomes "**bold**".
        QCOMPARE(p->section<SkinPropertiesText>()->textField->preview()->text(), QStringLiteral("**bold**"));
        FhTest::saveScreenshot(p, "panel-text-markdown");
        // Set inside the dialog callback and checked in the test's own body, so it also stays
        // false if the dialog never appears.
        bool placeholders = false;
        // The watch ends with this function, so a dialog that is late never
        // reaches a later test's locals.
        auto watch = FhTest::onNextModal([&placeholders](QWidget *modal) {
            // Another modal window may come up first; it is left alone.
            auto *dialog = qobject_cast<FhMultiLineInputDialog *>(modal);
            if (!dialog)
                return;
            auto *button = dialog->findChild<QToolButton *>("dialogPlaceholderButton");
            auto *menu = button ? qobject_cast<PlaceholdersMenu *>(button->menu()) : nullptr;
            if (menu) {
                // Stands for the user opening the menu, which is when its entries must be ready,
                // without popping it up. The entries are read only after this signal.
                emit menu->aboutToShow();
                placeholders = menu->variablesMenu()->actions().size() == 1;
            }
            // The new text is entered without a marker, because the dialog works on the bare text.
            // The marker comes back on accepting, which gives "<!-- /md -->*new*".
            dialog->plainEdit()->setPlainText("*new*");
            dialog->accept();
        });
        // The click opens the dialog and the checks below need its result, so the watch that fills
        // it in and accepts it has to be in place before this line.
        QTest::mouseClick(p->section<SkinPropertiesText>()->textField->editButton(), Qt::LeftButton);
        QVERIFY(placeholders);
        QCOMPARE(text(f.element("text"))->text, QStringLiteral("<!-- /md -->*new*"));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(p->section<SkinPropertiesText>()->textField->preview()->text(), QStringLiteral("*new*"));
    }

    // A variable from the menu goes in at the cursor as one edit.
    void variablePlaceholderIsOneEdit()
    {
        const QString file = scoredSkin("variable", QStringLiteral("ab"));
        Fixture f(file);
        open(f);
        f.click("text");
        auto *field = qobject_cast<QPlainTextEdit *>(f.panel->section<SkinPropertiesText>()->textField->editField());
        QVERIFY(field);
        QTextCursor cursor = field->textCursor();
        // Position 1 lies between "a" and "b", so the result shows whether the placeholder went in
        // at the cursor or at one of the ends.
        cursor.setPosition(1);
        // textCursor() returns a copy; moving it has no effect on the field until it is set back.
        field->setTextCursor(cursor);
        emit f.panel->section<SkinPropertiesText>()->placeholders->aboutToShow();
        const QList<QAction *> actions = f.panel->section<SkinPropertiesText>()->placeholders->variablesMenu()->actions();
        QCOMPARE(actions.size(), 1);
        actions.first()->trigger();
        QCOMPARE(text(f.element("text"))->text, QStringLiteral("a$(*score)b"));
        // The placeholder is several characters long, yet it arrives as one step, so a single undo
        // removes it whole.
        QCOMPARE(f.stack()->count(), 1);
        // The focus should return to the field so the user can type on. A window that is not
        // active cannot hold the focus, so that case is let through.
        QVERIFY(field->hasFocus() || !f.panel->isActiveWindow());
    }

    // Word wrap turns trailing ellipses off until it is off again.
    void wordWrapDisablesEllipses()
    {
        Fixture f(skin("wrap"));
        open(f);
        f.click("text");
        QVERIFY(f.panel->section<SkinPropertiesText>()->elide->isEnabled());
        // A click on the indicator, as for the default font; the ellipsis switch must be disabled
        // as soon as wrapping is on.
        QTest::mouseClick(f.panel->section<SkinPropertiesText>()->wordWrap, Qt::LeftButton, {}, QPoint(4, f.panel->section<SkinPropertiesText>()->wordWrap->height() / 2));
        QCOMPARE(text(f.element("text"))->wordWrap, true);
        QVERIFY(!f.panel->section<SkinPropertiesText>()->elide->isEnabled());
        QTest::mouseClick(f.panel->section<SkinPropertiesText>()->wordWrap, Qt::LeftButton, {}, QPoint(4, f.panel->section<SkinPropertiesText>()->wordWrap->height() / 2));
        QVERIFY(f.panel->section<SkinPropertiesText>()->elide->isEnabled());
        // Turning wrapping on and off again restores the old value, but the two clicks remain two
        // undo steps.
        QCOMPARE(f.stack()->count(), 2);
    }

    // One double-click sets one padding of 0.
    void paddingResetIsOneStep()
    {
        const QString file = skin("padding", [](const SkinModel2SPtr &doc) {
            auto *t = findText(doc, "text");
            // The single padding and the four split values all differ from 0, so the reset has to
            // leave split mode and also replace the 4.
            t->padding = 4;
            t->splitPadding = true;
            t->paddingSplitValues = {1, 2, 3, 4};
        });
        Fixture f(file);
        open(f);
        f.click("text");
        QVERIFY(f.panel->section<SkinPropertiesText>()->paddingSplit->isSplit());
        QTest::mouseDClick(f.panel->section<SkinPropertiesText>()->paddingLabel, Qt::LeftButton);
        // Leaving split mode and setting the padding to 0 are two changes to the element, but they
        // must be undone together.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element"));
        QCOMPARE(text(f.element("text"))->splitPadding, false);
        QCOMPARE(text(f.element("text"))->padding, 0);
    }

    void textDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("rejected") << false;
        QTest::newRow("accepted") << true;
    }
    // The canvas's text dialog changes the text only when accepted.
    void textDialog()
    {
        QFETCH(bool, accept);
        Fixture f(skin("dialog"));
        f.click("text");
        // Kept for the rejected case, where the text has to be exactly what it was.
        const QString before = text(f.element("text"))->text;
        // Turns true only if the expected dialog appeared with the right title, so a dialog that
        // never opens fails the test instead of passing unnoticed.
        bool seen = false;
        SkinProperties *p = f.panel;
        auto watch = FhTest::onNextModal([&seen, accept](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (!dialog || dialog->objectName() != QStringLiteral("textEditDialog"))
                return;
            seen = dialog->windowTitle() == QStringLiteral("Enter Text");
            // The text is changed before rejecting too, so the rejected case really has something
            // to discard.
            dialog->findChild<QPlainTextEdit *>()->setPlainText("From dialog");
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        // Opened without expanding the section first. The dialog is answered by the watch before
        // this returns, so `seen` can be checked right away.
        p->openTextEdit();
        QVERIFY(seen);
        QCOMPARE(text(f.element("text"))->text, accept ? QStringLiteral("From dialog") : before);
        // Rejecting must leave no empty step behind.
        QCOMPARE(f.stack()->count(), accept ? 1 : 0);
    }

    // `stored` is the element's text and `form` what is done in the dialog. `shownPlain` and
    // `markdownShown` are what the dialog offers at first, and `result` is the text after
    // accepting.
    void textDialogForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("shownPlain");
        QTest::addColumn<bool>("markdownShown");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain text, plain kept") << "Hello" << "plain" << "Hello" << false << "Hello";
        QTest::newRow("plain text marked as Markdown")
            << "Hello" << "markdown" << "Hello" << false << "<!-- /md -->Hello";
        // Nothing is changed here: the marker is split off on opening and shown as a ticked box,
        // then put back in front on accepting.
        QTest::newRow("Markdown text shown unmarked")
            << "<!-- /md -->**bold**" << "plain" << "**bold**" << true << "<!-- /md -->**bold**";
        // The visual form has its own marker, and its Markdown ends with two line breaks that
        // become part of the stored text.
        QTest::newRow("visual editor writes Markdown")
            << "Hello" << "visual" << "Hello" << false << "<!-- /mv -->Hello\n\n";
        // The cursor is not moved, so it is still at the start and the placeholder lands before
        // "ab".
        QTest::newRow("placeholder from the dialog")
            << "ab" << "placeholder" << "ab" << false << "$(*score)ab";
    }
    // The dialog offers the text, Markdown and visual forms and the skin's
    // placeholders; the text comes back marked as the form it was made in.
    void textDialogForms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, form);
        QFETCH(QString, shownPlain);
        QFETCH(bool, markdownShown);
        QFETCH(QString, result);
        // Every row writes the same file anew; the fixture of the row before is gone by then.
        Fixture f(scoredSkin("forms", stored));
        f.click("text");
        SkinProperties *p = f.panel;
        QString plainSeen;
        bool markdownSeen = false;
        int tabs = 0;
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<FhMultiLineInputDialog *>(modal);
            if (!dialog)
                return;
            // What the dialog offers is read first, because the actions below change the tabs, the
            // box and the text.
            tabs = dialog->tabs()->count();
            plainSeen = dialog->plainEdit()->toPlainText();
            markdownSeen = dialog->markdownCheck()->isChecked();
            // "plain" matches none of the branches, so the dialog is accepted just as it opened.
            if (form == "markdown") {
                QTest::mouseClick(dialog->markdownCheck(), Qt::LeftButton, {},
                                  QPoint(4, dialog->markdownCheck()->height() / 2));
            } else if (form == "visual") {
                // The second tab is the visual editor. Being on it when the dialog is accepted
                // decides the form, even though nothing was typed there.
                dialog->tabs()->setCurrentIndex(1);
            } else if (form == "placeholder") {
                auto *button = dialog->findChild<QToolButton *>("dialogPlaceholderButton");
                auto *menu = button ? qobject_cast<PlaceholdersMenu *>(button->menu()) : nullptr;
                if (!menu)
                    return;
                emit menu->aboutToShow();
                menu->variablesMenu()->actions().value(0)->trigger();
            }
            dialog->accept();
        });
        p->openTextEdit();
        // With no dialog this would still be 0, so the check also proves that the dialog was seen.
        QCOMPARE(tabs, 2);
        QCOMPARE(plainSeen, shownPlain);
        QCOMPARE(markdownSeen, markdownShown);
        // Holds for the rows whose text does not change as well: accepting "Hello" as "Hello"
        // still counts as one step.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(text(f.element("text"))->text, result);
    }
};

QTEST_MAIN(TestText)
#include "tst_text.moc"
