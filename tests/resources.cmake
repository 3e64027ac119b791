coravel_add_test(tst_images SOURCES tst_images.cpp LIBS coravel_core LABELS resources)
add_dependencies(tst_images images)
