// The desktop window: SDL behind the platform interface, built as the plugin the program loads
// when it opens a window (platform/window_plugin.h).
#include <SDL.h>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/window_plugin.h"
#include "platform/window_policy.h"
#include "platform/window_redraw.h"

namespace vdx {
namespace {

// The translation table speaks plain ints; make sure they are SDL's.
static_assert(SDLK_RETURN == kSdlKeyReturn && SDLK_ESCAPE == kSdlKeyEscape &&
              SDLK_BACKSPACE == kSdlKeyBackspace && SDLK_TAB == kSdlKeyTab && SDLK_DELETE == kSdlKeyDelete &&
              SDLK_a == kSdlKeyA && SDLK_z == kSdlKeyZ);
static_assert(SDLK_F1 == kSdlKeyF1 && SDLK_F10 == kSdlKeyF1 + 9 && SDLK_F11 == kSdlKeyF1 + 10 &&
              SDLK_F12 == kSdlKeyF12);
static_assert(SDLK_INSERT == kSdlKeyInsert && SDLK_HOME == kSdlKeyHome && SDLK_PAGEUP == kSdlKeyPageUp &&
              SDLK_END == kSdlKeyEnd && SDLK_PAGEDOWN == kSdlKeyPageDown);
static_assert(SDLK_RIGHT == kSdlKeyRight && SDLK_LEFT == kSdlKeyLeft && SDLK_DOWN == kSdlKeyDown &&
              SDLK_UP == kSdlKeyUp);
static_assert(SDLK_KP_ENTER == kSdlKeyKpEnter && SDLK_KP_1 == kSdlKeyKp1 && SDLK_KP_5 == kSdlKeyKp1 + 4 &&
              SDLK_KP_9 == kSdlKeyKp9 && SDLK_KP_0 == kSdlKeyKp0 && SDLK_KP_PERIOD == kSdlKeyKpPeriod);
static_assert(SDLK_LCTRL == kSdlKeyLCtrl && SDLK_RGUI == kSdlKeyRGui && SDLK_MODE == kSdlKeyMode &&
              SDLK_CAPSLOCK == kSdlKeyCapsLock && SDLK_NUMLOCKCLEAR == kSdlKeyNumLock &&
              SDLK_SCROLLLOCK == kSdlKeyScrollLock);
static_assert(SDL_SCANCODE_A == kSdlScancodeA && SDL_SCANCODE_Z == kSdlScancodeZ);

constexpr const char* kWindowTitle = "VELDRANOX";
constexpr double kBellFlashSeconds = 0.150;
constexpr Uint8 kBellRed = 0xFF, kBellGreen = 0x55, kBellBlue = 0x55;  // colour 12
constexpr double kDefaultRefreshHz = 60.0;
constexpr int kBeepSampleRate = 44100;
constexpr double kBeepFrequencyHz = 800.0;
constexpr double kBeepSeconds = 0.15;
constexpr double kBeepGapSeconds = 0.05;  // keeps beeps in a row apart
constexpr double kBeepQueueLimitSeconds = 1.0;
constexpr int kLongestWaitMs = 1000000;
// Long runs peek at the keyboard between every few points; asking the window system each time
// would cost more than the work. Half a display refresh: an Esc still stops a run before the next
// frame, and a MonteCarlo run in the window pays for a quarter of the round trips it paid at 2 ms.
constexpr double kPumpIntervalSeconds = 0.008;
constexpr double kQuickLookSeconds = 20e-6;
constexpr int kQuickPumps = 7;

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

class SdlPlatform final : public Platform {
  public:
    explicit SdlPlatform(Raster& screen) : screen_(screen) {}
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Status open(const WindowOptions& options);

    void pumpEvents() override;
    void idle(double deadlineSeconds) override;
    double now() const override;
    void sleepFor(double seconds) override;
    void beep() override;
    void setKeyRepeat(int code) override { repeater_.setCode(code); }
    void setTitle(const std::string& designName) override;

