// URL-safe names of the files an element refers to.

#include "fhpanoramaelement.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhtext.h"
#include "fhurlsafenames.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QFileInfo>

// Makes a FhUrlSafeNames over the project for this one call and lets it choose. The temporary is
// gone on return and can't remember the names it gave to earlier calls; code that names many files
// in a row can hold one FhUrlSafeNames and use the overloads that take it by reference.
QString FhPanoramaElement::uniqueUrlSafeFileName(HlvPanoramaProject *project, const QString &base,
                                                 const QString &suffix, const QString &sourcePath)
{
    return FhUrlSafeNames(project).unique(base, suffix, sourcePath);
}
