#pragma once
// A point hotspot: a hotspot at one direction, optionally shown by a custom
// image whose texture the panorama view makes and the element holds.

#include "fhpanoramaelementhotspot.h"

#include <QImage>
#include <functional>
#include <memory>

class QOpenGLTexture;
class FhPanoramaNode;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

class FhPanoramaElementPointHotspot : public FhPanoramaElementHotspot
{
    Q_OBJECT
public:
    // Makes a texture from an image; installed by the panorama view, which
    // owns the OpenGL context. The deleter travels with the pointer.
    using TextureFactory = std::function<std::shared_ptr<QOpenGLTexture>(const QImage &)>;
    static void setTextureFactory(TextureFactory factory);

    FhPanoramaElementPointHotspot();
    FhPanoramaElementPointHotspot(const FhPanoramaElementPointHotspot &other);
    ~FhPanoramaElementPointHotspot() override;

    int elementKind() const override;
    void copyValues(const FhPanoramaElementPointHotspot &other);
    void loadFromConfig(HlvConfigPanoramaHotspotItem *cfg);
    void saveToConfig(HlvConfigPanoramaHotspotItem *cfg) const;

    double pan() const { return m_pan; }
    void setPan(double v) { m_pan = v; }
    double tilt() const { return m_tilt; }
    void setTilt(double v) { m_tilt = v; }
    double animatedPan() const { return m_animatedPan; }
    void setAnimatedPan(double v) { m_animatedPan = v; }
    double animatedTilt() const { return m_animatedTilt; }
    void setAnimatedTilt(double v) { m_animatedTilt = v; }
    bool autoPlace() const { return m_autoPlace; }
    void setAutoPlace(bool v) { m_autoPlace = v; }
    QString customImage() const { return m_customImage; }
    // Sets the image, releases the texture and, with a project, derives the URL-safe copy.
    void setCustomImage(const QString &name, HlvPanoramaProject *project);
    void setCustomImage(const QString &name, const FhUrlSafeNames &names);
    QString urlSafeCustomImage() const { return m_urlSafeCustomImage; }
    void setUrlSafeCustomImage(const QString &name) { m_urlSafeCustomImage = name; }
    bool use3D() const { return m_use3D; }
    void setUse3D(bool v) { m_use3D = v; }
    double fov() const { return m_fov; }
    void setFov(double v) { m_fov = v; }
    int width() const { return m_width; }
    void setWidth(int v) { m_width = v; }
    int height() const { return m_height; }
    void setHeight(int v) { m_height = v; }
    double distance() const { return m_distance; }
    void setDistance(double v) { m_distance = v; }
    bool distanceAuto() const { return m_distanceAuto; }
    void setDistanceAuto(bool v) { m_distanceAuto = v; }

    QOpenGLTexture *customImageTexture() const { return m_texture.get(); }
    void releaseCustomImageTexture() { m_texture.reset(); }
    // Makes the texture from the node's expansion of the custom image when
    // that file exists; the panorama view calls it with its context current.
    void loadCustomImageTexture(FhPanoramaNodeSPtr node);

private:
    // Node id, place, size and custom image: all the point kind adds.
    void copyPointPart(const FhPanoramaElementPointHotspot &other);

    std::shared_ptr<QOpenGLTexture> m_texture;
    double m_pan = 0.0;
    double m_tilt = 0.0;
    double m_animatedPan = 0.0;
    double m_animatedTilt = 0.0;
    bool m_autoPlace = false;
    QString m_customImage;
    QString m_urlSafeCustomImage;
    bool m_use3D = false;
    double m_fov = 10.0;
    int m_width = 0;
    int m_height = 0;
    double m_distance = 0.0;
    bool m_distanceAuto = true;
};
