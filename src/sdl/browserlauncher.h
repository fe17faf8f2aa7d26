// Opens web and mail addresses with the desktop's handler ("xdg-open"). The address is handed
// over as one argument of a new process, never through a shell, and only web (http, https)
// and mail (mailto) addresses are opened.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class TBrowserLauncher {
public:
    // Starts a program with the given arguments (the first is the program's name).
    using TLaunchFunction = std::function<bool(std::vector<std::string> const& argv)>;

    static bool IsAllowedUrl(char const* url);
    // False, with a log line, when the address is refused or the handler cannot start.
    static bool Open(char const* url);

    // Tests watch the launches; an empty function restores the real one.
    static void SetLaunchFunction(TLaunchFunction launch);

    // Starts the program found on the PATH with the arguments; its id, or -1.
    static pid_t Spawn(std::vector<std::string> const& argv);
};
