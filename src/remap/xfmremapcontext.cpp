/*
 * Holds the state of one remap and shares its destination out as blocks. Images, sizes and steps
 * are set first; fitBlocksTo may then choose a finer block size, splitIntoBlocks fixes the block
 * rectangle and creates the cursor, and processBlocks draws until the cursor runs out. The block
 * size has to be settled before the split, because the rectangle counts blocks of that size. The
 * same chain is walked forwards for pixels and backwards to estimate which blocks a source can
 * reach.
 */
#include "xfmremapcontext.h"

#include "resamplingfilter.h"
#include "xfmremapworker.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

XfmRemapContext::XfmRemapContext()
{
    buildFilterTable();
}

XfmRemapContext::~XfmRemapContext()
{
    clear();
}

void XfmRemapContext::buildFilterTable()
{
    // The remapper always resamples with Catmull-Rom (filter 11).
    ResamplingKernel kernel = nullptr;
    float support = 2.0f;
    resamplingFilter(11, &kernel, &support);
    // There is one row more than there are phases, so that a position rounded up to t = 1 still
    // has weights. Phase 0 gives (0, 1, 0, 0), the middle phase (-0.0625, 0.5625, 0.5625, -0.0625)
    // and the last (0, 0, 1, 0).
    m_filterTable.resize(size_t(FilterPhases + 1) * FilterTaps);
    for (int p = 0; p <= FilterPhases; ++p) {
        const float t = float(p) / float(FilterPhases);
        float *w = &m_filterTable[size_t(p) * FilterTaps];
        w[0] = kernel(-1.0f - t, support);
        w[1] = kernel(-t, support);
        w[2] = kernel(1.0f - t, support);
        w[3] = kernel(2.0f - t, support);
        // The kernel sums to 1 at every phase; make the rounded table do so
        // too, so that a window inside the image needs no normalisation.
        const float sum = w[0] + w[1] + w[2] + w[3];
        for (int k = 0; k < FilterTaps; ++k)
            w[k] /= sum;
    }
}

void XfmRemapContext::addAction(XfmRemapActionUPtr action)
{
    if (!action)
        return;
    action->setContext(this);
    // From here the raw pointer belongs to m_actions and is deleted in clear().
    m_actions.push_back(action.release());
}

// Deletes the steps and resets placement, aspects and flags. The images, the two sizes, the block
// shift and the cursor are kept.
void XfmRemapContext::clear()
{
    for (XfmRemapAction *action : m_actions)
        delete action;
    m_actions.clear();
    m_placement = HlvCropPlacement();
    m_sourceAspect = 1.0f;
    m_destinationAspect = 1.0f;
    m_sourceWrap = false;
    m_destinationWrap = false;
    m_references.store(0);
    m_limitSource = false;
}

void XfmRemapContext::setSourceImage(int index, FhImageSPtr image, bool force)
{
    if (index < 0 || index >= DestinationBase)
        return;
    m_images[size_t(index)] = image;
    // A null image empties the source size, so the next image set will define it even without
    // force.
    if (!image) {
        m_sourceSize = QSize(0, 0);
        return;
    }
    // Otherwise the first image decides the size and aspect, and further faces leave them alone.
    if (force || m_sourceSize.isEmpty()) {
        m_sourceSize = QSize(image->width(), image->height());
        m_sourceAspect = image->height() > 0 ? float(image->width()) / float(image->height()) : 1.0f;
    }
}

// Replaces the size taken from the picture by that of the whole panorama, so it has to follow any
// forced setSourceImage, which would put the picture's own size back. An invalid placement is
// stored but changes no size.
void XfmRemapContext::setSourcePlacement(const HlvCropPlacement &placement)
{
    m_placement = placement;
    if (!placement.isValid())
        return;
    m_sourceSize = placement.full;
    m_sourceAspect = float(placement.full.width()) / float(placement.full.height());
}

void XfmRemapContext::setDestinationImage(int index, FhImageSPtr image)
{
    if (index < 0 || index >= DestinationBase)
        return;
    m_images[size_t(DestinationBase + index)] = image;
    if (image)
        setDestinationSize(QSize(image->width(), image->height()));
}

void XfmRemapContext::setDestinationSize(QSize size)
{
    m_destinationSize = size;
    m_destinationAspect = size.height() > 0 ? float(size.width()) / float(size.height()) : 1.0f;
}

