#pragma once
// FhHtmlSkinLibraries: what the skin needs beyond the player: the script
// libraries of its maps, PDF and Lottie elements copied beside the skin
// script, the outside scripts and style sheets the page has to load, the
// template variables that tell the page template about maps, and then the
// map images.

#include "fhprogress.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSharedPointer>
#include <QString>

class FhHtmlPanorama;
class Skin;
class SkinExternalFile;

class FhHtmlSkinLibraries
{
public:
    explicit FhHtmlSkinLibraries(FhHtmlPanorama &writer);

    void writeSkinLibraries(FhProgressSPtr progress, const QString &skinScriptPath, const QSharedPointer<Skin> &document);
    void addExternalFiles(const QList<SkinExternalFile *> &files);
    void addMapScripts(bool googleMaps, bool googleClustering, bool leaflet, bool leafletClustering,
                       const QString &apiKey);
    // Copies one library folder of the template folder's "3rdparty" beside the
    // skin script; a missing or empty source folder is a writer error.
    void copyScriptLibrary(const QFileInfo &skinScript, const QString &library);
    void registerLibraryFiles(const QDir &folder);

private:
    FhHtmlPanorama &m_writer;
};
