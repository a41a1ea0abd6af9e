// Calls a member defined in its class, hence implicitly inline and merged by name.
struct Helper {
    int value = 0;
    int next() { return value + 1; }
};
__attribute__((used)) static int use()
{
    Helper h;
    return h.next();
}