float XfmRemapContext::sourceScale() const
{
    // The state is passed by reference through the steps, so each knows which stage it is scaling;
    // the steps must be asked in chain order. An empty chain gives 1.
    int state = XfmStateDestination;
    float product = 1.0f;
    for (const XfmRemapAction *action : m_actions)
        product *= action->resolutionScale(state);
    return product;
}

bool XfmRemapContext::walkForward(XfmPixelState &pixel) const
{
    for (const XfmRemapAction *action : m_actions)
        if (!action->apply(pixel))
            return false;
    return true;
}

bool XfmRemapContext::walkBackward(XfmPixelState &pixel) const
{
    // The last step is undone first: source projection, rotation, then destination projection.
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it)
        if (!(*it)->applyReverse(pixel))
            return false;
    return true;
}

void XfmRemapContext::fitBlocksTo(int workers)
{
    const int faces = !m_actions.empty() && m_actions.front()->isCubeMap() ? 6 : 1;
    m_blockShift = BlockShift;
    // Aims at four blocks per worker, counting all six faces of a cube map. For 1024 x 512 and 8
    // workers the target is 32: shift 9 gives 2 blocks, shift 8 gives 8 and shift 7 gives 32.
    while (m_blockShift > FinestBlockShift && qint64(blocksAcross()) * blocksDown() * faces < 4 * qint64(workers))
        --m_blockShift;
}

void XfmRemapContext::splitIntoBlocks()
{
    const int across = ((m_destinationSize.width() - 1) >> m_blockShift) + 1;
    const int down = ((m_destinationSize.height() - 1) >> m_blockShift) + 1;
    QRect rect(0, 0, m_destinationSize.isEmpty() ? 0 : across, m_destinationSize.isEmpty() ? 0 : down);
    // The steps are prepared before the estimate below, which already walks the chain.
    for (XfmRemapAction *action : m_actions)
        action->prepare();
    const int faces = !m_actions.empty() && m_actions.front()->isCubeMap() ? 6 : 1;
    if (m_limitSource && !rect.isEmpty()) {
        QRect covered = rect;
        estimateCoveredBlocks(covered);
        // Only the extent is limited, not the position: with a wrapping destination the rectangle
        // may run past the last column, and blockPixels folds it back.
        covered.setWidth(std::min(covered.width(), rect.width()));
        covered.setHeight(std::min(covered.height(), rect.height()));
        rect = covered;
    }
    m_blockRect = rect;
    m_cursor = XfmBlockCursorSPtr::create(rect, faces);
}

