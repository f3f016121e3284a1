#pragma once
// Types real keys through the X server and times when the screen changes where they land, the
// way a person waits for a key: XTest presses and releases each key (the server delivers it as
// it would a keyboard's), and XDamage reports every change drawn into the window; a change
// that meets the typed line is the key's paint. All of it runs on a thread with its own
// display connection, so a busy program thread delays the paints it is measuring, never the
// keys or the clock.

#include <functional>
#include <string>
#include <thread>
#include <vector>

class KeyPaintTimer {
public:
    struct Region {
        int x, y, width, height; // in the window's coordinates
    };
    struct Key {
        unsigned long keysym;
        int quietBeforeMs; // time since the previous key was pressed
        bool afterPause;   // for the report: a key typed after a long quiet time
    };
    struct Timing {
        bool afterPause = false;
        double firstMs = -1;  // press -> the first paint in the line after it
        double queuedMs = -1; // press -> the paint that, in order, belongs to it (see below)
    };
    struct Result {
        std::string error;   // empty when the keys went out
        int idleDamages = 0; // paints in the line during a quiet second before the first key
        std::vector<Timing> keys;
    };

    /// Sends `keys` to `window` (an X window id) once started, each held `holdMs`, and watches
    /// `region` for their paints.
    KeyPaintTimer(unsigned long window, Region region, std::vector<Key> keys, int holdMs);
    ~KeyPaintTimer();
    /// Starts the thread; `done` is called on it with the result.
    void start(std::function<void(const Result&)> done);

private:
    void run();
    unsigned long window_;
    Region region_;
    std::vector<Key> keys_;
    int holdMs_;
    std::function<void(const Result&)> done_;
    std::thread thread_;
};
