#pragma once
// The two small tables of the Street View dock. StreetViewLevelsTabel lists
// the project's floor levels by number (tag, name, number) and rearranges
// them by dragging; ExternalLinksTable lists the current node's links to
// photos outside the tour. Both only read the project; every change goes to
// the controller (directly, or through the dock's level slots), and the
// project's streetviewDataChanged makes the dock reload them.

#include "fhedittable.h"
#include "fhgoogleplacesapi.h"
#include "fhgooglestreetviewapi.h"
#include "hlvpanoramaproject.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QWeakPointer>

class FhPanoProjectController;
#include "hlvconfigpanoramastreetviewproject.h"
#include "externallinkstable.h"
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

class StreetViewLevelsTabel : public FhEditTable
{
    Q_OBJECT
public:
    StreetViewLevelsTabel(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);

    void refresh();
    int levelRowCount() const { return rowCount; }
    QString levelText(int row, int column) { return cellText(row, column); }
    // Row geometry, so a test can drag a row by its handle.
    int headerHeight() const { return rowHeight; }
    int rowPixelHeight() const { return rowHeight; }

    // Two level numbers count as equal when they differ by no more than a
    // relative 1e-12 (0 equals only 0).
    static bool sameNumber(double a, double b);
    // The number offered for a new level: 0 without levels, else the
    // smallest whole number not below the highest plus 0.05.
    static double nextLevelNumber(const QList<double> &numbers);

signals:
    void signalAddLevel(QString tag, QString title, double levelIndex);
    void signalModifyLevel(QString oldTag, QString tag, QString title, double levelIndex);
    void signalRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg);
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();

protected:
    QString cellText(int row, int column) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;

private slots:
    void tagSelected();

private:
    void editLevel(int row);
    void addLevel();
    void warn(const QString &text);

    QWeakPointer<FhPanoProjectController> m_controller;
    QWeakPointer<HlvPanoramaProject> m_project;
    QMap<double, QPair<QString, QString>> m_levels;
    QPointer<QComboBox> m_tagBox;
    QPointer<QLineEdit> m_nameField;
    QPointer<QDoubleSpinBox> m_numberField;
};

