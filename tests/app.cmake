coravel_add_test(tst_activeqt SOURCES tst_activeqt.cpp LIBS coravel_core LABELS app)

# coravel_add_program_test(name SOURCES a.cpp ... [LIBS x ...]
#                          PROBE target source DEFINE macro)
# A test that runs the built program (its path in CORAVEL_EXE) with a probe
# module preloaded into it (its path in `macro`).
function(coravel_add_program_test name)
    cmake_parse_arguments(T "" "DEFINE" "SOURCES;LIBS;PROBE" ${ARGN})
    list(GET T_PROBE 0 probe)
    list(GET T_PROBE 1 probeSource)
    add_library(${probe} MODULE ${probeSource})
    target_link_libraries(${probe} PRIVATE Qt5::Widgets)
    coravel_keep_libraries_loaded(${probe})
    set_target_properties(${probe} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CORAVEL_TEST_DIR})
    coravel_add_test(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS} LABELS app)
    add_dependencies(${name} coravel ${probe})
    target_compile_definitions(${name} PRIVATE
        CORAVEL_EXE="$<TARGET_FILE:coravel>"
        ${T_DEFINE}="$<TARGET_FILE:${probe}>")
    if(CORAVEL_ASAN)
        # The probe comes before the sanitizer's runtime in the program's
        # libraries; it replaces no allocation function, so the order is harmless.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            "ASAN_OPTIONS=${CORAVEL_ASAN_OPTIONS}:verify_asan_link_order=0")
    endif()
endfunction()

# The start-up tests run the built program. A preloaded probe reports the
# windows it shows once its event loop runs, and ends it.
coravel_add_program_test(tst_startup SOURCES tst_startup.cpp LIBS coravel_core
    PROBE coravel_window_probe support/WindowProbe.cpp DEFINE CORAVEL_WINDOW_PROBE_LIB)

# The quit: its signals, its time, and the wait for the files the library
# still writes.
coravel_add_test(tst_quitwait SOURCES tst_quitwait.cpp LIBS coravel_core vexanet LABELS app)

# The built program ended while its recordings are still being written; a
# preloaded probe starts them from the live page.
coravel_add_program_test(tst_programquit SOURCES tst_programquit.cpp
    PROBE coravel_recording_probe support/RecordingProbe.cpp DEFINE CORAVEL_RECORDING_PROBE_LIB)
