# The layers of src/: one library per layer, each built from the .cpp files of its own folder(s)
# (a program's main.cpp excepted). A layer sees its own folders and, through what it links, the
# folders of the layers below it, and nothing else: every include is written from src/
# ("world/level.h"), so each layer gets an include root of its own in the build tree that holds
# only its own folders, and an include of a layer it does not link fails to build.
include_guard(GLOBAL)

set(PEELRUN_LAYER_ROOT ${PROJECT_BINARY_DIR}/layers)

# peelrun_layer(NAME FOLDERS folder... [USES target...]): the library peelrun_NAME from
# src/<folder>/*.cpp, linking the targets in USES. A layer whose folders hold no .cpp yet is an
# INTERFACE library with the same include root and uses, so a module added later needs no change
# here (the glob sees it at the next build).
function(peelrun_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "FOLDERS;USES")
    set(root ${PEELRUN_LAYER_ROOT}/${name})
    file(MAKE_DIRECTORY ${root})
    set(sources)
    foreach(folder ${LAYER_FOLDERS})
        # A link to a folder that does not exist yet is made all the same: it works once the
        # folder is there.
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

    set(target peelrun_${name})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${root})
        target_link_libraries(${target} PUBLIC ${LAYER_USES})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${root})
        target_link_libraries(${target} INTERFACE ${LAYER_USES})
    endif()
endfunction()
