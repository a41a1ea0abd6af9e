// The Places client against a stand-in Places service on 127.0.0.1: the
// search and details queries, what the replies fill in, refused statuses,
// the 60-second details rule, icons shared by URL and the project's place
// cache with its 25-day age limit.

#include "fhgoogleplacesapi.h"
#include "googlestandin.h"

#include <QJsonArray>
#include "fhserviceclient.h"
#include <QSignalSpy>
#include <QtTest>

using StandIn::Reply;
using StandIn::Request;

using Items = QList<QPair<QString, QString>>;
// The alias is needed because the macro would split the type at the comma inside QPair. The
// declaration lets QTest store an Items value in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Items)

class tst_FhGooglePlacesApi : public QObject
{
    Q_OBJECT
    StandIn::Environment m_env;
    // Members are destroyed in reverse order, so the places client goes before the network client
    // it was given, and the server goes last.
    std::unique_ptr<StandIn::Server> m_google;
    std::unique_ptr<FhServiceClient> m_network;
    std::unique_ptr<FhGooglePlacesApi> m_places;


private slots:
    void init();
    void cleanup();
    void searchQuery_data();
    void searchQuery();
    void searchReply();
    void refusedStatus_data();
    void refusedStatus();
    void transportErrorLosesKey();
    void detailsOncePerMinute();
    void details();
    void iconsSharedByUrl();
    void cacheWritten();
    void cacheLoaded_data();
    void cacheLoaded();
};

// QTest runs this before each test function and again before each data row, so request counts
// start from a new server. The server has to exist before the environment can point at it, and the
// clients are built after that.
void tst_FhGooglePlacesApi::init()
{
    m_env.clear();
    m_google = std::make_unique<StandIn::Server>();
    StandIn::Environment::pointAt(*m_google);
    m_network = std::make_unique<FhServiceClient>(QStringLiteral("The places service"));
    m_places = std::make_unique<FhGooglePlacesApi>(m_network.get());
}

// The places client was built with a raw pointer to m_network, so it has to go first. The server
// outlives both clients.
void tst_FhGooglePlacesApi::cleanup()
{
    m_places.reset();
    m_network.reset();
    m_google.reset();
}

void tst_FhGooglePlacesApi::searchQuery_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("autoComplete");
    QTest::addColumn<QString>("apiKey");
    QTest::addColumn<QString>("defaultKey");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Items>("items");
    // The search is made at 47.0706912, 15.4395723, and the expected text has four decimals, so
    // the coordinates are rounded and not cut: 47.07069 becomes 47.0707 and 15.43957 becomes
    // 15.4396.
    const QString location = QStringLiteral("47.0707,15.4396");
    QTest::newRow("autocomplete") << "zoo" << true << "USERKEY" << "" << "/maps/api/place/autocomplete/json"
        << Items{{"key", "USERKEY"}, {"input", "zoo"}, {"location", location}, {"origin", location},
                 {"radius", "5000"}, {"strictbounds", "1"}, {"types", "establishment"}};
    // Without text there is nothing to complete, so the autocomplete flag gives way to a nearby
    // search. Ranking by distance goes without a radius, since the Places service does not accept
    // the two together. With no user key set, the default key from the settings is sent.
    QTest::newRow("empty-autocomplete-is-nearby-by-distance") << "" << true << "" << "DEFAULTKEY"
        << "/maps/api/place/nearbysearch/json"
        << Items{{"key", "DEFAULTKEY"}, {"location", location}, {"rankby", "distance"}};
    // With neither key set, the key item is left out instead of being sent empty. The keyword
    // holds an ampersand and an accented letter: unescaped, the ampersand would end the value
    // early and start another query item.
    QTest::newRow("keyword-by-prominence") << "café & bar" << false << "" << ""
        << "/maps/api/place/nearbysearch/json"
        << Items{{"location", location}, {"keyword", "café & bar"}, {"radius", "5000"}, {"rankby", "prominence"}};
}

