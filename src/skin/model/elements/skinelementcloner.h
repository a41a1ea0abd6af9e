#pragma once
// The cloner element kind: a container repeated once per entry of its source.

#include "skinelement.h"
#include "skinelementcontainer.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

// Repeats its child template once per node, table row, translation, hotspot
// or floor plan.

class SkinElementCloner : public SkinElementContainer
{
public:
    explicit SkinElementCloner(SkinSPtr skin);
    SkinElementCloner(const SkinElementCloner &other) = default;
    ~SkinElementCloner() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    int clonerDirection = 0; // SkinClonerDirection "horizontal"
    bool clonerInvert = false;
    bool clonerCenter = false;
    bool clonerInvertOrder = false;
    bool clonerAutoSize = false;
    bool clonerTransition = false;
    double clonerTransitionTime = 1.0;
    float clonerRepeat = 1.0f;
    int clonerRepeatUnit = 2; // SkinUnit "rows"
    int clonerSource = 0;     // SkinClonerSource "nodes"
    QStringList clonerFilterTags;
    QString clonerFilterHsSkinId;
    QStringList clonerTableContent;
    bool clonerExpose = false;
    QString clonerExposeDescription;
    bool clonerInheritTags = true;
    bool clonerSkipEmpty = true;
    bool clonerScrollToView = true;
};
