#pragma once
// Where the Google map services are reached and with which key. The hosts
// are settings so that a deployment (or a test) can point them elsewhere;
// the key is the user's setting, else the deployment's fallback setting:
// no key is built into the program, and none is ever written to the log.

#include <QString>
#include <QUrl>

namespace MapsServices {

// "maps/googlejshost", default https://maps.googleapis.com (the Maps JavaScript API loader).
QUrl loaderBase();
// "maps/geocodinghost", default https://maps.googleapis.com (the Geocoding web API).
QUrl geocodingBase();
// "general/google_api_key"; when empty the deployment's "maps/fallbackapikey" (empty by default).
QString apiKey();
// "general/google_api_version", default "quarterly".
QString apiVersion();

} // namespace MapsServices
