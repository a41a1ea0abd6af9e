#pragma once
// Small helpers shared by the files of the project settings commands. Nothing here
// owns anything.

#include "fhprojectsettings.h"
#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>
#include "fhcommandlookup.h"
#include "fhlanguagename.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include <QCoreApplication>

namespace FhProjectSettingsSupport {

inline HlvConfigPanoramaProjectSettings *settingsView(const HlvPanoramaProjectSPtr &project)
{
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    return master ? master->projectSettings() : nullptr;
}

} // namespace FhProjectSettingsSupport
