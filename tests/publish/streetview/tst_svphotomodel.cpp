// The photo browser's model on photos listed from a stand-in and a real
// project: the tree passes QAbstractItemModelTester inside an offscreen tree
// view (screenshot kept), tour and photo rows show what the user reads,
// filtering by place name, sorting, the node and status icons, and
// thumbnails that arrive later for their cell only.

#include "../../project/projectfiletestsupport.h"
#include "streetviewfixture.h"
#include "svphotomodel.h"
#include "uitestsupport.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QHeaderView>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

using namespace StandIn;

namespace {

// The 64 x 32 picture has the same 2:1 shape as the 192 x 96 thumbnail the tests expect back from
// the model.
QByteArray jpegOf(QColor color)
{
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Comparing cache keys shows that the model handed out the very pixmap stored under that name, not
// one that merely looks the same. A missing entry gives -1 while a null pixmap has the key 0, so a
// model that returns no picture cannot match an icon that was never cached. Ask for the key after
// the model has drawn the icon, because init() empties the cache.
qint64 cachedKey(const char *key)
{
    QPixmap pixmap;
    return QPixmapCache::find(QLatin1String(key), &pixmap) ? pixmap.cacheKey() : -1;
}

} // namespace

// Each test function runs between init() and cleanup(), so it gets fresh servers, a fresh client
// and the same five listed photos. The tests build their own models on the client's photo and
// place objects, and the servers' routes can be swapped inside a test to provoke failures.
class tst_SvPhotoModel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_projectSettings;
    Environment m_env;
    // One server answers the photo listing and the other the thumbnails, so thumbnail requests can
    // be counted and made to fail without touching the listing.
    std::unique_ptr<Server> m_google;
    std::unique_ptr<Server> m_thumbs;
    std::unique_ptr<Client> m_client;

    // Tour K (Zoo), B (Zoo), C (Park); single S without places; single M (Museum).
    void listPhotos()
    {
        // The thumbnail addresses are built from the running server's base, so m_thumbs must exist
        // before the photos are listed.
        const QString th = m_thumbs->base();
        // K links to B and B to C, which chains the three into one tour. Their views are 10, 1 and
        // 5, so the tour row sums to 16 and sorts between S with 3 and M with 40.
        QJsonObject k = photoJson("K", 1, 1, "2024-05-17T09:00:00Z", {"B"}, {"pz:Zoo Graz"}, 10, th + "/K.jpg");
        QJsonObject b = photoJson("B", 1, 1, "2024-05-17T10:30:00Z", {"C"}, {"pz:Zoo Graz"}, 1, th + "/B.jpg");
        QJsonObject c = photoJson("C", 1, 1, "2024-05-17T11:45:00Z", {}, {"pp:City Park"}, 5, th + "/C.jpg");
        QJsonObject s = photoJson("S", 5, 5, "2024-05-18T08:00:00Z", {}, {}, 3, th + "/S.jpg");
        QJsonObject m = photoJson("M", 9, 9, "2024-05-19T08:00:00Z", {}, {"pm:Museum"}, 40, th + "/M.jpg");
        k.insert("mapsPublishStatus", "PUBLISHED");
        s.insert("mapsPublishStatus", "PUBLISHED");
        m.insert("mapsPublishStatus", "REJECTED_UNKNOWN");
        // A failing QVERIFY leaves just this helper, so a test that calls it directly goes on with
        // its next line.
        QVERIFY(m_client->list(*m_google, {k, b, c, s, m}));
    }

    // Makes a project whose nodes hold the given photos, numbered from node1: {"K", "C"} puts K in
    // node1 and C in node2. A last node without a photo is added, so an empty list still gives a
    // project with one node. The model does not keep the project alive, as nodeColumn() shows, so
    // a test that reads the node column must hold the returned pointer itself.
    HlvPanoramaProjectSPtr projectHolding(const QStringList &photoIds)
    {
        QStringList nodes;
        int n = 0;
        for (const QString &id : photoIds)
            nodes.append(QStringLiteral("<id>node%1</id><streetview><photoid>%2</photoid></streetview>").arg(++n).arg(id));
        nodes.append(QStringLiteral("<id>nodeX</id>"));
        return ProjectFileTest::loadXml(ProjectFileTest::tourXml(nodes));
    }

