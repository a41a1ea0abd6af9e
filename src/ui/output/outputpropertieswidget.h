#pragma once
// OutputPropertiesWidget: base of the panels of the project's active output.
// It holds the edited output item, refreshes and compares the "Transitions"
// section that the HTML5 and animation panels share, and turns a changed
// control into one controller command. An edit never writes the live item:
// it fills a detached copy that the controller's command swaps in.

#include "fhpropspanel.h"

#include <QPointer>

class FhColorButton;
class FhDoubleSpinBox;
class HlvConfigPanoramaOutputItem;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QWidget;

// The widgets side by side in one row, pushed to the left: the panels' rows.
QWidget *outputRowBox(const QList<QWidget *> &widgets);

class QGridLayout;

class OutputPropertiesWidget : public FhPropsPanel
{
    Q_OBJECT
public:
    OutputPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~OutputPropertiesWidget() override;

    HlvConfigPanoramaOutputItem *heldOutput() const { return m_output; }
    bool updating() const { return m_updating; }

    // Decimals equal within a relative tolerance, as the player stores them.
    static bool sameDecimal(double a, double b);

public slots:
    // The dock refreshes every panel the same way; here that is the output.
    void updateValues() override { updateOutput(); }
    void slotVisibilityChanged(bool visible) override;
    void activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput) override;
    void projectChanged() override;
    void currentNodeChanged() override;
    void basePathChanged() override;
    virtual void updateOutput();

protected:
    virtual void createWidgets() = 0;
    // A collapsible section at the end of the panel; its grid holds the rows.
    // A section titled `title`, the translation of sourceTitle, under which
    // its open state is kept.
    QGridLayout *addSection(const QString &title, const char *sourceTitle, bool open, bool fixedSize = true);
    virtual void setOutput(HlvConfigPanoramaOutputItem *output);

    void createTransitionWidgets();
    // Fills the three transition combo boxes with the panel's own lists.
    void fillTransitionItems(const QList<int> &types, const QList<int> &before, const QList<int> &after);
    // Hides what only the HTML5 player offers: the delay and the sounds.
    void hideHtmlOnlyTransitionControls();
    // The "Transition Type:" box; null without the section.
    QComboBox *transitionTypeBox() const;
    // The held output reference itself, for choosers that follow it.
    QPointer<HlvConfigPanoramaOutputItem> *heldOutputRef() { return &m_output; }
    QString expandFileName(const QString &name) const;
    // Selects the item whose data is value; none when the list lacks it.
    static void selectData(QComboBox *box, int value);
    // The current item's data; 0 without a current item.
    static int currentData(const QComboBox *box);

    bool m_updating = false;

protected slots:
    virtual void outputEdited();
    void transitionTypeChanged();
    void transitionEffectChanged();

private:
    struct Transitions
    {
        QGroupBox *panoramas = nullptr;
        QComboBox *type = nullptr;
        FhColorButton *color = nullptr;
        QLabel *softEdgeLabel = nullptr;
        QSpinBox *softEdge = nullptr;
        FhDoubleSpinBox *time = nullptr;
        QComboBox *before = nullptr;
        QLabel *zoomToLabel = nullptr;
        FhDoubleSpinBox *zoomTo = nullptr;
        QComboBox *after = nullptr;
        QLabel *zoomFromLabel = nullptr;
        FhDoubleSpinBox *zoomFromIn = nullptr;
        FhDoubleSpinBox *zoomFromOut = nullptr;
        QCheckBox *wait = nullptr;
        FhDoubleSpinBox *zoomSpeed = nullptr;
        QLabel *delayLabel = nullptr;
        QComboBox *delay = nullptr;
        QGroupBox *sounds = nullptr;
        FhDoubleSpinBox *soundsTime = nullptr;
        QCheckBox *crossfade = nullptr;
    };

    QPointer<HlvConfigPanoramaOutputItem> m_output;
    Transitions *m_tr = nullptr;
};
