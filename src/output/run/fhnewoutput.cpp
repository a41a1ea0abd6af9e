#include "fhnewoutput.h"

#include "fhnodeimagerenderer.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "htmltemplate.h"
#include "htmltemplateform.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <memory>

namespace {

QList<HlvConfigPanoramaOutputItem *> outputItemsOf(const HlvPanoramaProjectSPtr &project)
{
    if (!project || !project->masterNode() || !project->masterNode()->config() ||
        !project->masterNode()->config()->output())
        return {};
    return project->masterNode()->config()->output()->items();
}

} // namespace

FhNewOutput::FhNewOutput(HlvPanoramaProjectSPtr project, FhNewOutputDefaults defaults)
    : m_project(std::move(project)), m_defaults(std::move(defaults))
{
}

QString FhNewOutput::expandFilename(HlvPanoramaProject &project, const QString &path)
{
    if (project.basePath(true).isEmpty())
        return path;
    FhPanoramaNodeSPtr node = project.currentNode();
    if (!node && project.nodeCount() > 0)
        node = project.nodeAt(0);
    if (node)
        return node->expandFilename(path, true);
    return project.expandFilename(path, true);
}

HlvConfigPanoramaOutputItem *FhNewOutput::make(const QString &name, const QDomElement &element) const
{
    if (!m_project)
        return nullptr;
    if (name != QLatin1String("htmlcss") && name != QLatin1String("thumb") && name != QLatin1String("animation"))
        return nullptr;
    HlvConfigPanoramaOutputItem *item = HlvConfigPanoramaOutput::createItem(element);
    if (!item)
        return nullptr;
    if (name == QLatin1String("htmlcss")) {
        setInitValues(item);
    } else if (name == QLatin1String("thumb")) {
        setInitValues(item);
        if (item->html())
            item->html()->setEnabled(false);
    } else if (item->html()) {
        item->html()->setEnabled(false);
    }
    setNames(item, name);
    return item;
}

void FhNewOutput::setNames(HlvConfigPanoramaOutputItem *item, const QString &name) const
{
    const HlvPanoramaProjectSPtr &project = m_project;
    // A folder and file names of its own, so outputs never overwrite each other.
    if (item->html())
        item->html()->setEnabled(m_defaults.htmlEnabled && item->html()->enabled());
    const QString base = QDir::fromNativeSeparators(m_defaults.folder);
    QString folder = base;
    uniqueOutputFolder(folder, base, item);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString stem = folder + m_defaults.file;
    const QList<HlvConfigPanoramaOutputItem *> items = outputItemsOf(project);
    auto clashes = [&](const std::function<QString(HlvConfigPanoramaOutputItem *)> &key, const QString &value) {
        for (HlvConfigPanoramaOutputItem *other : items)
            if (other != item && key(other) == value)
                return true;
        return false;
    };
    int n = 0;
    QString fileName = stem;
    while (clashes([](HlvConfigPanoramaOutputItem *o) { return o->filename(); }, fileName))
        fileName = stem + QStringLiteral("_%1").arg(++n);
    if (name == QLatin1String("htmlcss")) {
        fileName += QStringLiteral(".xml");
    } else if (name == QLatin1String("thumb")) {
        // A tour's master node has no image: one image per node.
        if (project->isTour())
            fileName += QStringLiteral("_$n");
        const QVariant stored = m_defaults.transformationFormat;
        fileName += QLatin1Char('.') + (stored.isValid() ? stored.toString() : QStringLiteral("png"));
    } else {
        fileName += QStringLiteral(".tiff");
    }
    item->setFilename(fileName);
    QString page = folder + QStringLiteral("index.html");
    const QString pageDir = QFileInfo(page).path();
    auto pageOf = [](HlvConfigPanoramaOutputItem *o) {
        return o->html() ? o->html()->filename() : QStringLiteral("output/index.html");
    };
    while (clashes(pageOf, page))
        page = QDir(pageDir).filePath(QStringLiteral("index_%1.html").arg(++n));
    if (item->html())
        item->html()->setFilename(page);
}

void FhNewOutput::uniqueOutputFolder(QString &outFolder, const QString &baseOutPath,
                                     const HlvConfigPanoramaOutputItem *item) const
{
    const HlvPanoramaProjectSPtr &project = m_project;
    if (!project || outFolder == QLatin1String("."))
        return;
    // An unsaved project keeps the folder relative: it is taken from the
    // project file's folder once the project is saved, not from the photos'.
    QString relative = outFolder;
    QString candidate = expandFilename(*project, outFolder);
    int h = 1;
    if (QFileInfo(candidate).isDir()) {
        do {
            relative = baseOutPath + QStringLiteral("-%1").arg(h++);
            candidate = project->expandFilename(relative, true);
        } while (QFileInfo(candidate).isDir());
    }
    const bool saved = !project->fileName().isEmpty();
    const QList<HlvConfigPanoramaOutputItem *> items = outputItemsOf(project);
    bool clash = true;
    while (clash) {
        clash = false;
        outFolder = saved ? project->relativeFilename(candidate) : relative;
        for (HlvConfigPanoramaOutputItem *other : items) {
            if (other == item)
                continue;
            if (saved) {
                const QString otherFolder =
                    project->relativeFilename(QFileInfo(project->expandFilename(other->filename(), true)).absolutePath());
                if (otherFolder == outFolder) {
                    candidate = project->expandFilename(baseOutPath + QStringLiteral("-%1").arg(h++), true);
                    clash = true;
                }
            } else {
                const QString name = other->filename();
                if (name.left(qMax(0, name.lastIndexOf(QLatin1Char('/')))) == relative) {
                    relative = baseOutPath + QStringLiteral("-%1").arg(h++);
                    candidate = project->expandFilename(relative, true);
                    clash = true;
                }
            }
        }
    }
}

void FhNewOutput::setInitValues(HlvConfigPanoramaOutputItem *newOutput) const
{
    const HlvPanoramaProjectSPtr &project = m_project;
    if (!project || !newOutput)
        return;
    if (auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(newOutput)) {
        const QDir folder = htmlTemplateDir(QStringLiteral("html5"));
        QString name = web->html() ? web->html()->htmlTemplate() : QStringLiteral("normal.fht");
        name = name.contains(QLatin1Char('$')) ? project->expandFilename(name, true) : folder.absoluteFilePath(name);
        HtmlTemplate record;
        loadHtmlTemplate(record, name);
        FhPanoramaNodeSPtr current = project->currentNode();
        try {
            std::unique_ptr<HtmlTemplateForm> form(runTemplateFormScript(
                record, project, current ? static_cast<QObject *>(current->config()) : nullptr, web));
            if (form && web->html())
                web->html()->setMap(QByteArrayLiteral("values"), form->values());
        } catch (...) {
            // A broken template leaves the page values empty; the other defaults still apply.
        }
        FhPanoramaNodeSPtr node = current ? current : (project->nodeCount() > 0 ? project->nodeAt(0) : nullptr);
        if (node)
            web->setTileSize(FhNodeImageRenderer::optimalCubeFaceSize(*node));
        if (project->fovMode() != 0 && web->transition())
            web->transition()->setZoomFov(40);
    } else if (auto *thumb = qobject_cast<HlvConfigPanoramaOutputThumb *>(newOutput)) {
        const QVariant stored = m_defaults.transformationType;
        thumb->setType(stored.isValid() ? stored.toInt() : thumb->type());
    }
}
