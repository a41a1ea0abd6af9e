#pragma once
// The codes that name the field of one edit. The panel that makes the edit
// chooses the code; the command uses it to pick what it writes and which side
// effects run, and as its merge id. Their meaning is fixed by the numbers
// (listed with the commands that read them), so the enumerations carry no
// value names: build a code as PanoInputProperty(12) and so on.

#include <QHash>
#include <QSet>

enum PanoInputProperty : int {};
enum ViewingParametersProperty : int {};
enum UserdataProperty : int {};
enum PanoramaElementProperty : int {};

inline size_t qHash(PanoInputProperty code, size_t seed = 0) noexcept
{
    return ::qHash(int(code), seed);
}

using PanoInputPropertySet = QSet<PanoInputProperty>;
