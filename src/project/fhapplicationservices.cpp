#include "fhapplicationservices.h"

namespace {
FhApplicationServices *g_services = nullptr;
}

FhApplicationServices::~FhApplicationServices()
{
    if (g_services == this)
        g_services = nullptr;
}

FhApplicationServices *FhApplicationServices::instance()
{
    return g_services;
}

void FhApplicationServices::setInstance(FhApplicationServices *services)
{
    g_services = services;
}

void FhApplicationServices::openHelp(const QString &, const QString &)
{
}

bool FhApplicationServices::useSmallIcons() const
{
    return false;
}

void FhApplicationServices::setGlInformation(const QString &, const QString &, const QString &) {}

void FhApplicationServices::bringToFront() {}

bool FhApplicationServices::chooseFile(const FhFileDialogRequest &, QString &)
{
    return false;
}
