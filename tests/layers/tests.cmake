# The layers of src/ (cmake/layers.cmake): a layer must not see the headers of a layer it does not
# link. Each case compiles a one-line probe, an include of a header, with the include directories
# that linking the layer's library gives, and expects either the header to be found and to compile
# or the header not to be found. The cases that must compile keep the others from passing on a
# probe that fails for any other reason.
set(LAYER_PROBE ${CMAKE_CURRENT_LIST_DIR}/probe.cmake)

# LAYER|HEADER|sees or blind
set(LAYER_CASES
    "core|core/tiles.h|sees"
    "core|files/regular_file.h|blind"
    "core|world/mov_help.h|blind"
    "files|core/ticks.h|sees"
    "files|media/img_stor.h|blind"
    "media|files/regular_file.h|sees"
    "media|media/media_table.h|sees"
    "media|world/level.h|blind"
    "media|actors/enemy_kinds.h|blind"
    "levelfile|files/atomic_file.h|sees"
    "levelfile|media/img_stor.h|blind"
    "levelfile|world/level.h|blind"
    "world|media/img_stor.h|sees"
    "world|actors/enemy_kinds.h|sees"
    "world|analysis/solver.h|blind"
    "world|edit/editor.h|blind"
    "world|shell/key_bindings.h|blind"
    "world|app/helper.h|blind"
    "analysis|world/level.h|sees"
    "analysis|shell/key_bindings.h|blind"
    "analysis|edit/editor.h|blind"
    "shell|world/level.h|sees"
    "shell|app/helper.h|blind"
    "shell|analysis/solver.h|blind"
    "app|shell/key_bindings.h|sees"
    "app|analysis/level_check.h|blind"
    "app|edit/editor.h|blind"
    "edit|analysis/solver.h|sees"
    "edit|shell/screenshot.h|sees"
    "edit|app/helper.h|blind"
    "edit|app/game.h|blind"
    "campaign|analysis/level_check.h|sees"
    "campaign|edit/editor.h|blind"
    "campaign|shell/key_bindings.h|blind"
    "campaign|launcher/campaign_archive.h|blind"
    "launcher|campaign/play_checks.h|sees"
    "launcher|edit/editor.h|blind"
    "edit|launcher/campaign_archive.h|blind"
)
foreach(case ${LAYER_CASES})
    string(REPLACE "|" ";" parts ${case})
    list(GET parts 0 layer)
    list(GET parts 1 header)
    list(GET parts 2 expect)
    string(REGEX REPLACE "[/.]" "_" header_name ${header})
    set(name layers_${layer}_${expect}_${header_name})
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DHEADER=${header}
                     -DEXPECT=${expect} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layer_probes/${name}
                     "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:peelrun_${layer},INTERFACE_INCLUDE_DIRECTORIES>,|>"
                     -P ${LAYER_PROBE})
    set_tests_properties(${name} PROPERTIES LABELS layers TIMEOUT 60)
endforeach()
