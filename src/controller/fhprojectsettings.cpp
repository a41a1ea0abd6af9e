/*
 * Copies the tour-wide texts and options from the master node's config into the record's plain
 * fields. The record does not follow later changes to the config; it has to be read again.
 */
#include "fhprojectsettings.h"

#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"

void FhProjectSettings::readFromConfig(const FhPanoramaNodeSPtr &masterNode)
{
    HlvConfigPanorama *cfg = masterNode ? masterNode->config() : nullptr;
    HlvConfigPanoramaProjectSettings *settings = cfg ? cfg->projectSettings() : nullptr;
    if (!settings)
        return;
    // Without userdata the five texts keep their earlier values, while the options below are still
    // overwritten.
    if (HlvConfigPanoramaUserdata *userdata = settings->userdata()) {
        title = userdata->title();
        description = userdata->description();
        author = userdata->author();
        copyright = userdata->copyright();
        comment = userdata->comment();
    }
    useNodeAltitude = settings->useNodeAltitude();
    language = settings->language();
    translationsPath = settings->translationsPath();
    translationsNames = settings->translationsNames();
    translationsEnabled = settings->translationsEnabled();
    fovMode = settings->fovMode();
}
