# Writes OUT, a source file that defines engine::BuildVersion(), from the project's VERSION and
# the commit in SRC; the file is rewritten only when the text changes, so a build on the same
# commit compiles nothing again.
find_program(GIT git)
set(commit unknown)
if(GIT)
    execute_process(COMMAND ${GIT} -C ${SRC} rev-parse --short=10 HEAD
                    OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    if(rc EQUAL 0 AND head)
        set(commit ${head})
        execute_process(COMMAND ${GIT} -C ${SRC} status --porcelain --untracked-files=no
                        OUTPUT_VARIABLE changes ERROR_QUIET)
        if(changes)
            string(APPEND commit "-dirty")
        endif()
    endif()
endif()
set(text "// Written by tools/BuildVersion.cmake.\n#include \"engine/core/BuildVersion.h\"\n\nconst char* engine::BuildVersion() {\n    return \"${VERSION}+${commit}\";\n}\n")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUT} "${text}")
endif()
