// Where the tile download takes its configuration: the application object's
// getJsonConfig when there is one, a source set in its place, and the
// reading of "default-maps" and "map-tile-servers".

#include "maptileconfig.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// Stands in for the window start-up's application object.
class ConfiguredApplication : public QApplication, public FhJsonConfigProvider
{
    Q_OBJECT
public:
    using QApplication::QApplication;
    QJsonObject settings;
    QStringList asked;

    // The override is const, yet the test needs a record of the settings asked for, hence the
    // cast; the object itself is created non-const in main. A setting that is absent comes back as
    // an undefined value.
    QJsonValue getJsonConfig(const QString &setting) const override
    {
        const_cast<ConfiguredApplication *>(this)->asked << setting;
        return settings.value(setting);
    }
};

// A test either fills the application object's settings or sets a source that replaces it, then
// reads through MapTileConfig's static functions. The application object lives through the whole
// run, so its settings and the list of questions carry over from one test to the next.
class tst_MapTileConfig : public QObject
{
    Q_OBJECT
    ConfiguredApplication *app() const { return static_cast<ConfiguredApplication *>(qApp); }

private slots:
    // Runs after each test and each data row. A source left in place would hide the application's
    // settings from the next test.
    void cleanup() { MapTileConfig::setSource({}); }

    void readsTheApplicationConfiguration()
    {
        app()->settings = QJsonObject{
            {"default-maps", QJsonArray{QJsonObject{{"title", "World Map"}, {"id", "default/roadmap"},
                                                    {"url", "https://t.example/world/{z}/{x}/{y}.png"},
                                                    {"url_hidpi", "https://t.example/world2x/{z}/{x}/{y}.png"}}}},
            {"map-tile-servers", QJsonObject{{"openstreetmap", "https://osm.example//"}}}};
        const QList<DefaultMapEntry> maps = MapTileConfig::defaultMaps();
        // The count is checked before first(), which must not be called on an empty list.
        QCOMPARE(maps.size(), 1);
        QCOMPARE(maps.first().id, QStringLiteral("default/roadmap"));
        QCOMPARE(maps.first().urlHiDpi, QStringLiteral("https://t.example/world2x/{z}/{x}/{y}.png"));
        // Both trailing slashes are cut off, so a path starting with a slash can be appended. A
        // server that is not listed gives an empty string.
        QCOMPARE(MapTileConfig::server("openstreetmap"), QStringLiteral("https://osm.example"));
        QCOMPARE(MapTileConfig::server("mapbox"), QString());
        QVERIFY(app()->asked.contains("default-maps"));
    }

    void notAListGivesNoMaps_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("object") << QJsonValue(QJsonObject{{"id", "x"}});
        QTest::newRow("text") << QJsonValue("default/roadmap");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
    }
    void notAListGivesNoMaps()
    {
        QFETCH(QJsonValue, value);
        // The same value answers every setting, so the server lookup below meets it as well: text
        // is no object, and the object row has no entry for that server.
        MapTileConfig::setSource([value](const QString &) { return value; });
        QVERIFY(MapTileConfig::defaultMaps().isEmpty());
        QCOMPARE(MapTileConfig::server("openstreetmap"), QString());
    }

    void aSetSourceTakesPrecedence()
    {
        // Earlier tests have left entries here; without clearing, the final check could not show
        // that the application was bypassed.
        app()->asked.clear();
        MapTileConfig::setSource([](const QString &) { return QJsonValue(QJsonObject{{"mapbox", "https://mb.example"}}); });
        QCOMPARE(MapTileConfig::server("mapbox"), QStringLiteral("https://mb.example"));
        QVERIFY(app()->asked.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // The application object has to exist before the tests run, since they reach it through qApp.
    ConfiguredApplication app(argc, argv);
    tst_MapTileConfig test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_maptileconfig.moc"
