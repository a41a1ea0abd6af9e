#pragma once

#include "fhresources.h"
#include "fhsyncfolder.h"
#include "htmltemplate.h"

#include <QDir>
#include <QStringList>
#include <QTextStream>

namespace FhXmlTest {

// The built-in script libraries, where the writer takes them from: false
// (and the first file and reason said on standard error) when one could not
// be copied, so that a tour writer never writes and stamps tours without them.
inline bool installScriptLibraries()
{
    initHalvoraResources();
    QStringList failed;
    QString reason;
    syncFolder(QDir(QStringLiteral(":/resources/3rdparty")), htmlTemplateDir(QStringLiteral("3rdparty")), &failed,
               &reason);
    if (failed.isEmpty())
        return true;
    QTextStream(stderr) << "The script libraries could not be installed: " << failed.first() << ": " << reason << '\n';
    return false;
}

} // namespace FhXmlTest
