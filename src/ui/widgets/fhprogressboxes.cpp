#include "fhprogressboxes.h"

#include "fhasker.h"

#include <QCoreApplication>
#include <QLabel>

void setElidedLabelText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    const QString elided = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(elided);
    label->setToolTip(elided != text ? text : QString());
}

void showProgressWarning(const QString &text)
{
    FhAsker::warning(QString(), text);
}

bool showProgressErrors(const QStringList &errors)
{
    if (errors.isEmpty())
        return false;
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    request.text = QCoreApplication::translate("FhProgressWidget", "%1 errors occurred.").arg(errors.size());
    request.details = errors.join(QLatin1Char('\n'));
    request.buttons = FhAsker::Ok;
    request.defaultButton = FhAsker::Ok;
    FhAsker::ask(request);
    return true;
}
