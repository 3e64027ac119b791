# The playback side's device layer: its formats, devices and event bridge,
# and the layer against the simulated recorder.
coravel_add_test(tst_recordformats SOURCES tst_recordformats.cpp LIBS coravel_core LABELS playback)
coravel_add_test(tst_playbackdevice SOURCES tst_playbackdevice.cpp LIBS coravel_core LABELS playback tsan)
coravel_add_test(tst_playbacksim SOURCES tst_playbacksim.cpp LIBS coravel_core vexanet LABELS playback tsan)
# The control's windows bring Qt's own threads (D-Bus, the display) that the
# thread sanitizer reports on; the layer's threads are tst_playbacksim's.
coravel_add_test(tst_playbacktab SOURCES tst_playbacktab.cpp LIBS coravel_core vexanet LABELS playback)
# The playback window: its cells and grid, its device tree, and the window
# in the control against the simulated recorder.
coravel_add_test(tst_playbackrender SOURCES tst_playbackrender.cpp LIBS coravel_core LABELS playback)
coravel_add_test(tst_playbackwindowsim SOURCES tst_playbackwindowsim.cpp LIBS coravel_core vexanet LABELS playback)
# The time line, and the replay control against the simulated recorder.
coravel_add_test(tst_timeline SOURCES tst_timeline.cpp LIBS coravel_core LABELS playback)
coravel_add_test(tst_replaycontrolsim SOURCES tst_replaycontrolsim.cpp LIBS coravel_core vexanet LABELS playback)
# The playback window's download, capture and view controls against the simulated recorder.
coravel_add_test(tst_playbackdownloadsim SOURCES tst_playbackdownloadsim.cpp
    LIBS coravel_core vexanet PkgConfig::FFMPEG LABELS playback)
