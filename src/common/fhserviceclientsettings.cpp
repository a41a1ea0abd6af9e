// The limits every request of the service client obeys, installed once for
// the whole program (tests install short ones).

#include "fhserviceclient.h"

#include <QMutex>

namespace {

QMutex &settingsMutex()
{
    static QMutex mutex;
    return mutex;
}

FhServiceClientSettings &settingsRef()
{
    static FhServiceClientSettings settings;
    return settings;
}

} // namespace

FhServiceClientSettings FhServiceClientSettings::current()
{
    QMutexLocker lock(&settingsMutex());
    return settingsRef();
}

void FhServiceClientSettings::setCurrent(const FhServiceClientSettings &settings)
{
    QMutexLocker lock(&settingsMutex());
    settingsRef() = settings;
}
