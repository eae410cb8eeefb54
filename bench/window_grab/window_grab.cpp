// window_grab: grabs an X window's picture back to back for a while and counts how many distinct
// pictures it saw (a grab that differs from the one before it is a new picture). Shared-memory
// grabs (XShm) keep up with a 1920 x 1080 window at 60 pictures a second; without XShm it falls
// back to plain XGetImage.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: window_grab WINDOW SECONDS\n"
    "       window_grab --help | --version\n"
    "\n"
    "Grabs the X window WINDOW (an id such as 0x400007 or 4194311) back to back for SECONDS\n"
    "seconds on $DISPLAY and prints one line:\n"
    "  distinct N grabs G seconds S size WxH\n"
    "where N counts the grabs that differ from the grab before them (the first counts too).\n";

// 64-bit hash of a picture's bytes, word by word: fast enough to keep up with the grabs.
std::uint64_t pictureHash(const char* data, std::size_t size) {
    std::uint64_t hash = 0x9e3779b97f4a7c15ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;
    return hash;
}

bool attachFailed = false;

int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Grabs one window, through shared memory when the server offers it.
class Grabber {
public:
    Grabber(Display* display, Window window, const XWindowAttributes& attributes)
        : display_(display), window_(window), width_(attributes.width), height_(attributes.height) {
        if (!XShmQueryExtension(display)) return;
        image_ = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr, &shm_,
                                 width_, height_);
        if (image_ == nullptr) return;
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height_,
                            IPC_CREAT | 0600);
        if (shm_.shmid < 0) {
            release();
            return;
        }
        void* address = shmat(shm_.shmid, nullptr, 0);
        shm_.shmaddr = image_->data = address == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(address);
        shm_.readOnly = False;
        // A server that cannot reach our memory (another machine) answers with an error, not a crash.
        attachFailed = false;
        XErrorHandler previous = XSetErrorHandler(noteAttachError);
        const bool attached = shm_.shmaddr != nullptr && XShmAttach(display, &shm_);
        XSync(display, False);
        XSetErrorHandler(previous);
        // Marked for removal now that both sides hold it, so that it goes when we do, however we end.
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        shared_ = attached && !attachFailed;
        if (!shared_) release();
    }
    ~Grabber() { release(); }
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    bool shared() const { return shared_; }

    // The hash of the window's picture now, or nothing when the grab failed.
    bool grab(std::uint64_t& hash) {
        if (shared_) {
            if (!XShmGetImage(display_, window_, image_, 0, 0, AllPlanes)) return false;
            hash = pictureHash(image_->data, static_cast<std::size_t>(image_->bytes_per_line) * height_);
            return true;
        }
        XImage* image = XGetImage(display_, window_, 0, 0, width_, height_, AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        hash = pictureHash(image->data, static_cast<std::size_t>(image->bytes_per_line) * height_);
        XDestroyImage(image);
        return true;
    }

private:
    void release() {
        if (shared_) XShmDetach(display_, &shm_);
        if (shm_.shmaddr != nullptr) shmdt(shm_.shmaddr);
        if (image_ != nullptr) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        image_ = nullptr;
        shm_.shmaddr = nullptr;
        shared_ = false;
    }

    Display* display_;
    Window window_;
    int width_;
    int height_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    bool shared_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("window_grab %s\n", CT2_VERSION);
        return 0;
    }
    char* end = nullptr;
    const unsigned long id = argc == 3 ? std::strtoul(argv[1], &end, 0) : 0;
    const bool idOk = argc == 3 && end != argv[1] && *end == '\0' && id != 0;
    const double seconds = idOk ? std::strtod(argv[2], &end) : 0;
    if (!idOk || *end != '\0' || !(seconds > 0)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_grab: cannot open the display\n");
        return 1;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, static_cast<Window>(id), &attributes)) {
        std::fprintf(stderr, "window_grab: no window %s\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    int distinct = 0;
    int grabs = 0;
    double elapsed = 0;
    bool failed = false;
    {
        Grabber grabber(display, static_cast<Window>(id), attributes);
        std::uint64_t last = 0;
        const auto start = std::chrono::steady_clock::now();
        do {
            std::uint64_t hash;
            if (!grabber.grab(hash)) {
                failed = true;
                break;
            }
            if (grabs == 0 || hash != last) ++distinct;
            last = hash;
            ++grabs;
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } while (elapsed < seconds);
        if (!grabber.shared()) std::fprintf(stderr, "window_grab: no XShm, grabbed with XGetImage\n");
    }
    if (failed) {
        std::fprintf(stderr, "window_grab: the grab failed (window gone or not shown)\n");
        XCloseDisplay(display);
        return 1;
    }
    std::printf("distinct %d grabs %d seconds %.3f size %dx%d\n", distinct, grabs, elapsed, attributes.width,
                attributes.height);
    XCloseDisplay(display);
    return 0;
}
