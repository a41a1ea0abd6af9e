/*
 * Indexes the URL-safe names that a project's elements already hold and finds free ones by lookup.
 * The constructor walks the nodes once and feeds their elements through add() into m_holders.
 * derive() turns a stored name into base, suffix and source path for unique(), which raises a
 * counter until no other file holds the candidate. Search progress is kept per base and suffix,
 * and addName() drops the runs that a new holder could change. A name given to an element later
 * has to go through add(), or it can be handed out again.
 */
#include "fhurlsafenames.h"

#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "fhtext.h"
#include "hlvpanoramaproject.h"

#include <QFileInfo>

FhUrlSafeNames::FhUrlSafeNames(HlvPanoramaProject *project)
    : m_project(project)
{
    if (!project)
        return;
    const FhPanoramaNodeList nodes = project->nodeList();
    m_nonEmptyAfter.resize(nodes.size());
    int nonEmpty = 0;
    // Counting backwards gives each entry the number of nodes with elements after it: element
    // counts 2, 0, 3 give 1, 1, 0.
    for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
        m_nonEmptyAfter[i] = nonEmpty;
        if (!nodes.at(i)->elements().isEmpty())
            ++nonEmpty;
    }
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        for (FhPanoramaElement *element : nodes.at(i)->elements())
            add(int(i), element);
    }
}

void FhUrlSafeNames::add(int nodeIndex, const FhPanoramaElement *element)
{
    if (auto *media = qobject_cast<const FhPanoramaElementPinnedMedia *>(element)) {
        addName(nodeIndex, media->urlSafeFilename(), media->filename());
        addName(nodeIndex, media->urlSafePreviewFilename(), media->previewFilename());
        for (int i = 0; i < FhPanoramaElementPinnedMedia::AltFileCount; ++i)
            addName(nodeIndex, media->urlSafeAltFileName(i), media->altFileName(i));
    } else if (auto *point = qobject_cast<const FhPanoramaElementPointHotspot *>(element)) {
        addName(nodeIndex, point->urlSafeUrl(), point->url());
        addName(nodeIndex, point->urlSafeCustomImage(), point->customImage());
    }
}

void FhUrlSafeNames::addName(int nodeIndex, const QString &safeName, const QString &fileName)
{
    // A candidate always holds the dot before its suffix: an empty name never matches.
    if (safeName.isEmpty())
        return;
    QHash<QString, int> &files = m_holders[safeName];
    auto it = files.find(fileName);
    // Only the lowest node index per file is kept, because unique() counts on from the first
    // colliding node.
    if (it != files.end() && it.value() <= nodeIndex)
        return;
    if (it == files.end())
        files.insert(fileName, nodeIndex);
    else
        it.value() = nodeIndex;
    // A run that passed the name may have passed it on other terms.
    if (auto through = m_runsThrough.find(safeName); through != m_runsThrough.end()) {
        for (const QString &key : std::as_const(through.value()))
            m_runs.remove(key);
        m_runsThrough.erase(through);
    }
}

QString FhUrlSafeNames::expandedPath(const QString &fileName) const
{
    auto it = m_expanded.constFind(fileName);
    // Each stored name is expanded once and kept, so an index fits a project only while its names
    // expand the same way.
    if (it == m_expanded.constEnd())
        it = m_expanded.insert(fileName, QFileInfo(m_project->expandFilename(fileName, true)).filePath());
    return it.value();
}

int FhUrlSafeNames::firstCollidingNode(const QString &candidate, const QString &sourcePath) const
{
    const auto holders = m_holders.constFind(candidate);
    if (holders == m_holders.constEnd())
        return -1;
    int first = -1;
    for (auto it = holders->constBegin(); it != holders->constEnd(); ++it) {
        // A holder that stands for the same file is no collision, so several elements can share
        // one name. The index test comes first and spares needless expansions.
        if ((first < 0 || it.value() < first) && expandedPath(it.key()) != sourcePath)
            first = it.value();
    }
    return first;
}

QString FhUrlSafeNames::unique(const QString &base, const QString &suffix, const QString &sourcePath) const
{
    QString name = base;
    if (!m_project)
        return QStringLiteral("%1.%2").arg(name, suffix);
    // A pass over the nodes stops looking at the first node that holds the
    // candidate for another file; that node and every later node with
    // elements each move the name on by one, and the next pass tries it.
    int counter = 1;
    // The null character keeps the parts apart: "a" with "bc" and "ab" with "c" stay two runs.
    const QString key = base + QChar(0) + suffix;
    auto run = m_runs.find(key);
    if (run == m_runs.end())
        run = m_runs.insert(key, Run{base, 1, {}});
    // A file that holds a name the run passed searches on its own.
    bool onRun = !run->passedPaths.contains(sourcePath);
    if (onRun) {
        name = run->name;
        counter = run->counter;
    }
    for (;;) {
        const QString candidate = QStringLiteral("%1.%2").arg(name, suffix);
        const int first = firstCollidingNode(candidate, sourcePath);
        if (first < 0)
            return candidate;
        // With base "photo", counter 1 and two later nodes with elements, the counter becomes 3,
        // the next name is "photo-3" and the counter moves on to 4.
        counter += m_nonEmptyAfter.at(first);
        name = QStringLiteral("%1-%2").arg(base).arg(counter);
        ++counter;
        if (!onRun)
            continue;
        // The step holds for every other file unless this one is among the holders.
        QSet<QString> paths;
        const QHash<QString, int> &holders = m_holders.value(candidate);
        for (auto it = holders.constBegin(); it != holders.constEnd(); ++it)
            paths.insert(expandedPath(it.key()));
        if (paths.contains(sourcePath)) {
            onRun = false;
            continue;
        }
        run = m_runs.find(key);
        if (run == m_runs.end()) {
            onRun = false;
            continue;
        }
        run->passedPaths.unite(paths);
        run->name = name;
        run->counter = counter;
        // Noted so that addName() can drop this run once the passed name gains a holder.
        m_runsThrough[candidate].append(key);
    }
}

QString FhUrlSafeNames::derive(const QString &name, const QString &fallback) const
{
    if (!m_project || name.isEmpty())
        return QString();
    // completeBaseName() keeps inner dots: "a.b.jpg" gives base "a.b" and suffix "jpg".
    const QFileInfo info(m_project->expandFilename(name, true));
    QString base = removeUrlReservedChars(info.completeBaseName());
    if (base.isEmpty())
        base = fallback;
    return unique(base, info.suffix(), info.filePath());
}