    // Finds the row under the parent whose photo has this id, or -1. A tour's top row answers with
    // its key photo, so "K" finds the tour at the top level and the photo K itself below it. That
    // holds even when a filter has hidden K: with "PARK" the tour has C as its one child and is
    // still found by "K".
    int rowOf(SvPhotoModel &model, const QString &id, const QModelIndex &parent = QModelIndex())
    {
        for (int r = 0; r < model.rowCount(parent); ++r)
            if (model.photoAt(model.index(r, 0, parent))->photoId() == id)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        ProjectFileTest::initEnvironment(m_projectSettings);
        // The expected dates and times are formatted with the default locale, so it is fixed here
        // to be independent of the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The order matters: the pixmap cache is emptied so that no icon or thumbnail of an earlier
    // test is found, the environment points at the new server before the client is made, and the
    // listing comes last because it needs both servers and the client.
    void init()
    {
        m_env.clear();
        QPixmapCache::clear();
        m_google = std::make_unique<Server>();
        m_thumbs = std::make_unique<Server>();
        Environment::pointAt(*m_google);
        // K's thumbnail is blue and the others are green, so a test can tell from a pixel whose
        // picture was drawn. The JSON reply serves as a carrier for the bytes and gets its content
        // type replaced.
        m_thumbs->route = [](const Request &r) {
            Reply reply = Reply::json(jpegOf(r.path.contains('K') ? Qt::blue : Qt::green));
            reply.contentType = "image/jpeg";
            return reply;
        };
        m_client = std::make_unique<Client>();
        listPhotos();
    }
    // The client goes first, while the servers it talks to still exist.
    void cleanup()
    {
        m_client.reset();
        m_thumbs.reset();
        m_google.reset();
    }
    void treeInView();
    void rowsAndCells();
    void filter_data();
    void filter();
    void sortByViews();
    void sortByNodeColumnOnlyFilters();
    void nodeColumn_data();
    void nodeColumn();
    void statusColumn();
    void thumbnailArrivesForItsCell();
    void failedThumbnailWaitsForRefresh_data();
    void failedThumbnailWaitsForRefresh();
    void emptyAccount();
};

void tst_SvPhotoModel::treeInView()
{
    HlvPanoramaProjectSPtr project = projectHolding({"K"});
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), project);
    // The tester checks the model's structure on its signals from here on, so the filter and sort
    // calls below are verified as they happen and not just at the end.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&model);
    view.resize(1000, 700);
    view.setColumnWidth(0, 360);
    view.setColumnWidth(2, 200);
    view.expandAll();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Five photos give five requests, as the tour row draws from K's thumbnail. The expanded tree
    // has six rows; at the tour row's height of 96 pixels they take 576, which fits the 700 pixel
    // window, so no row has to be scrolled into view to ask for its picture.
    QVERIFY(waitFor([&] { return m_thumbs->requests.size() >= 5; }));
    QTest::qWait(200);
    view.viewport()->update();
    QTest::qWait(50);
    model.setFilterText(QStringLiteral("zo"));
    model.applyFilter();
    // Applying a filter resets the model and a reset collapses the tree, so it is expanded again
    // to have the view ask for the child rows too.
    view.expandAll();
    model.sort(1, Qt::DescendingOrder);
    view.expandAll();
    model.setFilterText(QString());
    model.applyFilter();
    view.expandAll();
    QTest::qWait(50);
    QVERIFY(!FhTest::saveScreenshot(&view, QStringLiteral("streetview-photo-model")).isEmpty());
}

