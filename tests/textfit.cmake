# Every window read whole in both languages with the program's font.
coravel_add_test(tst_textfit SOURCES tst_textfit.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS app)
