/*
 * Switches between a line edit for plain text and a read-only label for marked text. m_marked
 * decides which one counts: while it is not empty, value() returns it whole, marker included.
 */
#include "skintextvalueedit.h"

#include "fhproject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

SkinTextValueEdit::SkinTextValueEdit(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_edit(new QLineEdit(this))
    , m_label(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    layout->addWidget(m_label);
    m_label->hide();
    connect(m_edit, &QLineEdit::editingFinished, this, &SkinTextValueEdit::editingFinished);
}

void SkinTextValueEdit::setValue(const QString &text)
{
    if (text.startsWith(QLatin1String("<!-- /"))) {
        m_marked = text;
        const int end = text.indexOf(QLatin1String("-->"));
        // The 3 skips the closing "-->" itself: found at index 10, the shown text starts at 13.
        // Without a closing marker the label stays empty, but value() still returns the full text.
        const QString shown = end < 0 ? QString() : text.mid(end + 3);
        m_label->setText(shown);
        m_label->setToolTip(markdownToHtml(shown));
        m_label->show();
        m_edit->hide();
        return;
    }
    // Needed for value() to read the line edit again after a marked text.
    m_marked.clear();
    m_label->hide();
    m_edit->show();
    m_edit->setText(text);
}

QString SkinTextValueEdit::value() const
{
    return m_marked.isEmpty() ? m_edit->text() : m_marked;
}
