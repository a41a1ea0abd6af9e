/*
 * Holds one value and shows it in one of two widgets, the input field or the rendered preview.
 * setValue makes the choice by the value's marker, and both the owner and the editor dialog go
 * through it. Typing reaches the owner differently in the two forms: a single line reports when
 * editing is finished, a multi-line field at each change. m_noFeedback keeps a value set by code
 * from being reported as typed.
 */
#include "fhmarkdownhtmllineedit.h"

#include "fhdisconnectchildren.h"
#include "fhiconlabels.h"
#include "fhmultilineinputdialog.h"
#include "fhproject.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// slotExpandTextEdit tells the two states apart by comparing the field's height with
// CompactHeight, so the field must start at exactly that height.
constexpr int CompactHeight = 55;
constexpr int ExpandedHeight = 140;
} // namespace

FhMarkdownHtmlLineEdit::FhMarkdownHtmlLineEdit(const QString &title, bool showCopyButton,
                                               const QString &copyToolTip, bool multiLine, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_multiLine(multiLine)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Just one of m_text and m_line is created and the other stays null; m_multiLine tells which
    // one may be used.
    if (multiLine) {
        m_text = new QPlainTextEdit(this);
        m_text->setFixedHeight(CompactHeight);
        // Tab moves on to the next field as in a line; a tab character would
        // end up in the tour's texts.
        m_text->setTabChangesFocus(true);
        layout->addWidget(m_text, 2);
        connect(m_text, &QPlainTextEdit::textChanged, this, &FhMarkdownHtmlLineEdit::slotEmitTextChanged);
    } else {
        m_line = new QLineEdit(this);
        layout->addWidget(m_line, 2);
        connect(m_line, &QLineEdit::editingFinished, this, &FhMarkdownHtmlLineEdit::slotEmitEditingFinished);
    }

    m_previewArea = new QScrollArea(this);
    m_previewArea->setContentsMargins(0, 0, 0, 0);
    m_previewArea->setFrameShape(QFrame::NoFrame);
    m_previewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_previewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_previewArea->setWidgetResizable(true);
    // Ignoring the width hint keeps a long text from widening the whole row.
    m_previewArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    m_previewArea->setAutoFillBackground(false);
    m_previewArea->viewport()->setAutoFillBackground(false);
    // m_line exists only in the single-line form, the one case in which it is read here.
    m_previewArea->setMaximumHeight(multiLine ? CompactHeight : m_line->sizeHint().height());
    m_preview = new FhClickLabel(m_previewArea);
    m_preview->setTextFormat(Qt::MarkdownText);
    m_preview->setWordWrap(true);
    if (multiLine)
        m_preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_previewArea->setWidget(m_preview);
    // The preview appears when setValue meets a marked value.
    m_previewArea->hide();
    layout->addWidget(m_previewArea, 2, Qt::AlignTop);
    connect(m_preview, &FhClickLabel::mouseDoubleClick, this, &FhMarkdownHtmlLineEdit::slotValueEditor);

    m_editButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/edit.png")), QString(), this);
    // In a dialog, an auto-default button could be pressed by the Enter key meant for a field.
    m_editButton->setAutoDefault(false);
    m_editButton->setDefault(false);
    m_editButton->setToolTip(tr("Edit"));
    connect(m_editButton, &QPushButton::clicked, this, &FhMarkdownHtmlLineEdit::slotValueEditor);
    if (multiLine) {
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_editButton);
        m_expandButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/expand.png")), QString(), this);
        m_expandButton->setAutoDefault(false);
        m_expandButton->setDefault(false);
        connect(m_expandButton, &QPushButton::clicked, this, &FhMarkdownHtmlLineEdit::slotExpandTextEdit);
        column->addWidget(m_expandButton);
        column->addStretch();
        layout->addLayout(column);
    } else {
        layout->addWidget(m_editButton);
    }
    if (showCopyButton) {
        m_copyButton = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
        m_copyButton->setToolTip(copyToolTip);
        // Takes the focus by mouse but is left out of the Tab order.
        m_copyButton->setFocusPolicy(Qt::ClickFocus);
        connect(m_copyButton, &QPushButton::clicked, this, &FhMarkdownHtmlLineEdit::slotEmitCopyProperty);
        layout->addWidget(m_copyButton);
    }
}

FhMarkdownHtmlLineEdit::~FhMarkdownHtmlLineEdit()
{
    // The children are destroyed by QWidget's destructor, after this class's members are gone. A
    // signal sent that late must not reach the slots here.
    disconnectChildrenFrom(this);
}

QWidget *FhMarkdownHtmlLineEdit::editField() const
{
    return m_multiLine ? static_cast<QWidget *>(m_text) : static_cast<QWidget *>(m_line);
}

void FhMarkdownHtmlLineEdit::setValue(const QString &value)
{
    // setPlainText emits textChanged, which slotEmitTextChanged drops while this is set.
    m_noFeedback = true;
    // Must come before isMarked(), which reads m_value.
    m_value = value;
    if (isMarked()) {
        const QString markdown = FhMultiLineInputDialog::stripMarker(value);
        m_preview->setText(markdown);
        m_preview->setToolTip(markdownToHtml(markdown));
        m_previewArea->show();
        editField()->hide();
    } else {
        if (m_multiLine) {
            // An owner may write the value back while the user types. Setting equal text again
            // would move the cursor to the start and clear the undo history.
            if (m_text->toPlainText() != value)
                m_text->setPlainText(value);
        } else {
            m_line->setText(value);
        }
        editField()->show();
        m_previewArea->hide();
    }
    m_noFeedback = false;
}

void FhMarkdownHtmlLineEdit::setCopyButtonVisible(bool visible)
{
    if (m_copyButton)
        m_copyButton->setVisible(visible);
}

void FhMarkdownHtmlLineEdit::slotEmitCopyProperty()
{
    emit copyProperty();
}

void FhMarkdownHtmlLineEdit::slotEmitEditingFinished()
{
    // Going through setValue means a line typed with a marker at its start turns into the preview
    // at once.
    setValue(m_line->text());
    emit editingFinished();
}

void FhMarkdownHtmlLineEdit::slotEmitTextChanged()
{
    if (m_noFeedback)
        return;
    // Stored directly, so a marker typed in the multi-line field does not swap the field for the
    // preview in mid-typing; that happens at the next setValue.
    m_value = m_text->toPlainText();
    emit textChanged();
}

void FhMarkdownHtmlLineEdit::slotExpandTextEdit()
{
    if (!m_text)
        return;
    // Switches between 55 and 140. The preview takes the same height, so the row does not jump
    // when the value becomes marked or loses its marker.
    const int height = m_text->height() == CompactHeight ? ExpandedHeight : CompactHeight;
    m_text->setFixedHeight(height);
    m_preview->setFixedHeight(height);
    m_previewArea->setMaximumHeight(height);
}

void FhMarkdownHtmlLineEdit::slotValueEditor()
{
    // Gets the value with its marker, from which the dialog picks the tab to open.
    FhMultiLineInputDialog dialog(this, tr("Enter Text"), tr("%1:").arg(m_title), m_value, false, false);
    if (m_placeholders)
        dialog.addPlaceholderButton(m_project.toStrongRef());
    bool accepted = false;
    const QString text = dialog.getText(&accepted);
    // getText returns the text after a cancel as well, so the flag has to be checked.
    if (!accepted)
        return;
    setValue(text);
    // setValue stays silent, so the change is announced here. Both signals are sent because an
    // owner may listen to either, depending on the form.
    emit textChanged();
    emit editingFinished();
}
