/*
 * Reads and writes tour-wide settings and looks after two child views, built by the constructor
 * and deleted by the destructor. The user data view is made at once, whereas the sound view is
 * made only if its element exists or a caller first asks for it. A null sound pointer therefore
 * means that no sound view has been needed yet.
 */
#include "hlvconfigpanoramaprojectsettings.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigviewlist.h"

#include <QLocale>

using namespace HlvConfigViewList;

namespace {
const QByteArray LanguageKey = QByteArrayLiteral("language");
const QByteArray FovModeKey = QByteArrayLiteral("fovmode");
const char *const BackgroundSoundTag = "backgroundsound";
} // namespace

HlvConfigPanoramaProjectSettings::HlvConfigPanoramaProjectSettings(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigPanoramaProjectSettings::buildChildren();
}

HlvConfigPanoramaProjectSettings::~HlvConfigPanoramaProjectSettings()
{
    HlvConfigPanoramaProjectSettings::clearChildren();
}

QString HlvConfigPanoramaProjectSettings::language() const
{
    // For example, the system name de_DE becomes de-DE.
    return getString(LanguageKey, QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')));
}

void HlvConfigPanoramaProjectSettings::setLanguage(const QString &value)
{
    setString(LanguageKey, value);
}

int HlvConfigPanoramaProjectSettings::fovMode() const
{
    return getEnumProperty(*this, FovModeKey, FhEnumTable::FovMode, QStringLiteral("diagonal"), FovModeDiagonal);
}

void HlvConfigPanoramaProjectSettings::setFovMode(int value)
{
    setEnumProperty(*this, FovModeKey, FhEnumTable::FovMode, value);
}

HlvConfigPanoramaSoundItem *HlvConfigPanoramaProjectSettings::backgroundSound()
{
    if (!m_backgroundSound)
        m_backgroundSound = new HlvConfigPanoramaSoundItem(child(QByteArray(BackgroundSoundTag)));
    return m_backgroundSound;
}

void HlvConfigPanoramaProjectSettings::removeBackgroundSound()
{
    if (!m_backgroundSound)
        return;
    // The element is detached first, because its node is reached through the view that is deleted
    // next.
    detachElement(this, m_backgroundSound->node());
    delete m_backgroundSound;
    m_backgroundSound = nullptr;
}

void HlvConfigPanoramaProjectSettings::clearChildren()
{
    delete m_userdata;
    m_userdata = nullptr;
    delete m_backgroundSound;
    m_backgroundSound = nullptr;
}

void HlvConfigPanoramaProjectSettings::buildChildren()
{
    // Assigns without deleting, so clearChildren must run before a rebuild; if no sound element is
    // found, the pointer stays null as clearChildren left it.
    m_userdata = fixedChild<HlvConfigPanoramaUserdata>(this, "userdata");
    // At most one is expected; with several the last one wins.
    const QList<QDomElement> sounds = childElements(node(), BackgroundSoundTag);
    if (!sounds.isEmpty())
        m_backgroundSound = new HlvConfigPanoramaSoundItem(sounds.last());
}
