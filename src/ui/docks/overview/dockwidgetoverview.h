#pragma once
// DockWidgetOverview: the read-only summary of the project, the tour and the
// current node, with the image's metadata and the tile cache state. Project
// signals only mark a part as out of date; a 20 ms timer refreshes what is
// marked, so any number of signals within one period cost one refresh.

#include "fhdockcalls.h"
#include "fhpanodockwidget.h"

#include <QBasicTimer>
#include <QLabel>
#include <QMap>

class FhFileLabel;
class QGridLayout;

class DockWidgetOverview : public FhPanoDockWidget, public FhOverviewDockCalls
{
    Q_OBJECT
public:
    // Makes the project window build this dock by its kind's name.
    static void registerDock();
    DockWidgetOverview(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~DockWidgetOverview() override;

    // Pixel text of a pixel count: Pixels, Megapixels or Gigapixels.
    static QString pixelText(qint64 pixels);

    // The value widget of a row by its caption ("Pixels:", "Heading:" ...);
    // the tour column of a count row by "Tour " + caption.
    QWidget *valueWidget(const QString &caption) const { return m_values.value(caption); }
    QString valueText(const QString &caption) const;
    bool isRowShown(const QString &caption) const;
    int refreshCount() const { return m_refreshCount; }

public slots:
    void updateValues() override;
    void updateTourPanoramaElements();
    void updateTourValues();
    void updateTourPixels();
    void slotVisibilityChanged(bool visible);

private slots:
    void copyToUserdata();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void refreshNodeValues();
    void refreshTourValues();
    void refreshTourElementCounts();
    void refreshTourPixels();
    void refreshMemory();
    void setRowShown(const QString &caption, bool shown);
    void addLine(bool tourOnly);
    QLabel *addHeading(const QString &text, bool tourOnly);
    QLabel *addValueRow(const QString &caption, bool span, bool copy = false);
    void addCountRow(const QString &caption);
    void addColumnTitles();

    QGridLayout *m_grid = nullptr;
    int m_row = 0;
    QMap<QString, QWidget *> m_captions;
    QMap<QString, QWidget *> m_values;
    QList<QWidget *> m_tourOnly;
    FhFileLabel *m_projectFile = nullptr;
    FhFileLabel *m_inputFile = nullptr;
    QLabel *m_metadataHeading = nullptr;
    QBasicTimer m_timer;
    bool m_nodeDirty = false;
    bool m_tourDirty = false;
    bool m_tourElementsDirty = false;
    bool m_tourPixelsDirty = false;
    int m_refreshCount = 0;
};
