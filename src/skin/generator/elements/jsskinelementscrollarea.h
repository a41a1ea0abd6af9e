#pragma once
// Scroll areas: their children live in the content node <code name>__content,
// which the area clips and moves. Scrolling goes through the area's scroll
// functions, driven by content drags with a decaying glide, by scroll bars
// drawn from plain divs (track, thumb, corner), by the mouse wheel and by
// actions. The area's update code (its position update) measures the
// content, decides which bars show and sizes the thumbs.

#include "jsskinelementabstractrectangle.h"

class SkinElementScrollarea;

class JsSkinElementScrollarea : public JsSkinElementAbstractRectangle
{
public:
    using JsSkinElementAbstractRectangle::JsSkinElementAbstractRectangle;
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;
    QStringList configLoadedCode() const override;
    void eventHandlerCode() override;

    const SkinElementScrollarea *scrollareaElement() const;
    // The content node's style properties.
    JsCssMap contentCss() const;

    // Pieces of the creation code, each appended to `lines`.
    void scrollFunctionCode(QStringList &lines) const;
    void contentDragCode(QStringList &lines) const;
    void horizontalInertiaCode(QStringList &lines) const;
    void verticalInertiaCode(QStringList &lines) const;
    void horizontalScrollbarCode(QStringList &lines) const;
    void verticalScrollbarCode(QStringList &lines) const;
    void cornerCode(QStringList &lines) const;

    // The update block that becomes the area's position update.
    QStringList updateCode() const;
};
