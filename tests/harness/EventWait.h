#pragma once
// Waiting for real events in GUI tests: the event loop runs until the condition holds or the
// time is up. Never a fixed sleep; the timeout is only there so a broken build fails, not hangs.

#include <chrono>
#include <functional>

namespace testing_support {

using namespace std::chrono_literals;

/// Runs the wx event loop until `done()` is true; false if `timeout` passed first.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 30s);

/// Runs the event loop for whatever is already queued, without waiting for anything new.
void drainEvents();

} // namespace testing_support
