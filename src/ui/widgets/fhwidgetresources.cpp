#include "fhwidgetresources.h"

#include "fhsettings.h"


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
    return FhSettings::value(FhSettingKeys::general::darktheme);
}
