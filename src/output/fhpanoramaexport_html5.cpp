#include "fhpanoramaexport.h"

#include "fhasker.h"
#include "fhhtmlpanorama.h"
#include "fhhtmltexts.h"
#include "fhoutputrecord.h"
#include "fhpanoramaexporttexts.h"
#include "hlvconfigpanoramaoutputhtml.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"
#include "htmltemplatedocument.h"

#include <QCoreApplication>
#include <QDir>

// The HTML5 writer's build: writer errors are shown once and kept as texts
// of this run; they do not change the write's result by themselves. Its
// notices are kept apart, so they never fail or roll back the output.
int FhPanoramaExport::writeHtml5(const HlvPanoramaProjectSPtr &project, FhProgressSPtr progress,
                                 QVariantMap &variables, QSharedPointer<Skin> skinDocument)
{
    FhHtmlPanorama writer(project, qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_outputItem), &variables);
    if (skinDocument)
        writer.skinDocuments.append(skinDocument);
    // The page made after the writer (createPackage) renders the preview.
    const HlvConfigPanoramaOutputHtml *page = m_outputItem ? m_outputItem->html() : nullptr;
    writer.readPreviewAhead = page && page->enabled() && project->masterNode();
    const int result = writer.write(progress);
    // Taken by the page's template (see createPackage), else dropped when the export ends.
    HtmlTemplateDocument::offerPreviewAhead(writer.takePreviewAhead());
    m_madeBeside = writer.madeRecords();
    m_configurationPath = writer.configurationPath();
    reportErrors(writer);
    m_errors.append(writer.errors());
    for (const QString &notice : writer.notices()) {
        if (m_notices.contains(notice))
            continue;
        m_notices.append(notice);
        if (m_reporting == FhExportReporting::RunReports)
            FhAsker::warning(QCoreApplication::applicationName(), notice);
    }
    return result;
}

bool FhPanoramaExport::replaceMadeFiles()
{
    if (!m_outputItem || m_configurationPath.isEmpty())
        return true;
    QStringList made = m_outputItem->fileRegistry().allFiles();
    made += m_madeBeside;
    const QString list = FhOutputRecord::madeListName(m_configurationPath);
    const int removed = FhOutputRecord::replaceMadeList(list, made);
    if (removed >= 0)
        return true;
    // A file the journal could not keep: its failure leads the run's line.
    if (removed == FhOutputRecord::ListNotWritten)
        m_errors.append(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(QDir::toNativeSeparators(list)));
    return false;
}
