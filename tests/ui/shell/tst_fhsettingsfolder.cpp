// The folder of the user's settings files, where droplet templates are kept.

#include "fhsettingsfolder.h"
#include "uitestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

// Checks that userSettingsFolder() gives the directory of the user's INI file, closed by exactly
// one slash. The test names the organization and application first, because QSettings builds the
// expected path from them.
class TstFhSettingsFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTestOrg"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_fhsettingsfolder"));
    }

    void userSettingsFolderEndsWithOneSlash()
    {
        const QString folder = userSettingsFolder();
        QVERIFY(folder.endsWith(QLatin1Char('/')));
        QVERIFY(!folder.endsWith(QLatin1String("//")));
        const QSettings ini(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                            QCoreApplication::applicationName());
        // absolutePath() has no closing slash for an ordinary folder, so one is added to get the
        // exact string the function must return.
        QCOMPARE(folder, QFileInfo(ini.fileName()).absolutePath() + QLatin1Char('/'));
        QVERIFY(folder.startsWith(QDir(m_settings.path()).absolutePath()));
    }

private:
    FhTest::IsolatedSettings m_settings;
};

QTEST_GUILESS_MAIN(TstFhSettingsFolder)
#include "tst_fhsettingsfolder.moc"
