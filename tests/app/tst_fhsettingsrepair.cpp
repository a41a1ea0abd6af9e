// "general/..." settings survive a restart: the file Qt writes is repaired so
// that Qt reads the group back under its own name.

#include "fhsettingsrepair.h"
#include "filesizelimit.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TstFhSettingsRepair : public QObject
{
    Q_OBJECT
private:
    // A fresh path, so QSettings' in-process cache cannot hide what the file holds.
    QString copyOf(const QString &file, const QString &name)
    {
        const QString copy = m_dir.filePath(name);
        QFile::remove(copy);
        if (!QFile::copy(file, copy))
            return QString();
        return copy;
    }

    QTemporaryDir m_dir;

private slots:
    void generalGroupComesBack()
    {
        const QString file = m_dir.filePath("written.conf");
        const QVariantMap shortcuts{{"Main_Help", QKeySequence("F1").toString()}};
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue("general/language", "de_DE");
            settings.setValue("general/shortcuts", shortcuts);
            settings.setValue("install/version", "20014");
            settings.setValue("tempfiles", "/tmp/x");
        }
        // The fault: read afresh, the group comes back as "General".
        const QString before = copyOf(file, "before.conf");
        QVERIFY(!QSettings(before, QSettings::IniFormat).contains("general/language"));

        const QString repaired = copyOf(file, "repaired.conf");
        QVERIFY(FhSettingsRepair::repairGeneralGroup(repaired));
        const QSettings read(repaired, QSettings::IniFormat);
        QCOMPARE(read.allKeys(),
                 (QStringList{"general/language", "general/shortcuts", "install/version", "tempfiles"}));
        QCOMPARE(read.value("general/language").toString(), QStringLiteral("de_DE"));
        QCOMPARE(read.value("general/shortcuts").toMap(), shortcuts);
        QCOMPARE(read.value("tempfiles").toString(), QStringLiteral("/tmp/x"));
        // Nothing more to do the second time.
        QVERIFY(!FhSettingsRepair::repairGeneralGroup(repaired));
    }

    void missingFileIsLeftAlone()
    {
        QVERIFY(!FhSettingsRepair::repairGeneralGroup(m_dir.filePath("none.conf")));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("none.conf")));
        QVERIFY(!FhSettingsRepair::repairGeneralGroup(QString()));
    }

    // A repair the disk cuts short (here a file-size limit below the file's
    // size) is no repair: the settings stay as they were, not cut off.
    void cutShortRepairKeepsTheFile()
    {
        const QString file = m_dir.filePath("cut.conf");
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue("general/language", "de_DE");
            settings.setValue("general/recent", QString(20000, QLatin1Char('r')));
        }
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray written = before.readAll();
        before.close();
        {
            const FhTest::FileSizeLimit limit(4096);
            QVERIFY(!FhSettingsRepair::repairGeneralGroup(file));
        }
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), written);
        QCOMPARE(QDir(m_dir.path()).entryList({"cut.conf*"}, QDir::Files | QDir::Hidden), QStringList{"cut.conf"});
    }

    void nativeFileIsTheOneQtUses()
    {
        QCoreApplication::setOrganizationName("FernhollowSoftware");
        QCoreApplication::setApplicationName("Halvora");
        QCOMPARE(FhSettingsRepair::nativeSettingsFile(), QSettings().fileName());
    }
};

QTEST_GUILESS_MAIN(TstFhSettingsRepair)
#include "tst_fhsettingsrepair.moc"
