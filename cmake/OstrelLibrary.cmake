# SPDX-License-Identifier: GPL-3.0-or-later
# One room of the model-comparison code: a static library of the C++ standard library alone,
# whose headers its users include by folder and name ("model/ModelSet.h") and whose link
# dependencies say what it may use.
function(ostrel_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_features(${name} PUBLIC cxx_std_20)
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
    # The rooms write, read and sort tables of millions of rows, and -O3 takes fewer
    # instructions per row than -O2 does (docs/PERFORMANCE.md gives the count).
    target_compile_options(${name} PRIVATE
        $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<CONFIG:Release,RelWithDebInfo>>:-O3>)
    set_property(GLOBAL APPEND PROPERTY OSTREL_MODEL_COMPARISON_LIBRARIES ${name})
endfunction()
