// The cloud project table: sorting and filtering of the API object's project
// list, the texts of the cells, the connected mark following the tour's
// cloud id, and thumbnails fetched lazily from a stand-in on 127.0.0.1.

#include "../cloudstandin.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudprojectmodel.h"
#include "fhtext.h"
#include "uitestsupport.h"

#include <QBuffer>
#include <QHeaderView>
#include <QPixmapCache>
#include <QTreeView>
#include <QtTest>

using namespace CloudTest;

namespace {
FhcloudProjectSPtr addProject(FhcloudApi &api, const QString &id, const QString &name, const QString &created,
                              qint64 views, qint64 size, const QString &publicUrl = QString())
{
    FhcloudProjectSPtr p(new FhcloudProject);
    p->id = id;
    p->name = name;
    p->created = QDateTime::fromString(created, Qt::ISODate);
    p->totalLaunches = views;
    p->size = size;
    p->publicUrl = publicUrl.isEmpty() ? QStringLiteral("http://127.0.0.1:1/") + id + "/" : publicUrl;
    api.projects.insert(id, p);
    return p;
}

// Reads the rows from the top through projectAt(), so the result is the order and selection the
// model holds after its last sort or filter.
QStringList idsOf(const FhcloudProjectModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.projectAt(row)->id;
    return ids;
}

// Returns a 160x120 picture of one colour as JPEG bytes. The size has the 4:3 shape of the
// thumbnail: scaled by 0.75 it gives the 120x90 that the thumbnail case expects.
QByteArray jpeg(const QColor &colour)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}
} // namespace

