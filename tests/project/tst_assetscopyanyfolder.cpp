// Save with Assets of a project in a folder named with letters of any kind
// into another such folder: the photo, the hotspot's picture and the
// translations are copied by their own names, and the copy's project file
// and catalogues name the copies.
#include "fhenumtables.h"
#include "fhprojectassetscopy.h"
#include "hlvpanoramaproject.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QtTest>

class tst_AssetsCopyAnyFolder : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;

    // Resolves against the current row's folder, so m_dir must have been set before any helper is
    // called.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Creates missing parent folders first. A failed check returns from this helper only, and the
    // calling test carries on with the failure recorded.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as empty bytes, so a missing copy shows as a mismatch
    // with the bytes of its source.
    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { initEnumTables(); }

    void copiesByTheirOwnNames_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("picture");
        QTest::newRow("accented-and-cjk") << QStringLiteral("Büro Tour 日本/proj 2")
                                          << QStringLiteral("Ablage 東京/kopie") << QStringLiteral("Küche 台所.jpg");
        // These names mix emoji, which need surrogate pairs in UTF-16, with characters that have a
        // meaning of their own in URLs, XML or quoted text: #, %, & and the apostrophe.
        QTest::newRow("emoji-and-delimiters") << QStringLiteral("Haus 🏠 #1/proj")
                                              << QStringLiteral("Ablage 🗂 50% & 'x'") << QStringLiteral("Flur #2 50% & 'a'.jpg");
    }
    void copiesByTheirOwnNames()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, picture);
        // Each row gets a fresh folder; the reset deletes the previous one with its contents, so
        // no copy from an earlier row can satisfy the checks.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(QDir().mkpath(path(source)));
        QVERIFY(image.save(path(source + QStringLiteral("/pano.png"))));
        QVERIFY(image.save(path(source + QLatin1Char('/') + picture), "JPEG"));
        const QByteArray pictureBytes = readFile(source + QLatin1Char('/') + picture);
        // After the header entry, the catalogue has one entry with the picture's name as its key.
        // One arg call fills both markers.
        const QByteArray po = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                             "msgid \"%1\"\nmsgstr \"%1\"\n")
                                  .arg(picture)
                                  .toUtf8();
        writeFile(source + QStringLiteral("/translations/de.po"), po);
        // The name must be escaped to keep the XML well formed: "Flur #2 50% & 'a'.jpg" is written
        // with &amp; in place of the bare ampersand.
        writeFile(source + QStringLiteral("/tour.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>"
                                 "<input><type>equirectangular</type><filename>pano.png</filename></input>"
                                 "<viewingparameter/><hotspots><hotspot><type>point</type><id>Point01</id>"
                                 "<linktype>image</linktype><url>%1</url></hotspot></hotspots>"
                                 "</panorama></halvoraconfig>\n")
                      .arg(picture.toHtmlEscaped())
                      .toUtf8());
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        QCOMPARE(project->open(path(source + QStringLiteral("/tour.hlvr")), {}, QString()), 0);

        FhProjectAssetsCopy copy(project);
        // The target folder does not exist yet, so the save has to create it.
        QCOMPARE(copy.save(path(target + QStringLiteral("/tour.hlvr"))), FhProjectAssetsCopy::Saved);
        QCOMPARE(copy.failures(), QStringList());
        // Comparing bytes shows that the picture was copied as it is and not encoded again.
        QCOMPARE(readFile(target + QStringLiteral("/media/") + picture), pictureBytes);
        QCOMPARE(readFile(target + QStringLiteral("/panoramas/pano.png")), readFile(source + QStringLiteral("/pano.png")));
        QDomDocument saved;
        QVERIFY(saved.setContent(readFile(target + QStringLiteral("/tour.hlvr"))));
        // The parser has already undone the XML escaping, so the plain name is expected, with no
        // percent encoding in it.
        QCOMPARE(saved.elementsByTagName(QStringLiteral("url")).at(0).toElement().text(),
                 QStringLiteral("media/") + picture);
        // The key has to follow the renamed path, or the translation would no longer match the
        // text in the project.
        QVERIFY(readFile(target + QStringLiteral("/translations/de.po"))
                    .contains(QStringLiteral("msgid \"media/%1\"").arg(picture).toUtf8()));
    }
};

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_AssetsCopyAnyFolder)
#include "tst_assetscopyanyfolder.moc"
