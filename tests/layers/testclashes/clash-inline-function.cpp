// Takes the address of an inline function, so its mergeable symbol is emitted.
inline int helper(int value)
{
    return value + 1;
}
__attribute__((used)) static int (*keep)(int) = &helper;
