/*
 * With tabs, the same text lives in two editors and is carried across only when the tab changes,
 * so the current tab holds the valid text and the other may be stale. The constructor reads a
 * leading marker to choose the tab and the checkbox, and composedValue() puts a marker back in
 * front, so a stored value reopens the way it was left.
 */
#include "fhmultilineinputdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Follows the order of the addTab() calls in the constructor: the text tab is 0, the visual one 1.
constexpr int VisualTab = 1;
}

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

// In "<!-- /md -->Hi" the first "-->" is at index 9, so mid(12) gives "Hi"; a marker that is never
// closed gives an empty string.
QString FhMultiLineInputDialog::stripMarker(const QString &value)
{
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
    // Plain only leaves m_tabs, m_visual and m_markdown null, hence the null tests further down; a
    // marker in the value then shows as ordinary text.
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
        m_visual = new QTextEdit(m_tabs);
        m_visual->setReadOnly(readOnly);
        QFont font(QStringLiteral("Helvetica"));
        font.setStyleHint(QFont::SansSerif);
        m_visual->setFont(font);
        m_tabs->addTab(m_visual, QIcon(QStringLiteral(":/images/editor_html.png")), tr("Visual"));
        layout->addWidget(m_tabs);
        if (value.startsWith(QLatin1String("<!-- /mv"))) {
            m_markdown->setChecked(true);
            m_visual->setMarkdown(stripMarker(value));
            m_tabs->setCurrentIndex(VisualTab);
        } else if (value.startsWith(QLatin1String("<!-- /md"))) {
            m_markdown->setChecked(true);
            m_plain->setPlainText(stripMarker(value));
        } else {
            m_plain->setPlainText(value);
        }
        // Connected last: the setCurrentIndex() above would otherwise run tabChanged(), which
        // would overwrite the visual document with the still empty plain field.
        connect(m_tabs, &QTabWidget::currentChanged, this, &FhMultiLineInputDialog::tabChanged);
    }
    auto *buttons = new QDialogButtonBox(readOnly ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void FhMultiLineInputDialog::tabChanged(int index)
{
    if (index == VisualTab) {
        m_visual->clear();
        m_visual->setMarkdown(m_plain->toPlainText());
    } else {
        // The text comes back as generated Markdown, so its spelling can differ from what was
        // typed, even without a visual edit.
        m_plain->setPlainText(m_visual->toMarkdown(QTextDocument::MarkdownDialectGitHub));
    }
}

QString FhMultiLineInputDialog::composedValue() const
{
    // The visual tab wins over the checkbox, since its content is written as Markdown either way.
    if (m_tabs && m_tabs->currentIndex() == VisualTab)
        return visualMarker() + m_visual->toMarkdown(QTextDocument::MarkdownDialectGitHub);
    if (m_markdown && m_markdown->isChecked())
        return markdownMarker() + m_plain->toPlainText();
    return m_plain->toPlainText();
}

QString FhMultiLineInputDialog::getText(bool *accepted)
{
    const bool ok = exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    return composedValue();
}

void FhMultiLineInputDialog::insertPlaceholder(QString placeholder)
{
    // The text goes in at the cursor of the editor on the current tab, replacing any selection
    // there.
    if (m_tabs && m_tabs->currentIndex() == VisualTab) {
        m_visual->textCursor().insertText(placeholder);
        m_visual->setFocus();
    } else {
        m_plain->textCursor().insertText(placeholder);
        m_plain->setFocus();
    }
}
