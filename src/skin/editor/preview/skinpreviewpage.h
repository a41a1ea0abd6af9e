#pragma once
// The text of the live preview's page: the player runtime, the libraries
// the skin's maps and Lottie elements need, the skin's own external files,
// the skin script and the tour configuration. Pure functions of the skin,
// the folder URL, the mobile flag and the configuration text.

#include <QString>

class Skin;

// What the page has to load for the skin's elements.
struct SkinPreviewNeeds {
    bool map = false;               // any map element
    bool googleMap = false;         // a Google map that is not a floor plan
    bool googleClustering = false;  // ... with marker clustering
    bool leaflet = false;           // a Leaflet map or a tiled floor plan
    bool leafletClustering = false; // ... with marker clustering
    bool lottie = false;
    QString googleKey;              // the last non-empty key in walk order
};

SkinPreviewNeeds skinPreviewNeeds(const Skin &skin);

// The configuration XML as a script assigns it line by line to `panorama`:
// non-ASCII as decimal references, apostrophes as "&#39;", each line feed
// closing one literal and opening the next.
QString skinPreviewConfiguration(const QString &xml);

// The whole page. `folderUrl` is the folder of "skin.js" without a trailing
// "/"; an empty `configurationXml` passes the empty configuration.
QString skinPreviewPageText(const Skin &skin, const QString &folderUrl, bool mobile, const QString &configurationXml);
