// The main of a folder's one test program (testprogram.h): the first
// argument names the test class to run; Qt Test reads the rest.

#include "testprogram.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

extern char **environ;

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

// What the program's sources changed of the process before main, which
// every class of the program would run with: the environment, against the
// one the process was started with, and the locale, which starts as "C".
std::string setUpBeforeMain()
{
    std::string changed;
    const char *locale = std::setlocale(LC_ALL, nullptr);
    if (locale && std::strcmp(locale, "C") != 0)
        changed += std::string(" the locale (") + locale + ")";
    std::ifstream started("/proc/self/environ", std::ios::binary);
    if (!started)
        return changed;
    const std::string text((std::istreambuf_iterator<char>(started)), std::istreambuf_iterator<char>());
    std::set<std::string> before;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\0', at);
        before.insert(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    std::set<std::string> now;
    for (char **e = environ; e && *e; ++e)
        now.insert(*e);
    std::set<std::string> names;
    for (const auto *side : {&now, &before}) {
        const auto &other = side == &now ? before : now;
        for (const std::string &entry : *side) {
            if (!other.count(entry))
                names.insert(entry.substr(0, entry.find('=')));
        }
    }
    for (const std::string &name : names)
        changed += " " + name;
    return changed;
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
    // A source that sets the process up at file scope does it for every
    // class of the program, not only its own: such a test is a program of
    // its own (halvora_add_tests).
    const std::string changed = setUpBeforeMain();
    if (!changed.empty()) {
        std::fprintf(stderr, "%s: a test source set up the process before main, for every class:%s\n", argv[0],
                     changed.c_str());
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
