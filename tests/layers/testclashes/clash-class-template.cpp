// Instantiates Box<int>, whose get() the linker merges by name across files.
template <typename T>
struct Box {
    T value{};
    T get() const { return value; }
};
__attribute__((used)) static int use()
{
    return Box<int>().get();
}
