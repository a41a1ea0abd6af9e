// Save with assets (the window asks and shows; FhProjectAssetsCopy makes the
// copy) and quick share (the current node as one shareable equirectangular
// JPEG).

#include "fhwindowassets.h"

#include "dlgpanomainwindow.h"

#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhimagemetadata.h"
#include "fhnodeimagerenderer.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhprogresswidget.h"
#include "fhsettings.h"
#include "fhsystem.h"
#include "fhprojectassetscopy.h"
#include "fhtiledimage.h"
#include "fhtranslationsprocessor.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvpanorama.h"
#include "hlvpanoramaprojectfile.h"
#include "xfmremapparameters.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtMath>

// ---- save with assets ------------------------------------------------------------------

void FhWindowAssets::saveWithAssets()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return;
    // Done before anything is read from the project, so that an edit still open is part of the
    // copy.
    m_seam.commitOpenEdit();
    // Files a language replaces travel with the copy as well.
    FhTranslationsProcessor catalogues(p);
    // The catalogues have to be loaded before their languages can be listed; each language then
    // adds its own set of replaced files.
    catalogues.loadTranslations(nullptr);
    FhProjectAssetsCopy::TranslatedFiles translatedFiles;
    for (const QString &language : catalogues.languages())
        translatedFiles.append(catalogues.projectTranslations().value(language));
    // One copy object serves the whole command: it checks the target folder, does the copying and
    // keeps the list of failures reported below.
    FhProjectAssetsCopy copy(p, translatedFiles);
    QString fileName;
    // Asks again until the chosen name lies outside the project's folder. An empty name means the
    // dialog was cancelled and ends the command with nothing written.
    for (;;) {
        fileName = m_window.dockController()->askSaveFileName(DlgPanoMainWindow::tr("Save Halvora project and assets"));
        if (fileName.isEmpty())
            return;
        if (!copy.isInsideProjectFolder(fileName))
            break;
        FhAsker::warning(
            DlgPanoMainWindow::tr("Warning"),
            DlgPanoMainWindow::tr("You cannot 'save with assets' to the same folder as your original project "
                                  "(or any of its subfolders).\nPlease choose a different folder."));
    }

    // The outcomes are handled in order: folders that could not be made end the command at once,
    // while files that failed to copy are listed first and the result of writing the project file
    // is judged after that.
    const FhProjectAssetsCopy::Result result = copy.save(fileName);
    if (result == FhProjectAssetsCopy::FoldersNotMade) {
        FhAsker::warning(DlgPanoMainWindow::tr("Warning"),
                         DlgPanoMainWindow::tr("Error creating subfolders inside the target folder!"));
        return;
    }
    if (result == FhProjectAssetsCopy::ProjectNotRead)
        return;
    // What could not be copied is said, so a copy that still points outside
    // its folder is no surprise.
    const QStringList failures = copy.failures();
    if (!failures.isEmpty()) {
        QStringList shown;
        // At most 20 failures are listed, so the message box stays readable: 23 failures give 20
        // lines and "... and 3 more".
        for (const QString &failure : failures.mid(0, 20))
            shown << copy.failureText(failure);
        if (failures.size() > shown.size())
            shown << DlgPanoMainWindow::tr("... and %n more", nullptr, int(failures.size() - shown.size()));
        FhAsker::warning(DlgPanoMainWindow::tr("Warning"),
                         DlgPanoMainWindow::tr("These files could not be copied; the copy still refers to them:\n%1")
                             .arg(shown.join(QLatin1Char('\n'))));
    }
    // The project file itself was not written, so there is nothing to offer for opening.
    if (result != FhProjectAssetsCopy::Saved) {
        FhAsker::critical(DlgPanoMainWindow::tr("Error"),
                          DlgPanoMainWindow::tr("The project file '%1' could not be written.").arg(fileName));
        return;
    }
    // A copy that still refers to files outside its folder is no success.
    const QString saved =
        failures.isEmpty()
            ? DlgPanoMainWindow::tr("Project successfully saved. Do you want to open the newly created project now?")
            : DlgPanoMainWindow::tr("The project is saved, but it is not self-contained: %n file(s) could not be "
                                    "copied and are still referred to where they are. Do you want to open the newly "
                                    "created project now?",
                                    nullptr, int(failures.size()));
    if (FhAsker::question(DlgPanoMainWindow::tr("Open Project"), saved, FhAsker::Buttons(FhAsker::Yes) | FhAsker::No)
        == FhAsker::Yes)
        m_window.openHlvrFile(fileName);
}

// ---- quick share ------------------------------------------------------------------------

QString FhWindowAssets::quickShareProposal(const QString &base)
{
    // Finds a free name by counting up: if hall_share.jpg exists, hall_share_1.jpg is tried next.
    // The search stops at _999, which is then proposed even if it exists.
    QString proposal = base + QStringLiteral(".jpg");
    for (int i = 1; QFileInfo::exists(proposal) && i < 1000; ++i)
        proposal = base + QStringLiteral("_%1.jpg").arg(i);
    return proposal;
}