  private:
    double secondsOfTimestamp(Uint32 timestampMs) const;
    void drainEvents();
    void handleEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& key, double eventSeconds);
    void closeRequested();
    void handleMouseButton(const SDL_MouseButtonEvent& button);
    void handleMouseWheel(const SDL_MouseWheelEvent& wheel);
    void deliver(const std::string& key);
    void deliverRepeats(double untilSeconds);
    // Sleeps in SDL until an event or wakeSeconds (negative: no limit) and handles that event.
    void waitForEvent(double wakeSeconds);
    double nextWakeSeconds(double deadlineSeconds) const;

    std::array<Uint32, 16> currentPalette() const;
    bool dirty() const;
    void presentIfDue();
    void present();
    void presentThroughTextures(RasterArea changed, bool flash);
    void presentDrawn(const std::vector<RasterArea>& changed, bool everything, bool flash);
    bool outputSize(int& widthPx, int& heightPx);
    void clearWindow(bool flash);
    void keepUploaded(int top, int bottom, const std::array<Uint32, 16>& palette);
    void uploadRows(int top, int bottom, const std::array<Uint32, 16>& palette);
    bool createTextures();
    SDL_Texture* targetFor(int widthPx, int heightPx);
    bool pictureFor(const PixelRect& rect, const PixelRect& outer, Uint32 windowFormat, bool& made);
    void readRefreshRate();
    void toggleFullscreen();
    bool openAudio();

    Raster& screen_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* rasterTexture_ = nullptr;
    SDL_Texture* target_ = nullptr;
    PreScale targetScale_{};
    bool targetsSupported_ = false;
    int maxTextureWidth_ = 0;
    int maxTextureHeight_ = 0;

    Uint64 counterStart_ = 0;
    double counterFrequency_ = 1.0;
    double framePeriodSeconds_ = 1.0 / kDefaultRefreshHz;
    double lastPresentSeconds_ = -1.0e9;
    double lastPumpSeconds_ = -1.0e9;
    double lastLookSeconds_ = -1.0e9;  // when pumpEvents last read the clock
    int quickPumps_ = 0;               // calls of pumpEvents left that do not read it

    bool uploaded_ = false;
    std::uint64_t uploadedVersion_ = 0;
    std::vector<std::uint8_t> uploadedPixels_ = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight);
    // Without a GPU the only renderer is SDL's software one, which would copy the picture into the
    // window's surface and hand the whole window to the display at every present. The program
    // draws into that surface itself instead: it smooths the picture into a surface of the
    // picture's size, and a change redraws, copies and hands over only the pixels around it, at
    // every window size. The window's surface keeps its pixels from one present to the next.
    bool drawsWindowSurface_ = false;
    SDL_Surface* picture_ = nullptr;
    PictureScaler scaler_;
    SDL_Surface* presentedSurface_ = nullptr;
    SDL_Rect presentedRect_{0, 0, 0, 0};
    SDL_Texture* presentedSource_ = nullptr;
    std::array<Uint32, 16> uploadedPalette_{};
    bool redrawNeeded_ = true;

    // The window's place before F11 made it cover an undecorated display (see toggleFullscreen).
    std::optional<SDL_Rect> windowedPlace_;

    KeyRepeater repeater_;
    unsigned long pressCount_ = 0;

    double flashUntilSeconds_ = -1.0;  // the visible bell's frame is red until then
    bool flashShown_ = false;

    bool audioTried_ = false;
    SDL_AudioDeviceID audioDevice_ = 0;
    std::vector<std::int16_t> beepSamples_;
};

