/*
 * Creates menu table editors through a replaceable factory, with FhPlainTagsTable as the fallback
 * when no factory is set or it returns null.
 */
#include "fhmenutableeditor.h"

#include "fhplaintagstable.h"
#include <QHeaderView>

namespace {
FhMenuTableEditor::Factory &menuTableFactory()
{
    // Constructed on first use, so setFactory may run during static initialisation.
    static FhMenuTableEditor::Factory factory;
    return factory;
}
} // namespace

void FhMenuTableEditor::setFactory(Factory factory) { menuTableFactory() = std::move(factory); }

FhMenuTableEditor *FhMenuTableEditor::create(QSharedPointer<HlvPanoramaProject> project)
{
    if (menuTableFactory())
        if (FhMenuTableEditor *editor = menuTableFactory()(project))
            return editor;
    return new FhPlainTagsTable;
}

FhMenuTableEditor::~FhMenuTableEditor() = default;
