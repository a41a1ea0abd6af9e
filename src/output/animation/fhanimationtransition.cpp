/*
 * Blends an incoming picture over an outgoing one at progress p, where 0 shows the outgoing and 1
 * the incoming. blendTransition turns the images into QImages, blend picks the effect by type, and
 * the result ends up in the outgoing picture. Dissolve and dip work by painter opacity, while
 * wipes and irises compute an alpha for each pixel and share drawMasked. Their geometry runs past
 * the picture by the soft edge, so that the fade has left it at p = 1.
 */
#include "fhanimationtransition.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramaoutputtransition.h"

#include <QPainter>
#include <cmath>

namespace {

// Alpha of a pixel d pixels inside the covered edge; a hard edge (s = 0)
// covers fully.
int edgeAlpha(int d, int s)
{
    // Returned early to avoid dividing by zero. Otherwise alpha rises from 0 at the edge to 255 at
    // s pixels inside: d = 5 with s = 20 gives 63.
    if (s == 0)
        return 255;
    const double v = double(float(d) / float(s)) * 255.0;
    return int(std::min(v, 255.0));
}

// Rewrites the alpha channel of image by alphaAt(column, row), draws it and
// ends the painter.
template <typename AlphaAt>
void drawMasked(QPainter *painter, QImage *image, AlphaAt alphaAt)
{
    // This format keeps colour unmultiplied with alpha in the top byte, so alpha can be replaced
    // without touching the colour. A null image has no rows and draws nothing.
    if (image->format() != QImage::Format_ARGB32)
        *image = image->convertToFormat(QImage::Format_ARGB32);
    const int w = image->width();
    const int h = image->height();
    for (int j = 0; j < h; ++j) {
        auto *row = reinterpret_cast<QRgb *>(image->scanLine(j));
        for (int i = 0; i < w; ++i)
            row[i] = (row[i] & 0x00ffffffu) | (quint32(alphaAt(i, j)) << 24);
    }
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(0, 0, *image);
    painter->end();
}

} // namespace

FhAnimationTransition::Settings FhAnimationTransition::settingsOf(const HlvConfigPanoramaOutputTransition *t,
                                                                  int randomWipe)
{
    Settings s;
    // Without a transition the default settings stay, apart from the random wipe. A negative soft
    // edge counts as a hard one.
    if (t) {
        s.type = t->transitionType();
        s.color = t->transitionColor();
        s.softEdge = std::max(0, t->softEdge());
    }
    s.randomWipe = randomWipe;
    return s;
}

// Leaves frame untouched when there is no outgoing picture; a missing incoming one passes as a
// null image. The blend works at 8 bits per channel, and the result is stored with the outgoing
// image's channel size.
void FhAnimationTransition::blendTransition(const Settings &settings, FhImageSPtr incoming, FhImageSPtr outgoing,
                                            double p, FhImageSPtr frame)
{
    if (!outgoing || !frame)
        return;
    QImage oq = outgoing->isEmpty() ? QImage() : outgoing->toQImage().convertToFormat(QImage::Format_ARGB32);
    const QImage iq = (!incoming || incoming->isEmpty())
        ? QImage() : incoming->toQImage().convertToFormat(QImage::Format_ARGB32);
    if (oq.isNull())
        return;
    blend(settings, iq, oq, p);
    frame->fromQImage(oq, outgoing->bytesPerChannel());
}