void tst_FhGooglePlacesApi::searchQuery()
{
    QFETCH(QString, text);
    QFETCH(bool, autoComplete);
    QFETCH(QString, apiKey);
    QFETCH(QString, defaultKey);
    QFETCH(QString, path);
    QFETCH(Items, items);
    // The setting has to be written before apply() and the search, so that the default key is in
    // place when the query is built.
    QSettings().setValue(QStringLiteral("google_oauth/placessearchkey"), defaultKey);
    FhLibrarySettings::apply();
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"status\":\"ZERO_RESULTS\"}")); };
    m_places->setApiKey(apiKey);
    FhAsyncProgressPlacesSPtr handle = m_places->findPlaces(text, FhGeoPosition(47.0706912, 15.4395723, 0), autoComplete);
    QVERIFY(StandIn::waitFor([&] { return handle->isFinished(); }));
    // value(0) gives a default Request when nothing arrived, so a missing request shows up as a
    // failed path comparison and not as an out-of-range access.
    const Request r = m_google->requests.value(0);
    QCOMPARE(r.path, path);
    // Items are compared as a list, so their order counts too. Full decoding turns the escaped
    // keyword back into the text that was searched for.
    QCOMPARE(r.query.queryItems(QUrl::FullyDecoded), items);
    QVERIFY(handle->resultIds.isEmpty());
}

void tst_FhGooglePlacesApi::searchReply()
{
    // The path selects the reply shape: nearby searches answer with "results", autocomplete with
    // "predictions". The entries leave out different fields to reach the fallbacks.
    m_google->route = [](const Request &r) {
        if (r.path.contains(QLatin1String("nearbysearch")))
            return Reply::json(QByteArray(
                "{\"status\":\"OK\",\"results\":[{\"place_id\":\"N1\",\"name\":\"Zoo\",\"vicinity\":\"Main St\","
                "\"geometry\":{\"location\":{\"lat\":47.1,\"lng\":15.2}},\"icon\":\"http://icons/zoo.png\"},"
                "{\"place_id\":\"N2\"},{\"place_id\":\"\",\"name\":\"skipped\"}]}"));
        return Reply::json(QByteArray(
            "{\"status\":\"OK\",\"predictions\":[{\"place_id\":\"A1\",\"description\":\"Desc only\"},"
            "{\"place_id\":\"A2\",\"description\":\"D\",\"structured_formatting\":{\"main_text\":\"Main\",\"secondary_text\":\"Second\"},"
            "\"distance_meters\":1250},{\"place_id\":\"KNOWN\",\"description\":\"New name\"}]}"));
    };
    // This place exists before the search, so the prediction for the same id meets a name and an
    // address that must survive it.
    FhGooglePlaceSPtr known = m_places->placeWithName(QStringLiteral("KNOWN"), QStringLiteral("Old name"));
    known->address = QStringLiteral("Old address");
    FhAsyncProgressPlacesSPtr nearby = m_places->findPlaces(QString(), FhGeoPosition(1, 2, 0), false);
    QVERIFY(StandIn::waitFor([&] { return nearby->isFinished(); }));
    // N2 has no name but still counts as a result, while the entry with an empty id is dropped.
    QCOMPARE(nearby->resultIds, QStringList({"N1", "N2"}));
    FhGooglePlaceSPtr zoo = m_places->place(QStringLiteral("N1"), false);
    QVERIFY(zoo);
    QCOMPARE(zoo->name, QStringLiteral("Zoo"));
    QCOMPARE(zoo->address, QStringLiteral("Main St"));
    QCOMPARE(zoo->latitude, 47.1);
    // A search fills in the basic fields and leaves the place marked for a later details request.
    QVERIFY(zoo->needsDetails);
    // Passing false asks for what is already known. N2 was listed without a name, so no place was
    // created for it and the result is null.
    QVERIFY(!m_places->place(QStringLiteral("N2"), false));

    FhAsyncProgressPlacesSPtr predictions = m_places->findPlaces(QStringLiteral("z"), FhGeoPosition(1, 2, 0), true);
    QVERIFY(StandIn::waitFor([&] { return predictions->isFinished(); }));
    QCOMPARE(predictions->resultIds, QStringList({"A1", "A2", "KNOWN"}));
    // Without structured_formatting the description serves as the name. A2 has both, and there
    // main_text and secondary_text win.
    QCOMPARE(m_places->place("A1", false)->name, QStringLiteral("Desc only"));
    // -1 marks an unknown distance. A2 sends 1250 metres, which is stored as 1.25 km.
    QCOMPARE(m_places->place("A1", false)->distanceKm, -1.0);
    QCOMPARE(m_places->place("A2", false)->name, QStringLiteral("Main"));
    QCOMPARE(m_places->place("A2", false)->address, QStringLiteral("Second"));
    QCOMPARE(m_places->place("A2", false)->distanceKm, 1.25);
    QCOMPARE(known->name, QStringLiteral("Old name"));
    QCOMPARE(known->address, QStringLiteral("Old address"));
}

