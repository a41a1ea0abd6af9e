#pragma once
// Small helpers shared by the files of the user data commands. Nothing here
// owns anything.

#include "fhpropertycodes.h"
#include "fhuserdata.h"
#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>
#include "fhcommandsupport.h"
#include "fhundolog.h"
#include "hlvconfigpanoramauserdata.h"

namespace FhUserdataCommandSupport {

inline bool hasLocation(const FhUserdata &record)
{
    return !record.latitude.isEmpty() && !record.longitude.isEmpty();
}

} // namespace FhUserdataCommandSupport
