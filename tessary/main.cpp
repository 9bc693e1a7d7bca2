#include "tessary/CommandLine.h"

int main(int argc, char **argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tessary::runCommandLine(arguments);
}