void tst_FhGooglePlacesApi::refusedStatus_data()
{
    QTest::addColumn<bool>("details");
    QTest::newRow("search") << false;
    QTest::newRow("details") << true;
}

void tst_FhGooglePlacesApi::refusedStatus()
{
    QFETCH(bool, details);
    // The HTTP status is a normal 200 and the refusal is in the body. The body also carries usable
    // data for X in both reply shapes, so the last check would notice if it were read despite the
    // status.
    m_google->route = [](const Request &) {
        return Reply::json(QByteArray("{\"status\":\"REQUEST_DENIED\",\"error_message\":\"The provided API key is invalid.\","
                                      "\"results\":[{\"place_id\":\"X\",\"name\":\"x\"}],\"result\":{\"name\":\"x\"}}"));
    };
    QSignalSpy errors(m_places.get(), &FhGooglePlacesApi::requestError);
    // The two calls return different pointer types, so the search handle is converted to the base
    // type to give the conditional one type.
    FhAsyncProgressSPtr handle = details ? m_places->requestDetails(QStringLiteral("X"))
                                         : FhAsyncProgressSPtr(m_places->findPlaces("x", FhGeoPosition(), false));
    // Connecting after the call is early enough because the reply is delivered through the event
    // loop, which first runs inside wait().
    QSignalSpy finished(handle.get(), &FhAsyncProgress::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(1).toString(), QStringLiteral("REQUEST_DENIED"));
    QCOMPARE(errors.first().at(2).toString(), QStringLiteral("The provided API key is invalid."));
    QVERIFY(!m_places->place(QStringLiteral("X"), false));
}

void tst_FhGooglePlacesApi::transportErrorLosesKey()
{
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"error\":1}"), 500); };
    m_places->setApiKey(QStringLiteral("AIzaSecretKey"));
    QSignalSpy errors(m_places.get(), &FhGooglePlacesApi::requestError);
    // The client logs this failure as critical. ignoreMessage also makes the test fail if the
    // message never comes.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Places error:"));
    FhAsyncProgressPlacesSPtr handle = m_places->findPlaces("zoo", FhGeoPosition(), false);
    QVERIFY(errors.wait(5000));
    QVERIFY(handle->isFinished());
    // The key travels in the query, and Qt's network error text usually quotes the whole request
    // URL, so the key has to be taken out before the text is passed on.
    QVERIFY(!errors.first().at(1).toString().contains(QLatin1String("AIzaSecretKey")));
    // The answer, then the network layer's words, without the key either.
    QVERIFY(errors.first().at(2).toString().startsWith(QStringLiteral("{\"error\":1}\n\n")));
    QVERIFY(!errors.first().at(2).toString().contains(QLatin1String("AIzaSecretKey")));
}

