// Points at an inline variable, which the linker merges by name across files.
inline int counter = 3;
__attribute__((used)) static int *keep = &counter;