void tst_SvPhotoModel::rowsAndCells()
{
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), projectHolding({}));
    // The tour counts as one top row beside the singles S and M.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 5);
    const int tour = rowOf(model, "K");
    QVERIFY(tour >= 0);
    const QModelIndex tourIndex = model.index(tour, 0);
    QCOMPARE(model.rowCount(tourIndex), 3);
    // The key photo is listed again among the tour's children, which is why the tour has three
    // rows and not two.
    QVERIFY(rowOf(model, "K", tourIndex) >= 0);
    // K and B share Zoo Graz, and the place is named once.
    QCOMPARE(model.data(tourIndex).toString(), QStringLiteral("Tour - 3 Images\n\nZoo Graz,\nCity Park"));
    QCOMPARE(model.data(model.index(tour, 1)).toString(), QStringLiteral("16     "));
    QVERIFY(model.data(model.index(tour, 1), Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model.data(tourIndex, Qt::SizeHintRole).toSize(), QSize(192, 96));
    const QLocale locale;
    // The span runs from the earliest to the latest photo, 09:00 to 11:45. The times are those
    // written in the UTC stamps, with no conversion to local time.
    QCOMPARE(model.data(model.index(tour, 2)).toString(),
             QStringLiteral("%1 %2 - %3").arg(locale.toString(QDate(2024, 5, 17), QLocale::ShortFormat),
                                              locale.toString(QDateTime::fromString("2024-05-17T09:00:00Z", Qt::ISODate).time(), QLocale::ShortFormat),
                                              locale.toString(QDateTime::fromString("2024-05-17T11:45:00Z", Qt::ISODate).time(), QLocale::ShortFormat)));
    const int single = rowOf(model, "M");
    QCOMPARE(model.rowCount(model.index(single, 0)), 0);
    QCOMPARE(model.data(model.index(single, 0)).toString(), QStringLiteral("Museum"));
    QCOMPARE(model.data(model.index(single, 1)).toString(), QStringLiteral("40     "));
    QVERIFY(!model.data(model.index(single, 1), Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model.data(model.index(single, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignTop | Qt::AlignRight));
    QVERIFY(model.data(model.index(single, 2), Qt::ToolTipRole).toString().startsWith(QLatin1String("Upload Time: ")));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Tour Node"));
    // A child row: its own views, no bold.
    const QModelIndex child = model.index(rowOf(model, "B", tourIndex), 1, tourIndex);
    QCOMPARE(model.data(child).toString(), QStringLiteral("1     "));
    // A parent index is in column 0 even when the child is in column 1, as views expect.
    QCOMPARE(model.parent(child), model.index(tour, 0));
    QVERIFY(!model.index(0, 0, child).isValid());
}

void tst_SvPhotoModel::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("topRows");
    QTest::addColumn<int>("tourChildren"); // -1: the tour is not shown
    QTest::addColumn<QString>("tourText");
    // The text matches a part of a place name without regard to case. A tour shows just its
    // matching photos, and its count and place list shrink with them, so "zo" leaves K and B and
    // drops City Park. It stays a tour even with one photo left.
    QTest::newRow("zo-keeps-two-zoo-photos") << "zo" << 1 << 2 << "Tour - 2 Images\n\nZoo Graz";
    QTest::newRow("park-keeps-one-as-tour") << "PARK" << 1 << 1 << "Tour - 1 Images\n\nCity Park";
    QTest::newRow("museum-single") << "muse" << 1 << -1 << "";
    QTest::newRow("nothing-matches") << "xyz" << 0 << -1 << "";
    QTest::newRow("empty-shows-all") << "" << 3 << 3 << "Tour - 3 Images\n\nZoo Graz,\nCity Park";
}

void tst_SvPhotoModel::filter()
{
    QFETCH(QString, text);
    QFETCH(int, topRows);
    QFETCH(int, tourChildren);
    QFETCH(QString, tourText);
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), projectHolding({}));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Starting from an applied filter makes the next check meaningful: if setFilterText() took
    // effect at once, the empty text would already show 3 rows and "xyz" none, instead of the 1
    // row left by "zo".
    model.setFilterText(QStringLiteral("zo"));
    model.applyFilter();
    model.setFilterText(text);
    QCOMPARE(model.rowCount(), 1); // stored only until applied
    model.applyFilter();
    // One reset for each applyFilter() call; storing the text emits none.
    QCOMPARE(reset.count(), 2);
    QCOMPARE(model.rowCount(), topRows);
    // S has no place name to match, so it appears just when the filter is empty.
    QCOMPARE(rowOf(model, "S") >= 0, text.isEmpty());
    const int tour = rowOf(model, "K");
    if (tourChildren < 0) {
        QCOMPARE(tour, -1);
        return;
    }
    QCOMPARE(model.rowCount(model.index(tour, 0)), tourChildren);
    QCOMPARE(model.data(model.index(tour, 0)).toString(), tourText);
}

