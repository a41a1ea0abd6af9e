// A folder's listing made as it is read: every entry the page shows, once,
// in its section and in the order of the names in any case, its length
// known before its first byte; all listings in progress together within
// one budget, over real sockets on 127.0.0.1.

#include "fhfolderlisting.h"
#include "fhhttpserver.h"
#include "fhnativepath.h"
#include "fhserverpages.h"
#include "servertestsupport.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FhServerTest;

namespace {

// Makes the files (a name ending in "/" a folder) below the folder.
void make(const QByteArray &folder, const QList<QByteArray> &names)
{
    ::mkdir(folder.constData(), 0755);
    for (const QByteArray &name : names) {
        const QByteArray path = folder + '/' + name;
        if (name.endsWith('/')) {
            ::mkdir(path.constData(), 0755);
            continue;
        }
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

// The names the page links to, section by section, from its links' bytes.
QList<QList<QByteArray>> linkedNames(const QByteArray &page, const QByteArray &base)
{
    QList<QList<QByteArray>> sections;
    for (const QByteArray &section : page.split('\n')) {
        if (section.startsWith("<div class=\"toplist\">"))
            sections.append(QList<QByteArray>());
        if (!section.startsWith("<li><a href=\"") || sections.isEmpty())
            continue;
        const qsizetype start = qsizetype(qstrlen("<li><a href=\""));
        const QByteArray href = section.mid(start, section.indexOf('"', start) - start);
        if (href.startsWith(base))
            sections.last().append(QByteArray::fromPercentEncoding(href.mid(base.size())));
    }
    return sections;
}

// Names of every kind: ASCII in any case, letters beyond it, bytes that are
// no UTF-8, names that differ in their case alone; pages, pictures, folders
// and files no listing shows.
QList<QByteArray> generatedNames(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    static const QList<QByteArray> stems = {"a", "B", "zeta", "Zeta", "\xc3\xa4rger", "\xc3\x84rger", "\xe6\x97\xa5",
                                            "caf\xc3", "\xff", "10", "9", "_x", "~y", "a b", "n#1", "50%"};
    static const QList<QByteArray> endings = {".html", ".HTM", ".jpg", ".PNG", ".svg", ".jpeg", "/", ".txt", ".xml", ""};
    QList<QByteArray> names;
    QSet<QByteArray> seen;
    while (names.size() < count) {
        QByteArray name = stems.at(random.bounded(int(stems.size())));
        for (int i = random.bounded(3); i > 0; --i)
            name += stems.at(random.bounded(int(stems.size())));
        name += QByteArray::number(random.bounded(1000)) + endings.at(random.bounded(int(endings.size())));
        // One entry a name, whether file or folder.
        const QByteArray bare = name.endsWith('/') ? name.chopped(1) : name;
        if (!seen.contains(bare)) {
            seen.insert(bare);
            names.append(name);
        }
    }
    return names;
}

} // namespace

class TestFhFolderListing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsEachEntryOnceInOrder_data();
    void showsEachEntryOnceInOrder();
    void listingsTogetherStayWithinTheBudget();
    void listingLargerThanTheBudgetIsRefused();
    void listingWaitsForItsPartThenGivesUp();

private:
    QTemporaryDir m_dir;
};

void TestFhFolderListing::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestFhFolderListing::showsEachEntryOnceInOrder_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << 1u << 0;
    QTest::newRow("a-few") << 2u << 12;
    QTest::newRow("many-pieces-of-page") << 3u << 3000;
    QTest::newRow("other-names") << 4u << 800;
}

void TestFhFolderListing::showsEachEntryOnceInOrder()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);
    const QByteArray folder = FhNativePath::bytes(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())));
    const QList<QByteArray> names = generatedNames(seed, count);
    make(folder, names);
    // The law: the folders, then the pages, then the pictures, each by its
    // name's letters in lower case, names alike in that by their bytes.
    QList<QList<QByteArray>> expected(3);
    for (const QByteArray &name : names) {
        const QByteArray bare = name.endsWith('/') ? name.chopped(1) : name;
        const QByteArray lower = bare.toLower();
        if (name.endsWith('/'))
            expected[0].append(bare);
        else if (lower.endsWith(".html") || lower.endsWith(".htm"))
            expected[1].append(bare);
        else if (lower.endsWith(".jpg") || lower.endsWith(".jpeg") || lower.endsWith(".png") || lower.endsWith(".svg"))
            expected[2].append(bare);
    }
    for (QList<QByteArray> &section : expected)
        std::sort(section.begin(), section.end(), [](const QByteArray &a, const QByteArray &b) {
            const int order = FhNativePath::fromBytes(a).toLower().compare(FhNativePath::fromBytes(b).toLower());
            return order != 0 ? order < 0 : a < b;
        });
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto closeFolder = qScopeGuard([fd] { ::close(fd); });
    FhFolderListing::Outcome outcome = FhFolderListing::Outcome::Busy;
    const std::unique_ptr<FhFolderListing> listing =
        FhFolderListing::ofFolder(fd, {"/p~1/list", QStringLiteral("/list"), false}, 0, &outcome);
    QVERIFY(listing);
    QCOMPARE(int(outcome), int(FhFolderListing::Outcome::Listed));
    const qint64 size = listing->size();
    // Read in small pieces, as a slow socket takes them.
    QByteArray page;
    char piece[777];
    for (qint64 n; (n = listing->read(piece, sizeof piece)) > 0;)
        page.append(piece, n);
    QCOMPARE(qint64(page.size()), size);
    QVERIFY(page.startsWith("<!DOCTYPE HTML>"));
    QVERIFY(page.endsWith("</body>\n</html>\n"));
    QCOMPARE(linkedNames(page, "/p~1/list/"), expected);
    // Each page twice: its link and its "new tab" link.
    QCOMPARE(page.count(" target=\"_blank\">new tab</a></li>\n"), qsizetype(expected[1].size()));
    // The same page as the whole-page road gives it.
    QCOMPARE(FhServerPages::indexPage("/p~1/list", FhNativePath::fromBytes(folder), {}, false, QStringLiteral("/list")),
             page);
}

