/*
 * Gives typed access to the source settings of a tour node and manages the child views below it.
 * Construction builds the patch view and both lists of alternative videos, and destruction clears
 * them through the same pair of methods that callers can use to rebuild. The two lists differ only
 * in tag and member, so the public methods pass these to shared helpers that do the range checks.
 * Input types and cube faces are translated through tables whose order defines the codes.
 */
#include "hlvconfigpanoramainput.h"
#include "hlvconfigkeys.h"

#include "hlvconfigpanoramaaltfile.h"
#include "hlvconfigpanoramapatch.h"
#include "hlvconfigviewlist.h"

#include <stdexcept>

using namespace HlvConfigViewList;

namespace {

using HlvConfigKeys::TypeKey;
const char *const AltVideoTag = "altvideo";
const char *const UrlSafeAltVideoTag = "urlsafealtvideo";

// Keywords of the input types, indexed by code.
const char *const InputTypeKeywords[] = {
    "unknown", "auto", "equirectangular", "quicktime", "cylindrical", "flat",
    "cubefaces", "strip", "stripvr", "cross", "tee",
};
// Eleven keywords give codes 0 to 10. Both the reader and the writer take their range from this
// count, so a new keyword belongs at the end, matching the enum.
constexpr int InputTypeCount = int(sizeof(InputTypeKeywords) / sizeof(InputTypeKeywords[0]));

// The position is the face number, so the order must stay as it is: face 2 gives "filenameback",
// the key that the filenameBack property uses as well.
const char *const CubeFaceKeys[] = {
    "filenamefront", "filenameright", "filenameback", "filenameleft", "filenametop", "filenamebottom",
};

QByteArray cubeFaceKey(int face)
{
    // The cast lets one comparison catch both ends: -1 turns into a huge unsigned number and fails
    // just like 6.
    if (unsigned(face) >= 6u)
        throw std::out_of_range(HlvConfigPanoramaInput::IllegalCubeFaceText);
    return QByteArray(CubeFaceKeys[face]);
}

QString fileNameAt(const QList<HlvConfigPanoramaAltFile *> &list, int i)
{
    if (i < 0 || i >= list.size())
        return QString();
    return list.at(i)->filename();
}

void addAltFile(FhConfigNode *owner, const char *tag, QList<HlvConfigPanoramaAltFile *> &list,
                const QString &fileName)
{
    auto *item = create<HlvConfigPanoramaAltFile>(owner, tag);
    item->setFilename(fileName);
    enter(owner, list, item);
}

void setFileNameAt(FhConfigNode *owner, const char *tag, QList<HlvConfigPanoramaAltFile *> &list, int i,
                   const QString &name)
{
    // A negative index would skip the loop below and reach list.at() out of range.
    if (i < 0)
        return;
    // Relies on each call growing the list by one. With one item and i = 3, items 1 to 3 are added
    // empty, then item 3 gets the name.
    while (i >= list.size())
        addAltFile(owner, tag, list, QString());
    list.at(i)->setFilename(name);
}

void removeAt(FhConfigNode *owner, QList<HlvConfigPanoramaAltFile *> &list, int i)
{
    if (i < 0 || i >= list.size())
        return;
    // Once out of the list, the view is no longer reached by clearChildren(), so a pointer
    // somebody still holds survives a rebuild.
    HlvConfigPanoramaAltFile *item = list.takeAt(i);
    detachElement(owner, item->node());
    // Nobody gets the view back, so the owner frees it at the latest.
    if (!item->parent())
        item->setParent(owner);
}

} // namespace

const char *const HlvConfigPanoramaInput::IllegalCubeFaceText = "Illegal cubeface!";

HlvConfigPanoramaInput::HlvConfigPanoramaInput(QDomNode node)
    : FhConfigNode(node)
{
    // The qualified call spells out that no override in a derived class runs during construction.
    HlvConfigPanoramaInput::buildChildren();
}

HlvConfigPanoramaInput::~HlvConfigPanoramaInput()
{
    HlvConfigPanoramaInput::clearChildren();
}

int HlvConfigPanoramaInput::videoType() const
{
    // "equirectangular" is no keyword of the projection table ("equi" is).
    return getEnumProperty(*this, QByteArrayLiteral("videotype"), FhEnumTable::Projection,
                           QStringLiteral("equirectangular"), ProjectionEqui);
}

void HlvConfigPanoramaInput::setVideoType(int value)
{
    setEnumProperty(*this, QByteArrayLiteral("videotype"), FhEnumTable::Projection, value);
}

HlvConfigPanoramaInput::InputType HlvConfigPanoramaInput::inputType() const
{
    const QString text = getString(TypeKey);
    // Code 0 ("unknown") is skipped on purpose: it reads as auto like any unrecognised text.
    for (int code = 1; code < InputTypeCount; ++code) {
        if (text == QLatin1String(InputTypeKeywords[code]))
            return InputType(code);
    }
    return InputTypeAuto;
}

void HlvConfigPanoramaInput::setInputType(int code)
{
    // Code 0 is accepted and stored as "unknown", but inputType() reads that back as auto, so this
    // one code does not survive a round trip.
    if (code < 0 || code >= InputTypeCount)
        return;
    setBytes(TypeKey, QByteArray(InputTypeKeywords[code]));
}

QString HlvConfigPanoramaInput::cubeFaceFileName(int face) const
{
    return getString(cubeFaceKey(face));
}

void HlvConfigPanoramaInput::setCubeFaceFileName(int face, const QString &name)
{
    setString(cubeFaceKey(face), name);
}

QString HlvConfigPanoramaInput::altVideoFileName(int i) const
{
    return fileNameAt(m_altVideos, i);
}

QString HlvConfigPanoramaInput::urlSafeAltVideoFileName(int i) const
{
    return fileNameAt(m_urlSafeAltVideos, i);
}

void HlvConfigPanoramaInput::setAltVideoFileName(int i, const QString &name)
{
    setFileNameAt(this, AltVideoTag, m_altVideos, i, name);
}

void HlvConfigPanoramaInput::setUrlSafeAltVideoFileName(int i, const QString &name)
{
    setFileNameAt(this, UrlSafeAltVideoTag, m_urlSafeAltVideos, i, name);
}

void HlvConfigPanoramaInput::addAltVideo(const QString &fileName)
{
    addAltFile(this, AltVideoTag, m_altVideos, fileName);
}

void HlvConfigPanoramaInput::addUrlSafeAltVideo(const QString &fileName)
{
    addAltFile(this, UrlSafeAltVideoTag, m_urlSafeAltVideos, fileName);
}

void HlvConfigPanoramaInput::removeAltVideo(int i)
{
    removeAt(this, m_altVideos, i);
}

void HlvConfigPanoramaInput::removeUrlSafeAltVideo(int i)
{
    removeAt(this, m_urlSafeAltVideos, i);
}

void HlvConfigPanoramaInput::clearChildren()
{
    // Pointers are reset and lists emptied so that the destructor can run this again after an
    // explicit call without deleting twice.
    delete m_patch;
    m_patch = nullptr;
    qDeleteAll(m_altVideos);
    m_altVideos.clear();
    qDeleteAll(m_urlSafeAltVideos);
    m_urlSafeAltVideos.clear();
}

void HlvConfigPanoramaInput::buildChildren()
{
    // Expects cleared children when called again, because m_patch is overwritten without deleting
    // the view it held.
    m_patch = fixedChild<HlvConfigPanoramaPatch>(this, "patch");
    collect(this, AltVideoTag, m_altVideos);
    collect(this, UrlSafeAltVideoTag, m_urlSafeAltVideos);
}
