#pragma once
// One fuzz input through the project file reader: parsed and migrated as in
// window mode (so the major-version migration runs too), then written back
// and read again, which walks every typed view the reader built. Shared by
// the libFuzzer target and the corpus replay test.

#include "fhapplicationservices.h"
#include "fhenumtables.h"
#include "hlvpanoramaproject.h"

#include <QString>

namespace FuzzProjectFile {

class WindowModeServices : public FhApplicationServices
{
public:
    QString buildRevision() const override { return QStringLiteral("20014"); }
    int units() const override { return 0; }
};

inline void setUp()
{
    static WindowModeServices services;
    initEnumTables();
    FhApplicationServices::setInstance(&services);
}

inline void run(const QByteArray &bytes)
{
    HlvPanoramaProject project;
    if (project.loadProjectXml(QString::fromUtf8(bytes), FhProgressSPtr()) != 0)
        return;
    project.writeElementsToConfig();
    const QString written = project.document().toString(1);
    HlvPanoramaProject again;
    again.loadProjectXml(written, FhProgressSPtr());
}

} // namespace FuzzProjectFile
