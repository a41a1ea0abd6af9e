#include "fhpanoramaelement.h"

FhPanoramaElement::FhPanoramaElement() = default;

FhPanoramaElement::~FhPanoramaElement() = default;

int FhPanoramaElement::elementKind() const
{
    return PanoramaElementNone;
}

QFrame *FhPanoramaElement::infoWidget(HlvPanoramaProjectSPtr project)
{
    return nullptr;
}

QString FhPanoramaElement::id() const
{
    return QString();
}

void FhPanoramaElement::setId(const QString &id)
{
}
