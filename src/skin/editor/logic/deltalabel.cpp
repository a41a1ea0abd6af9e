/*
 * Builds each text from the stored base text, so repeated switching never piles up deltas.
 */
#include "deltalabel.h"

#include "fhasker.h"

DeltaLabel::DeltaLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
    , m_baseText(text)
{
}

void DeltaLabel::setAdditive(bool additive)
{
    setText(additive ? QString(QChar(0x0394)) + m_baseText : m_baseText);
}
