# Every third-party library comes from the system's Debian packages.
set(Boost_NO_WARN_NEW_VERSIONS ON)
find_package(Boost 1.74 REQUIRED COMPONENTS locale regex thread filesystem program_options)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(Threads REQUIRED)
find_package(pugixml REQUIRED)
find_package(RapidJSON REQUIRED)
find_package(pegtl REQUIRED)

# LLVM's demangler is a small static library; link it directly rather than pulling in all of LLVM.
find_library(LLVM_DEMANGLE_LIB LLVMDemangle PATHS /usr/lib/llvm-14/lib NO_DEFAULT_PATH)
find_path(LLVM_DEMANGLE_INCLUDE llvm/Demangle/Demangle.h PATHS /usr/lib/llvm-14/include NO_DEFAULT_PATH)
if(NOT LLVM_DEMANGLE_LIB OR NOT LLVM_DEMANGLE_INCLUDE)
  message(FATAL_ERROR "LLVM 14 Demangle library not found (install llvm-14-dev)")
endif()
add_library(llvm_demangle STATIC IMPORTED GLOBAL)
set_target_properties(llvm_demangle PROPERTIES
  IMPORTED_LOCATION "${LLVM_DEMANGLE_LIB}"
  INTERFACE_INCLUDE_DIRECTORIES "${LLVM_DEMANGLE_INCLUDE}")

# libbacktrace (shipped with GCC's support library) reads the symbol and line tables of the loaded
# modules for stack traces.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
  OUTPUT_VARIABLE LIBBACKTRACE_GUESS OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
get_filename_component(LIBBACKTRACE_GUESS_DIR "${LIBBACKTRACE_GUESS}" DIRECTORY)
find_library(LIBBACKTRACE_LIB NAMES libbacktrace.a backtrace HINTS "${LIBBACKTRACE_GUESS_DIR}")
find_path(LIBBACKTRACE_INCLUDE backtrace.h HINTS "${LIBBACKTRACE_GUESS_DIR}/include")
if(NOT LIBBACKTRACE_LIB OR NOT LIBBACKTRACE_INCLUDE)
  message(FATAL_ERROR "libbacktrace not found (install libgcc-12-dev)")
endif()
add_library(libbacktrace STATIC IMPORTED GLOBAL)
set_target_properties(libbacktrace PROPERTIES
  IMPORTED_LOCATION "${LIBBACKTRACE_LIB}"
  INTERFACE_INCLUDE_DIRECTORIES "${LIBBACKTRACE_INCLUDE}")

# mimalloc takes over malloc and operator new in the programs that link `kestro_allocator` (the
# server, the tests, the benchmarks): a parse makes and frees millions of small tree nodes, which
# it serves about twice as fast as the C library. The sanitizers bring allocators of their own,
# so those builds keep the C library's.
option(KESTRO_MIMALLOC "Link mimalloc as the allocator of the programs" ON)
add_library(kestro_allocator INTERFACE)
set(KESTRO_USE_MIMALLOC OFF)
if(KESTRO_MIMALLOC AND NOT KESTRO_SANITIZE AND NOT KESTRO_SANITIZE_THREAD AND NOT KESTRO_BUILD_FUZZ)
  set(KESTRO_USE_MIMALLOC ON)
  find_library(MIMALLOC_LIB NAMES mimalloc)
  if(NOT MIMALLOC_LIB)
    message(FATAL_ERROR "mimalloc not found (install libmimalloc-dev, or configure with -DKESTRO_MIMALLOC=OFF)")
  endif()
  # Nothing calls into it by name, so the linker must be told to keep it.
  target_link_libraries(kestro_allocator INTERFACE "-Wl,--push-state,--no-as-needed" "${MIMALLOC_LIB}"
    "-Wl,--pop-state")
  target_sources(kestro_allocator INTERFACE "${PROJECT_SOURCE_DIR}/src/allocator_settings.cpp")
  # The programs that run on it know (support::releaseFreedMemory is built for it too, see
  # src/CMakeLists.txt).
  target_compile_definitions(kestro_allocator INTERFACE KESTRO_HAVE_MIMALLOC)
endif()

# The server program is started for every editor session and for each `--version` or `--help`;
# its start-up was mostly the dynamic loader binding a dozen shared libraries. A program that sets
# the target property KESTRO_STATIC_LIBRARIES links the archives of Boost, ICU and pugixml instead
# (the tests and benchmarks keep the shared ones, which link faster). The sanitizer and fuzz
# builds keep shared libraries throughout, as their runtimes expect.
option(KESTRO_STATIC_LIBRARIES "Link Boost, ICU and pugixml statically into the server program" ON)
set(KESTRO_USE_STATIC_LIBRARIES OFF)
if(KESTRO_STATIC_LIBRARIES AND NOT KESTRO_SANITIZE AND NOT KESTRO_SANITIZE_THREAD AND NOT KESTRO_BUILD_FUZZ)
  set(KESTRO_USE_STATIC_LIBRARIES ON)
endif()

# kestro_deps_<name>: the shared targets, or for a program with KESTRO_STATIC_LIBRARIES set, the
# archives of the same names (each archive followed by the archives it needs in turn).
function(kestro_dependency_set name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SHARED;STATIC")
  add_library(kestro_deps_${name} INTERFACE)
  if(NOT KESTRO_USE_STATIC_LIBRARIES)
    target_link_libraries(kestro_deps_${name} INTERFACE ${ARG_SHARED})
    return()
  endif()
  set(archives)
  foreach(archive IN LISTS ARG_STATIC)
    find_library(KESTRO_ARCHIVE_${archive} NAMES lib${archive}.a)
    if(NOT KESTRO_ARCHIVE_${archive})
      message(FATAL_ERROR "lib${archive}.a not found (configure with -DKESTRO_STATIC_LIBRARIES=OFF)")
    endif()
    list(APPEND archives "${KESTRO_ARCHIVE_${archive}}")
  endforeach()
  list(JOIN ARG_SHARED "," shared)
  list(JOIN archives "," static)
  set(static_wanted "$<BOOL:$<TARGET_PROPERTY:KESTRO_STATIC_LIBRARIES>>")
  target_link_libraries(kestro_deps_${name} INTERFACE
    "$<$<NOT:${static_wanted}>:${ARG_SHARED}>"
    "$<${static_wanted}:${archives}>" ${CMAKE_DL_LIBS} Threads::Threads)
  # The headers and definitions of the shared targets apply either way.
  foreach(target IN LISTS ARG_SHARED)
    target_include_directories(kestro_deps_${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

set(KESTRO_ICU_ARCHIVES icui18n icuuc icudata)
kestro_dependency_set(text
  SHARED Boost::locale Boost::regex ICU::i18n ICU::uc ICU::data pugixml::pugixml
  STATIC boost_locale boost_regex boost_thread boost_chrono pugixml ${KESTRO_ICU_ARCHIVES})
kestro_dependency_set(files
  SHARED Boost::thread Boost::filesystem
  STATIC boost_thread boost_filesystem boost_atomic)
kestro_dependency_set(options
  SHARED Boost::program_options
  STATIC boost_program_options)
kestro_dependency_set(threads
  SHARED Boost::thread
  STATIC boost_thread)

if(KESTRO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KESTRO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
