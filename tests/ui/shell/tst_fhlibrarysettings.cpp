// The stored settings the headless libraries take, read once into the values
// they are installed as: each key with its default when it is not stored,
// and with a stored value that differs from the default.

#include "fhbuildinfo.h"
#include "fhcontrolleroptions.h"
#include "fhcontrollerstore.h"
#include "fhfolderoptions.h"
#include "fhhtmltexts.h"
#include "fhimagemetadata.h"
#include "fhimageoptions.h"
#include "fhimagereaderwritertiff.h"
#include "fhlibrarysettings.h"
#include "fhoutputoptions.h"
#include "fhprojectoptions.h"
#include "fhserviceoptions.h"
#include "fhsettingkeys.h"
#include "fhtilecache.h"
#include "fhxmltexts.h"
#include "remapoptions.h"
#include "remapthread.h"
#include "resamplingfilter.h"
#include "tilesettings.h"
#include "uitestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTest>

namespace {

// What the libraries were given for one key.
QVariant installedFor(const QString &key)
{
    // Rows give their keys as text, so the match is on the key's name. Each branch asks for the
    // value that was installed and not for the one in QSettings, so a value stored but not handed
    // over is noticed.
    if (key == FhSettingKeys::ffmpeg::executable.name)
        return FhServiceOptions::current().ffmpegExecutable;
    if (key == FhSettingKeys::services::youtubeapikey.name)
        return FhServiceOptions::current().youTubeApiKey;
    const FhControllerOptions controller = FhControllerOptions::current();
    if (key == FhSettingKeys::input::addnewnodeondrop.name)
        return controller.addNewNodeOnDrop;
    if (key == FhSettingKeys::ignoremessage::copytotour.name)
        return controller.ignoreCopyToTour;
    if (key == FhSettingKeys::general::showcopymessage.name)
        return controller.showCopyMessage;
    if (key == FhSettingKeys::general::nativedialogs.name)
        return controller.nativeDialogs;
    // One lookup serves these folder keys, since folder() takes the whole key:
    // "general/skin/vrdir" and "general/html/dir7" both end here.
    if (key.startsWith(QLatin1String("general/skin/")) || key.startsWith(QLatin1String("general/html/")))
        return FhFolderOptions::current().folder(key);
    if (key == FhSettingKeys::image::filter.name)
        return currentResamplingFilter();
    if (key == FhSettingKeys::tempfiles.name)
        return FhTileCache::tempFilePattern();
    if (key == FhSettingKeys::general::memory.name)
        return FhTileCache::instance().tileMemoryHint();
    if (key == FhSettingKeys::general::compresstiff.name)
        return FhImageOptions::current().compressTiff;
    // The metadata switches come as a list of key pointers, so a switch added to allKeys is
    // covered here without a new branch. readsMetadata() takes the matching key itself.
    for (const FhSettingKey<bool> *field : FhMetadataSettings::allKeys)
        if (key == field->name)
            return FhImageOptions::current().readsMetadata(*field);
    if (key == FhSettingKeys::image::antialiasing.name)
        return RemapOptions::current().antialiasing;
    if (key == FhSettingKeys::output::convertsrgb.name)
        return TileSettings::current().convertToSrgb;
    const FhProjectOptions project = FhProjectOptions::current();
    if (key == FhSettingKeys::general::loadimagesimmediately.name)
        return project.loadImagesImmediately;
    if (key == FhSettingKeys::general::cacheunloadimages.name)
        return project.cacheUnloadImages;
    if (key == FhSettingKeys::general::autoreload.name)
        return project.autoReload;
    if (key == FhSettingKeys::general::usepioutput.name)
        return project.usePiOutput;
    const FhOutputOptions output = FhOutputOptions::current();
    if (key == FhSettingKeys::output::cacheremapcube.name)
        return output.cacheRemapCube;
    if (key == FhSettingKeys::general::jpeg_colorsubsampling.name)
        return output.colorSubsampling;
    // A prefix match, because "html5/player" and the same key with a slash and a version behind it
    // both fill playerSource.
    if (key.startsWith(FhSettingKeys::html5::player.name))
        return output.playerSource;
    // An unknown key gives an invalid variant. A row that asks for one then fails in its final
    // comparison, since the expected value is a valid one.
    return QVariant();
}

} // namespace

