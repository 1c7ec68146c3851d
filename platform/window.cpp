// The window backend. The main thread owns SDL: the window and its events, the
// refresh from the character grid, the clipboard and the audio. The system's
// logic runs on a thread of its own and talks to the main thread only through
// single-producer single-consumer queues and atomics, so it never takes a lock.
//
// The refresh follows changes: about 30 times a second the main thread compares
// the grid and the cursor with what the window shows, draws only the cells that
// differ into the screen image and hands only those rectangles to the window.
// When nothing changed it does nothing, so an idle prompt costs next to no CPU
// and a run's spinner costs one cell a frame.
#include <SDL.h>
#include <SDL_mixer.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"
#include "platform/program.h"
#include "platform/window.h"
#include "platform/window_keys.h"
#include "platform/x11_errors.h"

namespace {

constexpr int kWindowWidth = Console::kWidth * Font::kCellWidth;    // 960
constexpr int kWindowHeight = Console::kHeight * Font::kCellHeight;  // 700
constexpr int kFrameMs = 33;              // about 30 refreshes a second
constexpr int kCursorBlinkMs = 267;       // the cursor is shown and hidden for this long each
constexpr int kCursorTopLine = 11;        // the underline cursor covers glyph rows 11 and 12
constexpr int kCursorBottomLine = 12;
constexpr int kSampleRate = 22050;
constexpr double kLongestSound = 60.0;    // seconds; a longer tone or sleep is cut to this

// The standard CGA palette as ARGB.
constexpr std::array<uint32_t, 16> kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// ---------------------------------------------------------------------------
// Requests from the logic thread to the main thread: one producer (the logic),
// one consumer (the main thread).

enum class RequestKind { SetTitle, CenterWindow, Tone, Wav, SetClipboard, GetClipboard, End };

struct Request {
    RequestKind kind = RequestKind::End;
    std::string text;              // title, WAV path or clipboard text (code page 437)
    double volume = 0;             // WAV volume 0-1
    std::vector<int16_t> samples;  // tone: interleaved stereo samples
};

constexpr size_t kRequestSlots = 64;
std::array<Request, kRequestSlots> requestSlots;
std::atomic<size_t> requestHead{0};  // next to take (main thread)
std::atomic<size_t> requestTail{0};  // next to fill (logic thread)

void PostRequest(Request request) {
    size_t tail = requestTail.load(std::memory_order_relaxed);
    size_t next = (tail + 1) % kRequestSlots;
    while (next == requestHead.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    requestSlots[tail] = std::move(request);
    requestTail.store(next, std::memory_order_release);
}

bool TakeRequest(Request& request) {
    size_t head = requestHead.load(std::memory_order_relaxed);
    if (head == requestTail.load(std::memory_order_acquire)) return false;
    request = std::move(requestSlots[head]);
    requestSlots[head] = Request{};
    requestHead.store((head + 1) % kRequestSlots, std::memory_order_release);
    return true;
}

// The main thread serves requests once a frame, so the logic waits for what
// must happen before it goes on. The clipboard's answer to a GetClipboard
// request: written by the main thread before the flag is raised, read by the
// logic once it sees the flag.
std::string clipboardReply;
std::atomic<bool> clipboardReplyReady{false};
// Tones posted (by the logic) and started (by the main thread): a tone's
// length is timed from its start.
uint32_t tonesPosted = 0;
std::atomic<uint32_t> tonesStarted{0};

// Pause: set and cleared by the main thread; the logic waits while it is set.
std::atomic<bool> paused{false};

// ---------------------------------------------------------------------------
// The logic thread's side: the Backend hooks.

void WaitWhilePaused() {
    while (paused.load(std::memory_order_relaxed)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void SleepSeconds(double seconds) {
    if (!(seconds > 0)) return;  // also NaN
    seconds = std::min(seconds, kLongestSound);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void HookSetTitle(const std::string& title) { PostRequest({RequestKind::SetTitle, title, 0, {}}); }

void HookCenterWindow() { PostRequest({RequestKind::CenterWindow, {}, 0, {}}); }

void HookSleep(double seconds) {
    SleepSeconds(seconds);
    WaitWhilePaused();
}

double HookNowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void HookLimitRate(int passesPerSecond) {
    static double dueMs = Clock::kNotScheduled;
    WaitWhilePaused();
    const double waitMs = Clock::PaceWaitMs(dueMs, HookNowMs(), passesPerSecond);
    if (waitMs > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(waitMs));
}

// A square wave for the sounding part, then silence to the full length.
std::vector<int16_t> MakeTone(double frequency, double seconds, double articulation, double volume) {
    const size_t total = size_t(std::lround(seconds * kSampleRate));
    double sounding = std::isfinite(articulation) ? std::clamp(articulation, 0.0, 1.0) * seconds : 0.0;
    size_t soundingSamples = std::min(total, size_t(std::lround(sounding * kSampleRate)));
    if (!(frequency > 0 && frequency <= kSampleRate / 2.0)) soundingSamples = 0;
    const double level = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    const auto amplitude = int16_t(std::lround(level * 32767.0));
    std::vector<int16_t> samples(total * 2, 0);
    for (size_t i = 0; i < soundingSamples; ++i) {
        double phase = std::fmod(double(i) * frequency / kSampleRate, 1.0);
        int16_t value = phase < 0.5 ? amplitude : int16_t(-amplitude);
        samples[2 * i] = value;
        samples[2 * i + 1] = value;
    }
    return samples;
}

void HookPlayTone(double frequency, double seconds, double articulation, double volume) {
    WaitWhilePaused();
    if (!(seconds > 0)) return;
    seconds = std::min(seconds, kLongestSound);
    const uint32_t ticket = ++tonesPosted;
    PostRequest({RequestKind::Tone, {}, 0, MakeTone(frequency, seconds, articulation, volume)});
    while (int32_t(tonesStarted.load(std::memory_order_acquire) - ticket) < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The caller returns when the tone, its silent part included, is over.
    SleepSeconds(seconds);
}

void HookPlayWav(const std::string& path, double volume) { PostRequest({RequestKind::Wav, path, volume, {}}); }

std::string HookGetClipboard() {
    clipboardReplyReady.store(false, std::memory_order_relaxed);
    PostRequest({RequestKind::GetClipboard, {}, 0, {}});
    while (!clipboardReplyReady.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return clipboardReply;
}

void HookSetClipboard(const std::string& text) { PostRequest({RequestKind::SetClipboard, text, 0, {}}); }

void HookWaitKey() {
    WaitWhilePaused();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

[[noreturn]] void HookEndProgram() {
    PostRequest({RequestKind::End, {}, 0, {}});
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

void LogicThread(void (*logic)()) {
    // A name of its own, so that thread listings tell the logic from the window.
    pthread_setname_np(pthread_self(), "vantrel-logic");
    try {
        logic();
    } catch (...) {
        // Nothing is meant to leave the logic. Should something, it is named on
        // standard error and the process ends at once, from this thread: the
        // window thread must not run destructors under it.
        Program::EndOnUncaughtException("vantrel");
    }
    HookEndProgram();
}

// ---------------------------------------------------------------------------
// The main thread: window, rendering, audio, clipboard.

SDL_Window* window = nullptr;
bool fullScreen = false;

// Chunks being played; freed once their channel has gone quiet.
struct Playing {
    int channel;
    Mix_Chunk* chunk;
    std::vector<int16_t> samples;  // the tone's data, which the chunk points into
};
std::vector<Playing> playing;

// The audio device is open only while sounds play and for a moment after:
// an open device has a thread of its own that wakes for every buffer, silent
// or not. It opens when a sound is due (the logic waits for a tone's start, so
// tones keep their order and length).
constexpr Uint32 kAudioIdleMs = 2000;
bool audioOpen = false;
bool audioUnavailable = false;  // neither the sound device nor the dummy driver opened
Uint32 lastSoundTicks = 0;      // when a sound last played

[[noreturn]] void Shutdown() {
    if (audioOpen) Mix_CloseAudio();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    // The logic thread may be anywhere; end the process without running
    // destructors under it.
    std::_Exit(0);
}

// No format changes allowed: SDL converts to the device, and the tones can be
// handed over as they are made.
bool OpenMixer() { return Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0; }

bool EnsureAudio() {
    if (audioOpen || audioUnavailable) return audioOpen;
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        audioOpen = OpenMixer();
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioOpen = OpenMixer();
        if (!audioOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!audioOpen && SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        // No sound device (a server, a virtual display): run on the silent
        // dummy driver; should even that fail, tones only take their time.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audioOpen = OpenMixer();
    }
    audioUnavailable = !audioOpen;
    lastSoundTicks = SDL_GetTicks();
    return audioOpen;
}

void ReapFinishedSounds() {
    std::erase_if(playing, [](Playing& p) {
        if (Mix_Playing(p.channel)) return false;
        Mix_FreeChunk(p.chunk);
        return true;
    });
}

// Closes the device once nothing has played for a while.
void CloseIdleAudio() {
    if (!audioOpen) return;
    ReapFinishedSounds();
    const Uint32 now = SDL_GetTicks();
    if (!playing.empty()) {
        lastSoundTicks = now;
    } else if (now - lastSoundTicks >= kAudioIdleMs) {
        Mix_CloseAudio();
        audioOpen = false;
    }
}

void PlayChunk(Mix_Chunk* chunk, std::vector<int16_t> samples) {
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        Mix_FreeChunk(chunk);
        return;
    }
    playing.push_back({channel, chunk, std::move(samples)});
}

void StartTone(std::vector<int16_t> samples) {
    if (samples.empty() || !EnsureAudio()) return;
    ReapFinishedSounds();
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), Uint32(samples.size() * sizeof(int16_t)));
    if (!chunk) return;
    PlayChunk(chunk, std::move(samples));  // moving keeps the buffer where it is
}

void StartWav(const std::string& path, double volume) {
    if (path.find('\0') != std::string::npos || !EnsureAudio()) return;
    ReapFinishedSounds();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return;  // missing or unplayable: nothing sounds
    double level = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    Mix_VolumeChunk(chunk, int(std::lround(level * MIX_MAX_VOLUME)));
    PlayChunk(chunk, {});
}

// Clipboard text out: tabs and line ends stay what they are, every other code
// becomes the character it shows on the screen.
std::string ClipboardToUtf8(const std::string& text) {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        bool keep = i < text.size() && (text[i] == '\t' || text[i] == '\n' || text[i] == '\r');
        if (i == text.size() || keep) {
            out += Cp437::ToUtf8(text.substr(start, i - start));
            if (keep) out += text[i];
            start = i + 1;
        }
    }
    return out;
}

void ServeRequests() {
    Request request;
    while (TakeRequest(request)) {
        switch (request.kind) {
            case RequestKind::SetTitle:
                SDL_SetWindowTitle(window, Cp437::ToUtf8(request.text).c_str());
                break;
            case RequestKind::CenterWindow:
                if (!fullScreen) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                break;
            case RequestKind::Tone:
                StartTone(std::move(request.samples));
                tonesStarted.fetch_add(1, std::memory_order_release);
                break;
            case RequestKind::Wav: StartWav(request.text, request.volume); break;
            case RequestKind::SetClipboard: SDL_SetClipboardText(ClipboardToUtf8(request.text).c_str()); break;
            case RequestKind::GetClipboard: {
                std::string text;
                if (char* utf8 = SDL_GetClipboardText()) {
                    text = Cp437::FromUtf8(utf8);
                    SDL_free(utf8);
                }
                clipboardReply = std::move(text);
                clipboardReplyReady.store(true, std::memory_order_release);
                break;
            }
            case RequestKind::End: Shutdown();
        }
    }
}

// ---------------------------------------------------------------------------
// The screen image: the grid as 960 x 700 pixels, drawn cell by cell where it
// changed, and shown on the window surface rectangle by rectangle.

// What each cell shows: its cell word (bits 0-14), with kCursorBit set while
// the cursor's underline is drawn over it. kNeverDrawn matches no cell, so the
// first frame draws them all.
constexpr uint32_t kCursorBit = 0x80000000u;
constexpr uint32_t kNeverDrawn = 0xFFFFFFFFu;
std::array<std::array<uint32_t, Console::kWidth>, Console::kHeight> drawnCells;

std::vector<uint32_t> screenPixels(size_t(kWindowWidth) * kWindowHeight);
SDL_Surface* screenImage = nullptr;  // over screenPixels

// The cells of each row drawn since the window last got them: the first and
// last column, first > last when none.
struct Span {
    int first = Console::kWidth;
    int last = -1;
};
std::array<Span, Console::kHeight> undelivered;

// The window surface the image was last shown on, its size, and whether the
// window needs the whole image again (it was exposed or resized).
SDL_Surface* shownSurface = nullptr;
int shownWidth = 0;
int shownHeight = 0;
bool wholeWindowDue = true;

void DrawCell(int row, int column, uint32_t word) {
    const uint8_t code = uint8_t(word & 0xFF);
    const uint32_t fg = kPalette[(word >> 8) & 15];
    const uint32_t bg = kPalette[(word >> 12) & 7];
    const bool cursor = (word & kCursorBit) != 0;
    uint32_t* out = screenPixels.data() + size_t(row * Font::kCellHeight) * kWindowWidth +
                    size_t(column * Font::kCellWidth);
    for (int y = 0; y < Font::kCellHeight; ++y, out += kWindowWidth) {
        uint8_t bits = Font::glyphs[code][y];
        if (cursor && y >= kCursorTopLine && y <= kCursorBottomLine) bits = 0xFF;
        for (int x = 0; x < Font::kCellWidth; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
    }
}

// Draws every cell whose word or cursor state differs from what the image
// shows; true when any did. Each cell word is read once, whole, so a cell is
// never drawn half old and half new.
bool DrawChangedCells() {
    const bool cursorShown = Console::IsCursorVisible() && (SDL_GetTicks() / kCursorBlinkMs) % 2 == 0;
    const int cursorRow = cursorShown ? Console::GetCursorRow() - 1 : -1;
    const int cursorColumn = Console::GetCursorColumn() - 1;  // 120 while a wrap is pending: no cell
    bool any = false;
    for (int row = 0; row < Console::kHeight; ++row) {
        Span& span = undelivered[size_t(row)];
        auto& drawn = drawnCells[size_t(row)];
        for (int column = 0; column < Console::kWidth; ++column) {
            uint32_t word = Console::grid[row][column].load(std::memory_order_relaxed);
            if (row == cursorRow && column == cursorColumn) word |= kCursorBit;
            if (word == drawn[size_t(column)]) continue;
            drawn[size_t(column)] = word;
            DrawCell(row, column, word);
            span.first = std::min(span.first, column);
            span.last = std::max(span.last, column);
            any = true;
        }
    }
    return any;
}

// Where the image lands on a window surface: 1:1 in the window, scaled with
// its proportions kept and centred in full screen.
SDL_Rect ImagePlace(int width, int height) {
    const double scale = std::min(double(width) / kWindowWidth, double(height) / kWindowHeight);
    const int w = std::max(1, int(std::lround(kWindowWidth * scale)));
    const int h = std::max(1, int(std::lround(kWindowHeight * scale)));
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// Full screen: each run of consecutive changed cell rows goes to the surface
// scaled, as one band across the whole width. Both edges of a band map through
// the same rounding, so neighbouring bands meet without a gap or an overlap.
void DeliverScaled(SDL_Surface* surface, const SDL_Rect& place, std::vector<SDL_Rect>& rects) {
    auto surfaceY = [&place](int imageY) { return place.y + int(int64_t(imageY) * place.h / kWindowHeight); };
    for (int row = 0; row < Console::kHeight;) {
        if (undelivered[size_t(row)].last < 0) {
            ++row;
            continue;
        }
        int end = row;
        while (end < Console::kHeight && undelivered[size_t(end)].last >= 0) ++end;
        SDL_Rect source = {0, row * Font::kCellHeight, kWindowWidth, (end - row) * Font::kCellHeight};
        const int top = surfaceY(source.y);
        SDL_Rect target = {place.x, top, place.w, surfaceY(source.y + source.h) - top};
        if (target.h > 0) {
            SDL_BlitScaled(screenImage, &source, surface, &target);
            rects.push_back(target);
        }
        row = end;
    }
}

// Hands the changed rectangles (or, after an expose or a resize, the whole
// image) to the window.
void DeliverChanges() {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const bool whole =
        wholeWindowDue || surface != shownSurface || surface->w != shownWidth || surface->h != shownHeight;
    const SDL_Rect place = ImagePlace(surface->w, surface->h);
    if (whole) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_Rect source = {0, 0, kWindowWidth, kWindowHeight};
        SDL_Rect target = place;
        SDL_BlitScaled(screenImage, &source, surface, &target);
        SDL_UpdateWindowSurface(window);
        shownSurface = surface;
        shownWidth = surface->w;
        shownHeight = surface->h;
        wholeWindowDue = false;
    } else {
        static std::vector<SDL_Rect> rects;
        rects.clear();
        if (place.w == kWindowWidth && place.h == kWindowHeight) {
            for (int row = 0; row < Console::kHeight; ++row) {
                const Span& span = undelivered[size_t(row)];
                if (span.last < 0) continue;
                SDL_Rect source = {span.first * Font::kCellWidth, row * Font::kCellHeight,
                                   (span.last - span.first + 1) * Font::kCellWidth, Font::kCellHeight};
                SDL_Rect target = {place.x + source.x, place.y + source.y, source.w, source.h};
                SDL_BlitSurface(screenImage, &source, surface, &target);
                rects.push_back(target);
            }
        } else {
            DeliverScaled(surface, place, rects);
        }
        if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
    }
    undelivered.fill(Span{});
}

// One frame: nothing at all unless a cell, the cursor or its blink changed.
void RefreshWindow() {
    if (DrawChangedCells() || wholeWindowDue) DeliverChanges();
}

void ToggleFullScreen() {
    fullScreen = !fullScreen;
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// ---------------------------------------------------------------------------
// Keys: SDL events into the typed-key buffer and the key-event queue.

// The event code each held key was pressed with, by SDL scan code, so that
// its release reports the same code.
std::map<SDL_Scancode, int32_t> heldKeys;

// A character key whose press waits for its text: the typed entry comes from
// the text event that follows the key event, and goes in before the press.
bool pendingActive = false;
SDL_Scancode pendingScancode = SDL_SCANCODE_UNKNOWN;
int32_t pendingCode = 0;       // the unmodified key's character, 0 = take it from the text
bool pendingRepeat = false;    // an auto-repeat: typed entry only
bool suppressText = false;     // the text of the last key event is not to be typed

// A key press with what it types ("" for nothing). A key without an event
// code (a character the code page does not hold) only types.
void PressKey(SDL_Scancode scancode, int32_t code, const std::string& typed) {
    if (code == 0) {
        Keyboard::PushTyped(typed);
        return;
    }
    Keyboard::PushPress(code, typed);
    heldKeys[scancode] = code;
}

void FlushPending() {
    if (!pendingActive) return;
    pendingActive = false;
    if (!pendingRepeat) PressKey(pendingScancode, pendingCode, "");
}

void ReleaseAllKeys() {
    FlushPending();
    for (const auto& [scancode, code] : heldKeys) Keyboard::PushEvent(-code);
    heldKeys.clear();
}

int32_t ModifierCode(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_RSHIFT: return Keyboard::kRightShift;
        case SDL_SCANCODE_LSHIFT: return Keyboard::kLeftShift;
        case SDL_SCANCODE_RCTRL: return Keyboard::kRightCtrl;
        case SDL_SCANCODE_LCTRL: return Keyboard::kLeftCtrl;
        case SDL_SCANCODE_RALT: return Keyboard::kRightAlt;
        case SDL_SCANCODE_LALT: return Keyboard::kLeftAlt;
        default: return 0;
    }
}

// A key repeat types again and makes no event.
void TypeAndPress(const std::string& typed, SDL_Scancode scancode, int32_t code, bool repeat) {
    if (repeat) Keyboard::PushTyped(typed);
    else PressKey(scancode, code, typed);
}

void OnKeyDown(const SDL_KeyboardEvent& event) {
    FlushPending();
    suppressText = true;
    const SDL_Scancode scancode = event.keysym.scancode;
    const SDL_Keycode keycode = event.keysym.sym;
    const Uint16 mod = event.keysym.mod;
    const bool repeat = event.repeat != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;

    if (int32_t modifier = ModifierCode(scancode)) {
        if (!repeat) PressKey(scancode, modifier, "");
        return;
    }
    // Keys the console layer keeps for itself.
    if (scancode == SDL_SCANCODE_PAUSE && ctrl) Shutdown();  // Ctrl+Break
    if (paused.load(std::memory_order_relaxed)) {
        // The key that ends a pause is swallowed.
        if (!repeat) {
            paused.store(false, std::memory_order_relaxed);
            Backend::pollHookArmed.store(false, std::memory_order_relaxed);
        }
        return;
    }
    if (scancode == SDL_SCANCODE_PAUSE) {
        if (!repeat) {
            paused.store(true, std::memory_order_relaxed);
            Backend::pollHookArmed.store(true, std::memory_order_relaxed);
        }
        return;
    }
    if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && alt) {
        if (!repeat) ToggleFullScreen();
        return;
    }

    if (repeat && !WindowKeys::KeepsRepeat(scancode, shift, ctrl, alt)) return;
    // Extended keys and the control keys type what the key table gives.
    const PcKeys::Key* key = WindowKeys::KeyOf(scancode, keycode, (mod & KMOD_NUM) != 0);
    if (key && !PcKeys::IsCharacterKey(*key)) {
        TypeAndPress(PcKeys::Entry(PcKeys::FormFor(*key, shift, ctrl, alt)), scancode, key->eventCode, repeat);
        return;
    }

    // A character key: its code is the unmodified key's character.
    int32_t code = 0;
    if (keycode > 0 && keycode < 0x110000) {
        int cp437 = Cp437::FromUnicode(char32_t(keycode));
        if (cp437 > 0) code = cp437;
    }
    if (ctrl || alt) {
        // With Ctrl or Alt the table's form; a key it does not hold types
        // nothing, but the key is held.
        const std::string typed = key ? PcKeys::Entry(PcKeys::FormFor(*key, shift, ctrl, alt)) : std::string();
        TypeAndPress(typed, scancode, code, repeat);
        return;
    }
    // The typed character comes with the text event that follows.
    suppressText = false;
    pendingActive = true;
    pendingScancode = scancode;
    pendingCode = code;
    pendingRepeat = repeat;
}

void OnKeyUp(const SDL_KeyboardEvent& event) {
    FlushPending();
    auto it = heldKeys.find(event.keysym.scancode);
    if (it == heldKeys.end()) return;
    Keyboard::PushEvent(-it->second);
    heldKeys.erase(it);
}

// Whether the logic sees an Alt key held: its press went out and its release
// has not.
bool AltHeld() { return heldKeys.contains(SDL_SCANCODE_LALT) || heldKeys.contains(SDL_SCANCODE_RALT); }

// A close request. On a desktop the window manager takes Alt+F4 for itself and
// sends a close request instead of the key; with Alt held, the request is that
// key (Alt+F4 flips EF4), so the logic gets what the key itself would give: the
// F4 press, its typed entry and its release, all with Alt held. The window
// stays. Any other close request (the title bar's button, the window menu)
// ends the system at once.
void OnCloseRequest() {
    if (!AltHeld()) Shutdown();
    SDL_KeyboardEvent key{};
    key.type = SDL_KEYDOWN;
    key.state = SDL_PRESSED;
    key.keysym.scancode = SDL_SCANCODE_F4;
    key.keysym.sym = SDLK_F4;
    key.keysym.mod = Uint16(SDL_GetModState() | KMOD_LALT);
    OnKeyDown(key);
    key.type = SDL_KEYUP;
    key.state = SDL_RELEASED;
    OnKeyUp(key);
}

void OnTextInput(const SDL_TextInputEvent& event) {
    if (suppressText) return;
    const std::string typed = Cp437::FromUtf8(event.text);
    for (char c : typed) {
        if (uint8_t(c) < 32) continue;
        // The first character is the pending key's; the press goes with it.
        if (pendingActive && !pendingRepeat)
            PressKey(pendingScancode, pendingCode != 0 ? pendingCode : uint8_t(c), std::string(1, c));
        else
            Keyboard::PushTyped(std::string(1, c));
        pendingActive = false;
    }
}

void OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Shutdown();
        case SDL_KEYDOWN: OnKeyDown(event.key); break;
        case SDL_KEYUP: OnKeyUp(event.key); break;
        case SDL_TEXTINPUT: OnTextInput(event.text); break;
        case SDL_WINDOWEVENT:
            FlushPending();
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseAllKeys(); break;
                case SDL_WINDOWEVENT_CLOSE: OnCloseRequest(); break;
                // The window lost its content or its size changed (full screen).
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: wholeWindowDue = true; break;
                default: break;
            }
            break;
        default: break;
    }
}

bool OpenWindow() {
    // Before SDL's video starts, so that SDL's own X error handler hands errors on to these.
    X11::EndProcessOnErrors();
    // A close request comes as the window's close event alone, without a quit
    // event after it, so that one taken for Alt+F4 leaves nothing to undo. A
    // quit event still comes from SIGINT and SIGTERM, and ends the system.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // On X11 the window surface is shared memory that takes the changed
    // rectangles as they are. SDL would otherwise put a GPU texture behind it
    // that uploads and presents the whole window for every change (on a machine
    // without a GPU, in software on every core).
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                              SDL_WINDOW_SHOWN);
    if (!window) return false;
    for (auto& row : drawnCells) row.fill(kNeverDrawn);
    screenImage = SDL_CreateRGBSurfaceWithFormatFrom(screenPixels.data(), kWindowWidth, kWindowHeight, 32,
                                                     kWindowWidth * int(sizeof(uint32_t)), SDL_PIXELFORMAT_RGB888);
    if (!screenImage) return false;
    SDL_SetSurfaceBlendMode(screenImage, SDL_BLENDMODE_NONE);
    return SDL_GetWindowSurface(window) != nullptr;
}

}  // namespace

