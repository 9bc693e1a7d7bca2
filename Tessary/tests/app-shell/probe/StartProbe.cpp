// Starts as the application does, for the start-up tests, without a window:
//   tessary_start_probe <server name> <lock file> <file>
// claims the instance and says on standard output what it became: "handed"
// (the file went to the running instance; the probe ends), or "instance
// listening" / "instance deaf". As the instance it then stays busy, as a
// window being built would, until a line arrives on standard input; after
// that it opens what later starts hand over, saying "opened <path>" for
// each, and ends after the first.
#include "Tessary/shell/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 64;
    const std::unique_ptr<Tessary::SingleInstance> instance =
        Tessary::SingleInstance::claim(QString::fromLocal8Bit(argv[1]), argv[2], {QString::fromLocal8Bit(argv[3])});
    if (!instance) {
        std::cout << "handed" << std::endl;
        return 0;
    }
    std::cout << (instance->isListening() ? "instance listening" : "instance deaf") << std::endl;
    std::string go;
    std::getline(std::cin, go);
    instance->setOpenFiles([&application](const std::vector<std::filesystem::path> &files) {
        for (const auto &file : files)
            std::cout << "opened " << file.string() << std::endl;
        application.quit();
    });
    return application.exec();
}
