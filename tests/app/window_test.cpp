#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    Uint32 p = static_cast<Uint32*>(rgb->pixels)[y * (rgb->pitch / 4) + x] & 0xFFFFFF;
    SDL_FreeSurface(rgb);
    return p;
}

// Whether any pixel of the column x is not black.
bool columnLit(SDL_Surface* s, int x) {
    for (int y = 0; y < s->h; y += 4)
        if (pixelAt(s, x, y) != 0u) return true;
    return false;
}

// Whether the square of `half` pixels round (x, y), as far as it lies on the picture, holds a
// nearly white pixel.
bool whiteNear(SDL_Surface* s, int x, int y, int half) {
    for (int dy = -half; dy <= half; dy += 2)
        for (int dx = -half; dx <= half; dx += 2) {
            if (x + dx < 0 || y + dy < 0 || x + dx >= s->w || y + dy >= s->h) continue;
            Uint32 p = pixelAt(s, x + dx, y + dy);
            if ((p >> 16 & 0xFF) > 220 && (p >> 8 & 0xFF) > 220 && (p & 0xFF) > 220) return true;
        }
    return false;
}

}  // namespace

// Opens the real window under a virtual X server: a wide window shows the 480 x 320 picture scaled
// to its height and more of the backdrop beside it, or black bars left and right when letter-boxed.
TEST(Window, OpensUnderXvfbAndFillsTheScreenOrLetterBoxesIt) {
    if (runCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    for (bool letterBox : {false, true}) {
        TempDir dir;
        auto shot = dir.path() / "window.png";
        auto result = runCommand("env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(CT2_BIN_DIR) +
                                 "/cindertrack --data-dir " + dir.path().string() + " --set LetterBox=" +
                                 (letterBox ? "true" : "false") +
                                 " --scene loading --window 900x400 --frames 45 --trace --screenshot " + shot.string());
        ASSERT_EQ(result.status, 0) << result.err;
        // The run ends by saying how many pictures it drew: the cross-fade moves for 15 ticks, then the
        // loading screen stands still and is not drawn again.
        std::smatch drawn;
        ASSERT_TRUE(std::regex_search(result.out, drawn, std::regex("drawn ([0-9]+) frames in ([0-9.]+) s\n$"))) << result.out;
        EXPECT_GE(std::stoi(drawn[1]), 15);
        EXPECT_LT(std::stoi(drawn[1]), 45);
        EXPECT_GT(std::stod(drawn[2]), 1.0);
        SDL_Surface* image = IMG_Load(shot.string().c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, 900);
        EXPECT_EQ(image->h, 400);
        // 480 x 320 scaled by 1.25 is 600 x 400, centred: letter-boxed, bars of 150 pixels on each
        // side; otherwise the backdrop reaches the screen's edges.
        EXPECT_EQ(pixelAt(image, 20, 200) == 0u, letterBox);
        EXPECT_EQ(pixelAt(image, 880, 200) == 0u, letterBox);
        EXPECT_NE(pixelAt(image, 450, 200), 0u);
        EXPECT_NE(pixelAt(image, 160, 20), 0u);
        SDL_FreeSurface(image);
    }
}

// A race, where something moves in every picture, drawn at most 30 times a second is one picture
// a tick, and the trace says which rate is in use.
TEST(Window, ARaceAtThirtyPicturesASecondDrawsOneATick) {
    if (runCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    for (std::string rate : {"30", "display"}) {
        TempDir dir;
        auto result = runCommand("env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(CT2_BIN_DIR) +
                                 "/cindertrack --data-dir " + dir.path().string() +
                                 " --scene game --autopilot --seed 3 --frames 90 --trace" +
                                 (rate == "30" ? " --pictures-per-second 30" : ""));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("pictures per second " + rate + "\n"), std::string::npos) << result.out;
        std::smatch drawn;
        ASSERT_TRUE(std::regex_search(result.out, drawn, std::regex("drawn ([0-9]+) frames in ([0-9.]+) s\n$"))) << result.out;
        if (rate == "30") {
            EXPECT_LE(std::stoi(drawn[1]), 91);
        }
    }
}

namespace {

// The largest difference, over squares of 16 x 16 pixels and colour channels, between the two
// pictures' mean colours: pictures that differ only at the edges of things stay close.
int largestBlockDifference(SDL_Surface* a, SDL_Surface* b) {
    constexpr int kBlock = 16;
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    long largest = 0;
    for (int top = 0; top + kBlock <= x->h; top += kBlock)
        for (int left = 0; left + kBlock <= x->w; left += kBlock)
            for (int channel = 0; channel < 3; ++channel) {
                long difference = 0;
                for (int row = top; row < top + kBlock; ++row)
                    for (int col = left; col < left + kBlock; ++col)
                        difference += static_cast<Uint8*>(x->pixels)[row * x->pitch + 4 * col + channel] -
                                      static_cast<Uint8*>(y->pixels)[row * y->pitch + 4 * col + channel];
                largest = std::max(largest, std::labs(difference) / (kBlock * kBlock));
            }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return static_cast<int>(largest);
}

// Pixels whose colours differ by more than `levels` in some channel.
long pixelsApart(SDL_Surface* a, SDL_Surface* b, int levels) {
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    long apart = 0;
    for (int row = 0; row < x->h; ++row)
        for (int col = 0; col < x->w; ++col)
            for (int channel = 0; channel < 3; ++channel)
                if (std::abs(static_cast<Uint8*>(x->pixels)[row * x->pitch + 4 * col + channel] -
                             static_cast<Uint8*>(y->pixels)[row * y->pitch + 4 * col + channel]) > levels) {
                    ++apart;
                    break;
                }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return apart;
}

}  // namespace

// SDL's own renderer (CT2_RENDERER=software) draws the race as GL does, turned and scaled cars,
// numbers and icons filtered alike, and the trace says which renderer is in use.
TEST(Window, TheSoftwareRendererDrawsTheSameRace) {
    if (runCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* size;
        int squareLevels;  // the largest difference of a 16 x 16 square's mean colour
        long farPixels;    // pixels more than 32 levels apart
    };
    // Measured: 2 levels and 13 pixels (960 x 640), 3 levels and 252 pixels (1920 x 1080, where
    // the ground, enlarged, is resampled once and not at every picture's fraction of a pixel).
    // Unfiltered, they were 21 levels and about 18,000 pixels apart.
    for (const Case& c : {Case{"960x640", 4, 100}, Case{"1920x1080", 6, 1000}}) {
        std::vector<SDL_Surface*> shots;
        for (std::string chosen : {"gl", "software"}) {
            TempDir dir;
            auto shot = dir.path() / "race.png";
            auto result = runCommand("env -u SDL_VIDEODRIVER CT2_RENDERER=" + chosen + " xvfb-run -a -s '-screen 0 2560x1600x24' " +
                                     std::string(CT2_BIN_DIR) + "/cindertrack --data-dir " + dir.path().string() +
                                     " --scene game --autopilot --seed 3 --frames 90 --window " + c.size +
                                     " --trace --screenshot " + shot.string());
            ASSERT_EQ(result.status, 0) << result.err;
            std::smatch renderer;
            ASSERT_TRUE(std::regex_search(result.out, renderer, std::regex("(^|\n)renderer ([a-z0-9]+)\n"))) << result.out;
            EXPECT_EQ(renderer[2] == "software", chosen == "software") << renderer[2];
            shots.push_back(IMG_Load(shot.string().c_str()));
            ASSERT_NE(shots.back(), nullptr);
        }
        ASSERT_EQ(shots[0]->w, shots[1]->w);
        ASSERT_EQ(shots[0]->h, shots[1]->h);
        EXPECT_LE(largestBlockDifference(shots[0], shots[1]), c.squareLevels) << c.size;
        EXPECT_LE(pixelsApart(shots[0], shots[1], 32), c.farPixels) << c.size;
        for (SDL_Surface* s : shots) SDL_FreeSurface(s);
    }
}

// Where Mesa is told to draw GL in software, SDL's own renderer is the default; CT2_RENDERER
// chooses either renderer anywhere.
TEST(Window, WithoutAGraphicsProcessorTheSoftwareRendererIsTheDefault) {
    if (runCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* environment;
        const char* renderer;
    };
    for (const Case& c : {Case{"LIBGL_ALWAYS_SOFTWARE=1", "software"}, Case{"LIBGL_ALWAYS_SOFTWARE=true", "software"},
                          Case{"LIBGL_ALWAYS_SOFTWARE=1 CT2_RENDERER=gl", "opengl"},
                          Case{"LIBGL_ALWAYS_SOFTWARE=0 CT2_RENDERER=software", "software"}}) {
        TempDir dir;
        auto result = runCommand("env -u SDL_VIDEODRIVER -u CT2_RENDERER " + std::string(c.environment) + " xvfb-run -a " +
                                 std::string(CT2_BIN_DIR) + "/cindertrack --data-dir " + dir.path().string() +
                                 " --scene loading --frames 5 --trace");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(std::string("renderer ") + c.renderer + "\n"), std::string::npos)
            << c.environment << "\n" << result.out.substr(0, 200);
    }
}

