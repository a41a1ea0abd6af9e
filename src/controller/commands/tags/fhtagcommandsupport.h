#pragma once
// Small helpers shared by the files of the tag commands. Nothing here
// owns anything.

#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>
#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"

namespace FhTagCommandSupport {

inline const QString SymbolSeparator = QStringLiteral("|");
// The colour a symbol keeps when the tag had no symbol before.
inline const QString DefaultSymbolColor = QStringLiteral("#ffffff");

inline HlvConfigPanoramaUserdata *masterUserdata(const HlvPanoramaProjectSPtr &project)
{
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    return master ? master->userdata() : nullptr;
}

} // namespace FhTagCommandSupport