SdlPlatform::~SdlPlatform() {
    if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
    if (picture_) SDL_FreeSurface(picture_);
    if (target_) SDL_DestroyTexture(target_);
    if (rasterTexture_) SDL_DestroyTexture(rasterTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

Status SdlPlatform::open(const WindowOptions& options) {
    // A program that mostly waits for the user should not keep the screen saver away, and leaving
    // a fullscreen window for another one should not iconify it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The software renderer's window surface goes straight to the display; by default SDL would
    // pass it through an OpenGL texture, which without a GPU costs more than the drawing itself.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef SDL_HINT_WINDOWS_DPI_SCALING
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Status::failure(sdlError("no video system"));
    sdlStarted_ = true;
    // Without a display SDL falls back to drivers that show nothing; the program would then wait
    // for keys nobody can type. Only take them when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        return Status::failure("no display to open the window on");
    counterStart_ = SDL_GetPerformanceCounter();
    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());

    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const PixelSize size = requestedWindowSize(options.width, options.height, usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (!window_) return Status::failure(sdlError("no window"));
    SDL_SetWindowMinimumSize(window_, kLogicalWidth / 2, kLogicalHeight / 2);

    // Without vsync: presenting never blocks the program.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return Status::failure(sdlError("no renderer"));
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        targetsSupported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
        drawsWindowSurface_ = info.name && std::string_view(info.name) == "software";
    }
    if (drawsWindowSurface_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (!SDL_GetWindowSurface(window_)) return Status::failure(sdlError("no window surface"));
    } else if (!createTextures()) {
        return Status::failure(sdlError("no screen texture"));
    }

    // The desktop's usable area leaves out panels but not our own title bar and borders.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!options.fullscreen && options.width <= 0 && options.height <= 0 &&
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && (top > 0 || bottom > 0)) {
        const PixelSize inside = defaultWindowSize(usable.w - left - right, usable.h - top - bottom);
        if (inside.width != size.width || inside.height != size.height) {
            SDL_SetWindowSize(window_, inside.width, inside.height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    readRefreshRate();
    // Only clicks and the wheel matter: moving the mouse over the window need not wake the program.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    present();
    return Status::success();
}

bool SdlPlatform::createTextures() {
    if (rasterTexture_) SDL_DestroyTexture(rasterTexture_);
    if (target_) SDL_DestroyTexture(target_);
    rasterTexture_ = target_ = nullptr;
    presentedSource_ = nullptr;
    uploaded_ = false;
    rasterTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       kScreenWidth, kScreenHeight);
    if (!rasterTexture_) return false;
    SDL_SetTextureScaleMode(rasterTexture_, SDL_ScaleModeNearest);
    return true;
}

double SdlPlatform::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

double SdlPlatform::secondsOfTimestamp(Uint32 timestampMs) const {
    const double nowSeconds = now();
    const auto ageMs = static_cast<std::int32_t>(SDL_GetTicks() - timestampMs);
    return ageMs > 0 ? nowSeconds - ageMs / 1000.0 : nowSeconds;
}

void SdlPlatform::readRefreshRate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    double hz = kDefaultRefreshHz;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        hz = std::clamp(static_cast<double>(mode.refresh_rate), 20.0, 500.0);
    framePeriodSeconds_ = 1.0 / hz;
}

void SdlPlatform::deliver(const std::string& key) {
    if (key.empty()) return;
    keys_.press(key);
    ++pressCount_;
}

void SdlPlatform::deliverRepeats(double untilSeconds) {
    const int due = repeater_.takeDueRepeats(untilSeconds);
    // Like a keyboard's type-ahead buffer: a held key does not pile up keys the program has not read.
    for (int i = 0; i < due && i < kTypeAheadKeys && keys_.size() < static_cast<std::size_t>(kTypeAheadKeys);
         ++i)
        deliver(repeater_.repeatText());
}

void SdlPlatform::drainEvents() {
    lastPumpSeconds_ = now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    deliverRepeats(now());
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested();
            break;
        case SDL_KEYDOWN: {
            const double at = secondsOfTimestamp(event.key.timestamp);
            deliverRepeats(at);
            handleKeyDown(event.key, at);
            break;
        }
        case SDL_KEYUP:
            deliverRepeats(secondsOfTimestamp(event.key.timestamp));
            repeater_.keyUp(event.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
            repeater_.otherEvent();
            handleMouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            repeater_.otherEvent();
            handleMouseWheel(event.wheel);
            break;
        case SDL_TEXTINPUT: {
            deliverRepeats(secondsOfTimestamp(event.text.timestamp));
            const std::string text = cp437OfTypedText(event.text.text);
            if (repeater_.textInput(text))
                for (const char c : text) deliver(std::string(1, c));
            break;
        }
        case SDL_WINDOWEVENT:
            repeater_.otherEvent();
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    repeater_.focusLost();
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    readRefreshRate();
                    redrawNeeded_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    redrawNeeded_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            redrawNeeded_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The textures' contents are gone with the device.
            if (renderer_) createTextures();
            redrawNeeded_ = true;
            break;
        default:
            break;
    }
}

void SdlPlatform::handleKeyDown(const SDL_KeyboardEvent& key, double eventSeconds) {
    const SDL_Keysym& sym = key.keysym;
    KeyModifiers modifiers;
    modifiers.ctrl = (sym.mod & KMOD_CTRL) != 0;
    modifiers.alt = (sym.mod & KMOD_ALT) != 0;
    modifiers.numLock = (sym.mod & KMOD_NUM) != 0;
    const bool systemRepeat = key.repeat != 0;
    if (isFullscreenToggle(sym.sym, modifiers)) {
        repeater_.keyDown(sym.sym, systemRepeat, "", eventSeconds);
        if (!systemRepeat) toggleFullscreen();
        return;
    }
    // Without a window manager nothing else turns Alt-F4 into a close.
    if (sym.sym == SDLK_F4 && modifiers.alt && !modifiers.ctrl) {
        if (!systemRepeat) closeRequested();
        return;
    }
    const std::string text = keyTextOfSdlKey(sym.sym, sym.scancode, modifiers);
    if (repeater_.keyDown(sym.sym, systemRepeat, text, eventSeconds)) deliver(text);
}

void SdlPlatform::closeRequested() {
    // With nothing to lose the program ends at once, even inside a prompt; otherwise the main loop
    // asks whether to save.
    if (!unsavedChanges()) throw ProgramExit{0};
    deliver(extendedKey(kScanCloseWindow));
}

void SdlPlatform::handleMouseButton(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (!outputSize(outputWidth, outputHeight) || windowWidth <= 0 || windowHeight <= 0) return;
    // Window points to output pixels (they differ on high-density displays).
    const int x = static_cast<int>(static_cast<long long>(button.x) * outputWidth / windowWidth);
    const int y = static_cast<int>(static_cast<long long>(button.y) * outputHeight / windowHeight);
    int screenX = 0, screenY = 0;
    if (screenPixelAt(framedPictureRect(outputWidth, outputHeight), x, y, screenX, screenY))
        deliver(mouseClickKey(screenX, screenY));
}

void SdlPlatform::handleMouseWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) return;
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches != 0) deliver(mouseWheelKey(notches, (SDL_GetModState() & KMOD_SHIFT) != 0));
}

