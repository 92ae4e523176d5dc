// Small engine objects shared by tests of values that hold engine objects.
#pragma once

#include <atomic>

#include "objects/baseobj.h"

namespace testing_support {

// An engine object that counts its destructions, when given a counter.
class ProbeObject : public object::BASEOBJ {
public:
    explicit ProbeObject(std::atomic<int>* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~ProbeObject() override {
        if (m_destroyed != nullptr) m_destroyed->fetch_add(1);
    }

private:
    std::atomic<int>* m_destroyed;
};

}  // namespace testing_support
