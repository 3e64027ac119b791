coravel_add_test(tst_images SOURCES tst_images.cpp LIBS coravel_core LABELS resources)
add_dependencies(tst_images images)

coravel_add_test(tst_translation SOURCES tst_translation.cpp LIBS coravel_core LABELS resources)
add_dependencies(tst_translation translations)
target_compile_definitions(tst_translation PRIVATE
    CORAVEL_TS_FILE="${CMAKE_SOURCE_DIR}/resources/coravel_zh.ts")
