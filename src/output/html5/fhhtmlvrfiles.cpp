// What a tour with WebVR needs beside its skins: the WebXR script libraries
// and one small equirectangular picture per node that the player shows in
// VR while the node's tiles load.
#include "fhhtmlvrfiles.h"

#include "fhhtmlpanorama.h"

#include "fhhtmltexts.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhnodesources.h"
#include "fhoutputrecord.h"
#include "fhtext.h"
#include "fhwritefailure.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanorama.h"
#include "htmltemplate.h"
#include "xfmremapparameters.h"

FhHtmlVrFiles::FhHtmlVrFiles(FhHtmlPanorama &writer)
    : m_writer(writer)
{
}

// Works in two parts, the libraries first and then a picture for each node. With WebVR absent or
// switched off, or the project already gone, it returns before making a folder or file.
void FhHtmlVrFiles::write(FhProgressSPtr progress)
{
    if (!m_writer.m_html || !m_writer.m_html->webvr() || !m_writer.m_html->webvr()->enabled())
        return;
    HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
    if (!project)
        return;
    const bool htmlPage = m_writer.m_html->html() && m_writer.m_html->html()->enabled();
    const QString webxr = QLatin1String(FhHtmlTexts::webxrFolder);
    // The folder has to exist before the libraries are copied into it. It lies beside the HTML
    // page when one is written, otherwise in the output's own folder.
    QDir().mkpath(htmlPage ? m_writer.htmlFilePath(webxr) : m_writer.outputFilePath(webxr));
    FhProgressSPtr sub = progress ? progress->subProgress() : FhProgressSPtr();

    const QDir templates = htmlTemplateDir(QLatin1String(FhHtmlTexts::librariesFolder));
    const std::pair<const char *, const char *> libraries[] = {{FhHtmlTexts::threeSource, FhHtmlTexts::threeFile},
                                                                {FhHtmlTexts::polyfillSource, FhHtmlTexts::polyfillFile}};
    for (const auto &[source, name] : libraries) {
        // A relative path such as "webxr/three.min.js". The same text is the copy's target and the
        // entry in externalJs, so the page loads the file from where it was put.
        const QString target = webxr + QLatin1Char('/') + QLatin1String(name);
        m_writer.copyOutputFile(templates.filePath(QLatin1String(source)), target, true);
        m_writer.externalJs.append(target);
    }

    if (progress) {
        progress->setLabel(FhHtmlTexts::progressText(FhHtmlTexts::vrPreviewImages));
        progress->setMaximum(project->nodeCount());
    }
    // One 512 by 256 buffer, twice as wide as high, serves the whole loop. Each node is drawn over
    // the one before, so a picture has to be saved before the next turn.
    FhImageSPtr vrImage(new FhImage(512, 256, 1, FhColorF(0, 0, 0, 1)));
    for (int i = 0; i < project->nodeCount(); ++i) {
        if (progress) {
            progress->increment();
            // Cancelling stops before this node is drawn or registered; pictures of earlier nodes
            // stay.
            if (progress->isCanceled())
                break;
        }
        const FhPanoramaNodeSPtr node = project->nodeAt(i);
        if (!node)
            continue;
        QString path;
        if (m_writer.m_html->levelTileEnabled()) {
            // Node placeholders are expanded first, then the tile ones. Face and 's' both become
            // "vr" and the numbers 0, which gives the picture a name of its own among the tiles
            // wherever the pattern holds one of those two.
            path = m_writer.outputFilePattern(node->expandPlaceholders(m_writer.m_html->levelTileFilename()));
            const QMap<QChar, QVariant> values{{QLatin1Char('c'), QStringLiteral("vr")}, {QLatin1Char('s'), QStringLiteral("vr")},
                                          {QLatin1Char('r'), 0}, {QLatin1Char('l'), 0},
                                          {QLatin1Char('x'), 0}, {QLatin1Char('y'), 0}};
            expandFilePattern(values, path);
        } else {
            path = m_writer.outputFilePath(m_writer.cubeFaceFileName(node, -2));
        }
        const QFileInfo info(path);
        // Reused only through the record of the run that wrote it.
        QStringList lines{QStringLiteral("vr picture %1x%2").arg(vrImage->width()).arg(vrImage->height())};
        // Levelling changes the pixels without changing a source file, so it goes into the record;
        // otherwise a node levelled anew would keep its old picture.
        if (node->config() && node->config()->input())
            lines.append(QStringLiteral("levelling %1 %2")
                             .arg(node->config()->input()->levelPitch(), 0, 'g', 10)
                             .arg(node->config()->input()->levelRoll(), 0, 'g', 10));
        lines += FhNodeSources::patchLines(*node);
        // Must list whatever the drawing below depends on: source files, picture size, levelling
        // and patches. A new remap parameter needs a line here too.
        const QByteArray record = FhOutputRecord::record(FhNodeSources::files(*node), lines, info.absoluteDir());
        if (!FhOutputRecord::isCurrent(path, record)) {
            XfmRemapParameters parameters(1);
            // The same two values as in the record, narrowed to float for the remapper.
            if (node->config() && node->config()->input()) {
                parameters.levelPitch = float(node->config()->input()->levelPitch());
                parameters.levelRoll = float(node->config()->input()->levelRoll());
            }
            parameters.destinations[0] = vrImage;
            // A small picture: a large one on the streamed road is drawn from a
            // level reduced from its bands, never decoded whole for it.
            const QSharedPointer<HlvPanorama> panorama = FhNodeImageRenderer::smallPictureSource(*node, parameters, sub);
            // A result of 0 means the buffer was drawn; only then is it saved.
            if (panorama && panorama->remapPanorama(sub, parameters) == 0) {
                // The file name pattern may itself contain folders, so the picture's own folder is
                // made here.
                QDir().mkpath(info.absolutePath());
                // An unwritten picture leaves the node black in VR: say so.
                if (!vrImage->save(path) || !FhOutputRecord::keep(path, record))
                    m_writer.addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(path), path));
            }
        }
        // Outside the check above, so a picture reused from an earlier run is registered as well.
        m_writer.m_fileRegistry.addFile(path);
    }
}
