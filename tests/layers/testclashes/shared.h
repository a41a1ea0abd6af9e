#pragma once
// Both files of the row that shares it include it: its inline code is one.
struct SharedHelper {
    int next() { return 1; }
};
inline int sharedHelper()
{
    return 2;
}
