#pragma once
// GoogleMapsBgWidget: the Google Maps JavaScript page that lies under the
// transparent map canvas when a tour map (or the chosen background) is a
// Google map. The canvas stays the master of the view: it sends its centre
// and zoom here; the page reports back through the web channel object
// "callback". The widget owns its view and channel; the page goes later,
// once the view has let go of it.

#include <QString>
#include <QWidget>

class FhMapsCallback;
class FhMapsWebPage;
class QVBoxLayout;
class QWebChannel;
class QWebEngineView;

class GoogleMapsBgWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GoogleMapsBgWidget(QWidget *parent = nullptr);
    ~GoogleMapsBgWidget() override;

    // The page's HTML for a map type, key and version (loader from MapsServices).
    static QString pageHtml(const QString &mapType, const QString &apiKey, const QString &apiVersion);
    // The map type the page starts with: the part after "googlemaps/" of
    // "floorplaneditor/defaultmap", else "roadmap".
    static QString initialMapType();
    // The scripts the slots run.
    static QString centerScript(double lat, double lng);
    static QString zoomScript(int value);
    static QString mapTypeScript(const QString &mapType);
    static QString customMapTypeScript(const QString &mapStyleCode);
    // A JavaScript string literal of the text, safe inside a script element.
    static QString jsString(const QString &text);

    FhMapsWebPage *page() const { return m_page; }
    QWebEngineView *view() const { return m_view; }
    bool isPageLoaded() const { return m_loaded; }

    // While set, the page's centre and zoom reports are not forwarded (place picking).
    bool notificationsSuppressed = false;

signals:
    void mapCenterChanged(double lat, double lng);
    void mapZoomChanged(int value);
    void maxZoomChanged(int value);
    void mapIdle();
    void placeIdPicked(QString id);

public slots:
    void idle();
    void centerChanged(double lat, double lng);
    void zoomChanged(int value);
    void maxZoom(int value);
    void setZoom(int value);
    void setCenter(double lat, double lng);
    void setMapType(QString mapType);
    void setCustomMapType(QString mapStyleCode);
    void placeClicked(QString id);

private:
    void run(const QString &script);

    QVBoxLayout *m_layout = nullptr;
    QWebEngineView *m_view = nullptr;
    FhMapsWebPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    FhMapsCallback *m_callback = nullptr;
    int m_lastMaxZoom = -1;
    // The page's HTML has loaded; calls before that are dropped, not queued.
    bool m_loaded = false;
};

// Chromium refuses to start its sandbox as root: without a choice made by
// the environment, the sandbox is switched off for root only.
void ensureWebEngineSandboxSetting();