// Headless, a screenshot is the picture that a window of the --window size shows.
TEST(Window, HeadlessScreenshotsTakeTheWindowSize) {
    struct Case {
        const char* size;
        bool letterBox;
        int w, h;
        int barX;  // a column inside the black bar on the left, or -1 when the picture fills it
    };
    for (const Case& c : {Case{"1920x1280", true, 1920, 1280, -1}, Case{"900x400", true, 900, 400, 20},
                          Case{"900x400", false, 900, 400, -1}, Case{"1920x1080", false, 1920, 1080, -1}}) {
        TempDir dir;
        auto shot = dir.path() / "shot.png";
        auto result = runGame("--data-dir " + dir.path().string() + " --scene loading --frames 5 --window " + c.size +
                              " --set LetterBox=" + (c.letterBox ? "true" : "false") + " --screenshot " + shot.string());
        ASSERT_EQ(result.status, 0) << result.err;
        SDL_Surface* image = IMG_Load(shot.string().c_str());
        ASSERT_NE(image, nullptr) << c.size;
        EXPECT_EQ(image->w, c.w);
        EXPECT_EQ(image->h, c.h);
        EXPECT_NE(pixelAt(image, c.w / 2, c.h / 2), 0u) << c.size;
        if (c.barX >= 0) EXPECT_EQ(pixelAt(image, c.barX, c.h / 2), 0u) << c.size;
        else {
            EXPECT_NE(pixelAt(image, 4, c.h / 2), 0u) << c.size;
            EXPECT_NE(pixelAt(image, c.w - 4, c.h / 2), 0u) << c.size;
        }
        SDL_FreeSurface(image);
    }
}

