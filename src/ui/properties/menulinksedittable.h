#pragma once
// MenuLinksEditTable: the links of the player's context menu in an HTML5
// output, text and URL per row. Every edit is made on a copy of the output,
// handed with the unchanged output to signalAddOrModifyMenuLink.

#include "fhedittable.h"

#include <QPointer>

class EditTableLineEdit;
class HlvConfigPanoramaOutputItem;

class MenuLinksEditTable : public FhEditTable
{
    Q_OBJECT
public:
    explicit MenuLinksEditTable(QWidget *parent);

    void setOutput(HlvConfigPanoramaOutputItem *output);
    EditTableLineEdit *textEditor() const { return m_textEdit; }
    EditTableLineEdit *urlEditor() const { return m_urlEdit; }

signals:
    void signalAddOrModifyMenuLink(HlvConfigPanoramaOutputItem *outputConfig,
                                   HlvConfigPanoramaOutputItem *modifiedOutputConfig, QString text);

private slots:
    void linkEdited();

protected:
    QString cellText(int row, int column) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;
    void cellClicked(int row, int column) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    HlvConfigPanoramaOutputItem *htmlCopy() const;
    void placeEditors();

    QPointer<HlvConfigPanoramaOutputItem> m_output;
    EditTableLineEdit *m_textEdit = nullptr;
    EditTableLineEdit *m_urlEdit = nullptr;
    int m_editingRow = -1;
};
