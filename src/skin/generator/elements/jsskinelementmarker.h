#pragma once
// Node markers: stand for one node (or every node with a tag) and show a
// clone of one element while that node is not current and of another while
// it is; a click opens the node. The skin's node-change listener switches
// the clones.

#include "jsskinelement.h"

class JsSkinElementMarker : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;
    QStringList creationCode() const override;
    // Builds the two clones; also appends the lines that pass the marker's
    // events on to them to the marker's own sections.
    QStringList lateInitCode() const override;
    QStringList isActiveCode() const override;
    QStringList elementNodeIdCode() const override;
    void eventHandlerCode() override;
    // The node-change listener decides the marker's state instead.
    void activeChangeCode() override;

private:
    // The element a clone reference names; null when none.
    SkinElementSPtr resolveClone(const QString &reference) const;
    // The lines of one clone (null: none found); `which` is "Normal" or "Active".
    QStringList cloneCode(const SkinElementSPtr &clone, const QString &which, bool visible) const;
};