class tst_FhcloudProjectModel : public QObject
{
    Q_OBJECT

private slots:
    // The service has to run before its address is written to the settings, and the settings are
    // moved to the temporary folder before that, so the user's own are not changed.
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        useOwnSettings(m_settingsDir, QStringLiteral("tst_fhcloudprojectmodel"));
        QVERIFY(m_standin.start());
        pointSettingsAt(m_standin.baseUrl());
    }

    // Builds a fresh pair of API and sign-in objects with the same four projects for the next
    // case. The pixmap cache belongs to the whole process, so it is emptied too; a picture kept by
    // one case could otherwise turn up in the next.
    void init()
    {
        m_standin.clear();
        QPixmapCache::clear();
        m_auth.reset(new FhcloudAuth(nullptr));
        m_api.reset(new FhcloudApi);
        m_auth->setCloudApi(m_api.data());
        // Ids ascending a < b < c < d; names, times, views and sizes in other orders.
        addProject(*m_api, "a", "Mill", "2024-03-01T10:00:00.000Z", 30, 500);
        // Ascending, the orders are c a b d by name, c a d b by time, b c a d by views and b d a c
        // by size. They all differ, so a sort by the wrong column shows.
        addProject(*m_api, "b", "Old Mill", "2024-05-01T10:00:00.000Z", 10, 100);
        addProject(*m_api, "c", "Harbour", "2023-01-01T10:00:00.000Z", 20, 900);
        addProject(*m_api, "d", "Windmill tour", "2024-04-01T10:00:00.000Z", 40, 300);
    }

    void cleanup()
    {
        // Taken down in the reverse of the order in which init() built them.
        m_api.reset();
        m_auth.reset();
    }

    // The columns used here are 0 for the id, 2 for the upload time, 3 for the views and 4 for the
    // size. Column 5 has no value to sort by.
    void sortAndFilter_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("upload-time-descending-newest-first") << 2 << int(Qt::DescendingOrder) << "" << QStringList{"b", "d", "a", "c"};
        QTest::newRow("upload-time-ascending") << 2 << int(Qt::AscendingOrder) << "" << QStringList{"c", "a", "d", "b"};
        QTest::newRow("views-descending") << 3 << int(Qt::DescendingOrder) << "" << QStringList{"d", "a", "c", "b"};
        QTest::newRow("size-ascending") << 4 << int(Qt::AscendingOrder) << "" << QStringList{"b", "d", "a", "c"};
        QTest::newRow("id-descending") << 0 << int(Qt::DescendingOrder) << "" << QStringList{"d", "c", "b", "a"};
        // Even a descending sort leaves the ids ascending here, since column 5 offers nothing to
        // compare.
        QTest::newRow("column-5-keeps-id-order") << 5 << int(Qt::DescendingOrder) << "" << QStringList{"a", "b", "c", "d"};
        // "mill" is found anywhere in the name, also inside a word: "Mill", "Old Mill" and
        // "Windmill tour" stay, "Harbour" goes.
        QTest::newRow("lower-case-filter-finds-any-case") << 0 << int(Qt::AscendingOrder) << "mill" << QStringList{"a", "b", "d"};
        // The filter and the sort work together: of the three matches, b has 10 views, a 30 and d
        // 40.
        QTest::newRow("filter-upper-case-too") << 3 << int(Qt::AscendingOrder) << "MILL" << QStringList{"b", "a", "d"};
        QTest::newRow("filter-no-match") << 0 << int(Qt::AscendingOrder) << "castle" << QStringList{};
    }

    void sortAndFilter()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, filter);
        QFETCH(QStringList, ids);
        // A null tour is allowed: the model then works without a linked project.
        FhcloudProjectModel model(m_api.data(), QSharedPointer<HlvPanoramaProject>());
        QCOMPARE(model.rowCount(), 0); // rows come with the first sort
        model.filterText = filter;
        model.sort(column, Qt::SortOrder(order));
        QCOMPARE(idsOf(model), ids);
        model.filterText.clear();
        // Clearing the text is a plain change of a field, so applyFilter() has to be called to
        // bring the hidden rows back, also after "castle" had left none.
        model.applyFilter();
        QCOMPARE(model.rowCount(), 4);
    }

    // Checks cell by cell what the model hands to a real view, with the tour linked to project b.
    void cellsInAView()
    {
        HlvPanoramaProjectSPtr tour(new HlvPanoramaProject);
        QCOMPARE(tour->open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*")), 0);
        tour->setFhcloudId("b", "acc1");
        QCOMPARE(tour->fhcloudId(), QStringLiteral("b"));
        FhcloudProjectModel model(m_api.data(), tour);
        QTreeView view;
        view.setModel(&model);
        view.setSortingEnabled(true);
        // With sorting enabled the view passes this on to the model's sort(), which is what fills
        // the rows.
        view.sortByColumn(1, Qt::AscendingOrder);
        view.resize(700, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Setting the model sorted it: names in locale order.
        QCOMPARE(idsOf(model), (QStringList{"c", "a", "b", "d"}));
        QCOMPARE(model.columnCount(), 6);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Upload Time"));
        QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QString());
        // Row 2 in this order. It is looked up by id, so the checks below do not depend on where
        // the name sorts.
        const int rowB = idsOf(model).indexOf("b");
        QCOMPARE(model.data(model.index(rowB, 1)).toString(), QStringLiteral("Old Mill"));
        // The blank after the number is part of the cell's text, here and in the size column.
        QCOMPARE(model.data(model.index(rowB, 3)).toString(), QLocale::system().toString(10) + " ");
        QCOMPARE(model.data(model.index(rowB, 4)).toString(), formatSize(100) + " ");
        // The thumbnail column has no text; its picture comes through the decoration role.
        QCOMPARE(model.data(model.index(rowB, 0)).toString(), QString());
        // The project's time is in UTC and the cell shows local time. The expected text goes the
        // same way, so the check holds in any time zone.
        QCOMPARE(model.data(model.index(rowB, 2)).toString(),
                 QLocale::system().toString(QDateTime::fromString("2024-05-01T10:00:00.000Z", Qt::ISODate).toLocalTime(),
                                            QLocale::ShortFormat));
        QCOMPARE(model.data(model.index(rowB, 4), Qt::ToolTipRole).toString(), m_api->projects.value("b")->statsToolTip());
        QCOMPARE(model.data(model.index(rowB, 1), Qt::ToolTipRole).toString(), QString());
        // Leaves a margin of 4 pixels at the sides and 3 above and below a 120x90 thumbnail.
        QCOMPARE(model.data(model.index(rowB, 0), Qt::SizeHintRole).toSize(), QSize(128, 96));
        QCOMPARE(model.data(model.index(rowB, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        // Row 99 is far past the four rows; the model must answer with an empty value and not read
        // beyond its list.
        QCOMPARE(model.data(model.index(99, 1)), QVariant());
        QVERIFY(!model.index(0, 0).parent().isValid());
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);

        // The connected mark on the linked project only, gone once the tour is unlinked.
        for (int row = 0; row < model.rowCount(); ++row) {
            const QVariant mark = model.data(model.index(row, 1), Qt::DecorationRole);
            QCOMPARE(mark.isValid() && !mark.value<QPixmap>().isNull(), row == rowB);
        }
        FhTest::saveScreenshot(&view, QStringLiteral("fhcloudprojectmodel-view"));
        // The model is not sorted or told anything after this. The next data() call has to see
        // that the link is gone.
        tour->setFhcloudId(QString(), QString());
        QVERIFY(!model.data(model.index(rowB, 1), Qt::DecorationRole).isValid());
        tour.reset();
        view.setModel(nullptr);
    }

    void thumbnailArrivesLazily()
    {
        const QByteArray red = jpeg(Qt::red);
        // The four usual projects point at port 1, where no picture can be had, so two with
        // addresses on the service replace them.
        m_api->projects.clear();
        addProject(*m_api, "p1", "one", "2024-01-01T00:00:00Z", 0, 0, m_standin.baseUrl() + "/pub/p1/");
        addProject(*m_api, "p2", "two", "2024-01-01T00:00:00Z", 0, 0, m_standin.baseUrl() + "/pub/p2/");
        Answer picture = Answer::json(200, red);
        picture.contentType = "image/jpeg";
        m_standin.route("GET /pub/p1/preview.jpg", picture);
        // Status 200 with text as its body: the transfer succeeds and the decoding is what fails.
        m_standin.route("GET /pub/p2/preview.jpg", Answer::json(200, "not an image"));

        FhcloudProjectModel model(m_api.data(), QSharedPointer<HlvPanoramaProject>());
        model.sort(0, Qt::AscendingOrder);
        // Created after the sort, so it counts what the thumbnails cause.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QPixmap first = model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>();
        const QPixmap placeholder = model.data(model.index(1, 0), Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!first.isNull());
        // Equal cache keys mean the very same pixmap: both cells show the one placeholder while
        // their pictures are fetched.
        QCOMPARE(first.cacheKey(), placeholder.cacheKey());
        // Asked again while under way: still one request per project.
        model.data(model.index(0, 0), Qt::DecorationRole);
        // One change for each project: the picture that does not decode is reported as well.
        QVERIFY(QTest::qWaitFor([&] { return changed.count() == 2; }, 10000));
        QCOMPARE(m_standin.requestsTo("/pub/p1/preview.jpg").count(), 1);
        // Only the one cell of each project is refreshed.
        for (const QList<QVariant> &args : changed) {
            QCOMPARE(args.at(0).toModelIndex(), args.at(1).toModelIndex());
            QCOMPARE(args.at(0).toModelIndex().column(), 0);
        }
        const QImage shown = model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>().toImage();
        QCOMPARE(shown.size(), QSize(120, 90));
        // JPEG does not keep colours exactly, so the middle pixel is held against limits and not
        // against pure red.
        QVERIFY(qRed(shown.pixel(60, 45)) > 200 && qGreen(shown.pixel(60, 45)) < 60);
        // Bytes that do not decode keep the placeholder, and are not fetched again.
        const QPixmap broken = model.data(model.index(1, 0), Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(broken.cacheKey(), placeholder.cacheKey());
        // Gives a second request, which the data() call above might have started, time to reach
        // the service.
        QTest::qWait(50);
        QCOMPARE(m_standin.requestsTo("/pub/p2/preview.jpg").count(), 1);
    }

    // The model is on the heap so that it can be deleted while its thumbnail request is still
    // open. The answer must then be handled without it.
    void lateReplyAfterModelIsGone()
    {
        m_api->projects.clear();
        addProject(*m_api, "p1", "one", "2024-01-01T00:00:00Z", 0, 0, m_standin.baseUrl() + "/pub/p1/");
        Answer slow = Answer::json(200, jpeg(Qt::blue));
        // Long enough that the model is deleted before the answer comes.
        slow.delayMs = 200;
        m_standin.route("GET /pub/p1/preview.jpg", slow);
        auto *model = new FhcloudProjectModel(m_api.data(), QSharedPointer<HlvPanoramaProject>());
        model->sort(0, Qt::AscendingOrder);
        model->data(model->index(0, 0), Qt::DecorationRole);
        delete model;
        // The picture's bytes are kept at the project, which the API object holds, so they arrive
        // although the model is gone.
        QVERIFY(QTest::qWaitFor([&] { return !m_api->projects.value("p1")->previewData.isEmpty(); }, 10000));
    }

private:
    // Declared first and so removed last, after the objects below it.
    QTemporaryDir m_settingsDir;
    Standin m_standin;
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudApi> m_api;
};

QTEST_MAIN(tst_FhcloudProjectModel)
#include "tst_fhcloudprojectmodel.moc"
