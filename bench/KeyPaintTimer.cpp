#include "KeyPaintTimer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A paint is the damage events of one drawing: the server marks all but the last of a burst
// with "more", and rectangles a millisecond apart are the same frame drawn in parts.
constexpr double kSameFrameMs = 1.0;
// After the last key, how long its paint is waited for.
constexpr int kTailMs = 3000;

class DamageWatch {
public:
    DamageWatch(Display* display, int eventBase, KeyPaintTimer::Region region)
        : display_(display), eventBase_(eventBase), region_(region) {}

    // Reads events until `until`, noting the paints that meet the region.
    void pumpUntil(Clock::time_point until) {
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != eventBase_ + XDamageNotify)
                    continue;
                const auto now = Clock::now();
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                const XRectangle& a = damage.area;
                ++all;
                if (getenv("TYPING_DEBUG"))
                    fprintf(stderr, "damage %d %d %d %d\n", a.x, a.y, a.width, a.height);
                const bool meets = a.x < region_.x + region_.width && region_.x < a.x + a.width &&
                                   a.y < region_.y + region_.height && region_.y < a.y + a.height;
                if (meets && !(inBurst_ ||
                               (!paints.empty() && msBetween(paints.back(), now) < kSameFrameMs)))
                    paints.push_back(now);
                inBurst_ = damage.more;
            }
            const auto now = Clock::now();
            if (now >= until)
                return;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            const int wait = std::max(1, static_cast<int>(msBetween(now, until)));
            poll(&fd, 1, wait);
        }
    }

    std::vector<Clock::time_point> paints;
    int all = 0;

private:
    Display* display_;
    int eventBase_;
    KeyPaintTimer::Region region_;
    bool inBurst_ = false;
};

} // namespace

KeyPaintTimer::KeyPaintTimer(unsigned long window, Region region, std::vector<Key> keys, int holdMs)
    : window_(window), region_(region), keys_(std::move(keys)), holdMs_(holdMs) {}

KeyPaintTimer::~KeyPaintTimer() {
    if (thread_.joinable())
        thread_.join();
}

void KeyPaintTimer::start(std::function<void(const Result&)> done) {
    done_ = std::move(done);
    thread_ = std::thread([this] { run(); });
}

void KeyPaintTimer::run() {
    Result result;
    Display* display = XOpenDisplay(nullptr);
    int eventBase = 0, errorBase = 0, testEvent = 0, testError = 0, major = 0, minor = 0;
    if (!display) {
        result.error = "no X display";
    } else if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        result.error = "the X server has no DAMAGE extension";
    } else if (!XTestQueryExtension(display, &testEvent, &testError, &major, &minor)) {
        result.error = "the X server has no XTEST extension";
    }
    if (!result.error.empty()) {
        if (display)
            XCloseDisplay(display);
        done_(result);
        return;
    }
    // No window manager runs on the benchmark's display: the window takes the keyboard itself.
    XSetInputFocus(display, window_, RevertToPointerRoot, CurrentTime);
    const Damage damage = XDamageCreate(display, window_, XDamageReportRawRectangles);
    XSync(display, False);
    DamageWatch watch(display, eventBase, region_);

    // The focus change repaints; what the line shows while nothing is typed says whether the
    // caret still blinks there, which would pass for a key's paint.
    watch.pumpUntil(Clock::now() + std::chrono::milliseconds(500));
    watch.paints.clear();
    watch.pumpUntil(Clock::now() + std::chrono::milliseconds(1000));
    result.idleDamages = static_cast<int>(watch.paints.size());
    watch.paints.clear();

    std::vector<Clock::time_point> presses;
    auto last = Clock::now();
    for (const Key& key : keys_) {
        const KeyCode code = XKeysymToKeycode(display, key.keysym);
        watch.pumpUntil(last + std::chrono::milliseconds(key.quietBeforeMs));
        last = Clock::now();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XFlush(display);
        presses.push_back(last);
        watch.pumpUntil(last + std::chrono::milliseconds(holdMs_));
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }
    watch.pumpUntil(Clock::now() + std::chrono::milliseconds(kTailMs));
    XDamageDestroy(display, damage);
    XCloseDisplay(display);

    // "first": the first paint after the press. "queued": paints taken by the keys in order,
    // each by the oldest key still waiting that was pressed before it, so a key that waits
    // behind a slow one is charged its wait; a key whose paint the engine merged with the next
    // one's takes that paint too.
    const auto& paints = watch.paints;
    std::deque<size_t> waiting;
    size_t nextKey = 0;
    result.keys.resize(keys_.size());
    for (size_t i = 0; i < keys_.size(); ++i) {
        result.keys[i].afterPause = keys_[i].afterPause;
        const auto first = std::lower_bound(paints.begin(), paints.end(), presses[i]);
        if (first != paints.end())
            result.keys[i].firstMs = msBetween(presses[i], *first);
    }
    for (const auto& paint : paints) {
        while (nextKey < presses.size() && presses[nextKey] < paint)
            waiting.push_back(nextKey++);
        if (waiting.empty())
            continue;
        result.keys[waiting.front()].queuedMs = msBetween(presses[waiting.front()], paint);
        waiting.pop_front();
    }
    // Keys with no paint left for them were merged into an earlier one.
    for (size_t i : waiting)
        result.keys[i].queuedMs = result.keys[i].firstMs;
    done_(result);
}
