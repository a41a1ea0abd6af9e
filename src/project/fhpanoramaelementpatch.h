#pragma once
// An image patch painted over a node's panorama: an image file placed at a
// direction, or a blurred or mirrored cover.

#include "fhpanoramaelement.h"

#include <QDateTime>

class HlvConfigPanoramaPatchItem;

class FhPanoramaElementPatch : public FhPanoramaElement
{
    Q_OBJECT
public:
    FhPanoramaElementPatch();
    FhPanoramaElementPatch(const FhPanoramaElementPatch &other);
    ~FhPanoramaElementPatch() override;

    int elementKind() const override;
    void copyValues(const FhPanoramaElementPatch &other);
    void loadFromConfig(HlvConfigPanoramaPatchItem *cfg);
    void saveToConfig(HlvConfigPanoramaPatchItem *cfg) const;

    // Replaces "$c" in the file name by the position suffix "_p…_t…_r…_f…".
    void expandPositionPlaceholder();

    double pan() const { return m_pan; }
    void setPan(double v) { m_pan = v; }
    double tilt() const { return m_tilt; }
    void setTilt(double v) { m_tilt = v; }
    double fov() const { return m_fov; }
    void setFov(double v) { m_fov = v; }
    double roll() const { return m_roll; }
    void setRoll(double v) { m_roll = v; }
    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double v) { m_aspectRatio = v; }
    bool applyAfterLevelling() const { return m_applyAfterLevelling; }
    void setApplyAfterLevelling(bool v) { m_applyAfterLevelling = v; }
    bool locked() const { return m_locked; }
    void setLocked(bool v) { m_locked = v; }
    int quality() const { return m_quality; }
    void setQuality(int v) { m_quality = v; }
    QString filename() const { return m_filename; }
    void setFilename(const QString &name) { m_filename = name; }
    int blurIntensity() const { return m_blurIntensity; }
    void setBlurIntensity(int v) { m_blurIntensity = v; }
    int patchKind() const { return m_patchKind; }
    void setPatchKind(int v) { m_patchKind = v; }
    QDateTime lastModified() const { return m_lastModified; }
    // "pan_tilt_roll_fov", each in its shortest form: names the view a
    // generated patch image is made from.
    QString viewKey() const;
    void setLastModified(const QDateTime &t) { m_lastModified = t; }

private:
    double m_pan = 0.0;
    double m_tilt = 0.0;
    double m_fov = 90.0;
    double m_roll = 0.0;
    double m_aspectRatio = 1.0;
    bool m_applyAfterLevelling = false;
    bool m_locked = false;
    int m_quality = 90;
    QString m_filename;
    int m_blurIntensity = 10;
    int m_patchKind = 0;
    QDateTime m_lastModified;
};
