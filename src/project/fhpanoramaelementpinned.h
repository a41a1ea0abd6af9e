#pragma once
// The common part of pinned media and lens flares: an id and a direction.

#include "fhpanoramaelement.h"
#include "fhpanoramavertex.h"

class HlvConfigPanoramaPosition;

class FhPanoramaElementPinned : public FhPanoramaElement
{
    Q_OBJECT
public:
    FhPanoramaElementPinned();
    // Copies id, pan, tilt and locked; not the corners.
    FhPanoramaElementPinned(const FhPanoramaElementPinned &other);
    ~FhPanoramaElementPinned() override;

    QString id() const override { return m_id; }
    void setId(const QString &id) override { m_id = id; }
    double pan() const { return m_pan; }
    void setPan(double v) { m_pan = v; }
    double tilt() const { return m_tilt; }
    void setTilt(double v) { m_tilt = v; }
    bool locked() const { return m_locked; }
    void setLocked(bool v) { m_locked = v; }
    // Runtime only: the four corners of a medium in the editing view.
    FhPanoramaVertexList &corners() { return m_corners; }
    const FhPanoramaVertexList &corners() const { return m_corners; }

protected:
    // Id, pan, tilt and locked, as the copy constructor takes them.
    void copyPinnedPart(const FhPanoramaElementPinned &other);
    // Pan and tilt from the element's position view (0 without one), and back.
    void loadDirection(HlvConfigPanoramaPosition *position);
    void saveDirection(HlvConfigPanoramaPosition *position) const;

    QString m_id;
    double m_pan = 0.0;
    double m_tilt = 0.0;
    bool m_locked = false;
    FhPanoramaVertexList m_corners;
};
