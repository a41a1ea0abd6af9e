#pragma once
// The "Change Colors" dialog of the skin editor: one row per colour value of
// the whole skin (nothing selected) or of the selected elements, swatches to
// select, set and expose colours, sliders that shift hue, saturation and
// lightness, and Apply, which writes every change through the controller as
// one undo step. Exposure edits change the skin's list at once; Cancel puts
// back the copy taken when the dialog opened.
//
// Ownership: the dialog owns its colour model and the saved copies; the
// controller and the skin document are held weakly.

#include "fhdialog.h"
#include "skinelement.h"

#include <QList>
#include <QMultiMap>
#include <QSharedPointer>
#include <QWeakPointer>
#include <memory>

class FhSkinColor;
class FhSkinColorRow;
class FhSkinColorWidget;
class FhSkinColors;
class FhSkinController;
class QGroupBox;
class QSlider;
class QVBoxLayout;
class ScrollAreaColors;
class SkinExternalizedColor;
class SkinModel2;

class DlgSkinColors : public FhDialog
{
    Q_OBJECT
public:
    DlgSkinColors(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> skinModel,
                  QWidget *parent = nullptr);
    ~DlgSkinColors() override;

    // The skin's own list of exposed colours, which the model binds and edits.
    void setExternalizedColors(QList<SkinExternalizedColor *> *list);
    // The scope has no colours: the opener does not show the dialog.
    bool isEmpty() const { return empty; }
    // The display name of a colour source kind; empty for 0 and unknown kinds.
    static QString colorKindName(int kind);

    FhSkinColors *colorModel() const { return model.get(); }
    const QMultiMap<QString, FhSkinColorWidget *> &swatches() const { return colorWidgets; }
    const QList<FhSkinColorWidget *> &selection() const { return selectedWidgets; }
    const QList<FhSkinColorRow *> &rows() const { return colorRows; }
    QGroupBox *transformGroup() const { return transformBox; }
    QSlider *hueSlider() const { return hue; }
    QSlider *saturationSlider() const { return saturation; }
    QSlider *lightnessSlider() const { return lightness; }
    ScrollAreaColors *scrollArea() const { return scroll; }

    void addColorWidget(FhSkinColor *entry);

public slots:
    // Escape and the window's close button cancel like the Cancel button.
    void reject() override;

private slots:
    void selectionChanged(FhSkinColorWidget *skinColor, bool ctrl);
    void deselectColors();
    void colorSet(QColor color);
    void sliderValueChanged();
    void applySliders();
    void applyColors();
    void rejectColors();
    void externalizeColor(FhSkinColor *extCol, QString title, bool withAlpha);
    void renameExternalizedColor(QString oldTitle, QString newTitle);

private:
    void select(FhSkinColorWidget *w, bool on);
    void buildLayout();

    QList<SkinElementSPtr> scopeElements;
    QWeakPointer<FhSkinController> controller;
    QWeakPointer<SkinModel2> skinModel;
    QList<SkinExternalizedColor *> savedColors;
    bool empty = false;
    std::unique_ptr<FhSkinColors> model;
    QMultiMap<QString, FhSkinColorWidget *> colorWidgets;
    QList<FhSkinColorWidget *> selectedWidgets;
    QList<FhSkinColorRow *> colorRows;
    QVBoxLayout *mainLayout = nullptr;
    QVBoxLayout *rowsLayout = nullptr;
    QGroupBox *colorsBox = nullptr;
    QGroupBox *transformBox = nullptr;
    ScrollAreaColors *scroll = nullptr;
    QSlider *hue = nullptr;
    QSlider *saturation = nullptr;
    QSlider *lightness = nullptr;
};