namespace Window {

int Run(void (*logic)()) {
    if (!OpenWindow()) {
        SDL_Log("vantrel: cannot open the window: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_StartTextInput();

    Backend::Install({HookSetTitle, HookCenterWindow, HookSleep, HookLimitRate, HookNowMs, HookPlayTone,
                      HookPlayWav, HookGetClipboard, HookSetClipboard, HookWaitKey, HookEndProgram});
    // While the system is paused, every keyboard poll of the logic waits here.
    Backend::pollHook = WaitWhilePaused;

    std::thread(LogicThread, logic).detach();

    Uint32 nextFrame = SDL_GetTicks();
    for (;;) {
        // Asleep until the next frame unless a window event comes: an idle
        // window wakes 30 times a second and no more. The logic's requests are
        // served once a frame.
        const int untilFrame = int(int32_t(nextFrame - SDL_GetTicks()));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, std::clamp(untilFrame, 1, kFrameMs))) {
            OnEvent(event);
            while (SDL_PollEvent(&event)) OnEvent(event);
        }
        // A key event whose text did not follow presses without a typed entry.
        FlushPending();
        // Keys that found a queue full move in as the logic takes keys.
        Keyboard::PushHeldBack();
        ServeRequests();
        CloseIdleAudio();
        const Uint32 now = SDL_GetTicks();
        if (int32_t(now - nextFrame) >= 0) {
            RefreshWindow();
            nextFrame += kFrameMs;
            if (int32_t(now - nextFrame) >= 0) nextFrame = now + kFrameMs;
        }
    }
}

}  // namespace Window
