# The picture pool, where decoder threads meet the GUI thread.
coravel_add_test(tst_framepool SOURCES tst_framepool.cpp LIBS coravel_core LABELS liveview tsan)
coravel_add_test(tst_openglrender SOURCES tst_openglrender.cpp LIBS coravel_core LABELS liveview)
# The tiles and their grid, inside a control whose recorder the test plays.
coravel_add_test(tst_tilegrid SOURCES tst_tilegrid.cpp LIBS coravel_core LABELS liveview)
# The live view against the simulated recorder: pictures on the screen,
# recordings and snapshots on disk.
coravel_add_test(tst_liveviewsim SOURCES tst_liveviewsim.cpp LIBS coravel_core vexanet LABELS liveview)
# The live page and its device list logged in to the simulated recorder,
# then a user's whole round on the page.
coravel_add_test(tst_devicelist SOURCES tst_devicelist.cpp LIBS coravel_core LABELS liveview)
# Recordings and snapshots on a small disk of the test's own that fills up
# or turns read-only.
coravel_add_test(tst_livewritefailures SOURCES tst_livewritefailures.cpp LIBS coravel_core vexanet LABELS liveview)
coravel_add_test(tst_livepage SOURCES tst_livepage.cpp LIBS coravel_core LABELS liveview)
coravel_add_test(tst_livepagesim SOURCES tst_livepagesim.cpp LIBS coravel_core vexanet LABELS liveview)
# The first covers the display that every test shares with full-screen
# windows, the others read that display (and the last drives its pointer):
# each runs alone, so that no test's window covers another's.
set_tests_properties(tst_livepage tst_livepagesim tst_liveviewsim PROPERTIES RUN_SERIAL TRUE)