void TestFhFolderListing::listingsTogetherStayWithinTheBudget()
{
    // A folder of many tiles listed by many clients at once: every page
    // comes whole, and what the listings held together never passed the
    // budget (set small here, so that they must take turns).
    const QByteArray folder = FhNativePath::bytes(m_dir.filePath("tiles"));
    QList<QByteArray> names;
    for (int i = 0; i < 20000; ++i)
        names.append("tile_" + QByteArray::number(i % 7) + '_' + QByteArray::number(i) + ".jpg");
    make(folder, names);
    constexpr qint64 budget = 3 * 1024 * 1024;
    FhFolderListing::setBudget(budget);
    const auto restore = qScopeGuard([] { FhFolderListing::setBudget(FhFolderListing::defaultBudgetBytes); });
    FhFolderListing::resetMostHeld();
    FhHttpServer server;
    server.setBasePath(QStringLiteral("t"), FhNativePath::fromBytes(folder));
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    constexpr int clients = 40;
    const QList<Answer> answers = offThread([port] {
        std::vector<std::future<QByteArray>> running;
        for (int i = 0; i < clients; ++i)
            running.push_back(std::async(std::launch::async, [port] {
                return exchangeBlocking(port, "GET /t/ HTTP/1.1\r\nHost: localhost\r\n\r\n", 60000);
            }));
        QList<Answer> all;
        for (auto &one : running)
            all.append(parseAnswer(one.get()));
        return all;
    });
    for (const Answer &a : answers) {
        QCOMPARE(a.status, 200);
        QCOMPARE(a.header("Content-Length").toLongLong(), qint64(a.body.size()));
        QCOMPARE(a.body.count("<li><a href="), qsizetype(names.size()));
        QVERIFY(a.body.endsWith("</body>\n</html>\n"));
    }
    QVERIFY2(FhFolderListing::mostHeld() <= budget, QByteArray::number(FhFolderListing::mostHeld()).constData());
    // They did hold it: more than one at a time, each its part.
    QVERIFY(FhFolderListing::mostHeld() > budget / 2);
    QTRY_COMPARE(FhFolderListing::heldNow(), qint64(0));
    QTRY_COMPARE(server.activeConnections(), 0);
}

void TestFhFolderListing::listingLargerThanTheBudgetIsRefused()
{
    const QByteArray folder = FhNativePath::bytes(m_dir.filePath("large"));
    QList<QByteArray> names;
    for (int i = 0; i < 5000; ++i)
        names.append(QByteArray::number(i) + ".png");
    make(folder, names);
    FhFolderListing::setBudget(64 * 1024 + 256 * 1024);
    const auto restore = qScopeGuard([] { FhFolderListing::setBudget(FhFolderListing::defaultBudgetBytes); });
    FhHttpServer server;
    server.setBasePath(QStringLiteral("t"), FhNativePath::fromBytes(folder));
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const Answer a = get(server.serverPort(), "/t/");
    QCOMPARE(a.status, 200);
    QVERIFY(a.body.contains("The folder holds too many entries to be listed"));
    QVERIFY(!a.body.contains(".png"));
    // Its files are still served by their names.
    QCOMPARE(get(server.serverPort(), "/t/4999.png").status, 200);
    QCOMPARE(FhFolderListing::heldNow(), qint64(0));
}

void TestFhFolderListing::listingWaitsForItsPartThenGivesUp()
{
    // While another listing holds the whole budget, a request waits as long
    // as a peer may take to read, then hears to come back; once the budget
    // is free the same request is listed.
    const QByteArray folder = FhNativePath::bytes(m_dir.filePath("wait"));
    make(folder, {"a.html", "b.jpg", "c/"});
    const QByteArray big = FhNativePath::bytes(m_dir.filePath("big"));
    QList<QByteArray> names;
    for (int i = 0; i < 3000; ++i)
        names.append(QByteArray::number(i) + ".jpg");
    make(big, names);
    const int fd = ::open(big.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    std::unique_ptr<FhFolderListing> holder = FhFolderListing::ofFolder(fd, {"/x", QStringLiteral("/"), false}, 0);
    ::close(fd);
    QVERIFY(holder);
    FhFolderListing::setBudget(holder->cost());
    const auto restore = qScopeGuard([] { FhFolderListing::setBudget(FhFolderListing::defaultBudgetBytes); });
    FhHttpServer server;
    server.setTimeouts(30000, 400);
    server.setBasePath(QStringLiteral("t"), FhNativePath::fromBytes(folder));
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const Answer busy = get(server.serverPort(), "/t/");
    QCOMPARE(busy.status, 503);
    QCOMPARE(busy.header("Retry-After"), QByteArray("1"));
    holder.reset();
    const Answer listed = get(server.serverPort(), "/t/");
    QCOMPARE(listed.status, 200);
    QVERIFY(listed.body.contains("a.html"));
    QCOMPARE(FhFolderListing::heldNow(), qint64(0));
}

QTEST_GUILESS_MAIN(TestFhFolderListing)
#include "tst_fhfolderlisting.moc"
