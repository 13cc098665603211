#pragma once

#include <QObject>
#include <functional>

namespace desossa::test {

// How long a test waits for a state before it gives up: far beyond what any state takes on a
// loaded machine running the sanitizer build on one core, well inside CTest's timeout, so a
// state that never comes fails the test instead of hanging it.
constexpr int kStateBoundMs = 120000;

// An object that lives until the end of the current test; what is tied to it stops with it.
QObject* testScope();

// Runs `action` once `ready()` holds, asked at every turn of the event loop (nested modal loops
// included) every few ms. After `boundMs` without it, runs `expired` instead (when given).
// Nothing runs once `context` (default: the current test's scope) is gone.
void whenReady(std::function<bool()> ready, std::function<void()> action,
               std::function<void()> expired = {}, QObject* context = nullptr,
               int boundMs = kStateBoundMs);

// Turns the event loop the given number of times without waiting, so that everything queued
// or due at once (posted events, zero-interval timers) has had its turn: for checking that
// something does not happen.
void turnEventLoop(int turns = 5);

}  // namespace desossa::test
