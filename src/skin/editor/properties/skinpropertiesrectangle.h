/*
 * The panel drives this section through fill() and applyMask(), while edits travel the other way:
 * the base's slotPropertyModified() passes the sending control to dispatch(). Slots for the
 * background switch, the border and the three border resets stand beside that path. The control
 * pointers stay null until the constructor sets them.
 */
#pragma once
// The "Rectangle" section: background, border width, radius and colour
// (one value or one per side or corner) and the radius of an image.

#include "skinpropertiessection.h"

class FhColorButton;
class QCheckBox;
class QLabel;
class ResetLabel;
class SplitValuesWidget;

class SkinPropertiesRectangle : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesRectangle(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    QLabel *backgroundLabel = nullptr, *backgroundEnabledLabel = nullptr, *backgroundColorLabel = nullptr;
    QCheckBox *backgroundEnabled = nullptr;
    FhColorButton *backgroundColor = nullptr;
    QLabel *borderLabel = nullptr, *imageBorderLabel = nullptr, *imageBorderRadiusLabel = nullptr;
    ResetLabel *borderWidthLabel = nullptr, *borderRadiusLabel = nullptr, *borderColorLabel = nullptr;
    SplitValuesWidget *borderWidthSplit = nullptr, *borderRadiusSplit = nullptr, *borderColorSplit = nullptr,
                      *imageBorderRadiusSplit = nullptr;
    QList<QWidget *> rectangleRows[6];

    void applyMask(quint64 mask) override;

private:
    // slotPropertyModified() calls this with a non-null `active` and not while the panel is
    // filling, so `s` stands for an edit to pass on.
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
    void slotBackgroundEnabled();
    void slotRectangleBorder();
    void slotResetBorderWidth();
    void slotResetBorderColor();
    void slotResetBorderRadius();
};
