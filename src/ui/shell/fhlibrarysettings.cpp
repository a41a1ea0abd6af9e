#include "fhlibrarysettings.h"

#include "fhbuildinfo.h"
#include "fhcontrolleroptions.h"
#include "fhcontrollersettingkeys.h"
#include "fhfolderoptions.h"
#include "fhhtmltexts.h"
#include "fhimagemetadata.h"
#include "fhimageoptions.h"
#include "fhimagereaderwritertiff.h"
#include "fhnodedropsettingkeys.h"
#include "fhoutputoptions.h"
#include "fhprojectoptions.h"
#include "fhprojectsettingkeys.h"
#include "fhserviceoptions.h"
#include "fhsettingscontrollerstore.h"
#include "fhsettingkeys.h"
#include "fhtilecache.h"
#include "fhxmltexts.h"
#include "hlvpanoramaprojectfile.h"
#include "htmltemplatenames.h"
#include "remapoptions.h"
#include "remapthread.h"
#include "resamplingfilter.h"
#include "skinfiletexts.h"
#include "tilesettings.h"

#include <QSettings>

namespace {

// Every metadata field a picture may fill in; each is read unless switched off.
constexpr const char *metadataKeys[] = {
    FhMetadataSettings::exifReadTitle,    FhMetadataSettings::exifReadDescription,
    FhMetadataSettings::exifReadArtist,   FhMetadataSettings::exifReadCopyright,
    FhMetadataSettings::exifReadDateTime, FhMetadataSettings::exifReadGps,
    FhMetadataSettings::xmpReadTitle,     FhMetadataSettings::xmpReadDescription,
    FhMetadataSettings::xmpReadCopyright, FhMetadataSettings::xmpReadAuthor,
    FhMetadataSettings::xmpReadSource,    FhMetadataSettings::xmpReadTags,
    FhMetadataSettings::xmpReadGps,
};

} // namespace

void FhLibrarySettings::apply()
{
    const QSettings settings;

    FhServiceOptions services;
    services.ffmpegExecutable = settings.value(QLatin1String(FhSettingKeys::ffmpegExecutable)).toString();
    services.youTubeApiKey = settings.value(QLatin1String(FhSettingKeys::youTubeApiKey)).toString().trimmed();
    FhServiceOptions::setCurrent(services);

    FhFolderOptions folders;
    const QString general = QStringLiteral("general/");
    for (const QString &key : {general + QLatin1String(HlvProjectFile::skinDirKey),
                               general + QLatin1String(HlvProjectFile::vrSkinDirKey),
                               general + QLatin1String(SkinFileTexts::componentsDirKey),
                               HtmlTemplateNames::templateDirKey()}) {
        const QString folder = settings.value(key).toString();
        if (!folder.isEmpty())
            folders.chosen.insert(key, folder);
    }
    FhFolderOptions::setCurrent(folders);

    setCurrentResamplingFilter(settings.value(resamplingFilterSettingKey(), 12).toInt());
    FhTileCache::setTempFilePattern(settings.value(QLatin1String(FhTileCacheKeys::tempFiles)).toString());
    // The console's budget is the window's: the stored value, or the automatic one.
    FhTileCache::instance().setTileMemoryHint(FhTileCache::tileMemoryHintFromSetting(
        settings.value(QLatin1String(FhTileCacheKeys::memory), FhTileCacheKeys::automaticMemory).toInt()));

    FhImageOptions image;
    image.compressTiff = settings.value(QLatin1String(FhTiffOptions::compressTiffSetting), false).toBool();
    for (const char *key : metadataKeys)
        if (!settings.value(QLatin1String(key), true).toBool())
            image.metadataNotRead.insert(QLatin1String(key));
    FhImageOptions::setCurrent(image);

    RemapOptions remap;
    remap.antialiasing = settings.value(QLatin1String(RemapThread::antialiasingKey), true).toBool();
    RemapOptions::setCurrent(remap);

    TileSettings tiles;
    tiles.convertToSrgb = settings.value(QLatin1String(TileSettings::convertSrgbKey), true).toBool();
    TileSettings::setCurrent(tiles);

    FhProjectOptions project;
    project.loadImagesImmediately =
        settings.value(QLatin1String(FhProjectSettingKeys::loadImagesImmediately), true).toBool();
    project.cacheUnloadImages = settings.value(QLatin1String(FhProjectSettingKeys::cacheUnloadImages), false).toBool();
    project.autoReload = settings.value(QLatin1String(FhProjectSettingKeys::autoReload), true).toBool();
    project.usePiOutput = settings.value(QLatin1String(FhProjectSettingKeys::usePiOutput), false).toBool();
    FhProjectOptions::setCurrent(project);

    FhOutputOptions output;
    output.cacheRemapCube = settings.value(QLatin1String(FhXmlTexts::settingCacheRemapCube), false).toBool();
    output.colorSubsampling = settings.value(QLatin1String(FhOutputOptions::colorSubsamplingKey), false).toBool();
    // A player stored for this version alone wins over one stored for all.
    const QString player = QLatin1String(FhHtmlTexts::playerSetting);
    output.playerSource =
        settings.value(player + QLatin1Char('/') + QLatin1String(FhBuildInfo::version), settings.value(player)).toString();
    FhOutputOptions::setCurrent(output);

    FhControllerOptions controller;
    controller.addNewNodeOnDrop = settings.value(QLatin1String(FhNodeDropSettingKeys::addNewNodeOnDrop), true).toBool();
    controller.ignoreCopyToTour =
        settings.value(QLatin1String(FhControllerSettingKeys::ignoreCopyToTour), false).toBool();
    controller.showCopyMessage = settings.value(QLatin1String(FhControllerSettingKeys::showCopyMessage), true).toBool();
    controller.nativeDialogs = settings.value(QLatin1String(FhControllerSettingKeys::nativeDialogs), true).toBool();
    FhControllerOptions::setCurrent(controller);

    static FhSettingsControllerStore store;
    FhControllerStore::install(&store);
}
