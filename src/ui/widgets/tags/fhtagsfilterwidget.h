#pragma once
// FhTagsFilterWidget: the tour browser's filter bar. Tags, search texts and
// one distance show as chips; clicking a chip inverts its condition. The
// conditions live in the project's FhPanoramaProjectFilter, which this bar
// only edits and mirrors; the filter is not owned.
// FhFilterDistanceSpinBox: the distance input, "unlimited" at its minimum.

#include "fhtagswidget.h"

#include <QDoubleSpinBox>
#include <QPointer>
#include "fhfilterdistancespinbox.h"

class FhPanoramaProjectFilter;
class QLineEdit;
class QToolButton;
class QAction;

class FhTagsFilterWidget : public FhTagsWidget
{
    Q_OBJECT
public:
    FhTagsFilterWidget(FhPanoramaProjectFilter *filter, QWidget *parent = nullptr);

    QToolButton *filterTypeButton() const { return m_typeButton; }
    QLineEdit *textField() const { return m_textField; }
    FhFilterDistanceSpinBox *distanceField() const { return m_distanceField; }

    // Drops trailing zeros while a digit is left after the decimal separator.
    static QString trimTrailingZeros(QString text);

signals:
    void filterChanged(FhTagsFilterWidget *widget);

public slots:
    void clearFilter();
    void tagRemoved(QString tag);

private slots:
    void filterTypeChanged();
    void filterTextAdded();
    void liveFilterTextChanged();
    void filterDistanceSelected();
    void liveFilterDistanceChanged();
    void filterTagsChanged();
    void textRemoved(QString text);
    void textScopeChanged(QString text, FhPanoramaProjectFilter::TextScope textScope);
    void distanceRemoved(QString distance);
    void tagInverted(FhTagLabel::TagType type, QString text) override;

private:
    FhTagLabel *distanceChip() const;
    void clearDistanceInversion();

    QPointer<FhPanoramaProjectFilter> m_filter;
    QToolButton *m_typeButton = nullptr;
    QAction *m_tagsAction = nullptr;
    QAction *m_textAction = nullptr;
    QAction *m_distanceAction = nullptr;
    QLineEdit *m_textField = nullptr;
    FhFilterDistanceSpinBox *m_distanceField = nullptr;
};
