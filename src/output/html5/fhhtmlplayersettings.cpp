/*
 * Turns the HTML output item's player settings into child elements of one node's panorama element.
 * A single pass reads the item through the writer, creates each element in the writer's document
 * and appends it. Autorotation, sound transition, fly-in and VR appear only when enabled, so a
 * missing element stands for a disabled feature, while the control element is added whenever there
 * is an HTML item. Animation settings are handed back to the writer, and depend on the master node
 * rather than on the node being written.
 */
#include "fhhtmlplayersettings.h"

#include "fhhtmlpanorama.h"

#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"

namespace {

// The 'f' format keeps trailing zeros and never switches to an exponent, and QString::number
// ignores the user's locale: 0.4 with three decimals is "0.400", with a point everywhere.
QString fixedDecimals(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Gives switches as the numbers 1 and 0, so the attributes never hold "true" or "false".
int flag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

FhHtmlPlayerSettings::FhHtmlPlayerSettings(FhHtmlPanorama &writer)
    : m_writer(writer)
{
}

// The element is passed by value, but a QDomElement is a handle to a shared node, so what is
// appended here lands in the caller's tree. Without an HTML item the panorama element stays as it
// was.
void FhHtmlPlayerSettings::write(QDomElement panorama, FhPanoramaNodeSPtr node)
{
    if (!m_writer.m_html)
        return;
    HlvConfigPanoramaOutputHtmlCssAutorotate *autorotate = m_writer.m_html->autorotate();
    if (autorotate && autorotate->enabled()) {
        // A new element has no parent and shows up in the output only once appended, so the
        // attributes can be filled in first. It comes from the writer's document, the same one for
        // every block here.
        QDomElement e = m_writer.m_document.createElement(QStringLiteral("autorotate"));
        // Constant, since the block is entered only when the feature is enabled.
        e.setAttribute(QStringLiteral("enabled"), flag(true));
        // Speeds and angles of this element carry three decimals, delays two: a delay of 5 is
        // written as "5.00".
        e.setAttribute(QStringLiteral("speed"), fixedDecimals(autorotate->speed(), 3));
        e.setAttribute(QStringLiteral("delay"), fixedDecimals(autorotate->delay(), 2));
        e.setAttribute(QStringLiteral("nodedelay"), fixedDecimals(autorotate->nodeDelay(), 2));
        e.setAttribute(QStringLiteral("noderandom"), flag(autorotate->nodeRandom()));
        e.setAttribute(QStringLiteral("nodefilter"), autorotate->nodeFilter());
        e.setAttribute(QStringLiteral("returntohorizon"), fixedDecimals(autorotate->returnToHorizon(), 3));
        e.setAttribute(QStringLiteral("horizonfromdefview"), flag(autorotate->horizonFromDefView()));
        e.setAttribute(QStringLiteral("startloaded"), flag(autorotate->afterLoaded()));
        e.setAttribute(QStringLiteral("useanimation"), flag(autorotate->useAnimation()));
        panorama.appendChild(e);
    }
    HlvConfigPanoramaOutputSoundsTransition *sounds = m_writer.m_html->soundsTransition();
    if (sounds && sounds->enabled()) {
        QDomElement e = m_writer.m_document.createElement(QStringLiteral("soundstransition"));
        e.setAttribute(QStringLiteral("enabled"), flag(true));
        // The cast selects the double overload of setAttribute, which writes the number without
        // padding it to a fixed count of decimals as fixedDecimals does.
        e.setAttribute(QStringLiteral("transitiontime"), double(sounds->transitionTime()));
        e.setAttribute(QStringLiteral("crossfade"), flag(sounds->crossFade()));
        panorama.appendChild(e);
    }
    HlvConfigPanoramaOutputFlyInTransition *flyIn = m_writer.m_html->flyInTransition();
    if (flyIn && flyIn->enabled()) {
        QDomElement e = m_writer.m_document.createElement(QStringLiteral("flyintransition"));
        e.setAttribute(QStringLiteral("enabled"), flag(true));
        e.setAttribute(QStringLiteral("speed"), fixedDecimals(flyIn->speed(), 2));
        panorama.appendChild(e);
    }

    // The writer holds the project weakly. If it is already gone, the master stays null and the
    // animation settings are skipped, while the rest is still written.
    HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
    FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    // The master node decides for all nodes: once it has an animation, the settings are written
    // for this node too, even if the node has none itself. The configuration may be null and is
    // tested before its list is read.
    if (master && master->config() && !master->config()->animations().isEmpty())
        m_writer.writeAnimationSettings(node, panorama);

    // No switch guards this element, so every setting in it is written out, including those that
    // are off.
    QDomElement control = m_writer.m_document.createElement(QStringLiteral("control"));
    control.setAttribute(QStringLiteral("sensitivity"), m_writer.m_html->sensitivity());
    control.setAttribute(QStringLiteral("simulatemass"), flag(m_writer.m_html->massSimulation()));
    control.setAttribute(QStringLiteral("rubberband"), flag(m_writer.m_html->rubberBand()));
    control.setAttribute(QStringLiteral("zoomcentercursor"), flag(m_writer.m_html->zoomCenterCursor()));
    control.setAttribute(QStringLiteral("lockedmouse"), flag(m_writer.m_html->locked()));
    control.setAttribute(QStringLiteral("lockedkeyboard"), flag(m_writer.m_html->keyboardLocked()));
    control.setAttribute(QStringLiteral("lockedkeyboardzoom"), flag(m_writer.m_html->keyboardZoomLocked()));
    control.setAttribute(QStringLiteral("lockedwheel"), flag(m_writer.m_html->lockedWheel()));
    control.setAttribute(QStringLiteral("invertwheel"), flag(m_writer.m_html->invertWheel()));
    control.setAttribute(QStringLiteral("speedwheel"), double(m_writer.m_html->speedWheel()));
    control.setAttribute(QStringLiteral("dblclickfullscreen"), flag(m_writer.m_html->dblclickFullscreen()));
    control.setAttribute(QStringLiteral("invertcontrol"), flag(m_writer.m_html->invertControl()));
    control.setAttribute(QStringLiteral("contextfullscreen"), flag(m_writer.m_html->fullscreenContext()));
    control.setAttribute(QStringLiteral("contextvr"), flag(m_writer.m_html->vrContext()));
    control.setAttribute(QStringLiteral("contextprojections"), flag(m_writer.m_html->projectionsContext()));
    control.setAttribute(QStringLiteral("hideabout"), flag(m_writer.m_html->hideAboutBox()));
    // One child per link, in the order of the list; with no links the control element simply has
    // no children.
    for (HlvConfigPanoramaOutputMenuLink *link : m_writer.m_html->menuLinks()) {
        QDomElement e = m_writer.m_document.createElement(QStringLiteral("menulink"));
        e.setAttribute(QStringLiteral("text"), link->text());
        e.setAttribute(QStringLiteral("url"), link->url());
        control.appendChild(e);
    }
    panorama.appendChild(control);

    // May be null like the other optional groups, so the pointer is tested before its switch.
    HlvConfigPanoramaOutputHtmlCssWebVR *vr = m_writer.m_html->webvr();
    if (vr && vr->enabled()) {
        QDomElement e = m_writer.m_document.createElement(QStringLiteral("vr"));
        e.setAttribute(QStringLiteral("toggleskinbutton"), flag(vr->toggleSkinButton()));
        panorama.appendChild(e);
    }
}
