/*
 * Gives elements their neutral defaults (kind none, empty id, id changes ignored) and passes
 * tool-tip requests to one builder function shared by the whole program.
 */
#include "fhpanoramaelement.h"

FhPanoramaElement::FhPanoramaElement() = default;

FhPanoramaElement::~FhPanoramaElement() = default;

int FhPanoramaElement::elementKind() const
{
    return PanoramaElementNone;
}

namespace {

FhPanoramaElement::InfoFrameBuilder &infoFrameBuilder()
{
    // Constructed on first use, so the builder can be installed even during static initialisation.
    static FhPanoramaElement::InfoFrameBuilder builder;
    return builder;
}

} // namespace

void FhPanoramaElement::setInfoFrameBuilder(InfoFrameBuilder builder)
{
    infoFrameBuilder() = std::move(builder);
}

QFrame *FhPanoramaElement::infoWidget(HlvPanoramaProjectSPtr project)
{
    return infoFrameBuilder() ? infoFrameBuilder()(this, project) : nullptr;
}

QString FhPanoramaElement::id() const
{
    return QString();
}

void FhPanoramaElement::setId(const QString &id)
{
}
