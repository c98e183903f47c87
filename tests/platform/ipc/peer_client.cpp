// A client for the channel's tests: connects to the socket given, optionally traced by its
// parent first, holding half a request, or leaving at once; else it stays until the
// server closes (or a minute has passed, so it never outlives a failed test).
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "traced") == 0 && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) return 3;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[1], sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return 4;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "half") == 0 && ::write(fd, "\0\0\0\x10{", 5) != 5) return 5;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "leave") == 0) return 0;
    pollfd p{fd, POLLIN, 0};
    char byte;
    while (::poll(&p, 1, 60000) == 1 && ::read(fd, &byte, 1) > 0) {
    }
    return 0;
}
