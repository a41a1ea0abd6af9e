/*
 * Shows a Google map in a web view and carries state both ways between Qt and the page's
 * JavaScript. The constructor sets up the page, channel and user agent, then loads HTML built as
 * one string. After that, the setters build small scripts and pass them to run(), while the page's
 * map events call the channel object, and slots of the same names here emit them as Qt signals.
 * Text placed in a script as a string goes through jsString.
 */
#include "googlemapsbgwidget.h"

#include "fhmapscallback.h"
#include "fhmapswebpage.h"
#include "fhsettings.h"
#include "mapsservices.h"

#include <QColor>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <unistd.h>

// Chromium reads this variable when it starts, so the call must come before the first web engine
// object is made. A non-empty value already in the environment is kept.
void ensureWebEngineSandboxSetting()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

GoogleMapsBgWidget::GoogleMapsBgWidget(QWidget *parent)
    : QWidget(parent)
{
    ensureWebEngineSandboxSetting();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_layout->addWidget(m_view);
    // The page gets no parent, so its end is settled by the destructor and not by Qt's child
    // order.
    m_page = new FhMapsWebPage(nullptr);
    m_view->setPage(m_page);

    m_channel = new QWebChannel(this);
    m_page->setWebChannel(m_channel);
    m_callback = new FhMapsCallback(this);
    // Registered before the HTML loads, because the page looks up channel.objects.callback as soon
    // as the channel connects.
    m_channel->registerObject(QStringLiteral("callback"), m_callback);

    QWebEngineProfile *profile = m_page->profile();
    // Without a setting the profile's own user agent is written back unchanged. This comes before
    // setHtml so that the page's requests already carry it.
    profile->setHttpUserAgent(
        FhSettings::valueOr(FhSettingKeys::maps::useragent, profile->httpUserAgent()));

    // This says nothing about whether initMap has run, so the scripts that need the map test it
    // themselves.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] { m_loaded = true; });
    m_page->setHtml(pageHtml(initialMapType(), MapsServices::apiKey(), MapsServices::apiVersion()), QUrl());
}

GoogleMapsBgWidget::~GoogleMapsBgWidget()
{
    // The view lets go of the page before the page goes.
    FhMapsWebPage *page = m_page;
    // Cleared first, so that a run() during the teardown does nothing.
    m_page = nullptr;
    delete m_view;
    delete m_channel;
    if (page)
        page->deleteLater();
}

QString GoogleMapsBgWidget::initialMapType()
{
    const QString key =
        FhSettings::value(FhSettingKeys::floorplaneditor::defaultmap);
    // For example, "googlemaps/satellite" gives "satellite". Keys with another prefix belong to
    // other kinds of map and fall back to "roadmap".
    if (key.startsWith(QLatin1String("googlemaps/")))
        return key.mid(key.indexOf(QLatin1Char('/')) + 1);
    return QStringLiteral("roadmap");
}

QString GoogleMapsBgWidget::jsString(const QString &text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        // Never a "</script>" or "<!--" inside the page's script element.
        case '<':
        case '>':
        case '&':
        case 0x2028:
        case 0x2029:
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            break;
        default:
            if (u < 0x20)
                out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('\'');
}

QString GoogleMapsBgWidget::pageHtml(const QString &mapType, const QString &apiKey, const QString &apiVersion)
{
    QUrl loader = MapsServices::loaderBase();
    loader.setPath(loader.path() + QStringLiteral("/maps/api/js"));
    QUrlQuery query;
    // Values are percent-encoded before they enter the query, so a '&' or '#' in one can't end it
    // early.
    query.addQueryItem(QStringLiteral("v"), QString::fromLatin1(QUrl::toPercentEncoding(apiVersion)));
    // Google's loader calls the global function of this name once its library is ready, so it must
    // match the initMap defined in the page below.
    query.addQueryItem(QStringLiteral("callback"), QStringLiteral("initMap"));
    query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(apiKey)));
    loader.setQuery(query);
    // The address sits in a single-quoted attribute: HTML-escaped, quotes included.
    const QString src = loader.toString(QUrl::FullyEncoded).toHtmlEscaped().replace(QLatin1Char('\''),
                                                                                      QLatin1String("&#39;"));
    const QString background = QColor(0xc0, 0xc0, 0xc0).name();

    QStringList lines{
        "<!DOCTYPE html>", "<html>", "<head>", "<title>Google Map Webview</title>",
        "<meta name='viewport' content='initial-scale=1.0'>", "<meta charset='utf-8'>",
        "<style>", "#map { height: 100%;width: 100%; }", "html, body { height: 100%; margin: 0; padding: 0;",
        "- webkit - transition - property: none!important;", "transition - property: none!important;",
        "-webkit - animation: none!important;", "animation: none!important;", "}", "</style>",
        "<script type=\"text/javascript\" src=\"qrc:///qtwebchannel/qwebchannel.js\"></script>", "</head>",
        "<body>", "<div style='height: 100%;width: 100%; background-color: #777'>", "<div id='map'>Map...</div>",
        "</div>", "<script type=\"text/javascript\">", " var map; var center_changing;",
        "new QWebChannel(qt.webChannelTransport, function (channel) {",
        "\twindow.callback = channel.objects.callback;", "});", "function initMap() {",
        "\tmap = new google.maps.Map(document.getElementById(\"map\"), {", "\t\tzoom: 2,", "\t\ttilt: 0,",
        "\t\tcenter: new google.maps.LatLng(0, 0),", "\t\tmapTypeControl: false,", "\t\tpanControl: false,",
        "\t\tzoomControl: false,", "\t\tscaleControl: false,", "\t\tstreetViewControl: false,",
        "\t\tanimatedZoom: false,", "\t\tdraggable: true,", "\t\tpanControl: false,", "\t\trotateControl: false,"};
    lines << QStringLiteral("\t\tmapTypeId: ") + jsString(mapType) + QLatin1Char(',');
    lines << QStringLiteral("\t\tbackgroundColor: ") + jsString(background) + QLatin1Char(',');
    // Each change of the visible area reports the centre, then the zoom, then asks for the
    // greatest zoom at that centre. That answer arrives later and is passed on only when its
    // status is OK.
    lines << QStringList{"\t});", "\tmaxZoomService = new google.maps.MaxZoomService();",
                         "\tgoogle.maps.event.addListener(map, \"bounds_changed\", function() {",
                         "\t\tcenter = map.getCenter();", "\t\tcallback.centerChanged(center.lat(), center.lng());",
                         "\t\tzoom = map.getZoom();", "\t\tcallback.zoomChanged(zoom);",
                         "\t\tmaxZoomService.getMaxZoomAtLatLng(center, function(response) {",
                         "\t\t\tif (response && response['status'] === 'OK') {",
                         "\t\t\t\tcallback.maxZoom(response['zoom']);", "\t\t\t}", "\t\t});", "\t});",
                         "\tgoogle.maps.event.addListener(map, \"click\", function(event) {", "\t\tevent.stop();",
                         "\t\tif (event && event['placeId']) {", "\t\t\tcallback.placeClicked(event['placeId']);",
                         "\t\t}", "\t});", "\tgoogle.maps.event.addListener(map, \"idle\", function() {",
                         "\t\tcallback.idle();", "\t});", "}", "</script>"};
    // The loader comes after the script that defines initMap, so the function exists whenever the
    // library arrives.
    lines << QStringLiteral("\t<script src='") + src + QStringLiteral("' async defer></script>");
    lines << QStringList{"</body>", "</html>"};
    return lines.join(QLatin1Char('\n'));
}