void tst_SvPhotoModel::sortByViews()
{
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), projectHolding({}));
    model.sort(1, Qt::AscendingOrder);
    QStringList order;
    for (int r = 0; r < model.rowCount(); ++r)
        order.append(model.photoAt(model.index(r, 0))->photoId());
    // The tour sorts by the sum of its photos' views, while its children are sorted by their own.
    QCOMPARE(order, QStringList({"S", "K", "M"})); // 3, 16, 40
    const QModelIndex tour = model.index(1, 0);
    QStringList children;
    for (int r = 0; r < model.rowCount(tour); ++r)
        children.append(model.photoAt(model.index(r, 0, tour))->photoId());
    QCOMPARE(children, QStringList({"B", "C", "K"})); // 1, 5, 10
    model.sort(1, Qt::DescendingOrder);
    QCOMPARE(model.photoAt(model.index(0, 0))->photoId(), QStringLiteral("M"));
    // By date the tour of 17 May comes before S on the 18th and M on the 19th.
    model.sort(2, Qt::AscendingOrder);
    QCOMPARE(model.photoAt(model.index(0, 0))->photoId(), QStringLiteral("K"));
}

// Sorting by column 3 or 4 keeps the order of the last real sort but still applies the stored
// filter text, so no applyFilter() call is needed here. The rows that come back when the filter is
// cleared take their places in the earlier order by views.
void tst_SvPhotoModel::sortByNodeColumnOnlyFilters()
{
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), projectHolding({}));
    model.sort(1, Qt::AscendingOrder);
    model.setFilterText(QStringLiteral("mus"));
    model.sort(3, Qt::DescendingOrder);
    QCOMPARE(model.rowCount(), 1);
    model.setFilterText(QString());
    model.sort(4, Qt::AscendingOrder);
    QStringList order;
    for (int r = 0; r < model.rowCount(); ++r)
        order.append(model.photoAt(model.index(r, 0))->photoId());
    QCOMPARE(order, QStringList({"S", "K", "M"}));
}

void tst_SvPhotoModel::nodeColumn_data()
{
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    // The number counts the tour's photos that project nodes hold. Two of three give the partly
    // connected icon, three of three the connected one, and with none held the text and the icon
    // are both empty.
    QTest::newRow("none") << QStringList() << "" << "";
    QTest::newRow("two-of-three-partly") << QStringList{"K", "C"} << "2" << "fh_nocon_sv";
    QTest::newRow("all-connected") << QStringList{"K", "B", "C"} << "3" << "fh_con_sv";
}

