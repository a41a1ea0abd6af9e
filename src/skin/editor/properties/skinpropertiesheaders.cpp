/*
 * Decides which section headers are open and applies each change through expandForced(). The order
 * of m_headers gives meaning to "first", "previous" and "next", while m_solo limits what opening a
 * section does to the others. showOnly() also keeps the earlier open positions, so a second call
 * can bring them back.
 */
#include "skinpropertiesheaders.h"

#include "fhcollapseheader.h"

namespace {

// A forced open shows the body only while the header itself is shown, so a
// hidden section never leaves its controls on screen.
void expandForced(FhCollapseHeader *h, bool open)
{
    h->setExpanded(open, !h->isHidden() || !open);
}

} // namespace

SkinPropertiesHeaders::SkinPropertiesHeaders(QWidget *panel, const QList<FhCollapseHeader *> &headers)
    : QObject(panel), m_panel(panel), m_headers(headers)
{
}

void SkinPropertiesHeaders::setSoloMode(bool v)
{
    m_solo = v;
    emit soloModeChanged(v);
    if (!v)
        return;
    bool kept = false;
    for (FhCollapseHeader *h : std::as_const(m_headers)) {
        if (!h->isExpanded())
            continue;
        if (!kept)
            kept = true;
        else
            expandForced(h, false);
    }
}

void SkinPropertiesHeaders::takeSoloMode(bool v)
{
    // Unlike setSoloMode(), this leaves open sections as they are and just records and announces
    // the mode.
    m_solo = v;
    emit soloModeChanged(v);
}

void SkinPropertiesHeaders::headerToggled(FhCollapseHeader *source, bool open)
{
    if (!open || !m_solo)
        return;
    for (FhCollapseHeader *h : std::as_const(m_headers))
        expandForced(h, h == source);
}

void SkinPropertiesHeaders::open(FhCollapseHeader *header)
{
    if (!header)
        return;
    expandForced(header, true);
    if (m_solo) {
        for (FhCollapseHeader *h : std::as_const(m_headers))
            expandForced(h, h == header);
    }
}

void SkinPropertiesHeaders::toggleAllOpen(bool open)
{
    // Several open sections contradict solo mode, so the mode is given up before they open.
    if (open && m_solo) {
        emit soloModeChanged(false);
        m_solo = false;
    }
    for (FhCollapseHeader *h : std::as_const(m_headers)) {
        if (h->isVisibleTo(m_panel))
            expandForced(h, open);
    }
}

void SkinPropertiesHeaders::showPrevNext(bool next)
{
    QList<FhCollapseHeader *> shown;
    for (FhCollapseHeader *h : std::as_const(m_headers)) {
        if (h->isVisibleTo(m_panel))
            shown << h;
    }
    const int n = int(shown.size());
    // Positions count from 1 among the shown headers, and 0 means none is open. If several are
    // open, this call just closes all but the first and does not step.
    int p = 0;
    bool closed = false;
    for (int i = 0; i < n; ++i) {
        if (!shown[i]->isExpanded())
            continue;
        if (p == 0) {
            p = i + 1;
        } else {
            expandForced(shown[i], false);
            closed = true;
        }
    }
    if (closed || n == 0)
        return;
    // Stepping wraps around. With four shown headers, next goes from 2 to 3 and from 4 to 1, and
    // previous goes from 1 to 4.
    int k = 0;
    if (next)
        k = (p >= 1 && p < n) ? p + 1 : 1;
    else if (p >= 2)
        k = p - 1;
    else if (p == 1)
        k = n;
    for (int i = 0; i < n; ++i)
        expandForced(shown[i], i + 1 == k);
}

void SkinPropertiesHeaders::showOnly(FhCollapseHeader *target)
{
    QList<FhCollapseHeader *> visible;
    int open = 0;
    for (FhCollapseHeader *h : std::as_const(m_headers)) {
        if (!h->isHidden()) {
            visible << h;
            if (h->isExpanded())
                ++open;
        }
    }
    // Target already stands alone, so this is the second call. If 1 and 3 were open before target
    // 4 was shown alone, they reopen now and 4 closes.
    if (open == 1 && target->isExpanded()) {
        for (int i = 0; i < visible.size(); ++i)
            expandForced(visible[i], m_rememberedOpen.contains(i + 1));
        return;
    }
    m_rememberedOpen.clear();
    for (int i = 0; i < visible.size(); ++i) {
        if (visible[i]->isExpanded())
            m_rememberedOpen << i + 1;
        expandForced(visible[i], false);
    }
    expandForced(target, true);
}