// Gives the width of the full 360 degree picture, whose height is half of it. A result of 0 makes
// openQuickShare skip the rendering.
int FhWindowAssets::quickShareWidth(int panoramaType, int imageWidth, double hfov, bool usePi)
{
    // Four cube faces go around the horizon, so a 1000 pixel image gives 4000. With usePi the
    // factor is pi and the result 3140: 1570.8 is rounded down before doubling, which keeps the
    // width even.
    if (panoramaType == HlvPanorama::TypeCubeFaces)
        return 2 * int(std::floor(imageWidth * (usePi ? M_PI : 4.0) * 0.5));
    // Scales the covered angle up to the full circle: 3000 pixels over 180 degrees give 6000. An
    // angle of zero or less would break the division and yields 0.
    if (panoramaType == HlvPanorama::TypeCylindrical)
        return hfov > 0 ? int(std::floor(360.0 / hfov * imageWidth)) : 0;
    // Other types keep their width, rounded down to an even number: 5001 becomes 5000.
    return 2 * int(std::floor(imageWidth * 0.5));
}

void FhWindowAssets::openQuickShare()
{
    // Renders the current node to a levelled equirectangular JPEG at a path the user picks, then
    // shows the file. Without a project, a node with an image, or a panorama, it does nothing.
    const HlvPanoramaProjectSPtr p = m_window.project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || node->isImageNull() || !node->panorama())
        return;
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    // The proposed folder is the project's own, else the last used path, else the user's documents
    // folder.
    QString folder = p->fileName().isEmpty() ? QString() : QFileInfo(p->fileName()).absolutePath();
    if (folder.isEmpty())
        folder = FhSettings::value(FhSettingKeys::general::lastpath);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Converted to forward slashes first, so that the check for a trailing slash below also holds
    // for Windows paths.
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // baseName cuts at the first dot, so hall.v2.tif is proposed as hall_share.jpg.
    const QString base = folder + QFileInfo(node->inputFilename(false)).baseName() + QStringLiteral("_share");

    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::SaveFile;
    request.parent = &m_window;
    request.caption = DlgPanoMainWindow::tr("Quick Share");
    request.startPath = quickShareProposal(base);
    request.filter = DlgPanoMainWindow::tr("Image File (*.jpg)");
    request.nativeDialog = nativeFileDialogs();
    const QString fileName = askFileName(request);
    if (fileName.isEmpty())
        return;

    FhTiledImageSPtr image(new FhTiledImage);
    // No path returns between here and the close below, so the progress dialog goes away whether
    // or not an image was written. Keep it so when adding checks.
    auto *dialog = new FhProgressDialog(&m_window);
    dialog->show();
    FhProgressSPtr sink = dialog->progress();
    if (sink) {
        sink->setLabel(DlgPanoMainWindow::tr("Transformation"));
        sink->start();
    }
    const FhImageSPtr source = panorama->image();
    const int type = panorama->panoramaType();
    // A missing source counts as width 0, which gives 0 for every panorama type.
    const int n = quickShareWidth(type, source ? source->width() : 0, panorama->cylinderHfov,
                                  FhSettings::value(FhSettingKeys::general::usepiconvert));
    bool written = false;
    if (n > 0 && source) {
        // Twice as wide as high, as an equirectangular picture of 360 by 180 degrees needs.
        image->create(n, n / 2, source->bytesPerChannel(), FhColorF(0, 0, 0, 1));
        XfmRemapParameters parameters(1);
        parameters.fov = 360.0f;
        HlvConfigPanorama *config = node->config();
        HlvConfigPanoramaInput *input = config ? config->input() : nullptr;
        HlvConfigPanoramaViewingparameter *view = config ? config->viewingparameter() : nullptr;
        // Takes the start view's pan and the input's levelling into the rendering; whatever the
        // node has no configuration for stays 0.
        parameters.pan = view && view->pan() ? float(view->pan()->start()) : 0.0f;
        parameters.tilt = input ? float(input->levelPitch()) : 0.0f;
        parameters.roll = input ? float(input->levelRoll()) : 0.0f;
        parameters.destinations[0] = image;
        panorama->remapPanorama(sink, parameters);
        qDebug() << "Save file: " << fileName;
        // Converts only when the setting asks for it and the image carries a profile that is not
        // described as sRGB already.
        if (FhSettings::value(FhSettingKeys::output::convertsrgb) && !image->iccProfile().isEmpty() &&
            !image->iccProfileDescription().startsWith(QLatin1String("sRGB")))
            image->colorTransform(QByteArray());
        image->copyMetadataFrom(source);
        FhNodeImageRenderer::applyImageMetadata(*node, image);
        // The crop may return a new image or null; null means the uncropped one is saved.
        FhImageSPtr result = FhNodeImageRenderer::cropToViewLimits(*node, image, parameters, true, sink);
        if (!result)
            result = image;
        // Pitch and roll were already applied by the rendering above. Left in the metadata, they
        // would make a viewer that reads them level the picture a second time.
        if (result->metadata()) {
            result->metadata()->pitch = 0;
            result->metadata()->roll = 0;
        }
        result->writerOptions().insert("quality", 85);
        written = result->save(fileName, sink);
    }
    dialog->close();
    // Deleted from the event loop, because events for the dialog may still be pending.
    dialog->deleteLater();
    // Only a file that was written is shown; a failed write is said.
    if (written && QFileInfo::exists(fileName))
        showInExplorer(fileName);
    else if (n > 0)
        FhAsker::warning(DlgPanoMainWindow::tr("Quick Share"),
                         DlgPanoMainWindow::tr("The image '%1' could not be written.").arg(fileName));
}
