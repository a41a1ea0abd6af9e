#include "skinpreviewpage.h"

#include "fhtext.h"
#include "skin.h"
#include "skinelementmap.h"
#include "skinelementresizable.h"
#include "skinexternalfile.h"
#include "skinvocabulary.h"

#include <QQueue>
#include <QStringList>

namespace {

bool containsMap(const SkinElementSPtr &element)
{
    if (!element)
        return false;
    if (element->kind() == SkinKind::Map)
        return true;
    for (const SkinElementSPtr &child : std::as_const(element->children)) {
        if (containsMap(child))
            return true;
    }
    return false;
}

} // namespace

SkinPreviewNeeds skinPreviewNeeds(const Skin &skin)
{
    SkinPreviewNeeds needs;
    if (!skin.root)
        return needs;
    needs.map = containsMap(skin.root);
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &child : std::as_const(skin.root->children))
        queue.enqueue(child);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        for (const SkinElementSPtr &child : std::as_const(element->children))
            queue.enqueue(child);
        if (element->kind() == SkinKind::Lottie) {
            needs.lottie = true;
            continue;
        }
        const auto *map = dynamic_cast<const SkinElementMap *>(element.data());
        if (!map)
            continue;
        const bool google = map->mapApi == 0;
        if ((!google || map->isFloorplan) && !(map->isFloorplan && map->simpleFloorplan)) {
            needs.leaflet = true;
            if (map->markerClustering)
                needs.leafletClustering = true;
        }
        if (google && !map->isFloorplan) {
            needs.googleMap = true;
            if (!map->apiKey.isEmpty())
                needs.googleKey = map->apiKey;
            if (map->markerClustering)
                needs.googleClustering = true;
        }
    }
    return needs;
}

QString skinPreviewConfiguration(const QString &xml)
{
    QString text = escapeXml(xml, true);
    text.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    text.replace(QLatin1Char('\n'), QLatin1String("';\npanorama+='"));
    return text;
}

QString skinPreviewPageText(const Skin &skin, const QString &folderUrl, bool mobile, const QString &configurationXml)
{
    const SkinPreviewNeeds needs = skinPreviewNeeds(skin);
    QStringList page;
    page << QStringLiteral("<html><head><title>Preview</title>\n")
         << QStringLiteral("<style>body {font-family: Arial, Helvetica, sans-serif; margin: 0; border: 0; "
                           "overflow:hidden;}</style>\n")
         << QStringLiteral("</head>\n") << QStringLiteral("<body>\n")
         << QStringLiteral("<script type=\"text/javascript\" src='qrc:///resources/halvora_player_gc.js'>\n")
         << QStringLiteral("</script>\n");
    if (needs.map) {
        page << QStringLiteral("<script type=\"text/javascript\" "
                               "src=\"https://maps.googleapis.com/maps/api/js?v=3.exp&key=%1\">\n")
                    .arg(needs.googleKey)
             << QStringLiteral("</script>\n");
        if (needs.googleClustering) {
            page << QStringLiteral("<script type=\"text/javascript\" "
                                   "src=\"3rdParty/google_markerclusterer/markerclusterer.js\">\n")
                 << QStringLiteral("</script>\n");
        }
        if (needs.leaflet) {
            page << QStringLiteral("<script type=\"text/javascript\" src=\"3rdParty/leaflet/leaflet.js\">\n")
                 << QStringLiteral("</script>\n")
                 << QStringLiteral("<link rel=\"stylesheet\" href=\"3rdParty/leaflet/leaflet.css\">\n");
            if (needs.leafletClustering) {
                page << QStringLiteral("<script type=\"text/javascript\" "
                                       "src=\"3rdParty/leaflet_markercluster/leaflet.markercluster.js\">\n")
                     << QStringLiteral("</script>\n")
                     << QStringLiteral("<link rel=\"stylesheet\" "
                                       "href=\"3rdParty/leaflet_markercluster/MarkerCluster.css\">\n")
                     << QStringLiteral("<link rel=\"stylesheet\" "
                                       "href=\"3rdParty/leaflet_markercluster/MarkerCluster.Default.css\">\n");
            }
        }
    }
    if (needs.lottie) {
        page << QStringLiteral("<script type=\"text/javascript\" src=\"3rdParty/lottie/lottie.min.js\">\n")
             << QStringLiteral("</script>\n");
    }
    for (const SkinExternalFile *file : skin.externalFiles) {
        if (file && file->fileType == 1 && !file->url.isEmpty())
            page << QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">\n").arg(file->url);
    }
    for (const SkinExternalFile *file : skin.externalFiles) {
        if (file && file->fileType == 0 && !file->url.isEmpty())
            page << QStringLiteral("<script type=\"text/javascript\" src=\"%1\"></script>").arg(file->url);
    }
    page << QStringLiteral("<script type=\"text/javascript\" src=\"") << folderUrl << QStringLiteral("/skin.js\">\n")
         << QStringLiteral("</script>\n")
         << QStringLiteral("<div id=\"container\" style=\"width:100%; height:100%;\">\n")
         << QStringLiteral("container element") << QStringLiteral("</div>\n")
         << QStringLiteral("<script type=\"text/javascript\">\n")
         << QStringLiteral("pano=new halvoraPlayer(\"container\");\n")
         << QStringLiteral("pano.setIsMobile(%1);\n").arg(mobile ? QStringLiteral("true") : QStringLiteral("false"))
         << QStringLiteral("pano.setRenderFlags(0x8000);\n") << QStringLiteral("skin=new halvoraSkin(pano, \"")
         << folderUrl << QStringLiteral("/\");\n");
    if (configurationXml.isEmpty()) {
        page << QStringLiteral("pano.readConfigString(\"<panorama></panorama>\");\n");
    } else {
        page << QStringLiteral("\npanorama='") << skinPreviewConfiguration(configurationXml) << QStringLiteral("';\n")
             << QStringLiteral("pano.readConfigString(panorama);");
    }
    page << QStringLiteral("</script>\n") << QStringLiteral("</body></html>\n");
    return page.join(QString());
}