// Sends a 21 by 21 grid of source positions backwards through the chain and takes the blocks
// around their bounding box. If no usable spread is found, rect keeps the full grid it came with.
void XfmRemapContext::estimateCoveredBlocks(QRect &rect) const
{
    const double w = m_destinationSize.width();
    const double h = m_destinationSize.height();
    const double blockSpan = double(blockSize()) * blocksAcross(); // B
    double minX = w, maxX = 0.0, minY = h, maxY = 0.0;
    int points = 0;
    for (int j = 0; j <= 20; ++j) {
        for (int i = 0; i <= 20; ++i) {
            XfmPixelState p;
            p.state = XfmStateDestination;
            p.dstX = i * 2.0 / 20.0 - 1.0;
            p.dstY = (j * 2.0 / 20.0 - 1.0) / m_sourceAspect;
            if (!walkBackward(p)) {
                qDebug() << " not valid ";
                continue;
            }
            double px = w * (p.srcX * 0.5 + 0.5);
            // Vertical positions are in units of half the width, hence the aspect: at 2000 x 1000,
            // srcY = 0.25 gives (2 * 0.125 + 0.5) * 1000 = 750.
            const double py = (m_destinationAspect * (p.srcY * 0.5) + 0.5) * h;
            if (!std::isfinite(px) || !std::isfinite(py)) {
                qDebug() << " not valid ";
                continue;
            }
            // Across the seam a point moves to the copy nearest the middle of the box so far, or
            // the box would span the whole width. The shift is a whole number of blocks so that
            // indices still fold correctly: with width 2000 and four blocks of 512, px = 100 near
            // a middle of 1900 becomes 2148, block 4, which is column 0.
            if (m_destinationWrap && points > 0) {
                const int c = int((minX + maxX) / 2.0);
                if (std::fabs(px + w - c) < std::fabs(px - c))
                    px += blockSpan;
                else if (std::fabs(px - w - c) < std::fabs(px - c))
                    px -= blockSpan;
            }
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
            ++points;
        }
    }
    qDebug().nospace() << "X=(" << minX << "," << maxX << ") Y=(" << minY << "," << maxY << ")";
    // This also holds when no point was valid, as minX starts at the width and maxX at 0.
    if (!(minX < maxX))
        return;
    // The margin allows for extremes that fall between the grid points.
    const double e = 0.1 * std::min(maxX - minX, maxY - minY);
    const int across = blocksAcross();
    int left, right; // right exclusive
    if (m_destinationWrap) {
        const double lo = minX < 0.0 ? minX + blockSpan : minX;
        const double hi = minX < 0.0 ? maxX + blockSpan : maxX;
        left = std::max(0, int(std::floor((lo - e) / blockSize())));
        // The range is held to one full turn, so that no column is drawn twice.
        right = std::min(across + left, int(std::ceil((hi + e) / blockSize())));
        if (right - left >= across) {
            left = 0;
            right = across;
        }
    } else {
        left = std::max(0, int(std::floor((minX - e) / blockSize())));
        right = std::min((m_destinationSize.width() - 1) >> m_blockShift,
                         int(std::floor((maxX + e) / blockSize())))
                + 1;
    }
    const int top = std::max(0, int(std::floor((minY - e) / blockSize())));
    const int bottom = std::min((m_destinationSize.height() - 1) >> m_blockShift,
                                int(std::floor((maxY + e) / blockSize())));
    // Here bottom is inclusive while right is exclusive, hence the + 1 in the height alone.
    rect = QRect(left, top, std::max(0, right - left), std::max(0, bottom - top + 1));
    qDebug() << "covered blocks" << rect;
}

QRect XfmRemapContext::blockPixels(int bx, int by) const
{
    const int across = std::max(1, blocksAcross());
    const int down = std::max(1, blocksDown());
    // Adding across before the second modulo handles negative indices: with four columns, -1
    // becomes 3. The lower limit of 1 above avoids a modulo by zero for an empty destination.
    const int x0 = (((bx % across) + across) % across) * blockSize();
    const int y0 = (((by % down) + down) % down) * blockSize();
    const int x1 = std::min(m_destinationSize.width(), x0 + blockSize()) - 1;
    const int y1 = std::min(m_destinationSize.height(), y0 + blockSize()) - 1;
    // This QRect constructor takes inclusive corners, hence the - 1 above. At width 1000 and block
    // size 512, block 1 covers x = 512 to 999.
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void XfmRemapContext::processBlocks()
{
    if (!m_cursor)
        return;
    // Each call has its own worker, and concurrent calls share the work through the common cursor.
    XfmRemapWorker worker(*this);
    int bx = 0, by = 0, face = 0;
    while (m_cursor->take(bx, by, face))
        worker.processBlock(bx, by, face);
    worker.finish();
}

bool XfmRemapContext::blendSample(const FhColorF &sample, float coverage, const FhColorF &d,
                                  FhColorF &result)
{
    const float l = coverage;
    // Written as a negation so that a NaN coverage is rejected as well.
    if (!(l > 0.0f))
        return false;
    if (l >= 1.0f) {
        result = FhColorF(sample.r, sample.g, sample.b, l);
        return true;
    }
    // The coverage already holds the sample's alpha (times the chain's
    // weight): it is the weight of one "over", applied once.
    const float s = l;
    // Colours are not premultiplied, so the weighted sum is divided by the resulting alpha.
    // Coverage 0.5 over alpha 0.5 gives a = 0.75 and k = 0.25, so the sample counts for two thirds
    // of the colour.
    const float a = (1.0f - s) * d.a + s;
    if (a > 0.0f) {
        const float k = (1.0f - s) * d.a;
        result = FhColorF((k * d.r + s * sample.r) / a, (k * d.g + s * sample.g) / a,
                          (k * d.b + s * sample.b) / a, a);
    } else {
        result = FhColorF(sample.r, sample.g, sample.b, a);
    }
    return true;
}
