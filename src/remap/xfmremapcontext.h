#pragma once
// Everything one multi-threaded remap needs: source and destination images
// (index 0..5 source faces, 6..11 destination faces), their sizes, the step
// chain (owned here), the wrap flags and the block cursor. Created and
// destroyed by its user; workers only read it, apart from the cursor.

#include "fhimage.h"
#include "hlvcropplacement.h"
#include "xfmblockcursor.h"
#include "xfmremapaction.h"

#include <QRect>
#include <QSize>
#include <array>
#include <atomic>
#include <vector>

class XfmRemapContext
{
public:
    // A block is one destination tile unless a small destination is split
    // finer (fitBlocksTo); blocks never span two tiles.
    static constexpr int BlockShift = 9;
    static constexpr int BlockSize = 512;
    static constexpr int FinestBlockShift = 7;
    static constexpr int DestinationBase = 6;
    // Sub-pixel phases of the tabulated filter weights.
    static constexpr int FilterPhases = 4096;
    static constexpr int FilterTaps = 4;

    XfmRemapContext();
    ~XfmRemapContext();
    XfmRemapContext(const XfmRemapContext &) = delete;
    XfmRemapContext &operator=(const XfmRemapContext &) = delete;

    // Takes ownership and sets the step's context.
    void addAction(XfmRemapActionUPtr action);
    void clear();
    const std::vector<XfmRemapAction *> &actions() const { return m_actions; }

    void setSourceImage(int index, FhImageSPtr image, bool force);
    void setDestinationImage(int index, FhImageSPtr image);
    void setDestinationSize(QSize size);
    FhImageSPtr image(int index) const { return m_images[size_t(index)]; }

    // Source 0 is a partial picture placed in a larger panorama: the chain
    // sees the panorama's size, the sampler reads the picture where it lies
    // and clear pixels around it.
    void setSourcePlacement(const HlvCropPlacement &placement);
    const HlvCropPlacement &sourcePlacement() const { return m_placement; }

    QSize sourceSize() const { return m_sourceSize; }
    float sourceAspect() const { return m_sourceAspect; }
    QSize destinationSize() const { return m_destinationSize; }
    float destinationAspect() const { return m_destinationAspect; }
    bool sourceWrap() const { return m_sourceWrap; }
    void setSourceWrap(bool wrap) { m_sourceWrap = wrap; }
    bool destinationWrap() const { return m_destinationWrap; }
    void setDestinationWrap(bool wrap) { m_destinationWrap = wrap; }
    bool limitSource() const { return m_limitSource; }
    void setLimitSource(bool limit) { m_limitSource = limit; }

    // Product of the steps' resolution factors.
    float sourceScale() const;
    // Destination to source through every step; false at the first step that fails.
    bool walkForward(XfmPixelState &pixel) const;
    // Source position (in dstX, dstY) to destination position (srcX, srcY).
    bool walkBackward(XfmPixelState &pixel) const;

    // Prepares a run: block rectangle, step preparation, face count, the
    // covered-block estimate and a fresh cursor.
    void splitIntoBlocks();
    // Splits a destination too small to give each of `workers` several
    // blocks into finer ones. A pixel's value does not depend on the block
    // it is drawn in, only how the work is shared out.
    void fitBlocksTo(int workers);
    int blockShift() const { return m_blockShift; }
    int blockSize() const { return 1 << m_blockShift; }
    // The worker loop: takes blocks until none are left.
    void processBlocks();

    QRect blockRect() const { return m_blockRect; }
    XfmBlockCursorSPtr cursor() const { return m_cursor; }
    int blocksAcross() const { return ((m_destinationSize.width() + blockSize() - 1) >> m_blockShift); }
    int blocksDown() const { return ((m_destinationSize.height() + blockSize() - 1) >> m_blockShift); }
    // Destination pixels of a block; block indices beyond the grid wrap around.
    QRect blockPixels(int bx, int by) const;

    // Holders of the context: the run and each worker.
    void ref() { m_references.fetch_add(1, std::memory_order_acq_rel); }
    // True when this was the last reference.
    bool deref() { return m_references.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    int references() const { return m_references.load(std::memory_order_acquire); }

    // Filter weights of the four taps at sub-pixel phase p / FilterPhases
    // (taps at distances 1 + t, t, 1 - t, 2 - t from the position).
    const float *filterWeights(int phase) const { return &m_filterTable[size_t(phase) * FilterTaps]; }

    // Blends a filtered sample of coverage L over the destination's linear
    // colour; false when nothing is to be written.
    static bool blendSample(const FhColorF &sample, float coverage, const FhColorF &destination,
                            FhColorF &result);

private:
    void estimateCoveredBlocks(QRect &rect) const;
    void buildFilterTable();

    std::array<FhImageSPtr, 12> m_images;
    QSize m_sourceSize;
    HlvCropPlacement m_placement;
    float m_sourceAspect = 1.0f;
    QSize m_destinationSize;
    float m_destinationAspect = 1.0f;
    bool m_sourceWrap = false;
    bool m_destinationWrap = false;
    bool m_limitSource = false;
    int m_blockShift = BlockShift;
    QRect m_blockRect;
    XfmBlockCursorSPtr m_cursor;
    std::vector<XfmRemapAction *> m_actions;
    std::atomic<int> m_references{0};
    std::vector<float> m_filterTable;
};