void SdlPlatform::setTitle(const std::string& designName) {
    Platform::setTitle(designName);
    const std::string title =
        designName.empty() ? kWindowTitle : std::string(kWindowTitle) + " - " + designName;
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlPlatform::toggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // Full screen is asked of the window manager. Without one (bare X, no borders) nobody acts on
    // it: SDL takes the window for the display's size while it keeps its own, and the picture, made
    // for the display, comes out cropped. There the window is moved over the display first, which X
    // does by itself, and put back where it was afterwards.
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool decorated = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                           (top > 0 || left > 0 || bottom > 0 || right > 0);
    SDL_Rect display{0, 0, 0, 0};
    if (!fullscreen && !decorated &&
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
        SDL_Rect place{0, 0, 0, 0};
        SDL_GetWindowPosition(window_, &place.x, &place.y);
        SDL_GetWindowSize(window_, &place.w, &place.h);
        windowedPlace_ = place;
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    }
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (fullscreen && windowedPlace_) {
        SDL_SetWindowSize(window_, windowedPlace_->w, windowedPlace_->h);
        SDL_SetWindowPosition(window_, windowedPlace_->x, windowedPlace_->y);
        windowedPlace_.reset();
    }
    redrawNeeded_ = true;
}

std::array<Uint32, 16> SdlPlatform::currentPalette() const {
    std::array<Uint32, 16> palette{};
    for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = 0xFF000000u | screen_.rgbOfIndex(i);
    return palette;
}

