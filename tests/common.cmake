coravel_add_test(tst_texthelpers SOURCES tst_texthelpers.cpp LIBS coravel_core LABELS common)