// Each row stores a setting, calls FhLibrarySettings::apply() and looks at what the libraries were
// given. The installed values belong to the process, not to the test object, so they carry over
// from row to row; installsEachSetting() and cleanupTestCase() both allow for that.
class TstFhLibrarySettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_settings.clear(); }
    // Runs once after the last test. Clearing the settings alone would leave the last values
    // installed; the apply() after it puts the defaults in their place.
    void cleanupTestCase()
    {
        m_settings.clear();
        FhLibrarySettings::apply();
    }

    void installsEachSetting_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored"); // invalid: not stored
        QTest::addColumn<QVariant>("installed");
        // An invalid variant, which the test turns into a removed key, so the row checks the
        // default.
        const QVariant none;
        // The pattern contains the process id, so it is built at run time: with /tmp as the
        // temporary folder and process 4242 it is "/tmp/fhimage_temp.4242_XXXXXXXXX".
        const QString defaultSwap =
            QDir::tempPath() + QStringLiteral("/fhimage_temp.%1_XXXXXXXXX").arg(QCoreApplication::applicationPid());

        QTest::newRow("no-ffmpeg-by-default") << "ffmpeg/executable" << none << QVariant(QString());
        QTest::newRow("ffmpeg-stored") << "ffmpeg/executable" << QVariant("/opt/ff/ffmpeg") << QVariant("/opt/ff/ffmpeg");
        QTest::newRow("no-video-key-by-default") << "services/youtubeapikey" << none << QVariant(QString());
        // White space is cut at both ends: the leading space and the trailing space and newline do
        // not reach the installed key.
        QTest::newRow("video-key-trimmed") << "services/youtubeapikey" << QVariant(" AIzaKEY \n") << QVariant("AIzaKEY");
        QTest::newRow("skins-in-the-data-folder-by-default") << "general/skin/dir" << none << QVariant(QString());
        QTest::newRow("skins-chosen") << "general/skin/dir" << QVariant("/mine/skins") << QVariant("/mine/skins");
        QTest::newRow("vr-skins-chosen") << "general/skin/vrdir" << QVariant("/mine/vr") << QVariant("/mine/vr");
        QTest::newRow("components-chosen")
            << "general/skin/componentsdir" << QVariant("/mine/parts") << QVariant("/mine/parts");
        QTest::newRow("templates-chosen") << "general/html/dir7" << QVariant("/mine/tpl") << QVariant("/mine/tpl");
        QTest::newRow("drop-adds-a-node-by-default") << "input/addnewnodeondrop" << none << QVariant(true);
        QTest::newRow("drop-replaces-the-input") << "input/addnewnodeondrop" << QVariant(false) << QVariant(false);
        QTest::newRow("copy-question-asked-by-default") << "ignoremessage/copytotour" << none << QVariant(false);
        QTest::newRow("copy-question-silenced") << "ignoremessage/copytotour" << QVariant(true) << QVariant(true);
        QTest::newRow("copy-report-shown-by-default") << "general/showcopymessage" << none << QVariant(true);
        QTest::newRow("copy-report-silenced") << "general/showcopymessage" << QVariant(false) << QVariant(false);
        QTest::newRow("native-dialogs-by-default") << "general/nativedialogs" << none << QVariant(true);
        QTest::newRow("own-dialogs") << "general/nativedialogs" << QVariant(false) << QVariant(false);
        QTest::newRow("filter-default-mitchell") << "image/filter" << none << QVariant(12);
        QTest::newRow("filter-stored") << "image/filter" << QVariant(14) << QVariant(14);
        // The console keeps the budget the Settings window stores, as the window does.
        QTest::newRow("memory-automatic-by-default")
            << "general/memory" << none << QVariant(FhTileCache::defaultTileMemoryHint());
        // A stored 300 is not installed as 300 but gives the same automatic budget as no entry,
        // while 2000 below is taken as it is.
        QTest::newRow("memory-automatic-stored")
            << "general/memory" << QVariant(300) << QVariant(FhTileCache::defaultTileMemoryHint());
        QTest::newRow("memory-stored") << "general/memory" << QVariant(2000) << QVariant(2000);
        QTest::newRow("swap-file-default-in-temp") << "tempfiles" << none << QVariant(defaultSwap);
        // The stored path is installed as it is, X's included, without the process id that the
        // default carries.
        QTest::newRow("swap-file-stored") << "tempfiles" << QVariant("/cache/swap.XXXXXX") << QVariant("/cache/swap.XXXXXX");
        QTest::newRow("tiff-uncompressed-by-default") << "general/compresstiff" << none << QVariant(false);
        QTest::newRow("tiff-compressed") << "general/compresstiff" << QVariant(true) << QVariant(true);
        QTest::newRow("exif-artist-read-by-default") << "fhimage/exif/readartist" << none << QVariant(true);
        QTest::newRow("exif-artist-off") << "fhimage/exif/readartist" << QVariant(false) << QVariant(false);
        QTest::newRow("xmp-gps-off") << "fhimage/xmp/readgps" << QVariant(false) << QVariant(false);
        QTest::newRow("antialiasing-on-by-default") << "image/antialiasing" << none << QVariant(true);
        QTest::newRow("antialiasing-off") << "image/antialiasing" << QVariant(false) << QVariant(false);
        QTest::newRow("srgb-on-by-default") << "output/convertsrgb" << none << QVariant(true);
        QTest::newRow("srgb-off") << "output/convertsrgb" << QVariant(false) << QVariant(false);
        QTest::newRow("load-immediately-by-default") << "general/loadimagesimmediately" << none << QVariant(true);
        QTest::newRow("load-on-demand") << "general/loadimagesimmediately" << QVariant(false) << QVariant(false);
        QTest::newRow("keep-images-by-default") << "general/cacheunloadimages" << none << QVariant(false);
        QTest::newRow("unload-images") << "general/cacheunloadimages" << QVariant(true) << QVariant(true);
        QTest::newRow("auto-reload-by-default") << "general/autoreload" << none << QVariant(true);
        QTest::newRow("auto-reload-off") << "general/autoreload" << QVariant(false) << QVariant(false);
        QTest::newRow("quarter-width-faces-by-default") << "general/usepioutput" << none << QVariant(false);
        QTest::newRow("width-over-pi-faces") << "general/usepioutput" << QVariant(true) << QVariant(true);
        QTest::newRow("remap-cube-not-kept-by-default") << "output/cacheremapcube" << none << QVariant(false);
        QTest::newRow("remap-cube-kept") << "output/cacheremapcube" << QVariant(true) << QVariant(true);
        // The key has a slash where the constant jpeg_colorsubsampling has an underscore; the text
        // in the row must follow the stored name.
        QTest::newRow("full-chroma-by-default") << "general/jpeg/colorsubsampling" << none << QVariant(false);
        QTest::newRow("chroma-subsampled") << "general/jpeg/colorsubsampling" << QVariant(true) << QVariant(true);
        QTest::newRow("built-in-player-by-default") << "html5/player" << none << QVariant(QString());
        QTest::newRow("player-for-every-version") << "html5/player" << QVariant("/p/all.js") << QVariant("/p/all.js");
        // Each row stores one of the two player keys into emptied settings, so the rows show that
        // either works alone, not which one wins when both are stored.
        QTest::newRow("player-for-this-version")
            << QStringLiteral("html5/player/") + QLatin1String(FhBuildInfo::version) << QVariant("/p/this.js")
            << QVariant("/p/this.js");
    }
    void installsEachSetting()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, installed);
        // A value left by the row before must not pass for this one's.
        {
            QSettings settings;
            // A value other than the expected one goes in first: a bool is flipped, any other type
            // gets 1. For "own-dialogs" the installed value becomes true here and false after the
            // second apply().
            settings.setValue(key, installed.typeId() == QMetaType::Bool ? QVariant(!installed.toBool()) : QVariant(1));
        }
        FhLibrarySettings::apply();
        // Without this check a row that expects a default would also pass if apply() did nothing.
        // For rows that are not bool it relies on 1 leading to something other than the expected
        // value, which a new row has to respect.
        QVERIFY(installedFor(key) != installed);
        // QSettings objects in one process see each other's changes at once, so apply() reads this
        // edit while the object is still alive.
        QSettings settings;
        if (stored.isValid())
            settings.setValue(key, stored);
        else
            settings.remove(key);
        // Storing is not enough; the libraries keep the values of the last apply() until this
        // call.
        FhLibrarySettings::apply();
        QCOMPARE(installedFor(key), installed);
    }

    // What the controller keeps between sessions lands where the menus and
    // the welcome page read it.
    void controllerStoreKeepsToTheSettings()
    {
        // The store is asked for after apply(), so this test does not lean on an earlier one
        // having run.
        FhLibrarySettings::apply();
        FhControllerStore *store = FhControllerStore::installed();
        QVERIFY(store);
        const QStringList files{QStringLiteral("/p/a.hlvr"), QStringLiteral("/p/b.hlvr")};
        store->setRecentFiles(files);
        // A fresh QSettings object shows that the list was written under the expected key; the
        // next line shows that the store gives it back. A store that merely remembered the list
        // would pass the second check but not this one.
        QCOMPARE(QSettings().value(QStringLiteral("general/recentfiles")).toStringList(), files);
        QCOMPARE(store->recentFiles(), files);
        store->setLastPath(QStringLiteral("/photos/day1"));
        QCOMPARE(QSettings().value(QStringLiteral("general/lastpath")).toString(), QStringLiteral("/photos/day1"));
    }

private:
    FhTest::IsolatedSettings m_settings;
};

QTEST_GUILESS_MAIN(TstFhLibrarySettings)
#include "tst_fhlibrarysettings.moc"
