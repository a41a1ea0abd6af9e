// The main of a folder's one test program (testprogram.h): the first
// argument names the test class to run; Qt Test reads the rest.

#include "testprogram.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

struct Table {
    std::map<std::string, FhTestProgram::Entry> entries;
    std::string taken;
};

// Built on first use: the entries register from other files' static
// initialisers, in an order the language leaves open.
Table &table()
{
    static Table t;
    return t;
}

} // namespace

bool FhTestProgram::add(const char *name, Entry entry)
{
    if (!table().entries.emplace(name, entry).second) {
        table().taken += std::string(" ") + name;
        return false;
    }
    return true;
}

int main(int argc, char *argv[])
{
    const Table &t = table();
    if (!t.taken.empty()) {
        std::fprintf(stderr, "%s: more than one test class named%s\n", argv[0], t.taken.c_str());
        return 2;
    }
    const auto found = argc > 1 ? t.entries.find(argv[1]) : t.entries.end();
    if (found == t.entries.end()) {
        std::fprintf(stderr, "usage: %s <test class> [Qt Test arguments]\ntest classes:", argv[0]);
        for (const auto &entry : t.entries)
            std::fprintf(stderr, " %s", entry.first.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The class's name leaves the arguments, so Qt Test sees its own alone;
    // argv[argc] stays the null pointer it is.
    std::memmove(argv + 1, argv + 2, sizeof(char *) * size_t(argc - 1));
    return found->second(argc - 1, argv);
}