void FhAnimationTransition::blend(const Settings &settings, const QImage &incoming, QImage &outgoing, double p)
{
    // Must come before the painter opens, since an image cannot be replaced while it is being
    // painted on.
    if (outgoing.format() != QImage::Format_ARGB32)
        outgoing = outgoing.convertToFormat(QImage::Format_ARGB32);
    QImage iq = incoming.isNull() ? QImage() : incoming.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&outgoing);
    const int s = settings.softEdge;
    switch (settings.type) {
    case TransitionCrossDissolve:
        painter.setOpacity(p);
        if (!iq.isNull())
            painter.drawImage(0, 0, iq);
        break;
    case TransitionDipToColor:
        // The colour is full at p = 0.5 and the incoming picture fades in over it: p = 0.25 gives
        // half colour, p = 0.75 half incoming.
        painter.setOpacity(std::min(2.0 * p, 1.0));
        painter.fillRect(QRect(0, 0, iq.width(), iq.height()), settings.color);
        painter.setOpacity(std::max(2.0 * (p - 0.5), 0.0));
        if (!iq.isNull())
            painter.drawImage(0, 0, iq);
        break;
    case TransitionIrisRound:
    case TransitionIrisRoundCenter:
        irisRound(p, &painter, &iq, s);
        break;
    case TransitionIrisRectangular:
    case TransitionIrisRectangularCenter:
        irisRectangle(p, &painter, &iq, s);
        break;
    case TransitionWipeLeftRight:
        wipeLeftRight(p, &painter, &iq, s);
        break;
    case TransitionWipeRightLeft:
        wipeRightLeft(p, &painter, &iq, s);
        break;
    case TransitionWipeTopBottom:
        wipeTopBottom(p, &painter, &iq, s);
        break;
    case TransitionWipeBottomTop:
        wipeBottomTop(p, &painter, &iq, s);
        break;
    // Types without a case of their own land here too; with randomWipe 0 the outgoing picture
    // stays as it is.
    default:
        switch (settings.randomWipe) {
        case 1: wipeLeftRight(p, &painter, &iq, s); break;
        case 2: wipeRightLeft(p, &painter, &iq, s); break;
        case 3: wipeTopBottom(p, &painter, &iq, s); break;
        case 4: wipeBottomTop(p, &painter, &iq, s); break;
        default: break;
        }
        break;
    }
    // The masked effects have ended the painter already; dissolve and dip have not.
    if (painter.isActive())
        painter.end();
}

// The edge travels width plus s. With width 1000, s = 100 and p = 0.5 it is at 550: columns up to
// 450 are fully covered and fade out towards 550.
void FhAnimationTransition::wipeLeftRight(double p, QPainter *painter, QImage *iq, int s)
{
    const int e = int((iq->width() + s) * p);
    drawMasked(painter, iq, [&](int i, int) { return i <= e ? edgeAlpha(e - i, s) : 0; });
}

// Mirrors the left-to-right wipe: the same numbers put the edge at 450, with full cover from
// column 550 on.
void FhAnimationTransition::wipeRightLeft(double p, QPainter *painter, QImage *iq, int s)
{
    const int e = int(iq->width() - (iq->width() + s) * p);
    drawMasked(painter, iq, [&](int i, int) { return i >= e ? edgeAlpha(i - e, s) : 0; });
}

void FhAnimationTransition::wipeTopBottom(double p, QPainter *painter, QImage *iq, int s)
{
    const int e = int((iq->height() + s) * p);
    drawMasked(painter, iq, [&](int, int j) { return j <= e ? edgeAlpha(e - j, s) : 0; });
}

void FhAnimationTransition::wipeBottomTop(double p, QPainter *painter, QImage *iq, int s)
{
    const int e = int(iq->height() - (iq->height() + s) * p);
    drawMasked(painter, iq, [&](int, int j) { return j >= e ? edgeAlpha(j - e, s) : 0; });
}

// The radius grows to half the diagonal plus s, so the corners are covered at the end. For 800 x
// 600, s = 100 and p = 0.5 it is 300, with full cover within 200 pixels of the centre.
void FhAnimationTransition::irisRound(double p, QPainter *painter, QImage *iq, int s)
{
    const int w = iq->width();
    const int h = iq->height();
    const float diagonal = std::sqrt(float(w) * float(w) + float(h) * float(h));
    const int r = int(int(diagonal * 0.5f + s) * p);
    drawMasked(painter, iq, [&](int i, int j) {
        const double dy = h / 2 - j;
        const double dx = w / 2 - i;
        const int f = int(std::sqrt(dy * dy + dx * dx));
        return r >= f ? edgeAlpha(r - f, s) : 0;
    });
}

// The rectangle grows from the centre to the picture plus s on each side. For 800 x 600, s = 100
// and p = 0.5 it spans columns 150 to 649 and rows 100 to 499.
void FhAnimationTransition::irisRectangle(double p, QPainter *painter, QImage *iq, int s)
{
    const int w = iq->width();
    const int h = iq->height();
    const int left = int(w * 0.5 - (w + 2 * s) * 0.5 * p);
    const int top = int(h * 0.5 - (h + 2 * s) * 0.5 * p);
    const int width = int((2 * s + w) * p);
    const int height = int((2 * s + h) * p);
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    drawMasked(painter, iq, [&](int i, int j) {
        if (i < left || i > right || j < top || j > bottom)
            return 0;
        // The nearest edge decides, which keeps the corners soft: in that example pixel (170, 300)
        // is 20 inside the left edge and gets 51.
        return std::min(std::min(edgeAlpha(i - left, s), edgeAlpha(right - i, s)),
                        std::min(edgeAlpha(j - top, s), edgeAlpha(bottom - j, s)));
    });
}
