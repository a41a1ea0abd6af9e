#include "fhlibrarysettings.h"

#include "fhbuildinfo.h"
#include "fhcloudconfig.h"
#include "fhcloudtokenstore.h"
#include "fhcontrolleroptions.h"
#include "fhfolderoptions.h"
#include "fhgoogleconfig.h"
#include "fhimagemetadata.h"
#include "fhimageoptions.h"
#include "fhoutputoptions.h"
#include "fhprojectoptions.h"
#include "fhserviceoptions.h"
#include "fhsettings.h"
#include "fhsettingscontrollerstore.h"
#include "fhtilecache.h"
#include "remapoptions.h"
#include "resamplingfilter.h"
#include "tilesettings.h"

void FhLibrarySettings::apply()
{
    FhServiceOptions services;
    services.ffmpegExecutable = FhSettings::value(FhSettingKeys::ffmpeg::executable);
    services.youTubeApiKey = FhSettings::value(FhSettingKeys::services::youtubeapikey).trimmed();
    FhServiceOptions::setCurrent(services);

    FhFolderOptions folders;
    for (const FhSettingKey<QString> &key : {FhSettingKeys::general::skin_dir, FhSettingKeys::general::skin_vrdir, FhSettingKeys::general::skin_componentsdir,
                                             FhSettingKeys::general::html_dir7}) {
        const QString folder = FhSettings::value(key);
        if (!folder.isEmpty())
            folders.chosen.insert(key.name, folder);
    }
    FhFolderOptions::setCurrent(folders);

    setCurrentResamplingFilter(FhSettings::value(FhSettingKeys::image::filter));
    FhTileCache::setTempFilePattern(FhSettings::value(FhSettingKeys::tempfiles));
    // The console's budget is the window's: the stored value, or the
    // automatic one, for the whole program.
    FhTileCache::instance().applyProgramBudget(
        FhTileCache::tileMemoryHintFromSetting(FhSettings::value(FhSettingKeys::general::memory)));

    FhImageOptions image;
    image.compressTiff = FhSettings::value(FhSettingKeys::general::compresstiff);
    for (const FhSettingKey<bool> *key : FhMetadataSettings::allKeys)
        if (!FhSettings::value(*key))
            image.metadataNotRead.insert(key->name);
    FhImageOptions::setCurrent(image);

    RemapOptions remap;
    remap.antialiasing = FhSettings::value(FhSettingKeys::image::antialiasing);
    RemapOptions::setCurrent(remap);

    TileSettings tiles;
    tiles.convertToSrgb = FhSettings::value(FhSettingKeys::output::convertsrgb);
    TileSettings::setCurrent(tiles);

    FhProjectOptions project;
    project.loadImagesImmediately = FhSettings::value(FhSettingKeys::general::loadimagesimmediately);
    project.cacheUnloadImages = FhSettings::value(FhSettingKeys::general::cacheunloadimages);
    project.autoReload = FhSettings::value(FhSettingKeys::general::autoreload);
    project.usePiOutput = FhSettings::value(FhSettingKeys::general::usepioutput);
    FhProjectOptions::setCurrent(project);

    FhOutputOptions output;
    output.cacheRemapCube = FhSettings::value(FhSettingKeys::output::cacheremapcube);
    output.colorSubsampling = FhSettings::value(FhSettingKeys::general::jpeg_colorsubsampling);
    // A player stored for this version alone wins over one stored for all.
    output.playerSource = FhSettings::valueOr(FhSettingKeys::html5::playerForVersion(QLatin1String(FhBuildInfo::version)),
                                              FhSettings::value(FhSettingKeys::html5::player));
    FhOutputOptions::setCurrent(output);

    FhControllerOptions controller;
    controller.addNewNodeOnDrop = FhSettings::value(FhSettingKeys::input::addnewnodeondrop);
    controller.ignoreCopyToTour = FhSettings::value(FhSettingKeys::ignoremessage::copytotour);
    controller.showCopyMessage = FhSettings::value(FhSettingKeys::general::showcopymessage);
    controller.nativeDialogs = FhSettings::value(FhSettingKeys::general::nativedialogs);
    FhControllerOptions::setCurrent(controller);

    FhGoogleOptions google;
    google.accountBase = FhSettings::value(FhSettingKeys::google_oauth::accountbase);
    google.apiBase = FhSettings::value(FhSettingKeys::google_oauth::apibase);
    google.streetViewBase = FhSettings::value(FhSettingKeys::google_oauth::streetviewbase);
    google.uploadBase = FhSettings::value(FhSettingKeys::google_oauth::uploadbase);
    google.placesBase = FhSettings::value(FhSettingKeys::google_oauth::placesbase);
    google.clientId = FhSettings::value(FhSettingKeys::google_oauth::clientid);
    google.clientSecret = FhSettings::value(FhSettingKeys::google_oauth::clientsecret);
    google.scope = FhSettings::value(FhSettingKeys::google_oauth::scope);
    google.scrambleKey = FhSettings::value(FhSettingKeys::google_oauth::scramblekey);
    google.placesDetailsKey = FhSettings::value(FhSettingKeys::google_oauth::placesdetailskey);
    google.placesSearchKey = FhSettings::value(FhSettingKeys::google_oauth::placessearchkey);
    google.requestLimit = FhSettings::value(FhSettingKeys::streetview::requestlimit);
    google.pageSize = FhSettings::value(FhSettingKeys::streetview::pagesize);
    FhGoogleOptions::setCurrent(google);

    FhcloudConfig cloud;
    cloud.makerSiteUrl = FhcloudConfig::baseAddress(FhSettings::value(FhSettingKeys::fhcloud::makersiteurl));
    cloud.apiBaseUrl = FhcloudConfig::baseAddress(FhSettings::value(FhSettingKeys::fhcloud::apibaseurl));
    cloud.dashboardUrl = FhcloudConfig::baseAddress(FhSettings::value(FhSettingKeys::fhcloud::dashboardurl));
    cloud.clientId = FhSettings::value(FhSettingKeys::fhcloud::clientid).trimmed();
    cloud.clientSecret = FhSettings::value(FhSettingKeys::fhcloud::clientsecret).trimmed();
    cloud.scrambleKey = FhSettings::value(FhSettingKeys::fhcloud::scramblekey).toLatin1();
    FhcloudConfig::setCurrent(cloud);

    // Read when the tokens load, so a value stored since is moved too.
    FhcloudLegacyTokens legacy;
    const auto legacyKey = [](bool forCloud) {
        return forCloud ? FhSettingKeys::fhcloud::refresh_token_fhcloud : FhSettingKeys::fhcloud::refresh_token;
    };
    legacy.read = [legacyKey](bool forCloud) -> std::optional<QString> {
        if (!FhSettings::contains(legacyKey(forCloud)))
            return std::nullopt;
        return FhSettings::value(legacyKey(forCloud));
    };
    legacy.forget = [legacyKey](bool forCloud) { FhSettings::remove(legacyKey(forCloud)); };
    FhcloudLegacyTokens::setCurrent(legacy);

    static FhSettingsControllerStore store;
    FhControllerStore::install(&store);
}
