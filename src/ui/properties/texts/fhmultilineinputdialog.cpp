/*
 * Edits a text in a plain tab and a visual tab, or in a plain field alone. A marker at the start
 * of the value records how the text was written: the constructor reads it to choose the tab, and
 * composedValue puts it back. When the user changes tabs, the text is carried over as Markdown, so
 * the visible tab holds the current state and the other one may be out of date. Code that reads or
 * inserts text must therefore ask which tab is current first.
 */
#include "fhmultilineinputdialog.h"

#include "fhenumtables.h"
#include "fhhtmledit.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Follows from the order of the addTab calls in the constructor: text is 0, visual is 1.
constexpr int VisualTab = 1;

// The standard placeholder groups, each entry "description: $(token)"
// carrying the text to insert.
QMenu *standardPlaceholdersMenu(QWidget *parent)
{
    struct Group {
        const char *title;
        PlaceholderGroup group;
    };
    // The table is built once and holds the untranslated titles; they are translated below, each
    // time a menu is made.
    static const Group groups[] = {
        {QT_TRANSLATE_NOOP("FhMultiLineInputDialog", "Loading"), PlaceholderGroup::Loading},
        {QT_TRANSLATE_NOOP("FhMultiLineInputDialog", "Position"), PlaceholderGroup::Position},
        {QT_TRANSLATE_NOOP("FhMultiLineInputDialog", "Hotspots"), PlaceholderGroup::Hotspots},
        {QT_TRANSLATE_NOOP("FhMultiLineInputDialog", "User Data"), PlaceholderGroup::UserData},
        {QT_TRANSLATE_NOOP("FhMultiLineInputDialog", "Project User Data"), PlaceholderGroup::ProjectUserData},
        {QT_TRANSLATE_NOOP("FhMultiLineInputDialog", "Node"), PlaceholderGroup::Node},
    };
    auto *menu = new QMenu(parent);
    for (const Group &g : groups) {
        QMenu *sub = menu->addMenu(QCoreApplication::translate("FhMultiLineInputDialog", g.title));
        for (const QString &name : placeholderGroup(g.group)) {
            // One call with both arguments replaces them in a single pass, so a "%2" inside a
            // description is not taken for a place to fill.
            QAction *entry = sub->addAction(QStringLiteral("%1: $(%2)").arg(placeholderDescription(name), name));
            entry->setData(QStringLiteral("$(%1)").arg(name));
        }
    }
    return menu;
}
} // namespace

const QString &FhMultiLineInputDialog::visualMarker()
{
    static const QString m = QStringLiteral("<!-- /mv -->");
    return m;
}

const QString &FhMultiLineInputDialog::markdownMarker()
{
    static const QString m = QStringLiteral("<!-- /md -->");
    return m;
}

QString FhMultiLineInputDialog::stripMarker(const QString &value)
{
    // In "<!-- /md -->Hello" the end is found at 9, and the text from 12 on is "Hello". An
    // unclosed marker gives an empty text. Callers test for a marker first, since a plain text
    // containing "-->" would lose everything up to it.
    const int end = value.indexOf(QLatin1String("-->"));
    return end < 0 ? QString() : value.mid(end + 3);
}

