/*
 * Shows the notes shared by the selected elements, or an empty text if they differ, and sends the
 * edited text back as a carrier element.
 */
#include "skinpropertiesnotes.h"

#include "skinproperties.h"

#include "fhvalueeditors.h"
#include "skinpropertiescontrols.h"

#include <QLayout>

using namespace SkinPropertiesControls;

SkinPropertiesNotes::SkinPropertiesNotes(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    notes = new FhTextEdit(m_content);
    // Reacts to the end of editing, so a keystroke alone makes no edit.
    connect(notes, &FhTextEdit::editingFinished, this, &SkinPropertiesNotes::slotPropertyModified);
    m_content->layout()->addWidget(notes);
}

// Reads the first element unchecked, so the selection must not be empty.
void SkinPropertiesNotes::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    const SkinElement &ref = *elements.first();
    auto same = [&elements](auto get) { return allEqual<SkinElement>(elements, get); };

    notes->setText(same([](const SkinElement &e) { return e.notes; }) ? ref.notes : QString());
}

// Acts when s is the notes editor; the new carrier has just its notes set, matching the id Notes.
void SkinPropertiesNotes::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    Q_UNUSED(active)
    auto element = [&model] { return SkinElementSPtr(new SkinElement(model)); };
    auto send = [this](const SkinElementSPtr &carrier, PropertiesElements id) { sendElement(carrier, id); };

    if (s == notes) {
        auto c = element();
        c->notes = notes->toPlainText();
        send(c, Notes);
    }
}
