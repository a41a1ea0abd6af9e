/*
 * Holds the shared texts and boxes of the progress windows; both boxes go out through FhAsker, and
 * the error summary builds its headline with errorCountText().
 */
#include "fhprogressboxes.h"

#include "fhasker.h"

#include <QCoreApplication>
#include <QLabel>

void setElidedLabelText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    // Cut for the width the label has now; a later resize needs another call.
    const QString elided = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(elided);
    label->setToolTip(elided != text ? text : QString());
}

void showProgressWarning(const QString &text)
{
    FhAsker::warning(QString(), text);
}

QString errorCountText(int count)
{
    return count == 1 ? QCoreApplication::translate("FhProgressWidget", "1 error occurred.")
                      : QCoreApplication::translate("FhProgressWidget", "%1 errors occurred.").arg(count);
}

bool showProgressErrors(const QStringList &errors, const QString &moreDetails)
{
    if (errors.isEmpty())
        return false;
    // For the errors A and B the text is A, a blank line and "2 errors occurred.", and the details
    // are A and B on separate lines.
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    // What went wrong first, in its own words, before how many things did.
    request.text = errors.first() + QLatin1String("\n\n") + errorCountText(int(errors.size()));
    request.details = errors.join(QLatin1Char('\n'));
    if (!moreDetails.isEmpty())
        request.details += QLatin1String("\n\n") + moreDetails;
    request.buttons = FhAsker::Ok;
    request.defaultButton = FhAsker::Ok;
    FhAsker::ask(request);
    return true;
}
