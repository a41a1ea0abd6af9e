/*
 * Shows a code in a small font and asks for a new one on a double click. The label does not change
 * its own text: it emits the normalized code, and the receiver decides what to show.
 */
#include "fhlanguagecodelabel.h"

#include "fhasker.h"

#include <QMouseEvent>

FhLanguageCodeLabel::FhLanguageCodeLabel(QWidget *parent)
    : QLabel(parent)
{
    QFont small = font();
    small.setPointSize(10);
    setFont(small);
    setToolTip(tr("Double-click to edit."));
}

QString FhLanguageCodeLabel::normalizedCode(const QString &typed)
{
    QString code = typed;
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    // Without a hyphen the code stays as typed; "zh_hans_cn" gives "zh-HANS-CN".
    const qsizetype hyphen = code.indexOf(QLatin1Char('-'));
    if (hyphen >= 0)
        code = code.left(hyphen) + code.mid(hyphen).toUpper();
    return code;
}

void FhLanguageCodeLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    bool ok = false;
    const QString typed = FhAsker::getText(tr("Enter Language Code"), tr("Language Code:"), text(), &ok);
    if (ok && !typed.isEmpty())
        emit langCodeEdited(normalizedCode(typed));
}
