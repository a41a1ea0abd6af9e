#include "fhenumtables.h"
#include "fhprojectassetscopy.h"
#include "hlvpanoramaproject.h"

#include <QFile>
#include <QImage>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

// Save with Assets of a saved one-node project whose image hotspot shows
// photo.jpg, with a translations folder whose catalogues name that photo:
// the copies of the catalogues name it where the copy keeps it, each written
// whole, and what could not be written is said.
class tst_FhProjectAssetsCopy : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;
    HlvPanoramaProjectSPtr m_project;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A catalogue of exactly `size` bytes naming the photo; the rest is a
    // translator's comment.
    static QByteArray catalogue(bool po, int size)
    {
        QByteArray head = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                          "msgid \"photo.jpg\"\n";
        head += po ? "msgstr \"photo.jpg\"\n" : "msgstr \"\"\n";
        QByteArray text = head + "\n# ";
        text += QByteArray(qMax(0, size - int(text.size()) - 1), 'x');
        return text + '\n';
    }

    static QByteArray renamed(QByteArray text, bool po)
    {
        text.replace("msgid \"photo.jpg\"", "msgid \"media/photo.jpg\"");
        if (po)
            text.replace("msgstr \"photo.jpg\"", "msgstr \"media/photo.jpg\"");
        return text;
    }

    static constexpr int catalogueSize = 16384;

private slots:
    void initTestCase() { initEnumTables(); }

    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QDir().mkpath(path(QStringLiteral("tour")));
        QVERIFY(image.save(path(QStringLiteral("tour/pano.png"))));
        QVERIFY(image.save(path(QStringLiteral("tour/photo.jpg"))));
        writeFile(QStringLiteral("tour/translations/de.po"), catalogue(true, catalogueSize));
        writeFile(QStringLiteral("tour/translations/tour.pot"), catalogue(false, 200));
        writeFile(QStringLiteral("tour/tour.hlvr"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>"
                  "<input><type>equirectangular</type><filename>pano.png</filename></input>"
                  "<viewingparameter/><hotspots><hotspot><type>point</type><id>Point01</id>"
                  "<linktype>image</linktype><url>photo.jpg</url></hotspot></hotspots>"
                  "</panorama></halvoraconfig>\n");
        m_project.reset(new HlvPanoramaProject);
        QCOMPARE(m_project->open(path(QStringLiteral("tour/tour.hlvr")), {}, QString()), 0);
    }

    void cleanup()
    {
        m_project.reset();
        QFile::setPermissions(path(QStringLiteral("copy")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir.reset();
    }

    void cataloguesNameTheCopiedFiles()
    {
        FhProjectAssetsCopy copy(m_project);
        QCOMPARE(copy.save(path(QStringLiteral("copy/tour.hlvr"))), FhProjectAssetsCopy::Saved);
        QCOMPARE(copy.failures(), QStringList());
        QVERIFY(QFileInfo::exists(path(QStringLiteral("copy/media/photo.jpg"))));
        QCOMPARE(readFile(QStringLiteral("copy/translations/de.po")), renamed(catalogue(true, catalogueSize), true));
        QCOMPARE(readFile(QStringLiteral("copy/translations/tour.pot")), renamed(catalogue(false, 200), false));
    }

    // A catalogue that is not all UTF-8 is copied byte for byte but for the
    // names it changes: what a reader shows as U+FFFD is not written as one.
    void catalogueNotUtf8CopiedAsItIs()
    {
        const QByteArray latin1 = catalogue(true, 400) + "# caf\xe9 \xff\n";
        writeFile(QStringLiteral("tour/translations/de.po"), latin1);
        FhProjectAssetsCopy copy(m_project);
        QCOMPARE(copy.save(path(QStringLiteral("copy/tour.hlvr"))), FhProjectAssetsCopy::Saved);
        QCOMPARE(copy.failures(), QStringList());
        QCOMPARE(readFile(QStringLiteral("copy/translations/de.po")), renamed(latin1, true));
    }

    // Where nothing can be written the save fails; a folder that takes no
    // new files fails the same way.
    void targetThatTakesNothingFailsTheSave_data()
    {
        QTest::addColumn<bool>("readOnly"); // else the folder's name is a file
        QTest::newRow("read-only-folder") << true;
        QTest::newRow("folder-that-is-a-file") << false;
    }
    void targetThatTakesNothingFailsTheSave()
    {
        QFETCH(bool, readOnly);
        if (readOnly) {
            QVERIFY(QDir().mkpath(path(QStringLiteral("copy"))));
            QVERIFY(QFile::setPermissions(path(QStringLiteral("copy")), QFile::ReadOwner | QFile::ExeOwner));
            QFile probe(path(QStringLiteral("copy/probe")));
            if (probe.open(QIODevice::WriteOnly))
                QSKIP("this user writes into read-only folders");
        } else {
            writeFile(QStringLiteral("copy"), "a file where the folder goes");
        }
        FhProjectAssetsCopy copy(m_project);
        QCOMPARE(copy.save(path(QStringLiteral("copy/tour.hlvr"))), FhProjectAssetsCopy::FoldersNotMade);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("copy/tour.hlvr"))));
    }

    // A disk that fills up while a catalogue is written (a file-size limit
    // between its copy and its renamed text here): the catalogue is listed
    // among the failures and what stays is the copy made before, whole, not
    // a text cut off at the limit.
    void catalogueThatCannotBeWrittenIsAFailure()
    {
        struct rlimit before {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        if (before.rlim_max != RLIM_INFINITY && before.rlim_max < rlim_t(catalogueSize))
            QSKIP("the file-size limit is below the catalogue");
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = before;
        limit.rlim_cur = catalogueSize;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        FhProjectAssetsCopy copy(m_project);
        const FhProjectAssetsCopy::Result result = copy.save(path(QStringLiteral("copy/tour.hlvr")));
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(result, FhProjectAssetsCopy::Saved);
        QCOMPARE(copy.failures(), QStringList{path(QStringLiteral("tour/translations/de.po"))});
        QCOMPARE(readFile(QStringLiteral("copy/translations/de.po")), catalogue(true, catalogueSize));
        QCOMPARE(readFile(QStringLiteral("copy/translations/tour.pot")), renamed(catalogue(false, 200), false));
    }
};

QTEST_GUILESS_MAIN(tst_FhProjectAssetsCopy)
#include "tst_fhprojectassetscopy.moc"
