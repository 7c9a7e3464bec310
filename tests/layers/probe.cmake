# One layer probe (tests/layers/tests.cmake): compiles '#include "HEADER"' with the include
# directories INCLUDES ('|'-separated) and checks the outcome against EXPECT: "sees" when the
# header must be found and compile, "blind" when the compiler must fail for want of that header.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/probe.cpp "#include \"${HEADER}\"\n")
string(REPLACE "|" ";" include_list "${INCLUDES}")
set(flags)
foreach(dir ${include_list})
    list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only ${flags} ${WORK}/probe.cpp
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(EXPECT STREQUAL "sees")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${HEADER} should compile with ${INCLUDES}:\n${output}")
    endif()
elseif(EXPECT STREQUAL "blind")
    if(result EQUAL 0)
        message(FATAL_ERROR "${HEADER} is visible with ${INCLUDES}, a layer it must not see")
    endif()
    # The failure must be the missing header (gcc: "No such file", clang: "file not found").
    if(NOT output MATCHES "${HEADER}.*(No such file|not found)")
        message(FATAL_ERROR "${HEADER} failed for another reason than a missing header:\n${output}")
    endif()
else()
    message(FATAL_ERROR "EXPECT is sees or blind, not '${EXPECT}'")
endif()
