coravel_add_test(tst_deviceregistry SOURCES tst_deviceregistry.cpp LIBS coravel_core LABELS device)
coravel_add_test(tst_commandsenders SOURCES tst_commandsenders.cpp LIBS coravel_core LABELS device)
coravel_add_test(tst_audioplayer SOURCES tst_audioplayer.cpp LIBS coravel_core LABELS device)
coravel_add_test(tst_devicemanager SOURCES tst_devicemanager.cpp LIBS coravel_core LABELS device)
coravel_add_test(tst_livecontrol SOURCES tst_livecontrol.cpp LIBS coravel_core vexanet strevo LABELS device)
coravel_add_test(tst_livestreams SOURCES tst_livestreams.cpp LIBS coravel_core vexanet LABELS device)
# Reads the debug log on its port; no other reader at the same time.
set_tests_properties(tst_livestreams PROPERTIES RESOURCE_LOCK debuglog_port)

# The system's sound and Qt libraries are not built for the thread
# sanitizer; what it reports inside them is theirs, not ours.
set(CORAVEL_DEVICE_TESTS tst_deviceregistry tst_commandsenders tst_audioplayer
    tst_devicemanager tst_livecontrol tst_livestreams)
if(CORAVEL_TSAN)
    set_property(TEST ${CORAVEL_DEVICE_TESTS} APPEND PROPERTY
        ENVIRONMENT "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/tsan.supp ignore_noninstrumented_modules=1")
endif()