void tst_SvPhotoModel::nodeColumn()
{
    QFETCH(QStringList, held);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    HlvPanoramaProjectSPtr project = projectHolding(held);
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), project);
    const int tour = rowOf(model, "K");
    QCOMPARE(model.data(model.index(tour, 3)).toString(), text);
    const QPixmap decoration = model.data(model.index(tour, 3), Qt::DecorationRole).value<QPixmap>();
    if (icon.isEmpty()) {
        QVERIFY(decoration.isNull());
    } else {
        QVERIFY(!decoration.isNull());
        QCOMPARE(decoration.cacheKey(), cachedKey(icon.toLatin1().constData()));
        // Dividing by the pixel ratio gives the logical size, so the check also holds on a
        // high-density screen.
        QCOMPARE(decoration.size() / decoration.devicePixelRatio(), QSize(34, 34));
    }
    // A photo row shows the connected icon when a node holds it.
    const QModelIndex tourIndex = model.index(tour, 0);
    const QModelIndex k = model.index(rowOf(model, "K", tourIndex), 3, tourIndex);
    QCOMPARE(model.data(k, Qt::DecorationRole).value<QPixmap>().isNull(), !held.contains("K"));
    // Without the project the column is empty.
    project.reset();
    QVERIFY(!model.data(model.index(tour, 3)).isValid());
    QVERIFY(!model.data(model.index(tour, 3), Qt::DecorationRole).isValid());
}

void tst_SvPhotoModel::statusColumn()
{
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), projectHolding({}));
    const QModelIndex s = model.index(rowOf(model, "S"), 4);
    const QModelIndex m = model.index(rowOf(model, "M"), 4);
    const qint64 published = model.data(s, Qt::DecorationRole).value<QPixmap>().cacheKey();
    const qint64 unpublished = model.data(m, Qt::DecorationRole).value<QPixmap>().cacheKey();
    QCOMPARE(published, cachedKey("fh_pub_sv"));
    QCOMPARE(unpublished, cachedKey("fh_nopub_sv"));
    // Without this, two names that led to one shared pixmap would pass the checks above.
    QVERIFY(published != unpublished);
    QCOMPARE(model.data(m, Qt::ToolTipRole).toString(), QStringLiteral("REJECTED_UNKNOWN"));
    QVERIFY(!model.data(s).isValid());
    QVERIFY(!model.data(model.index(rowOf(model, "K"), 4), Qt::DecorationRole).isValid());
}

void tst_SvPhotoModel::thumbnailArrivesForItsCell()
{
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), projectHolding({}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex m = model.index(rowOf(model, "M"), 0);
    // The first look returns the placeholder and starts the download. The signal has to be awaited
    // before the second look can find the real picture.
    const QPixmap first = model.data(m, Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(first.cacheKey(), cachedKey("fh_th_sv_empty"));
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.count(), 1);
    // Both corners are the same index, so a view repaints this one cell and not the whole row or
    // tree.
    QCOMPARE(changed.first().at(0).toModelIndex(), m);
    QCOMPARE(changed.first().at(1).toModelIndex(), m);
    const QPixmap second = model.data(m, Qt::DecorationRole).value<QPixmap>();
    QVERIFY(second.cacheKey() != first.cacheKey());
    QCOMPARE(second.size() / second.devicePixelRatio(), QSize(192, 96));
    // Pure green is 255; the lower bound leaves room for JPEG loss.
    QCOMPARE(second.toImage().pixelColor(96, 48).green() > 200, true);
    // The tour's picture is drawn from its key photo's thumbnail.
    const QModelIndex tour = model.index(rowOf(model, "K"), 0);
    model.data(tour, Qt::DecorationRole);
    QVERIFY(changed.wait(5000));
    const QImage tourImage = model.data(tour, Qt::DecorationRole).value<QPixmap>().toImage();
    QCOMPARE(tourImage.size(), QSize(192, 96));
    // Half-transparent blue over black.
    const QColor mid = tourImage.pixelColor(150, 20);
    // Half of 255 is about 128, and the band around it allows for JPEG loss and scaling.
    QVERIFY2(mid.blue() > 90 && mid.blue() < 170, qPrintable(mid.name()));
    // A model that is gone ignores thumbnails that arrive later.
    auto gone = std::make_unique<SvPhotoModel>(m_client->api.get(), m_client->places.get(), projectHolding({}));
    const QModelIndex s = gone->index(rowOf(*gone, "S"), 0);
    gone->data(s, Qt::DecorationRole);
    // The request is under way when the model is destroyed. Waiting for the photo's data proves
    // that the reply was handled with no model left to receive it.
    gone.reset();
    QVERIFY(waitFor([&] { return !m_client->api->photoById("S")->thumbnailData().isEmpty(); }));
}

