#pragma once
// A text's UTF-8 a block at a time: a large text (a tour's configuration, a
// page) is neither converted nor held a second time whole to be written or
// hashed. A surrogate pair never splits between two blocks, so the blocks
// together are exactly the whole text's toUtf8().

#include <QByteArray>
#include <QStringView>

#include <algorithm>

// Calls put(QByteArray) for each block in order; stops, returning false, at
// the first call that returns false.
template<class Put>
bool fhForEachUtf8Block(QStringView text, Put &&put)
{
    constexpr qsizetype block = 1 << 16;
    while (!text.isEmpty()) {
        qsizetype size = std::min(block, text.size());
        if (size < text.size() && text.at(size - 1).isHighSurrogate())
            --size;
        if (!put(text.first(size).toUtf8()))
            return false;
        text = text.sliced(size);
    }
    return true;
}
