#pragma once
// What each element property id means to an edit: which kinds it applies
// to, which members it copies from a carrier element into a target, what
// follows from the change, which members an undo puts back, and whether
// consecutive edits merge. One table shared by the property edit command
// and everyone who reasons about property ids.

#include "skinelement.h"
#include "skinpropertyids.h"

class SkinModel2;

namespace SkinPropertyEdit {

// Whether the id applies to the target with this carrier: both are of the
// id's kind (or derive from it). Ids of every element always apply; ids
// that name nothing never do.
bool applies(int id, const SkinElement &carrier, const SkinElement &target);

// Copies into `target` what the id names in `carrier`, with the id's
// further effects (unit conversions, split toggles, the aspect lock of
// `model`, node image previews). Nothing happens when the id does not apply.
void apply(int id, const SkinElement &carrier, SkinElement &target, const SkinModel2 &model);

// Puts back into `target` every member that apply() may have changed for
// the id, as `snapshot` holds them (a copy of the target taken before).
// Members the id does not touch, editor-only states among them, stay as
// they are now.
void restore(int id, const SkinElement &snapshot, SkinElement &target);

// Consecutive edits of the id on the same targets become one history entry.
bool merges(int id);
// For merging: copies the members apply() reads from the newer carrier into
// the older one. False when the two must stay apart (id 166 for another file).
bool absorb(int id, const SkinElement &newer, SkinElement &older);

// The element warnings depend on what the id changes on such a target.
bool affectsWarnings(int id, const SkinElement &target);

// A copy of the element's own values as its most specific kind, without
// children or records; it never joins the tree.
SkinElementSPtr snapshotOf(const SkinElement &element);

} // namespace SkinPropertyEdit