void tst_SvPhotoModel::failedThumbnailWaitsForRefresh_data()
{
    QTest::addColumn<int>("fault"); // 0 refused, 1 dropped, 2 empty answer
    QTest::newRow("401") << 0;
    QTest::newRow("dropped-connection") << 1;
    QTest::newRow("empty-answer") << 2;
}

void tst_SvPhotoModel::failedThumbnailWaitsForRefresh()
{
    QFETCH(int, fault);
    // The new route must be in place before a model asks for a thumbnail. Just M's picture fails,
    // so the other rows still load normally.
    m_thumbs->route = [fault](const Request &r) {
        if (!r.path.contains('M')) {
            Reply reply = Reply::json(jpegOf(Qt::green));
            reply.contentType = "image/jpeg";
            return reply;
        }
        if (fault == 1)
            return Reply::drop();
        return fault == 0 ? Reply::json(QByteArray("{\"error\":{\"code\":401}}"), 401) : Reply::json(QByteArray());
    };
    auto model = std::make_unique<SvPhotoModel>(m_client->api.get(), m_client->places.get(), projectHolding({}));
    // Declared after the model, so the view is destroyed before it.
    QTreeView view;
    view.setModel(model.get());
    view.resize(800, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto asked = [this] { return m_thumbs->requestsTo(QStringLiteral("/M.jpg")).size(); };
    const QModelIndex m = model->index(rowOf(*model, "M"), 0);
    model->data(m, Qt::DecorationRole);
    // Both conditions are needed, since the loading flag is also false before the request has
    // started.
    QVERIFY(waitFor([&] { return asked() >= 1 && !m_client->api->photoById("M")->thumbnailLoading(); }));
    // Qt itself asks once more over a dropped connection.
    const int once = asked();
    QVERIFY(once <= 2);
    // Repaints and further looks keep the placeholder and ask nothing more.
    for (int i = 0; i < 20; ++i) {
        view.viewport()->repaint();
        QCOMPARE(model->data(m, Qt::DecorationRole).value<QPixmap>().cacheKey(), cachedKey("fh_th_sv_empty"));
        QCoreApplication::processEvents();
    }
    QTest::qWait(500);
    // The pause lets a delayed request reach the server before the counts are compared.
    QCOMPARE(asked(), once);
    FhTest::saveScreenshot(&view, QStringLiteral("svphotomodel-failed-thumbnail-") + QTest::currentDataTag());
    // Refresh lists the photos again and the thumbnail is asked for once more.
    listPhotos();
    model = std::make_unique<SvPhotoModel>(m_client->api.get(), m_client->places.get(), projectHolding({}));
    view.setModel(model.get());
    model->data(model->index(rowOf(*model, "M"), 0), Qt::DecorationRole);
    QVERIFY(waitFor([&] { return asked() > once; }));
}

void tst_SvPhotoModel::emptyAccount()
{
    // The listing answers 404, which must read as an account without photos: the five that init()
    // listed are gone from the model afterwards.
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"error\":{\"code\":404}}"), 404); };
    FhAsyncProgressSPtr handle = m_client->api->requestPhotoPage(QString());
    QVERIFY(waitFor([&] { return handle->isFinished(); }));
    SvPhotoModel model(m_client->api.get(), m_client->places.get(), projectHolding({}));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QTreeView view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

// Tree views and pixmaps need an application object, which this macro creates before the tests
// run.
QTEST_MAIN(tst_SvPhotoModel)
#include "tst_svphotomodel.moc"
