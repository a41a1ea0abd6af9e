/*
 * Emits Local::helper(), which a named namespace leaves with external linkage.
 */
namespace Local {

inline int helper()
{
    return 2;
}

} // namespace Local
__attribute__((used)) static int (*keep)() = &Local::helper;
