coravel_add_test(tst_deviceregistry SOURCES tst_deviceregistry.cpp LIBS coravel_core LABELS device tsan)
coravel_add_test(tst_commandsenders SOURCES tst_commandsenders.cpp LIBS coravel_core LABELS device tsan)
coravel_add_test(tst_audioplayer SOURCES tst_audioplayer.cpp LIBS coravel_core LABELS device tsan)
coravel_add_test(tst_devicemanager SOURCES tst_devicemanager.cpp LIBS coravel_core LABELS device tsan)
coravel_add_test(tst_livecontrol SOURCES tst_livecontrol.cpp LIBS coravel_core vexanet strevo LABELS device tsan)
# Reads the debug log on its port too.
coravel_add_test(tst_livestreams SOURCES tst_livestreams.cpp LIBS coravel_core vexanet LABELS device tsan
    DEBUGLOG_PORT)

