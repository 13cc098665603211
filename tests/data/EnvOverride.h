/*
 * Changes one environment variable and puts it back when the scope ends; nested overrides unwind
 * correctly because locals are destroyed in reverse order.
 */
#pragma once

#include <QByteArray>
#include <optional>

namespace desossa::test {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<QByteArray> value) : name_(name) {
        // An empty old_ records that the variable was unset, which differs from set but empty.
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const char* name_;
    std::optional<QByteArray> old_;
};

}  // namespace desossa::test
