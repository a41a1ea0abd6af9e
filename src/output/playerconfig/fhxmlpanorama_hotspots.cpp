// The "hotspots" element: label and polygon style of the output, then the
// point and polygon hotspots of the master node and of the node.
#include "fhxmlpanorama.h"

#include "fhenumtables.h"
#include "fhgeometry.h"
#include "fhxmltexts.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramaoutputhotspottext.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramapolyhotspot.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace {

// A link counts as in view within this part of the field of view either side
// of the middle, clear of the screen's edges.
constexpr double arrivalReach = 0.35;

// Null when the node, its configuration or its user data is missing, so writeHotspots() needs just
// one test for each end of a link.
HlvConfigPanoramaFloorplanCoordinates *coordinatesOn(const FhPanoramaNodeSPtr &node, const QString &planId)
{
    if (!node || !node->config() || !node->config()->userdata())
        return nullptr;
    return node->config()->userdata()->floorplanCoordinates(planId);
}

// The difference a - b folded into (-180, 180].
double panDelta(double a, double b)
{
    // fmod() keeps the sign and leaves the difference within 360 either way, so one correction is
    // enough: 350 - 10 = 340 becomes -20, 10 - 350 becomes 20, and -180 becomes 180.
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

// Pans of the node links that lead on from a node entered from fromId: the way
// back counts only when the node has no other.
QList<double> onwardLinkPans(const FhPanoramaNodeSPtr &node, const QString &fromId)
{
    // Links back to fromId are collected apart from the others, so that a dead end still offers
    // its way out. When the node has no usable link at all the result is empty, and arrivalPan()
    // then changes nothing.
    QList<double> onward, back;
    if (!node || !node->config() || !node->config()->hotspots())
        return onward;
    // A node link holds the node id in braces, such as {node5}, so the way back is recognised by
    // comparing the whole address.
    const QString backUrl = QLatin1Char('{') + fromId + QLatin1Char('}');
    for (HlvConfigPanoramaHotspotItem *item : node->config()->hotspots()->hotspotItems()) {
        // An address of fewer than 3 characters, such as an empty pair of braces, names no node
        // and is no way on.
        if (enumValue(FhEnumTable::HotspotLinkType, item->getString("linktype", QStringLiteral("unknown")), 0)
                != HotspotLinkNode
            || item->url().size() < 3)
            continue;
        double pan = 0.0;
        if (item->itemType() == HotspotItemPoint && item->position()) {
            pan = item->position()->pan();
        } else if (item->itemType() == HotspotItemPoly && item->polygon()
                   && !item->polygon()->vertexViews().isEmpty()) {
            // The polygon's middle direction: the mean of its vertices' unit vectors.
            double x = 0.0, y = 0.0;
            // Averaging directions instead of numbers keeps a polygon across the seam right:
            // vertices at 350 and 10 give 0, where their plain mean would be 180, the opposite
            // side.
            for (HlvConfigPanoramaPosition *vertex : item->polygon()->vertexViews()) {
                x += std::cos(vertex->pan() * M_PI / 180.0);
                y += std::sin(vertex->pan() * M_PI / 180.0);
            }
            // atan2() answers between -180 and 180, while stored pans may lie in another range.
            // That does no harm, as arrivalPan() compares pans through panDelta() alone.
            pan = std::atan2(y, x) * 180.0 / M_PI;
        } else {
            // A point without a position, or a polygon without vertices, gives no direction to
            // turn to.
            continue;
        }
        (item->url() == backUrl ? back : onward).append(pan);
    }
    return onward.isEmpty() ? back : onward;
}

// The pan to arrive at: the given one while a link of the node lies within
// reach of it, else the pan of the nearest link, so that the visitor does not
// arrive facing away from every way on.
double arrivalPan(double pan, const QList<double> &links, double reach)
{
    // Without links there is nothing to turn to. Backward links pass through here unchanged too,
    // as their list stays empty. The test has to come before first(), which needs a filled list.
    if (links.isEmpty())
        return pan;
    double nearest = links.first();
    for (double link : links) {
        // One link within reach is enough to keep the pan. With a field of view of 90 the reach is
        // 31.5: a pan of 0 stays for links at 20 and 120, but becomes 50 for links at 50 and 120.
        if (std::fabs(panDelta(link, pan)) <= reach)
            return pan;
        // Of two links equally far away, the earlier in the list is kept.
        if (std::fabs(panDelta(link, pan)) < std::fabs(panDelta(nearest, pan)))
            nearest = link;
    }
    return nearest;
}

} // namespace

