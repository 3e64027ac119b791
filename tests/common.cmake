coravel_add_test(tst_texthelpers SOURCES tst_texthelpers.cpp LIBS coravel_core LABELS common)
coravel_add_test(tst_helpers SOURCES tst_helpers.cpp LIBS coravel_core LABELS common)
coravel_add_test(tst_appsettings SOURCES tst_appsettings.cpp LIBS coravel_core LABELS common)

coravel_add_test(tst_debuglog SOURCES tst_debuglog.cpp LIBS coravel_core Threads::Threads LABELS common
    DEBUGLOG_PORT)
# Drives libpulse against the tests' sound server.
coravel_add_test(tst_pulseloopguard SOURCES tst_pulseloopguard.cpp LIBS coravel_core Threads::Threads LABELS common)
# The configuration and playback windows against the simulated recorder,
# reading what reaches the debug log's port.
coravel_add_test(tst_debuglogwindows SOURCES tst_debuglogwindows.cpp LIBS coravel_core vexanet LABELS common
    DEBUGLOG_PORT)