void tst_FhGooglePlacesApi::detailsOncePerMinute()
{
    // The result is empty on purpose: the place keeps needing details, so the elapsed time is what
    // decides whether another request goes out.
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"status\":\"OK\",\"result\":{}}")); };
    QDateTime clock = QDateTime::currentDateTime();
    // The clock is captured by reference, so assigning to the local variable moves the client's
    // time.
    m_places->setClock([&clock]() { return clock; });
    FhGooglePlaceSPtr park = m_places->placeWithName(QStringLiteral("P"), QStringLiteral("Park"));
    QSignalSpy answered(park.get(), &FhGooglePlace::updated);
    m_places->place(QStringLiteral("P"), true);
    // updated is emitted even when the answer brought no fields.
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, 10000);
    QVERIFY(park->needsDetails);
    // Exactly 60 seconds is still too early; the request goes out at 61. The short wait below
    // gives an unwanted request time to reach the server before the count is checked.
    clock = clock.addSecs(60);
    m_places->place(QStringLiteral("P"), true);
    QTest::qWait(100);
    QCOMPARE(m_google->requests.size(), 1);
    clock = clock.addSecs(1);
    m_places->place(QStringLiteral("P"), true);
    QVERIFY(StandIn::waitFor([&] { return m_google->requests.size() == 2; }));
    const Request r = m_google->requests.first();
    QCOMPARE(r.path, QStringLiteral("/maps/api/place/details/json"));
    QCOMPARE(r.item("placeid"), QStringLiteral("P"));
    QCOMPARE(r.item("fields"), QStringLiteral("name,icon,url,vicinity,geometry"));
}

void tst_FhGooglePlacesApi::details()
{
    // The reply holds both a vicinity and a formatted_address; the expected address "F" shows that
    // the formatted one wins.
    m_google->route = [](const Request &) {
        return Reply::json(QByteArray("{\"status\":\"OK\",\"result\":{\"place_id\":\"D\",\"name\":\"Museum\",\"vicinity\":\"V\","
                                      "\"formatted_address\":\"F\",\"url\":\"http://maps/D\"}}"));
    };
    // With true, an unknown id yields a place object at once, which is filled in when the details
    // arrive.
    FhGooglePlaceSPtr place = m_places->place(QStringLiteral("D"), true);
    QVERIFY(place);
    QSignalSpy updated(place.get(), &FhGooglePlace::updated);
    QVERIFY(updated.wait(5000));
    QVERIFY(place->hasDetails);
    QVERIFY(!place->needsDetails);
    QCOMPARE(place->name, QStringLiteral("Museum"));
    QCOMPARE(place->address, QStringLiteral("F"));
    QCOMPARE(place->details.value("url").toString(), QStringLiteral("http://maps/D"));
    QVERIFY(place->detailsTime.isValid());
    // With details, no further request.
    m_places->place(QStringLiteral("D"), true);
    // An unwanted request would be sent through the event loop, so the loop has to run before the
    // count means anything.
    QTest::qWait(100);
    QCOMPARE(m_google->requests.size(), 1);
}

void tst_FhGooglePlacesApi::iconsSharedByUrl()
{
    m_google->route = [](const Request &) {
        // The bytes are no real PNG. They are stored as received, without being decoded.
        Reply r = Reply::json(QByteArray("PNGDATA"));
        r.contentType = "image/png";
        return r;
    };
    const QString icon = m_google->base() + "/icons/museum.png";
    FhGooglePlaceSPtr a = m_places->placeWithName("A", "a");
    FhGooglePlaceSPtr b = m_places->placeWithName("B", "b");
    a->iconUrl = icon;
    b->iconUrl = icon;
    QVERIFY(!m_places->requestIcon(QString()));
    QVERIFY(!m_places->requestIcon(QStringLiteral("unknown")));
    FhAsyncProgressSPtr first = m_places->requestIcon("A");
    QVERIFY(first);
    // The icon is still being fetched, so a second call starts nothing and returns null.
    QVERIFY(!m_places->requestIcon("A"));
    QVERIFY(StandIn::waitFor([&] { return first->isFinished(); }));
    QCOMPARE(a->iconData, QByteArray("PNGDATA"));
    QSignalSpy updated(b.get(), &FhGooglePlace::updated);
    // A null handle does not mean failure here: B's icon was already fetched for A under the same
    // URL. B is filled and updated is emitted before the call returns, since no event loop runs
    // before the count.
    QVERIFY(!m_places->requestIcon("B"));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(b->iconData, QByteArray("PNGDATA"));
    QCOMPARE(m_google->requests.size(), 1);
}

