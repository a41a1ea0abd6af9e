#include "fhwidgetresources.h"

#include <QSettings>

static void registerResources()
{
    Q_INIT_RESOURCE(halvora_widgets);
}

void initWidgetResources()
{
    static const bool done = (registerResources(), true);
    Q_UNUSED(done);
}

bool darkTheme()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("general"));
    return settings.value(QStringLiteral("darktheme"), true).toBool();
}
