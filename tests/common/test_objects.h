// Small engine objects and fixtures shared by tests of values that hold engine objects.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>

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

// Runs death tests in the "threadsafe" style (a fresh process re-runs the test), restoring the
// previous style afterwards.
template <typename Base = ::testing::Test>
class ThreadsafeDeathTest : public Base {
protected:
    void SetUp() override {
        m_style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, m_style); }

private:
    std::string m_style;
};

}  // namespace testing_support