// With the real sound device asked for: the sound libraries' own probing messages reach the
// terminal only with --verbose. (Where the machine has no sound card they would be a dozen lines.)
TEST(Window, SoundLibrariesStayQuietWithoutVerbose) {
    if (runCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    auto result = runCommand("env -u SDL_VIDEODRIVER -u ALSOFT_DRIVERS -u SDL_AUDIODRIVER -u ALSOFT_LOGLEVEL xvfb-run -a " +
                             std::string(CT2_BIN_DIR) + "/cindertrack --data-dir " + dir.path().string() +
                             " --scene loading --frames 5");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("ALSA lib"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("AL lib"), std::string::npos) << result.err;
    EXPECT_LE(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// The desktop sees the window as the game's menu entry: the same class and the game's icon.
TEST(Window, CarriesTheDesktopEntrysClassAndTheIcon) {
    if (runCommand("command -v xvfb-run && command -v xprop").status != 0) GTEST_SKIP() << "xvfb-run or xprop is not installed";
    TempDir dir;
    const std::string game = std::string(CT2_BIN_DIR) + "/cindertrack --data-dir " + dir.path().string() + " --frames 240";
    const std::string look = "for i in \\$(seq 50); do xprop -name 'Cindertrack 2' WM_CLASS _NET_WM_ICON >" +
                             (dir.path() / "props").string() + " 2>/dev/null && break; sleep 0.1; done";
    auto result = runCommand("env -u SDL_VIDEODRIVER xvfb-run -a sh -c \"" + game + " & " + look + "; kill \\$!; wait\"");
    const std::string props = readWhole(dir.path() / "props");
    EXPECT_NE(props.find("WM_CLASS(STRING) = \"example.cindertrack.cindertrack2\", \"example.cindertrack.cindertrack2\""),
              std::string::npos)
        << props.substr(0, 300) << result.err;
    EXPECT_NE(props.find("_NET_WM_ICON(CARDINAL) = \tIcon (128 x 128)"), std::string::npos) << props.substr(0, 300);
}

// Without any display the game does not run on unseen: it says so and stops.
TEST(Window, WithoutADisplayItSaysSoAndStops) {
    TempDir dir;
    auto result = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u ALSOFT_DRIVERS "
                             "XDG_RUNTIME_DIR=" + dir.path().string() + " " + std::string(CT2_BIN_DIR) +
                             "/cindertrack --frames 300 --data-dir " + dir.path().string());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("cindertrack: cannot open a window: no display", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// A race on a wide screen shows more of the track to either side instead of black bars, and the
// top bar's lap count keeps to the screen's left edge; letter-boxed, both sides stay black.
TEST(Window, AWideRaceFillsTheScreenWithTheHudAtItsEdges) {
    for (bool letterBox : {false, true}) {
        TempDir dir;
        auto shot = dir.path() / "race.png";
        auto result = runGame("--data-dir " + dir.path().string() + " --scene game --frames 200 --seed 3 --window 1920x1080"
                              " --set LetterBox=" + (letterBox ? "true" : "false") + " --screenshot " + shot.string());
        ASSERT_EQ(result.status, 0) << result.err;
        SDL_Surface* image = IMG_Load(shot.string().c_str());
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->w, 1920);
        for (int x : {0, 10, 1909, 1919}) EXPECT_EQ(columnLit(image, x), !letterBox) << "column " << x;
        // The lap count, 60 to 100 points from the left edge and 11 from the top, 3.375 pixels a point.
        EXPECT_EQ(whiteNear(image, 270, 37, 60), !letterBox);
        SDL_FreeSurface(image);
    }
}

// SDL's own renderer says it waits for the display but does not: a race at 1920 x 1080, whose
// pictures take long to copy to the window, is still drawn no faster than the display shows them
// (Xvfb's 60 a second), not as fast as the processor can.
TEST(Window, TheSoftwareRendererDrawsNoFasterThanTheDisplay) {
    if (runCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    auto result = runCommand("env -u SDL_VIDEODRIVER CT2_RENDERER=software xvfb-run -a -s '-screen 0 2560x1600x24' " +
                             std::string(CT2_BIN_DIR) + "/cindertrack --data-dir " + dir.path().string() +
                             " --scene game --autopilot --seed 3 --frames 150 --window 1920x1080 --trace");
    ASSERT_EQ(result.status, 0) << result.err;
    std::smatch drawn;
    ASSERT_TRUE(std::regex_search(result.out, drawn, std::regex("drawn ([0-9]+) frames in ([0-9.]+) s\n$"))) << result.out;
    EXPECT_LE(std::stod(drawn[1]) / std::stod(drawn[2]), 66) << drawn[0];
}
