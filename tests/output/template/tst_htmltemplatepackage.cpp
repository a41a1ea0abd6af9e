// The package a template asks for, in a folder and with entries named with
// letters of any kind: every entry comes back by its own name and bytes,
// and the archive says its names are UTF-8, so that any unpacker reads
// them as they were written.
#include "htmltemplatepackage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

// The general-purpose flags of each central directory record.
QList<quint16> centralFlags(const QByteArray &zip)
{
    QList<quint16> flags;
    qsizetype at = 0;
    while ((at = zip.indexOf(QByteArray("PK\x01\x02", 4), at)) >= 0 && at + 10 <= zip.size()) {
        flags.append(qFromLittleEndian<quint16>(zip.constData() + at + 8));
        at += 4;
    }
    return flags;
}

} // namespace

class tst_HtmlTemplatePackage : public QObject
{
    Q_OBJECT
private slots:
    void namesOfAnyLetters_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("ascii") << QStringLiteral("tiles/node1/tile_0.jpg");
        QTest::newRow("accented-latin") << QStringLiteral("tiles/Küche/tile_0.jpg");
        QTest::newRow("cjk") << QStringLiteral("tiles/台所/tile_0.jpg");
        QTest::newRow("emoji-and-delimiters") << QStringLiteral("images/🏠 #1 50% & 'x'.png");
    }
    void namesOfAnyLetters()
    {
        QFETCH(QString, entry);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Büro Tour 日本/proj 2"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/tour #1.fhpkg");
        const QByteArray bytes("entry bytes");
        QStringList errors;
        QCOMPARE(HtmlTemplatePackage::write(path, {{QStringLiteral("pano.xml"), QString(), "<tour/>"}, {entry, QString(), bytes}},
                                            FhProgressSPtr(), &errors),
                 HtmlTemplatePackage::Ok);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

        QuaZip zip(path);
        QVERIFY(zip.open(QuaZip::mdUnzip));
        QCOMPARE(zip.getFileNameList(), (QStringList{QStringLiteral("pano.xml"), entry}));
        QVERIFY(zip.setCurrentFile(entry));
        QuaZipFile file(&zip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        file.close();
        zip.close();

        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QList<quint16> flags = centralFlags(raw.readAll());
        QCOMPARE(flags.size(), 2);
        for (quint16 flag : flags)
            QVERIFY2(flag & 0x0800, qPrintable(QString::number(flag, 16)));
    }
};

QTEST_GUILESS_MAIN(tst_HtmlTemplatePackage)
#include "tst_htmltemplatepackage.moc"
