/*
 * Wraps one sound, video, image or web element: enum settings stored as table texts, two fixed
 * child views and two lists of alternative files. buildChildren() runs at construction and
 * clearChildren() at destruction, and reload() runs the second and then the first, so whatever one
 * creates the other must free. The two file lists are filled separately, and an index in one is
 * not tied to the same index in the other.
 */
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigkeys.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanoramasounditemvideorect.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

namespace {

using HlvConfigKeys::TypeKey;
const QByteArray ClickModeKey = QByteArrayLiteral("clickmode");
const QByteArray PopBackModeKey = QByteArrayLiteral("popbackmode");
const QByteArray NodeChangeKeepKey = QByteArrayLiteral("nodechangekeep");
const char *const AltFileTag = "altfile";
const char *const UrlSafeAltFileTag = "urlsafealtfile";

QString altFileNameAt(const QList<HlvConfigPanoramaAltFile *> &list, int i)
{
    // Callers may probe indexes without asking for the size: -1 or the size itself gives an empty
    // name, which looks the same as an entry whose name is empty.
    if (i < 0 || i >= list.size())
        return QString();
    return list.at(i)->filename();
}

void addFile(FhConfigNode *owner, const char *tag, QList<HlvConfigPanoramaAltFile *> &list, const QString &fileName)
{
    auto *item = create<HlvConfigPanoramaAltFile>(owner, tag);
    // The name is set before the view enters the list, so a reader of the list does not meet an
    // entry still without it.
    item->setFilename(fileName);
    enter(owner, list, item);
}

} // namespace

const QString HlvConfigPanoramaSoundItem::BackgroundSoundId = QStringLiteral("_background");

HlvConfigPanoramaSoundItem::HlvConfigPanoramaSoundItem(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigPanoramaSoundItem::buildChildren();
}

HlvConfigPanoramaSoundItem::~HlvConfigPanoramaSoundItem()
{
    HlvConfigPanoramaSoundItem::clearChildren();
}

int HlvConfigPanoramaSoundItem::itemType() const
{
    return getEnumProperty(*this, TypeKey, FhEnumTable::SoundItemType, QStringLiteral("unknown"), SoundItemUnknown);
}

void HlvConfigPanoramaSoundItem::setItemType(int value)
{
    setEnumProperty(*this, TypeKey, FhEnumTable::SoundItemType, value);
}

int HlvConfigPanoramaSoundItem::clickMode() const
{
    return getEnumProperty(*this, ClickModeKey, FhEnumTable::ClickMode, QStringLiteral("none"), ClickModeNone);
}

void HlvConfigPanoramaSoundItem::setClickMode(int value)
{
    setEnumProperty(*this, ClickModeKey, FhEnumTable::ClickMode, value);
}

int HlvConfigPanoramaSoundItem::popBackMode() const
{
    return getEnumProperty(*this, PopBackModeKey, FhEnumTable::PopBackMode, QStringLiteral("stop"), PopBackStop);
}

void HlvConfigPanoramaSoundItem::setPopBackMode(int value)
{
    setEnumProperty(*this, PopBackModeKey, FhEnumTable::PopBackMode, value);
}

int HlvConfigPanoramaSoundItem::nodeChangeKeep() const
{
    // The default is chosen at each read: with nothing stored, the id "_background" gives 1 and
    // another id -1, so changing the id can change the answer. A stored number wins, and malformed
    // text reads 0 rather than the default.
    return getInt(NodeChangeKeepKey, id() == BackgroundSoundId ? 1 : -1);
}

void HlvConfigPanoramaSoundItem::setNodeChangeKeep(int value)
{
    setInt(NodeChangeKeepKey, value);
}

QString HlvConfigPanoramaSoundItem::altFileName(int i) const
{
    return altFileNameAt(m_altFiles, i);
}

QString HlvConfigPanoramaSoundItem::urlSafeAltFileName(int i) const
{
    return altFileNameAt(m_urlSafeAltFiles, i);
}

void HlvConfigPanoramaSoundItem::addAltFile(const QString &fileName)
{
    addFile(this, AltFileTag, m_altFiles, fileName);
}

void HlvConfigPanoramaSoundItem::addUrlSafeAltFile(const QString &fileName)
{
    addFile(this, UrlSafeAltFileTag, m_urlSafeAltFiles, fileName);
}

void HlvConfigPanoramaSoundItem::removeAllAltFiles()
{
    deleteAll(this, m_altFiles);
    deleteAll(this, m_urlSafeAltFiles);
}

// Drops the views only and leaves their elements in the document, so that buildChildren() can wrap
// them again; removeAllAltFiles() takes the elements out too.
void HlvConfigPanoramaSoundItem::clearChildren()
{
    delete m_position;
    m_position = nullptr;
    delete m_videoRect;
    m_videoRect = nullptr;
    qDeleteAll(m_altFiles);
    // qDeleteAll() frees the views but leaves their pointers in the list, so it must be emptied
    // before it is read or filled again.
    m_altFiles.clear();
    qDeleteAll(m_urlSafeAltFiles);
    m_urlSafeAltFiles.clear();
}

void HlvConfigPanoramaSoundItem::buildChildren()
{
    m_position = fixedChild<HlvConfigPanoramaPosition>(this, "position");
    m_videoRect = fixedChild<HlvConfigPanoramaSoundItemVideoRect>(this, "videorect");
    collect(this, AltFileTag, m_altFiles);
    collect(this, UrlSafeAltFileTag, m_urlSafeAltFiles);
}