QString GoogleMapsBgWidget::centerScript(double lat, double lng)
{
    // Fixed notation with eight decimals avoids exponents for tiny values, and arg() writes a
    // decimal point in every locale, as JavaScript needs.
    return QStringLiteral("center_changing = true; if (map) map.setCenter(new google.maps.LatLng(%1, %2));")
        .arg(lat, 0, 'f', 8)
        .arg(lng, 0, 'f', 8);
}

QString GoogleMapsBgWidget::zoomScript(int value)
{
    // The map may not accept the zoom asked for, so it is read back and a different result is
    // reported. Asking for 22 where the map stops at 20 sends 20 to the callback. One arg() call
    // fills both places of %1.
    return QStringLiteral("if (map) { map.setZoom(%1); var newZoom = map.getZoom(); if (newZoom != %1) "
                          "callback.zoomChanged(newZoom);}")
        .arg(value);
}

QString GoogleMapsBgWidget::mapTypeScript(const QString &mapType)
{
    return QStringLiteral("if (map) { map.setMapTypeId(") + jsString(mapType) + QStringLiteral("); }");
}

QString GoogleMapsBgWidget::customMapTypeScript(const QString &mapStyleCode)
{
    // The style goes in as code, not as a quoted string, so it must be a complete JavaScript
    // array. An empty style becomes [], which gives a map without changes.
    const QString code = mapStyleCode.isEmpty() ? QStringLiteral("[]") : mapStyleCode;
    return QStringLiteral("var styledMapType = new google.maps.StyledMapType(") + code
        + QStringLiteral(", {name: 'Styled Map'});") + QStringLiteral("if (map) { map.mapTypes.set('styled_map', styledMapType);")
        + QStringLiteral("map.setMapTypeId('styled_map'); }");
}

// The script runs asynchronously: the call returns before it has taken effect, and its result is
// not collected.
void GoogleMapsBgWidget::run(const QString &script)
{
    if (m_page)
        m_page->runJavaScript(script);
}

void GoogleMapsBgWidget::idle()
{
    emit mapIdle();
}

void GoogleMapsBgWidget::centerChanged(double lat, double lng)
{
    // Suppressed reports are dropped, not kept for later.
    if (!notificationsSuppressed)
        emit mapCenterChanged(lat, lng);
}

void GoogleMapsBgWidget::zoomChanged(int value)
{
    if (!notificationsSuppressed)
        emit mapZoomChanged(value);
}

void GoogleMapsBgWidget::maxZoom(int value)
{
    // The page asks again at every change of view, so repeated answers are filtered out. The
    // starting value of -1 lets the first real answer through, and suppression does not apply
    // here.
    if (value != m_lastMaxZoom)
        emit maxZoomChanged(value);
    m_lastMaxZoom = value;
}

void GoogleMapsBgWidget::setZoom(int value)
{
    if (m_loaded)
        run(zoomScript(value));
}

void GoogleMapsBgWidget::setCenter(double lat, double lng)
{
    if (m_loaded)
        run(centerScript(lat, lng));
}

void GoogleMapsBgWidget::setMapType(QString mapType)
{
    if (m_loaded)
        run(mapTypeScript(mapType));
}

void GoogleMapsBgWidget::setCustomMapType(QString mapStyleCode)
{
    run(customMapTypeScript(mapStyleCode));
}

void GoogleMapsBgWidget::placeClicked(QString id)
{
    emit placeIdPicked(id);
}