bool SdlPlatform::dirty() const {
    return redrawNeeded_ || flashShown_ != (now() < flashUntilSeconds_) || !uploaded_ ||
           screen_.version() != uploadedVersion_ || currentPalette() != uploadedPalette_;
}

void SdlPlatform::presentIfDue() {
    if (dirty() && now() >= lastPresentSeconds_ + framePeriodSeconds_) present();
}

// The raster rows top..bottom as now shown: the next present compares with them.
void SdlPlatform::keepUploaded(int top, int bottom, const std::array<Uint32, 16>& palette) {
    const std::size_t offset = static_cast<std::size_t>(top) * kScreenWidth;
    std::copy_n(screen_.data() + offset, static_cast<std::size_t>(bottom - top + 1) * kScreenWidth,
                uploadedPixels_.begin() + offset);
    uploaded_ = true;
    uploadedVersion_ = screen_.version();
    uploadedPalette_ = palette;
}

void SdlPlatform::uploadRows(int top, int bottom, const std::array<Uint32, 16>& palette) {
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect area{0, top, kScreenWidth, bottom - top + 1};
    if (!rasterTexture_ || SDL_LockTexture(rasterTexture_, &area, &pixels, &pitch) != 0) return;
    const std::uint8_t* source = screen_.data();
    for (int y = top; y <= bottom; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) +
                                              static_cast<std::ptrdiff_t>(y - top) * pitch);
        const std::uint8_t* from = source + static_cast<std::size_t>(y) * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) row[x] = palette[from[x] & 15];
    }
    SDL_UnlockTexture(rasterTexture_);
    keepUploaded(top, bottom, palette);
}

SDL_Texture* SdlPlatform::targetFor(int widthPx, int heightPx) {
    if (!targetsSupported_) return nullptr;
    const PreScale scale = preScaleFactors(widthPx, heightPx, maxTextureWidth_, maxTextureHeight_);
    if (target_ && scale.x == targetScale_.x && scale.y == targetScale_.y) return target_;
    if (target_) SDL_DestroyTexture(target_);
    presentedSource_ = nullptr;  // the new texture may come at the old address, but holds nothing
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                kScreenWidth * scale.x, kScreenHeight * scale.y);
    if (target_) SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    targetScale_ = scale;
    return target_;
}

// A surface of the picture's size in the window's own pixel format, so that showing a part of it
// is a plain copy, and the scaler for that size. `made` tells that both are new: nothing is drawn.
bool SdlPlatform::pictureFor(const PixelRect& rect, const PixelRect& outer, Uint32 windowFormat, bool& made) {
    made = false;
    // The integer step is chosen for the whole 4:3 area, so the thin bell frame costs no sharpness.
    const PreScale scale = preScaleFactors(outer.w, outer.h);
    // The scaler writes 0xAARRGGBB, which these two take as they are.
    const Uint32 format =
        windowFormat == SDL_PIXELFORMAT_RGB888 ? windowFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    if (picture_ && picture_->w == rect.w && picture_->h == rect.h && picture_->format->format == format &&
        scaler_.scale().x == scale.x && scaler_.scale().y == scale.y)
        return true;
    if (picture_) SDL_FreeSurface(picture_);
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, format);
    if (!picture_) return false;
    SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);
    scaler_ = PictureScaler(rect.w, rect.h, scale);
    made = true;
    return true;
}