// Walks the definitions in the master node, not the hotspot's own values. Each definition of type
// 1 therefore yields a value even if the hotspot sets none, and a value without a definition is
// left out. Without a master configuration nothing is written.
void FhXmlPanorama::writeHotspotPropertyValues(HlvConfigPanoramaHotspotItem *hotspot, QDomElement element)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->masterNode() || !project->masterNode()->config())
        return;
    for (HlvConfigPanoramaCustomProperty *definition : project->masterNode()->config()->customProperties()) {
        if (fhXmlCustomPropertyType(definition) != 1)
            continue;
        const QString name = definition->variableName();
        HlvConfigPanoramaCustomPropValue *own = hotspot->customProps() ? hotspot->customProps()->valueByName(name) : nullptr;
        // The hotspot's own entry wins over the default even when it is empty.
        QString value = own ? own->propValue() : definition->defaultValue();
        // Variables are expanded in values of type 0 alone; the others go out as stored.
        if (fhXmlCustomValueType(definition) == 0)
            value = project->expandVariables(value);
        element.appendChild(customPropertyValueElement(name, value));
    }
}

// The styles come first, then one child for each point or polygon hotspot. An item's address and
// link target are settled before its child is made, as both kinds of child use them, and the files
// it names are copied on the way. The node must be valid; the master node may be missing.
QDomElement FhXmlPanorama::writeHotspots(FhPanoramaNodeSPtr node, QDomElement panorama)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return QDomElement();
    // Each cast gives null when the output is of another kind. The fixed label and polygon
    // defaults then apply, and steps that need the player settings are skipped.
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output);
    auto *player = qobject_cast<HlvConfigPanoramaOutputPlayer *>(m_output);
    HlvConfigPanoramaOutputHotspotText *text = html ? html->hotspotText() : nullptr;
    HlvConfigPanoramaOutputHotspotStyle *style = html ? html->hotspotStyle() : nullptr;

    QDomElement hotspots = m_document.createElement(QStringLiteral("hotspots"));
    if (html)
        hotspots.setAttribute(QStringLiteral("smoothmovement"), html->smoothHsMovement() ? 1 : 0);
    const int labelWidth = text ? text->width() : 180;
    // Automatic size is written as height 0, whatever height is stored.
    const int labelHeight = text ? (text->autoSize() ? 0 : text->height()) : 20;
    const bool wordWrap = text ? text->textWrap() : true;

    const QColor black(0, 0, 0), white(255, 255, 255), blue(0, 0, 255), blueFill(0, 0, 255, 64);
    QDomElement label = m_document.createElement(QStringLiteral("label"));
    const QColor textColor = text ? text->textColor() : black;
    const QColor backColor = text ? text->backgroundColor() : white;
    const QColor borderColor = text ? text->borderColor() : black;
    label.setAttribute(QStringLiteral("enabled"), (text ? text->enabled() : true) ? 1 : 0);
    label.setAttribute(QStringLiteral("width"), labelWidth);
    label.setAttribute(QStringLiteral("height"), labelHeight);
    label.setAttribute(QStringLiteral("textcolor"), colorText(textColor));
    label.setAttribute(QStringLiteral("background"), (text ? text->background() : true) ? 1 : 0);
    label.setAttribute(QStringLiteral("backgroundcolor"), colorText(backColor));
    label.setAttribute(QStringLiteral("bordercolor"), colorText(borderColor));
    label.setAttribute(QStringLiteral("textalpha"), alphaText(textColor));
    label.setAttribute(QStringLiteral("backgroundalpha"), alphaText(backColor));
    label.setAttribute(QStringLiteral("borderalpha"), alphaText(borderColor));
    label.setAttribute(QStringLiteral("border"), (text ? text->border() : true) ? 1 : 0);
    label.setAttribute(QStringLiteral("borderradius"), text ? text->borderRadius() : 1);
    label.setAttribute(QStringLiteral("wordwrap"), wordWrap ? 1 : 0);
    hotspots.appendChild(label);

    QDomElement polystyle = m_document.createElement(QStringLiteral("polystyle"));
    const QColor polyBack = style ? style->backgroundColor() : blueFill;
    const QColor polyBorder = style ? style->borderColor() : blue;
    polystyle.setAttribute(QStringLiteral("mode"), style ? style->viewMode() : 0);
    polystyle.setAttribute(QStringLiteral("backgroundcolor"), colorText(polyBack));
    polystyle.setAttribute(QStringLiteral("bordercolor"), colorText(polyBorder));
    polystyle.setAttribute(QStringLiteral("backgroundalpha"), alphaText(polyBack));
    polystyle.setAttribute(QStringLiteral("borderalpha"), alphaText(polyBorder));
    polystyle.setAttribute(QStringLiteral("handcursor"), (style ? style->handCursor() : true) ? 1 : 0);
    hotspots.appendChild(polystyle);

    QList<HlvConfigPanoramaHotspotItem *> items;
    FhPanoramaNodeSPtr master = project->masterNode();
    if (master && master->config() && master->config()->hotspots())
        items += master->config()->hotspots()->hotspotItems();
    // The master node's hotspots go into every node's list, ahead of the node's own. When the
    // master itself is written this step is skipped, or its hotspots would appear twice.
    if (node != master && node->config() && node->config()->hotspots())
        items += node->config()->hotspots()->hotspotItems();

    const QString imagePath = player ? player->hotspotImagePath() : QStringLiteral("images");
    const bool useAltitude = project->projectSettings() && project->projectSettings()->useNodeAltitude();
    // The pans of the ways on from each target node, entered from this node.
    QHash<const FhPanoramaNode *, QList<double>> onwardByTarget;

    for (HlvConfigPanoramaHotspotItem *item : items) {
        const int linkType = enumValue(FhEnumTable::HotspotLinkType, item->getString("linktype", QStringLiteral("unknown")), 0);
        const int subType = enumValue(FhEnumTable::HotspotLinkSubtype, item->getString("linksubtype", QStringLiteral("unknown")), 0);
        const QString url = item->url();
        QString urlOverride;
        QString target;
        // A link to a node the project lacks does nothing in the tour: the author hears of it.
        if (linkType == HotspotLinkNode && url.size() > 2 && url.startsWith(QLatin1Char('{')) && url.endsWith(QLatin1Char('}'))) {
            const QString to = url.mid(1, url.size() - 2);
            // The two go-back placeholders name no node of the project, so they raise no notice.
            // The notice shows the id without its braces: {node5} is reported as node5.
            if (to != QLatin1String("$(goback)") && to != QLatin1String("$goback") && !project->nodeById(url))
                addNotice(FhXmlTexts::exportText(FhXmlTexts::missingLinkTarget).arg(node->nodeId(), item->id(), to));
        }

        // Local files of image, video and PDF links go into the output.
        if ((linkType == HotspotLinkImage || linkType == HotspotLinkVideo || linkType == HotspotLinkPdf)
            && url.contains(QLatin1Char('.')) && !url.contains(QLatin1String("://"))) {
            // The dot and the missing :// pick out local files: plan.pdf is copied, while a web
            // address or a bare video id stays as it is.
            const QString source = project->expandFilename(url, false);
            QString folder = linkType == HotspotLinkImage ? imagePath : QLatin1String(FhXmlTexts::mediaFolder);
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
            // The name is settled before the copy because ownOutputName() may alter it: if another
            // source already holds plan.pdf in that folder, this one becomes plan-1.pdf. The copy,
            // the localized reference and the url attribute all have to use the same result.
            urlOverride = ownOutputName(folder, source, item->safeUrl());
            copyOutputFile(source, urlOverride, true);
            localizeFileReference(url, urlOverride, folder);
        }
        // With a player output but no skin file, the hotspot's skin id selects an embedding
        // address, into which url is put as stored. This replaces a copied file name set above.
        if (linkType == HotspotLinkVideo && player && player->skinFile().isEmpty()) {
            if (item->skinId().contains(QLatin1String("youtube")))
                urlOverride = QString::fromLatin1(FhXmlTexts::youtubeEmbed).arg(url);
            if (item->skinId().contains(QLatin1String("vimeo")))
                urlOverride = QString::fromLatin1(FhXmlTexts::vimeoEmbed).arg(url);
        }

        const QString storedTarget = item->target();
        // The editor and automatic linking store the short forms, older projects the long ones.
        const bool forward = storedTarget == QLatin1String("$(fwd)") || storedTarget == QLatin1String("$fwd");
        const bool backward = storedTarget == QLatin1String("$(bwd)") || storedTarget == QLatin1String("$bwd");
        // A forward or backward target of a node link is worked out into a view; any other target
        // is passed on as stored. If the target node is not found, target stays empty.
        if (linkType == HotspotLinkNode && (forward || backward)) {
            // Takes the id out of its braces, {node5} giving node5. The length test keeps the
            // count from going negative.
            FhPanoramaNodeSPtr targetNode = url.size() >= 2 ? project->nodeById(url.mid(1, url.size() - 2)) : FhPanoramaNodeSPtr();
            if (targetNode && targetNode->config()) {
                HlvConfigPanoramaViewingparameter *tvp = targetNode->config()->viewingparameter();
                // Added to both kinds of bearing below, since the result is compared with the pans
                // of the target's links and so has to be a pan of the target too.
                const double northOffset = targetNode->panNorth();
                bool haveAngle = false;
                double angle = 0.0;
                // The direction comes from the first floor plan on which both nodes have
                // coordinates, else from latitude and longitude. If neither is there, the target's
                // own start view is used.
                if (master && master->config() && master->config()->floorplans()) {
                    for (HlvConfigPanoramaFloorplanItem *plan : master->config()->floorplans()->floorplans()) {
                        HlvConfigPanoramaFloorplanCoordinates *from = coordinatesOn(node, plan->id());
                        HlvConfigPanoramaFloorplanCoordinates *to = coordinatesOn(targetNode, plan->id());
                        if (from && to) {
                            angle = angleBetweenPoints(QPoint(from->x(), from->y()), QPoint(to->x(), to->y()),
                                                       plan->floorplanNorth()) + northOffset;
                            haveAngle = true;
                            break;
                        }
                    }
                }
                HlvConfigPanoramaUserdata *fromData = node->config() ? node->config()->userdata() : nullptr;
                HlvConfigPanoramaUserdata *toData = targetNode->config()->userdata();
                // All four texts have to be filled in; one empty coordinate is enough to give up
                // on the bearing.
                if (!haveAngle && fromData && toData && !fromData->latitude().isEmpty() && !fromData->longitude().isEmpty()
                    && !toData->latitude().isEmpty() && !toData->longitude().isEmpty()) {
                    angle = nodeBearing(node, targetNode) + northOffset;
                    haveAngle = true;
                }
                // Stays empty for a backward link, so arrivalPan() hands that link's pan back as
                // it is.
                QList<double> onward;
                if (forward) {
                    // Once per target node: each link walked all of its target's
                    // hotspots, so N links into a node of N hotspots took N * N steps.
                    auto known = onwardByTarget.constFind(targetNode.data());
                    // The stored pans depend on the target alone, as the node it is entered from
                    // is the same throughout this call. The keys are bare pointers that keep no
                    // node alive, so the table should stay local to the call.
                    if (known == onwardByTarget.constEnd())
                        known = onwardByTarget.insert(targetNode.data(), onwardLinkPans(targetNode, node->nodeId()));
                    onward = *known;
                }
                // No direction is known, so the target's start view is taken, its pan moved to the
                // nearest link if none is in reach. Start pan 0, tilt 5, field of view 90 and a
                // single onward link at 50 give 50/5/90. Without viewing parameters target stays
                // empty.
                if (!haveAngle && tvp) {
                    const double fov = tvp->fov()->start();
                    target = QStringLiteral("%1/%2/%3").arg(
                        shortest(arrivalPan(tvp->pan()->start(), onward, arrivalReach * fov)),
                        shortest(tvp->tilt()->start()), shortest(fov));
                }
                if (haveAngle) {
                    // A backward link arrives looking the opposite way: 200 + 180 = 380 is brought
                    // down to 20.
                    if (backward) {
                        angle += 180.0;
                        while (angle >= 360.0)
                            angle -= 360.0;
                    }
                    // Going on in the same direction, unless it leads away from every way on.
                    // At the zoom of the node's start view, as a thumbnail or a deep link
                    // arrives: a fixed zoom may be closer than the picture allows.
                    const double fov = tvp ? tvp->fov()->start() : 90.0;
                    angle = arrivalPan(angle, onward, arrivalReach * fov);
                    // The tilt is level here, not that of the start view. A direction of 20 with a
                    // field of view of 70 and a link at 40 is kept, as 20 lies within the reach of
                    // 24.5, and gives 20/0/70.
                    target = QStringLiteral("%1/0/%2").arg(shortest(angle), shortest(fov));
                }
            }
        } else {
            target = storedTarget;
        }
        // A web link without a target opens in a new window or tab; a target stored by the author
        // is kept.
        if (target.isEmpty() && linkType == HotspotLinkUrl)
            target = QStringLiteral("_blank");

        const int itemType = item->itemType();
        // An item that is neither point nor polygon gets no element, though a local file it links
        // to has been copied by now.
        if (itemType == HotspotItemPoint) {
            // Set once an element is really made, for hotspotsWritten() to report. This method
            // does not clear it.
            m_hotspotsWritten = true;
            QDomElement hotspot = m_document.createElement(QStringLiteral("hotspot"));
            hotspot.setAttribute(QStringLiteral("id"), item->id());
            hotspot.setAttribute(QStringLiteral("skinid"),
                                 item->skinId().isEmpty() ? hotspotDefaultSkinId(linkType, subType) : item->skinId());
            const double pan = item->position() ? item->position()->pan() : 0.0;
            const double tilt = item->position() ? item->position()->tilt() : 0.0;
            QString title = item->title();
            QString description = item->description();
            if (linkType == HotspotLinkNode) {
                FhPanoramaNodeSPtr targetNode = project->nodeById(url);
                if (targetNode && !url.isEmpty()) {
                    // The target node's values go in first and this node's only after the branch,
                    // so a variable both nodes know describes the place the link leads to.
                    title = targetNode->expandVariables(withVisitorTitle(title, targetNode));
                    description = targetNode->expandVariables(description);
                }
                double distance = item->distance();
                // The automatic distance needs a location on both nodes; otherwise the stored
                // distance stands.
                if (item->distanceAuto() && targetNode && !url.isEmpty() && node->hasGeoLocation()
                    && targetNode->hasGeoLocation()) {
                    const FhGeoPosition from = node->geoLocation();
                    const FhGeoPosition to = targetNode->geoLocation();
                    // The result is multiplied by 1000, so 0.25 is written as 250. The project's
                    // altitude setting decides which of the two measures is taken.
                    distance = 1000.0 * (useAltitude ? from.distance3dTo(to) : from.distanceTo(to));
                }
                // A distance of 0 or less is left out instead of being written as 0.
                if (distance > 0)
                    hotspot.setAttribute(QStringLiteral("distance"), g6(distance));
            }
            title = node->expandVariables(title);
            description = node->expandVariables(description);
            hotspot.setAttribute(QStringLiteral("pan"), g6(pan));
            hotspot.setAttribute(QStringLiteral("tilt"), g6(tilt));
            hotspot.setAttribute(QStringLiteral("title"), title);
            hotspot.setAttribute(QStringLiteral("description"), description);
            hotspot.setAttribute(QStringLiteral("url"), urlOverride.isEmpty() ? url : urlOverride);
            hotspot.setAttribute(QStringLiteral("target"), target);
            if (!item->customImage().isEmpty()) {
                const QString source = project->expandFilename(item->customImage(), false);
                // The customimage attribute has to carry this name and not the stored one, as a
                // clash with another source may have changed it.
                const QString output =
                    ownOutputName(QLatin1String(FhXmlTexts::mediaFolder), source, item->urlSafeCustomImage());
                copyOutputFile(source, output, true);
                const double fov = item->position() ? item->position()->fov() : 100.0;
                hotspot.setAttribute(QStringLiteral("customimage"), output);
                hotspot.setAttribute(QStringLiteral("customimagewidth"), item->width());
                hotspot.setAttribute(QStringLiteral("customimageheight"), item->height());
                hotspot.setAttribute(QStringLiteral("use3D"), item->use3D() ? 1 : 0);
                hotspot.setAttribute(QStringLiteral("fov"), fov);
                // The distance at which an image of this width just fills the field of view: half
                // the width over the tangent of half the angle. Width 200 at 90 degrees gives 100
                // / tan 45 = 100. The factor M_PI / 180 is there because tan() takes radians.
                hotspot.setAttribute(QStringLiteral("distance3D"),
                                     g6(item->width() * 0.5 / std::tan(fov * 0.5 * M_PI / 180.0)));
            }
            writeHotspotPropertyValues(item, hotspot);
            hotspots.appendChild(hotspot);
        } else if (itemType == HotspotItemPoly) {
            m_hotspotsWritten = true;
            QDomElement poly = m_document.createElement(QStringLiteral("polyhotspot"));
            poly.setAttribute(QStringLiteral("id"), item->id());
            QString title = item->title();
            QString description = item->description();
            if (linkType == HotspotLinkNode && !url.isEmpty()) {
                FhPanoramaNodeSPtr targetNode = project->nodeById(url);
                if (targetNode) {
                    // A polygon's text is replaced only when it consists of the placeholder alone.
                    // Unlike a point hotspot's text it is not run through expandVariables(), so a
                    // placeholder within a longer title stays as typed.
                    if (title == QLatin1String("$ut") || title == QLatin1String("$(ut)"))
                        title = visitorTitle(targetNode);
                    if (description == QLatin1String("$ud") || description == QLatin1String("$(ud)"))
                        description = targetNode->userdataValue(FhPanoramaNode::FieldDescription, true);
                }
            }
            poly.setAttribute(QStringLiteral("title"), title);
            poly.setAttribute(QStringLiteral("description"), description);
            poly.setAttribute(QStringLiteral("url"), urlOverride.isEmpty() ? url : urlOverride);
            poly.setAttribute(QStringLiteral("target"), target);
            HlvConfigPanoramaPolyHotspot *polygon = item->polygon();
            // A polygon on default colours gets no colour attributes of its own; the defaults are
            // those in the polystyle element.
            if (polygon && !polygon->useDefaultColor()) {
                poly.setAttribute(QStringLiteral("backgroundcolor"), colorText(polygon->backgroundColor()));
                poly.setAttribute(QStringLiteral("bordercolor"), colorText(polygon->borderColor()));
                poly.setAttribute(QStringLiteral("backgroundalpha"), alphaText(polygon->backgroundColor()));
                poly.setAttribute(QStringLiteral("borderalpha"), alphaText(polygon->borderColor()));
            }
            // The outline goes out in one form only: the stored string when there is one, else the
            // vertices one by one. A hotspot without a polygon still gets its element, just with
            // no outline.
            if (polygon && polygon->polyString().isEmpty()) {
                for (HlvConfigPanoramaPosition *vertex : polygon->vertexViews()) {
                    QDomElement v = m_document.createElement(QStringLiteral("vertex"));
                    v.setAttribute(QStringLiteral("pan"), g6(vertex->pan()));
                    v.setAttribute(QStringLiteral("tilt"), g6(vertex->tilt()));
                    poly.appendChild(v);
                }
            } else if (polygon) {
                QDomElement ps = m_document.createElement(QStringLiteral("polystring"));
                ps.appendChild(m_document.createTextNode(polygon->polyString()));
                poly.appendChild(ps);
            }
            writeHotspotPropertyValues(item, poly);
            hotspots.appendChild(poly);
        }
    }

    panorama.appendChild(hotspots);
    // The handle still refers to the element just appended, so these attributes reach the
    // document. They repeat the label's size and wrapping on the parent element and have to agree
    // with it, which is why both use the same three variables.
    hotspots.setAttribute(QStringLiteral("width"), labelWidth);
    hotspots.setAttribute(QStringLiteral("height"), labelHeight);
    hotspots.setAttribute(QStringLiteral("wordwrap"), wordWrap ? 1 : 0);
    return hotspots;
}
