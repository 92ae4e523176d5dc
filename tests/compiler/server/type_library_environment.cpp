// Every server of a process shares the process's one type library; it is built before the first
// test, so that no test sees the records of its construction in the log it captures.
#include <gtest/gtest.h>

#include "compiler/type_library/type_library.h"

namespace {

class TypeLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { type_library::TypeLibraryImpl::processLibrary(); }
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TypeLibraryEnvironment);

}  // namespace
