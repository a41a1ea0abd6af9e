/*
 * Keeps the handler and the list of unanswered requests in function-local statics, so both are
 * created on first use and shared by the whole program. A handler has to be set before
 * getSaveFileName can return a name.
 */
#include "fhprojectfiledialog.h"

namespace {
FhProjectFileDialog::Handler &dialogHandler()
{
    static FhProjectFileDialog::Handler h;
    return h;
}

QList<FhProjectFileDialog::Request> &recordedRequests()
{
    static QList<FhProjectFileDialog::Request> list;
    return list;
}
} // namespace

QString FhProjectFileDialog::getSaveFileName(const Request &request)
{
    if (dialogHandler())
        return dialogHandler()(request);
    recordedRequests().append(request);
    return QString();
}

// Passing an empty handler switches back to recording.
void FhProjectFileDialog::setHandler(Handler h)
{
    dialogHandler() = std::move(h);
}

bool FhProjectFileDialog::hasHandler()
{
    return bool(dialogHandler());
}

QList<FhProjectFileDialog::Request> FhProjectFileDialog::recorded()
{
    return recordedRequests();
}

void FhProjectFileDialog::clearRecorded()
{
    recordedRequests().clear();
}
