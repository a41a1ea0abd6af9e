#include "fhcommandsupport.h"

#include "fhenumtables.h"
#include "fhnodeimageservices.h"
#include "fhpanoramaelement.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhproject.h"
#include "hlvpanoramaproject.h"
#include "hlvconfigpanorama.h"

#include <QFileInfo>

namespace FhCommandSupport {

namespace {
bool isProperty(const QDomElement &e)
{
    return e.firstChildElement().isNull();
}
} // namespace

PropertyTags::PropertyTags(const QDomNode &element)
    : m_taken(!element.isNull())
{
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        m_tags.insert(e.tagName());
}

void PropertyTags::removeAdded(QDomNode element) const
{
    if (!m_taken || element.isNull())
        return;
    for (QDomElement e = element.firstChildElement(); !e.isNull();) {
        const QDomElement next = e.nextSiblingElement();
        if (!m_tags.contains(e.tagName()) && isProperty(e))
            element.removeChild(e);
        e = next;
    }
}


HlvConfigPanoramaInput *inputView(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *cfg = node ? node->config() : nullptr;
    return cfg ? cfg->input() : nullptr;
}

HlvConfigPanoramaViewingparameter *viewingParameterView(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *cfg = node ? node->config() : nullptr;
    return cfg ? cfg->viewingparameter() : nullptr;
}

HlvConfigPanoramaUserdata *userdataView(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *cfg = node ? node->config() : nullptr;
    return cfg ? cfg->userdata() : nullptr;
}

void loadImage(const FhPanoramaNodeSPtr &node)
{
    if (FhNodeImageServices *services = FhNodeImageServices::instance(); services && node)
        services->loadImage(node);
}

void setPanoramaHfov(const FhPanoramaNodeSPtr &node, double hfov)
{
    if (FhNodeImageServices *services = FhNodeImageServices::instance(); services && node)
        services->setHorizontalFov(node, hfov);
}

int panoramaType(const FhPanoramaNodeSPtr &node)
{
    const FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    return backend && node ? backend->panoramaType(*node) : 0;
}

DetachedNode detachNode(const FhProject &project, const QDomNode &element)
{
    DetachedNode detached;
    if (!element.isNull())
        detached.m_copy.appendChild(detached.m_copy.importNode(element, true));
    detached.m_fileName = project.fileName();
    return detached;
}

FhPanoramaNodeSPtr insertDetached(HlvPanoramaProject &project, const DetachedNode &copy, int index)
{
    const FhPanoramaNodeSPtr node =
        project.insertNode(project.document().importNode(copy.m_copy.documentElement(), true), index);
    project.rebaseNodeNames(node, copy.m_fileName);
    return node;
}

FhPanoramaNodeSPtr nodeForDetached(HlvPanoramaProject &project, const DetachedNode &copy)
{
    auto *view = new HlvConfigPanorama(project.document().importNode(copy.m_copy.documentElement(), true));
    const FhPanoramaNodeSPtr node = project.newNodeForView(view);
    project.rebaseNodeNames(node, copy.m_fileName);
    return node;
}

void putElement(HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node, FhPanoramaElement *element, int index)
{
    if (!element || !node)
        return;
    QList<FhPanoramaElement *> &list = node->elements();
    list.insert(qBound(0, index, int(list.size())), element);
    element->setParent(node.data());
    project.makeElementFilenamesAbsoluteOrRelative(node, element, false);
}

FhPanoramaElement *takeElement(HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node, int index)
{
    if (!node)
        return nullptr;
    QList<FhPanoramaElement *> &list = node->elements();
    if (index < 0 || index >= list.size())
        return nullptr;
    // Named absolutely while the node still holds it, as the floor plan
    // view of a map is found through the node.
    project.makeElementFilenamesAbsoluteOrRelative(node, list.at(index), true);
    FhPanoramaElement *element = list.takeAt(index);
    element->setParent(nullptr);
    return element;
}

bool sameInsertionKind(const FhPanoramaElement *a, const FhPanoramaElement *b)
{
    if (!a || !b)
        return false;
    if (qobject_cast<const FhPanoramaElementPatch *>(a))
        return qobject_cast<const FhPanoramaElementPatch *>(b) != nullptr;
    if (qobject_cast<const FhPanoramaElementPointHotspot *>(a))
        return qobject_cast<const FhPanoramaElementPointHotspot *>(b) != nullptr;
    if (qobject_cast<const FhPanoramaElementPolyHotspot *>(a))
        return qobject_cast<const FhPanoramaElementPolyHotspot *>(b) != nullptr;
    if (auto *media = qobject_cast<const FhPanoramaElementPinnedMedia *>(a)) {
        auto *other = qobject_cast<const FhPanoramaElementPinnedMedia *>(b);
        return other && other->mediaKind() == media->mediaKind();
    }
    if (qobject_cast<const FhPanoramaElementPinnedLensflare *>(a))
        return qobject_cast<const FhPanoramaElementPinnedLensflare *>(b) != nullptr;
    return false;
}

bool needsPatchRefresh(const FhPanoramaElement *element, const FhPanoramaNodeSPtr &node)
{
    auto *patch = qobject_cast<const FhPanoramaElementPatch *>(element);
    if (!patch)
        return false;
    if (patch->patchKind() != PatchItemImage)
        return true;
    if (patch->filename().isEmpty() || !node)
        return false;
    return QFileInfo::exists(node->expandFilename(patch->filename(), true));
}

bool takesPartInConnections(const FhPanoramaElement *element)
{
    if (!qobject_cast<const FhPanoramaElementPointHotspot *>(element)
        && !qobject_cast<const FhPanoramaElementPolyHotspot *>(element))
        return false;
    const int type = static_cast<const FhPanoramaElementHotspot *>(element)->linkType();
    return type == HotspotLinkUnknown || type == HotspotLinkNode;
}

namespace {
// The point and polygon copies keep the target's URL-safe url and custom
// property values; an undo must bring those back as well.
void copyHotspotExtras(FhPanoramaElementHotspot &target, const FhPanoramaElementHotspot &source)
{
    target.setUrlSafeUrl(source.urlSafeUrl());
    FhCustomPropertyValueList values;
    for (const FhCustomPropertyValueSPtr &v : source.customPropertyValues())
        values.append(FhCustomPropertyValueSPtr::create(*v));
    target.customPropertyValues() = values;
}
} // namespace

bool copyElementValues(FhPanoramaElement *target, const FhPanoramaElement *source)
{
    if (!target || !source)
        return false;
    if (auto *src = qobject_cast<const FhPanoramaElementPatch *>(source)) {
        auto *dst = qobject_cast<FhPanoramaElementPatch *>(target);
        if (dst)
            dst->copyValues(*src);
        return dst != nullptr;
    }
    if (auto *src = qobject_cast<const FhPanoramaElementPointHotspot *>(source)) {
        auto *dst = qobject_cast<FhPanoramaElementPointHotspot *>(target);
        if (dst) {
            dst->copyValues(*src);
            copyHotspotExtras(*dst, *src);
        }
        return dst != nullptr;
    }
    if (auto *src = qobject_cast<const FhPanoramaElementPolyHotspot *>(source)) {
        auto *dst = qobject_cast<FhPanoramaElementPolyHotspot *>(target);
        if (dst) {
            dst->copyValues(*src);
            copyHotspotExtras(*dst, *src);
        }
        return dst != nullptr;
    }
    if (auto *src = qobject_cast<const FhPanoramaElementHotspot *>(source)) {
        auto *dst = qobject_cast<FhPanoramaElementHotspot *>(target);
        if (dst)
            dst->copyValues(*src);
        return dst != nullptr;
    }
    if (auto *src = qobject_cast<const FhPanoramaElementPinnedMedia *>(source)) {
        auto *dst = qobject_cast<FhPanoramaElementPinnedMedia *>(target);
        if (dst)
            dst->copyValues(*src);
        return dst != nullptr;
    }
    if (auto *src = qobject_cast<const FhPanoramaElementPinnedLensflare *>(source)) {
        auto *dst = qobject_cast<FhPanoramaElementPinnedLensflare *>(target);
        if (dst)
            dst->copyValues(*src);
        return dst != nullptr;
    }
    return false;
}

} // namespace FhCommandSupport
