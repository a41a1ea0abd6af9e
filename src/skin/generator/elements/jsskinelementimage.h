#pragma once
// Image elements: one picture, shown through an inner img node that fills
// the element. Small pictures are written into the script as data URLs,
// larger ones are handed to the generator as files in the image folder.

#include "jsskinelementresizable.h"

#include <QSize>

class JsSkinElementImage : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    QStringList creationCode() const override;
    // The pixel size of the element's picture.
    virtual QSize imageSize() const;

    // Appends the code that puts picture `index` (0 normal, 1 mouse-over,
    // 2 pressed) into `hs`; may register the picture's file under
    // `baseName` plus its suffix.
    void imageSourceCode(const QString &baseName, QStringList &lines, int index) const;
    // The folder and id part of the element's picture file names.
    QString imageBaseName() const;
};