FhMultiLineInputDialog::FhMultiLineInputDialog(QWidget *parent, const QString &windowTitle,
                                               const QString &labelText, const QString &value, bool readOnly,
                                               bool plainOnly)
    : FhDialog(parent)
{
    setWindowTitle(windowTitle);
    loadSettings(QStringLiteral("textfieldeditor"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(labelText, this));
    m_plain = new QPlainTextEdit(this);
    m_plain->setReadOnly(readOnly);
    // The plain form creates no tabs and shows a marker, if there is one, as part of the text.
    if (plainOnly) {
        layout->addWidget(m_plain);
        m_plain->setPlainText(value);
    } else {
        m_tabs = new QTabWidget(this);
        auto *textTab = new QWidget(m_tabs);
        auto *textLayout = new QVBoxLayout(textTab);
        m_markdown = new QCheckBox(tr("Markdown"), textTab);
        textLayout->addWidget(m_markdown);
        textLayout->addWidget(m_plain);
        m_tabs->addTab(textTab, QIcon(QStringLiteral(":/images/editor_text.png")), tr("Text/Markdown"));
        m_htmlEdit = new FhHtmlEdit(m_tabs, readOnly);
        m_visual = m_htmlEdit->textEdit();
        m_tabs->addTab(m_htmlEdit, QIcon(QStringLiteral(":/images/editor_html.png")), tr("Visual"));
        layout->addWidget(m_tabs);
        // Compared without the closing part, so a marker with more text after its type is
        // recognized as well.
        if (value.startsWith(QLatin1String("<!-- /mv"))) {
            // If the user moves to the text tab, the result is then still marked as Markdown.
            m_markdown->setChecked(true);
            m_visual->setMarkdown(stripMarker(value));
            m_tabs->setCurrentIndex(VisualTab);
        } else if (value.startsWith(QLatin1String("<!-- /md"))) {
            m_markdown->setChecked(true);
            m_plain->setPlainText(stripMarker(value));
        } else {
            // A value with another marker also ends up here and shows it in full.
            m_plain->setPlainText(value);
        }
        // Connected after the tab is chosen. Earlier, opening on the visual tab would run
        // tabChanged and replace the text just loaded with the empty plain field.
        connect(m_tabs, &QTabWidget::currentChanged, this, &FhMultiLineInputDialog::tabChanged);
    }
    auto *buttons = new QDialogButtonBox(readOnly ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Kept as a member so that addPlaceholderButton can insert its button to the left of the
    // others.
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addWidget(buttons);
    layout->addLayout(m_buttonRow);
}

void FhMultiLineInputDialog::addPlaceholderButton(const QSharedPointer<HlvPanoramaProject> &project)
{
    // The standard groups are the same for every project.
    Q_UNUSED(project);
    // A second call keeps the button that is there.
    if (m_placeholderButton)
        return;
    m_placeholderButton = new QToolButton(this);
    m_placeholderButton->setIcon(QIcon(QStringLiteral(":/images/placeholder.png")));
    m_placeholderButton->setToolTip(tr("Insert Placeholder"));
    m_placeholderButton->setPopupMode(QToolButton::InstantPopup);
    QMenu *menu = standardPlaceholdersMenu(m_placeholderButton);
    // The top menu also reports the entries of its submenus, so one connection serves all groups.
    connect(menu, &QMenu::triggered, this, [this](QAction *entry) {
        if (!entry->data().toString().isEmpty())
            insertPlaceholder(entry->data().toString());
    });
    m_placeholderButton->setMenu(menu);
    m_buttonRow->insertWidget(0, m_placeholderButton);
}

// The text passes through the Markdown reader and writer, so a visit to the visual tab can bring
// it back in a different spelling, even without an edit.
void FhMultiLineInputDialog::tabChanged(int index)
{
    if (index == VisualTab) {
        m_visual->clear();
        m_visual->setMarkdown(m_plain->toPlainText());
    } else {
        m_plain->setPlainText(m_visual->toMarkdown(QTextDocument::MarkdownDialectGitHub));
    }
}

QString FhMultiLineInputDialog::composedValue() const
{
    // The visual tab's result is marked in any case, so even an emptied one returns at least the
    // marker. The pointers are tested because the plain form has neither tabs nor a check box.
    if (m_tabs && m_tabs->currentIndex() == VisualTab)
        return visualMarker() + m_visual->toMarkdown(QTextDocument::MarkdownDialectGitHub);
    if (m_markdown && m_markdown->isChecked())
        return markdownMarker() + m_plain->toPlainText();
    return m_plain->toPlainText();
}

// Returns the composed text after a cancel too; the caller has to look at accepted, which may be
// null if the answer does not matter.
QString FhMultiLineInputDialog::getText(bool *accepted)
{
    const bool ok = exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    return composedValue();
}

void FhMultiLineInputDialog::insertPlaceholder(QString placeholder)
{
    // The text goes in at the visible editor's cursor and replaces a selection there. The focus
    // then returns to that editor, so typing can go on after the menu.
    if (m_tabs && m_tabs->currentIndex() == VisualTab) {
        m_visual->textCursor().insertText(placeholder);
        m_visual->setFocus();
    } else {
        m_plain->textCursor().insertText(placeholder);
        m_plain->setFocus();
    }
}
