// Emits an inline function whose static local is shared under one name too.
inline int &calls()
{
    static int n = 0;
    return n;
}
__attribute__((used)) static int &(*keep)() = &calls;
