// The command line as the program and its server module both read it:
// where "--" ends the switches, and the options that are answered before
// any switch.
#ifndef PLATFORM_SWITCHESEND_H
#define PLATFORM_SWITCHESEND_H

#include <cstring>
#include <initializer_list>

namespace platformargs {

// Where "--" stands in argv, or argc: nothing after it is an option or a
// switch, for the program, its server module or Qt.
inline int switchesEnd(int argc, const char* const argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return i;
    }
    return argc;
}

constexpr const char* kHelpShort = "-h";
constexpr const char* kHelp = "--help";
constexpr const char* kVersion = "--version";

// -h, --help and --version win over every switch: they print and exit
// without a display, whatever else stands before "--".
inline bool asksHelpOrVersion(int argc, const char* const argv[])
{
    const int end = switchesEnd(argc, argv);
    for (int i = 1; i < end; ++i) {
        for (const char* option : {kHelpShort, kHelp, kVersion}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace platformargs

#endif // PLATFORM_SWITCHESEND_H
