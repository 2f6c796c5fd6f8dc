# The web build: the same sources compiled with emscripten, on SDL2, SDL2_mixer and Box2D built
# for wasm by tools/web/build_wasm_deps.sh (from Debian's source packages, cached outside the
# checkout). Included by the top CMakeLists when the toolchain is emscripten.

set(PH_WEB ON)
set(PH_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})

# The wasm libraries: the folder given, else the script's cached copy for the current package
# versions and options (built the first time, minutes; asked again at every configure, so a
# changed option or package is never mixed with an old build).
set(PH_WASM_DEPS_PREFIX "" CACHE PATH
    "Prefix of the wasm builds of SDL2, SDL2_mixer, Box2D, GoogleTest, benchmark (empty: tools/web/build_wasm_deps.sh)")
if(PH_WASM_DEPS_PREFIX)
    set(PH_WASM_DEPS_DIR ${PH_WASM_DEPS_PREFIX})
else()
    execute_process(COMMAND ${PH_WEB_DIR}/build_wasm_deps.sh
                    OUTPUT_VARIABLE deps_out RESULT_VARIABLE deps_rc)
    if(NOT deps_rc EQUAL 0)
        message(FATAL_ERROR "tools/web/build_wasm_deps.sh failed")
    endif()
    string(STRIP "${deps_out}" deps_out)
    string(REGEX REPLACE ".*\n" "" PH_WASM_DEPS_DIR "${deps_out}")
endif()
if(NOT EXISTS "${PH_WASM_DEPS_DIR}/.complete")
    message(FATAL_ERROR "No complete wasm libraries in '${PH_WASM_DEPS_DIR}'")
endif()
message(STATUS "Web build: wasm libraries in ${PH_WASM_DEPS_DIR}")
list(APPEND CMAKE_FIND_ROOT_PATH ${PH_WASM_DEPS_DIR})
list(APPEND CMAKE_PREFIX_PATH ${PH_WASM_DEPS_DIR})
# emscripten's sysroot carries SDL2 files of its own that would fetch SDL from the network.
foreach(pkg SDL2 SDL2_mixer box2d GTest benchmark)
    set(${pkg}_DIR ${PH_WASM_DEPS_DIR}/lib/cmake/${pkg} CACHE PATH "" FORCE)
endforeach()

# Every object throws and catches in wasm itself (the default would abort the page on a throw).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Header-only libraries of the host: only their own folders are seen, never the host's
# system headers.
set(PH_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${PH_HOST_HEADERS})
foreach(dir nlohmann stb)
    if(NOT EXISTS ${PH_HOST_HEADERS}/${dir})
        file(CREATE_LINK /usr/include/${dir} ${PH_HOST_HEADERS}/${dir} SYMBOLIC)
    endif()
endforeach()
set(STB_INCLUDE_DIR ${PH_HOST_HEADERS}/stb CACHE PATH "" FORCE)
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "" FORCE)
find_package(nlohmann_json 3 REQUIRED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${PH_HOST_HEADERS})

# Node runs the wasm test programs (emscripten's default node flags do not suit node 20; its
# fetch breaks this emscripten's loader).
find_program(PH_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PH_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)

# Link settings of programs run under node (tests, benchmarks): the real file system.
set(PH_WEB_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                             -sENVIRONMENT=node)
# CMake and ninja mangle '$' in the list of JavaScript helpers SDL's audio needs: a response file.
set(PH_WEB_LIBRARY_FUNCS ${CMAKE_BINARY_DIR}/library-funcs.json)
file(WRITE ${PH_WEB_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(PH_WEB_SDL_LINK_OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PH_WEB_LIBRARY_FUNCS}")

# The site: build-web/site/ holds the page (the files of web/, else a minimal page of ours)
# and the game's portal-horde.js, .wasm and .data (the preloaded assets). `SITE name` puts
# another build of the game (a test version) in build-web/<name>/; the sites share their data.
find_program(PH_PYFTSUBSET pyftsubset REQUIRED)
function(ph_web_site target)
    cmake_parse_arguments(arg "" "SITE" "" ${ARGN})
    if(NOT arg_SITE)
        set(arg_SITE site)
    endif()
    set(site ${CMAKE_BINARY_DIR}/${arg_SITE})
    set(data ${CMAKE_BINARY_DIR}/site-data)
    if(NOT TARGET ph_site_data)
        file(GLOB tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/tables/*.csv)
        file(GLOB sounds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/sounds/*.mp3)
        file(GLOB skeletons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/skeletons/*.json)
        set(fonts)
        foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
            # Only the letters the game's three languages write, and no hinting (the glyph
            # atlas rasterises without it): about a tenth of the whole font.
            add_custom_command(
                OUTPUT ${data}/fonts/${font}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/fonts
                COMMAND ${PH_PYFTSUBSET} /usr/share/fonts/truetype/dejavu/${font}
                        --output-file=${data}/fonts/${font}
                        --unicodes=U+0020-007E,U+00A0-00FF,U+0100-017F,U+0400-045F,U+2010-2027,U+2030-203A,U+20AC,U+20BA,U+20BD,U+2116,U+2190-2193,U+2212,U+25B2-25BC
                        --text-file=${PROJECT_SOURCE_DIR}/assets/tables/localization_main.csv
                        --no-hinting --layout-features=kern,liga --name-IDs=1,2 --glyph-names=0
                DEPENDS /usr/share/fonts/truetype/dejavu/${font}
                        ${PROJECT_SOURCE_DIR}/assets/tables/localization_main.csv
                VERBATIM)
            list(APPEND fonts ${data}/fonts/${font})
        endforeach()
        set(copies)
        foreach(f ${tables} ${sounds} ${skeletons})
            file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/assets ${f})
            add_custom_command(OUTPUT ${data}/${rel}
                               COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${data}/${rel}
                               DEPENDS ${f} VERBATIM)
            list(APPEND copies ${data}/${rel})
        endforeach()
        add_custom_target(ph_site_data DEPENDS ${fonts} ${copies})
        set_property(GLOBAL PROPERTY PH_SITE_DATA_FILES ${fonts} ${copies})
    endif()
    get_property(files GLOBAL PROPERTY PH_SITE_DATA_FILES)
    add_dependencies(${target} ph_site_data)

    # The page: web/ as it is (its notes left out), or ours while web/ has none.
    add_custom_target(${target}_page ALL
        COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/web -DDST=${site}
                -DFALLBACK=${PH_WEB_DIR}/minimal_index.html -P ${PH_WEB_DIR}/CopyPage.cmake
        VERBATIM)

    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site}
                                               OUTPUT_NAME portal-horde SUFFIX ".js")
    # The download is the budget: the link optimises for size (the code is compiled for speed).
    target_link_options(${target} PRIVATE -Os -sMALLOC=emmalloc
        -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFETCH=1
        -sEXPORTED_FUNCTIONS=_main,_vorn_page_receive,_vorn_page_set_paused,_vorn_page_locate,_vorn_page_text,_vorn_page_record,_vorn_page_summary,_vorn_page_frame_stats
        -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
        --preload-file ${data}@/assets)
    # The preloaded data changes the link's output.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
endfunction()