// The visible bell: everything around the picture, the picture itself untouched.
void SdlPlatform::clearWindow(bool flash) {
    if (flash)
        SDL_SetRenderDrawColor(renderer_, kBellRed, kBellGreen, kBellBlue, 255);
    else
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlPlatform::present() {
    lastPresentSeconds_ = now();
    const std::array<Uint32, 16> palette = currentPalette();
    const bool flash = now() < flashUntilSeconds_;
    const bool everything = redrawNeeded_ || !uploaded_ || palette != uploadedPalette_;
    redrawNeeded_ = false;
    if (drawsWindowSurface_) {
        std::vector<RasterArea> changed;
        if (!everything) {
            changed = changedAreas(uploadedPixels_.data(), screen_.data());
            uploadedVersion_ = screen_.version();
            // Drawn and taken back again (an XOR twice, a field rewritten as it was): nothing to show.
            if (changed.empty() && flash == flashShown_) return;
        }
        int top = 0, bottom = kScreenHeight - 1;
        if (!everything) {
            top = kScreenHeight, bottom = -1;
            for (const RasterArea& area : changed)
                top = std::min(top, area.top), bottom = std::max(bottom, area.bottom);
        }
        if (top <= bottom) keepUploaded(top, bottom, palette);
        presentDrawn(changed, everything, flash);
        return;
    }
    RasterArea changed{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    if (!everything && flash == flashShown_) {
        changed = changedArea(uploadedPixels_.data(), screen_.data());
        uploadedVersion_ = screen_.version();
        if (changed.empty()) return;
    }
    uploadRows(changed.top, changed.bottom, palette);
    presentThroughTextures(changed, flash);
}

bool SdlPlatform::outputSize(int& widthPx, int& heightPx) {
    if (renderer_) return SDL_GetRendererOutputSize(renderer_, &widthPx, &heightPx) == 0;
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    widthPx = surface->w;
    heightPx = surface->h;
    return true;
}

void SdlPlatform::presentDrawn(const std::vector<RasterArea>& changed, bool everything, bool flash) {
    // Nothing to see; showing the window again brings an expose event and a redraw.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    // A new size makes a new surface.
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return;
    const PixelRect rect = framedPictureRect(window->w, window->h);
    const SDL_Rect destination{rect.x, rect.y, rect.w, rect.h};
    bool made = false;
    const bool drawable =
        rect.w > 0 && pictureFor(rect, letterboxRect(window->w, window->h), window->format->format, made);
    everything =
        everything || made || window != presentedSurface_ || !SDL_RectEquals(&destination, &presentedRect_);
    const bool frameChanged = flash != flashShown_;
    flashShown_ = flash;
    presentedSurface_ = window;
    presentedRect_ = destination;
    // Smooths `part` of the picture and copies it into the window; where it went there.
    const auto show = [&](const PixelRect& part) {
        auto* pixels = static_cast<std::uint32_t*>(picture_->pixels) +
                       static_cast<std::ptrdiff_t>(part.y) * (picture_->pitch / 4) + part.x;
        scaler_.draw(uploadedPixels_.data(), uploadedPalette_, part, pixels, picture_->pitch / 4);
        SDL_Rect from{part.x, part.y, part.w, part.h};
        SDL_Rect to{rect.x + part.x, rect.y + part.y, part.w, part.h};
        // A part that could not be copied leaves the window behind: draw it whole next time.
        if (SDL_BlitSurface(picture_, &from, window, &to) != 0) redrawNeeded_ = true;
        return to;
    };
    // The visible bell: everything around the picture, the picture itself untouched.
    const Uint32 frame = flash ? SDL_MapRGB(window->format, kBellRed, kBellGreen, kBellBlue)
                               : SDL_MapRGB(window->format, 0, 0, 0);
    if (everything || !drawable) {
        SDL_FillRect(window, nullptr, frame);
        if (drawable) show({0, 0, rect.w, rect.h});
        SDL_UpdateWindowSurface(window_);
        return;
    }
    std::vector<SDL_Rect> shown;
    if (frameChanged) {
        const int right = rect.x + rect.w, bottom = rect.y + rect.h;
        for (SDL_Rect band :
             {SDL_Rect{0, 0, window->w, rect.y}, SDL_Rect{0, bottom, window->w, window->h - bottom},
              SDL_Rect{0, rect.y, rect.x, rect.h}, SDL_Rect{right, rect.y, window->w - right, rect.h}}) {
            if (band.w <= 0 || band.h <= 0) continue;
            SDL_FillRect(window, &band, frame);
            shown.push_back(band);
        }
    }
    for (const RasterArea& area : changed) {
        const PixelRect part = scaler_.reach(area);
        if (part.w > 0) shown.push_back(show(part));
    }
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
}

// Renderers that start every frame afresh: the raster texture, enlarged by whole numbers into a
// target texture where one is available, is smoothed onto the whole picture each time.
void SdlPlatform::presentThroughTextures(RasterArea changed, bool flash) {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
    const PixelRect rect = framedPictureRect(outputWidth, outputHeight);
    const SDL_Rect destination{rect.x, rect.y, rect.w, rect.h};
    // Sharp pixels: an integer nearest-neighbour step, then a smooth step to the 4:3 rectangle.
    SDL_Texture* source = rasterTexture_;
    const PixelRect outer = letterboxRect(outputWidth, outputHeight);
    SDL_Texture* target = rect.w > 0 ? targetFor(outer.w, outer.h) : nullptr;
    if (target && SDL_SetRenderTarget(renderer_, target) == 0) {
        // A new target holds nothing yet.
        if (target != presentedSource_) changed = RasterArea{0, 0, kScreenWidth - 1, kScreenHeight - 1};
        const PreScale scale = targetScale_;
        const SDL_Rect from{changed.left, changed.top, changed.right - changed.left + 1,
                            changed.bottom - changed.top + 1};
        const SDL_Rect to{from.x * scale.x, from.y * scale.y, from.w * scale.x, from.h * scale.y};
        SDL_RenderCopy(renderer_, rasterTexture_, &from, &to);
        source = target;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    flashShown_ = flash;
    presentedSource_ = source;
    clearWindow(flash);
    if (rect.w > 0 && source) SDL_RenderCopy(renderer_, source, nullptr, &destination);
    SDL_RenderPresent(renderer_);
}

double SdlPlatform::nextWakeSeconds(double deadlineSeconds) const {
    double wake = deadlineSeconds >= 0.0 ? deadlineSeconds : -1.0;
    const auto consider = [&wake](double at) {
        if (at >= 0.0 && (wake < 0.0 || at < wake)) wake = at;
    };
    consider(repeater_.nextRepeatSeconds());
    if (dirty()) consider(lastPresentSeconds_ + framePeriodSeconds_);
    if (flashShown_) consider(flashUntilSeconds_);
    return wake;
}

void SdlPlatform::waitForEvent(double wakeSeconds) {
    int timeoutMs = -1;
    if (wakeSeconds >= 0.0) {
        const double ms = std::ceil((wakeSeconds - now()) * 1000.0);
        if (!(ms > 0.0)) return;
        timeoutMs = ms < kLongestWaitMs ? static_cast<int>(ms) : kLongestWaitMs;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs)) handleEvent(event);
}

void SdlPlatform::pumpEvents() {
    // A loop that pumps every few hundred nanoseconds (a MonteCarlo run peeks at the keyboard after
    // every trial) spent a tenth of its time reading the clock: after a look that came within
    // kQuickLookSeconds of the one before, the next kQuickPumps calls do not look.
    if (quickPumps_ > 0) {
        --quickPumps_;
        return;
    }
    const double t = now();
    const bool quick = t >= lastLookSeconds_ && t < lastLookSeconds_ + kQuickLookSeconds;
    lastLookSeconds_ = t;
    if (t >= lastPumpSeconds_ && t < lastPumpSeconds_ + kPumpIntervalSeconds) {
        if (quick) quickPumps_ = kQuickPumps;
        return;
    }
    drainEvents();
    presentIfDue();
}

void SdlPlatform::idle(double deadlineSeconds) {
    if (!keys_.empty()) return;
    // The program stops to wait: what it drew last is shown now, not a refresh later (the end of a
    // long run, a key's echo). While it works, frames stay a refresh apart.
    if (dirty()) present();
    const bool hasDeadline = deadlineSeconds >= 0.0;
    const unsigned long pressesBefore = pressCount_;
    for (;;) {
        drainEvents();
        presentIfDue();
        // A press that only set a function key's pending flag also ends the wait.
        if (!keys_.empty() || pressCount_ != pressesBefore) return;
        if (hasDeadline && now() >= deadlineSeconds) return;
        waitForEvent(nextWakeSeconds(hasDeadline ? deadlineSeconds : -1.0));
    }
}

void SdlPlatform::sleepFor(double seconds) {
    if (!(seconds > 0.0)) {
        pumpEvents();
        return;
    }
    const double end = now() + seconds;
    for (;;) {
        drainEvents();
        presentIfDue();
        if (!(now() < end)) return;
        waitForEvent(nextWakeSeconds(end));
    }
}

// Sound libraries report a missing sound card on stderr by themselves; a machine without one is no
// news to the user, who sees the bell anyway. stderr is closed while the audio device is looked for.
class QuietStderr {
  public:
    QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

bool SdlPlatform::openAudio() {
    audioTried_ = true;
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kBeepSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued audio
    SDL_AudioSpec have{};
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A square wave with short ramps so the edges do not click, then a little silence.
    const int toneSamples = static_cast<int>(kBeepSeconds * kBeepSampleRate);
    const int gapSamples = static_cast<int>(kBeepGapSeconds * kBeepSampleRate);
    const int rampSamples = kBeepSampleRate / 500;
    const double halfPeriod = kBeepSampleRate / kBeepFrequencyHz / 2.0;
    beepSamples_.assign(static_cast<std::size_t>(toneSamples + gapSamples), 0);
    for (int i = 0; i < toneSamples; ++i) {
        const double envelope = std::min(
            {1.0, static_cast<double>(i) / rampSamples, static_cast<double>(toneSamples - i) / rampSamples});
        const int phase = static_cast<int>(i / halfPeriod) & 1;
        beepSamples_[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>((phase ? 6000 : -6000) * envelope);
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

void SdlPlatform::beep() {
    flashUntilSeconds_ = now() + kBellFlashSeconds;
    if (!audioTried_) openAudio();
    if (audioDevice_ == 0) return;
    const Uint32 queuedBytes = SDL_GetQueuedAudioSize(audioDevice_);
    if (queuedBytes > kBeepQueueLimitSeconds * kBeepSampleRate * sizeof(std::int16_t)) return;
    SDL_QueueAudio(audioDevice_, beepSamples_.data(),
                   static_cast<Uint32>(beepSamples_.size() * sizeof(std::int16_t)));
}

Result<std::unique_ptr<Platform>> makeWindowPlatform(Raster& screen, const WindowOptions& options) {
    auto platform = std::make_unique<SdlPlatform>(screen);
    if (Status opened = platform->open(options); !opened) return opened;
    return std::unique_ptr<Platform>(std::move(platform));
}

}  // namespace
}  // namespace vdx

// The plugin's one exported symbol, named as kWindowEntrySymbol says.
extern "C" __attribute__((visibility("default"))) const vdx::WindowEntry vdx_window_entry =
    vdx::windowEntryOf(&vdx::makeWindowPlatform);
