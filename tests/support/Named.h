#pragma once

#include <gtest/gtest.h>
#include <QObject>
#include <QString>

namespace desossa::test {

// The child of `parent` of type T named `name` (its objectName), as a user finds a control by
// what it is: a window's members are its own. A test failure, and nullptr, when there is none.
template <class T>
T* named(const QObject* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found) ADD_FAILURE() << "no child named " << name;
    return found;
}

}  // namespace desossa::test
