/*
 * Fixes the box's width to its current text plus 30 pixels whenever the current index changes.
 */
#include "fhlanguagecombobox.h"

FhLanguageCombobox::FhLanguageCombobox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &FhLanguageCombobox::updateWidth);
}

void FhLanguageCombobox::updateWidth()
{
    setFixedWidth(fontMetrics().horizontalAdvance(currentText()) + 30);
}
