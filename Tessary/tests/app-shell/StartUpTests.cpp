// Starts of the application as separate processes: one instance per user and
// settings folder however close together two starts come, the lock of a
// killed instance taken over, and a socket that someone answers on never
// removed. The processes are the start probe (tests/app-shell/probe); the
// test waits on their pipes and on their ends, never on time.
#include "Tessary/shell/SingleInstance.h"
#include "Tessary/tests/support/AppTest.h"

#include <QLocalSocket>
#include <QStringList>

#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;
using Tessary::SingleInstance;

namespace {

// One run of the probe: its standard input and output are pipes of the test.
class Probe {
public:
    Probe(const QString &serverName, const fs::path &lockFile, const std::string &file)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string server = serverName.toStdString(), lock = lockFile.string();
        std::vector<char *> arguments{const_cast<char *>(TESSARY_START_PROBE), const_cast<char *>(server.c_str()),
                                      const_cast<char *>(lock.c_str()), const_cast<char *>(file.c_str()), nullptr};
        const int spawned = ::posix_spawn(&pid_, TESSARY_START_PROBE, &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = ::fdopen(out[0], "r");
        if (spawned != 0)
            throw std::runtime_error("the probe does not start");
    }
    ~Probe()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(input_);
        std::fclose(output_);
    }

    // The next line it says; empty once it has ended.
    std::string line()
    {
        char buffer[4096];
        if (!std::fgets(buffer, sizeof buffer, output_))
            return {};
        std::string text = buffer;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // Lets the instance go on from "being built" to opening files.
    void go() { [[maybe_unused]] const ssize_t written = ::write(input_, "go\n", 3); }
    // Waits for its end; its exit status.
    int end()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void kill()
    {
        ::kill(pid_, SIGKILL);
        end();
    }

private:
    pid_t pid_ = 0;
    int input_ = -1;
    std::FILE *output_ = nullptr;
};

class StartUp : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        application();
    }
    QString serverName() const { return SingleInstance::serverName(configHome()); }
    fs::path lockFile() const { return SingleInstance::lockFile(configHome()); }
};

TEST_F(StartUp, TwoStartsAtOnceMakeOneInstanceAndTheOtherHandsItsFileOver)
{
    Probe first(serverName(), lockFile(), "/files/first.svg");
    Probe second(serverName(), lockFile(), "/files/second.svg");
    const std::string saidFirst = first.line(), saidSecond = second.line();
    ASSERT_TRUE((saidFirst == "instance listening" && saidSecond == "handed") ||
                (saidFirst == "handed" && saidSecond == "instance listening"))
        << saidFirst << " / " << saidSecond;
    Probe &instance = saidFirst == "handed" ? second : first;
    Probe &handing = saidFirst == "handed" ? first : second;
    const std::string handed = saidFirst == "handed" ? "/files/first.svg" : "/files/second.svg";
    // It was answered while the instance was still busy being built.
    EXPECT_EQ(handing.end(), 0);
    instance.go();
    EXPECT_EQ(instance.line(), "opened " + handed);
    EXPECT_EQ(instance.end(), 0);
}

TEST_F(StartUp, TheLockAndSocketOfAKilledInstanceAreTakenOver)
{
    Probe killed(serverName(), lockFile(), "/files/a.svg");
    ASSERT_EQ(killed.line(), "instance listening");
    killed.kill();
    ASSERT_TRUE(fs::exists(lockFile()));

    Probe next(serverName(), lockFile(), "/files/b.svg");
    ASSERT_EQ(next.line(), "instance listening");
    next.go();
    auto handed = std::async(std::launch::async,
                             [name = serverName()] { return SingleInstance::handOver(name, {"/files/c.svg"}); });
    EXPECT_EQ(next.line(), "opened /files/c.svg");
    EXPECT_TRUE(handed.get());
    EXPECT_EQ(next.end(), 0);
}

TEST_F(StartUp, ASocketSomeoneAnswersOnIsNeverRemoved)
{
    std::vector<std::vector<fs::path>> received;
    SingleInstance live(serverName(), [&received](const std::vector<fs::path> &files) { received.push_back(files); });
    ASSERT_TRUE(live.isListening());

    Probe probe(serverName(), lockFile(), "/files/a.svg");
    EXPECT_EQ(probe.line(), "instance deaf");
    auto handed = std::async(std::launch::async,
                             [name = serverName()] { return SingleInstance::handOver(name, {"/files/b.svg"}); });
    EXPECT_TRUE(handed.get()) << "the live instance still answers";
    AppTestSupport::pumpEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], std::vector<fs::path>{"/files/b.svg"});
}

// Any program of the user may write on the socket: of a line's strings only
// file paths reach the window, not the toolkit's resource paths (absolute
// to it), relative paths, or paths that a NUL would cut short.
TEST_F(StartUp, OnlyAbsoluteFilePathsOfAMessageReachTheWindow)
{
    std::vector<std::vector<fs::path>> received;
    SingleInstance live(serverName(), [&received](const std::vector<fs::path> &files) { received.push_back(files); });
    ASSERT_TRUE(live.isListening());
    const auto send = [name = serverName()](const QByteArray &line) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(-1))
            return false;
        socket.write(line);
        return socket.waitForBytesWritten(-1) && socket.waitForReadyRead(-1) && socket.readAll().startsWith("ok");
    };
    const struct {
        QByteArray line;
        std::vector<fs::path> files;
    } cases[] = {
        {R"(["/files/a.svg",":/icons/b.svg","c.svg","/files/d\u0000.svg",7,"/files/e.svg"])"
         "\n",
         {"/files/a.svg", "/files/e.svg"}},
        {R"([":/x.svg","./y.svg"])"
         "\n",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_TRUE(std::async(std::launch::async, send, c.line).get());
        received.clear();
        AppTestSupport::pumpEvents();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], c.files);
    }
}

} // namespace
