#pragma once
// The view of one tour node (also the master node): builds the whole view
// tree below the panorama element once, when it is constructed. Owns every
// fixed child view and the views of its animation, clip and custom property
// lists; removed list views go to the caller, which may keep them for undo.

#include "fhenumtables.h"
#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaProjectSettings;
class HlvConfigPanoramaInput;
class HlvConfigPanoramaViewingparameter;
class HlvConfigPanoramaUserdata;
class HlvConfigPanoramaFloorplans;
class HlvConfigPanoramaHotspots;
class HlvConfigPanoramaHotspotItem;
class HlvConfigPanoramaOutput;
class HlvConfigPanoramaStreetview;
class HlvConfigPanoramaStreetviewProject;
class HlvConfigPanoramaFhcloudProject;
class HlvConfigPanoramaSound;
class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaAnimationClip;
class HlvConfigPanoramaCustomProperty;

Q_MOC_INCLUDE("hlvconfigpanoramainput.h")
Q_MOC_INCLUDE("hlvconfigpanoramaviewingparameter.h")
Q_MOC_INCLUDE("hlvconfigpanoramauserdata.h")
Q_MOC_INCLUDE("hlvconfigpanoramahotspotitem.h")

class HlvConfigPanorama : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(id, setId, "id", "")
    // The fixed child views; writing one replaces the stored pointer only.
    Q_PROPERTY(HlvConfigPanoramaUserdata *userdata READ userdata WRITE setUserdata)
    Q_PROPERTY(HlvConfigPanoramaInput *input READ input WRITE setInput)
    Q_PROPERTY(HlvConfigPanoramaViewingparameter *viewingparameter READ viewingparameter WRITE setViewingparameter)
public:
    explicit HlvConfigPanorama(QDomNode node);
    ~HlvConfigPanorama() override;

    HlvConfigPanoramaProjectSettings *projectSettings() const { return m_projectSettings; }
    HlvConfigPanoramaInput *input() const { return m_input; }
    void setInput(HlvConfigPanoramaInput *input) { m_input = input; }
    HlvConfigPanoramaViewingparameter *viewingparameter() const { return m_viewingparameter; }
    void setViewingparameter(HlvConfigPanoramaViewingparameter *view) { m_viewingparameter = view; }
    HlvConfigPanoramaUserdata *userdata() const { return m_userdata; }
    void setUserdata(HlvConfigPanoramaUserdata *userdata) { m_userdata = userdata; }
    HlvConfigPanoramaFloorplans *floorplans() const { return m_floorplans; }
    HlvConfigPanoramaHotspots *hotspots() const { return m_hotspots; }
    HlvConfigPanoramaOutput *output() const { return m_output; }
    HlvConfigPanoramaStreetview *streetview() const { return m_streetview; }
    HlvConfigPanoramaStreetviewProject *streetviewProject() const { return m_streetviewProject; }
    HlvConfigPanoramaFhcloudProject *fhcloudProject() const { return m_fhcloudProject; }
    HlvConfigPanoramaSound *sounds() const { return m_sounds; }

    // Item i of the hotspot list; null outside it.
    Q_INVOKABLE HlvConfigPanoramaHotspotItem *hotspot(int i) const;
    Q_INVOKABLE int hotspotCount() const;

    QList<HlvConfigPanoramaAnimation *> &animations() { return m_animations; }
    const QList<HlvConfigPanoramaAnimation *> &animations() const { return m_animations; }
    QList<HlvConfigPanoramaAnimationClip *> &clips() { return m_clips; }
    const QList<HlvConfigPanoramaAnimationClip *> &clips() const { return m_clips; }
    QList<HlvConfigPanoramaCustomProperty *> &customProperties() { return m_customProperties; }
    const QList<HlvConfigPanoramaCustomProperty *> &customProperties() const { return m_customProperties; }

    HlvConfigPanoramaAnimation *addAnimation(const QString &title);
    // Type: an AnimationType value, stored as its keyword.
    HlvConfigPanoramaAnimationClip *addClip(const QString &title, AnimationType type);
    // The two types are SkinVariableType and SkinVariablePropertyType values,
    // stored as their keywords.
    HlvConfigPanoramaCustomProperty *addCustomProperty(const QString &variableName, int valueType,
                                                       const QString &description, int propertyType,
                                                       const QString &defaultValue);
    // Detach the element and drop the view from its list; the caller keeps the view.
    void removeAnimation(HlvConfigPanoramaAnimation *animation);
    void removeClip(HlvConfigPanoramaAnimationClip *clip);
    void removeCustomProperty(HlvConfigPanoramaCustomProperty *property);
    // Detaches every animation; the views leave the list but are not deleted.
    void removeAllAnimations();

    // The first animation with this title; one is added when there is none.
    HlvConfigPanoramaAnimation *animationByTitle(const QString &title);
    // The first clip with this title; null when none.
    HlvConfigPanoramaAnimationClip *clipByTitle(const QString &title) const;
    HlvConfigPanoramaCustomProperty *customPropertyByName(const QString &name) const;
    // Whether any clip has an additional track that animates the element id.
    bool hasElementTrack(const QString &id) const;

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaProjectSettings *m_projectSettings = nullptr;
    HlvConfigPanoramaInput *m_input = nullptr;
    HlvConfigPanoramaViewingparameter *m_viewingparameter = nullptr;
    HlvConfigPanoramaUserdata *m_userdata = nullptr;
    HlvConfigPanoramaFloorplans *m_floorplans = nullptr;
    HlvConfigPanoramaHotspots *m_hotspots = nullptr;
    HlvConfigPanoramaOutput *m_output = nullptr;
    HlvConfigPanoramaStreetview *m_streetview = nullptr;
    HlvConfigPanoramaStreetviewProject *m_streetviewProject = nullptr;
    HlvConfigPanoramaFhcloudProject *m_fhcloudProject = nullptr;
    HlvConfigPanoramaSound *m_sounds = nullptr;
    QList<HlvConfigPanoramaAnimation *> m_animations;
    QList<HlvConfigPanoramaAnimationClip *> m_clips;
    QList<HlvConfigPanoramaCustomProperty *> m_customProperties;
};
