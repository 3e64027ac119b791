# Every window read whole in both languages with the program's font.
coravel_add_test(tst_textfit SOURCES tst_textfit.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS app)
coravel_add_test(tst_textfitlive SOURCES tst_textfitlive.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS app)
coravel_add_test(tst_textfitplayback SOURCES tst_textfitplayback.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS playback)