void tst_FhGooglePlacesApi::cacheWritten()
{
    // An id without a stored place is skipped, leaving a valid document with an empty list.
    QCOMPARE(m_places->cacheToJson({"none"}), QByteArray("{\"entries\":[]}"));
    const QDateTime time(QDate(2024, 5, 17), QTime(14, 3, 9));
    m_places->insertCachedPlace("P1", QJsonObject{{"name", "Zoo"}, {"place_id", "P1"}}, time);
    m_places->placeWithName("P2", "no details");
    // P2 has a name but no details, so it is left out. The bytes can be compared exactly because
    // QJsonObject keeps its keys sorted.
    QCOMPARE(m_places->cacheToJson({"P2", "P1"}),
             QByteArray("{\"entries\":[{\"entry\":{\"name\":\"Zoo\",\"place_id\":\"P1\"},\"placeid\":\"P1\",\"timestamp\":\"2024-05-17T14:03:09\"}]}"));
}

void tst_FhGooglePlacesApi::cacheLoaded_data()
{
    QTest::addColumn<int>("daysBack");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("loaded");
    // The rows sit on both sides of the limit: 24 days is kept, 25 is already too old.
    QTest::newRow("24-days-loads") << 24 << QByteArray("{\"name\":\"Zoo\"}") << true;
    QTest::newRow("25-days-dropped") << 25 << QByteArray("{\"name\":\"Zoo\"}") << false;
    QTest::newRow("empty-entry-dropped") << 1 << QByteArray("{}") << false;
}

void tst_FhGooglePlacesApi::cacheLoaded()
{
    QFETCH(int, daysBack);
    QFETCH(QByteArray, entry);
    QFETCH(bool, loaded);
    const QDateTime stamp = QDateTime::currentDateTime().addDays(-daysBack);
    // left(19) keeps the form 2024-05-17T14:03:09, the same as the cache writes. The array and the
    // string that follow the entry are not objects and must not upset the loading.
    const QByteArray document = "{\"entries\":[{\"entry\":" + entry + ",\"placeid\":\"C\",\"timestamp\":\""
                                + stamp.toString(Qt::ISODate).left(19).toLatin1() + "\"},[],\"junk\"]}";
    m_places->loadCache(document);
    FhGooglePlaceSPtr place = m_places->place(QStringLiteral("C"), false);
    QCOMPARE(bool(place), loaded);
    // In the dropped rows the place is null, so the checks below cannot run.
    if (!loaded)
        return;
    QVERIFY(place->hasDetails);
    QCOMPARE(place->name, QStringLiteral("Zoo"));
    // An older entry does not replace fresher details.
    const QByteArray older = "{\"entries\":[{\"entry\":{\"name\":\"Old\"},\"placeid\":\"C\",\"timestamp\":\""
                             + stamp.addDays(-1).toString(Qt::ISODate).left(19).toLatin1() + "\"}]}";
    m_places->loadCache(older);
    QCOMPARE(place->name, QStringLiteral("Zoo"));
    // A document that cannot be parsed leaves the places already loaded untouched.
    m_places->loadCache("not json");
    QCOMPARE(place->name, QStringLiteral("Zoo"));
}

// Starts a QCoreApplication, which gives the network code its event loop without needing a
// display. The moc include must follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FhGooglePlacesApi)
#include "tst_fhgoogleplacesapi.moc"
