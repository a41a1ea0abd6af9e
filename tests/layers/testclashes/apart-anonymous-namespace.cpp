/*
 * Keeps Helper and helper() internal to this file, so equal names elsewhere stay separate.
 */
namespace {

struct Helper {
    int next() { return 1; }
};

inline int helper()
{
    return Helper().next();
}

} // namespace
__attribute__((used)) static int (*keep)() = &helper;
