// Every server of a process shares the process's one type library; it is built and its standard
// library rendered before the first test, so that no test sees the records of either in the log
// it captures (a server renders in the background otherwise).
#include <gtest/gtest.h>

#include "compiler/type_library/type_library.h"

namespace {

class TypeLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { type_library::TypeLibraryImpl::processLibrary().renderStandardLibrary(); }
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TypeLibraryEnvironment);

}  // namespace
