/*
 * Runs test callbacks from the event loop once a condition holds, without blocking. whenReady()
 * packs them into a shared Waiter, and look() reschedules itself with single-shot timers until the
 * action or the expiry ends the wait. The context object bounds its life: by default that is
 * testScope(), which a listener deletes as each test ends.
 */
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace desossa::test {

namespace {

// Between two looks at the state: often enough not to slow a test, rarely enough to cost nothing.
constexpr int kLookEveryMs = 5;

// The QPointer turns null when the listener deletes the object, so the next testScope() call makes
// a new one.
QPointer<QObject>& scope() {
    static QPointer<QObject> current;
    return current;
}

// Ends the scope of each test as the test ends.
class ScopeListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { delete scope().data(); }
};

struct Waiter {
    std::function<bool()> ready;
    std::function<void()> action;
    std::function<void()> expired;
    QPointer<QObject> context;
    QDeadlineTimer deadline;
};

void look(const std::shared_ptr<Waiter>& waiter, int delayMs) {
    if (!waiter->context) return;
    QTimer::singleShot(delayMs, waiter->context.data(), [waiter] {
        // The state is asked before the deadline, so one reached right at the bound still counts,
        // and even a bound of zero gets one look.
        if (waiter->ready()) {
            waiter->action();
        } else if (waiter->deadline.hasExpired()) {
            if (waiter->expired) waiter->expired();
        } else {
            look(waiter, kLookEveryMs);
        }
    });
}

}  // namespace

QObject* testScope() {
    // The static initializer runs once, so only one listener is added; GoogleTest then owns it.
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ScopeListener);
        return true;
    }();
    (void)listening;
    if (!scope()) scope() = new QObject;
    return scope().data();
}

void whenReady(std::function<bool()> ready, std::function<void()> action,
               std::function<void()> expired, QObject* context, int boundMs) {
    auto waiter =
        std::make_shared<Waiter>(Waiter{std::move(ready), std::move(action), std::move(expired),
                                        context ? context : testScope(), QDeadlineTimer(boundMs)});
    look(waiter, 0);
}

void turnEventLoop(int turns) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents() alone can leave deleteLater() objects waiting, so their deletion is sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace desossa::test
