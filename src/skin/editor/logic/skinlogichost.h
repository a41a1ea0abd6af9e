#pragma once
// What the logic editors ask of the skin editor window they are opened
// from. The window lives in a library above this one, so it answers through
// a dynamic property instead of a call.

#include <QWidget>

// Set (true) by a skin editor window that was opened from a project's output
// settings for a regular, not a VR, skin: only then do the Language
// conditions offer the project's own translations.
inline constexpr const char *kSkinEditorProjectLanguagesProperty = "halvoraProjectLanguages";

inline bool skinEditorOffersProjectLanguages(const QWidget *window)
{
    for (const QWidget *w = window; w; w = w->parentWidget())
        if (w->property(kSkinEditorProjectLanguagesProperty).toBool())
            return true;
    return false;
}
