/*
 * Adds two integer levels, a colour and a type to the pinned id and direction; the setters store
 * what they get, without range checks or change signals.
 */
#pragma once
// A lens flare pinned to a direction of the panorama.

#include "fhpanoramaelementpinned.h"

#include <QColor>

class HlvConfigPanoramaLensflareItem;

class FhPanoramaElementPinnedLensflare : public FhPanoramaElementPinned
{
    Q_OBJECT
public:
    FhPanoramaElementPinnedLensflare();
    // The copy has the same id but an empty corner list.
    FhPanoramaElementPinnedLensflare(const FhPanoramaElementPinnedLensflare &other);
    ~FhPanoramaElementPinnedLensflare() override;

    int elementKind() const override;
    void copyValues(const FhPanoramaElementPinnedLensflare &other);
    void loadFromConfig(HlvConfigPanoramaLensflareItem *cfg);
    void saveToConfig(HlvConfigPanoramaLensflareItem *cfg) const;

    int alpha() const { return m_alpha; }
    void setAlpha(int v) { m_alpha = v; }
    int blinding() const { return m_blinding; }
    void setBlinding(int v) { m_blinding = v; }
    QColor color() const { return m_color; }
    void setColor(const QColor &c) { m_color = c; }
    int lensflareType() const { return m_lensflareType; }
    void setLensflareType(int v) { m_lensflareType = v; }

private:
    // These defaults apply to a flare created in code; loadFromConfig overwrites all four.
    int m_alpha = 80;
    int m_blinding = 50;
    QColor m_color = QColor(255, 255, 255, 255);
    int m_lensflareType = 1;
};
