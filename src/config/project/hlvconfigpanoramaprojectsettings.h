#pragma once
// Tour-wide settings kept on the master node: languages, field-of-view mode,
// the project's own user data and the optional background sound. Owns its
// user data child view and the background sound view.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaUserdata;
class HlvConfigPanoramaSoundItem;

class HlvConfigPanoramaProjectSettings : public FhConfigNode
{
    Q_OBJECT
    Q_PROPERTY(HlvConfigPanoramaUserdata *userdata READ userdata WRITE setUserdata)
    // Default: the system locale's name with "-" in place of "_" (en-US).
    HLV_PROPERTY_CUSTOM_STRING(language, setLanguage)
    HLV_PROPERTY_STRING(translationsPath, setTranslationsPath, "translationspath", "translations")
    HLV_PROPERTY_MAP(translationsAvailable, setTranslationsAvailable, "translationsavailable")
    HLV_PROPERTY_MAP(translationsNames, setTranslationsNames, "translationsnames")
    HLV_PROPERTY_MAP(translationsEnabled, setTranslationsEnabled, "translationsenabled")
    HLV_PROPERTY_BOOL(useNodeAltitude, setUseNodeAltitude, "usenodealtitude", false)
    // Field-of-view mode: 0 vertical, 1 horizontal, 2 diagonal (also when
    // missing or unknown), 3 max (stored as "nax").
    HLV_PROPERTY_CUSTOM_INT(fovMode, setFovMode)
public:
    explicit HlvConfigPanoramaProjectSettings(QDomNode node);
    ~HlvConfigPanoramaProjectSettings() override;

    HlvConfigPanoramaUserdata *userdata() const { return m_userdata; }
    // Replaces the stored pointer only; no element changes.
    void setUserdata(HlvConfigPanoramaUserdata *userdata) { m_userdata = userdata; }

    // The background sound; created with its element on first use.
    HlvConfigPanoramaSoundItem *backgroundSound();
    // The background sound when there is one, null otherwise; never creates.
    HlvConfigPanoramaSoundItem *existingBackgroundSound() const { return m_backgroundSound; }
    // Removes the element and deletes the view.
    void removeBackgroundSound();

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaUserdata *m_userdata = nullptr;
    HlvConfigPanoramaSoundItem *m_backgroundSound = nullptr;
};
