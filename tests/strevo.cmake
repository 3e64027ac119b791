# The decoding library through its SV_* calls, on streams encoded in the test.
coravel_add_test(tst_strevo SOURCES tst_strevo.cpp StreamFixture.cpp
    LIBS strevo PkgConfig::FFMPEG Qt5::Gui LABELS strevo)
# A live stream of the simulated recorder through both layers.
coravel_add_test(tst_strevolive SOURCES tst_strevolive.cpp
    LIBS strevo vexanet Qt5::Gui LABELS strevo)
if(CORAVEL_TSAN)
    # Qt Test's watchdog thread locks inside Qt, which the sanitizer cannot see.
    set_property(TEST tst_strevo tst_strevolive APPEND PROPERTY ENVIRONMENT
        "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/tsan-qt.supp")
endif()
