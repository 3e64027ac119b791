coravel_add_test(tst_activeqt SOURCES tst_activeqt.cpp LIBS coravel_core LABELS app)

# The start-up tests run the built program. A preloaded probe reports the
# windows it shows once its event loop runs, and ends it.
add_library(coravel_window_probe MODULE support/WindowProbe.cpp)
target_link_libraries(coravel_window_probe PRIVATE Qt5::Widgets)
coravel_keep_libraries_loaded(coravel_window_probe)
set_target_properties(coravel_window_probe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CORAVEL_TEST_DIR})

coravel_add_test(tst_startup SOURCES tst_startup.cpp LIBS coravel_core LABELS app)
add_dependencies(tst_startup coravel coravel_window_probe)
target_compile_definitions(tst_startup PRIVATE
    CORAVEL_EXE="$<TARGET_FILE:coravel>"
    CORAVEL_WINDOW_PROBE_LIB="$<TARGET_FILE:coravel_window_probe>")
if(CORAVEL_ASAN)
    # The probe comes before the sanitizer's runtime in the program's
    # libraries; it replaces no allocation function, so the order is harmless.
    set_property(TEST tst_startup APPEND PROPERTY ENVIRONMENT
        "ASAN_OPTIONS=${CORAVEL_ASAN_OPTIONS}:verify_asan_link_order=0")
endif()

# The quit: SIGTERM, and the wait for the files the library still writes.
coravel_add_test(tst_quitwait SOURCES tst_quitwait.cpp LIBS coravel_core vexanet LABELS app)
