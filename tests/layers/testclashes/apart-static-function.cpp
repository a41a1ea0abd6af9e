// Gives helper() internal linkage, so a helper() elsewhere is another function.
static int helper()
{
    return 1;
}
__attribute__((used)) static int (*keep)() = &helper;
