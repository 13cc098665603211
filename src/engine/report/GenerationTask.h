#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace desossa::report {

// A piece of page generation that can stop part-way — between the rows of a long sub-report —
// and be resumed later, so that a viewer shows the pages made so far while the rest is laid out
// between its events. Awaiting a task runs it until it ends or pauses; a pause travels up to
// whoever resumed the outermost task, which resumes the paused one (see `Pause`).
//
// A default-constructed task is already finished: work that turns out to need no pause (a band
// without sub-reports) is done on the spot and costs no coroutine frame.
class [[nodiscard]] GenerationTask {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> caller;  // resumed when this task ends
        std::exception_ptr error;

        GenerationTask get_return_object() { return GenerationTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct ToCaller {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle self) noexcept {
                    const std::coroutine_handle<> caller = self.promise().caller;
                    return caller ? caller : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return ToCaller{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    GenerationTask() = default;
    GenerationTask(GenerationTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    GenerationTask& operator=(GenerationTask&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~GenerationTask() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    // Starts the outermost task; it runs until it ends or something inside it pauses.
    void start() { handle_.resume(); }
    // After the task ended: its error, if it failed.
    void rethrowError() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    // Awaited from another task: runs this one, and carries its error into the caller.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        handle_.promise().caller = caller;
        return handle_;
    }
    void await_resume() const { rethrowError(); }

private:
    explicit GenerationTask(Handle handle) : handle_(handle) {}
    void reset() {
        // Destroying a paused task destroys the tasks it awaits with it (they are its locals).
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

// Awaited inside a task to stop there: the innermost paused coroutine is left in `resumePoint`,
// and control returns to whoever resumed the outermost task.
struct Pause {
    std::coroutine_handle<>* resumePoint;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) const noexcept { *resumePoint = self; }
    void await_resume() const noexcept {}
};

}  // namespace desossa::report
