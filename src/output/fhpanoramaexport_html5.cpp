#include "fhpanoramaexport.h"

#include "fhhtmlpanorama.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"

// The HTML5 writer's build: writer errors are shown once and kept as texts
// of this run; they do not change the write's result by themselves.
int FhPanoramaExport::writeHtml5(const HlvPanoramaProjectSPtr &project, FhProgressSPtr progress,
                                 QVariantMap &variables, QSharedPointer<Skin> skinDocument)
{
    FhHtmlPanorama writer(project, qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_outputItem), &variables);
    if (skinDocument)
        writer.skinDocuments.append(skinDocument);
    const int result = writer.write(progress);
    reportErrors(writer);
    m_errors.append(writer.errors());
    return result;
}
