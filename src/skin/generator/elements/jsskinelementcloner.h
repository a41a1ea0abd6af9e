#pragma once
// Cloners: repeat their template once per item of a data source (tour
// nodes, the cloner's own tag table, translations, point hotspots, floor
// plans). The template's code is the clone class of the cloner's own scope;
// this emitter writes the cloner's page node with the runtime that fetches
// and filters the items, builds one instance per item, lays them out in a
// grid, pages through them and rebuilds them when the filter, the size or
// the data change.

#include "jsskinelementresizable.h"

class SkinElementCloner;

class JsSkinElementCloner : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;
    QStringList viewerInitCode() const override;
    QStringList isActiveCode() const override;
    void eventHandlerCode() override;

    // Appends the centring lines of a single row or column for the item
    // count `countExpression`; nothing for the other layouts or without centring.
    void centerOffsetCode(QStringList &lines, const QString &countExpression) const;

    const SkinElementCloner *clonerElement() const;

private:
    QStringList pagingCode() const;
    QStringList autoPositionCode() const;
    QStringList filterFunctionCode() const;
    QStringList updateCode() const;
    QStringList inheritedTagCode() const;
};
