# Every window read whole in both languages with the program's font.
coravel_add_test(tst_textfit SOURCES tst_textfit.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS app)
# The channel management window with its dialogs.
coravel_add_test(tst_textfitchannels SOURCES tst_textfitchannels.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS channels)
# The configuration window with its pages and dialogs.
coravel_add_test(tst_textfitconfig SOURCES tst_textfitconfig.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS config)
# The live page, its tile menu and PTZ panel.
coravel_add_test(tst_textfitlive SOURCES tst_textfitlive.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS app)
# The playback window in every state of its download.
coravel_add_test(tst_textfitplayback SOURCES tst_textfitplayback.cpp support/TextFit.cpp LIBS coravel_core vexanet LABELS playback)
