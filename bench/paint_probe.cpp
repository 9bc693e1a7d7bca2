// Measures a program's first paint from outside, the same way for any
// program: starts it on the current X display, polls the whole screen (the
// root window) every few milliseconds and reports the time from the spawn to
// the last change of the screen before it stayed unchanged for the settle
// period (not counted), and the program's resident memory at that moment.
// Changes of only a few pixels (a text caret blinking) do not count as paint.
// Ends the program afterwards. Prints "<milliseconds> <megabytes>".
//
// --trace prints each change's time and size to the standard error.
//
//   tessary_paint_probe [--settle ms] [--poll ms] [--timeout s] [--ignore pixels] [--trace 1]
//                       -- program [argument...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Copies the root window's pixels, through shared memory where the server
// offers it (a copy over the socket costs several milliseconds a frame).
class ScreenGrabber {
public:
    explicit ScreenGrabber(Display *display)
        : display_(display)
        , root_(DefaultRootWindow(display))
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, root_, &attributes);
        width_ = attributes.width;
        height_ = attributes.height;
        if (XShmQueryExtension(display_)) {
            image_ = XShmCreateImage(display_, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                     nullptr, &segment_, static_cast<unsigned>(width_),
                                     static_cast<unsigned>(height_));
            if (image_) {
                segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height_,
                                        IPC_CREAT | 0600);
                segment_.shmaddr = image_->data = static_cast<char *>(shmat(segment_.shmid, nullptr, 0));
                segment_.readOnly = False;
                shared_ = segment_.shmaddr != reinterpret_cast<char *>(-1) && XShmAttach(display_, &segment_);
                XSync(display_, False);
                // Removed now so the segment goes when both sides detach, even if we are killed.
                shmctl(segment_.shmid, IPC_RMID, nullptr);
                if (!shared_) {
                    image_->data = nullptr;
                    XDestroyImage(image_);
                    image_ = nullptr;
                }
            }
        }
    }

    ~ScreenGrabber()
    {
        if (shared_) {
            XShmDetach(display_, &segment_);
            image_->data = nullptr;
            XDestroyImage(image_);
            shmdt(segment_.shmaddr);
        }
    }

    ScreenGrabber(const ScreenGrabber &) = delete;
    ScreenGrabber &operator=(const ScreenGrabber &) = delete;

    // The screen's bytes, into `pixels`.
    bool grab(std::vector<char> &pixels)
    {
        if (shared_) {
            if (!XShmGetImage(display_, root_, image_, 0, 0, AllPlanes))
                return false;
            copy(image_, pixels);
            return true;
        }
        XImage *image = XGetImage(display_, root_, 0, 0, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        if (!image)
            return false;
        copy(image, pixels);
        XDestroyImage(image);
        return true;
    }

    int bytesPerPixel() const { return image_ ? image_->bits_per_pixel / 8 : 4; }

private:
    static void copy(const XImage *image, std::vector<char> &pixels)
    {
        const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * image->height;
        pixels.assign(image->data, image->data + size);
    }

    Display *display_;
    Window root_;
    int width_ = 0;
    int height_ = 0;
    XImage *image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
};

// How many pixels differ, counting no further than `enough`.
long changedPixels(const std::vector<char> &before, const std::vector<char> &after, int bytesPerPixel, long enough)
{
    if (before.size() != after.size())
        return enough;
    if (std::memcmp(before.data(), after.data(), before.size()) == 0)
        return 0;
    long changed = 0;
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel);
    for (std::size_t at = 0; at + step <= before.size() && changed < enough; at += step)
        changed += std::memcmp(before.data() + at, after.data() + at, step) != 0;
    return changed;
}

long residentMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return (std::atol(line.c_str() + 6) + 512) / 1024;
    return -1;
}

void end(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int tries = 0; tries < 500; ++tries) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int usage()
{
    std::fprintf(stderr, "usage: tessary_paint_probe [--settle ms] [--poll ms] [--timeout s] [--ignore pixels] "
                         "[--trace 1] -- program [argument...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    double settleMs = 1500;
    double pollMs = 5;
    double timeoutS = 60;
    long ignorePixels = 256;
    bool trace = false;
    int at = 1;
    for (; at < argc && std::strcmp(argv[at], "--") != 0; at += 2) {
        if (at + 1 >= argc)
            return usage();
        const std::string option = argv[at];
        const double value = std::atof(argv[at + 1]);
        if (option == "--settle")
            settleMs = value;
        else if (option == "--poll")
            pollMs = value;
        else if (option == "--timeout")
            timeoutS = value;
        else if (option == "--ignore")
            ignorePixels = static_cast<long>(value);
        else if (option == "--trace")
            trace = value != 0;
        else
            return usage();
    }
    if (at + 1 >= argc)
        return usage();
    char **command = argv + at + 1;

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "paint probe: no X display\n");
        return 1;
    }
    ScreenGrabber grabber(display);
    std::vector<char> previous;
    std::vector<char> current;
    if (!grabber.grab(previous)) {
        std::fprintf(stderr, "paint probe: the screen cannot be read\n");
        return 1;
    }

    const Clock::time_point spawned = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execvp(command[0], command);
        std::fprintf(stderr, "paint probe: %s cannot be started\n", command[0]);
        _exit(127);
    }

    const auto poll = std::chrono::duration<double, std::milli>(pollMs);
    const auto settle = std::chrono::duration<double, std::milli>(settleMs);
    const auto timeout = std::chrono::duration<double>(timeoutS);
    bool painted = false;
    Clock::time_point lastChange = spawned;
    for (;;) {
        const Clock::time_point grabbed = Clock::now();
        if (!grabber.grab(current)) {
            std::fprintf(stderr, "paint probe: the screen cannot be read\n");
            end(pid);
            return 1;
        }
        const long changed =
            changedPixels(previous, current, grabber.bytesPerPixel(), trace ? LONG_MAX : ignorePixels + 1);
        if (trace && changed > 0)
            std::fprintf(stderr, "paint probe: %.0f ms, %ld pixels changed\n", millisecondsBetween(spawned, grabbed),
                         changed);
        if (changed > ignorePixels) {
            painted = true;
            // The change happened before this grab began.
            lastChange = grabbed;
        }
        previous.swap(current);
        const Clock::time_point now = Clock::now();
        if (painted && now - lastChange >= settle)
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "paint probe: the program ended before the screen settled\n");
            return 1;
        }
        if (now - spawned >= timeout) {
            std::fprintf(stderr, "paint probe: the screen did not settle in time\n");
            end(pid);
            return 1;
        }
        std::this_thread::sleep_until(grabbed + std::chrono::duration_cast<Clock::duration>(poll));
    }
    const long megabytes = residentMegabytes(pid);
    end(pid);
    std::printf("%.0f %ld\n", millisecondsBetween(spawned, lastChange), megabytes);
    return 0;
}
