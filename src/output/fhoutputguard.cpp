/*
 * Ties an output run to a write journal that is either committed or rolled back as a whole. The
 * constructor opens a journal if none is active and registers the output's folders; finish() then
 * reads the failure, settles the journal and gives it up. Guards find the journal through
 * FhWriteJournal::active(), so one made inside another adds folders to the outer journal, and its
 * own finish() returns an empty string.
 */
#include "fhoutputguard.h"

#include "fhpanoramaexporttexts.h"
#include "fhtilecache.h"
#include "fhwritejournal.h"
#include "hlvconfigpanoramaoutputitem.h"

#include <QDir>
#include <QFileInfo>

FhOutputGuard::FhOutputGuard(HlvPanoramaProject *project, HlvConfigPanoramaOutputItem *item)
    : m_swapFailuresBefore(FhTileCache::instance().swapFailures())
{
    // Has to come before addOutput(), which returns without registering a folder when no journal
    // is active.
    if (!FhWriteJournal::active())
        m_journal = std::make_unique<FhWriteJournal>();
    addOutput(project, item);
}

FhOutputGuard::~FhOutputGuard()
{
    if (m_journal)
        finish(false);
}

void FhOutputGuard::addOutput(HlvPanoramaProject *project, HlvConfigPanoramaOutputItem *item)
{
    FhWriteJournal *journal = FhWriteJournal::active();
    if (!journal || !project || !item)
        return;
    // Every node may expand the names to a folder of its own.
    QStringList names{item->filename()};
    if (HlvConfigPanoramaOutputHtml *html = item->html(); html && html->enabled())
        names.append(html->filename());
    const auto add = [&](const QString &expanded) {
        if (expanded.isEmpty())
            return;
        const QString folder = QFileInfo(project->absoluteFilename(expanded, true)).absolutePath();
        journal->addFolder(folder);
        // The first folder added is the one finish() names, even when the run spans several.
        if (m_folder.isEmpty())
            m_folder = QDir::toNativeSeparators(folder);
    };
    for (const QString &name : std::as_const(names)) {
        if (name.isEmpty())
            continue;
        add(project->expandFilename(name, true));
        // With a '$' in the name and three nodes, add() runs four times: once for the project's
        // expansion, once per node.
        if (name.contains(QLatin1Char('$'))) {
            for (const FhPanoramaNodeSPtr &node : project->nodeList())
                add(node->expandFilename(name, true));
        }
    }
}

bool FhOutputGuard::replacesEarlierFiles() const
{
    return m_journal && m_journal->changedFiles() > 0;
}

QString FhOutputGuard::failure() const
{
    const FhWriteJournal *journal = FhWriteJournal::active();
    if (const QString failed = journal ? journal->failure() : QString(); !failed.isEmpty())
        return failed;
    const FhTileCache &cache = FhTileCache::instance();
    // Swap failures from before this guard do not count: 2 then and 2 now gives an empty string, 2
    // then and 3 now gives the cache's text.
    return cache.swapFailures() != m_swapFailuresBefore ? cache.swapFailure() : QString();
}

QString FhOutputGuard::finish(bool counts)
{
    if (!m_journal)
        return QString();
    const QString failure = this->failure();
    // Once moved out, a second finish() or the destructor does nothing more.
    const std::unique_ptr<FhWriteJournal> journal = std::move(m_journal);
    if (counts && failure.isEmpty()) {
        journal->commit();
        return QString();
    }
    // One new file alone is enough for the previousKept sentence; 0 + 0 without a failure returns
    // an empty string.
    const bool changed = journal->changedFiles() + journal->newFiles() > 0;
    const auto withFailure = [&](const QString &sentence) {
        return failure.isEmpty() ? sentence : sentence.isEmpty() ? failure : failure + QStringLiteral("; ") + sentence;
    };
    if (!journal->rollBack())
        return withFailure(FhPanoramaExportTexts::tr(FhPanoramaExportTexts::previousNotRestored).arg(m_folder));
    // A run that stopped before it changed anything says why, and that
    // the output is as it was.
    return withFailure(changed || !failure.isEmpty()
                           ? FhPanoramaExportTexts::tr(FhPanoramaExportTexts::previousKept).arg(m_folder)
                           : QString());
}
