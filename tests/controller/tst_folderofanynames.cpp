// A folder of photos unpacked from an old archive: the names that are valid
// UTF-8 become nodes, whatever their letters; a photo whose name is not is
// named by its bytes in one warning, never added as a node that cannot load.
#include "controllertestfixture.h"
#include "fhnodeimport.h"

#include "fhasker.h"
#include "fhnativepath.h"

#include <QTest>
#include <fcntl.h>
#include <unistd.h>

namespace {

void touch(const QByteArray &native)
{
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "x", 1), ssize_t(1));
    ::close(fd);
}

} // namespace

using namespace ControllerFixture;

class TestFolderOfAnyNames : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init()
    {
        reset();
        FhAsker::clearRecorded();
    }

    void namesThatAreNoUtf8AreNamed()
    {
        QTemporaryDir dir;
        const QByteArray folder = FhNativePath::bytes(dir.path()) + '/';
        touch(folder + QStringLiteral("Küche 台所.jpg").toUtf8());
        touch(folder + "pano.jpg");
        touch(folder + "K\xfc" "che 2.jpg");  // Latin-1
        touch(folder + "\x81\x84 notes.txt"); // no photo: not named
        FhPanoProjectController controller;
        QCOMPARE(
            controller.nodeImport().collectDroppedImageFiles(dir.path()),
            (QStringList{dir.filePath(QStringLiteral("Küche 台所.jpg")), dir.filePath(QStringLiteral("pano.jpg"))}));
        const QList<FhAsker::Request> said = FhAsker::recorded();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().text.contains(QStringLiteral("K\\xfcche 2.jpg")), qPrintable(said.first().text));
        QVERIFY2(said.first().text.contains(QStringLiteral("not valid UTF-8")), qPrintable(said.first().text));
        QVERIFY2(!said.first().text.contains(QStringLiteral("notes")), qPrintable(said.first().text));
    }

    void folderOfGoodNamesSaysNothing()
    {
        QTemporaryDir dir;
        touch(FhNativePath::bytes(dir.filePath(QStringLiteral("Garten 🌳 #1 50% & 'x'.jpg"))));
        FhPanoProjectController controller;
        QCOMPARE(controller.nodeImport().collectDroppedImageFiles(dir.path()),
                 QStringList{dir.filePath(QStringLiteral("Garten 🌳 #1 50% & 'x'.jpg"))});
        QVERIFY(FhAsker::recorded().isEmpty());
    }
};

QTEST_MAIN(TestFolderOfAnyNames)
#include "tst_folderofanynames.moc"
