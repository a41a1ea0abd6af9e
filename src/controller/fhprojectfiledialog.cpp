#include "fhprojectfiledialog.h"

namespace {
FhProjectFileDialog::Handler &handler()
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
    if (handler())
        return handler()(request);
    recordedRequests().append(request);
    return QString();
}

void FhProjectFileDialog::setHandler(Handler h)
{
    handler() = std::move(h);
}

bool FhProjectFileDialog::hasHandler()
{
    return bool(handler());
}

QList<FhProjectFileDialog::Request> FhProjectFileDialog::recorded()
{
    return recordedRequests();
}

void FhProjectFileDialog::clearRecorded()
{
    recordedRequests().clear();
}
