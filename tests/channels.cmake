# The channel management window: its readers and request bodies, the window
# inside a control whose recorder the test plays, then against the simulated
# recorder.
coravel_add_test(tst_channelreaders SOURCES tst_channelreaders.cpp LIBS coravel_core LABELS channels)
coravel_add_test(tst_channelwindow SOURCES tst_channelwindow.cpp LIBS coravel_core LABELS channels)
coravel_add_test(tst_channelwindowsim SOURCES tst_channelwindowsim.cpp LIBS coravel_core vexanet LABELS channels)
coravel_add_test(tst_channeldialogs SOURCES tst_channeldialogs.cpp LIBS coravel_core LABELS channels)
# The window's actions on the channels and the channel name dialog.
coravel_add_test(tst_channelactions SOURCES tst_channelactions.cpp LIBS coravel_core LABELS channels)
# The same against the simulated recorder.
coravel_add_test(tst_channelactionssim SOURCES tst_channelactionssim.cpp LIBS coravel_core vexanet LABELS channels)
