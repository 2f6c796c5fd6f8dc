# Box2D for the desktop and test builds: Debian's source package, unpacked once into a cache
# outside the checkout (tools/debian_source.sh), compiled here as a static library with the
# build's own flags, at -O3 in the optimised builds and with link-time optimisation when the
# build has it, so its step inlines into ours. Defines box2d::box2d. (The web build takes the
# wasm library tools/web/build_wasm_deps.sh makes from the same source package.)

set(PH_BOX2D_SOURCE "" CACHE PATH
    "Unpacked Box2D source folder (empty: Debian's source package, through tools/debian_source.sh)")
if(PH_BOX2D_SOURCE)
    set(box2d_source ${PH_BOX2D_SOURCE})
else()
    # Asked at every configure, so a new package version is never mixed with an old one.
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/debian_source.sh box2d
                    OUTPUT_VARIABLE box2d_out RESULT_VARIABLE box2d_rc)
    if(NOT box2d_rc EQUAL 0)
        message(FATAL_ERROR "Box2D's Debian source package could not be unpacked "
                            "(tools/debian_source.sh box2d; ./run.sh installs what it needs)")
    endif()
    string(STRIP "${box2d_out}" box2d_out)
    string(REGEX REPLACE ".*\n" "" box2d_source "${box2d_out}")
endif()
if(NOT EXISTS ${box2d_source}/src/common/b2_timer.cpp)
    message(FATAL_ERROR "No Box2D source in '${box2d_source}'")
endif()
message(STATUS "Box2D from ${box2d_source}")

# Its CMake file asks for 3.8, whose policies would ignore the request for link-time
# optimisation and let its options override these.
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
set(BOX2D_BUILD_UNIT_TESTS OFF)
set(BOX2D_BUILD_TESTBED OFF)
set(BOX2D_BUILD_DOCS OFF)
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${box2d_source} ${CMAKE_BINARY_DIR}/box2d EXCLUDE_FROM_ALL SYSTEM)
unset(CMAKE_POLICY_DEFAULT_CMP0069)
unset(CMAKE_POLICY_DEFAULT_CMP0077)

# The sanitizer builds take it optimised and uninstrumented, as the packaged library was: the
# checks are for our code, and an instrumented step would slow their long runs by half.
target_compile_options(box2d PRIVATE -w $<IF:$<CONFIG:Release,RelWithDebInfo>,-O3,-O2>)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_compile_options(box2d PRIVATE -fno-sanitize=all)
endif()
# The engine replaces the library's timer and allocator (PhysicsWorld.cpp). Linked statically,
# the library's own definitions would clash with them: they are compiled under other names,
# and nothing calls those.
set_source_files_properties(
    ${box2d_source}/src/common/b2_settings.cpp TARGET_DIRECTORY box2d PROPERTIES
    COMPILE_DEFINITIONS "b2Alloc_Default=b2Alloc_Library;b2Free_Default=b2Free_Library")
set_source_files_properties(
    ${box2d_source}/src/common/b2_timer.cpp TARGET_DIRECTORY box2d PROPERTIES
    COMPILE_DEFINITIONS "b2Timer=b2Timer_Library")
add_library(box2d::box2d ALIAS box2d)
