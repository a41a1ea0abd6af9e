/*
 * Announces each show and hide event by signal after the base class has handled it.
 */
#include "expertmodelineedit.h"

void ExpertModeLineEdit::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    emit wasSetVisible();
}

void ExpertModeLineEdit::hideEvent(QHideEvent *event)
{
    QLineEdit::hideEvent(event);
    emit wasSetInvisible();
}
