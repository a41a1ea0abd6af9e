#include "fhbeneathopen.h"
#include "fhnativepath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Names below a folder opened from its descriptor, by openat2 and by
// openat one component at a time alike. The fixture: root/tour (the folder)
// with files, folders, links of every kind and a pipe; root/outside.
class TestFhBeneathOpen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void kinds_data();
    void kinds();

private:
    QTemporaryDir m_root;
    QByteArray m_tour;
};

Q_DECLARE_METATYPE(FhBeneathOpen::Outcome)
Q_DECLARE_METATYPE(FhBeneathOpen::Steps)

void TestFhBeneathOpen::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QByteArray root = FhNativePath::bytes(QFileInfo(m_root.path()).canonicalFilePath());
    m_tour = root + "/tour";
    const auto write = [](const QByteArray &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(FhNativePath::fromBytes(path)).absolutePath());
        QFile file(FhNativePath::fromBytes(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(m_tour + "/a.txt", "A");
    write(m_tour + "/sub/b.txt", "B");
    write(m_tour + "/.git/config", "SECRET-GIT");
    write(root + "/outside/secret.txt", "SECRET-OUTSIDE");
    const QList<QPair<const char *, QByteArray>> links = {
        {"lin", "a.txt"},
        {"labs", m_tour + "/a.txt"},
        {"l2", "lin"},
        {"lsub", "sub"},
        {"sub/up", "../a.txt"},
        {"sub/upup", "../../outside/secret.txt"},
        {"lout", root + "/outside/secret.txt"},
        {"lodir", root + "/outside"},
        {"lrel", "../outside/secret.txt"},
        {"lhid", ".git/config"},
        {"lhidabs", m_tour + "/.git/config"},
        {"dang", "none"},
        {"loop1", "loop2"},
        {"loop2", "loop1"},
        {"lroot", m_tour},
    };
    for (const auto &link : links)
        QVERIFY2(::symlink(link.second.constData(), (m_tour + '/' + link.first).constData()) == 0, link.first);
    QVERIFY(::mkfifo((m_tour + "/pipe").constData(), 0644) == 0);
    write(m_tour + "/locked.txt", "LOCKED");
    write(m_tour + "/lockeddir/in.txt", "LOCKED");
    QVERIFY(::chmod((m_tour + "/locked.txt").constData(), 0) == 0);
    QVERIFY(::chmod((m_tour + "/lockeddir").constData(), 0) == 0);
}

void TestFhBeneathOpen::cleanupTestCase()
{
    // The temporary folder goes whole only when its folders may be entered.
    ::chmod((m_tour + "/lockeddir").constData(), 0755);
}

void TestFhBeneathOpen::kinds_data()
{
    QTest::addColumn<FhBeneathOpen::Steps>("steps");
    QTest::addColumn<QByteArray>("below");
    QTest::addColumn<FhBeneathOpen::Outcome>("outcome");
    QTest::addColumn<QByteArray>("content"); // a file's bytes, "dir", "fifo"
    using O = FhBeneathOpen::Outcome;
    const struct {
        const char *name;
        const char *below;
        O outcome;
        const char *content;
    } rows[] = {
        {"file", "/a.txt", O::Opened, "A"},
        {"file-in-folder", "/sub/b.txt", O::Opened, "B"},
        {"folder", "/sub", O::Opened, "dir"},
        {"the-folder-itself", "", O::Opened, "dir"},
        {"link-inside", "/lin", O::Opened, "A"},
        {"absolute-link-inside", "/labs", O::Opened, "A"},
        {"link-to-link", "/l2", O::Opened, "A"},
        {"through-folder-link", "/lsub/b.txt", O::Opened, "B"},
        {"link-up-stays-inside", "/sub/up", O::Opened, "A"},
        {"absolute-link-to-folder", "/lroot/a.txt", O::Opened, "A"},
        {"link-up-and-out", "/sub/upup", O::Outside, ""},
        {"absolute-link-out", "/lout", O::Outside, ""},
        {"relative-link-out", "/lrel", O::Outside, ""},
        {"missing-behind-link-out", "/lodir/none.txt", O::Outside, ""},
        {"existing-behind-link-out", "/lodir/secret.txt", O::Outside, ""},
        {"link-into-hidden", "/lhid", O::Hidden, ""},
        {"absolute-link-into-hidden", "/lhidabs", O::Hidden, ""},
        {"hidden-name", "/.git/config", O::Hidden, ""},
        {"missing", "/none", O::Missing, ""},
        {"dangling-link-inside", "/dang", O::Missing, ""},
        {"name-after-a-file", "/a.txt/x", O::Missing, ""},
        {"link-loop", "/loop1", O::Missing, ""},
        {"pipe-is-told-not-opened", "/pipe", O::Opened, "fifo"},
    };
    for (const auto steps : {FhBeneathOpen::Steps::Kernel, FhBeneathOpen::Steps::Components}) {
        const QByteArray how = steps == FhBeneathOpen::Steps::Kernel ? "openat2-" : "openat-";
        for (const auto &row : rows)
            QTest::newRow(how + row.name) << steps << QByteArray(row.below) << row.outcome << QByteArray(row.content);
        // Permissions do not hold for the superuser, who reads these.
        if (::geteuid() != 0) {
            QTest::newRow(how + "file-without-read-permission") << steps << QByteArray("/locked.txt") << O::Unreadable
                                                                << QByteArray();
            QTest::newRow(how + "in-folder-without-permission") << steps << QByteArray("/lockeddir/in.txt")
                                                                << O::Unreadable << QByteArray();
        }
    }
}

void TestFhBeneathOpen::kinds()
{
    QFETCH(FhBeneathOpen::Steps, steps);
    QFETCH(QByteArray, below);
    QFETCH(QByteArray, content);
    const FhBeneathOpen::Result result = FhBeneathOpen::open(m_tour, below, steps);
    QTEST(result.outcome, "outcome");
    if (result.outcome != FhBeneathOpen::Outcome::Opened) {
        QCOMPARE(result.descriptor, -1);
        return;
    }
    if (content == "fifo") {
        QVERIFY(S_ISFIFO(result.status.st_mode));
        QCOMPARE(result.descriptor, -1);
        return;
    }
    QVERIFY(result.descriptor >= 0);
    struct stat status {};
    QCOMPARE(::fstat(result.descriptor, &status), 0);
    QCOMPARE(status.st_ino, result.status.st_ino);
    if (content == "dir") {
        QVERIFY(S_ISDIR(status.st_mode));
    } else {
        QVERIFY(S_ISREG(status.st_mode));
        char bytes[64];
        const ssize_t got = ::read(result.descriptor, bytes, sizeof bytes);
        QCOMPARE(QByteArray(bytes, int(qMax<ssize_t>(got, 0))), content);
    }
    ::close(result.descriptor);
}

QTEST_GUILESS_MAIN(TestFhBeneathOpen)
#include "tst_fhbeneathopen.moc"
