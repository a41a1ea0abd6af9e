#include "fhskineditorwindow.h"

namespace {
FhSkinEditorWindow::Factory &factory()
{
    static FhSkinEditorWindow::Factory instance;
    return instance;
}
} // namespace

void FhSkinEditorWindow::setFactory(Factory f)
{
    factory() = std::move(f);
}

FhSkinEditorWindow *FhSkinEditorWindow::create(const QSharedPointer<HlvPanoramaProject> &project, bool firstMode,
                                               bool vr)
{
    return factory() ? factory()(project, firstMode, vr) : nullptr;
}
