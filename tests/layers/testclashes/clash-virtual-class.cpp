// Uses a class with inline virtual members alone, so its vtable is merged by name too.
class Shape
{
public:
    virtual ~Shape() = default;
    virtual int corners() const { return 0; }
};
__attribute__((used)) static int use()
{
    Shape s;
    return s.corners();
}
