// The command line as the program and its server module both read it:
// where "--" ends the switches, and the options that are answered before
// any switch.
#ifndef PLATFORM_SWITCHESEND_H
#define PLATFORM_SWITCHESEND_H

#include <cstring>
#include <initializer_list>

namespace platformargs {

constexpr const char* kSwitchesEnd = "--";

inline bool endsSwitches(const char* arg)
{
    return std::strcmp(arg, kSwitchesEnd) == 0;
}

// A text of the program's own (QString) compared as text.
template <typename Text>
bool endsSwitches(const Text& arg)
{
    return arg == kSwitchesEnd;
}

// Where "--" stands among args[first] to args[count - 1], or count: nothing
// after it is an option or a switch, for the program, its server module or
// Qt.
template <typename Args>
int switchesEnd(const Args& args, int first, int count)
{
    for (int i = first; i < count; ++i) {
        if (endsSwitches(args[i]))
            return i;
    }
    return count;
}

// The same in argv, past the program's name.
inline int switchesEnd(int argc, const char* const argv[])
{
    return switchesEnd(argv, 1, argc);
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
