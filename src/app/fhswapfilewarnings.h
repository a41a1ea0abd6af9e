#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// The two swap-file warnings, each shown at most once per object (the
// application keeps one for the process).
class FhSwapFileWarnings
{
public:
    // Bytes free on the volume of a path; negative when the volume is not
    // valid or not ready.
    using SpaceProbe = std::function<qint64(const QString &path)>;
    FhSwapFileWarnings();
    void setSpaceProbe(SpaceProbe probe) { m_probe = std::move(probe); }
    // Looks at the swap file state and warns; returns how many warnings it showed.
    int check(bool writeFailed, const QString &swapFilePath);

    static qint64 freeBytes(const QString &path);

private:
    SpaceProbe m_probe;
    bool m_swapWarningShown = false;
    bool m_lowSpaceWarningShown = false;
};
