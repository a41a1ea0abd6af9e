#include "fhsettingsrepair.h"

#include "fhsavefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QByteArray writtenSection = QByteArrayLiteral("[%General]");
// "%67" is an escaped "g", which Qt's reader decodes without the special case.
const QByteArray readableSection = QByteArrayLiteral("[%67eneral]");

} // namespace

namespace FhSettingsRepair {

QString nativeSettingsFile()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return QString();
#else
    // Where QSettings keeps the native user file on these platforms.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName()
           + QStringLiteral(".conf");
#endif
}

bool repairGeneralGroup(const QString &file)
{
    if (file.isEmpty())
        return false;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    QByteArray fixed;
    bool changed = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool header = lines.at(i).trimmed() == writtenSection;
        changed |= header;
        fixed += header ? readableSection : lines.at(i);
        if (i + 1 < lines.size())
            fixed += '\n';
    }
    if (!changed)
        return false;
    // Written whole or not at all, so a failure leaves the settings as they were.
    FhSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(fixed);
    return out.commit();
}

bool repairNativeSettings()
{
    return repairGeneralGroup(nativeSettingsFile());
}

void storeNowhere()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

} // namespace FhSettingsRepair
