#include "fhswapfilewarnings.h"
#include "fhapplicationtexts.h"

#include "fhstartupchecks.h"
#include "fhasker.h"
#include "fhsettings.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <QVariantMap>

namespace {

using FhApplicationTexts::tr;

}  // namespace

FhSwapFileWarnings::FhSwapFileWarnings()
    : m_probe(&FhSwapFileWarnings::freeBytes)
{
}

qint64 FhSwapFileWarnings::freeBytes(const QString &path)
{
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}

int FhSwapFileWarnings::check(bool writeFailed, const QString &swapFilePath)
{
    int shown = 0;
    if (writeFailed && !m_swapWarningShown) {
        m_swapWarningShown = true;
        FhAsker::critical(tr("Swap file corrupted"),
                          tr("The temporary file '%1' cannot be written.\nThe output images are corrupt.\nSave your "
                             "project and restart the application.")
                              .arg(swapFilePath));
        ++shown;
    }
    if (!m_lowSpaceWarningShown) {
        const qint64 available = m_probe ? m_probe(swapFilePath) : -1;
        if (available >= 0 && available < FhStartupKeys::lowSpaceBytes) {
            m_lowSpaceWarningShown = true;
            FhAsker::warning(tr("Memory low"),
                             tr("Swap space for the temporary file '%1' is low.\nPlease free some space.")
                                 .arg(swapFilePath));
            ++shown;
        }
    }
    return shown;
}
